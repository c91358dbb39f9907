// The name entry: key scripts to names and cues, the grid's walks, the forbidden-word message
// and restart, time-up, the display line's blinking slot and what reaches the resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <tuple>
#include <utility>

#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostNameEntry.h"
#include "game/screens2d/VostSjis.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "text/CodeUtils.h"

namespace vostlayer_test {
namespace {

constexpr uint32_t L = 0x80, R = 0x100, U = 0x2000, D = 0x4000, OK = 0x10, X = 0x20, START = 0x1, VIEW = 0x2;

class VostNameEntryTest : public VostScreenFixture {
protected:
  void SetUp() override {
    VostScreenFixture::SetUp();
    inst_ = load("Lnew000_card_input_m_R8");
    ASSERT_NE(inst_, nullptr);
    ASSERT_TRUE(entry_.initialize(inst_, 2, 1.0f));
  }
  void TearDown() override {
    entry_.destroy();
    VostScreenFixture::TearDown();
  }
  void run(const std::vector<uint32_t>& script) {
    for (uint32_t w : script) press(entry_, w);
  }
  static void writeList(const char* file, const char* words) {
    std::filesystem::create_directories("data/GAME");
    std::ofstream(std::string("data/GAME/") + file) << words;
  }
  bool heard(const char* cue) const {
    return std::find(heardCues().begin(), heardCues().end(), cue) != heardCues().end();
  }
  VelkDataInst* inst_ = nullptr;
  cVostNameEntry entry_;
};

struct ScriptCase {
  const char* name;
  std::vector<uint32_t> keys;
  const char* expected;  // UTF-8 of the name after the script
  const char* lastCue;
  int32_t state;
};

class VostNameEntryScripts : public VostNameEntryTest, public ::testing::WithParamInterface<ScriptCase> {};

// Page 2 opens with the cursor on "Ａ" (0, 0). Left wraps to the page key of row 0 (to page 0);
// on page 0 は is (5, 0), か (1, 0), the voiced key (7, 3) and the semi-voiced key (7, 4).
const ScriptCase kScripts[] = {
    {"end_at_once_gives_the_default", {L, U, OK}, "ＰＬＡＹＥＲ", "select_a", cVostNameEntry::kSTATE_CLOSE},
    {"ha_voiced_is_ba", {L, OK, L, L, L, L, L, L, L, OK, D, D, D, R, R, OK}, "ば", "select_a", 10},
    {"ha_semi_voiced_is_pa", {L, OK, L, L, L, L, L, L, L, OK, D, D, D, D, R, R, OK}, "ぱ", "select_a", 10},
    {"ka_semi_voiced_is_refused", {L, OK, R, R, OK, D, D, D, D, R, R, R, R, R, R, OK}, "か", "cancel", 10},
    {"u_voiced_is_vu", {L, D, OK, R, D, OK, D, R, R, R, R, R, R, R, OK}, "ヴ", "select_a", 10},
    {"a_seventh_character_is_a_miss", {OK, OK, OK, OK, OK, OK, OK}, "ＡＡＡＡＡＡ", "miss", 10},
    {"decide_and_cancel_in_one_tick_enter", {OK | X}, "Ａ", "select_a", 10},
    {"start_and_view_are_decide_and_cancel", {START, START, VIEW}, "Ａ", "cancel", 10},
    {"cancel_on_an_empty_name_is_a_miss", {X}, "", "miss", 10},
    {"move_and_decide_in_one_tick_only_moves", {R | OK}, "", "cursol_move", 10},
    // Two directions in one tick (a cabinet key that is a button and the lever): one cell, the
    // first of left, right, up, down.
    {"right_and_down_in_one_tick_move_right", {R | D, OK}, "Ｂ", "select_a", 10},
    {"left_and_up_in_one_tick_move_left", {R, R, L | U, OK}, "Ｂ", "select_a", 10},
};

TEST_P(VostNameEntryScripts, GiveTheNameAndTheCue) {
  const ScriptCase& c = GetParam();
  run(c.keys);
  EXPECT_EQ(std::string(entry_.getEnteredName()), vostSjis(c.expected));
  ASSERT_FALSE(heardCues().empty());
  EXPECT_EQ(heardCues().back(), c.lastCue);
  EXPECT_EQ(entry_.slState, c.state);
}

INSTANTIATE_TEST_SUITE_P(Keys, VostNameEntryScripts, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<ScriptCase>& i) { return std::string(i.param.name); });

TEST_F(VostNameEntryTest, TablesAreTwoBytesACellAndTheGridOpensOnLetters) {
  for (int32_t page = 0; page < 3; ++page) EXPECT_EQ(std::strlen(cVostNameEntry::pageText(page)), 130u) << page;
  EXPECT_EQ(std::strlen(cVostNameEntry::defaultName()), 12u);
  EXPECT_EQ(entry_.slPage, 2);
  EXPECT_EQ(std::string(entry_.szDisplay, 2), vostSjis("Ａ"));
  EXPECT_EQ(cVostNameEntry::cellKind(0, 12, 4), cVostNameEntry::kCELL_END);
  EXPECT_EQ(cVostNameEntry::cellKind(2, 10, 4), cVostNameEntry::kCELL_BLANK) << "a blank character on page 2";
  EXPECT_EQ(cVostNameEntry::cellKind(2, 7, 3), '0') << "page 2 has no mark keys";
  EXPECT_EQ(cVostNameEntry::cellKind(0, 7, 3), cVostNameEntry::kCELL_VOICED);
  EXPECT_TRUE(listInForce(entry_, 0)) << "the open list runs at the start";
}

// The letter table (key 3) shows the page the keys act on, a line a cell, row after row: the
// page keys of the last column switch it, and a blank cell shows nothing.
struct TableCase {
  const char* name;
  std::vector<uint32_t> keys;
  int32_t page;
  // Landmark cells (column, row) and what they show.
  std::vector<std::tuple<int32_t, int32_t, const char16_t*>> cells;
};
const TableCase kTables[] = {
    {"opens_on_letters", {}, 2, {{0, 0, u"Ａ"}, {12, 0, u"平"}, {12, 1, u"片"}, {0, 2, u"Ｙ"}, {12, 3, u" "}, {12, 4, u"終"}}},
    {"page_key_of_row_0_to_hiragana", {L, OK}, 0, {{0, 0, u"あ"}, {12, 0, u"片"}, {12, 1, u"英"}, {7, 3, u"゛"}, {12, 3, u" "}}},
    {"then_to_katakana", {L, OK, OK}, 1, {{0, 0, u"ア"}, {12, 0, u"平"}, {12, 1, u"英"}, {2, 2, u"ス"}, {7, 4, u"゜"}, {12, 4, u"終"}}},
};
class VostNameEntryTables : public VostNameEntryTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(VostNameEntryTables, ShowThePageTheKeysActOn) {
  const TableCase& c = GetParam();
  run(c.keys);
  run({0});
  ASSERT_EQ(entry_.slPage, c.page);
  const std::string blank = vostSjis("■");
  for (int32_t row = 0; row < cVostNameEntry::kRows; ++row) {
    for (int32_t column = 0; column < cVostNameEntry::kColumns; ++column) {
      if (cVostNameEntry::pageKeyTarget(c.page, column, row) >= 0) continue;  // the case below
      const uint16_t code = cVostNameEntry::cellCode(c.page, column, row);
      const char sjis[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), '\0'};
      unsigned short ucs[2] = {};
      dastel::CodeUtils::convertStrSJIStoUCS2(ucs, sjis, 2);
      const std::u16string expected = blank == sjis ? u" " : std::u16string(1, static_cast<char16_t>(ucs[0]));
      EXPECT_EQ(lineOf(entry_, 3, row * cVostNameEntry::kColumns + column), expected) << column << ", " << row;
    }
  }
  for (const auto& [column, row, text] : c.cells) {
    EXPECT_EQ(lineOf(entry_, 3, row * cVostNameEntry::kColumns + column), text) << column << ", " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, VostNameEntryTables, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableCase>& i) { return std::string(i.param.name); });

