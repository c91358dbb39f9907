// The garage, the parts stock and the parts change manager, over a small car database.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/Garage.h"
#include "game/tests/playerdata/DatabaseFixture.h"

namespace {

// Makers 0-3 with cars 0x0105, 0x0203, 0x0307 and the odd-flagged 0x0000; each car knows the
// parts 0x1201, 0x1202, 0x2001, 0x8801 and the set 0xFE01 {0x1201, 0x3001}; car 0x0203 also
// the set 0xFE02 {0xFE01, 0x4001} (a set inside a set) and 0xFE03 {0xFE03} (itself).
class GarageTest : public DatabaseFixture {
protected:
  void SetUp() override {
    // The base enters the temporary folder first; without that the relative paths of the car
    // database would not lead to the tables written here.
    DatabaseFixture::SetUp();
    // Each table starts with its number of rows, and a set's row gives its number of members
    // before listing them. The counts have to be changed along with the rows.
    smallCarTables(
        "6,0xFE01,Std,,0,0,0,;0x1201,A,,0,0,0,;0x1202,B,,0,0,0,;0x2001,C,,0,0,0,;0x8801,D,,0,0,0,;"
        "0x3001,E,,0,0,0,;",
        "3,0xFE01,Std,2,0x1201,0x3001,0,0,;0xFE02,Nest,2,0xFE01,0x4001,0,0,;0xFE03,Self,1,0xFE03,0,0,;");
    // Only after the tables are written, as the database is loaded from them.
    loadCars();
  }
  static cCarSpec car(uint16_t id) {
    cCarSpec spec;
    spec.nCarID = id;
    spec.partsInfo[0] = 0x1202;
    spec.partsInfo[1] = 0x9999;  // unknown to the car: dropped
    return spec;
  }
};

TEST_F(GarageTest, InitAndAdd) {
  // An empty garage has no current car (-1), and its unused places hold 0xFF or 0xFFFF rather than
  // zero, since 0x0000 is a car id.
  cGarage g;
  EXPECT_EQ(g.count, 0);
  EXPECT_EQ(g.current, -1);
  EXPECT_EQ(g.cars[1].nCarID, 0xFFFF);
  EXPECT_EQ(g.cars[1].plate.idArea, 0) << "an empty slot is zeroed";
  EXPECT_EQ(g.cars[1].EvStickerID[0], 0xFF);
  EXPECT_EQ(g.records[2][47].carID, 0xFFFF);
  EXPECT_EQ(g.stockBounds[0], 0xFF);
  EXPECT_EQ(g.stockIds[44], 0xFFFF);
  struct Case {
    uint16_t id;
    int32_t slot;
  } cases[] = {{0x0000, -1}, {0x0204, -1}, {0x0400, -1}, {0x0203, 0}, {0x0105, 1}, {0x0203, 2}, {0x0307, -1}};
  // Run in order on the same garage. 0x0000 is the odd-flagged car, 0x0204 is past the four cars
  // of its maker and 0x0400 has no maker. The same model may be added twice, and 0x0307, a known
  // car, is refused only because the three slots are full.
  for (const Case& c : cases) {
    const cCarSpec spec = car(c.id);
    EXPECT_EQ(g.add(&spec, true), c.slot) << std::hex << c.id;
  }
  EXPECT_EQ(g.count, 3);
  // The first car added became the current one, and the later ones did not change that.
  EXPECT_EQ(g.current, 0);
  EXPECT_EQ(g.cars[0].partsInfo[0], 0x1202);
  // The unknown part is replaced by 0xFF00, the mark that ends a list of parts.
  EXPECT_EQ(g.cars[0].partsInfo[1], 0xFF00);
}

TEST_F(GarageTest, DisposeKeepsASharedGroupAndTheLastCar) {
  cGarage g;
  const cCarSpec a = car(0x0203);
  const cCarSpec b = car(0x0105);
  ASSERT_EQ(g.add(&a, true), 0);
  // The same model in two slots: the stock is kept per model, so both cars share one group of
  // parts.
  ASSERT_EQ(g.add(&a, true), 1);
  ASSERT_EQ(g.add(&b, true), 2);
  cPartsStocker s;
  s.initialize(g.cars, g.stockBounds, g.stockIds);
  const uint16_t parts[] = {0x2001, 0x1201, 0xFF00};
  EXPECT_EQ(s.addParts(0x0203, parts), 1);
  s.encode();
  // The garage stores the stock only in its compact form, so what was added in the stocker has to
  // be encoded and copied back before the garage can work with it.
  std::memcpy(g.stockBounds, s.bounds, 2);
  std::memcpy(g.stockIds, s.ids, sizeof g.stockIds);
  // The car about to go is made the current one, to show that the garage then moves on to a slot
  // that is still filled.
  g.current = 1;
  EXPECT_EQ(g.dispose(-1), 0);
  EXPECT_EQ(g.dispose(3), 0);
  EXPECT_EQ(g.dispose(1), 1);
  EXPECT_EQ(g.current, 0);
  EXPECT_EQ(g.cars[1].nCarID, 0xFFFF);
  // Only the id marks the slot as empty; unlike a slot that was never used, it is not zeroed
  // again.
  EXPECT_EQ(g.cars[1].plate.idArea, 25) << "the plate stays";
  cPartsStocker kept;
  kept.initialize(g.cars, g.stockBounds, g.stockIds);
  EXPECT_TRUE(kept.hasParts(0x0203, 0x2001)) << "slot 0 still holds the model";
  EXPECT_EQ(kept.total, 2);
  // With two cars left, slot 2 lies beyond the count: refused, as slots are not compacted.
  EXPECT_EQ(g.dispose(2), 0);
  // Slot 2 still holds a car, so slot 0 may go; after that one car is left and the next call is
  // refused.
  EXPECT_EQ(g.dispose(0), 1);
  EXPECT_EQ(g.dispose(0), 0) << "the last car cannot go";
}

TEST_F(GarageTest, StockGroupsFollowCarIds) {
  cCarSpec cars[3] = {car(0x0203), car(0x0105), car(0x0307)};
  const uint8_t none[2] = {0xFF, 0xFF};
  uint16_t empty[45];
  std::fill(std::begin(empty), std::end(empty), 0xFFFF);
  cPartsStocker s;
  s.initialize(cars, none, empty);
  ASSERT_EQ(s.carIds.size(), 3u);
  // The groups are sorted by car id and do not follow the garage slots: 0x0105 comes first
  // although it stands in slot 1.
  EXPECT_EQ(s.carIds[0], 0x0105);
  const uint16_t two[] = {0x1201, 0x1202, 0xFF00};
  const uint16_t three[] = {0x2001, 0x8801, 0x1201, 0x3001, 0xFF00};
  EXPECT_EQ(s.addParts(0x0203, two), 1);
  EXPECT_EQ(s.addParts(0x0307, three), 1) << "the 0x88 part is not stocked";
  const uint16_t only88[] = {0x8801, 0xFF00};
  // Nothing in the list can be stocked, so the answer is 0 and not an error code.
  EXPECT_EQ(s.addParts(0x0105, only88), 0);
  s.encode();
  // A bound is the place where a group ends. The group of 0x0105 is empty and ends at 0, that of
  // 0x0203 holds two ids and ends at 2, and the third runs from there to the first 0xFFFF, which
  // makes 0 + 2 + 3 = 5 parts.
  EXPECT_EQ(s.bounds[0], 0);
  EXPECT_EQ(s.bounds[1], 2);
  const uint16_t expect[] = {0x1201, 0x1202, 0x2001, 0x1201, 0x3001, 0xFFFF};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.ids[i], expect[i]) << i;
  cPartsStocker back;
  back.initialize(cars, s.bounds, s.ids);
  EXPECT_EQ(back.total, 5);
  EXPECT_TRUE(back.hasParts(0x0307, 0x3001));
  EXPECT_FALSE(back.hasParts(0x0105, 0x3001));
  EXPECT_FALSE(back.hasParts(0x0307, 0x9999)) << "unknown to the car database";
  EXPECT_FALSE(back.hasParts(0xFFFF, 0x1201));
  // Takes the part from this car's group alone; 0x0203 has a 0x1201 of its own, which the list
  // below still finds.
  EXPECT_EQ(back.disposeParts(0x0307, 0x1201), 1);
  EXPECT_EQ(back.total, 4);
  EXPECT_EQ(back.disposeParts(0x0999, 0x1201), 0);
  // The part is listed twice but stocked once, so only one is taken and the total falls from 4 to
  // 3.
  const uint16_t drop[] = {0x1201, 0x1201, 0xFF00};
  EXPECT_EQ(back.disposePartsList(0x0203, drop), 1);
  EXPECT_EQ(back.total, 3);
  // The whole group goes with the car: 0x2001 and 0x3001 were left in it, so the total falls from
  // 3 to 1.
  EXPECT_EQ(back.disposeCar(0x0307), 1);
  EXPECT_EQ(back.total, 1);
  EXPECT_EQ(back.disposeCar(0x0307), 0);
  // The freed place takes an id that the car database does not know: only the number of cars held
  // is checked here.
  EXPECT_EQ(back.addCar(0x0400), 1);
  EXPECT_EQ(back.addCar(0x0500), 0) << "three cars held";
  EXPECT_EQ(back.addCar(0x0203), 1) << "already held";
  const uint16_t one[] = {0x1201, 0xFF00};
  EXPECT_EQ(back.addParts(0x0500, one), 3) << "the car cannot be held";
}

