// The bookkeeping counters on a working image: cells and clamps, saturation, countdowns, the
// monthly snapshot and billing history over month changes, the timing of a play with the
// wall clock and the game clock set by hand.
#include "cabinet/ArcadeManager.h"
#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/tests/fakes/CabinetFakes.h"
#include "game/util/BookKeeping.h"
#include "game/util/System.h"
#include "game/util/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// Every elapsed second the bookkeeping sees comes from this variable: wall() hands it out as the
// clock source and the tests move time by adding to it. It is global because the source is a plain
// function, so SetUp has to reset it for each test.
uint32_t g_wall = 0;
uint32_t wall() { return g_wall; }

// 2026-03-10 10:00:00 UTC.
constexpr uint32_t kMarch = 1773136800;
// In seconds, as g_wall is. The month tests jump by 31 of these, which from the 10th of March
// lands in the next calendar month at each step they take.
constexpr uint32_t kDay = 86400;

class BookKeepingTest : public ::testing::Test {
protected:
  // Time zone and clocks are set before the default record is written, because that record takes
  // its clear date and first billing month from the clock. The fakes and the system object are
  // likewise in place before book_ is attached.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    g_wall = kMarch;
    cWallClock::setSource(wall);
    setGameTime(0);
    iCarTable::install(&cars_);
    iCardIF::install(&card_);
    iGameSessionInfo::install(&session_);
    // Owned by the fixture through a raw pointer and deleted in TearDown. Tests change its fields
    // directly, such as the time offset and the card reader-writer switch.
    system_ = new cSystem;  // its configuration, never initialised
    cSystem::_pInstance = system_;
    // The 0xEE fill makes untouched bytes visible: DefaultRecord checks that byte 1184, the first
    // one after the record, still holds it.
    image_.assign(2044, 0xEE);
    book_.initialize(image_.data(), static_cast<uint32_t>(image_.size()));
    book_.setDefaultData();
  }
  // All of this is static state that would leak into the next test. The installed fakes are
  // members of this object and die with it, so the pointers to them must be cleared here.
  void TearDown() override {
    cSystem::_pInstance = nullptr;
    delete system_;
    iCarTable::install(nullptr);
    iCardIF::install(nullptr);
    iGameSessionInfo::install(nullptr);
    cWallClock::setSource(nullptr);
    cTimer::_bIsPaused = false;
    cTimer::_nPauseTime = 0;
    ::unsetenv("TZ");
    ::tzset();
  }
  // Pausing the timer freezes the game clock at the given millisecond value, so intervals depend
  // on the test alone and not on how fast it runs.
  static void setGameTime(int32_t ms) {
    cTimer::_bIsPaused = true;
    cTimer::_nPauseTime = ms;
  }
  // One complete play in the required order: enter the game, start the mode, leave the mode, leave
  // the game. The clock moves only in between, so the game length and the mode length both equal
  // the given seconds.
  void play(int32_t mode, uint32_t seconds) {
    book_.inGame();
    book_.inGameModePlay(mode);
    g_wall += seconds;
    book_.outGameMode();
    book_.outGame();
  }
  // Reads a little-endian 16-bit field straight from the image, which pins the record layout as
  // well as the value: bytes 01 01 give 257.
  uint16_t field16(uint32_t offset) const { return static_cast<uint16_t>(image_[offset] | image_[offset + 1] << 8); }
  // Writes a field behind the counters' back, so a limit such as 0xFFFF is reached without 65535
  // increments.
  void setField16(uint32_t offset, uint16_t v) {
    image_[offset] = static_cast<uint8_t>(v);
    image_[offset + 1] = static_cast<uint8_t>(v >> 8);
  }

  // Two makers, with three and two models. A car key is maker * 256 + model, so the valid keys are
  // 0, 1, 2, 256 and 257.
  cabinet_fakes::FakeCarTable cars_{std::vector<int32_t>{3, 2}};
  cabinet_fakes::FakeCard card_;
  cabinet_fakes::FakeSession session_;
  cSystem* system_ = nullptr;
  std::vector<uint8_t> image_;
  // Constructed before SetUp installs the clock source, which is why the power-on time test builds
  // its own book instead of using this one.
  cBookKeeping book_;
};

