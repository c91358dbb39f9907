// seqCarSelect: the refresh of the maker screens (rows, logo, car strip) and of the car screens
// (information, list, rival) for the cursors now.
#include <vector>

#include "game/attract/SeqCarSelect.h"
#include "game/playerdata/CarDB.h"
#include "game/screens2d/VostCarSelectRival.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"

namespace {

constexpr uint32_t kDriveMR = 0x100;
constexpr uint32_t kDriveFF = 0x200;
constexpr uint32_t kDriveFR = 0x400;
// 4WD has no bit of its own: it is FF and FR set together, 0x600. A test for it must compare both
// bits, since a plain non-zero test would also take a car with FF or FR alone.
constexpr uint32_t kDrive4WD = kDriveFF | kDriveFR;
constexpr uint32_t kSixSpeed = 0x800;
// The lists' names: the maker rows' and the car rows'.
constexpr int32_t kMakerNameKey = 6;
constexpr int32_t kCarNameKey = 8;

// A car without a default spec reads as flags 0, which the helpers below turn into -1 and the
// six-speed test into "no".
uint32_t flagsOf(const cCarData& car) { return car.pDefaultSpec != nullptr ? car.pDefaultSpec->CarFlags : 0; }

// The car strip's drive icon; -1 without a drive bit.
int32_t stripDriveIcon(uint32_t flags) {
  // The 4WD pair is tested before the single bits, which would otherwise claim it. With MR set as
  // well the pair is passed over: 0x600 gives 4, 0x700 gives 2, 0x200 gives 1.
  if ((flags & kDrive4WD) == kDrive4WD && (flags & kDriveMR) == 0) return 4;
  if ((flags & kDriveMR) != 0) return 2;
  if ((flags & kDriveFF) != 0) return 1;
  if ((flags & kDriveFR) != 0) return 3;
  return -1;
}

// The information screen's drive text; -1 without a drive bit.
int32_t infoDriveText(uint32_t flags) {
  // These numbers are not the strip's icons and cannot be swapped with them: FR (0x400) is text 2
  // but icon 3, MR (0x100) is text 3 but icon 2.
  if ((flags & kDrive4WD) == kDrive4WD) return (flags & kDriveMR) != 0 ? 3 : 4;
  if ((flags & kDriveFR) != 0) return 2;
  if ((flags & kDriveMR) != 0) return 3;
  if ((flags & kDriveFF) != 0) return 1;
  return -1;
}

// The maker's cars that are not hidden, in table order.
std::vector<const cCarData*> visibleCars(const cCarDB* db, int32_t maker) {
  std::vector<const cCarData*> out;
  // The maker index must fit both the counts and the lists, as both are indexed with it below. Any
  // misfit returns an empty list, which the callers show as blank rows.
  if (db == nullptr || maker < 0 || maker >= static_cast<int32_t>(db->carCounts.size()) ||
      maker >= static_cast<int32_t>(db->carLists.size()) || db->carLists[static_cast<size_t>(maker)] == nullptr) {
    return out;
  }
  const cCarData* cars = db->carLists[static_cast<size_t>(maker)].get();
  for (int32_t i = 0; i < db->carCounts[static_cast<size_t>(maker)]; ++i) {
    // The result points into the database's own array, so it must not outlive that list. Skipped
    // cars close up: with car 1 hidden, row 1 shows car 2, so a row number is not an index into
    // the table.
    if ((cars[i].ulFlags & carselect::kHiddenCar) == 0 && cars[i].pDefaultSpec != nullptr) out.push_back(&cars[i]);
  }
  return out;
}

}  // namespace