TEST_F(GarageTest, StockOverflowChangesNothing) {
  cCarSpec cars[3] = {car(0x0203), cCarSpec(), cCarSpec()};
  const uint8_t none[2] = {0xFF, 0xFF};
  uint16_t forty[45];
  // Without bounds all ids up to the first 0xFFFF go to the one car held, here forty copies of the
  // same part.
  for (int i = 0; i < 45; ++i) forty[i] = i < 40 ? 0x1201 : 0xFFFF;
  cPartsStocker s;
  s.initialize(cars, none, forty);
  EXPECT_EQ(s.total, 40);
  uint16_t ten[11];
  std::fill(ten, ten + 10, 0x1202);
  ten[10] = 0xFF00;
  // 40 + 10 would pass the 45 places, so the whole list is refused with 2; it is not cut to the
  // five that would fit.
  EXPECT_EQ(s.addParts(0x0203, ten), 2);
  EXPECT_EQ(s.total, 40);
  // Starting in the middle leaves five parts before the end mark, which fill the stock exactly to
  // 45.
  EXPECT_EQ(s.addParts(0x0203, ten + 5), 1);
  EXPECT_EQ(s.total, 45);
}

// Card and server bytes: every bound pair and id pattern decodes within the 45 stored ids.
TEST_F(GarageTest, FuzzedCompactFormsDecodeWithinTheStoredIds) {
  // A fixed seed, so that a failing round comes up again in the next run.
  std::mt19937 random(35);
  cCarSpec cars[3] = {car(0x0203), car(0x0105), car(0x0307)};
  for (int round = 0; round < 3000; ++round) {
    uint8_t bounds[2] = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    // Every third round keeps the first bound below 50, near the real limit of 45, as most random
    // bytes lie far beyond it.
    if (round % 3 == 0) bounds[0] = static_cast<uint8_t>(random() % 50);
    uint16_t ids[45];
    for (uint16_t& id : ids) id = random() % 4 == 0 ? 0xFFFF : static_cast<uint16_t>(random());
    // Switches between three cars and two, so that stored ids may also belong to a group without a
    // car.
    cars[2].nCarID = round % 2 ? 0x0307 : 0xFFFF;
    cPartsStocker s;
    s.initialize(cars, bounds, ids);
    int32_t sum = 0;
    for (const auto& g : s.groups) sum += static_cast<int32_t>(g.size());
    ASSERT_EQ(sum, s.total);
    ASSERT_LE(s.total, 45);
    // The bounds may be out of order, such as 30 and then 10; the difference must not turn into a
    // negative size.
    for (int32_t size : s.sizes) ASSERT_GE(size, 0);
    s.encode();
    cPartsStocker again;
    again.initialize(cars, s.bounds, s.ids);
    // The first decoding may drop or cut ids, so the comparison starts from the stock it produced
    // and not from the random input.
    ASSERT_EQ(again.groups, s.groups) << "an encoded stock decodes to itself";
  }
}