TEST_F(BookKeepingTest, DefaultRecord) {
  EXPECT_EQ(book_.getClearDateTime(), kMarch);
  // The shortest time starts at the largest value, so the first play of any length replaces it.
  EXPECT_EQ(book_.getTimeShortest(), 0xFFFFFFFFu);
  EXPECT_EQ(book_.getBillingCount(), 0u);
  EXPECT_EQ(book_.getBillingHistroy(0), 0u);
  // Billing months are stored as (year - 1970) * 256 + month with January as 1, here 56 * 256 + 3
  // = 14339.
  EXPECT_EQ(book_.getBillingStoredMonth(0), (2026u - 1970u) * 256u + 3u);
  EXPECT_TRUE(book_.doesNeedRollerCleaning());
  EXPECT_TRUE(book_.doesNeedStockerCleaning());
  // Car slots in maker and model order, the rest empty.
  const uint16_t keys[] = {0, 1, 2, 256, 257, 0xFFFF, 0xFFFF};
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(field16(472 + 2 * i), keys[i]) << i;
  // The last of the 32 car slots, two bytes each from offset 472.
  EXPECT_EQ(field16(472 + 2 * 31), 0xFFFF);
  EXPECT_EQ(image_[1184], 0xEE);  // nothing beyond the record
}

TEST_F(BookKeepingTest, GameLengthHistogram) {
  struct LengthCase {
    int32_t mode;
    uint32_t seconds;
    int32_t cell;
  };
  // Cells are 30 seconds wide and the last one, 31, takes everything longer: 95 / 30 gives 3, 29
  // stays in 0 and 30 opens 1, while 960 / 30 = 32 is clamped to 31.
  const LengthCase cases[] = {{0, 95, 3}, {1, 2000, 31}, {4, 29, 0}, {2, 30, 1}, {7, 960, 31}};
  for (const LengthCase& c : cases) {
    // Compared as a difference, since the 2000 s and the 960 s play both land in cell 31 of the
    // total histogram.
    const uint32_t before = book_.getTimeHistoTotal(c.cell);
    const uint32_t modeBefore = book_.getModeTimeHisto(c.mode, c.cell);
    play(c.mode, c.seconds);
    EXPECT_EQ(book_.getTimeHistoTotal(c.cell), before + 1) << c.seconds;
    EXPECT_EQ(book_.getModeTimeHisto(c.mode, c.cell), modeBefore + 1) << c.seconds;
  }
  EXPECT_EQ(book_.getPlayTotalCount(), 5u);
  EXPECT_EQ(book_.getGameModePlayed(4), 2u);  // mode 7 counts as 4
  EXPECT_EQ(book_.getTimeShortest(), 29u);
  EXPECT_EQ(book_.getTimeLongest(), 2000u);
  EXPECT_EQ(book_.getPlayTimeTotal(), 95u + 2000 + 29 + 30 + 960);
  // With modes running from 0 to 4, 5 is the value that stands for no mode running after
  // outGameMode.
  EXPECT_EQ(book_.getRunningMode(), 5);
}

// Writing and reading treat a bad type differently. An increment is clamped into 0 to 7, so -3
// counts as 0 and both 12 and 100 count as 7, while a getter answers -1 for a type outside that
// range.
TEST_F(BookKeepingTest, ErrorTypesAreClamped) {
  book_.incNetError(-3);
  book_.incNetError(12);
  book_.incNetError(7);
  book_.incCardError(3);
  book_.incCardError(100);
  EXPECT_EQ(book_.getNetError(0), 1);
  EXPECT_EQ(book_.getNetError(7), 2);
  EXPECT_EQ(book_.getNetError(12), -1);
  EXPECT_EQ(book_.getNetError(-1), -1);
  EXPECT_EQ(book_.getCardError(3), 1);
  EXPECT_EQ(book_.getCardError(7), 1);
  EXPECT_EQ(book_.getCardError(8), -1);
}

