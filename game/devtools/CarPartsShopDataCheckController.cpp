// cCarPartsShopDataCheckController: the panel, the per-car lists and the frame's choices.
#include "game/devtools/CarPartsShopDataCheckController.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "game/playerdata/CarDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

using Vec2 = _sSerial::_sVector2d;
using Controller = cCarPartsShopDataCheckController;

// Builds a debug panel of car, tuning, shop-part and colour lists and turns the rows chosen in
// them into ids for the owner to poll. initialize makes the tabs and the car list, then leaves the
// other three tabs to arrange, which can run again for another car without touching the car
// selector. Rows carry their id as the item parameter, so update reads ids straight from the lists
// and compares them with the last one kept per tab or category. The page and list pointers refer
// into the tree under pRoot, so code that deletes pages must also clear them.
const char* const Controller::s_szTuningCategory[kTuningCategories] = {"engine", "body", "suspension", "airintake",
                                                                        "electrical"};
// Indexed by a shop entry's ulValue1, so the order is tied to the car data: an entry with ulValue1
// of 4 is listed under "wheel".
const char* const Controller::s_szShopTab[kShopTabs] = {
    "engine",     "airintake", "muffler", "suspension", "wheel", "aeroset",    "front",        "side",  "rearbumper",
    "rearspoiler", "bonnet",   "mirror",  "other",      "body",  "electrical", "transmission", "paint", "sticker"};
// Indices into s_szShopTab, here "muffler", "wheel", "aeroset" to "other", and "sticker". Shop
// entries of the remaining tabs appear in no list. kFirstShopTab must stay among these, because
// update reads the list of the selected tab.
const int32_t Controller::s_aBuiltTab[kBuiltTabs] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17};

namespace {

const cCarDB* carDB() { return cCarDB::getInstance(); }

// A null text becomes "", since the results go to "%s" arguments, where a null pointer is
// undefined behaviour.
const char* textOf(const tablevalue::OwnedText& t) { return t != nullptr ? t.get() : ""; }

cTabUI* makeTab(iUIControl* root, const char* name, const Vec2& position, const Vec2& size) {
  auto* tab = new cTabUI;
  tab->setName(name);
  tab->setPosition(position);
  tab->setSize(size);
  tab->minimize(true);
  root->addChild(tab, iUIControl::kAPPEND);
  return tab;
}

cNullUI* makePage(cTabUI* tab, const char* name, bool visible) {
  auto* page = new cNullUI;
  page->setName(name);
  page->setEnableVisible(visible);
  tab->addChild(page, iUIControl::kAPPEND);
  return page;
}

cRadioButtonUI* makeList(iUIControl* page, const char* name, const Vec2& position) {
  auto* list = new cRadioButtonUI;
  list->setName(name);
  list->setPosition(position);
  page->addChild(list, iUIControl::kAPPEND);
  return list;
}

cSliderUI* makeSlider(iUIControl* page, const char* label, float y, float min, float max, float value) {
  auto* slider = new cSliderUI;
  slider->setText(label);
  slider->setPosition({120.0f, y});
  slider->setSize({200.0f, 6.0f});
  slider->setRange(min, max);
  slider->setValue(value);
  page->addChild(slider, iUIControl::kAPPEND);
  return slider;
}

// The selected item's parameter; false for an empty list or a selection past it.
bool selectedParam(const cRadioButtonUI* list, uint32_t& param) {
  // The index is compared with the item count before getItem, so param keeps its old value
  // whenever false is returned.
  if (list == nullptr || list->getSelectedItemIndex() >= list->getItemNumber()) return false;
  cRadioButtonUI::sItem item;
  list->getItem(list->getSelectedItemIndex(), item);
  param = item.ulParam;
  return true;
}

// The part a shop entry names: the last match among the car's parts, else among its sets.
const cCarParts* shopPart(const cCarData& car, uint16_t id) {
  const cCarParts* found = nullptr;
  for (const auto& p : car.parts) {
    if (p != nullptr && p->getPartID() == id) found = p.get();
  }
  if (found != nullptr) return found;
  for (const auto& p : car.partsSets) {
    // The first matching set wins here, whereas the loop over the parts runs on to the last match.
    if (p != nullptr && p->getPartID() == id) return p.get();
  }
  return nullptr;
}

// An id without a part still gets a row, with empty texts and a zero number: id 291 gives
// "//0/(291 0x123)".
std::string shopText(const cCarData& car, uint16_t id) {
  const cCarParts* part = shopPart(car, id);
  const cCarDB* db = carDB();
  const char* category = "";
  std::string name;
  uint32_t number = 0;
  if (part != nullptr) {
    // The maker index comes from the part's data, so it is checked against the table's count
    // before it is used; a maker outside the table leaves the category empty.
    if (db != nullptr && db->pPartsMakers != nullptr && part->nPartsMaker < db->nPartsMakerCount) {
      category = textOf(db->pPartsMakers[part->nPartsMaker].pszName);
    }
    // strnlen stops at the end of the array, so a name that fills szName without a terminator is
    // still read within bounds.
    name.assign(part->szName, strnlen(part->szName, sizeof part->szName));
    number = part->ulValue;
  }
  char text[512];
  std::snprintf(text, sizeof text, "%s/%s/%" PRIu32 "/(%d 0x%x)", category, name.c_str(), number, static_cast<int>(id),
                static_cast<unsigned>(id));
  return text;
}

}  // namespace