class PartsChangeTest : public GarageTest {};

TEST_F(PartsChangeTest, InitializeSplitsStandardAndFittedParts) {
  cCarPartsChangeManager m;
  const uint16_t fitted[] = {0x1201, 0x2001, 0xFF00};
  m.initialize(0x0203, fitted, 0);
  // The standard set 0xFE01 is listed by its members, 0x1201 and 0x3001. The fitted 0x1201 is one
  // of them, so only 0x2001 remains as a fitted part.
  EXPECT_EQ(m.defaultList[0], 0x1201);
  EXPECT_EQ(m.defaultList[1], 0x3001);
  EXPECT_EQ(m.defaultList[2], 0xFF00);
  EXPECT_EQ(m.equippedList[0], 0x2001);
  EXPECT_EQ(m.equippedList[1], 0xFF00);
  // The test list starts out equal to the fitted parts and is what a trial changes.
  EXPECT_EQ(m.testList[0], 0x2001);
  // The standard parts come first, then the fitted ones.
  const uint16_t disp[] = {0x1201, 0x3001, 0x2001, 0xFF00};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.dispList[i], disp[i]) << i;
}

TEST_F(PartsChangeTest, TryingAndCommittingParts) {
  cCarPartsChangeManager m;
  const uint16_t fitted[] = {0x1202, 0xFF00};
  m.initialize(0x0203, fitted, 0);
  // A 0x12 part replaces the fitted 0x12 part in the test list only.
  EXPECT_EQ(m.changeEquipParts(0x1201, false, false), 1);
  EXPECT_EQ(m.testList[0], 0x1201);
  EXPECT_EQ(m.testList[1], 0xFF00);
  EXPECT_EQ(m.equippedList[0], 0x1202);
  EXPECT_EQ(m.dispList[0], 0x3001) << "the standard 0x12 part gives way";
  // A set whose members include a 0x12 part removes the fitted one.
  EXPECT_EQ(m.changeEquipParts(0xFE01, false, false), 1);
  EXPECT_EQ(m.testList[0], 0xFE01);
  // Nested sets reach the member of the inner set; a set inside itself ends.
  EXPECT_EQ(m.changeEquipParts(0xFE02, false, false), 1);
  EXPECT_EQ(m.changeEquipParts(0xFE03, false, false), 0);
  EXPECT_EQ(m.changeEquipParts(0xFE00, false, false), 1) << "refresh only";
  // Each trial starts again from the fitted parts, so a refresh without a new part brings 0x1202
  // back.
  EXPECT_EQ(m.testList[0], 0x1202);
  // Committed, into a full stock: bit 1 set, the part still removed.
  for (int i = 0; i < 44; ++i) ASSERT_EQ(m.addStockPartsList(0x7000), 0);
  EXPECT_EQ(m.addStockPartsList(0x7000), 1);
  // 3 is two answers in one: bit 0 for a part replaced and bit 1 for a stock that could not take
  // it.
  EXPECT_EQ(m.changeEquipParts(0x1201, true, true), 3);
  EXPECT_EQ(m.equippedList[0], 0x1201);
  EXPECT_EQ(m.testList[0], 0x1201);
  EXPECT_EQ(m.equippedList[1], 0xFF00);
}