// Each page key names the page that deciding it opens ("平" the hiragana, "片" the katakana,
// "英" the letters and signs), on every page.
TEST_F(VostNameEntryTest, EachPageKeyNamesThePageItOpens) {
  const std::u16string names[3] = {u"平", u"片", u"英"};
  // From the letters: row 0's key and row 1's; then the same from the page each one opened.
  const std::vector<std::vector<uint32_t>> walks = {{L}, {L, D}, {L, OK}, {L, OK, D}, {L, D, OK}, {L, D, OK, U}};
  std::set<std::pair<int32_t, int32_t>> seen;
  for (const std::vector<uint32_t>& walk : walks) {
    cVostNameEntry e;
    ASSERT_TRUE(e.initialize(inst_, 2, 1.0f));
    for (uint32_t w : walk) press(e, w);
    ASSERT_EQ(e.slCursorX, cVostNameEntry::kColumns - 1);
    const int32_t from = e.slPage;
    const std::u16string label = lineOf(e, 3, e.slCursorY * cVostNameEntry::kColumns + e.slCursorX);
    press(e, OK);
    ASSERT_GE(e.slPage, 0);
    ASSERT_LT(e.slPage, 3);
    EXPECT_NE(e.slPage, from) << "a page key opens another page";
    EXPECT_EQ(label, names[e.slPage]) << "the key of row " << e.slCursorY << " on page " << from;
    seen.insert({from, e.slCursorY});
    e.destroy();
  }
  EXPECT_EQ(seen.size(), 6u) << "both keys of every page";
}

