// The car select's drivers: faces and captions as the cursor moves, the decided animation.
#include <gtest/gtest.h>

#include "game/screens2d/VostCarSelectRival.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/tests/screens2d/VostScreenFixture.h"

namespace vostlayer_test {
namespace {

// Car index 1 has one driver, 15 two, 0 none.
constexpr int32_t kOneDriver = 1;
constexpr int32_t kTwoDrivers = 15;
constexpr int32_t kNoDriver = 0;

class VostRivalCarSelectTest : public VostScreenFixture {};

TEST_F(VostRivalCarSelectTest, FacesAndCaptionsFollowTheCursor) {
  ASSERT_NE(cVostManager::getRivalFace0(kOneDriver), 0);
  ASSERT_EQ(cVostManager::getRivalFace1(kOneDriver), 0);
  ASSERT_NE(cVostManager::getRivalFace1(kTwoDrivers), 0);
  ASSERT_EQ(cVostManager::getRivalFace0(kNoDriver), 0);
  cVostCarSelectRival r;
  r.start(kOneDriver);
  EXPECT_EQ(r.slFaces, 1);
  EXPECT_TRUE(listShown(*r.pEffect, 0, 1, 1));
  EXPECT_EQ(r.pEffect->getPatternListDraw2(0, 0), cVostManager::getRivalFace0(kOneDriver));
  EXPECT_EQ(textOf(*r.pEffect, 1), u"早瀬搭乗車種 ");
  r.pEffect->swapMomlist(0, 1, 0, 1);  // a marker: no show list may run again
  r.calc(kTwoDrivers);
  EXPECT_TRUE(listShown(*r.pEffect, 0, 1, 0)) << "a face was shown: no show animation again";
  EXPECT_TRUE(listShown(*r.pEffect, 0, 2, 1));
  EXPECT_EQ(r.slFaces, 2);
  EXPECT_EQ(textOf(*r.pEffect, 3), u"宮坂搭乗車種 ");
  r.calc(kNoDriver);
  EXPECT_TRUE(listShown(*r.pEffect, 0, 1, 0));
  EXPECT_TRUE(listShown(*r.pEffect, 0, 2, 0));
  EXPECT_EQ(textOf(*r.pEffect, 1), u"") << "the caption emptied";
  r.pEffect->swapMomlist(0, 1, 1, 1);
  r.decide();
  EXPECT_TRUE(listShown(*r.pEffect, 0, 1, 1)) << "no driver: no list";
  r.calc(-1);
  EXPECT_EQ(r.slCarIndex, kNoDriver) << "a negative index does nothing";
  r.calc(kOneDriver);
  r.decide();
  EXPECT_TRUE(listShown(*r.pEffect, 0, 1, 9));
}

}  // namespace
}  // namespace vostlayer_test