TEST_F(BookKeepingTest, PenaltyCountersSaturate) {
  book_.decCheatCounter0();
  EXPECT_EQ(book_.getCheatCounter0(), 0u);
  // Offset 1048 holds penalty counter 0.
  setField16(1048, 0xFFFF);
  book_.incCheatCounter0();
  EXPECT_EQ(book_.getCheatCounter0(), 0xFFFFu);
  // A full counter is stuck: at 0xFFFF a decrement is ignored as well, and only a clear brings it
  // down.
  book_.decCheatCounter0();
  EXPECT_EQ(book_.getCheatCounter0(), 0xFFFFu);
  book_.incCheatCounter1();
  book_.incCheatCounter1();
  book_.decCheatCounter1();
  book_.incCheatCounter2();
  book_.incCheatCounter3();
  EXPECT_EQ(book_.getCheatCounter1(), 1u);
  EXPECT_EQ(book_.getCheatCounter2(), 1u);
  EXPECT_EQ(book_.getCheatCounter3(), 1u);
  book_.clearCheatCounterAll();
  EXPECT_EQ(book_.getCheatCounter0() + book_.getCheatCounter1() + book_.getCheatCounter2() + book_.getCheatCounter3(),
            0u);
  // The ordinary counters wrap.
  setField16(466, 0xFFFF);
  book_.incCardPlayed();
  EXPECT_EQ(book_.getCardPlayed(), 0u);
}

TEST_F(BookKeepingTest, CleaningCountdowns) {
  book_.resetRollerCleaned();
  book_.resetStockerCleaned();
  EXPECT_FALSE(book_.doesNeedRollerCleaning());
  // A reset loads 200, so 199 uses leave 1 and the next one brings the countdown to 0, where
  // cleaning becomes due.
  for (int i = 0; i < 199; ++i) book_.incCardUseRoller();
  EXPECT_FALSE(book_.doesNeedRollerCleaning());
  book_.incCardUseRoller();
  EXPECT_TRUE(book_.doesNeedRollerCleaning());
  book_.incCardUseRoller();  // stays at 0
  EXPECT_EQ(image_[462], 0);
  // New and re-issued cards lower the same stocker countdown while keeping separate totals: 150 +
  // 49 leaves 1, and one more re-issue makes it due.
  for (int i = 0; i < 150; ++i) book_.incCardIssued();
  for (int i = 0; i < 49; ++i) book_.incCardReIssued();
  EXPECT_FALSE(book_.doesNeedStockerCleaning());
  book_.incCardReIssued();
  EXPECT_TRUE(book_.doesNeedStockerCleaning());
  EXPECT_EQ(book_.getCardIssued(), 150u);
  EXPECT_EQ(book_.getCardReIssued(), 50u);
}

// The stocker's countdown counts cards drawn from the stocker only: a play with a card in the
// unit lowers the roller's, never the stocker's.
TEST_F(BookKeepingTest, APlayLowersOnlyTheRollerCountdownAndAnIssuedCardTheStockers) {
  book_.resetRollerCleaned();
  book_.resetStockerCleaned();
  play(1, 200);
  book_.incCardPlayed();
  book_.incCardUseRoller();  // the card's load
  book_.incCardUseRoller();  // its face print
  book_.incCardError(2);
  book_.incCardUsePena();
  // Byte 462 is the roller's countdown and 463 the stocker's. Two roller uses take 200 to 198; the
  // play, card error and penalty calls take nothing.
  EXPECT_EQ(image_[462], 198);
  EXPECT_EQ(image_[463], 200) << "a play draws no card from the stocker";
  book_.incCardIssued();
  EXPECT_EQ(image_[463], 199);
  book_.incCardReIssued();
  EXPECT_EQ(image_[463], 198);
  EXPECT_EQ(image_[462], 198);
  EXPECT_FALSE(book_.doesNeedStockerCleaning());
}

