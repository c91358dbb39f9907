// seqCarSelectTest: the three menus, the preloads, the backgrounds and the turning car.
#include "game/devtests/SeqCarSelectTest.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarSelector.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/VostBack.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostPath.h"

// Used to request the file and later to look up its data, so both places must build the same path
// from it.
const char seqCarSelectTest::kBackground[] = "Common_BG_m";

namespace {

uint32_t uiPressed() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  return ui != nullptr ? ui->ulTrg : 0u;
}

// Checks both numbers before forming the id, maker * 256 + number: maker 3, car 5 gives 773. A
// number out of range gives null, which lets callers ask for neighbours beyond the ends of a
// maker's list.
const cCarData* carOf(uint16_t maker, uint16_t number) {
  const cCarDB* db = cCarDB::getInstance();
  if (db == nullptr || maker >= static_cast<uint16_t>(db->nMakerCount) || maker >= db->carCounts.size()) return nullptr;
  if (number >= static_cast<uint16_t>(db->carCounts[maker])) return nullptr;
  return db->getCarByID(static_cast<uint16_t>(maker * 256 + number));
}

int32_t carCount(uint16_t maker) {
  const cCarDB* db = cCarDB::getInstance();
  return db != nullptr && maker < db->carCounts.size() ? db->carCounts[maker] : 0;
}

}  // namespace

// ---- cMenu ----

void seqCarSelectTest::cMenu::appendItem(unsigned long value, const char* text) {
  // The text is copied, so the caller's string need not outlive the call, and null becomes an
  // empty text. The value is what maker, carNumber and tickColors read back.
  auto item = std::make_unique<sItem>();
  item->ulValue = static_cast<uint32_t>(value);
  const size_t n = text != nullptr ? std::strlen(text) : 0;
  item->pszText = std::make_unique<char[]>(n + 1);
  if (n != 0) std::memcpy(item->pszText.get(), text, n);
  item->pszText[n] = '\0';
  vecItems.push_back(std::move(item));
}

// The cursor wraps at both ends. Adding n first keeps the unsigned sum from going below zero: with
// 5 items, up from 0 gives (0 + 5 - 1) % 5 = 4 and down from 4 gives 10 % 5 = 0. Up and down
// together cancel out. An empty menu returns early, as the modulus would divide by zero.
void seqCarSelectTest::cMenu::move(uint32_t pressed) {
  const uint32_t n = size();
  if (n == 0) {
    ulCursor = 0;
    return;
  }
  const uint32_t up = (pressed & 0x2000u) != 0 ? 1u : 0u;
  const uint32_t down = (pressed & 0x4000u) != 0 ? 1u : 0u;
  ulCursor = (ulCursor + n + down - up) % n;
}

void seqCarSelectTest::cMenu::update() { move(uiPressed()); }

const seqCarSelectTest::cMenu::sItem* seqCarSelectTest::cMenu::getSelectedItem() const {
  return ulCursor < size() ? vecItems[ulCursor].get() : nullptr;
}

bool seqCarSelectTest::cMenu::isOnSelected() const {
  if (size() == 0) return false;
  return _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_RETURN) || (uiPressed() & 0x10u) != 0;
}

void seqCarSelectTest::cMenu::draw(long x, long y) const {
  for (uint32_t i = 0; i < size(); ++i) {
    _sFix::put(static_cast<int32_t>(x), static_cast<int32_t>(y) + static_cast<int32_t>(i), _sFix::kFIX_COLOR_WHITE, "%s%s",
               i == ulCursor ? ">" : " ", vecItems[i]->pszText.get());
  }
}

// The cursor goes back to 0, so a refilled menu starts on its first item.
void seqCarSelectTest::cMenu::destroy() {
  vecItems.clear();
  ulCursor = 0;
}

// ---- The sequence ----

seqCarSelectTest::~seqCarSelectTest() = default;

// Ranks fall from both ends of the list towards its middle: 8 makers get 3, 2, 1, 0, 0, 1, 2, 3.
uint32_t seqCarSelectTest::makerRank(uint32_t j, uint32_t makers) {
  return makers / 2u - std::min(j, makers - 1u - j) - 1u;
}

