// The event manager on the main thread: the display texts of a record, the entry window's
// rounding, the entry codes, the regulation codes, the first and last day, the records' cleared
// states and the player's event entry. The clock is the test's, the time zone fixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "game/app/EventDB.h"
#include "game/app/EventManager.h"
#include "game/app/GameDB.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/util/SettingFile.h"
#include "game/util/WallClock.h"

namespace {

using namespace event_fakes;

// The time in seconds that testClock hands to the code under test. SetUp does not reset it, so a
// value left by one test is still there in the next: a test whose result depends on the time has
// to set it before it asks the manager.
uint32_t g_now = 0;
uint32_t testClock() { return g_now; }

// Seconds since the epoch of a UTC time.
uint32_t utc(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // timegm reads the fields as UTC whatever TZ says. mktime would apply the fixture's JST and
  // shift each expected time by nine hours.
  return static_cast<uint32_t>(timegm(&t));
}

// Packs a date as the records hold it: day in bits 0 to 4, month in bits 5 to 8, years since 2000
// from bit 9 up. 10 May 2024 is 10 | 5 << 5 | 24 << 9 = 10 + 160 + 12288 = 12458. Nothing is
// range-checked here, so a day of 0 can be packed on purpose.
uint16_t packedDate(int year, int month, int day) {
  return static_cast<uint16_t>(day | month << 5 | (year - 2000) << 9);
}

class EventManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied before setenv replaces it, because the pointer from getenv may not
    // survive that call. hadTz_ is kept apart from the text since an unset TZ and an empty one are
    // different settings, and TearDown has to bring back the right one.
    savedTz_ = tz != nullptr ? tz : "";
    hadTz_ = tz != nullptr;
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    cWallClock::setSource(testClock);
    manager_ = std::make_unique<cEventManager>();
    // The composer is filled by hand instead of through initialize(), so the texts do not depend
    // on name files in the working folder. The indexes agree with setEvent: format 1 or 2,
    // subtitle 3, note 4, and keyword 1 for the letter A.
    manager_->pComposer = new cEventNameComposer;
    cEventNameComposer& c = *manager_->pComposer;
    c.strFormat[1] = "%A Cup";
    // Sixty bytes without a keyword letter, long enough that adding the round's text passes the
    // title's limit.
    c.strFormat[2] = std::string(60, 'T');
    c.strSubTitle[3] = "Ridge sprint";
    c.strNote[4] = "Any car";
    c.strFormatUTF8[1] = "%A杯";
    c.strSubTitleUTF8[3] = "峠の短距離";
    c.strNoteUTF8[4] = "全車種";
    cEventNameComposer::EventKeywordTable a;
    a.cLetter = 'A';
    a.strKeyword[1] = "Dawn";
    c.keywordTables.push_back(a);
    cEventNameComposer::EventKeywordTableUTF8 u;
    u.cLetter = 'A';
    u.strKeyword[1] = "夜明け";
    c.keywordTablesUTF8.push_back(u);
  }
  void TearDown() override {
    // The manager goes first, while the test's clock and time zone are still in place.
    manager_.reset();
    cWallClock::setSource(nullptr);
    if (hadTz_) {
      ::setenv("TZ", savedTz_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

  cEventInfo& current() { return manager_->current; }
  // Takes the common base, so it fills a cEventInfo as well as a cEventResult. It sets only the
  // event ID, flags, name and the two text IDs. Texts and dates keep what they had, so a record
  // used twice needs clear() before it. The ID 77 stands for an existing event; 0xFFFF means none.
  void setEvent(cEventInfoBase& e, uint16_t flags, uint8_t format) {
    e.ulEventID = 77;
    e.usFlags = flags;
    e.name.ucData[0] = format;
    e.name.ucData[1] = 0x10;
    e.usSubTitleID = 3;
    e.usNoteID = 4;
  }

  std::unique_ptr<cEventManager> manager_;
  // Declared before installNetwork_, which takes its address. Members are destroyed in reverse
  // order, so the fake outlives its installation.
  FakeNetworkStatus network_;
  Install<iNetworkStatus> installNetwork_{&network_};
  std::string savedTz_;
  bool hadTz_ = false;
};

// Shift-JIS of "【地方予選】" and "【全国決勝】".
const char kQualifySJIS[] = "\x81\x79\x92\x6E\x95\xFB\x97\x5C\x91\x49\x81\x7A";
// Each of the two strings is twelve bytes, six characters of two bytes. They are written as
// escapes because this source is UTF-8 and a plain literal would give other bytes.
const char kFinalSJIS[] = "\x81\x79\x91\x53\x8D\x91\x8C\x88\x8F\x9F\x81\x7A";

TEST_F(EventManagerTest, DisplayTextsOfAOneRoundEvent) {
  setEvent(current(), 0x10, 1);
  // The record itself holds only IDs at this point; the getter composes the texts into it. That is
  // why the tests read them through the getter's pointer.
  const cEventInfo* e = manager_->getCurrentEventInfo();
  EXPECT_STREQ(e->strTitle, "Dawn Cup");
  EXPECT_STREQ(e->strSubTitle, "Ridge sprint");
  EXPECT_STREQ(e->strNote, "Any car");
  EXPECT_STREQ(e->strTitleUTF8, "夜明け杯");
  EXPECT_STREQ(e->strSubTitleUTF8, "峠の短距離");
  EXPECT_STREQ(e->strNoteUTF8, "全車種");
}

TEST_F(EventManagerTest, NoTitleFormatOrNoEventGivesNoTexts) {
  for (const bool noEvent : {false, true}) {
    cEventInfo& e = manager_->next;
    e.clear();
    // Each pass has a single reason for the empty texts: format 0 with a valid event, or format 1
    // with the ID set to 0xFFFF. In the first pass subtitle 3 and note 4 do exist, so a missing
    // title format suppresses them too.
    setEvent(e, 0x10, noEvent ? 1 : 0);
    if (noEvent) e.ulEventID = 0xFFFF;
    const cEventInfo* got = manager_->getNextEventInfo();
    for (const char* text : {got->strTitle, got->strSubTitle, got->strNote, got->strTitleUTF8, got->strSubTitleUTF8,
                             got->strNoteUTF8}) {
      EXPECT_STREQ(text, "") << (noEvent ? "no event" : "format 0");
    }
  }
}

TEST_F(EventManagerTest, TwoRoundEventsNameTheirRound) {
  struct Case {
    uint16_t flags;
    std::string sjis;
    std::string utf8;
  };
  // The two flag values differ only in the low four bits, 5 for the qualifying round and 6 for the
  // final. The encodings are spaced differently: Shift-JIS has one space before the bracket, UTF-8
  // also has spaces inside the brackets and one at the end.
  for (const Case& c : {Case{0x15, std::string("Dawn Cup ") + kQualifySJIS, "夜明け杯 【 地方予選 】 "},
                        Case{0x16, std::string("Dawn Cup ") + kFinalSJIS, "夜明け杯 【 全国決勝 】 "}}) {
    cEventInfo& e = manager_->personal;
    // Needed between the cases: a text that is already filled is not composed again, so the second
    // case would still show the first one's title.
    e.clear();
    setEvent(e, c.flags, 1);
    const cEventInfo* got = manager_->getPersonalEventResultInfo();
    EXPECT_EQ(std::string(got->strTitle), c.sjis) << c.flags;
    EXPECT_EQ(std::string(got->strTitleUTF8), c.utf8) << c.flags;
  }
}

TEST_F(EventManagerTest, TitleWithItsRoundIsCutTo63Bytes) {
  setEvent(current(), 0x15, 2);
  const cEventInfo* e = manager_->getCurrentEventInfo();
  // 60 letters, one space and the 12 bytes of the round make 73 bytes. Cutting at 63 leaves the
  // space and the first two bytes of the round, which is its opening bracket.
  const std::string expected = (std::string(60, 'T') + " " + kQualifySJIS).substr(0, 63);
  EXPECT_EQ(std::string(e->strTitle), expected);
  EXPECT_EQ(std::strlen(e->strTitle), 63u);
}

TEST_F(EventManagerTest, TextsAlreadyThereStayAndEmptyEntriesLeaveEmpty) {
  // The last event's record is a cEventResult, so this also covers composing into that type. The
  // subtitle is preset and has to win over subtitle 3 of the table.
  cEventResult& r = manager_->last;
  setEvent(r, 0x10, 1);
  std::strcpy(r.strSubTitle, "Sent as free text");
  r.usNoteID = 9;  // no such note
  const cEventResult* got = manager_->getEventResult();
  EXPECT_STREQ(got->strSubTitle, "Sent as free text");
  EXPECT_STREQ(got->strNote, "");
  EXPECT_STREQ(got->strNoteUTF8, "");
  EXPECT_STREQ(got->strTitle, "Dawn Cup");
  // Once filled, a text is not composed again.
  manager_->pComposer->strFormat[1] = "Changed %A";
  EXPECT_STREQ(manager_->getEventResult()->strTitle, "Dawn Cup");
}

struct WindowCase {
  int32_t baseTime;
  uint16_t open;
  uint16_t close;
  int32_t openMinute;
  int32_t closeMinute;
};

// Each parameter runs as a test of its own with a new manager from SetUp, so no window is carried
// from one case to the next.
class EventWindow : public EventManagerTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EventWindow, MinutesRoundToTheHour) {
  const WindowCase& c = GetParam();
  setEvent(current(), 0x10, 1);
  current().ulBaseTime = c.baseTime;
  current().usOpenMinutes = c.open;
  current().usCloseMinutes = c.close;
  // Neither 999 nor any value like it is expected, so a 0 in the result was written by the call
  // and is not a leftover.
  manager_->slOpenMinute = 999;
  manager_->slCloseMinute = 999;
  manager_->calcEventRunningMinutes();
  EXPECT_EQ(manager_->slOpenMinute.load(), c.openMinute);
  EXPECT_EQ(manager_->slCloseMinute.load(), c.closeMinute);
}

// Base and offset are added in minutes of the day, then rounded to the nearest hour, halves up:
// 540 + 75 = 615 gives 600, 540 + 90 = 630 gives 660, 1380 + 150 = 1530 gives 1560. An offset of 0
// gives 0 and not the base's 540. In the third case the three whole days in the base drop out,
// leaving 540 + 89 = 629, which gives 600.
INSTANTIATE_TEST_SUITE_P(Cases, EventWindow,
                         ::testing::Values(WindowCase{9 * 3600, 75, 0, 600, 0},     // 10:15 rounds down
                                           WindowCase{9 * 3600, 90, 0, 660, 0},     // 10:30 rounds up
                                           WindowCase{9 * 3600 + 86400 * 3, 0, 89, 0, 600},
                                           WindowCase{23 * 3600, 0, 150, 0, 1560},  // not wrapped at 1440
                                           WindowCase{-7200, 45, 0, -60, 0}));      // signed: -75 rounds to -60

TEST_F(EventManagerTest, WindowOfNoEventIsZero) {
  current().clear();
  // A nonzero offset, so the zeros below can come only from the missing event.
  current().usOpenMinutes = 75;
  manager_->slOpenMinute = 5;
  manager_->calcEventRunningMinutes();
  EXPECT_EQ(manager_->slOpenMinute.load(), 0);
  EXPECT_EQ(manager_->slCloseMinute.load(), 0);
}

TEST_F(EventManagerTest, EntryCodes) {
  // Open from 01:00 to 02:00 (UTC minutes of the day), last day 10 May 2024 in local time.
  setEvent(current(), 0x10, 1);
  current().ulBaseTime = 0;
  current().usOpenMinutes = 60;
  current().usCloseMinutes = 120;
  current().usLastDay = packedDate(2024, 5, 10);
  // The entry check works from the minutes computed here, not from the record's fields, so this
  // has to run again after each change to the window.
  manager_->calcEventRunningMinutes();
  struct Case {
    uint32_t now;
    int32_t code;
  };
  // The window is compared in UTC while the last day is a local date. The opening minute belongs
  // to the window, the closing one does not. After the window the code is NONE only on the last
  // day itself: 9 May 03:00 UTC is also past closing, yet gives CLOSED because another day
  // follows, and so does a time past the last day.
  const Case cases[] = {
      {utc(2024, 5, 10, 0, 30), cEventManager::kENTRY_CLOSED},  // before the window
      {utc(2024, 5, 10, 1, 0), cEventManager::kENTRY_OPEN},
      {utc(2024, 5, 10, 1, 59), cEventManager::kENTRY_OPEN},
      {utc(2024, 5, 10, 2, 0), cEventManager::kENTRY_NONE},     // after it, on the last day (11:00 local)
      {utc(2024, 5, 9, 3, 0), cEventManager::kENTRY_CLOSED},    // after it, the day before
      {utc(2024, 5, 10, 15, 0), cEventManager::kENTRY_CLOSED},  // 00:00 local on 11 May: past the last day
  };
  for (const Case& c : cases) {
    g_now = c.now;
    EXPECT_EQ(manager_->checkEventEntriable(), c.code) << c.now;
  }
  // Both window values 0: never open.
  current().usOpenMinutes = 0;
  // With 0 for both, 01:30 lies in no window. The answer then depends on the date as it does after
  // closing: NONE on the last day, CLOSED two days earlier.
  current().usCloseMinutes = 0;
  manager_->calcEventRunningMinutes();
  g_now = utc(2024, 5, 10, 1, 30);
  EXPECT_EQ(manager_->checkEventEntriable(), cEventManager::kENTRY_NONE);
  g_now = utc(2024, 5, 8, 1, 30);
  EXPECT_EQ(manager_->checkEventEntriable(), cEventManager::kENTRY_CLOSED);

  // The clock still stands on 8 May, where the event gave CLOSED a moment ago, so NONE comes from
  // the missing event.
  current().clear();
  EXPECT_EQ(manager_->checkEventEntriable(), cEventManager::kENTRY_NONE) << "no event";
}

TEST_F(EventManagerTest, EntryNeedsEveryNetworkFlag) {
  setEvent(current(), 0x10, 1);
  // Pointers to members let one loop switch each flag off by itself. The flag is set back before
  // the next pass, so exactly one is off at each check and none can hide behind another.
  bool FakeNetworkStatus::*const flags[] = {&FakeNetworkStatus::link,  &FakeNetworkStatus::store,
                                            &FakeNetworkStatus::authorized, &FakeNetworkStatus::db,
                                            &FakeNetworkStatus::match, &FakeNetworkStatus::event};
  for (bool FakeNetworkStatus::*flag : flags) {
    network_.*flag = false;
    EXPECT_EQ(manager_->checkEventEntriable(), cEventManager::kENTRY_NOT_READY);
    network_.*flag = true;
  }
  // This flag works the other way round: true blocks the entry even though all the others are
  // good.
  network_.error = true;
  EXPECT_EQ(manager_->checkEventEntriable(), cEventManager::kENTRY_NOT_READY);
  network_.error = false;
  current().clear();
  EXPECT_EQ(manager_->checkEventEntriable(), cEventManager::kENTRY_NONE);
  // The event is already cleared, which gave NONE just above. NOT_READY here shows that the
  // network is checked before the event.
  Install<iNetworkStatus> none(nullptr);
  EXPECT_EQ(manager_->checkEventEntriable(), cEventManager::kENTRY_NOT_READY) << "no status monitor";
}

TEST_F(EventManagerTest, FirstAndLastDayInLocalTime) {
  setEvent(current(), 0x10, 1);
  current().usFirstDay = packedDate(2024, 3, 1);
  current().usLastDay = packedDate(2024, 3, 7);
  // Local midnight of 1 March 2024 in JST is 15:00 UTC the day before.
  const uint32_t first = utc(2024, 2, 29, 15, 0);
  struct Case {
    uint32_t now;
    bool firstDay;
    bool lastDay;
  };
  // Each day is a half-open span of 86400 seconds from local midnight. 1 March runs from first to
  // first + 86399; 7 March starts six days after it. The days between are neither first nor last.
  const Case cases[] = {{first - 1, false, false},
                        {first, true, false},
                        {first + 86399, true, false},
                        {first + 86400, false, false},
                        {first + 6 * 86400, false, true},
                        {first + 7 * 86400 - 1, false, true},
                        {first + 7 * 86400, false, false}};
  for (const Case& c : cases) {
    g_now = c.now;
    // The message shows the offset from the first midnight. It is unsigned, so the case one second
    // before prints as 4294967295.
    EXPECT_EQ(current().isFirstDay(), c.firstDay) << c.now - first;
    EXPECT_EQ(current().isLastDay(), c.lastDay) << c.now - first;
  }
  // The date and the clock still match the first day, so only the missing event can make this
  // false.
  current().ulEventID = 0xFFFF;
  g_now = first;
  EXPECT_FALSE(current().isFirstDay());
}

TEST_F(EventManagerTest, PackedDatesReadOutOfRangeFieldsAsTheNearestDay) {
  // Day 0 reads as day 1, month 0 as January and month 15, the largest the four bits hold, as
  // December. 33 is 1 | 1 << 5 with year 0, which is the date clear() writes.
  EXPECT_EQ(eventDateMidnight(packedDate(2024, 1, 0)), eventDateMidnight(packedDate(2024, 1, 1)));
  EXPECT_EQ(eventDateMidnight(static_cast<uint16_t>(5 | (24 << 9))), eventDateMidnight(packedDate(2024, 1, 5)));
  EXPECT_EQ(eventDateMidnight(static_cast<uint16_t>(5 | (15 << 5) | (24 << 9))),
            eventDateMidnight(packedDate(2024, 12, 5)));
  EXPECT_EQ(eventDateMidnight(33), utc(1999, 12, 31, 15, 0)) << "1 January 2000, local midnight";
}

// Midnight is taken with daylight saving off: in a zone that keeps summer time, a summer day's
// midnight is an hour later than the clock on the wall shows it.
TEST_F(EventManagerTest, PackedDateMidnightIgnoresSummerTime) {
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  EXPECT_EQ(eventDateMidnight(packedDate(2024, 1, 10)), utc(2024, 1, 9, 23, 0));
  // With summer time on, local midnight would be 22:00 UTC. The expected 23:00 is midnight at the
  // standard offset of one hour, the same as in January.
  EXPECT_EQ(eventDateMidnight(packedDate(2024, 7, 1)), utc(2024, 6, 30, 23, 0));
  setEvent(current(), 0x10, 1);
  current().usFirstDay = packedDate(2024, 7, 1);
  g_now = utc(2024, 6, 30, 22, 30);  // 00:30 on the wall, 23:30 standard time the day before
  EXPECT_FALSE(current().isFirstDay());
  g_now = utc(2024, 6, 30, 23, 0);
  EXPECT_TRUE(current().isFirstDay());
}

// One player and car against one regulation. lo and hi are the halves of the 64-bit regulation:
// its low 53 bits select rows of evRegTable, and bits 59 to 62 are rules on the player and car. In
// carId the high byte picks the maker and the low byte the car.
struct RegulationCase {
  const char* what;
  uint16_t flags;
  int32_t playCount;
  uint8_t qualified;
  uint32_t lo;
  uint32_t hi;
  uint32_t status;
  uint32_t mission;
  uint32_t carFlag;
  uint16_t carId;
  int32_t code;
};

class EventRegulation : public EventManagerTest, public ::testing::WithParamInterface<RegulationCase> {};

TEST_P(EventRegulation, Code) {
  const RegulationCase& c = GetParam();
  FakeCarCodes cars;
  // Gives car 0x0000 the code of row 0 and car 0x0101 the code of row 35. Car 0x0001 has a code
  // that no row lists. Maker 2, and car 2 of maker 0, are out of range.
  cars.makers = {{"ARV_KITE", "NOT_LISTED"}, {"BRN_HOUND", "HRT_BLAZE", "Resv"}};
  Install<iCarTable> installCars(&cars);
  setEvent(current(), c.flags, 1);
  FakeEventPlayer player;
  player.progress.slPlayCount = c.playCount;
  player.progress.ucQualified = c.qualified;
  player.status = c.status;
  player.car.setMissionType(c.mission);
  player.car.CarFlags = c.carFlag;
  player.car.nCarID = c.carId;
  // The cast comes before the shift, because shifting a 32-bit value by 32 is undefined.
  const uint64_t regulation = static_cast<uint64_t>(c.hi) << 32 | c.lo;
  EXPECT_EQ(manager_->isRegurationFulfilled(regulation, &player), c.code);
}

// Code 0 means fulfilled; 1 is a single entry already played, 2 a final without qualifying, 3 to 6
// a failed rule bit and 7 a car outside the selected rows. The played check comes before the car
// rules: that case also breaks the transmission rule, yet gives 1. With no row bit set the car's
// code does not matter, so even 0x0900 passes. In the rule-bits case hi selects row 34 while the
// car is row 35, so the answer is 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventRegulation,
    ::testing::Values(
        RegulationCase{"NoRegulation", 0x10, 0, 0, 0, 0, 0, 1, 0x10000, 0x0900, 0},
        RegulationCase{"StatusBitRequired", 0x10, 0, 0, 0, 0x10000000, 0, 0, 0, 0x0000, 3},
        RegulationCase{"StatusBitPresentAcceptsAnyCar", 0x10, 0, 0, 0, 0x10000000, 1, 0, 0, 0x0900, 0},
        RegulationCase{"TransmissionRefused", 0x10, 0, 0, 0, 0x08000000, 0, 1, 0, 0x0000, 4},
        RegulationCase{"TransmissionAbsent", 0x10, 0, 0, 0, 0x08000000, 0, 0, 0, 0x0000, 0},
        RegulationCase{"CarFlagRefused", 0x10, 0, 0, 0, 0x40000000, 0, 0, 0x10000, 0x0000, 5},
        RegulationCase{"CarFlagAbsentIsFineForBit30", 0x10, 0, 0, 0, 0x40000000, 0, 0, 0x0FFFF, 0x0000, 0},
        RegulationCase{"CarFlagRequired", 0x10, 0, 0, 0, 0x20000000, 0, 0, 0, 0x0000, 6},
        RegulationCase{"CarFlagPresent", 0x10, 0, 0, 0, 0x20000000, 0, 0, 0x10000, 0x0000, 0},
        RegulationCase{"SingleEntryPlayedBeforeAnyCarRule", 0x19, 1, 0, 0, 0x08000000, 0, 1, 0, 0x0000, 1},
        RegulationCase{"SingleEntryNotYetPlayed", 0x19, 0, 0, 0, 0, 0, 0, 0, 0x0000, 0},
        RegulationCase{"FinalNotQualified", 0x16, 0, 0, 0, 0, 0, 0, 0, 0x0000, 2},
        RegulationCase{"FinalQualified", 0x16, 0, 1, 0, 0, 0, 0, 0, 0x0000, 0},
        RegulationCase{"MatchingRowZero", 0x10, 0, 0, 0x1, 0, 0, 0, 0, 0x0000, 0},
        RegulationCase{"RowZeroNotInTheMask", 0x10, 0, 0, 0x2, 0, 0, 0, 0, 0x0000, 7},
        RegulationCase{"HighWordRow", 0x10, 0, 0, 0, 1u << (35 - 32), 0, 0, 0, 0x0101, 0},
        RegulationCase{"HighWordRowRuleBitsDoNotCount", 0x10, 0, 0, 0, 0x10000000 | (1u << 2), 1, 0, 0, 0x0101, 7},
        RegulationCase{"CodeNotInTheTable", 0x10, 0, 0, 0xFFFFFFFF, 0x1FFFFF, 0, 0, 0, 0x0001, 7},
        RegulationCase{"MakerOutOfRange", 0x10, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0x0200, 7},
        RegulationCase{"CarOutOfRange", 0x10, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0x0002, 7},
        RegulationCase{"NoCar", 0x10, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0xFFFF, 7}),
    [](const ::testing::TestParamInfo<RegulationCase>& info) { return std::string(info.param.what); });

