// seqGarage: the car list, the menu object (slot backgrounds, car-name and transmission
// pictures) and the details panel (colour chip, tuning steps, battle wins, fitted parts
// with their category icons, stickers).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/attract/SeqGarage.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/Garage.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostModuleIds.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/util/Config.h"
#include "game/util/System.h"
#include "game/vostmodules/VostBlock.h"
#include "kit2d/velk_record_list.h"

// Holds pointers to the messages rather than text, so the language is chosen when a name is used.
const sMsgOne* const aszTuningMenu[4] = {&rscMessagesUTF8::nsseqGarage::functional, &rscMessagesUTF8::nsseqGarage::accessory,
                                         &rscMessagesUTF8::nsseqGarage::functional, &rscMessagesUTF8::nsseqGarage::aero};

namespace {

// Menu keys by car count - 1.
constexpr int32_t softid_car_name_sel[3] = {10, 11, 12};
// The selected and unselected pictures have separate keys; a car is shown under one and blanked
// with pattern 0 under the other.
constexpr int32_t softid_car_name_unsel[3] = {2, 3, 4};
constexpr int32_t softid_mission_sel[3] = {13, 14, 15};
constexpr int32_t softid_mission_unsel[3] = {5, 6, 7};
// The menu's slot names: each car's name, and the purchase slot's words.
constexpr int32_t kKeySlotNames = 8;
const sMsgOne kPurchaseSlot = {"新しい車を買う", "购买新车"};
// The panel's part categories: list order and icon order.
constexpr int32_t cat_table1[] = {5, 6, 7, 8, 9, 10, 2, 4, 11, 12, 17};
// Both tables hold the same eleven categories, so every part listed through the first also gets an
// icon entry from the second. A category added to one must be added to the other.
constexpr int32_t cat_table2[] = {2, 17, 12, 10, 8, 7, 6, 4, 11, 9, 5};
// Panel keys.
constexpr int32_t kKeyPartNames = 0;
constexpr int32_t kKeyTuning = 1;
constexpr int32_t kKeyBattle = 2;
constexpr int32_t kKeyIcons = 3;
constexpr int32_t kKeyChip = 4;
constexpr int32_t kKeyStickerColour = 6;
constexpr int32_t kKeySticker = 7;
// One past the last of the eight icon entries, 0 to 7.
constexpr int32_t kNoIconEntry = 8;
constexpr uint32_t kTwoTone = 0x4;
constexpr uint32_t kManual = 1u << 15;
// _velmTransMatrixSoft: 4 target row, 36 rows; _velmListDraw: 68 cells of 36 bytes, 32 pattern.
constexpr uint32_t kTargetRow = 4;
constexpr uint32_t kRows = 36;
constexpr uint32_t kCellTable = 68;
constexpr uint32_t kCellBytes = 36;
constexpr uint32_t kCellPattern = 32;

// The icon pattern of a part category; -1 for none.
int32_t iconOf(int32_t category) {
  switch (category) {
    case 2: return 1;
    case 4: return 2;
    case 5: return 8;
    case 6: return 9;
    case 7: return 10;
    case 8: return 11;
    case 9: return 12;
    case 10: return 13;
    case 11: return 5;
    case 12: return 0;
    case 16: return 0;
    case 17: return 4;
    default: return -1;
  }
}

bool chinese() {
  const cConfig* c = cSystem::getConfig();
  // Without a configuration the Japanese texts are used.
  return c != nullptr && c->bChinese;
}

// The part record of the car's part table with that id; null when absent.
const cCarParts* partOf(const cCarData* car, uint16_t partId) {
  // The returned part still belongs to the car's table. A null car is allowed, so a failed
  // database lookup can be passed straight in.
  if (car == nullptr) return nullptr;
  for (const auto& p : car->parts) {
    if (p != nullptr && p->getPartID() == partId) return p.get();
  }
  return nullptr;
}

// Only the low byte is the category: an attribute of 0x0105 gives 5.
int32_t categoryOf(const cCarParts& part) { return static_cast<int32_t>(part.ulAttribute & 0xFFu); }

}  // namespace