TEST_F(BookKeepingTest, MonthlySnapshot) {
  // The first update has no finished month to report, so the month and the counts stay 0, but it
  // sets the point from which the next snapshot counts.
  book_.updateMonthlyStatistics();  // start-up in March
  EXPECT_EQ(book_.getReportMonthlyMonth(), 0u);
  EXPECT_EQ(book_.getPlayTotalCountMonthly(), 0u);
  play(0, 100);
  play(1, 100);
  play(1, 100);
  book_.incCardIssued();
  // Choices of kind 2 are what the monthly car addition figure counts, whichever car is chosen,
  // hence 2 below.
  book_.incChooseCarType(2, 257);
  book_.incChooseCarType(2, 0);
  const uint32_t reported = book_.getReportedDateTime();
  g_wall += kDay;
  book_.updateMonthlyStatistics();  // the same month: nothing
  EXPECT_EQ(book_.getReportedDateTime(), reported);
  EXPECT_EQ(book_.getPlayTotalCountMonthly(), 0u);

  g_wall = kMarch + 25 * kDay;  // April 4th
  book_.updateMonthlyStatistics();
  EXPECT_EQ(book_.getReportedDateTime(), g_wall);
  // The snapshot carries the month that ended, not the one that began, as years since 1900 times
  // 12 plus a month counted from 0: March 2026 is 126 * 12 + 2 = 1514. Billing months use a
  // different encoding.
  EXPECT_EQ(book_.getReportMonthlyMonth(), 126u * 12 + 2);
  EXPECT_EQ(book_.getPlayTotalCountMonthly(), 3u);
  EXPECT_EQ(book_.getGameModePlayedMonthly(1), 2u);
  EXPECT_EQ(book_.getGameModePlayedMonthly(0), 1u);
  EXPECT_EQ(book_.getGameModeContinuedMonthly(0), 0u);
  EXPECT_EQ(book_.getCardIssuedMonthly(), 1u);
  EXPECT_EQ(book_.getCarAdditionMonthly(), 2u);
  EXPECT_EQ(book_.getCardPlayedMonthly(), 0u);

  play(2, 10);
  g_wall += 31 * kDay;  // May: April's plays only
  book_.updateMonthlyStatistics();
  // Only what happened since the last snapshot is reported: the three March plays and the March
  // card no longer show.
  EXPECT_EQ(book_.getPlayTotalCountMonthly(), 1u);
  EXPECT_EQ(book_.getGameModePlayedMonthly(2), 1u);
  EXPECT_EQ(book_.getCardIssuedMonthly(), 0u);
}

TEST_F(BookKeepingTest, BillingHistoryKeepsFiveMonths) {
  for (int month = 0; month < 6; ++month) {
    book_.incBillingCount();
    // March gets a second billing so that its entry would be recognisable if it were still in the
    // history.
    if (month == 0) book_.incBillingCount();
    g_wall += 31 * kDay;
  }
  // The overall count still includes March's two, although the history has no room left for that
  // month.
  EXPECT_EQ(book_.getBillingCount(), 7u);
  // Newest first: August 2026 back to April; March (count 2) was dropped.
  const uint32_t base = (2026u - 1970u) * 256u;
  const uint32_t months[5] = {8, 7, 6, 5, 4};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(book_.getBillingStoredMonth(i), base + months[i]) << i;
    EXPECT_EQ(book_.getBillingHistroy(i), 1u) << i;
  }
  // An index outside 0 to 4 reads as 0, on either side.
  EXPECT_EQ(book_.getBillingHistroy(5), 0u);
  EXPECT_EQ(book_.getBillingStoredMonth(-1), 0u);
  // The system time decides the month: an offset into the next month starts a new entry.
  system_->slSystemTimeOffset = 31 * kDay;
  // The loop left the clock on September 12th and the offset moves it to October 13th. September
  // had no billing, so it gets no entry and October becomes the newest.
  book_.incBillingCount();
  EXPECT_EQ(book_.getBillingStoredMonth(0), base + 10);
}

