// The card sequences' screen objects on the 2D layer: the eject screen's picture and count
// lists for the counts the sequences give, its replacement, the URL/QR panel kept hidden until
// shown, and the progress bar's value.
#include <gtest/gtest.h>

#include "game/sequence/VostCardEject.h"
#include "game/sequence/VostProgressBar.h"
#include "game/sequence/VostURLQR.h"
#include "game/tests/screens2d/VostScreenFixture.h"

namespace vostlayer_test {
namespace {

// The counter module's value word.
constexpr uint32_t kCounterValueAt = 88;

class CardScreens : public VostScreenFixture {};

// One row of the count table: the count given to startEject and what the screen must then show.
// texture is the first word of the UV control block, checked both before and after the card is
// out.
struct EjectCase {
  int32_t count;
  int32_t texture;
  int32_t startList;  // branch 1's list after the card started to move; -1 none
  int32_t outList;    // after it is out
  // True only where the counter block's value word must equal the count; the other rows leave that
  // word unchecked.
  bool digit;
};

class CardEjectCounts : public CardScreens, public ::testing::WithParamInterface<EjectCase> {};

TEST_P(CardEjectCounts, PictureAndCountListsFollowTheCount) {
  const EjectCase& c = GetParam();
  // Starts null, so replace must also accept an empty slot; it fills the slot through the
  // reference.
  cVostCardEject* eject = nullptr;
  cVostCardEject::replace(eject);
  ASSERT_NE(eject, nullptr);
  EXPECT_FALSE(eject->bVisible);
  EXPECT_EQ(eject->slCount, -1);
  EXPECT_EQ(eject->slEjectDeadline, -1);
  eject->startEject(c.count);
  EXPECT_TRUE(eject->bVisible);
  EXPECT_TRUE(listShown(*eject, 0, 0, 0)) << "the card-out prompt";
  // The picture is picked in the screen's update, so a frame has to run before the control blocks
  // are read.
  frame(16);
  EXPECT_EQ(blockOf(*eject, cVostCardEject::kUVControl).s32(0), c.texture);
  // At most one of lists 1 to 4 may show. With -1 no index matches, so all four must be hidden.
  for (int32_t l = 1; l <= 4; ++l) EXPECT_EQ(listShown(*eject, 1, 0, l), l == c.startList) << "list " << l;
  if (c.digit) {
    EXPECT_EQ(blockOf(*eject, cVostCardEject::kCounterControl).s32(kCounterValueAt), c.count);
  }
  // The deadline is the time passed in plus 1000: 5000 gives 6000. It counts as passed at 6000
  // itself, not only after it.
  eject->ejected(5000);
  frame(16);
  for (int32_t l = 1; l <= 4; ++l) EXPECT_EQ(listShown(*eject, 1, 0, l), l == c.outList) << "list " << l;
  EXPECT_TRUE(listShown(*eject, 0, 0, 1)) << "the card-taken animation";
  EXPECT_EQ(eject->slEjectDeadline, 6000);
  EXPECT_FALSE(eject->isDeadlinePassed(5999));
  EXPECT_TRUE(eject->isDeadlinePassed(6000));
  EXPECT_EQ(blockOf(*eject, cVostCardEject::kUVControl).s32(0), c.texture);
  cVostCardEject::release(eject);
  EXPECT_EQ(eject, nullptr);
}

// Count 9 shows list 1, then 3, with its digit; 0 shows 2, then 4; 10 and 100 show none of them.
// Only -1 selects picture 1.
INSTANTIATE_TEST_SUITE_P(Counts, CardEjectCounts,
                         ::testing::Values(EjectCase{100, 0, -1, -1, false}, EjectCase{-1, 1, -1, -1, false},
                                           EjectCase{0, 0, 2, 4, false}, EjectCase{9, 0, 1, 3, true},
                                           EjectCase{10, 0, -1, -1, false}));

TEST_F(CardScreens, ASecondEjectScreenReplacesTheFirst) {
  cVostCardEject* eject = nullptr;
  cVostCardEject* first = cVostCardEject::replace(eject);
  first->startEject(100);
  // Taken with the first screen already on the layer, so an unchanged size after the second
  // replace means one left and one came.
  const size_t live = manager_->execList.size();
  cVostCardEject* second = cVostCardEject::replace(eject);
  EXPECT_EQ(eject, second);
  EXPECT_EQ(manager_->execList.size(), live) << "the first left the layer as the second came";
  EXPECT_EQ(second->slCount, -1);
  EXPECT_FALSE(second->bVisible);
  cVostCardEject::release(eject);
  EXPECT_EQ(manager_->execList.size(), live - 1);
}

TEST_F(CardScreens, TheEjectPictureFollowsACountChangedLater) {
  cVostCardEject* eject = nullptr;
  cVostCardEject::replace(eject)->startEject(3);
  frame(16);
  EXPECT_EQ(blockOf(*eject, cVostCardEject::kUVControl).s32(0), 0);
  // Written straight to the field, without startEject, so only the per-frame choice can turn the
  // picture from 0 to 1.
  eject->slCount = -1;  // the tick picks the picture on every update
  frame(16);
  EXPECT_EQ(blockOf(*eject, cVostCardEject::kUVControl).s32(0), 1);
  cVostCardEject::release(eject);
}

TEST_F(CardScreens, TheUrlPanelStartsHiddenAndShowsOnRequest) {
  // A local object, so it is destroyed before the fixture's TearDown runs.
  cVostURLQR panel;
  panel.create();
  EXPECT_TRUE(panel.bStarted);
  EXPECT_FALSE(panel.isShown());
  panel.show();
  EXPECT_TRUE(panel.bVisible);
  EXPECT_TRUE(panel.bUpdating);
  panel.hide();
  EXPECT_FALSE(panel.isShown());
}

TEST(VostProgressBarValue, WholePercentAtLeastOneAndOneAbove100) {
  EXPECT_FLOAT_EQ(cVostProgressBar::barValue(0.0f), 0.01f);
  EXPECT_FLOAT_EQ(cVostProgressBar::barValue(0.0049f), 0.01f);
  // The fraction of a percent is dropped, not rounded: 25.9 becomes 25, where rounding would give
  // 0.26.
  EXPECT_FLOAT_EQ(cVostProgressBar::barValue(0.259f), 0.25f);
  EXPECT_FLOAT_EQ(cVostProgressBar::barValue(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(cVostProgressBar::barValue(1.5f), 1.0f);
}

TEST_F(CardScreens, TheProgressBarOpensWritesItsScaleAndCloses) {
  cVostProgressBar bar;
  bar.open();
  EXPECT_TRUE(listShown(bar, 0, 0, 0));
  EXPECT_TRUE(bar.setRate(0.5f));
  // Read with no frame in between, so setRate itself must write the scale to the block.
  EXPECT_FLOAT_EQ(blockOf(bar, cVostProgressBar::kBarControl).f32(0), 0.5f);
  bar.close();
  EXPECT_TRUE(listShown(bar, 0, 0, 9));
}

}  // namespace
}  // namespace vostlayer_test
