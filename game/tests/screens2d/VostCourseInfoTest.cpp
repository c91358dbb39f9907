// The course-condition panels: the fixed view of a selection word and the panel that follows
// the opponent's choice stage by stage.
#include <gtest/gtest.h>

#include <cstring>

#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/CourseDB.h"
#include "game/screens2d/VostCourseInfo.h"
#include "game/screens2d/VostSelectionWord.h"
#include "game/screens2d/VostWaitCrsSelection.h"
#include "game/tests/screens2d/VostScreenFixture.h"

namespace vostlayer_test {
namespace {

using namespace vostword;

// Covers two views of the same selection word, which packs course, route, weather and time with 15
// for a field not yet chosen. cVostCourseInfo shows one word as it stands, picking its list from
// the fields that are set. cVostWaitCrsSelection is fed word after word by updateTab, compares
// each with the last and moves its stage on as the fields fill in order. Both look up pictures
// through the helpers of vostword.
class VostCourseInfoTest : public VostScreenFixture {
protected:
  void TearDown() override {
    // The panels go before the layer that holds their resources.
    wait_.reset();
    info_.end();
    VostScreenFixture::TearDown();
  }
  int32_t picture(const cVostEffect& e, int32_t key) const { return e.getPatternListDraw2(key, 0); }
  // Members are destroyed in reverse order, so the course table, declared first, outlives the
  // panels that use it.
  CourseTable courses_;
  std::unique_ptr<cVostWaitCrsSelection> waitPanel_ = std::make_unique<cVostWaitCrsSelection>();
  // A second name for the pointer above, so resetting it in TearDown frees the panel itself.
  std::unique_ptr<cVostWaitCrsSelection>& wait_ = waitPanel_;
  cVostCourseInfo info_;
};

TEST_F(VostCourseInfoTest, WordsAndPictures) {
  // As unsigned words these are 0xFFFF00FF and 0xFFFF00FE. They differ in the low byte alone,
  // where FF means no course and FE the random one.
  EXPECT_EQ(static_cast<int32_t>(kNothingChosen), -65281);
  EXPECT_EQ(static_cast<int32_t>(kRandomCourse), -65282);
  EXPECT_EQ(make(kCourseNone, 15, 15, 15), kNothingChosen);
  const uint32_t w = make(1, 1, 1, 0);
  EXPECT_EQ(course(w), 1u);
  EXPECT_EQ(route(w), 1u);
  EXPECT_EQ(weather(w), 1u);
  EXPECT_EQ(timeOf(w), 0u);
  // Ordinary courses use their number plus one, so course 0 has picture 1. Picture 9 is the random
  // course and 0 is none.
  EXPECT_EQ(coursePicture(kRandomCourse), 9);
  EXPECT_EQ(coursePicture(make(0, 15, 15, 15)), 1);
  EXPECT_EQ(coursePicture(make(200, 15, 15, 15)), 0) << "a course the table lacks";
  EXPECT_EQ(routePicture(make(0, 1, 15, 15)), 2);
}

TEST_F(VostCourseInfoTest, TheWaitingPanelFollowsStageByStage) {
  wait_->initialize();
  ASSERT_NE(wait_->pView, nullptr);
  EXPECT_FALSE(wait_->pView->bVisible);
  // The panel begins with the nothing-chosen word as its last one, so passing that word in changes
  // nothing.
  wait_->updateTab(kNothingChosen);
  EXPECT_EQ(wait_->slStage, cVostWaitCrsSelection::kNONE) << "the same word as the last";
  wait_->updateTab(make(kCourseNone, 15, 15, 15) ^ 0x100u);  // a new word, still no course
  EXPECT_EQ(wait_->slStage, cVostWaitCrsSelection::kNONE);
  // From here each word fills one more field and the stage rises by one. The list moves with it,
  // and the new field's picture appears under its own key: 1, 3, 5 and 7.
  wait_->updateTab(make(0, 15, 15, 15));
  EXPECT_EQ(wait_->slStage, cVostWaitCrsSelection::kCOURSE);
  EXPECT_TRUE(wait_->pView->bVisible);
  EXPECT_TRUE(listShown(*wait_->pView, 0, 0, 1)) << "course picture 1's list";
  EXPECT_EQ(picture(*wait_->pView, 1), 1);
  wait_->updateTab(make(0, 1, 15, 15));
  EXPECT_EQ(wait_->slStage, cVostWaitCrsSelection::kROUTE);
  EXPECT_TRUE(listShown(*wait_->pView, 0, 1, 1));
  EXPECT_EQ(picture(*wait_->pView, 3), 2);
  wait_->updateTab(make(0, 1, 1, 15));
  EXPECT_EQ(wait_->slStage, cVostWaitCrsSelection::kWEATHER);
  EXPECT_TRUE(listShown(*wait_->pView, 0, 1, 3));
  EXPECT_EQ(picture(*wait_->pView, 5), 2);
  wait_->updateTab(make(0, 1, 1, 1));
  EXPECT_EQ(wait_->slStage, cVostWaitCrsSelection::kTIME);
  EXPECT_TRUE(listShown(*wait_->pView, 0, 1, 5));
  // Time 1 has picture 4 with either weather: here the weather is 1, and in the fixed view below
  // it is 0.
  EXPECT_EQ(picture(*wait_->pView, 7), 4);
  wait_->decideEffect();
  EXPECT_TRUE(listShown(*wait_->pView, 0, 1, 6));
}

TEST_F(VostCourseInfoTest, AJumpToAFullSelectionStopsThePanel) {
  wait_->initialize();
  // All fields arrive at once, so the stages between are skipped and the panel stops. A later word
  // with open fields does not wake it, and the decision runs list 9 instead of the 6 used after a
  // normal walk.
  wait_->updateTab(make(kCourseRandom, 0, 0, 0));
  EXPECT_EQ(wait_->slStage, cVostWaitCrsSelection::kSTOPPED);
  wait_->updateTab(make(kCourseRandom, 15, 15, 15));
  EXPECT_EQ(wait_->slStage, cVostWaitCrsSelection::kSTOPPED) << "it stops following";
  wait_->decideEffect();
  EXPECT_TRUE(listShown(*wait_->pView, 0, 1, 9));
  wait_->end();
  EXPECT_FALSE(wait_->pView->bVisible || wait_->pPanel->bVisible);
}

TEST_F(VostCourseInfoTest, TheFixedViewOfAWord) {
  info_.start(make(kCourseRandom, 1, 0, 1));
  ASSERT_NE(info_.pEffect, nullptr);
  EXPECT_TRUE(listShown(*info_.pEffect, 0, 1, 8)) << "every field chosen";
  EXPECT_EQ(picture(*info_.pEffect, 0), 9) << "the random course";
  EXPECT_EQ(picture(*info_.pEffect, 6), 4);
  // The list depends on how far the word is filled: 8 with every field, 1 with course and route, 0
  // with the course alone.
  info_.start(make(2, 0, 15, 15));
  EXPECT_TRUE(listShown(*info_.pEffect, 0, 1, 1)) << "weather and time unset";
  // Route pictures depend on the course as well: route 0 of course 2 is picture 3, while route 1
  // of course 0 is picture 2.
  EXPECT_EQ(picture(*info_.pEffect, 2), 3);
  info_.start(make(2, 15, 15, 15));
  EXPECT_TRUE(listShown(*info_.pEffect, 0, 1, 0));
  EXPECT_EQ(picture(*info_.pEffect, 2), 0) << "no route picture";
}

}  // namespace
}  // namespace vostlayer_test