// The count comes from card data, so it is clamped before it is used to index the car array.
int32_t seqGarage::carCount() const { return pGarage != nullptr ? std::clamp<int32_t>(pGarage->count, 0, cGarage::kCarMax) : 0; }

int32_t seqGarage::cursor() const { return pList != nullptr ? pList->getCursor() : 0; }

// pList owns its selector through a raw pointer: the old one is deleted first, and release() hands
// over the new one. Without a garage an empty selector is still made. Any pointer taken from the
// old list is invalid afterwards.
void seqGarage::createCarList() {
  delete pList;
  pList = nullptr;
  if (pGarage == nullptr) {
    pList = new GarageSelector();
    return;
  }
  pList = garage_list::createCarList(*pGarage, bFirstVisit).release();
}

void seqGarage::floorToCursor(int32_t n, int32_t c) {
  if (pFloorLocator == nullptr) return;
  // An empty garage uses the layout of one car.
  if (n == 0 || n == 1) pFloorLocator->swapMomlist(0, 2, 0, 1);
  if (n == 2) pFloorLocator->swapMomlist(0, 2, 1, 1);
  if (n == 3) pFloorLocator->swapMomlist(0, 2, 2, 1);
  pFloorLocator->swapMomlist(0, 1, 0, 1);
  if (c >= 0 && c <= 2) pFloorLocator->swapMomlist(0, 1, static_cast<unsigned long>(c + 1), 1);
  // Each slide is started and run through 15 updates at once, so it has ended before the next
  // begins and the floor arrives without visible motion. Cursor 2 means two slides, 30 updates;
  // cursor 0 means none.
  for (int32_t step = 0; step < c; ++step) {
    pFloorLocator->swapMomlist(0, 4, 1, 1);
    for (int32_t k = 0; k < 15; ++k) pFloorLocator->update(1.0f);
  }
}

void seqGarage::makeVelostraGarageMenu() {
  // 1.
  if (bRebuildList) {
    // The list is rebuilt before the count, cursor and size are read below, or the menu would show
    // the old garage.
    createCarList();
    if (pFloorLocator != nullptr) {
      // The locator goes back to its starting lists first, because floorToCursor counts its slides
      // from the first slot.
      pFloorLocator->swapMomlist(0, 0, 0, 1);
      pFloorLocator->swapMomlist(0, 4, 0, 1);
    }
    floorToCursor(carCount(), cursor());
    bRebuildList = false;
  }
  const int32_t n = carCount();
  const int32_t c = cursor();
  const int32_t size = pList != nullptr ? pList->getSize() : 0;
  // 2.
  setCarSpec(pList != nullptr ? pList->getCurrentData() : nullptr);
  // The panel has already been refreshed by now, so it follows the cursor even when there is no
  // menu object.
  if (pMenu == nullptr) return;
  // 3.
  if (n >= 1 && n <= 3) pMenu->swapMomlist(0, 2, static_cast<unsigned long>(n - 1), 1);
  if (c >= 0 && c <= 2) pMenu->swapMomlist(0, 0, static_cast<unsigned long>(c), 1);
  // 4.
  if (n <= 2 && size == n) {
    if (n == 1) {
      pMenu->setLayerDraw2(0, 0, 3, true);
      pMenu->setLayerDraw2(0, 1, 0, true);
    } else if (n == 2) {
      pMenu->setLayerDraw2(1, 0, 3, true);
      pMenu->setLayerDraw2(1, 1, 3, true);
      pMenu->setLayerDraw2(1, 2, 0, true);
    }
  } else if (n == 1) {
    pMenu->setLayerDraw2(0, 0, 3, true);
    pMenu->setLayerDraw2(0, 1, 4, true);
  } else if (n == 2) {
    pMenu->setLayerDraw2(1, 0, 3, true);
    pMenu->setLayerDraw2(1, 1, 3, true);
    pMenu->setLayerDraw2(1, 2, 4, true);
  }
  // 5.
  if (n >= 1 && pGarage != nullptr) {
    const int32_t k = n - 1;
    for (int32_t i = 0; i < n; ++i) {
      const cCarSpec& s = pGarage->cars[i];
      const int32_t name = cVostManager::convCarId(s.nCarID);
      const int32_t mission = (s.Tune & kManual) != 0 ? 2 : 1;
      const bool here = i == c;
      // With three cars and the cursor on 1, keys 12 and 15 show entry 1 while keys 4 and 7 show
      // entries 0 and 2. Writing the zeros as well removes the picture left by the previous cursor
      // position.
      pMenu->setPatternListDraw2(softid_car_name_sel[k], i, here ? name : 0, true);
      pMenu->setPatternListDraw2(softid_mission_sel[k], i, here ? mission : 0, true);
      pMenu->setPatternListDraw2(softid_car_name_unsel[k], i, here ? 0 : name, true);
      pMenu->setPatternListDraw2(softid_mission_unsel[k], i, here ? 0 : mission, true);
    }
  }
  // The slots' names (the screen's pictures show only numbers): the cars, then the purchase
  // slot when the list offers it, the rows left empty.
  const cCarDB* db = cCarDB::getInstance();
  for (int32_t i = 0; i < static_cast<int32_t>(cGarage::kCarMax); ++i) {
    // Every row is written on each call, with a space where there is no name, so a name from a
    // longer list does not remain. A car unknown to the database also keeps the space.
    const char* name = " ";
    if (i < n && pGarage != nullptr) {
      const cCarData* car = db != nullptr ? db->getCarByID(pGarage->cars[i].nCarID) : nullptr;
      if (car != nullptr && car->pszName != nullptr && car->pszName.get()[0] != '\0') name = car->pszName.get();
    } else if (i == n && size > n) {
      name = kPurchaseSlot.pick();
    }
    pMenu->setFitTextArray2(kKeySlotNames, i, name, true);
  }
  // 6.
  guide(bFirstVisit && n > 2 ? 0x10004 : 0x10002);
}