TEST(EventRegulationTable, FiftyThreeRowsOneBitEachWithTwentyTwoFree) {
  int free = 0;
  uint64_t seen = 0;
  for (int32_t j = 0; j < kEventRegulationRows; ++j) {
    const sEventRegulationRow& row = evRegTable[j];
    const uint64_t bits = static_cast<uint64_t>(row.ulHighMask) << 32 | row.ulLowMask;
    // The 64-bit 1 matters: from row 32 on, a plain int could not hold the bit. A row's position
    // is its bit in a regulation, so moving a row would change which cars an existing regulation
    // value admits.
    EXPECT_EQ(bits, uint64_t{1} << j) << j;
    seen |= bits;
    if (std::strcmp(row.code, "Resv") == 0) ++free;
  }
  EXPECT_EQ(free, 22);
  // The list has 22 entries, as many as were counted, so together the two checks also prove that
  // no other row is free.
  for (int32_t j : {7, 8, 9, 16, 17, 18, 23, 24, 25, 32, 33, 34, 37, 38, 39, 44, 45, 46, 48, 49, 50, 52}) {
    EXPECT_STREQ(evRegTable[j].code, "Resv") << j;
  }
  // Full only if the table has all 53 rows; with fewer, the upper bits would be missing.
  EXPECT_EQ(seen, (uint64_t{1} << 53) - 1);
}

