// The test pages' general items and menus: the signed stepping item, the output bit with its
// trace, the link that is inert while disabled, the clear entry's confirmation, the series of
// pages, the closing-schedule menu, and the counter and time texts.
#include "game/testmode/AmText.h"
#include "game/testmode/TclGeneralBackupClearItem.h"
#include "game/testmode/TclGeneralCloseSettingMenu.h"
#include "game/testmode/TclGeneralContinuousMenu.h"
#include "game/testmode/TclGeneralContinuousMenuSub.h"
#include "game/testmode/TclGeneralIntegerItem.h"
#include "game/testmode/TclGeneralOutputItem.h"
#include "game/testmode/TclLinkItemCustom.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTest.h"
#include "game/tests/testmode/TclTestSupport.h"
#include "platform/tests/TraceSetting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace testmode_test;

namespace {

using TclGeneral = TclRootFixture;

}  // namespace

TEST(TclGeneralInteger, StepsWrapAtTheBoundsAndStepZeroOnlyMarksChanged) {
  struct Case {
    int start;
    int step;
    int expected;
  };
  const Case cases[] = {
      {10, 5, -10}, {5, 5, 10}, {-10, -5, 10}, {-5, -5, -10}, {0, -5, -5}, {7, 0, 7}, {-128, 0, -128},
  };
  for (const Case& c : cases) {
    int8_t value = static_cast<int8_t>(c.start);
    TCL_GENERAL_INTEGER_ITEM item("%d", &value, -10, 10, c.step);
    item.OnDecide();
    EXPECT_EQ(value, c.expected) << c.start << " step " << c.step;
    EXPECT_EQ(item.GetChanged(), 1);
    EXPECT_EQ(item.GetValue(), c.expected);
  }
  int8_t value = -3;
  TCL_GENERAL_INTEGER_ITEM shown("STEERING = %3d", &value, -40, 40, 1);
  EXPECT_STREQ(shown.GetCaption(), "  STEERING =  -3");
  shown.SetAddValue(-1);
  shown.SetMinValue(-3);
  shown.SetMaxValue(4);
  shown.AddValue();
  EXPECT_EQ(value, 4);
  TCL_GENERAL_INTEGER_ITEM loose("%d", nullptr, -7, 7, 1);
  loose.AddValue();
  EXPECT_EQ(loose.GetValue(), -7);
  EXPECT_EQ(loose.GetChanged(), 0);
}

