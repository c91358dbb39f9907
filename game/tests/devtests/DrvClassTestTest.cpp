// The driver-class screen test: the panel's presets for each pattern, and productions run
// frame by frame on the 2D layer with the class screens of the data tree once the decide
// button is released: the loads of each pattern, the cues and the jingle with its delay.
#include <gtest/gtest.h>

#include "game/devtests/DevToolTable.h"
#include "game/devtests/DrvClassTestController.h"
#include "game/devtests/SeqDrvClassTest.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/battle/BattleFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

// The panel's controls as a user's click leaves them for one frame. The flags are reached
// through member pointers named in a derived scope, so no control is cast to a type it is not.
struct ClickedList : cListBoxUI {
  static void pick(cListBoxUI* l, uint32_t index) {
    l->setSelectedItemByIndex(index);
    l->*changed() = true;
  }
  static void settle(cListBoxUI* l) { l->*changed() = false; }
  static constexpr bool cListBoxUI::*changed() { return &ClickedList::bOnChangeItem; }
};
struct ClickedButton : cButtonUI {
  static void release(cButtonUI* b, bool on) { b->*released() = on; }
  static constexpr bool cButtonUI::*released() { return &ClickedButton::bOnReleased; }
};

TEST(DrvClassTestPanel, PatternsPresetClassesAndPoints) {
  struct Row {
    uint32_t pattern, before;  // list indices
    uint32_t classBefore, classAfter;
    int32_t pointsBefore, pointsAfter;
  };
  const Row rows[] = {
      {5, 15, 14, 15, 100, 30},  // class promotion from "SS": S1 -> SS
      {6, 0, 1, 0, 0, 30},       // class demotion from "D3": D2 -> D3
      {1, 15, 14, 14, 70, 100},  // promotion reach at SS moves to S1
      {2, 0, 1, 1, 30, 0},       // demotion reach at D3 moves to D2
      {3, 4, 4, 4, 100, 70},
      {4, 7, 7, 7, 0, 30},
  };
  for (const Row& r : rows) {
    cDrvClassTestController c;
    c.initialize();
    c.pClassBefore->setSelectedItemByIndex(r.before);
    ClickedList::pick(c.pPattern, r.pattern);
    c.update();
    EXPECT_EQ(c.pClassBefore->getSelectedItemIndex(), r.classBefore) << r.pattern;
    EXPECT_EQ(c.pClassAfter->getSelectedItemIndex(), r.classAfter) << r.pattern;
    EXPECT_EQ(c.getPointsBefore(), r.pointsBefore) << r.pattern;
    EXPECT_EQ(c.getPointsAfter(), r.pointsAfter) << r.pattern;
  }
  cDrvClassTestController c;
  c.initialize();
  ClickedList::pick(c.pClassBefore, 9);
  c.update();
  EXPECT_EQ(c.pClassAfter->getSelectedItemIndex(), 9u) << "the class after follows the class before";
  EXPECT_EQ(c.getClassBefore(), 10) << "list index 9 is class 10";
  EXPECT_FALSE(c.isOnButton());
  c.destroy();
  EXPECT_EQ(c.pTab, nullptr);
}

TEST(DrvClassTestPanel, TheToolTableStartsItForModeTwentyFive) {
  const sDevTool* tool = devtool::byMode(25);
  ASSERT_NE(tool, nullptr);
  EXPECT_STREQ(tool->szName, "seqDrvClassTest");
  EXPECT_EQ(devtool::byName("seqDrvClassTest"), tool);
}

class DrvClassTest : public battle_test::BattleFixture {
protected:
  // The test made, its panel set to pattern index `pattern` with the classes (list indices) and
  // points, and the decide button released in the next frame.
  seqDrvClassTest* decide(uint32_t pattern, uint32_t before, uint32_t after, float pointsBefore, float pointsAfter) {
    seqDrvClassTest* s = start(new seqDrvClassTest());
    frame1();
    cDrvClassTestController* c = s->pController;
    c->pPattern->setSelectedItemByIndex(pattern);
    c->pClassBefore->setSelectedItemByIndex(before);
    c->pClassAfter->setSelectedItemByIndex(after);
    c->pPointsBefore->setValue(pointsBefore);
    c->pPointsAfter->setValue(pointsAfter);
    ClickedButton::release(c->pDecide, true);
    frame1();
    return s;
  }
};