// Blank wins over the step. Step 0 shows the word for normal, any other step its number.
void seqGarage::setTuningStep(long row, long step, bool blank) {
  if (pPanel == nullptr) return;
  const int32_t line = static_cast<int32_t>(row);
  if (blank) {
    pPanel->setFitTextArray2(kKeyTuning, line, " ", true);
    return;
  }
  if (step == 0) {
    pPanel->setFitTextArray2(kKeyTuning, line, rscMessagesUTF8::nsseqGarage::normal.pick(), true);
    return;
  }
  char text[64];
  const bool ch = chinese();
  // The form is picked with the same flag that chooses the branch below; separate choices could
  // pair a format with the wrong argument type.
  const char* form = rscMessagesUTF8::nsseqGarage::step.pick(ch);
  // The Japanese form takes an int, the Chinese one a long.
  if (ch) {
    std::snprintf(text, sizeof text, form, static_cast<long>(step));
  } else {
    std::snprintf(text, sizeof text, form, static_cast<int>(step));
  }
  pPanel->setFitTextArray2(kKeyTuning, line, text, true);
}

// Only the wins are shown. The second line is written as a space in both cases.
void seqGarage::setBattleRecord(unsigned short, unsigned short wins, bool blank) {
  if (pPanel == nullptr) return;
  if (blank) {
    pPanel->setFitTextArray2(kKeyBattle, 0, " ", true);
  } else {
    char text[64];
    std::snprintf(text, sizeof text, rscMessagesUTF8::nsseqGarage::battleScoreEXP.pick(), static_cast<int>(wins));
    pPanel->setFitTextArray2(kKeyBattle, 0, text, true);
  }
  pPanel->setFitTextArray2(kKeyBattle, 1, " ", true);
}