TEST_F(BookKeepingTest, RivalSkipsAndSmallCounters) {
  struct SkipCase {
    int32_t ms;
    int32_t cell;
  };
  // The limits are 5 s and 15 s. Only -1 selects cell 0; another negative value such as -5 is
  // simply below 5000 and counts in cell 1.
  for (const SkipCase& c : {SkipCase{-1, 0}, SkipCase{0, 1}, SkipCase{4999, 1}, SkipCase{5000, 2},
                            SkipCase{14999, 2}, SkipCase{15000, 3}, SkipCase{-5, 1}}) {
    const uint32_t before = book_.getRivalSceneSkip(c.cell);
    book_.incRivalSceneSkip(c.ms);
    EXPECT_EQ(book_.getRivalSceneSkip(c.cell), before + 1) << c.ms;
  }
  book_.incComeFromRival();
  book_.incComeFromRival();
  book_.incTakeFromRival();
  book_.incGetWinFromRival();
  EXPECT_EQ(book_.getComeFromRival(), 2u);
  book_.resetComeFromRival();
  EXPECT_EQ(book_.getComeFromRival(), 0u);
  EXPECT_EQ(book_.getTakeFromRival(), 1u);
  EXPECT_EQ(book_.getGetWinFromRival(), 1u);
  book_.setStartMenuSelect(2);
  // 3 must not be clamped down to 2, or the count below would be 2.
  book_.setStartMenuSelect(3);
  EXPECT_EQ(book_.getStartMenuSelect(2), 1u);
  book_.incSucceedCount();
  // Both calls feed the one succeed count.
  book_.incCardSucceedFromPlevo();
  EXPECT_EQ(book_.getSucceedCount(), 2u);
  book_.incShopEnableCount();
  book_.incShopSelectCount();
  book_.incChooseCourseNTRandom();
  EXPECT_EQ(book_.getShopEnableCount(), 1u);
  EXPECT_EQ(book_.getShopSelectCount(), 1u);
  EXPECT_EQ(book_.getChooseCourseNTRandom(), 1u);
  book_.incCardUsePena();
  EXPECT_EQ(book_.getCardUsePena(), 1u);
}

TEST_F(BookKeepingTest, CourseAndCarChoices) {
  book_.incChooseCourseTA(3, 1, 0, 1);
  book_.incChooseCourseTA(3, 1, 1, 1);
  book_.incChooseCourseTA(3, 1, 1, 1);
  book_.incChooseCourseNT(3, 1, 0, 0);
  book_.incChooseCourseTA(8, 0, 0, 0);  // ignored
  book_.incChooseCourseTA(1, 2, 0, 0);  // ignored
  uint32_t ta[4], nt[4], both[4];
  ASSERT_TRUE(book_.getChooseCourseTA(3, 1, ta));
  ASSERT_TRUE(book_.getChooseCourseNT(3, 1, nt));
  ASSERT_TRUE(book_.getChooseCourseTAVSNT(3, 1, both));
  // The four results are indexed by wet * 2 + reverse.
  EXPECT_EQ(ta[1], 1u);  // (wet 0, reverse 1)
  EXPECT_EQ(ta[3], 2u);  // (wet 1, reverse 1)
  EXPECT_EQ(nt[0], 1u);
  // The combined getter adds the two tables cell by cell: 0 + 1 here and 2 + 0 in cell 3.
  EXPECT_EQ(both[0], 1u);
  EXPECT_EQ(both[3], 2u);
  // The same cell in the image. Course 3, second argument 1, wet 1 and reverse 1 give index 31,
  // which is byte 788 + 62 = 850.
  EXPECT_EQ(field16(788 + 2 * (((3 * 2 + 1) * 2 + 1) * 2 + 1)), 2u);
  EXPECT_FALSE(book_.getChooseCourseTA(8, 0, ta));
  EXPECT_FALSE(book_.getChooseCourseNT(0, 2, nt));
  book_.incChooseCourseST(29);
  // Must be ignored and not clamped, since 29 is expected to keep its count of 1.
  book_.incChooseCourseST(30);
  EXPECT_EQ(book_.getChooseCourseST(29), 1u);

  book_.incChooseCarType(0, 257);
  book_.incChooseCarType(1, 257);
  book_.incChooseCarType(1, 257);
  book_.incChooseCarType(2, 257);
  book_.incChooseCarType(2, 258);  // no such car
  book_.incChooseCarType(3, 0);    // no such kind
  uint32_t sum = 0, k0 = 0, k1 = 0, k2 = 0;
  // Key 257 sits in slot 4, the last one in use. The sum 1 + 2 + 1 also shows that the unknown car
  // 258 and the unknown kind 3 were not counted here.
  ASSERT_TRUE(book_.getChooseCarType(4, &sum, &k0, &k1, &k2));
  EXPECT_EQ(sum, 4u);
  EXPECT_EQ(k0, 1u);
  EXPECT_EQ(k1, 2u);
  EXPECT_EQ(k2, 1u);
  EXPECT_FALSE(book_.getChooseCarType(5, &sum, &k0, &k1, &k2));   // empty slot
  EXPECT_FALSE(book_.getChooseCarType(32, &sum, &k0, &k1, &k2));  // outside
}

