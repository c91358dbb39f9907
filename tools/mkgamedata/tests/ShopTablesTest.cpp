// The data tree's shop tables read back by the game's car database and sold by the shop's
// catalogue: every car offers the accessory and aero shops' tabs, except the two cars that
// show the cut tabs (one without other parts, one without an aero set).
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "game/attract/ShopCatalogue.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/CarSpec.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgamedata/GameTables.h"

namespace {

TEST(ShopTables, TwoCarsLackACategoryAndTheShopCutsItsTab) {
  vantortest::TempDir dir("vantor-shop-tables-");
  ASSERT_TRUE(dir.made());
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  ASSERT_TRUE(mkgamedata::writeGameTables("data"));
  std::unique_ptr<cCarDB_CSV> db(cCarDB_CSV::create());
  ASSERT_EQ(chdir(here), 0);
  ASSERT_NE(db, nullptr);
  struct Row {
    uint16_t car;  // ARV_KITE, BRN_OTTER, BRN_WISP
    bool other, aeroSet;
  };
  for (const Row& row : {Row{0x0000, true, true}, Row{0x0101, false, true}, Row{0x0102, true, false}}) {
    SCOPED_TRACE(row.car);
    const cCarData* record = db->getCarByID(row.car);
    ASSERT_NE(record, nullptr);
    cCarSpec car;
    car.nCarID = row.car;
    cCarPartsChangeManager parts;
    parts.initialize(row.car, car.partsInfo, 0);
    int32_t points = 1000000;
    shop_catalogue::sShop shop;
    shop.car = &car;
    shop.record = record;
    shop.points = &points;
    shop.parts = &parts;
    bool aeroSet = false, other = false;
    shop.kind = shop_catalogue::kACCESSORY;
    shop_catalogue::cCatalogue accessory;
    accessory.initPartsShopData(shop, &aeroSet, &other);
    EXPECT_EQ(other, row.other);
    shop.kind = shop_catalogue::kAERO;
    shop_catalogue::cCatalogue aero;
    aero.initPartsShopData(shop, &aeroSet, &other);
    EXPECT_EQ(aeroSet, row.aeroSet);
    EXPECT_EQ(aero.currentCategory(), row.aeroSet ? 5 : 6) << "the first tab offered";
    // Every category of both shops has an offer but the one a car lacks.
    EXPECT_EQ(accessory.categories.getSize(), row.other ? 8 : 7) << "seven lists and the exit";
    EXPECT_EQ(aero.categories.getSize(), row.aeroSet ? 7 : 6) << "six lists and the exit";
  }
}

}  // namespace