// Does nothing for a car that does not exist, which the callers rely on when they ask for a next
// car past the end. Otherwise it builds a spec from the car's data, notes the request and hands it
// to the selector.
void seqCarSelectTest::requestLoadResource(unsigned short maker, unsigned short carNumber, unsigned long rank) {
  const cCarData* car = carOf(maker, carNumber);
  if (car == nullptr || pSelector == nullptr) return;
  cCarSpec spec;
  spec.nCarID = static_cast<uint16_t>(maker * 256 + carNumber);
  // The first parts set supplies the parts list only if its id is 0xFE00 or higher; otherwise the
  // spec keeps the list it was constructed with.
  if (!car->partsSets.empty() && car->partsSets[0] != nullptr && car->partsSets[0]->getPartID() >= 0xFE00u) {
    spec.setPartsList(car->partsSets[0]->tail.aMembers);
  }
  if (car->pDefaultSpec != nullptr) spec.CarFlags = car->pDefaultSpec->CarFlags;
  vecRequests.push_back({spec.nCarID, static_cast<uint32_t>(rank)});
  pSelector->requestLoadResource(spec.nCarID, rank, &spec);
}

void seqCarSelectTest::onCreate(void*) {
  // 1.
  auto* camera = new cViewerCamera;
  camera->v3Position = {0.0f, 0.0f, -1.0f};
  camera->v3Interest = {0.0f, 0.0f, 1.0f};
  // The slot is kept because onExit removes the camera by it.
  slCamera = devcamera::addActive(devcamera::current(), camera);
  // 2.
  cCarSelector::setRenderingConfig();
  // 3.
  pMakerMenu = new cMenu;
  pCarMenu = new cMenu;
  pColorMenu = new cMenu;
  const cCarDB* db = cCarDB::getInstance();
  const int32_t makers = db != nullptr ? db->nMakerCount : 0;
  for (int32_t m = 0; m < makers; ++m) {
    // The name table may be shorter than the maker count or hold null. An empty text is appended
    // then, so that each item's index still equals its maker number.
    const char* name = static_cast<size_t>(m) < db->makerNames.size() ? db->makerNames[static_cast<size_t>(m)].get() : nullptr;
    pMakerMenu->appendItem(static_cast<unsigned long>(m), name != nullptr ? name : "");
  }
  slLevel = kLEVEL_MAKER;
  // 4.
  pSelector = new cCarSelector;
  // Must precede the requests below, which are dropped while there is no selector.
  pSelector->initialize(8, 4, true, "Selector");
  // 5.
  for (int32_t j = 0; j < makers; ++j) {
    requestLoadResource(static_cast<unsigned short>(j), 0, makerRank(static_cast<uint32_t>(j), static_cast<uint32_t>(makers)));
  }
  // 6.
  cResourceList list;
  list.initialize();
  list.addFile(VOST_GAMEPATH(kBackground), cResourceList::kTYPE_VELOSTRA);
  pBackgroundData = new cResourceStorage;
  pBackgroundData->initialize(&list);
  // The list is needed only to start the load; onUpdate carries the load on through the storage.
  list.destroy();
}

// Gives 0 for an empty menu as well as for maker 0, so a caller that must tell them apart checks
// the menu's size.
uint16_t seqCarSelectTest::maker() const {
  const cMenu::sItem* item = pMakerMenu != nullptr ? pMakerMenu->getSelectedItem() : nullptr;
  return item != nullptr ? static_cast<uint16_t>(item->ulValue) : 0;
}

uint16_t seqCarSelectTest::carNumber() const {
  const cMenu::sItem* item = pCarMenu != nullptr ? pCarMenu->getSelectedItem() : nullptr;
  return item != nullptr ? static_cast<uint16_t>(item->ulValue) : 0;
}

// Uses the key bits onTick has already read; the return key is asked for separately. An empty menu
// can never be confirmed.
bool seqCarSelectTest::selectPressed(const cMenu* menu, uint32_t pressed) const {
  return menu != nullptr && menu->size() != 0 &&
         (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_RETURN) || (pressed & 0x10u) != 0);
}