TEST_F(EventManagerTest, ClearedRecords) {
  cEventInfo info;
  // The fields are given values other than the cleared ones first, so the checks below show what
  // clear() writes and what it leaves alone.
  info.ucHourFrom = 10;
  info.ucHourTo = 22;
  info.ulEventID = 5;
  info.usFirstDay = 1;
  info.region[3].slRef = 9;
  info.region[3].graph.ucData[0] = 0;
  std::strcpy(info.strNoteUTF8, "x");
  info.clear();
  EXPECT_EQ(info.ulEventID, 0xFFFFu);
  EXPECT_EQ(info.ulGraphBase, 0xFFFF00FFu);
  // 33 is the packed form of 1 January 2000: day 1, month 1 in bit 5, year 0.
  EXPECT_EQ(info.usFirstDay, 33);
  EXPECT_EQ(info.usDate5, 33);
  EXPECT_EQ(info.ucHourFrom, 10) << "clearing leaves the hours";
  EXPECT_EQ(info.ucHourTo, 22);
  EXPECT_EQ(info.region[3].slRef, 0);
  EXPECT_EQ(info.region[3].graph.getValue(9), 15u) << "a cleared region shows the default curve";
  EXPECT_STREQ(info.strNoteUTF8, "");

  cEventResult& r = manager_->last;
  // Nothing has touched this record yet, so these plate values come from construction. clear()
  // does not bring them back, as the kept area 40 shows further down.
  EXPECT_EQ(r.winnerCar.plate.idArea, 25);
  EXPECT_EQ(r.winnerCar.plate.idKana, 4);
  EXPECT_EQ(r.winnerCar.plate.nSmlNumber, 55);
  EXPECT_EQ(r.winnerCar.plate.nLrgNumber, 13954);
  r.winnerCar.plate.idArea = 40;
  r.winnerCar.nCarID = 3;
  r.winnerCar.CarFlags = 9;
  r.ranker[2].ucValue2 = 1;
  r.ranker[2].ssValue = 4;
  std::strcpy(r.ranker[2].strName, "x");
  r.clear();
  EXPECT_EQ(r.winnerCar.nCarID, 0xFFFF);
  EXPECT_EQ(r.winnerCar.CarFlags, 0u);
  EXPECT_EQ(r.winnerCar.partsInfo[31], 0xFF00);
  EXPECT_EQ(r.winnerCar.EvStickerID[3], 0xFF);
  EXPECT_EQ(r.winnerCar.plate.idArea, 40) << "clearing keeps the car's plate";
  EXPECT_EQ(r.ranker[2].ucValue2, 0xFF);
  EXPECT_EQ(r.ranker[2].ssValue, -1);
  EXPECT_STREQ(r.ranker[2].strName, "");
}