// True means the part is known, even when there is no panel to write to, so the caller can count
// its rows by the result. The row places the name and icon places the picture; the two usually
// differ.
bool seqGarage::setPartsDetail(long row, unsigned short carId, unsigned short partId, long icon) {
  const cCarDB* db = cCarDB::getInstance();
  // The part must be in the car's own table as well as found by the database lookup, since the id
  // comes from the card.
  if (db == nullptr || partOf(db->getCarByID(carId), partId) == nullptr) return false;
  const cCarParts* part = db->getPartsByID(carId, partId);
  if (part == nullptr) return false;
  if (pPanel == nullptr) return true;
  // The part's table name is its model's file name: the list shows the name of the cabinet's
  // language's table where it has one, as the shops' lists do.
  const char* name = part->szLocalName[0] != '\0' ? part->szLocalName : part->szName;
  pPanel->setFitTextArray2(kKeyPartNames, static_cast<int32_t>(row), name[0] != '\0' ? name : " ", true);
  const int32_t pattern = iconOf(categoryOf(*part));
  if (pattern >= 0) pPanel->setLayerDraw2(kKeyIcons, static_cast<int32_t>(icon), pattern, true);
  return true;
}

// One number serves for both the name and the icon. That works because n listed parts fill name
// rows and icon entries 0 to n - 1, leaving the same numbers free in both.
void seqGarage::setPartsDetailClear(long row) {
  if (pPanel == nullptr) return;
  pPanel->setFitTextArray2(kKeyPartNames, static_cast<int32_t>(row), " ", true);
  pPanel->setLayerDraw2(kKeyIcons, static_cast<int32_t>(row), 0, true);
}

void seqGarage::setCarSpec(const cCarSpec* s) {
  if (pPanel == nullptr) return;
  const cCarDB* db = cCarDB::getInstance();
  const cCarData* car = s != nullptr && db != nullptr ? db->getCarByID(s->nCarID) : nullptr;
  // A car the database does not hold (card data) gives the blank panel.
  if (s == nullptr || car == nullptr) {
    // Each element is reset one by one, since the panel keeps what the previous car left there.
    pPanel->setLayerDraw2_Enable(kKeyChip, false);
    for (long row = 0; row < 5; ++row) setTuningStep(row, 0, true);
    setBattleRecord(0, 0, true);
    for (int32_t slot = 0; slot < 4; ++slot) {
      pPanel->setLayerDraw2_ColorID(kKeyStickerColour, slot, 0);
      pPanel->setLayerDraw2(kKeySticker, slot, 0, true);
    }
    for (long row = 0; row < kPartLines; ++row) setPartsDetailClear(row);
    return;
  }
  const uint16_t d = s->nCarID;
  // 1, 2. A colour index outside the car's table disables the chip.
  const cCarColor* colour = s->nColorIdx < car->colors.size() ? car->colors[s->nColorIdx].get() : nullptr;
  if (colour != nullptr) {
    pPanel->setLayerDraw2_Enable(kKeyChip, true);
    const float* first = colour->afChannel;
    // A two-tone colour keeps its second tone eight floats further on. A single-tone colour fills
    // both halves of the chip with the same values.
    const float* second = (colour->ulValue4 & kTwoTone) != 0 ? colour->afChannel + 8 : colour->afChannel;
    pPanel->setLayerDraw2_IndexColor(kKeyChip, 0, first[0], first[1], first[2], 1.0f);
    pPanel->setLayerDraw2_IndexColor(kKeyChip, 1, second[0], second[1], second[2], 1.0f);
  } else {
    pPanel->setLayerDraw2_Enable(kKeyChip, false);
  }
  // 3.
  constexpr int32_t kTuneOrder[5] = {0, 9, 6, 3, 12};
  // Each step is three bits of Tune, read from the shifts in kTuneOrder. Tune 0x0A03 has 3 at bit
  // 0 and 5 at bit 9, so the rows show 3, 5, 0, 0, 0. Bit 15 lies outside these fields and is the
  // transmission.
  for (long row = 0; row < 5; ++row) setTuningStep(row, (s->Tune >> kTuneOrder[row]) & 7, false);
  // 4.
  setBattleRecord(s->uBtlCount, s->uBtlWin, false);
  // 5. Parts the car's table lacks (card data) are skipped.
  std::vector<uint16_t> detail;
  for (int32_t category : cat_table1) {
    // The fitted parts end at the first id not below kPartsEnd; anything after it is ignored.
    // Scanning them once per category sorts the list by category and keeps the fitted order within
    // one.
    for (int32_t i = 0; i < cCarSpec::kPartsMax && s->partsInfo[i] < cCarSpec::kPartsEnd; ++i) {
      const cCarParts* part = partOf(car, s->partsInfo[i]);
      if (part == nullptr || categoryOf(*part) != category || db->getPartsByID(d, s->partsInfo[i]) == nullptr) continue;
      // Past eight parts the rest are dropped, so the categories late in cat_table1 lose out
      // first.
      if (detail.size() < static_cast<size_t>(kPartLines)) detail.push_back(s->partsInfo[i]);
    }
  }
  // 6.
  std::vector<int32_t> icon(detail.size(), kNoIconEntry);
  int32_t r = 0;
  // Icon entries are numbered in the order of cat_table2, not by row. For one part of category 5
  // and one of category 2 the names stand in rows 0 and 1, but category 2 comes first here, so
  // icon becomes 1, 0.
  for (int32_t category : cat_table2) {
    for (size_t k = 0; k < detail.size(); ++k) {
      const cCarParts* part = partOf(car, detail[k]);
      if (part != nullptr && categoryOf(*part) == category) icon[k] = r++;
    }
  }
  // 7.
  long row = 0;
  for (size_t k = 0; k < detail.size() && row <= 7; ++k) {
    // The row advances only for a part that was shown, so a skipped one leaves no gap.
    if (setPartsDetail(row, d, detail[k], icon[k])) ++row;
  }
  // 8.
  uint8_t slots[4] = {255, 255, 255, 255};
  int32_t filled = 0;
  // Stickers are packed to the front from the last stored entry to the first: 7, 255, 3, 9 becomes
  // 9, 3, 7, 255.
  for (int32_t b = 3; b >= 0; --b) {
    if (s->EvStickerID[b] != 255) slots[filled++] = s->EvStickerID[b];
  }
  for (int32_t slot = 0; slot < 4; ++slot) {
    const uint8_t v = slots[slot];
    // A stored 0 is drawn as empty like 255, though it still takes up a slot in the packing above.
    const bool none = v == 255 || v == 0;
    pPanel->setLayerDraw2_ColorID(kKeyStickerColour, slot, none ? 0 : 1);
    pPanel->setLayerDraw2(kKeySticker, slot, none ? 0 : v, true);
  }
  // 9.
  for (; row <= 7; ++row) setPartsDetailClear(row);
}