Controller::~cCarPartsShopDataCheckController() = default;

// ---- Texts ----

std::string Controller::fillPattern(const char* pattern) {
  if (pattern == nullptr) return {};
  std::string out(pattern);
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, "XX");
  return out;
}

std::string Controller::tuningText(const cCarTuning& e, int32_t category, uint16_t& param) {
  // Packs category, ulValue[0] and ulValue[1] into one id: category 2 with values 3 and 1 gives
  // 512 + 48 + 1 = 561, or 0x231. Ids stay distinct as long as both values are below 16; beyond
  // that they spill into the neighbouring digit.
  param = static_cast<uint16_t>(e.ulValue[0] * 16u + e.ulValue[1] + static_cast<uint32_t>(category) * 256u);
  const std::string third = fillPattern(textOf(e.pszText5));
  const std::string fourth = fillPattern(textOf(e.pszText6));
  char text[1024];
  // The filled patterns are passed as arguments, so a percent sign left in them is printed and not
  // interpreted. Text beyond 1023 characters is cut off.
  std::snprintf(text, sizeof text, "%" PRIu32 ":%" PRIu32 "/%s/%s/%s/%s/%s/%" PRIu32 "/%u/%x", e.ulValue[0],
                e.ulValue[1], textOf(e.pszText3), textOf(e.pszText4), third.c_str(), fourth.c_str(),
                textOf(e.pszText10), e.ulValue[2], static_cast<unsigned>(e.nValue9), static_cast<unsigned>(param));
  return text;
}

// ---- Building ----

void Controller::reset() {
  // Pointers are dropped here without deleting anything, so the tree must already be gone, as
  // destroy sees to.
  pRoot = nullptr;
  pCarTab = pTuneTab = pAeroTab = pColorTab = nullptr;
  pCarList = pColorList = nullptr;
  pRotX = pRotY = pRotZ = pScale = pTrsX = pTrsY = nullptr;
  for (int32_t c = 0; c < kTuningCategories; ++c) {
    apTunePage[c] = nullptr;
    apTuneList[c] = nullptr;
    ausTuningID[c] = 0;
  }
  for (int32_t t = 0; t < kShopTabs; ++t) {
    apPartsPage[t] = nullptr;
    apPartsList[t] = nullptr;
    ausPartsID[t] = 0;
  }
  usCarID = 0;
  slTuningCategory = 0;
  slSelectedTab = kFirstShopTab;
  usChangedPartsID = 0;
  usChangedTuningID = 0;
  usBodyColor = 0;
}