TEST_F(BookKeepingTest, PlayStartIntervals) {
  struct IntervalCase {
    int32_t gap;
    int32_t cell;
  };
  // Pairs on both sides of each limit: below 20 s, 60 s and 300 s give cells 0, 1 and 2, and 300 s
  // or more gives 3.
  for (const IntervalCase& c : {IntervalCase{0, 0}, IntervalCase{19999, 0}, IntervalCase{20000, 1},
                                IntervalCase{59999, 1}, IntervalCase{60000, 2}, IntervalCase{299999, 2},
                                IntervalCase{300000, 3}}) {
    // A start other than 0 makes the cell depend on the difference between the two times: at gap
    // 19999 the clock reads 20999, which on its own would fall in cell 1.
    setGameTime(1000);
    book_.setGameOverIntervalTime();
    setGameTime(1000 + c.gap);
    const uint32_t before = book_.getPlayStartInterval(c.cell);
    book_.incPlayStartInterval();
    EXPECT_EQ(book_.getPlayStartInterval(c.cell), before + 1) << c.gap;
  }
  // The first play after start counts from the game time of the attach.
  setGameTime(5000);
  std::vector<uint8_t> image(2044, 0);
  cBookKeeping fresh;
  fresh.initialize(image.data(), 2044);
  setGameTime(5000 + 30000);
  fresh.incPlayStartInterval();
  EXPECT_EQ(fresh.getPlayStartInterval(1), 1u);
}

TEST_F(BookKeepingTest, ContinueFlow) {
  session_.withCard = true;
  card_.errors[0] = 2;
  card_.errors[3] = 1;
  book_.inGame();
  book_.inGameModePlay(3);
  g_wall += 100;
  // Continuing closes both the mode's play and the game at 100 s, yet the running mode stays 3 for
  // the part that follows.
  book_.inGameModeContinue();  // the first part: a play of mode 3, a game of 100 s
  EXPECT_TRUE(book_.isContinued());
  EXPECT_EQ(book_.getRunningMode(), 3);
  g_wall += 40;
  // The 40 s before this call count as a game length but not as a play: they appear in the total
  // histogram and not in the mode's.
  book_.inGameModeNext();  // the game and mode timers restart, the mode keeps running
  g_wall += 50;
  book_.outGameMode();  // the continued part: 50 s of mode 3 since the restart
  book_.outGame();
  EXPECT_EQ(book_.getGameModePlayed(3), 1u);
  EXPECT_EQ(book_.getGameModeContinued(3), 1u);
  EXPECT_EQ(book_.getPlayTotalCount(), 2u);
  EXPECT_EQ(book_.getCardPlayed(), 2u);
  EXPECT_EQ(book_.getModeTimeHisto(3, 3), 1u);  // 100 s
  EXPECT_EQ(book_.getModeTimeHisto(3, 1), 1u);  // 50 s
  EXPECT_EQ(book_.getTimeHistoTotal(3), 1u);    // 100 s
  EXPECT_EQ(book_.getTimeHistoTotal(1), 2u);    // 40 s and 50 s
  // 100 + 40 + 50: the wait before the continued part is included in the play time.
  EXPECT_EQ(book_.getPlayTimeTotal(), 190u);
  EXPECT_EQ(book_.getCardError(0), 6);  // three games' card errors
  EXPECT_EQ(book_.getCardError(3), 3);
  EXPECT_EQ(card_.calls, 3);

  // Without the card reader-writer no card errors are counted.
  system_->Config.bUseCardRW = false;
  book_.inGame();
  book_.outGame();
  EXPECT_EQ(card_.calls, 3);
}

