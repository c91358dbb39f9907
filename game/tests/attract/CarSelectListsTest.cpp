// Car select's lists and the walks over a maker's car numbers: hidden cars skipped, wrapping,
// a maker with one car or with only its last car shown; the lists' items, enabled flags and
// first cursors; the plate areas of a prefecture and the area two prefectures share.
#include "game/attract/CarSelectLists.h"

#include <gtest/gtest.h>

#include <string>

#include "game/carmodel/NumberPlate.h"
#include "game/playerdata/CarDB.h"
#include "game/tests/carmodel/CarModelFakes.h"

namespace {

// Checks car select's selectors and car-number walks against a small car database that is built
// anew for each test and unpublished after it. Hidden cars and colours not offered keep their
// place in a list and are only disabled, so an item's index stays the car or colour number and it
// is the cursor that steps over them. The walk test calls the free functions directly, the list
// test builds selectors on the same data, and the plate-area test compares its selector with the
// static prefecture tables.
constexpr uint16_t kNone = carselect::kNoCar;
constexpr uint32_t kHidden = carselect::kHiddenCar;

class CarSelectLists : public ::testing::Test {
protected:
  // Each row is a car id, its colour count and its flags. The id's high byte is the maker and its
  // low byte the car number: 0x202 is maker 2's car 2.
  void SetUp() override {
    // Maker 0: cars 0..4 with 1 and 3 hidden; maker 1: one car; maker 2: three cars, only the
    // last shown; maker 3: every car hidden.
    db_ = carmodel_test::makeFixtureCarDB({{0x000, 3, 0},
                                           {0x001, 1, kHidden},
                                           {0x002, 2, 0},
                                           {0x003, 1, kHidden},
                                           {0x004, 1, 0},
                                           {0x100, 1, 0},
                                           {0x200, 1, kHidden},
                                           {0x201, 1, kHidden},
                                           {0x202, 1, 0},
                                           {0x300, 1, kHidden}});
  }
  void TearDown() override { db_->unpublish(); }
  std::unique_ptr<carmodel_test::FixtureCarDB> db_;
};

struct Walk {
  int32_t maker, car;
  uint16_t next, previous;
};

// Walks return a car number within the maker, not a full id. From maker 0's car 4, next wraps to
// 0; from car 2, previous passes hidden 1 and gives 0. A lone shown car yields kNone, never
// itself, so a caller can tell that there is nowhere to go.
TEST_F(CarSelectLists, CarNumberWalksSkipHiddenCarsAndWrap) {
  EXPECT_EQ(carselect::firstCarIndex(*db_, 0), 0);
  EXPECT_EQ(carselect::firstCarIndex(*db_, 1), 0);
  EXPECT_EQ(carselect::firstCarIndex(*db_, 2), 2) << "only the last car shown";
  EXPECT_EQ(carselect::firstCarIndex(*db_, 3), kNone) << "every car hidden";
  EXPECT_EQ(carselect::firstCarIndex(*db_, 9), kNone) << "no such maker";
  const Walk walks[] = {
      {0, 0, 2, 4}, {0, 2, 4, 0}, {0, 4, 0, 2},  // wrapping past the ends
      {0, 1, 2, 0},                              // from a hidden car
      {1, 0, kNone, kNone},                      // one car: no other
      {2, 2, kNone, kNone},                      // no other shown car
      {2, 0, 2, 2},                              // from a hidden car to the one shown
      {3, 0, kNone, kNone},
  };
  for (const Walk& w : walks) {
    EXPECT_EQ(carselect::nextCarIndex(*db_, w.maker, w.car), w.next) << w.maker << "/" << w.car;
    EXPECT_EQ(carselect::previousCarIndex(*db_, w.maker, w.car), w.previous) << w.maker << "/" << w.car;
  }
  EXPECT_TRUE(carselect::isHidden(*db_, 0, 7)) << "a car number the maker lacks counts as hidden";
}

TEST_F(CarSelectLists, ListsHoldTheirItemsEnabledByTheTables) {
  MakerSelector makers(*db_);
  ASSERT_EQ(makers.getSize(), 4);
  // Cars 0, 2 and 4 count. getSize() above counts makers, including the one with nothing to show.
  EXPECT_EQ(makers.getVisibleCount(0), 3);
  EXPECT_EQ(makers.getVisibleCount(2), 1);
  EXPECT_EQ(makers.getVisibleCount(3), 0);
  EXPECT_TRUE(makers.isEnable(0) && makers.isEnable(1) && makers.isEnable(2));
  EXPECT_FALSE(makers.isEnable(3));
  EXPECT_EQ(makers.getCursor(), 0);
  makers.move(-1);
  EXPECT_EQ(makers.getCursor(), 2) << "back from the first wraps past the disabled maker";

  CarSelector cars(*db_, 2);
  ASSERT_EQ(cars.getSize(), 3);
  EXPECT_EQ(cars.getCursor(), 2) << "the first enabled item";
  EXPECT_EQ(cars.getItem(0)->strTitle, " [CAR_0200]") << "name and sub-name";
  EXPECT_EQ(cars.getCarNumber(2), 2);
  EXPECT_EQ(cars.getCarNumber(3), kNone);
  cars.move(1);
  EXPECT_EQ(cars.getCursor(), 2) << "no other enabled car: the cursor stays";
  // A cursor of 0 does not prove that item 0 can be chosen: here it is the hidden car 0x300.
  CarSelector none(*db_, 3);
  EXPECT_EQ(none.getCursor(), 0) << "no enabled car: 0";

  cCarData* car = &db_->carLists[0][0];
  // Set before the selector is built, in the fixture's own data; the next SetUp makes a new
  // database, so the mark does not leak into other tests.
  car->colors[1]->ulValue4 = carselect::kColourNotOffered;
  ColorSelector colours(car);
  ASSERT_EQ(colours.getSize(), 3);
  EXPECT_TRUE(colours.isEnable(0));
  EXPECT_FALSE(colours.isEnable(1));
  colours.move(1);
  EXPECT_EQ(colours.getCursor(), 2);
  EXPECT_EQ(ColorSelector(nullptr).getSize(), 0);

  MissionSelector gearboxes;
  ASSERT_EQ(gearboxes.getSize(), 2);
  EXPECT_EQ(gearboxes.getItem(0)->strTitle, "Automatic");
  EXPECT_EQ(gearboxes.getItem(1)->strTitle, "Manual");
  gearboxes.move(1);
  gearboxes.move(1);
  EXPECT_EQ(gearboxes.getCursor(), 0) << "wraps";
  EXPECT_EQ(gearboxes.putList(0, 0, "list", true), 2);
}

TEST_F(CarSelectLists, PlateAreasOfAPrefectureAndTheSharedArea) {
  for (int32_t p : {0, 13, 14, 20, 46}) {
    NumberAreaSelector areas(p);
    const cNumberPlateData::PrefInfo& info = cNumberPlateData::_prefInfoList[p];
    // These two prefectures get one item more than areaCount says, placed after their own areas.
    const bool shared = p == 14 || p == 20;
    ASSERT_EQ(areas.getSize(), info.areaCount + (shared ? 1 : 0)) << p;
    for (int32_t i = 0; i < info.areaCount; ++i) {
      // A prefecture's own areas have consecutive numbers, and the same number indexes the name
      // table. The shared area is outside that run: it is 106 for both prefectures.
      EXPECT_EQ(areas.getArea(i), info.firstArea + static_cast<uint32_t>(i)) << p;
      EXPECT_EQ(areas.getItem(i)->strTitle, cNumberPlateData::_prefNameTable[info.firstArea + i]) << p;
    }
    if (shared) {
      EXPECT_EQ(areas.getArea(info.areaCount), 106u) << p;
    }
    EXPECT_EQ(areas.getCursor(), 0);
  }
  EXPECT_EQ(NumberAreaSelector(-1).getSize(), 0);
}

}  // namespace