void Controller::initialize(unsigned short carId) {
  // destroy comes first because reset would lose the old root. reset is still called for the first
  // panel, when destroy returns early.
  destroy();
  reset();
  usCarID = carId;
  pRoot = new cNullUI;
  pRoot->setName("ShopDataChecker");
  // Without a debugger or top control the panel is built all the same but hangs under no parent;
  // its lists and getters work, and destroy still deletes it.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(pRoot, iUIControl::kAPPEND);
  }
  // The car list and the model's placement.
  pCarTab = makeTab(pRoot, "car selector", {1240.0f, 143.0f}, {360.0f, 540.0f});
  cNullUI* carPage = makePage(pCarTab, "Car Select", true);
  pCarList = makeList(carPage, "car select", {8.0f, 16.0f});
  if (const cCarDB* db = carDB()) {
    for (int32_t m = 0; m < db->getMakerCount(); ++m) {
      for (int32_t n = 0; n < db->getModelCount(m); ++n) {
        // A car id holds the maker in the high byte and the model in the low byte: maker 2, model
        // 5 is 0x0205. Numbers without a car are skipped.
        const cCarData* car = db->getCarByID(static_cast<uint16_t>(m << 8 | n));
        if (car != nullptr) pCarList->addItem(textOf(car->pszName), car->getCarID(), true);
      }
    }
  }
  // The selection is made by parameter after the list is filled, because the row number of a car
  // depends on how many ids were skipped before it.
  pCarList->setSelectedItemByParam(carId);
  pRotX = makeSlider(carPage, "rotX", 96.0f, 0.0f, 360.0f, 0.0f);
  pRotY = makeSlider(carPage, "rotY", 128.0f, 0.0f, 360.0f, 0.0f);
  pRotZ = makeSlider(carPage, "rotZ", 160.0f, 0.0f, 360.0f, 0.0f);
  pScale = makeSlider(carPage, "sclale", 192.0f, 1.0f, 2.0f, 1.0f);
  pTrsX = makeSlider(carPage, "trsX", 224.0f, -5.0f, 5.0f, 0.0f);
  pTrsY = makeSlider(carPage, "trsY", 256.0f, -5.0f, 5.0f, 0.0f);
  // These three tabs start empty; arrange at the end of initialize gives them their pages.
  pTuneTab = makeTab(pRoot, "tune", {1240.0f, 163.0f}, {1000.0f, 600.0f});
  pAeroTab = makeTab(pRoot, "aero", {1240.0f, 183.0f}, {1000.0f, 600.0f});
  pColorTab = makeTab(pRoot, "color", {1240.0f, 203.0f}, {500.0f, 300.0f});
  usChangedPartsID = kNoPart;
  usChangedTuningID = kNoTuning;
  const cCarDB* db = carDB();
  // A missing database or unknown id passes null, which still builds the pages, with empty lists.
  arrange(db != nullptr ? db->getCarByID(carId) : nullptr);
}

void Controller::clearTab(cTabUI* tab) {
  if (tab == nullptr) return;
  // Pages are taken from the end and detached before deletion, so the tab never holds a deleted
  // child. The lists on a page go with it, which is why arrange nulls its pointers right after
  // each call.
  while (tab->getChildNumber() > 0) {
    iUIControl* page = tab->getChild(tab->getChildNumber() - 1);
    tab->removeChild(page);
    delete page;
  }
}

void Controller::arrange(const cCarData* car) {
  // Without a panel there are no tabs to fill, so a call before initialize or after destroy does
  // nothing.
  if (pRoot == nullptr) return;
  // 1.
  clearTab(pTuneTab);
  for (int32_t c = 0; c < kTuningCategories; ++c) {
    apTunePage[c] = nullptr;
    apTuneList[c] = nullptr;
    // No packed tuning id of the five categories with values below 16 reaches 0xFFFF, so the next
    // update sees the selected row as new and reports it.
    ausTuningID[c] = kNoPart;
  }
  // 2.
  clearTab(pAeroTab);
  for (int32_t t = 0; t < kShopTabs; ++t) {
    apPartsPage[t] = nullptr;
    apPartsList[t] = nullptr;
    ausPartsID[t] = kNoPart;
  }
  usChangedPartsID = kNoPart;
  usChangedTuningID = kNoTuning;
  // 3.
  clearTab(pColorTab);
  pColorList = nullptr;
  // 4.
  for (int32_t c = 0; c < kTuningCategories; ++c) {
    // slTuningCategory and slSelectedTab survive a rebuild, so the new car opens on the same pages
    // as the previous one.
    apTunePage[c] = makePage(pTuneTab, s_szTuningCategory[c], c == slTuningCategory);
    apTuneList[c] = makeList(apTunePage[c], "tuning data", {16.0f, 16.0f});
    if (car == nullptr) continue;
    for (const auto& entry : car->tuning[c]) {
      if (entry == nullptr) continue;
      uint16_t param = 0;
      const std::string text = tuningText(*entry, c, param);
      apTuneList[c]->addItem(text.c_str(), param, true);
    }
  }
  // 5.
  for (int32_t t : s_aBuiltTab) {
    // Tabs outside s_aBuiltTab keep the null page and list set above, and getPartsList returns
    // null for them.
    apPartsPage[t] = makePage(pAeroTab, s_szShopTab[t], t == slSelectedTab);
    apPartsList[t] = makeList(apPartsPage[t], "aero parts tab", {8.0f, 16.0f});
    if (car == nullptr) continue;
    for (const auto& entry : car->shop) {
      if (entry == nullptr || entry->ulValue1 != static_cast<uint32_t>(t)) continue;
      apPartsList[t]->addItem(shopText(*car, entry->nPartID).c_str(), entry->nPartID, true);
    }
  }
  // 6.
  cNullUI* colourPage = makePage(pColorTab, "Body Color Select", true);
  pColorList = makeList(colourPage, "BODY COLOR RADIO", {16.0f, 16.0f});
  if (car != nullptr) {
    for (size_t i = 0; i < car->colors.size(); ++i) {
      const cCarColor* colour = car->colors[i].get();
      // A null colour still gets a row with an empty text, so row number and index into
      // car->colors stay equal.
      pColorList->addItem(colour != nullptr ? textOf(colour->pszName) : "", static_cast<unsigned long>(i), true);
    }
  }
  pColorList->setSelectedItemByParam(0);
}