TEST_F(PartsChangeTest, StickersInTheDisplayList) {
  struct Case {
    uint16_t flags;
    uint16_t expect[6];
  } cases[] = {
      {0x0000, {0x1201, 0x3001, 0x8801, 0x2001, 0xFF00}},
      {0x000F, {0x1201, 0x3001, 0x2001, 0x8880, 0xFF00}},
      {0x0010, {0x1201, 0x3001, 0x8801, 0x2001, 0x9B01, 0xFF00}},
      {0x0007, {0x1201, 0x3001, 0x8801, 0x2001, 0xFF00}},
  };
  for (const Case& c : cases) {
    cCarPartsChangeManager m;
    const uint16_t fitted[] = {0x8801, 0x2001, 0xFF00};
    m.initialize(0x0203, fitted, c.flags);
    // Stops after the end mark has been compared, as the entries behind it in the expected row are
    // only filler.
    for (int i = 0; i < 6 && (i == 0 || c.expect[i - 1] != 0xFF00); ++i) {
      EXPECT_EQ(m.dispList[i], c.expect[i]) << c.flags << " " << i;
    }
  }
}

TEST_F(PartsChangeTest, ListHelpers) {
  uint16_t a[32], b[32];
  std::fill(a, a + 32, 0xFF00);
  std::fill(b, b + 32, 0xFF00);
  a[0] = 1, a[1] = 2, b[0] = 2, b[1] = 1;
  // The order does not count: 1, 2 and 2, 1 are the same list.
  EXPECT_TRUE(cCarPartsChangeManager::evalSamePartsList(a, b));
  b[2] = 3;
  EXPECT_FALSE(cCarPartsChangeManager::evalSamePartsList(a, b));
  EXPECT_TRUE(cCarPartsChangeManager::removeCustomPartsList(3, b));
  EXPECT_TRUE(cCarPartsChangeManager::evalSamePartsList(a, b));
  uint16_t one[32];
  std::fill(one, one + 32, 0xFF00);
  one[0] = 5;
  // The answer is false although the part is removed: it was the only one, and the 31 additions
  // that follow fit only because the list is empty again.
  EXPECT_FALSE(cCarPartsChangeManager::removeCustomPartsList(5, one));
  for (int i = 0; i < 31; ++i) ASSERT_EQ(cCarPartsChangeManager::addCustomPartsList(0x100, one), 0);
  EXPECT_EQ(cCarPartsChangeManager::addCustomPartsList(0x100, one), 1);
  // The last of the 32 places is kept for the end mark, so a full list can still be read to its
  // end.
  EXPECT_EQ(one[31], 0xFF00);
  cCarPartsChangeManager m;
  const uint16_t fitted[] = {0xFF00};
  m.initialize(0x0203, fitted, 0);
  const uint16_t src[] = {0x1201, 0x2001, 0x3001, 0x1202, 0xFF00};
  uint16_t dst[32];
  // The standard parts 0x1201 and 0x3001 are left out, so 0x2001 and 0x1202 remain; the answer is
  // 4, the length of the source, and not the number kept.
  EXPECT_EQ(m.extractCustomParts(src, dst), 4);
  EXPECT_EQ(dst[1], 0x1202);
  EXPECT_EQ(dst[2], 0xFF00);
  const uint16_t probe[] = {0x1205, 0xFF00};
  const uint16_t withSet[] = {0x2001, 0xFE02, 0xFF00};
  // 0x1205 is in no table: the clash is found by the high byte 0x12, through 0xFE02 and 0xFE01
  // down to 0x1201.
  EXPECT_TRUE(m.checkDuplicatePartsRecursive(probe, withSet));
  const uint16_t without[] = {0x2001, 0xFF00};
  EXPECT_FALSE(m.checkDuplicatePartsRecursive(probe, without));
  EXPECT_EQ(m.evalDefaultPartsInstall(probe), 1) << "0x3001 alone stays";
  const uint32_t big = 7, small = 3;
  EXPECT_EQ(cCarPartsChangeManager::compare(&big, &small), 1);
  // The smaller value first gives 0, not a negative number: the answer says only whether the first
  // is greater.
  EXPECT_EQ(cCarPartsChangeManager::compare(&small, &big), 0);
  // Replaces the standard parts as given, without sorting or checking for clashes, and rebuilds
  // the display list; the fitted parts are not touched.
  m.setDefaultPartsList(src);
  EXPECT_EQ(m.defaultList[3], 0x1202);
  EXPECT_EQ(m.dispList[3], 0x1202);
  EXPECT_EQ(m.equippedList[0], 0xFF00);
}

TEST_F(PartsChangeTest, CarTable) {
  EXPECT_EQ(cCarTable::getMaker(3), 4);
  // An index outside the table gives -1, the same answer getId() gives for a code that belongs to
  // no car.
  EXPECT_EQ(cCarTable::getMaker(7), -1);
  cCarData data;
  data.pszCode = tablevalue::copyText("HRT_EMBER");
  EXPECT_TRUE(cCarTable::IsNameCmp(&data, "HRT_EMBER"));
  EXPECT_EQ(cCarTable::getId(&data), 25);
  data.pszCode = tablevalue::copyText("NONE");
  EXPECT_EQ(cCarTable::getId(&data), -1);
}

}  // namespace