TEST_F(BookKeepingTest, PowerOnTimeAndPlatformTotals) {
  std::vector<uint8_t> image(2044, 0);
  cBookKeeping book;  // remembers the clock now
  book.initialize(image.data(), 2044);
  g_wall += 500;
  book.syncTimeTotal();
  EXPECT_EQ(book.getTimeTotal(), 500u);
  // The earlier reference time is kept when the clock goes back. That is why the last sync adds
  // 900 and not 1000: it measures from 500 to 1400 seconds after the start.
  g_wall -= 100;  // a clock set back adds nothing
  book.syncTimeTotal();
  EXPECT_EQ(book.getTimeTotal(), 500u);
  cApplication app;
  app.bTestFlag = true;
  g_wall += 1000;
  // With the test flag set nothing is added and the reference time does not move, so the time
  // spent in that state is counted by the next sync after the flag is cleared.
  book.syncTimeTotal();
  EXPECT_EQ(book.getTimeTotal(), 500u);
  app.bTestFlag = false;
  book.syncTimeTotal();
  EXPECT_EQ(book.getTimeTotal(), 500u + 900u);

  // The record keeps the low 16 bits of the platform's total, so 0x12345 is stored as 0x2345.
  arcade::_sArcadeManager::_arcadeContext.creditBookkeeping.totalCoin = 0x12345;
  arcade::_sArcadeManager::_arcadeContext.creditBookkeeping.totalCredit = 7;
  arcade::_sArcadeManager::_arcadeContext.creditBookkeeping.serviceCredit = 3;
  book.setTotalCoinsFromArcade();
  book.setTotalCreditFromArcade();
  book.setServiceCreditFromArcade();
  EXPECT_EQ(book.getTotalCoins(), 0x2345u);
  EXPECT_EQ(book.getTotalCredit(), 7u);
  EXPECT_EQ(book.getServiceCredit(), 3u);
  // The arcade context is static and would carry these totals into later tests.
  arcade::_sArcadeManager::_arcadeContext.creditBookkeeping = {};
}

TEST_F(BookKeepingTest, NothingWithoutARecord) {
  // The image must be strictly larger than the 1184-byte record; an equal size leaves the book
  // detached.
  std::vector<uint8_t> small(1184, 0);
  cBookKeeping book;
  book.initialize(small.data(), 1184);  // not larger than the record
  EXPECT_FALSE(book.isAttached());
  book.setDefaultData();
  book.incNetError(1);
  book.incCheatCounter0();
  book.inGame();
  book.inGameModePlay(1);
  book.outGameMode();
  book.outGame();
  book.incBillingCount();
  book.updateMonthlyStatistics();
  book.resetRollerCleaned();
  for (uint8_t b : small) ASSERT_EQ(b, 0);
  EXPECT_EQ(book.getNetError(1), -1);
  EXPECT_EQ(book.getCardError(1), -1);
  EXPECT_EQ(book.getPlayTotalCount(), 0u);
  // Without a record the answer is false, although a countdown of 0 in an attached record means
  // that cleaning is due.
  EXPECT_FALSE(book.doesNeedRollerCleaning());
  uint32_t out[4];
  EXPECT_FALSE(book.getChooseCourseTA(0, 0, out));
}

}  // namespace