void Controller::destroy() {
  if (pRoot == nullptr) return;
  // The root leaves the debugger's top control before it is deleted; otherwise that parent would
  // keep a pointer to freed memory.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->removeChild(pRoot);
  }
  delete pRoot;
  // Nulls the root and all pointers below it, which makes a second destroy a no-op.
  reset();
}

// ---- Frame ----

void Controller::update() {
  if (pRoot == nullptr) return;
  // 1.
  uint32_t param = 0;
  if (selectedParam(pCarList, param)) usCarID = static_cast<unsigned short>(param);
  // 2.
  usChangedPartsID = kNoPart;
  // Both reported ids are cleared on every call before the lists are read, so the owner has to
  // fetch them between this update and the next.
  usChangedTuningID = kNoTuning;
  // 3.
  for (int32_t t : s_aBuiltTab) {
    if (apPartsPage[t] != nullptr && apPartsPage[t]->isEnableVisible()) {
      // The first visible page in s_aBuiltTab order wins. If none is visible, the previous tab
      // stays selected.
      slSelectedTab = t;
      break;
    }
  }
  // 4.
  if (selectedParam(apPartsList[slSelectedTab], param) && param != ausPartsID[slSelectedTab]) {
    // The last id is kept per tab, so returning to a tab whose selection has not moved reports
    // nothing, while the first visit after arrange reports its selected row.
    ausPartsID[slSelectedTab] = static_cast<uint16_t>(param);
    usChangedPartsID = static_cast<uint16_t>(param);
  }
  // 5.
  for (int32_t c = 0; c < kTuningCategories; ++c) {
    if (apTunePage[c] != nullptr && apTunePage[c]->isEnableVisible()) {
      slTuningCategory = c;
      break;
    }
  }
  // 6.
  if (selectedParam(apTuneList[slTuningCategory], param) && param != ausTuningID[slTuningCategory]) {
    ausTuningID[slTuningCategory] = static_cast<uint16_t>(param);
    usChangedTuningID = static_cast<uint16_t>(param);
  }
  // 7.
  if (selectedParam(pColorList, param)) usBodyColor = static_cast<unsigned short>(param);
}

// Reads the list directly, so a new choice shows even before update has copied it to usCarID,
// which serves as the fallback when nothing is selected.
unsigned short Controller::getCarID() const {
  uint32_t param = 0;
  return selectedParam(pCarList, param) ? static_cast<unsigned short>(param) : usCarID;
}

// Without a panel each slider reads as 0, the scale included, although its slider starts at 1.
float Controller::sliderValue(const cSliderUI* slider) const { return slider != nullptr ? slider->getValue() : 0.0f; }

float Controller::getRotX() const { return sliderValue(pRotX); }
float Controller::getRotY() const { return sliderValue(pRotY); }
float Controller::getRotZ() const { return sliderValue(pRotZ); }
float Controller::getTrsX() const { return sliderValue(pScale); }
float Controller::getTrsY() const { return sliderValue(pTrsX); }
float Controller::getTrsZ() const { return sliderValue(pTrsY); }

// Null for a category out of range, and for a valid one as long as no panel is built.
cRadioButtonUI* Controller::getTuneList(int32_t category) const {
  return category >= 0 && category < kTuningCategories ? apTuneList[category] : nullptr;
}

cRadioButtonUI* Controller::getPartsList(int32_t shopTab) const {
  return shopTab >= 0 && shopTab < kShopTabs ? apPartsList[shopTab] : nullptr;
}