// Wherever the keys take the cursor, its box stands on the table's cell whose letter the slot
// being written shows.
TEST_F(VostNameEntryTest, TheCursorBoxStandsOnTheLetterTheSlotShows) {
  const std::vector<std::vector<uint32_t>> walks = {{R}, {R, D}, {U}, {D, D, R}, {L, OK, R, R, D}, {OK, R, R, R}};
  for (const std::vector<uint32_t>& walk : walks) {
    cVostNameEntry e;
    ASSERT_TRUE(e.initialize(inst_, 2, 1.0f));
    for (uint32_t w : walk) press(e, w);
    const int32_t column = blockOf(e, 2).s32(0);
    const int32_t row = blockOf(e, 2).s32(4);
    EXPECT_EQ(column, e.slCursorX);
    EXPECT_EQ(row, e.slCursorY);
    const std::u16string cell = lineOf(e, 3, row * cVostNameEntry::kColumns + column);
    EXPECT_EQ(textOf(e, 4 + e.slEnteredLength), cell) << "after " << walk.size() << " keys";
    EXPECT_NE(cell, u" ");
    e.destroy();
  }
}

TEST_F(VostNameEntryTest, WalksOverBlanks) {
  // Right from the cell left of the blank in row 3 lands on the end key.
  run({L, L, D, D, D});
  EXPECT_EQ(entry_.slCursorX, 11);
  EXPECT_EQ(entry_.slCursorY, 3);
  run({R});
  EXPECT_EQ(entry_.slCursorX, 12);
  EXPECT_EQ(entry_.slCursorY, 4);
  // Left from the end key skips page 2's two blanks of row 4.
  run({L});
  EXPECT_EQ(entry_.slCursorX, 9);
  EXPECT_EQ(entry_.slCursorY, 4);
  // Right onto a blank from a character jumps to the end key; up from there skips the blanks
  // of column 12 to the page key of row 1.
  run({R});
  EXPECT_EQ(entry_.slCursorX, 12);
  run({U});
  EXPECT_EQ(entry_.slCursorY, 1);
  EXPECT_EQ(entry_.slPage, 2) << "moving changes no page";
}

