// cSimpleCarSelector: the panel, its lists filled from the car database, the parts check boxes
// kept by the parts list builder, the sticker slots and the resource check of parts.
#include "game/devtools/SimpleCarSelector.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/carmodel/CarModel.h"
#include "game/devtools/CheckBoxListUI.h"
#include "game/devtools/DevText.h"
#include "game/devtools/PartsID.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UITextBox.h"

using Vec2 = _sSerial::_sVector2d;

// "The maker is invalid; the data is broken."
const char* const cSimpleCarSelector::kInvalidMakerText = "<不正なメーカです。データが壊れています>";

namespace {

constexpr Vec2 kTabPosition{1240.0f, 80.0f};
constexpr Vec2 kTabSize{448.0f, 552.0f};
// The list boxes' width comes from this fixed width, not from the tab.
constexpr float kListWidth = 448.0f - 140.0f - 8.0f;
constexpr float kListHeight = 18.0f;
constexpr const char* kSlotNames[cSimpleCarSelector::kStickerSlots] = {"eventST_A", "eventST_B", "eventST_C",
                                                                       "eventST_D"};

const cCarDB* carDB() { return cCarDB::getInstance(); }

// Turns a missing text into an empty one, so that the result can go straight to a "%s" or to
// std::string, neither of which may be given null.
const char* textOf(const tablevalue::OwnedText& t) { return t != nullptr ? t.get() : ""; }

// The car of a maker's record list, by its place in the list.
const cCarData* carAt(uint32_t maker, uint32_t index) {
  const cCarDB* db = carDB();
  // The maker count and the size of carLists are tested separately, because the count comes from
  // the database and does not by itself prove that the list is there.
  if (db == nullptr || maker >= static_cast<uint32_t>(db->getMakerCount()) || maker >= db->carLists.size()) return nullptr;
  // The list is a bare array without a length of its own, so the model count is its only bound. A
  // selection index beyond the list ends here as null.
  if (index >= static_cast<uint32_t>(db->getModelCount(static_cast<int32_t>(maker)))) return nullptr;
  const cCarData* cars = db->carLists[maker].get();
  return cars != nullptr ? &cars[index] : nullptr;
}

// Hands the control back, so that making, placing and setting it up can be chained. The parent
// takes the control into its tree; destroy() later deletes only the tab.
template <class T>
T* placed(T* control, iUIControl* parent, const Vec2& position) {
  control->setPosition(position);
  parent->addChild(control, iUIControl::kAPPEND);
  return control;
}

void label(iUIControl* parent, const char* text, const Vec2& position) {
  placed(new cTextUI, parent, position)->setText(text);
}

cButtonUI* button(iUIControl* parent, const char* text, const Vec2& position, const Vec2& size) {
  cButtonUI* b = placed(new cButtonUI, parent, position);
  b->setText(text);
  b->setSize(size);
  return b;
}

cListBoxUI* listBox(iUIControl* parent, const Vec2& position) {
  cListBoxUI* l = placed(new cListBoxUI, parent, position);
  l->setSize({kListWidth, kListHeight});
  return l;
}

// An index at or past the number of items counts as "nothing selected", which also covers an empty
// group. The result is the item's parameter, the sticker id, and not its place in the list.
uint32_t selectedParam(const cRadioButtonUI* radio) {
  if (radio == nullptr || radio->getSelectedItemIndex() >= radio->getItemNumber()) return cSimpleCarSelector::kNoSticker;
  cRadioButtonUI::sItem item;
  radio->getItem(radio->getSelectedItemIndex(), item);
  return item.ulParam;
}

}  // namespace

cSimpleCarSelector::~cSimpleCarSelector() { destroy(); }

// Without the panel the builder still works, so parts lists can be initialized, read and checked
// for their files; update() then does nothing. The builder must exist before
// initializePartsList(), which otherwise returns at once.
void cSimpleCarSelector::initialize(bool ui) {
  if (ui) initializeUI();
  pBuilder = std::make_unique<cPartsListBuilder>();
}

// The tab is taken off the debugger before it is deleted, so that no pointer to it stays behind.
// The other controls are in the tab's tree and die with it, so their pointers are only cleared.
// The car code and the chosen stickers keep their values.
void cSimpleCarSelector::destroy() {
  pBuilder.reset();
  if (pTab != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pTab);
    }
    delete pTab;
    pTab = nullptr;
  }
  pLoadCar = pChangeParts = nullptr;
  pMakerList = pCarList = pColorList = nullptr;
  pPartsList = nullptr;
  pStickerSlot = pSticker = nullptr;
}

