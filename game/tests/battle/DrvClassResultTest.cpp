// The driver-class result: the gauge formula and the pride roll on their own, then one table of
// class records x battle ends run through the in-store and the network sequence on the 2D
// layer with the class screens of the data tree: the update code, the cues and jingles heard
// and when, the notices shown, the time the production takes, and START's shortcuts.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/SeqDrvClassResult.h"
#include "game/playerdata/DriverClass.h"
#include "game/race_screens/VostClassNormal.h"
#include "game/tests/battle/BattleFixture.h"

namespace {

using battle_test::BattleFixture;

// The gauge moves for 2000 ms from the start time in the last argument: (70 - 50) x (2200 - 1200)
// / 2000 = 10, so 60 halfway.
TEST(DrvClassFormula, GaugeInIntegersTruncatedTowardZero) {
  EXPECT_EQ(drvclass::gaugeAt(50, 70, 1200, 1200), 50);
  EXPECT_EQ(drvclass::gaugeAt(50, 70, 2200, 1200), 60);
  EXPECT_EQ(drvclass::gaugeAt(50, 70, 3200, 1200), 70);
  EXPECT_EQ(drvclass::gaugeAt(50, 47, 1300, 1200), 50) << "-3 x 100 / 2000 truncates to 0";
  EXPECT_EQ(drvclass::gaugeAt(50, 47, 2000, 1200), 49) << "-3 x 800 / 2000 = -1.2 -> -1";
  // A time before the start keeps the first value. Without that hold, 100 x (100 - 1200) / 2000
  // would give -55.
  EXPECT_EQ(drvclass::gaugeAt(0, 100, 100, 1200), 0);
}

// A step adds 11111 modulo 99999, and adds 11111 again when the ten-thousands digit comes out 0.
// One repeat is enough: a remainder below 10000 plus 11111 lies between 11111 and 21110, whose
// leading digit is 1 or 2.
TEST(DrvClassFormula, PrideRollNeverShowsAZeroTenThousandsDigit) {
  int32_t roll = 12345;
  for (int i = 0; i < 20000; ++i) {
    roll = drvclass::prideRollStep(roll);
    ASSERT_NE((roll / 10000) % 10, 0) << "step " << i;
    ASSERT_LT(roll, 99999);
  }
  EXPECT_EQ(drvclass::prideRollStep(0), 11111);
  EXPECT_EQ(drvclass::prideRollStep(90000), 1112 + 11111) << "101111 mod 99999 = 1112 shows a 0 digit: once more";
}

// 1 is a win, 0 a draw and -1 a loss. A non-zero first or second argument gives -1, and the third
// turns a win into 0 but does not save a rank of 1.
TEST(DrvClassFormula, OutcomeAndStreak) {
  EXPECT_EQ(drvclass::outcome(0, 0, false), 1);
  EXPECT_EQ(drvclass::outcome(0, 0, true), 0);
  EXPECT_EQ(drvclass::outcome(0, 1, true), -1);
  EXPECT_EQ(drvclass::outcome(5, 0, false), -1);
  sBattleRecord r;
  r.curStreak = 2;
  EXPECT_EQ(drvclass::streakOf(r), kCONTINUOUS_WIN);
  r.curStreak = 1;
  EXPECT_EQ(drvclass::streakOf(r), kCONTINUOUS_NONE);
  // With the loss flag set, a count of 1 is already a streak, while wins need 2.
  r.curStreakIsLoss = 1;
  EXPECT_EQ(drvclass::streakOf(r), kCONTINUOUS_LOSE);
}

// One row of the table, filled by position, so the order of the fields must match the rows of
// kCases.
struct Case {
  const char* name;
  int32_t level, state, points, counter;
  int32_t rank;  // the player's rank at the goal; 1 loses
  // Points added for a win. A loss takes the fixture's fixed -30 instead.
  int32_t winAddition;
  int32_t code;  // the update's code
  int32_t levelAfter;
  const char* jingle;  // the ceremony's jingle, or null
  // Counted in ms from the opening of the panel, not from the start of the ceremony.
  int32_t jingleDelay;
  std::vector<std::string> cues;     // cues that must be heard
  std::vector<std::string> silent;   // cues that must not be heard
  int32_t minMs, maxMs;              // the whole sequence without presses
};

// The parameter pairs a row with a flag: true runs the network sequence, false the in-store one.
// Both must meet the same expectations.
class DrvClassCases : public BattleFixture, public ::testing::WithParamInterface<std::tuple<Case, bool>> {
protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be looked
    // for here before settings() is used.
    if (HasFatalFailure()) return;
    cGameSetting& s = settings();
    for (int t = 0; t < cGameSetting::kClasses; ++t) {
      for (int c = 0; c < cGameSetting::kClassColumns; ++c) {
        // Every class and column gets the same values, so the expected results do not depend on
        // which cell the update reads.
        s.LoserAddition[t][c] = s.LoserAdditionCnt[t][c] = -30;
        s.ComWinAddition[t][c] = 5;
      }
    }
    // A row in state 1 with counter 1 is thus one win short of promotion, and a row in state 2
    // with counter 0 is one loss short of demotion.
    s.WinsToPromote = 2;
    s.LosesToDroppedDown = 1;
    s.PromotionSuccessPointBegin = 30;
    s.PromotionFailedPointBegin = 50;
    s.DroppedDownPointBegin = 70;
    s.Pride_StartPoint = 100;
    s.Pride_WinnerAddition = 500;
    s.Pride_Loseraddition = static_cast<uint32_t>(-300);  // the table keeps a loss as a negative addition
  }
  // Both winner tables get the value, and SetUp leaves them alone, so each test that depends on
  // the gain calls this itself.
  void setWin(int32_t v) {
    for (int t = 0; t < cGameSetting::kClasses; ++t) {
      for (int c = 0; c < cGameSetting::kClassColumns; ++c) settings().WinnerAddition[t][c] = settings().WinnerAdditionCnt[t][c] = v;
    }
  }
};