void seqCarSelectTest::switchBackgrounds(int32_t list) {
  for (cVostBack* back : {pFrontBack, pBlendBack}) {
    // Layers not yet created are skipped, so a switch before the background has loaded is lost:
    // onUpdate creates both with list 0.
    if (back != nullptr) back->setCurrentMomentumList(static_cast<cVostBack::MOMENTUM_LIST_ID>(list));
  }
}

void seqCarSelectTest::tickMakers(uint32_t pressed) {
  // 2.
  const uint16_t before = maker();
  pMakerMenu->move(pressed);
  // Comparing before and after the move requests a car only when the cursor has really changed
  // maker.
  if (pMakerMenu->size() != 0 && maker() != before) requestLoadResource(maker(), 0, 0);
  // 3. A maker without cars cannot be selected.
  if (!selectPressed(pMakerMenu, pressed)) return;
  const uint16_t m = maker();
  const int32_t count = carCount(m);
  if (count <= 0) return;
  pCarMenu->destroy();
  for (int32_t c = 0; c < count; ++c) {
    const cCarData* car = carOf(m, static_cast<uint16_t>(c));
    pCarMenu->appendItem(static_cast<unsigned long>(c), car != nullptr && car->pszName != nullptr ? car->pszName.get() : "");
  }
  slLevel = kLEVEL_CAR;
  // Asks for the first car and for the two that one step down or up reaches, as the cursor wraps.
  // For a maker with a single car, number 1 is dropped by carOf and car 0 is requested a second
  // time with rank 0.
  requestLoadResource(m, 0, 2);
  requestLoadResource(m, 1, 1);
  requestLoadResource(m, static_cast<unsigned short>(count - 1), 0);
  switchBackgrounds(1);
}

void seqCarSelectTest::tickCars(uint32_t pressed) {
  // 2.
  const uint16_t before = carNumber();
  pCarMenu->move(pressed);
  const uint16_t c = carNumber();
  if (pCarMenu->size() != 0 && c != before) {
    // The chosen car gets rank 1 and its neighbours 0. Neighbours do not wrap: car 0 has no
    // previous one, and a number past the last car is dropped.
    requestLoadResource(maker(), c, 1);
    if (c > 0) requestLoadResource(maker(), static_cast<unsigned short>(c - 1), 0);
    requestLoadResource(maker(), static_cast<unsigned short>(c + 1), 0);
  }
  // 3. A car without colours cannot be selected.
  if (!selectPressed(pCarMenu, pressed)) return;
  const cCarData* car = carOf(maker(), c);
  if (car == nullptr || car->colors.empty()) return;
  pColorMenu->destroy();
  for (size_t k = 0; k < car->colors.size(); ++k) {
    const char* name = car->colors[k] != nullptr && car->colors[k]->pszName != nullptr ? car->colors[k]->pszName.get() : "";
    pColorMenu->appendItem(static_cast<unsigned long>(k), name);
  }
  slLevel = kLEVEL_COLOR;
}

void seqCarSelectTest::tickColors(uint32_t pressed) {
  pColorMenu->move(pressed);
  // The colour under the cursor is applied on each tick, without a confirming key.
  if (const cMenu::sItem* colour = pColorMenu->getSelectedItem()) {
    pSelector->setColor(static_cast<unsigned short>(maker() * 256 + carNumber()), colour->ulValue);
  }
}

// Runs one level's step per tick, then pumps the selector and turns the car whatever the level.
// The keys are read once and passed down, so the steps of a tick see the same bits.
void seqCarSelectTest::onTick(void*) {
  if (pMakerMenu == nullptr || pSelector == nullptr) return;
  const uint32_t pressed = uiPressed();
  const bool back = (pressed & (0x8u | 0x20u)) != 0;
  if (slLevel == kLEVEL_MAKER) {
    // Of the two back keys only 0x8 ends the sequence; 0x20 has no effect on the maker level.
    if ((pressed & 0x8u) != 0) kill();
    tickMakers(pressed);
  } else if (slLevel == kLEVEL_CAR) {
    if (back) {
      slLevel = kLEVEL_MAKER;
      pSelector->fadeout();
      switchBackgrounds(2);
      // Going back runs the upper level's step at once with the same keys, so a cursor move or a
      // confirmation pressed in that tick is not lost.
      tickMakers(pressed);
    } else {
      tickCars(pressed);
    }
  } else if (slLevel == kLEVEL_COLOR) {
    if (back) {
      slLevel = kLEVEL_CAR;
      pSelector->resetColor();
      tickCars(pressed);
    } else {
      tickColors(pressed);
    }
  }
  pSelector->pumpRequest();
  fHeading += kTurnPerTick;
}