// The order of building matters: the car list is filled from the selected maker and the colour
// list from the selected car, so both are filled at the end. pSticker must already be in its pane
// when fillStickers() runs.
void cSimpleCarSelector::initializeUI() {
  pTab = new cTabUI;
  pTab->setName("car");
  pTab->setPosition(kTabPosition);
  pTab->setSize(kTabSize);
  pTab->minimize(true);
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(pTab, iUIControl::kAPPEND);
  }
  auto* page = new cNullUI;
  page->setName("car factory");
  pTab->addChild(page, iUIControl::kAPPEND);

  pLoadCar = button(page, "load car", {8.0f, 16.0f}, {72.0f, 20.0f});
  label(page, "maker", {96.0f, 32.0f});
  pMakerList = listBox(page, {140.0f, 16.0f});
  if (const cCarDB* db = carDB()) {
    // A maker without models still gets its row. getMakerID() returns the row's index as the maker
    // number, so leaving one out would shift all the makers after it.
    for (int32_t m = 0; m < db->getMakerCount(); ++m) {
      const char* name = static_cast<size_t>(m) < db->makerNames.size() ? textOf(db->makerNames[m]) : "";
      pMakerList->addItem(name, static_cast<unsigned long>(m), db->getModelCount(m) > 0);
    }
  }
  pMakerList->setSelectedItemByIndex(0);
  label(page, "car", {96.0f, 56.0f});
  pCarList = listBox(page, {140.0f, 40.0f});
  label(page, "color", {96.0f, 80.0f});
  pColorList = listBox(page, {140.0f, 64.0f});
  pChangeParts = button(page, "change parts", {8.0f, 94.0f}, {104.0f, 20.0f});
  pPartsList = placed(new cCheckBoxListUI, page, {8.0f, 120.0f});
  // The height is 552 - 264 = 288, so the list covers 120 to 408 and ends 8 above the sticker
  // controls at 416.
  pPartsList->setSize({kTabSize.x - 16.0f, kTabSize.y - 264.0f});

  pStickerSlot = placed(new cRadioButtonUI, page, {8.0f, 416.0f});
  for (int32_t i = 0; i < kStickerSlots; ++i) pStickerSlot->addItem(kSlotNames[i], static_cast<unsigned long>(i), true);
  auto* pane = placed(new cPaneUI, page, {112.0f, 416.0f});
  // The visible part is 328 by 128; fillStickers() sets the real size of the contents.
  pane->setSize({kTabSize.x - 8.0f - 112.0f, kTabSize.y - 416.0f - 8.0f});
  pSticker = new cRadioButtonUI;
  pSticker->setPosition({0.0f, 2.0f});
  pane->addChild(pSticker, iUIControl::kAPPEND);
  fillStickers();

  updateCarListBox();
  updateBodyColorListBox();
}

// Builds the sticker choices from the table of parts makers: the rows with a sticker text are
// collected, sorted, and kept if their files exist. "no sticker" is added first and needs no
// database, so the group always has one item.
void cSimpleCarSelector::fillStickers() {
  pSticker->addItem("no sticker", kNoSticker, true);
  size_t widest = std::string("no sticker").size();
  int32_t added = 0;
  const cCarDB* db = carDB();
  if (db != nullptr && db->pPartsMakers != nullptr) {
    // Bounds both loops over the table, so the search for the maker's name sees the same rows as
    // the collection.
    const int32_t count = std::min(db->nPartsMakerCount, kStickerMakersMax);
    std::vector<sNamedObj> stickers;
    for (int32_t i = 0; i < count; ++i) {
      const cPartsMaker& maker = db->pPartsMakers[static_cast<size_t>(i)];
      if (maker.pszText == nullptr || maker.pszText[0] == '\0') continue;
      stickers.push_back({maker.pszText.get(), maker.slValue4, maker.slValue5});
    }
    std::sort(stickers.begin(), stickers.end(), SortFunctor());
    std::string dark, light;
    for (const sNamedObj& s : stickers) {
      const unsigned long id = static_cast<unsigned long>(static_cast<uint32_t>(s.slID));
      // A sticker needs both its dark and its light resource. If either has no name or is not
      // available, the sticker is left out and the next one is tried.
      if (!cCarModel::getEventStickerResourceName(id, true, dark) || !db->isAvailable(dark.c_str())) continue;
      if (!cCarModel::getEventStickerResourceName(id, false, light) || !db->isAvailable(light.c_str())) continue;
      // The name of the first maker of the table that has the sticker.
      const char* makerName = "";
      for (int32_t i = 0; i < count; ++i) {
        const cPartsMaker& maker = db->pPartsMakers[static_cast<size_t>(i)];
        // Sorting has lost the link between a sticker and its row, so the table is searched again
        // by id. The same test for a text as in the collection keeps rows without a sticker from
        // lending their name.
        if (maker.slValue4 == s.slID && maker.pszText != nullptr && maker.pszText[0] != '\0') {
          makerName = textOf(maker.pszName);
          break;
        }
      }
      const std::string text = std::string(s.pszName) + " (" + makerName + ")";
      pSticker->addItem(text.c_str(), id, true);
      widest = std::max(widest, text.size());
      ++added;
    }
  }
  // The pane is two levels above the radio group, which is why the group has to be added to the
  // pane before this method is called.
  auto* pane = static_cast<cPaneUI*>(pSticker->getParent()->getParent());
  // Counts 8 per byte of the longest text and 15 per sticker. With "no sticker" alone, 10
  // characters, this gives 96 by 18; three stickers would make it 63 high.
  pane->setRealSize({static_cast<float>(widest) * 8.0f + 16.0f, 18.0f + 15.0f * static_cast<float>(added)});
}

