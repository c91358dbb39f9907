// The garage's car list: one item per owned car with its record, the purchase item on a first
// visit with at most two cars, the current car clamped and under the cursor; the yes/no list.
#include "game/attract/GarageLists.h"

#include <gtest/gtest.h>

#include "game/playerdata/Garage.h"

namespace {

struct ListCase {
  int16_t count, current;
  bool firstVisit;
  int32_t size;        // items
  int16_t clamped;     // the garage's current car after the build
  int32_t cursor;
};

TEST(GarageLists, OneItemPerCarThePurchaseItemAndTheCurrentCarUnderTheCursor) {
  const ListCase cases[] = {
      {0, 0, false, 0, 0, 0},  {0, 2, true, 1, 2, 0},   // no car: only the purchase item
      {1, 0, true, 2, 0, 0},   {2, 1, true, 3, 1, 1},   {3, 2, true, 3, 2, 2},  // a full garage offers none
      {3, 5, false, 3, 2, 2},  {2, -4, false, 2, 0, 0},  // the current car clamped
  };
  for (const ListCase& c : cases) {
    cGarage garage;
    garage.count = c.count;
    garage.current = c.current;
    const std::unique_ptr<GarageSelector> list = garage_list::createCarList(garage, c.firstVisit);
    ASSERT_EQ(list->getSize(), c.size) << c.count << "/" << c.current;
    EXPECT_EQ(garage.current, c.clamped) << c.count << "/" << c.current;
    EXPECT_EQ(list->getCursor(), c.cursor) << c.count << "/" << c.current;
    for (int32_t i = 0; i < c.size; ++i) {
      EXPECT_TRUE(list->isEnable(i));
      EXPECT_EQ(list->getItem(i)->pData, i < c.count ? &garage.cars[i] : nullptr) << i;
    }
    if (c.count > 0) {
      EXPECT_EQ(list->getItem(garage.current)->strTitle, "*");
    }
    EXPECT_EQ(list->putList(0, 0, "garage", true), c.size);
  }
  QuerySelector query;
  ASSERT_EQ(query.getSize(), 2);
  EXPECT_EQ(query.getItem(0)->strTitle, "\x82\xCD\x82\xA2");
  EXPECT_EQ(query.getItem(1)->strTitle, "\x82\xA2\x82\xA2\x82\xA6");
}

}  // namespace