TEST_F(EventManagerTest, ProgressInitAndEntry) {
  // init() sets these fields to all ones, which reads as 0xFF in the unsigned ones and -1 in the
  // signed ones.
  cEventProgress p;
  p.ulEventID = 1;
  p.ucByte0 = 0;
  p.triples[5].ssValue = 3;
  p.ssHalf1 = 2;
  p.init();
  EXPECT_EQ(p.ulEventID, 0xFFFFFFFFu);
  EXPECT_EQ(p.ucByte0, 0xFF);
  EXPECT_EQ(p.triples[5].ssValue, -1);
  EXPECT_EQ(p.ssHalf1, -1);

  cGameDB_Dynamic db;
  cSettingFile table;
  // Sixteen entries, each equal to its index, so the player's class 6 comes out as 6 in the
  // expected result word.
  table.setValue("EventModePointTable", "VSEventMatchingClassTbl", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
  db.prepare(table, nullptr);
  // The global points at a local object, so it is set back to null before the test ends. The
  // checks in between are EXPECTs, which do not leave the test on failure, so that line is still
  // reached.
  cGameDB::_pInstance = &db;
  FakeEventPlayer player;
  player.area = 13;  // area 2 in the fake prefecture table
  player.racerClass = 6;
  FakeEventSession session;
  session.player = &player;
  Install<iGameSessionInfo> installSession(&session);
  FakePrefectures prefectures;
  Install<iPrefectureTable> installPrefectures(&prefectures);

  struct Case {
    uint16_t flags;
    uint16_t expectedFlags;
    uint32_t word4;
  };
  // Bits 6 to 11 of the flags hold the region and are replaced, the rest is kept. Area 2 gives
  // 0xF022 | 0x80 = 0xF0A2. In the second case the old region bits 0x0FC0 are dropped and
  // prefecture 13 gives 0x0030 | 0x340 = 0x0370. Result word 4 takes the class value 6 in the
  // first and third cases and 0 in the second.
  for (const Case& c : {Case{0x0022 | 0xF000, 0xF000 | 0x0022 | (2 << 6), 6},  // area event, setting kept
                        Case{0x0030 | 0x0FC0, 0x0030 | (13 << 6), 0},           // by prefecture
                        Case{0x0012, 0x0012, 6}}) {                              // national: region 0
    cEventInfo event;
    event.ulEventID = 42;
    event.usSubID = 7;
    event.usFlags = c.flags;
    p.init();
    // Set after init() to values entry() has to overwrite, except ucByte2, which it has to leave.
    p.slPlayCount = 5;
    p.ulResult[4] = 99;
    p.ucAfterResult[1] = 3;
    p.ucByte2 = 8;
    p.entry(&event);
    EXPECT_EQ(p.ulEventID, 42u);
    EXPECT_EQ(p.ulSubID, 7u);
    EXPECT_EQ(p.usFlags, c.expectedFlags) << std::hex << c.flags;
    EXPECT_EQ(p.slPlayCount, 0);
    EXPECT_EQ(p.ulResult[4], c.word4);
    EXPECT_EQ(p.ucAfterResult[1], 0);
    EXPECT_EQ(p.ucByte2, 8) << "past the seven bytes after the results";
  }
  cGameDB::_pInstance = nullptr;
}

// A request object that records what the manager hands it.
class RecordingEventDB : public cEventDB {
public:
  int32_t get(cJobDesc* job, cEventInfo* info) override {
    calls += "get ";
    lastJob = job;
    lastInfo = info;
    return 0;
  }
  int32_t getAdvertiseInfo(cJobDesc* job, cEventInfo* next, cEventResult* result) override {
    calls += "adv ";
    lastJob = job;
    lastInfo = next;
    lastResult = result;
    return 0;
  }
  int32_t getPersonalResult(cJobDesc* job, cEventInfo* info, iPlayerRecord* player) override {
    calls += "personal ";
    lastJob = job;
    lastInfo = info;
    lastPlayer = player;
    return 0;
  }
  // Each call adds its word, so one comparison at the end checks both the order and the number of
  // calls. lastInfo is shared by the three requests and has to be read after each one.
  std::string calls;
  cJobDesc* lastJob = nullptr;
  cEventInfo* lastInfo = nullptr;
  cEventResult* lastResult = nullptr;
  iPlayerRecord* lastPlayer = nullptr;
};

TEST_F(EventManagerTest, RequestsGoToTheRequestObjectWithTheirRecords) {
  cJobDesc job;
  FakeEventPlayer player;
  EXPECT_FALSE(manager_->requestEventInfo(&job)) << "no request object";
  RecordingEventDB db;
  cEventDB::_pInstance = &db;
  EXPECT_TRUE(manager_->requestEventInfo(&job));
  EXPECT_EQ(db.lastInfo, &manager_->current);
  EXPECT_TRUE(manager_->requestAdvertiseEventInfo(&job));
  EXPECT_EQ(db.lastInfo, &manager_->next);
  EXPECT_EQ(db.lastResult, &manager_->last);
  EXPECT_TRUE(manager_->requestPersonalEventResult(&job, &player));
  EXPECT_EQ(db.lastInfo, &manager_->personal);
  EXPECT_EQ(db.lastPlayer, &player);
  EXPECT_EQ(db.lastJob, &job);
  EXPECT_EQ(db.calls, "get adv personal ");
  // db is a local object, so the global pointer must not outlast it.
  cEventDB::_pInstance = nullptr;
}

TEST(EventManagerLife, InitializeReadsTheNameFilesTerminateDropsThem) {
  cEventManager manager;
  EXPECT_EQ(manager.pComposer, nullptr);
  EXPECT_EQ(manager.current.ulEventID, 0xFFFFu);
  EXPECT_EQ(manager.last.ulEventID, 0xFFFFu);
  manager.initialize();  // the name files of the working folder, if any
  // An ASSERT, since the rest of the test makes no sense without a composer.
  ASSERT_NE(manager.pComposer, nullptr);
  char title[16];
  // A default name yields no title whatever the name files hold, so the result does not depend on
  // the folder the test runs in.
  sNetEventName none;
  EXPECT_FALSE(manager.extractTitleName(none, title, sizeof title));
  manager.terminate();
  EXPECT_EQ(manager.pComposer, nullptr);
  // The preset text shows that the call empties the buffer even when it fails for want of a
  // composer.
  std::strcpy(title, "x");
  EXPECT_FALSE(manager.extractTitleNameUTF8(none, title, sizeof title));
  EXPECT_STREQ(title, "");
}

}  // namespace
