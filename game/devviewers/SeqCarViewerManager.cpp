// seqCarViewerManager: the maker step, the car step and the viewer as a child.
#include "game/devviewers/SeqCarViewerManager.h"

#include <cstdio>

#include "engine/system/Fix.h"
#include "game/app/Timer.h"
#include "game/devviewers/DevExit.h"
#include "game/devviewers/SeqCarViewer.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"

// Works as a small state machine on slPhase: onTick reads the button bits, moves the cursor of the
// current list and, on decide, either builds the car list for the chosen maker or registers the
// viewer. The lists are static: the maker list lives from onCreate to onExit, the car list from
// buildCarList until startViewer, the next build or onExit deletes it. Row order matters, since a
// cursor position is used directly as an index into the car database.
CarViewerMakerSelector* seqCarViewerManager::s_pMakerSelector = nullptr;
CarViewerCarSelector* seqCarViewerManager::s_pCarSelector = nullptr;

CarViewerMakerSelector::~CarViewerMakerSelector() { clear(); }
int32_t CarViewerMakerSelector::putList(long, long, const char*, bool) const { return getSize(); }
CarViewerCarSelector::~CarViewerCarSelector() { clear(); }
int32_t CarViewerCarSelector::putList(long, long, const char*, bool) const { return getSize(); }

namespace {

uint32_t uiPressed() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  return ui != nullptr ? ui->ulTrg : 0u;
}

void moveCursor(tSelector<char>* list, uint32_t pressed) {
  if (list == nullptr) return;
  if ((pressed & seqCarViewerManager::kBUTTON_UP) != 0) list->move(-1);
  if ((pressed & seqCarViewerManager::kBUTTON_DOWN) != 0) list->move(1);
}

}  // namespace

seqCarViewerManager::~seqCarViewerManager() = default;

void seqCarViewerManager::onCreate(void*) {
  delete s_pMakerSelector;
  s_pMakerSelector = new CarViewerMakerSelector;
  if (const cCarDB* db = cCarDB::getInstance()) {
    for (int32_t m = 0; m < db->nMakerCount; ++m) {
      // A missing name still adds an empty row, so that row n stays maker n when onTick copies the
      // cursor to slMaker.
      const char* name = static_cast<size_t>(m) < db->makerNames.size() ? db->makerNames[static_cast<size_t>(m)].get() : nullptr;
      s_pMakerSelector->addItem(name != nullptr ? name : "", nullptr, true);
    }
  }
  slMaker = 0;
  slCar = 0;
  setPhase(kPHASE_MAKER);
}

void seqCarViewerManager::buildCarList() {
  // A fresh list is made even if the database or maker index is unusable; startViewer then finds
  // size 0 and does nothing.
  delete s_pCarSelector;
  s_pCarSelector = new CarViewerCarSelector;
  const cCarDB* db = cCarDB::getInstance();
  if (db == nullptr || slMaker < 0 || slMaker >= db->nMakerCount) return;
  const auto m = static_cast<size_t>(slMaker);
  const int32_t count = m < db->carCounts.size() ? db->carCounts[m] : 0;
  for (int32_t i = 0; i < count; ++i) {
    const cCarData& car = db->carLists[m][static_cast<size_t>(i)];
    char text[320];
    std::snprintf(text, sizeof text, "%s [%s]", car.pszName != nullptr ? car.pszName.get() : "",
                  car.pszCode != nullptr ? car.pszCode.get() : "");
    s_pCarSelector->addItem(text, nullptr, true);
  }
}

void seqCarViewerManager::startViewer() {
  const cCarDB* db = cCarDB::getInstance();
  if (db == nullptr || s_pCarSelector == nullptr || s_pCarSelector->getSize() == 0) return;
  const auto m = static_cast<size_t>(slMaker);
  const int32_t index = s_pCarSelector->getCursor();
  if (m >= db->carLists.size() || index < 0 || index >= db->carCounts[m]) return;
  const cCarData& car = db->carLists[m][static_cast<size_t>(index)];
  // The car number is the low byte of the default spec's id, not the list row. With slMaker 3 and
  // a low byte of 5, carId below becomes 3 * 256 + 5 = 773.
  slCar = car.pDefaultSpec != nullptr ? (car.pDefaultSpec->nCarID & 0xFF) : 0;
  delete s_pCarSelector;
  s_pCarSelector = nullptr;
  const auto carId = static_cast<uint16_t>(slMaker * 256 + slCar);
  if (cSequenceManager* manager = cSequenceManager::_pInstance) manager->regist(new seqCarViewer(carId), slHandle, false);
  setPhase(kPHASE_VIEWER);
}

void seqCarViewerManager::onTick(void*) {
  const uint32_t pressed = uiPressed();
  // 1.
  if (slPhase == kPHASE_MAKER) moveCursor(s_pMakerSelector, pressed);
  if (slPhase == kPHASE_CAR) moveCursor(s_pCarSelector, pressed);
  // 2. and 3.
  if ((pressed & kBUTTON_DECIDE) != 0) {
    if (slPhase == kPHASE_MAKER && s_pMakerSelector != nullptr && s_pMakerSelector->getSize() != 0) {
      slMaker = s_pMakerSelector->getCursor();
      // Reads slMaker, so the cursor must be copied first. The else-if below keeps one press of
      // decide from passing through both steps.
      buildCarList();
      setPhase(kPHASE_CAR);
    } else if (slPhase == kPHASE_CAR) {
      startViewer();
    }
  }
  // 4.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE)) {
    // Tested after decide, so when both come in one frame Escape has the last word on the phase.
    if (slPhase == kPHASE_MAKER) {
      kill();
    } else {
      setPhase(kPHASE_MAKER);
    }
  }
  // 5.
  if ((_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0) kill();
}

void seqCarViewerManager::onDraw(void*) {
  if (slPhase == kPHASE_MAKER && s_pMakerSelector != nullptr) s_pMakerSelector->putList(3, 3, "Maker Select", true);
  if (slPhase == kPHASE_CAR && s_pCarSelector != nullptr) s_pCarSelector->putList(3, 3, "Car Select", true);
  if (slPhase == kPHASE_MAKER || slPhase == kPHASE_CAR) {
    // Makes the text blink: of every 2048 time units it is hidden for 0 to 511 and shown for 512
    // to 2047.
    if ((cTimer::getGameTime() & 0x600) != 0) _sFix::put(2, 1, _sFix::kFIX_COLOR_WHITE, "Press Escape to exit");
  }
}

void seqCarViewerManager::onExit(void*) {
  delete s_pMakerSelector;
  s_pMakerSelector = nullptr;
  delete s_pCarSelector;
  s_pCarSelector = nullptr;
}