// ---- Lists ----

uint32_t cSimpleCarSelector::getMakerID() const { return pMakerList != nullptr ? pMakerList->getSelectedItemIndex() : 0; }

// This is the place in the maker's list and not a car code. It can be passed to carAt() unchecked,
// because carAt() tests the range.
uint32_t cSimpleCarSelector::getCarIndex() const { return pCarList != nullptr ? pCarList->getSelectedItemIndex() : 0; }

uint32_t cSimpleCarSelector::getBodyColorIndex() const {
  return pColorList != nullptr ? pColorList->getSelectedItemIndex() : 0;
}

// Leaves the first car selected. A caller that wants another one selects it afterwards and then
// refills the colours, which depend on the car.
void cSimpleCarSelector::updateCarListBox() {
  if (pCarList == nullptr) return;
  pCarList->removeAllItems();
  const cCarDB* db = carDB();
  const uint32_t maker = getMakerID();
  const int32_t count = db != nullptr ? db->getModelCount(static_cast<int32_t>(maker)) : 0;
  char text[256];
  for (int32_t i = 0; i < count; ++i) {
    const cCarData* car = carAt(maker, static_cast<uint32_t>(i));
    // Stopping here, without skipping ahead, keeps a row's index equal to the car's place in the
    // record list.
    if (car == nullptr) break;
    std::snprintf(text, sizeof text, "%s [%s]", textOf(car->pszName), textOf(car->pszCode));
    pCarList->addItem(text, static_cast<unsigned long>(i), true);
  }
  pCarList->setSelectedItemByIndex(0);
}

void cSimpleCarSelector::updateBodyColorListBox() {
  if (pColorList == nullptr) return;
  pColorList->removeAllItems();
  const cCarData* car = carAt(getMakerID(), getCarIndex());
  // The old colours are already gone at this point, so an unknown car shows an empty list and not
  // another car's colours.
  if (car == nullptr) return;
  for (size_t i = 0; i < car->colors.size(); ++i) {
    const cCarColor* colour = car->colors[i].get();
    // A missing colour still gets a row with an empty text, so that the rows keep the numbering of
    // the car's colours that initializePartsList() selects by.
    pColorList->addItem(colour != nullptr ? textOf(colour->pszName) : "", static_cast<unsigned long>(i), true);
  }
}

// ---- Parts ----