// Only the two swaps depend on changed. Everything else is set again on each call, whether or not
// the cursor moved.
void seqCarSelect::tickMakerSelect_VostChengeCarCursor(bool changed) {
  if (pMakerList == nullptr || pMaker1 == nullptr) return;
  // 1.
  if (changed) {
    pMaker2->swapMomlist(0, 0, 1, 1);
    pMaker3->swapMomlist(0, 0, 1, 1);
  }
  // 2.
  const int32_t cursor = pMakerList->getCursor();
  const int32_t makers = pMakerList->getSize();
  for (int32_t row = 0; row < kScreenRows; ++row) {
    // Each row is past the last maker, under the cursor, or plain. Keys 1 and 3 carry the plain
    // look, keys 2 and 4 the one under the cursor, and the unused pair is set to 0. Patterns are
    // row + 1 because 0 is the blank: with the cursor on row 2, key 4 gets 3 there, while row 1
    // gets 2 in key 3.
    if (row >= makers) {
      pMaker1->setLayerDraw2(1, row, 0, true);
      pMaker1->setLayerDraw2(2, row, 0, true);
      pMaker1->setPatternListDraw2(3, row, 0, true);
      pMaker1->setPatternListDraw2(4, row, 0, true);
    } else if (row == cursor) {
      pMaker1->setTransMatrixSoftRow(5, row);
      pMaker1->setLayerDraw2(1, row, 0, true);
      pMaker1->setLayerDraw2(2, row, 1, true);
      pMaker1->setPatternListDraw2(3, row, 0, true);
      pMaker1->setPatternListDraw2(4, row, row + 1, true);
      pMaker2->setPatternListDraw2(0, 0, row + 1, true);
    } else {
      pMaker1->setLayerDraw2(1, row, 1, true);
      pMaker1->setLayerDraw2(2, row, 0, true);
      pMaker1->setPatternListDraw2(3, row, row + 1, true);
      pMaker1->setPatternListDraw2(4, row, 0, true);
    }
  }
  // The rows' names (the name pictures show only numbers).
  const cCarDB* db = cCarDB::getInstance();
  for (int32_t row = 0; row < kScreenRows; ++row) {
    const char* name = nullptr;
    if (row < makers && db != nullptr && row < static_cast<int32_t>(db->makerNames.size())) name = db->makerNames[static_cast<size_t>(row)].get();
    // A missing or empty name is sent as one space, so a row without a maker also gets its text
    // set.
    pMaker1->setFitTextArray2(kMakerNameKey, row, name != nullptr && name[0] != '\0' ? name : " ", true);
  }
  // 3.
  const std::vector<const cCarData*> cars = visibleCars(db, cursor);
  for (int32_t row = 0; row < kScreenRows; ++row) {
    if (row >= static_cast<int32_t>(cars.size())) {
      for (int32_t layer = 0; layer <= 4; ++layer) pMaker3->setLayerDraw2(layer, row, 0, true);
      continue;
    }
    const cCarData& car = *cars[static_cast<size_t>(row)];
    // A full car number is the maker in the high byte and the car in the low byte: maker 2, car 5
    // gives 0x0205. convCarId turns it into the picture index used below.
    const int32_t picture = cVostManager::convCarId((cursor << 8) | (car.getCarID() & 0xFF));
    pMaker3->setLayerDraw2(0, row, picture, true);
    pMaker3->setLayerDraw2(1, row, picture, true);
    pMaker3->setLayerDraw2(2, row, cVostManager::getRivalFace0(picture), true);
    pMaker3->setLayerDraw2(3, row, cVostManager::getRivalFace1(picture), true);
    const int32_t icon = stripDriveIcon(flagsOf(car));
    if (icon >= 0) pMaker3->setLayerDraw2(4, row, icon, true);
  }
}

void seqCarSelect::tickCarSelect_VostChengeCarCursor() {
  if (pCarList == nullptr || pCarInfoScreen == nullptr || pCarListScreen == nullptr) return;
  const cCarDB* db = cCarDB::getInstance();
  const uint16_t under = carUnderCursor();
  const cCarData* data = db != nullptr ? db->getCarByID(under) : nullptr;
  const int32_t picture = cVostManager::convCarId(under);
  // 1.
  pCarInfoScreen->setPatternListDraw2(0, 0, picture, true);
  if (data != nullptr) {
    const int32_t drive = infoDriveText(flagsOf(*data));
    if (drive >= 0) pCarInfoScreen->setFitText2(1, drive, true);
    pCarInfoScreen->setFitText2(2, (flagsOf(*data) & kSixSpeed) != 0 ? 9 : 8, true);
  }
  // 2.
  const std::vector<const cCarData*> cars = visibleCars(db, pMakerList->getCursor());
  for (int32_t row = 0; row < kScreenRows; ++row) {
    if (row >= static_cast<int32_t>(cars.size())) {
      for (int32_t key = 1; key <= 6; ++key) pCarListScreen->setPatternListDraw2(key, row, 0, true);
      pCarListScreen->setFitTextArray2(kCarNameKey, row, " ", true);
      continue;
    }
    const char* name = cars[static_cast<size_t>(row)]->pszName.get();
    pCarListScreen->setFitTextArray2(kCarNameKey, row, name != nullptr && name[0] != '\0' ? name : " ", true);
    const uint16_t id = static_cast<uint16_t>((pMakerList->getCursor() << 8) | (cars[static_cast<size_t>(row)]->getCarID() & 0xFF));
    const int32_t own = cVostManager::convCarId(id);
    // The row is matched by full car number and not by position, so skipped cars cannot shift the
    // highlight.
    const bool here = id == under;
    if (here) pCarListScreen->setTransMatrixSoftRow(7, row);
    // Odd keys belong to plain rows and even keys to the row under the cursor. With own = 12 the
    // latter gets 0, 1, 0, 12, 0, 12 and any other row 1, 0, 12, 0, 12, 0.
    const int32_t values[6] = {here ? 0 : 1, here ? 1 : 0, here ? 0 : own, here ? own : 0, here ? 0 : own, here ? own : 0};
    for (int32_t key = 1; key <= 6; ++key) pCarListScreen->setPatternListDraw2(key, row, values[key - 1], true);
  }
  // 3.
  if (pRival != nullptr) pRival->calc(picture);
}