TEST_P(DrvClassCases, CodeCuesAndTime) {
  const Case& c = std::get<0>(GetParam());
  const bool network = std::get<1>(GetParam());
  // The additions, the record and the race result all have to be in place before start(), because
  // the update has already used them by the second frame.
  setWin(c.winAddition);
  cDriverClass& record = player().driverClass;
  record.classIndex = c.level;
  record.state = c.state;
  record.points = c.points;
  record.counter = c.counter;
  race(c.rank);
  // The casts give both branches of the conditional one common type.
  seqDrvClassResult* s = network ? static_cast<seqDrvClassResult*>(new seqNetDrvClassResult())
                                 : static_cast<seqDrvClassResult*>(new seqVSDrvClassResult());
  start(s);
  frame1();
  frame1();
  EXPECT_EQ(s->slCode, c.code);
  EXPECT_EQ(record.classIndex, c.levelAfter);
  // Only the promotion bit is compared. It must be set for code 5 and clear for every other code.
  EXPECT_EQ(session_->ulAwardWord & seqDrvClassResult::kAwardPromoted, c.code == 5 ? seqDrvClassResult::kAwardPromoted : 0u);
  ASSERT_TRUE(runToEnd(4000));
  EXPECT_EQ(result_, 0);
  EXPECT_GE(elapsed_, c.minMs);
  EXPECT_LE(elapsed_, c.maxMs);
  for (const std::string& cue : c.cues) EXPECT_GE(heard(cue), 1) << cue;
  for (const std::string& cue : c.silent) EXPECT_EQ(heard(cue), 0) << cue;
  if (c.jingle != nullptr) {
    // The panel opens 2000 ms into the ceremony; the jingle follows after its delay.
    const int32_t t = firstTimeOf(c.jingle);
    // A negative time means that the jingle was never heard. For S1 to SS the earliest time
    // allowed is 2000 + 910 = 2910 ms.
    ASSERT_GE(t, 0) << c.jingle;
    EXPECT_GE(t, 2000 + c.jingleDelay);
    EXPECT_LE(t, 2000 + c.jingleDelay + 3 * kFrameMs + 200) << "loading takes a few frames";
    EXPECT_EQ(songPlayer(c.jingle), 1);
  }
}

// The times are sums of the steps. An unchanged gauge leaves after 1200 ms, a moving one after
// 1200 + 2000 = 3200, and a ceremony takes 12000 in all. The upper bounds add 400 or 600 ms of
// slack. In the notice rows 90 + 20 passes 100 and gives code 1, and 20 - 30 falls below 0 and
// gives code 3.
const Case kCases[] = {
    {"equal points end the gauge at 1200 ms without cues", 5, 0, 50, 0, 0, 0, 7, 5, nullptr, 0, {},
     {"class_levelgauge_start", "class_levelgauge_updown", "class_gauge_stop"}, 1200 + 500 + 1000 + 1000,
     1200 + 500 + 1000 + 1000 + 400},
    {"a win fills the gauge: start, then updown, then stop", 5, 0, 50, 0, 0, 20, 7, 5, nullptr, 0,
     {"class_levelgauge_start", "class_levelgauge_updown", "class_gauge_stop"}, {"SE:CLASS_UP_TRAILER"},
     3200 + 500 + 1000 + 1000, 3200 + 500 + 1000 + 1000 + 400},
    {"the gauge reaches 100: the challenge notice", 5, 0, 90, 0, 0, 20, 1, 5, nullptr, 0,
     {"SE:CLASS_UP_TRAILER", "class_gauge_stop"}, {}, 3200 + 4500 + 1000, 3200 + 4500 + 1000 + 400},
    {"a loss empties the gauge: demotion danger", 5, 0, 20, 0, 1, 0, 3, 5, nullptr, 0,
     {"SE:CLASS_UP_TRAILER", "SE:CLASS_UPDOWN_TRAILER"}, {}, 3200 + 4500 + 1000, 3200 + 4500 + 1000 + 400},
    {"S1 to SS", 15, 1, 100, 1, 0, 0, 5, 16, "SE:CLASS_UP_JINGLE_SE_SS", 910, {}, {"class_levelgauge_start"},
     2000 + 2000 + 1000 + 3000 + 3000 + 1000, 2000 + 2000 + 1000 + 3000 + 3000 + 1000 + 600},
    {"B3 to B2", 7, 1, 100, 1, 0, 0, 5, 8, "SE:CLASS_UP_JINGLE_SE", 600, {}, {}, 12000, 12600},
    {"SS to S1", 16, 2, 0, 0, 1, 0, 6, 15, "SE:CLASS_DOWN_JINGLE_SE_SS", 800, {}, {}, 12000, 12600},
    {"C1 to D1", 4, 2, 0, 0, 1, 0, 6, 3, "SE:CLASS_DOWN_JINGLE_SE", 800, {}, {}, 12000, 12600},
    {"SS pride up rolls and ends", 16, 0, 1000, 0, 0, 0, 9, 16, nullptr, 0, {"pride_count_up"},
     {"pride_count_down", "SE:CLASS_UP_TRAILER"}, 1000 + 1000 + 500 + 2000 + 1000, 1000 + 1000 + 500 + 2000 + 1000 + 400},
    {"SS pride down", 16, 0, 1000, 0, 1, 0, 10, 16, nullptr, 0, {"pride_count_down"}, {"pride_count_up"}, 5500, 5900},
};