void cSimpleCarSelector::initializePartsList(const cCarSpec* spec) {
  // Without a car or a builder the previous car, its list and its stickers stay as they were.
  if (spec == nullptr || pBuilder == nullptr) return;
  // 1.
  usCarCode = spec->nCarID;
  // Must come before the check boxes are updated, since they take their state from the builder.
  pBuilder->initialize(spec);
  const cCarDB* db = carDB();
  const cCarData* car = db != nullptr ? db->getCarByID(usCarCode) : nullptr;
  // 2.
  if (pPartsList != nullptr) {
    pPartsList->removeAllItems();
    // The text is converted once and held here, because the lambda below uses its character
    // pointer for as long as the list is being filled.
    const std::string invalid = devtext::forControls(kInvalidMakerText);
    char text[512];
    // Uses db without a test of its own: it is called only when car was found, and that needs a
    // database.
    const auto add = [&](const cCarParts& p) {
      const uint16_t id = p.getPartID();
      const char* maker = invalid.c_str();
      if (p.nPartsMaker < db->nPartsMakerCount && db->pPartsMakers != nullptr) {
        maker = textOf(db->pPartsMakers[p.nPartsMaker].pszName);
      }
      // The name is a fixed field that may fill its whole size without a terminating zero, so the
      // precision limits the read. The id is written as four hex digits, for example 0012 for
      // 0x12.
      std::snprintf(text, sizeof text, "%04x %s/%.*s", static_cast<unsigned>(id), maker,
                    static_cast<int>(sizeof p.szName), p.szName);
      // A part whose files are missing is listed all the same; the result of the file check goes
      // along with its box.
      pPartsList->addItem(text, id, isAvailableParts(usCarCode, id), false);
    };
    if (car != nullptr) {
      for (const auto& set : car->partsSets) {
        if (set != nullptr) add(*set);
      }
      for (const auto& part : car->parts) {
        if (part != nullptr) add(*part);
      }
    }
    // 3.
    updatePartsCheckBoxList();
  }
  // 4.
  if (pMakerList != nullptr) {
    // The high byte of a car code is its maker: 0x0312 belongs to maker 3. The maker is selected
    // first because updateCarListBox() reads the selection.
    pMakerList->setSelectedItemByParam(usCarCode >> 8);
    updateCarListBox();
    const int32_t count = db != nullptr ? db->getModelCount(usCarCode >> 8) : 0;
    for (int32_t i = 0; i < count; ++i) {
      const cCarData* c = carAt(usCarCode >> 8, static_cast<uint32_t>(i));
      // The row is found by comparing whole codes, as a car's place in the list need not follow
      // from its code. If none matches, the first car stays selected from updateCarListBox().
      if (c != nullptr && c->getCarID() == usCarCode) {
        pCarList->setSelectedItemByIndex(static_cast<unsigned long>(i));
        break;
      }
    }
    updateBodyColorListBox();
    pColorList->setSelectedItemByParam(spec->nColorIdx);
  }
  // 5.
  for (int32_t i = 0; i < kStickerSlots; ++i) aulSticker[i] = spec->EvStickerID[i];
  if (pSticker != nullptr && pStickerSlot != nullptr) {
    // Keeps the index within aulSticker even when the slot group reports no valid selection.
    const uint32_t slot = std::min<uint32_t>(pStickerSlot->getSelectedItemIndex(), kStickerSlots - 1);
    // The group must show this slot's sticker now, because update() copies the group's selection
    // into the slot every frame and would otherwise replace the car's sticker with the old
    // selection.
    pSticker->setSelectedItemByParam(aulSticker[slot]);
  }
}

void cSimpleCarSelector::updatePartsCheckBoxList() {
  if (pPartsList == nullptr || pBuilder == nullptr) return;
  for (cCheckBoxUI* box : pPartsList->getCheckBoxArray()) {
    const uint16_t id = static_cast<uint16_t>(box->getUserParam());
    if (parts_id::isDefaultOrEnd(id)) {
      // These entries are not the user's to choose, so the box is ticked and locked.
      box->setCheck(true);
      box->setEnableReactUser(false);
    } else if (parts_id::isTemporary(id)) {
      box->setCheck(box->isEnableReactUser());
      box->setEnableReactUser(false);
    } else {
      // An ordinary part takes its tick from the builder and not from the last click, so a change
      // to one part also shows in the boxes of others that the builder added or dropped.
      box->setCheck(pBuilder->isAvailableParts(id));
    }
  }
}

// The caller owns the array. Without a builder it holds just the end mark, so it can be walked
// like any other list.
std::unique_ptr<uint16_t[]> cSimpleCarSelector::getSelectedPartsList() const {
  if (pBuilder == nullptr) {
    auto end = std::make_unique<uint16_t[]>(1);
    end[0] = parts_id::kEnd;
    return end;
  }
  return pBuilder->getSelectedPartsList();
}