TEST_F(VostNameEntryTest, AForbiddenNameIsRefusedForThreeSecondsAndTheEntryRestarts) {
  writeList("NGWORD_FULL.txt", "ab\n");
  writeList("NGWORD_PARTIAL.txt", "");
  run({OK, R, OK, L, L, U, OK});  // "ＡＢ", then the end key
  EXPECT_EQ(entry_.slState, cVostNameEntry::kSTATE_NGWORD_WAIT);
  EXPECT_TRUE(entry_.bPause);
  press(entry_, 0, 2900);
  EXPECT_EQ(entry_.slState, cVostNameEntry::kSTATE_NGWORD_WAIT) << "the message stays 3000 ms";
  press(entry_, 0, 200);
  EXPECT_EQ(entry_.slState, cVostNameEntry::kSTATE_NGWORD_CLOSE);
  EXPECT_STREQ(entry_.getEnteredName(), "");
  EXPECT_EQ(entry_.slPage, 2);
  EXPECT_FALSE(entry_.bPause);
  ASSERT_NE(manager_->getMessageDialog(), nullptr);
  press(entry_, 0);
  EXPECT_EQ(entry_.slState, cVostNameEntry::kSTATE_NGWORD_CLOSE) << "the dialog's close animation";
  frame(600);
  EXPECT_TRUE(manager_->getMessageDialog()->isEnd());
  press(entry_, 0);
  EXPECT_EQ(entry_.slState, cVostNameEntry::kSTATE_ENTRY) << "the entry starts over";
}

TEST_F(VostNameEntryTest, TimeUpWithAForbiddenNameEndsOnTheDefaultAndKeepsTheFlag) {
  writeList("NGWORD_FULL.txt", "ab\n");
  writeList("NGWORD_PARTIAL.txt", "");
  run({OK, R, OK});
  entry_.bTimeUp = true;
  press(entry_, 0);
  EXPECT_EQ(entry_.slState, cVostNameEntry::kSTATE_NGWORD_WAIT);
  press(entry_, OK);  // decide closes the message early
  EXPECT_TRUE(entry_.bTimeUp) << "the reset keeps the time-up flag";
  frame(600);  // the dialog closes; the layer's frame ticks the entry on to its close
  EXPECT_EQ(std::string(entry_.getEnteredName()), vostSjis("ＰＬＡＹＥＲ"));
  EXPECT_EQ(entry_.slState, cVostNameEntry::kSTATE_CLOSE);
  press(entry_, 0);
  EXPECT_EQ(entry_.slState, cVostNameEntry::kSTATE_CLOSE_WAIT);
  EXPECT_TRUE(listInForce(entry_, 9)) << "the close list";
  EXPECT_EQ(entry_.execNameEntry(), -1);
  press(entry_, 0, 2001);
  EXPECT_EQ(entry_.execNameEntry(), cVostNameEntry::kFinished);
}

TEST_F(VostNameEntryTest, TheCursorSlotBlinksAndTheResourceShowsTheLine) {
  run({OK});  // "Ａ" entered, the preview of "Ａ" blinks in slot 1
  run({R});   // moved: the counter restarts at 10
  EXPECT_EQ(textOf(entry_, 4), u"Ａ");
  std::vector<bool> shown;
  for (int i = 0; i < 40; ++i) {
    shown.push_back(textOf(entry_, 5) == u"Ｂ");
    press(entry_, 0);
  }
  // The counter shows at 11 to 19, hides at 20 to 25 (6 of every 20), shows at 26 to 39.
  const std::vector<bool> expected = [] {
    std::vector<bool> e;
    for (int counter = 11; counter < 51; ++counter) e.push_back(counter % 20 >= 6);
    return e;
  }();
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(textOf(entry_, 6), u" ") << "slots past the cursor are blank";
  EXPECT_EQ(blockOf(entry_, 2).s32(0), 1) << "the cursor column";
  EXPECT_EQ(blockOf(entry_, 2).s32(4), 0) << "the cursor row";
  EXPECT_TRUE(listInForce(entry_, 2)) << "one character shown: list 2";
  ASSERT_NE(kept(entry_, 1), nullptr);
  EXPECT_EQ(kept(entry_, 1)->slValue, 2) << "the page picture, kept";
}

}  // namespace
}  // namespace vostlayer_test