void seqCarSelectTest::onUpdate(void*) {
  // 1.
  if (pBackgroundData != nullptr) {
    // The load is advanced a step per update until it completes. After that the layers are created
    // once, as a layer that already exists is skipped.
    if (pBackgroundData->isCompletedLoad()) {
      if (VelkDataInst* instance = pBackgroundData->getVelkDataInst(VOST_GAMEPATH(kBackground))) {
        struct Back {
          // A reference to the member pointer, so that the assignment in the loop sets pFrontBack
          // or pBlendBack itself and not a copy.
          cVostBack*& back;
          long manager;
        };
        for (Back b : {Back{pFrontBack, cRenderer::kSCENE_MANAGER_ID_MAIN}, Back{pBlendBack, cRenderer::kSCENE_MANAGER_ID_BLEND}}) {
          if (b.back != nullptr) continue;
          b.back = new cVostBack;
          b.back->initialize(instance, 0, 1.0f);
          b.back->setSceneManager(b.manager);
          b.back->setCurrentMomentumList(cVostBack::kMOMENTUM_LIST_ID_0);
        }
      }
    } else {
      pBackgroundData->updateLoadingState(10);
    }
  }
  if (pSelector == nullptr) return;
  // 2.
  if (pMakerMenu->getSelectedItem() != nullptr && pCarMenu->getSelectedItem() != nullptr) {
    // Reached only with a maker and a car chosen; the car menu is empty until the first maker is
    // confirmed. On the maker level neither changer is pumped, even if the car menu still holds
    // items.
    const auto id = static_cast<unsigned short>(carNumber() + maker() * 256);
    if (slLevel == kLEVEL_CAR) pSelector->pumpCarChanger(id, id);
    if (slLevel == kLEVEL_COLOR) {
      pSelector->pumpColorChanger(id, id);
      pSelector->pumpCarChanger(id, id);
    }
  }
  // 3.
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  // Fills in a rotation about the Y axis and leaves the rest of the unit matrix; a heading of 0
  // gives cosine 1 and sine 0, which is the unit matrix again.
  const float c = std::cos(fHeading), s = std::sin(fHeading);
  m.m[0][0] = c;
  m.m[0][2] = s;
  m.m[2][0] = -s;
  m.m[2][2] = c;
  pSelector->update(m, slLevel != kLEVEL_COLOR);
}

void seqCarSelectTest::onDraw(void*) {
  const cMenu* menus[3] = {pMakerMenu, pCarMenu, pColorMenu};
  // The level doubles as the index, so the array's order must match the level values.
  if (slLevel >= 0 && slLevel < 3 && menus[slLevel] != nullptr) menus[slLevel]->draw(4, 10);
  if (pSelector != nullptr) pSelector->draw();
}

// Takes down what onCreate and onUpdate built. The background layers go before the storage,
// because they were initialised with an instance taken from it. Each pointer is nulled, so a
// repeated call skips what is already gone.
void seqCarSelectTest::onExit(void*) {
  for (cVostBack** back : {&pFrontBack, &pBlendBack}) {
    if (*back == nullptr) continue;
    (*back)->destroy();
    delete *back;
    *back = nullptr;
  }
  if (pBackgroundData != nullptr) {
    pBackgroundData->destroy();
    delete pBackgroundData;
    pBackgroundData = nullptr;
  }
  if (pSelector != nullptr) {
    pSelector->destroy();
    delete pSelector;
    pSelector = nullptr;
  }
  for (cMenu** menu : {&pColorMenu, &pCarMenu, &pMakerMenu}) {
    if (*menu == nullptr) continue;
    (*menu)->destroy();
    delete *menu;
    *menu = nullptr;
  }
  // Gives back the two things held outside this object: the camera's slot and the rendering
  // configuration set in onCreate.
  devcamera::remove(devcamera::current(), slCamera);
  cCarSelector::resetRenderingConfig();
}