TEST_F(DrvClassTest, WithoutTheButtonItStaysOnThePanel) {
  seqDrvClassTest* s = start(new seqDrvClassTest());
  for (int i = 0; i < 100; ++i) frame1();
  EXPECT_EQ(s->slPhase, seqDrvClassTest::kPHASE_SET_DATA);
  EXPECT_NE(s->pController, nullptr);
}

TEST_F(DrvClassTest, EqualPointsPlayNoGaugeSoundAndOnlyTheGaugeLoads) {
  seqDrvClassTest* s = decide(0, 4, 4, 50, 50);
  EXPECT_EQ(s->pController, nullptr) << "the panel goes with the decision";
  EXPECT_EQ(s->slPattern, 0);
  EXPECT_EQ(s->slClassBefore, 5);
  ASSERT_TRUE(runToEnd(1000));
  for (const char* cue : {"class_levelgauge_start", "class_levelgauge_updown", "class_gauge_stop"}) EXPECT_EQ(heard(cue), 0) << cue;
  EXPECT_GE(elapsed_, 1200 + 500 + 1000 + 1000);
  EXPECT_LT(elapsed_, 1200 + 500 + 1000 + 1000 + 500);
  EXPECT_EQ(songPlayer("SONG:RESULT01"), 0);
}

TEST_F(DrvClassTest, CarriedOverPatternsLoadOnlyTheGaugeAndShowTheDialog) {
  for (uint32_t pattern : {7u, 8u}) {
    seqDrvClassTest* s = decide(pattern, 4, 4, 40, 45);
    for (int i = 0; i < 200 && current() != nullptr && s->slPhase != seqDrvClassTest::kPHASE_GAUGE; ++i) frame1();
    ASSERT_NE(s->screens.pResource, nullptr);
    EXPECT_EQ(s->screens.pResource->getCompletedResourceNumber(), 1u);
    EXPECT_EQ(s->screens.pPrePromote, nullptr);
    ASSERT_TRUE(runToEnd(1000));
    EXPECT_TRUE(visited(seqDrvClassTest::kPHASE_GAUGE_PATTERN));
    seqs_.reset();
  }
}

TEST_F(DrvClassTest, StartDuringTheGaugeEndsTheMotionWithTheEndValue) {
  seqDrvClassTest* s = decide(0, 4, 4, 20, 80);
  for (int i = 0; i < 200 && current() != nullptr && s->slPhase != seqDrvClassTest::kPHASE_GAUGE; ++i) frame1();
  for (int i = 0; i < 65; ++i) frame1();  // past the delay
  ASSERT_EQ(s->slStep, 1);
  frame1(cUi::kBTN_START);
  EXPECT_EQ(s->slStep, 2);
  EXPECT_EQ(heard("class_gauge_stop"), 1);
  EXPECT_EQ(heard("class_levelgauge_start"), 1);
}

TEST_F(DrvClassTest, PromotionToSSPlaysRankUpSSAfter910Ms) {
  seqDrvClassTest* s = decide(5, 14, 15, 100, 30);
  for (int i = 0; i < 200 && current() != nullptr && s->slPhase != seqDrvClassTest::kPHASE_CLASS_CHANGE; ++i) frame1();
  ASSERT_EQ(s->slPhase, seqDrvClassTest::kPHASE_CLASS_CHANGE);
  const int32_t entered = sinceStart();
  ASSERT_TRUE(runToEnd(1000));
  const int32_t t = firstTimeOf("SE:CLASS_UP_JINGLE_SE_SS");
  ASSERT_GE(t, 0);
  EXPECT_GE(t - entered, 2000 + 910);
  EXPECT_LE(t - entered, 2000 + 910 + 3 * kFrameMs);
  EXPECT_EQ(songPlayer("SE:CLASS_UP_JINGLE_SE_SS"), 1);
}

TEST_F(DrvClassTest, SSWithAReachPatternCountsPrideAndEnds) {
  seqDrvClassTest* s = decide(1, 15, 15, 40, 90);
  ASSERT_TRUE(runToEnd(1000));
  (void)s;
  EXPECT_TRUE(visited(seqDrvClassTest::kPHASE_PRIDE));
  EXPECT_FALSE(visited(seqDrvClassTest::kPHASE_PRIDE_PATTERN));
  EXPECT_GE(heard("pride_count_up"), 1);
}

TEST(DrvClassTestName, Name) {
  seqDrvClassTest s;
  s.makeName();
  EXPECT_STREQ(s.strName, "DrvClassTest");
}

}  // namespace