INSTANTIATE_TEST_SUITE_P(Table, DrvClassCases, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                           // Combine varies the flag fastest, so indices 0 and 1 are row 0 as VS
                           // and Net, and index / 2 is the row. The row's own text has spaces,
                           // which gtest does not accept in a test name.
                           return "Case" + std::to_string(info.index / 2) + (std::get<1>(info.param) ? "Net" : "VS");
                         });

// Takes over the settings for tests without a parameter. GetParam() must not be called in them.
class DrvClass : public DrvClassCases {};

TEST_F(DrvClass, StartDuringTheGaugeEndsItAndTheGaugeShowsTheValueAfter) {
  setWin(20);
  player().driverClass.classIndex = 5;
  player().driverClass.points = 50;
  race(0);
  seqDrvClassResult* s = start(new seqVSDrvClassResult());
  // The limit of 200 frames keeps a sequence that never reaches the phase from hanging the test.
  for (int i = 0; i < 200 && current() != nullptr && s->slPhase != seqDrvClassResult::kPHASE_GAUGE; ++i) frame1();
  ASSERT_EQ(s->slPhase, seqDrvClassResult::kPHASE_GAUGE);
  frame1();
  frame1();
  frame1(cUi::kBTN_START);
  // 50 + 20, shown at once instead of being counted up.
  EXPECT_EQ(s->slShownGauge, 70);
  EXPECT_EQ(s->slStep, 2) << "the gauge's own step ended on START";
  // The gauge starts to move at 1200 ms, so the 70 can only come from the press.
  EXPECT_LT(sinceStart(), 1200);
}

TEST_F(DrvClass, StartInTheLastCeremonyStepEndsAtOnce) {
  // The same record as the "B3 to B2" row: this win is the second of the two needed and leads to
  // the ceremony.
  player().driverClass.classIndex = 7;
  player().driverClass.state = 1;
  player().driverClass.points = 100;
  player().driverClass.counter = 1;
  race(0);
  seqDrvClassResult* s = start(new seqNetDrvClassResult());
  for (int i = 0; i < 200 && current() != nullptr && s->slPhase != seqDrvClassResult::kPHASE_CEREMONY; ++i) frame1();
  ASSERT_EQ(s->slPhase, seqDrvClassResult::kPHASE_CEREMONY);
  const int32_t entered = sinceStart();
  frame1();
  frame1(cUi::kBTN_START);  // the first 2 s: the panel opens at once
  EXPECT_EQ(s->slStep, 2);
  for (int i = 0; i < 1000 && current() != nullptr && s->slStep != 5; ++i) frame1();
  // The three steps between the opening of the panel and the last step keep their full 6000 ms.
  EXPECT_GE(sinceStart() - entered, 2000 + 1000 + 3000) << "START did not shorten the middle steps";
  const int32_t pressed = sinceStart();
  frame1(cUi::kBTN_START);
  ASSERT_TRUE(runToEnd(6));
  // Without the press the last step and the hold would take another 3000 + 1000 ms.
  EXPECT_LT(elapsed_ - pressed, 1000) << "no closing animation, no hold";
}

TEST(DrvClassNames, Names) {
  seqVSDrvClassResult vs;
  vs.makeName();
  EXPECT_STREQ(vs.strName, "VSDrvClassResult");
  seqNetDrvClassResult net;
  net.makeName();
  EXPECT_STREQ(net.strName, "NetDrvClassResult");
}

}  // namespace