// Tests whether the files of a whole list are there, going into sets by recursion. The walk ends
// at the end mark or at capacity, whichever comes first, so a member array filled to the last
// place needs no end mark. An empty list is available; a null list or a missing database is not.
bool cSimpleCarSelector::available(unsigned short carCode, const unsigned short* list, size_t capacity,
                                   std::vector<uint16_t>& open) const {
  const cCarDB* db = carDB();
  if (db == nullptr || list == nullptr) return false;
  const cCarData* car = db->getCarByID(carCode);
  for (size_t i = 0; i < capacity && !parts_id::isEnd(list[i]); ++i) {
    const uint16_t id = list[i];
    if (id >= parts_id::kDefaultSet) {
      // A set within its own test is not tested again.
      if (std::find(open.begin(), open.end(), id) != open.end()) continue;
      const cCarParts* set = db->getPartsByID(carCode, id);
      // An unknown set is passed over, whereas an unknown single part further down makes the whole
      // list unavailable.
      if (set == nullptr) continue;
      // open holds the sets on the current path, not all those seen so far. A set that lists
      // itself is skipped inside its own test, but once taken off again it is tested anew if
      // another entry names it.
      open.push_back(id);
      const bool ok = available(carCode, set->tail.aMembers, cCarParts::kMembersMax, open);
      open.pop_back();
      if (!ok) return false;
      continue;
    }
    if (parts_id::needsNoFile(id)) continue;
    const cCarParts* part = db->getPartsByID(carCode, id);
    // An unknown car is noticed only here, so a list whose parts need no files passes even without
    // one.
    if (part == nullptr || car == nullptr) return false;
    char paths[parts_id::kCornerFiles][parts_id::kPathSize];
    // strnlen stops at the end of the field, since the name may lack a terminating zero.
    const std::string resource(part->szName, strnlen(part->szName, sizeof part->szName));
    const int32_t n = parts_id::resourcePaths(id, db->getRoot(), textOf(car->pszCode), resource.c_str(), paths);
    // A part that needs files but yields no path counts as unavailable. Otherwise it may have up
    // to kCornerFiles paths, and one missing file is enough to fail the list.
    if (n == 0) return false;
    for (int32_t k = 0; k < n; ++k) {
      if (!db->isAvailable(paths[k])) return false;
    }
  }
  return true;
}

bool cSimpleCarSelector::isAvailableParts(unsigned short carCode, const unsigned short* list, size_t capacity) const {
  std::vector<uint16_t> open;
  return available(carCode, list, capacity, open);
}

bool cSimpleCarSelector::isAvailableParts(unsigned short carCode, unsigned short id) const {
  // The end mark makes a single id a proper list, so one part takes the same path as many, and the
  // id of a set is opened into its members.
  const unsigned short list[2] = {id, parts_id::kEnd};
  return isAvailableParts(carCode, list, 2);
}

// ---- Frame ----

bool cSimpleCarSelector::isOnLoadCar() const { return pLoadCar != nullptr && pLoadCar->isOnReleased(); }

bool cSimpleCarSelector::isOnChangeParts() const { return pChangeParts != nullptr && pChangeParts->isOnReleased(); }

// A slot outside the range reads as "no sticker" instead of going past the array.
uint32_t cSimpleCarSelector::getSelectedSticker(int32_t slot) const {
  return slot >= 0 && slot < kStickerSlots ? aulSticker[slot] : kNoSticker;
}

// Handles one kind of change per frame, a new maker before a new car before a parts box, since a
// new maker replaces the cars and colours anyway. The sticker step runs in each case.
void cSimpleCarSelector::update() {
  if (pTab == nullptr || pBuilder == nullptr) return;
  // 1.
  if (pMakerList->isOnChangeItem()) {
    // The cars come first because the colours are read from the car then selected. The parts list
    // is not touched: it stays with the car last given to initializePartsList().
    updateCarListBox();
    updateBodyColorListBox();
  } else if (pCarList->isOnChangeItem()) {
    updateBodyColorListBox();
  } else {
    for (cCheckBoxUI* box : pPartsList->getCheckBoxArray()) {
      if (!box->isOnReleased()) continue;
      const uint16_t id = static_cast<uint16_t>(box->getUserParam());
      // The box has already changed when its release is seen, so its state is what the user now
      // wants.
      if (box->isChecked()) {
        pBuilder->addParts(id);
      } else {
        pBuilder->removeParts(id);
      }
      // Taking a part out can leave its place empty, so the defaults are filled in before the
      // boxes are refreshed from the builder.
      pBuilder->fillWithDefaultParts();
      updatePartsCheckBoxList();
      break;
    }
  }
  // 2.
  const uint32_t slot = std::min<uint32_t>(pStickerSlot->getSelectedItemIndex(), kStickerSlots - 1);
  // In the frame of a slot change the group still shows the previous slot's sticker, so it is
  // loaded and not stored. With sticker 5 in slot 0 and 7 in slot 1, going to slot 1 sets the
  // group to 7; storing first would have overwritten the 7 with 5.
  if (pStickerSlot->isOnChanged()) {
    pSticker->setSelectedItemByParam(aulSticker[slot]);
  } else {
    aulSticker[slot] = selectedParam(pSticker);
  }
}