TEST(TclGeneralOutput, Bit14TogglesBit6OfByte1AndTracesEveryByteUpToIt) {
  uint8_t outputs[3] = {0x81, 0x00, 0x00};
  TCL_GENERAL_OUTPUT_ITEM item("RIGHT BUTTON", 14, "%-20s   %3s");
  EXPECT_EQ(item.GetCaptionAlign(), TCL_TEXT_ALIGN_CENTER);
  EXPECT_STREQ(item.GetCaption(), "  RIGHT BUTTON            ") << "three spaces without an array";
  item.OnDecide();  // nothing without an array
  item.SetGeneralOutPointer(outputs);
  EXPECT_STREQ(item.GetCaption(), "  RIGHT BUTTON         OFF");
  std::string trace;
  {
    vantortest::TraceSetting on(true);
    ::testing::internal::CaptureStderr();
    item.OnDecide();
    trace = ::testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(outputs[1], 0x40);
  EXPECT_EQ(outputs[0], 0x81);
  EXPECT_EQ(outputs[2], 0x00);
  EXPECT_EQ(item.GetChanged(), 0) << "the menu sends the bytes; the item is not marked";
  EXPECT_STREQ(item.GetCaption(), "  RIGHT BUTTON         ON ");
  char first[64];
  std::snprintf(first, sizeof first, "m_pGeneralOut(%p) m_nBits(0E)\n", static_cast<void*>(outputs));
  EXPECT_EQ(trace, std::string(first) + " m_pGeneralOut[0]: (81)\n m_pGeneralOut[1]: (40)\n");
  {
    vantortest::TraceSetting off(false);
    ::testing::internal::CaptureStderr();
    item.OnDecide();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "traces are off by default";
  }
  EXPECT_EQ(outputs[1], 0x00);
  TCL_GENERAL_OUTPUT_ITEM plain("X", 0, nullptr);
  plain.SetGeneralOutPointer(outputs);
  EXPECT_STREQ(plain.GetCaption(), "  X     ON ") << "the default format";
}

TEST_F(TclGeneral, ADisabledCustomLinkShowsNoMarkerAndIgnoresDecide) {
  LoggingMenu target("target", nullptr);
  auto* link = menu_.add<TCL_LINK_ITEM_CUSTOM>("EXIT", &target);
  start(menu_, 0);
  EXPECT_STREQ(link->GetCaption(), "->EXIT");
  link->SetDisabled(1);
  press(kKey5);
  EXPECT_STREQ(link->GetCaption(), "  EXIT");
  EXPECT_EQ(root_.GetTopMenu(), &menu_);
  link->SetDisabled(0);
  link->SetVisible(0);
  press(kKey5);
  EXPECT_EQ(root_.GetTopMenu(), &menu_);
  link->SetVisible(1);
  press(kKey5);
  EXPECT_EQ(root_.GetTopMenu(), &target);
}

TEST_F(TclGeneral, BackupClearBlinks180TicksWithTheCursorLockedThenClosesOnDecide) {
  class Clear : public TCL_GENERAL_BACKUP_CLEAR_ITEM {
  public:
    Clear() : TCL_GENERAL_BACKUP_CLEAR_ITEM("YES") {}
    void onClear() override {
      ++clears;
      TCL_GENERAL_BACKUP_CLEAR_ITEM::onClear();
    }
    int clears = 0;
  };
  auto* clear = menu_.add<Clear>();
  menu_.add<TCL_LINK_ITEM>("NO", nullptr);
  start(menu_, 0);
  root_.OnTick(kKey5);
  EXPECT_EQ(clear->clears, 1);
  EXPECT_EQ(clear->GetCleared(), 1);
  EXPECT_STREQ(clear->TCL_ITEM::GetCaption(), "\tCLEARED\t");
  // 180 ticks from the clear, the press tick's own tick counting as none: decide and next
  // presses inside them do nothing.
  int ticks = 0;
  while (clear->GetCounter() > 1) {
    root_.OnTick(ticks % 2 == 0 ? kKey5 : kKey4);
    ++ticks;
  }
  EXPECT_EQ(ticks, 179);
  EXPECT_EQ(root_.GetMenuCount(), 1);
  EXPECT_EQ(menu_.GetCursor(), 0) << "the cursor stays on the entry";
  EXPECT_EQ(clear->clears, 1);
  root_.OnTick(0);
  EXPECT_STREQ(clear->TCL_ITEM::GetCaption(), "CLEARED");
  press(kKey4);
  EXPECT_EQ(menu_.GetCursor(), 0);
  root_.OnTick(kKey5);
  root_.OnTick(0);
  EXPECT_EQ(root_.GetMenuCount(), 0) << "decide after the blinking closes the menu";
  clear->SetCleared(0);
  EXPECT_EQ(clear->GetCleared(), 0);
}

TEST_F(TclGeneral, AContinuousMenuShowsItsPagesInTurnAndReturns) {
  std::vector<std::string> log;
  TCL_GENERAL_CONTINUOUS_MENU series;
  struct Page : TCL_GENERAL_CONTINUOUS_MENU_SUB {
    Page(TCL_GENERAL_CONTINUOUS_MENU* owner, int number)
        : TCL_GENERAL_CONTINUOUS_MENU_SUB(owner), exit("EXIT", nullptr) {
      SetPageNumber(number);
      AddItem(&exit);
      SetCursor(0);
    }
    TCL_LINK_ITEM exit;
  };
  Page p1(&series, 1), p2(&series, 2), p3(&series, 3);
  EXPECT_EQ(p2.GetOwner(), &series);
  EXPECT_EQ(p3.GetPageNumber(), 3);
  ASSERT_EQ(series.AddPageMenu(&p1), 1);
  ASSERT_EQ(series.AddPageMenu(&p2), 1);
  ASSERT_EQ(series.AddPageMenu(&p3), 1);
  EXPECT_EQ(series.AddPageMenu(nullptr), 0);
  menu_.add<TCL_LINK_ITEM>("BOOKKEEPING", &series);
  start(menu_, 0);
  root_.OnTick(kKey5);
  root_.OnTick(0);  // the series is entered and covered by its first page at once
  std::vector<TCL_MENU*> shown;
  for (int i = 0; i < 12 && root_.GetTopMenu() != &menu_; ++i) {
    if (shown.empty() || shown.back() != root_.GetTopMenu()) shown.push_back(root_.GetTopMenu());
    if (root_.GetTopMenu() != &series) {
      root_.OnTick(0);
      press(kKey5);
    } else {
      root_.OnTick(0);
    }
  }
  EXPECT_EQ(shown, (std::vector<TCL_MENU*>{&p1, &series, &p2, &series, &p3, &series}));
  EXPECT_EQ(root_.GetTopMenu(), &menu_);
  EXPECT_EQ(root_.GetMenuCount(), 1);
  // Full: a 33rd page is refused.
  TCL_GENERAL_CONTINUOUS_MENU full;
  for (int i = 0; i < TCL_GENERAL_CONTINUOUS_MENU::kMaxPages; ++i) EXPECT_EQ(full.AddPageMenu(&p1), 1);
  EXPECT_EQ(full.AddPageMenu(&p1), 0);
  EXPECT_EQ(full.GetPageCount(), TCL_GENERAL_CONTINUOUS_MENU::kMaxPages);
}

TEST_F(TclGeneral, AContinuousMenuWithoutPagesClosesAgain) {
  TCL_GENERAL_CONTINUOUS_MENU empty;
  menu_.add<TCL_LINK_ITEM>("EMPTY", &empty);
  start(menu_, 0);
  root_.OnTick(kKey5);
  for (int i = 0; i < 4; ++i) root_.OnTick(0);
  EXPECT_EQ(root_.GetTopMenu(), &menu_);
}

namespace {

// The closing menu's rows by their captions, as drawn.
std::vector<std::string> drawnRows(TCL_MENU& menu) {
  RecordingDraw draw;
  menu.OnRender(TCL_LOCATOR(0, 0));
  std::vector<std::string> rows;
  for (const RecordingDraw::Text& t : draw.texts) rows.push_back(t.text);
  return rows;
}

}  // namespace

TEST_F(TclGeneral, CloseSettingRowsFollowTheScheduleType) {
  TCL_GENERAL_CLOSE_SETTING_MENU close;
  start(close, -1);
  EXPECT_EQ(close.GetCursor(), 13) << "on EXIT";
  using Rows = std::vector<std::string>;
  EXPECT_EQ(drawnRows(close), (Rows{"CLOSE SETTING", "  SCHEDULE TYPE        OFF       ", " ", " ", "->EXIT",
                                    "SELECT WITH SERVICE AND PRESS TEST BUTTON"}));
  // Up to the schedule type (previous from EXIT skips the hidden rows) and step it.
  press(kKey3);
  EXPECT_EQ(close.GetCursor(), 1);
  press(kKey5);
  EXPECT_EQ(close.GetScheduleType(), 1);
  EXPECT_EQ(drawnRows(close), (Rows{"CLOSE SETTING", "->SCHEDULE TYPE        EVERY DAY", " ", "          CLOSE",
                                    "          23:45", " ", "  EXIT", "SELECT WITH SERVICE AND PRESS TEST BUTTON"}));
  press(kKey5);
  const Rows week = drawnRows(close);
  ASSERT_EQ(week.size(), 14u);
  EXPECT_EQ(week[1], "->SCHEDULE TYPE        WEEK     ");
  const char* const days[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  for (int d = 0; d < 7; ++d) EXPECT_EQ(week[4 + d], std::string("  ") + days[d] + "     23:45") << d;
  // Each weekday steps by 15 minutes up to 31:45, then back to 19:00.
  press(kKey4);
  press(kKey4);
  EXPECT_EQ(close.GetCursor(), 6) << "on Monday";
  for (int i = 0; i < 32; ++i) press(kKey5);
  EXPECT_EQ(close.GetTime(2).m_hour, 31);
  EXPECT_EQ(close.GetTime(2).m_minute, 45);
  press(kKey5);
  EXPECT_EQ(close.GetTime(2).m_hour, 19);
  EXPECT_EQ(close.GetTime(2).m_minute, 0);
  EXPECT_EQ(close.GetTime(1).m_hour, 23) << "Sunday kept";
  press(kKey3);
  press(kKey3);
  press(kKey5);  // back to OFF: every time row hidden, the values kept
  EXPECT_EQ(close.GetScheduleType(), 0);
  EXPECT_EQ(drawnRows(close).size(), 6u);
  EXPECT_EQ(close.GetTime(2).m_hour, 19);
}

TEST(AmTexts, SplitsAndTexts) {
  uint32_t d = 9, h = 9, m = 9, s = 9;
  EXPECT_EQ(am::Uint32Second2DHMS(&d, &h, &m, &s, 90061), 0);
  EXPECT_EQ(d, 1u);
  EXPECT_EQ(h, 1u);
  EXPECT_EQ(m, 1u);
  EXPECT_EQ(s, 1u);
  EXPECT_EQ(am::Uint32Second2HMS(&h, &m, &s, 90061), 0);
  EXPECT_EQ(h, 25u);
  EXPECT_EQ(am::Uint32Second2MS(&m, &s, 90061), 0);
  EXPECT_EQ(m, 1501u);
  EXPECT_EQ(s, 1u);
  EXPECT_EQ(am::Uint32Second2DHMS(&d, &h, &m, &s, 0xFFFFFFFFu), -1);
  EXPECT_EQ(d + h + m + s, 0u);

  struct Case {
    const char* what;
    int32_t (*call)(char*, size_t, uint32_t);
    uint32_t value;
    size_t size;
    const char* text;
    int32_t result;
  };
  const Case cases[] = {
      {"DHMS", [](char* b, size_t n, uint32_t v) { return am::Uint32Second2strDHMS(b, n, v, nullptr); }, 90061, 64,
       "   1D 1H 1M 1S", 0},
      {"HMS", [](char* b, size_t n, uint32_t v) { return am::Uint32Second2strHMS(b, n, v, nullptr); }, 90061, 64,
       "25H 1M 1S", 0},
      {"MS", [](char* b, size_t n, uint32_t v) { return am::Uint32Second2strMS(b, n, v, nullptr); }, 629, 64, "10M29S",
       0},
      {"MS format", [](char* b, size_t n, uint32_t v) { return am::Uint32Second2strMS(b, n, v, "%2luM%02luS"); }, 61,
       64, " 1M01S", 0},
      {"count", [](char* b, size_t n, uint32_t v) { return am::Uint32Count2Str(b, n, v); }, 4294967294u, 64,
       "4294967294", 0},
      {"count overflow", [](char* b, size_t n, uint32_t v) { return am::Uint32Count2Str(b, n, v); }, 0xFFFFFFFFu, 64,
       "OVERFLOW", 0},
      {"DHMS overflow", [](char* b, size_t n, uint32_t v) { return am::Uint32Second2strDHMS(b, n, v, nullptr); },
       0xFFFFFFFFu, 9, "OVERFLOW", 0},
      {"overflow in 5", [](char* b, size_t n, uint32_t v) { return am::Uint32Count2Str(b, n, v); }, 0xFFFFFFFFu, 5,
       "OVER", -1},
      {"count in 5", [](char* b, size_t n, uint32_t v) { return am::Uint32Count2Str(b, n, v); }, 123456, 5, "1234", -1},
      {"exactly full", [](char* b, size_t n, uint32_t v) { return am::Uint32Count2Str(b, n, v); }, 1234, 5, "1234", 0},
      {"DHMS in 5", [](char* b, size_t n, uint32_t v) { return am::Uint32Second2strDHMS(b, n, v, nullptr); }, 90061, 5,
       "   1", -1},
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(c.call(buffer, c.size, c.value), c.result) << c.what;
    EXPECT_STREQ(buffer, c.text) << c.what;
    if (c.size < sizeof buffer) {
      EXPECT_EQ(buffer[c.size], '#') << c.what << ": written past the size";
    }
  }
  EXPECT_EQ(am::Uint32Count2Str(nullptr, 64, 1), -1);
  EXPECT_EQ(am::Uint32Second2strMS(nullptr, 64, 1, nullptr), -1);
}