// Limits the target row to the block's own row count: value 7 with 5 rows stores 5. Although the
// set is const, the change is written into the parameter blocks its entries refer to.
void seqGarage::setRowParam(const VelqMomSet& set, long value) {
  for (const _velqMom& mom : set) {
    if (mom.momId() != vostmom::kTransMatrixSoft) continue;
    const cVostBlock block(mom.param());
    // The row count is the last field used, four bytes at offset 36, so a block that holds it also
    // holds the target row.
    if (!block.holds(kRows + 4)) continue;
    block.setS32(kTargetRow, static_cast<int32_t>(std::min<long>(value, block.s32(kRows))));
  }
}

// Gives every cell of every draw list in the set the same pattern; entries of other kinds are left
// alone.
void seqGarage::setTexIDParam(const VelqMomSet& set, long value) {
  for (const _velqMom& mom : set) {
    if (mom.momId() != vostmom::kListDraw) continue;
    const cVostBlock block(mom.param());
    const uint32_t cells = block.list(kCellTable).count();
    for (uint32_t i = 0; i < cells; ++i) block.item(kCellTable, i, kCellBytes).setS32(kCellPattern, static_cast<int32_t>(value));
  }
}

void seqGarage::setTexIDParam(const VelqMomSet& set, long index, long value) {
  // Refused before the cast below, which would turn -1 into 4294967295.
  if (index < 0) return;
  for (const _velqMom& mom : set) {
    if (mom.momId() != vostmom::kListDraw) continue;
    const cVostBlock block(mom.param());
    // Changes this one cell in each draw list of the set, not just in the first list found.
    block.item(kCellTable, static_cast<uint32_t>(index), kCellBytes).setS32(kCellPattern, static_cast<int32_t>(value));
  }
}
