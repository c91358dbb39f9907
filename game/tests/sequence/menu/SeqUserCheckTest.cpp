// The card contents screen driven frame by frame: tab stepping, the settings editor with its
// reset, ranges and one cue per tick, each setting's pattern on the settings panel, the options
// record written back, and the past events' rank texts.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/seam/CourseTable.h"
#include "game/screens2d/VostEffect.h"
#include "game/sequence/menu/SeqUserCheck.h"
#include "game/tests/sequence/menu/MenuFixture.h"

namespace menu_test {
namespace {

class UserCheck : public MenuFixture {
protected:
  seqUserCheck* seq() const { return as<seqUserCheck>(); }
  void show() {
    run(new seqUserCheck(&cardJob_));
    ASSERT_TRUE(untilPhase(seqUserCheck::kPHASE_SHOW));
    frame();
  }
  // The settings editor, cursor on item 0.
  void edit() {
    show();
    seq()->slTab = seqUserCheck::kTAB_SETTINGS;
    frame(cUi::kBTN_VIEW);
    ASSERT_EQ(seq()->slTab, seqUserCheck::kTAB_EDIT);
    sound_.calls.clear();
  }
  static int32_t value(int32_t item) { return seqUserCheck::menuItem[item].value; }
  static int32_t layer2(const cVostEffect& e, int32_t key, int32_t entry) { return blockOf(e, key).item(56, entry, 52).s32(0); }
};

struct TabCase {
  int32_t from;
  uint32_t press;
  int32_t to;
};

class UserCheckTabs : public UserCheck, public ::testing::WithParamInterface<TabCase> {};

TEST_P(UserCheckTabs, LeftAndRightStepOverTheUnusedTabsAndWrap) {
  const TabCase& c = GetParam();
  show();
  seq()->slTab = c.from;
  frame(c.press);
  EXPECT_EQ(seq()->slTab, c.to) << "from " << c.from;
  EXPECT_EQ(sound_.count("cursol_move"), 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, UserCheckTabs,
                         ::testing::Values(TabCase{0, cUi::kBTN_LEFT, 6}, TabCase{1, cUi::kBTN_RIGHT, 3},
                                           TabCase{3, cUi::kBTN_LEFT, 1}, TabCase{4, cUi::kBTN_RIGHT, 6},
                                           TabCase{6, cUi::kBTN_LEFT, 4}, TabCase{6, cUi::kBTN_RIGHT, 0},
                                           TabCase{1, cUi::kBTN_LEFT | cUi::kBTN_RIGHT, 0}));

TEST_F(UserCheck, StartOnTheResetItemRestoresEverySettingAndStays) {
  session_->optionsRecord()[0] = 0x29;  // volume 2, steering 9
  session_->optionsRecord()[1] = 0x00;  // difficulty 0, voice 0
  session_->optionsRecord()[2] = 0x10;  // navigation 0, forced end 1
  edit();
  EXPECT_EQ(value(seqUserCheck::kITEM_VOLUME), 2);
  frame(cUi::kBTN_UP2);
  ASSERT_EQ(seq()->slCursor, seqUserCheck::kITEM_RESET) << "up from 0 wraps to 6";
  frame(cUi::kBTN_START);
  ASSERT_NE(seq(), nullptr);
  EXPECT_EQ(seq()->slPhase, seqUserCheck::kPHASE_SHOW) << "the reset does not leave";
  for (int32_t i = 0; i < seqUserCheck::kItems; ++i) EXPECT_EQ(value(i), seqUserCheck::menuItem[i].def) << "item " << i;
  EXPECT_EQ(sound_.count("cancel"), 1);
  frame(cUi::kBTN_DOWN2);
  frame(cUi::kBTN_START);
  EXPECT_EQ(untilEnd(), 0) << "START on another item leaves";
  EXPECT_EQ(session_->optionsRecord()[0], 0x14);
  EXPECT_EQ(session_->optionsRecord()[1], 0x01);
  EXPECT_EQ(session_->optionsRecord()[2], 0x01);
}

TEST_F(UserCheck, UpAndLeftTogetherMoveThenLowerWithOneCue) {
  session_->optionsRecord()[0] = 0x27;  // steering 7
  edit();
  frame(cUi::kBTN_DOWN2);
  frame(cUi::kBTN_DOWN2);
  frame(cUi::kBTN_DOWN2);
  frame(cUi::kBTN_DOWN2);
  frame(cUi::kBTN_DOWN2);
  ASSERT_EQ(seq()->slCursor, seqUserCheck::kITEM_FORCED_END);
  sound_.calls.clear();
  frame(cUi::kBTN_UP2 | cUi::kBTN_LEFT);
  EXPECT_EQ(seq()->slCursor, seqUserCheck::kITEM_STEERING);
  EXPECT_EQ(value(seqUserCheck::kITEM_STEERING), 6);
  EXPECT_EQ(sound_.count("cursol_move"), 1);
  EXPECT_EQ(seq()->slTab, seqUserCheck::kTAB_EDIT) << "left edits, it does not step the tab";
}

TEST_F(UserCheck, TheStoryDifficultyStopsAtTheConquestCount) {
  player().storyRounds = 3;
  edit();
  for (int i = 0; i < 5; ++i) frame(cUi::kBTN_RIGHT);
  EXPECT_EQ(value(seqUserCheck::kITEM_DIFFICULTY), 3);
  EXPECT_EQ(layer2(*seq()->apPanel[2], 1, 0), 3) << "the maximum shown";
  EXPECT_EQ(layer2(*seq()->apPanel[2], 2, 0), 4) << "value 3 shown as pattern 4";
  for (int i = 0; i < 5; ++i) frame(cUi::kBTN_LEFT);
  EXPECT_EQ(value(seqUserCheck::kITEM_DIFFICULTY), 0);
  player().storyRounds = 250;
  run(new seqUserCheck(&cardJob_));
  frame();
  EXPECT_EQ(player().storyRounds, 99) << "normalised";
  EXPECT_EQ(seqUserCheck::menuItem[0].max, 10);
}

// Each setting's entry of layer 2 on the settings panel shows its value through its own pattern
// offset: every value of each range against the neighbouring entries.
TEST_F(UserCheck, EachSettingIsShownAsItsPatternOnLayer2) {
  struct Case {
    int32_t item;
    int32_t entry;
    int32_t offset;
  };
  const Case cases[] = {
      {seqUserCheck::kITEM_VOLUME, 1, 12},     {seqUserCheck::kITEM_VOICE, 2, 15},
      {seqUserCheck::kITEM_NAVIGATION, 3, 15}, {seqUserCheck::kITEM_STEERING, 4, 1},
      {seqUserCheck::kITEM_FORCED_END, 5, 17},
  };
  show();
  const cVostEffect& panel = *seq()->apPanel[2];
  for (const Case& c : cases) {
    const seqUserCheck::sMenuItem& item = seqUserCheck::menuItem[c.item];
    for (int32_t v = item.min; v <= item.max; ++v) {
      for (const Case& other : cases) seqUserCheck::menuItem[other.item].value = seqUserCheck::menuItem[other.item].min;
      seqUserCheck::menuItem[c.item].value = v;
      seq()->tickTabConfig();
      EXPECT_EQ(layer2(panel, 2, c.entry), v + c.offset) << "item " << c.item << " value " << v;
      for (const Case& other : cases) {
        if (other.item == c.item) continue;
        EXPECT_EQ(layer2(panel, 2, other.entry), seqUserCheck::menuItem[other.item].min + other.offset)
            << "entry " << other.entry << " beside item " << c.item;
      }
    }
  }
}

TEST_F(UserCheck, OptionsAreReadWithDefaultsForBadValuesAndWrittenBackPacked) {
  session_->optionsRecord()[0] = 0xFC;  // volume 15 (bad: default 1), steering 12 (bad: 4)
  session_->optionsRecord()[1] = 0x5F;  // difficulty 5 (above the conquest count 0: default 0), voice 15 (bad: 1)
  session_->optionsRecord()[2] = 0xE3;  // navigation 3 (bad: 1), forced end 0, other bits set
  edit();
  EXPECT_EQ(value(seqUserCheck::kITEM_VOLUME), 1);
  EXPECT_EQ(value(seqUserCheck::kITEM_STEERING), 4);
  EXPECT_EQ(value(seqUserCheck::kITEM_DIFFICULTY), 0);
  EXPECT_EQ(value(seqUserCheck::kITEM_VOICE), 1);
  EXPECT_EQ(value(seqUserCheck::kITEM_NAVIGATION), 1);
  frame(cUi::kBTN_DOWN2);
  frame(cUi::kBTN_RIGHT);  // volume 2
  for (int i = 0; i < 4; ++i) frame(cUi::kBTN_DOWN2);  // forced end
  frame(cUi::kBTN_RIGHT);  // 1
  frame(cUi::kBTN_VIEW);
  EXPECT_EQ(seq()->slTab, seqUserCheck::kTAB_SETTINGS);
  seqUserCheck::menuItem[seqUserCheck::kITEM_STEERING].value = 14;  // out of range: clamped
  frame(cUi::kBTN_START);
  EXPECT_EQ(untilEnd(), 0);
  EXPECT_EQ(session_->optionsRecord()[0], 0x2A);
  EXPECT_EQ(session_->optionsRecord()[1], 0x01);
  EXPECT_EQ(session_->optionsRecord()[2], 0xF1) << "bits outside the settings kept";
}

TEST_F(UserCheck, TheCountdownEndsTheVisit) {
  show();
  wait(31500);
  EXPECT_EQ(untilEnd(), 0);
  EXPECT_EQ(sound_.count("time_aleat_light"), seqUserCheck::kWarnSeconds);
}

// The slot courses in another order than the slots, one course the slots do not name first.
class SlotCourses : public iCourseTable {
public:
  SlotCourses() {
    names_.push_back("Elsewhere");
    for (int32_t s = seqUserCheck::kCourseSlots - 1; s >= 0; --s) names_.push_back(seqUserCheck::kCourseSlotNames[s]);
  }
  int32_t getCourseCount() const override { return static_cast<int32_t>(names_.size()); }
  const char* getCourseName(int32_t c) const override { return c >= 0 && c < getCourseCount() ? names_[static_cast<size_t>(c)] : nullptr; }
  int32_t getCourseType(int32_t) const override { return 0; }
  int32_t getCheckpointCount(int32_t) const override { return 0; }
  int32_t getLapCount(int32_t) const override { return 0; }
  int32_t indexOf(int32_t slot) const { return getCourseCount() - 1 - slot; }

private:
  std::vector<const char*> names_;
};

// The course-record tab's per-course battle counts: both pairs of a row, an empty pair, the
// wins never below 0, and the second count's share.
TEST_F(UserCheck, TheCourseRecordsShowEachPairOfBattleCounts) {
  SlotCourses courses;
  iCourseTable* const before = iCourseTable::get();
  iCourseTable::install(&courses);
  const int32_t k0 = courses.indexOf(0);
  const int32_t k5 = courses.indexOf(5);
  auto& counters = player().winRate.counters;
  counters[2 * k0][0] = 8, counters[2 * k0][1] = 3;            // row 0, first pair
  counters[2 * k0 + 1][0] = 0, counters[2 * k0 + 1][1] = 5;    // row 0, second pair: no battles
  counters[2 * k5 + 1][0] = 65535, counters[2 * k5 + 1][1] = 65535;  // row 5, second pair
  counters[2 * k5][0] = 2, counters[2 * k5][1] = 9;            // row 5, first pair: more losses than battles
  show();
  seq()->tickTabCourseRecord();
  const cVostEffect& layers = *seq()->apPanel[0];
  const cVostEffect& panel = *seq()->apPanel[1];
  EXPECT_EQ(layer2(layers, 12, 1), 1);
  EXPECT_EQ(layer2(layers, 12, 2), 4);
  EXPECT_NE(lineOf(panel, 7, 0).find(u"8戦"), std::u16string::npos);
  EXPECT_NE(lineOf(panel, 8, 0).find(u"5勝"), std::u16string::npos);
  EXPECT_EQ(lineOf(panel, 10, 0), u"37.5%");
  for (int32_t key : {7, 8, 10}) EXPECT_EQ(lineOf(panel, key, 1), u"") << key;
  // Row 5 is the second row of the lower block: text rows 2 and 3 of arrays 11 to 14.
  EXPECT_EQ(layer2(layers, 17, 1), 1);
  EXPECT_EQ(layer2(layers, 17, 2), 2);
  EXPECT_NE(lineOf(panel, 11, 2).find(u" 2戦"), std::u16string::npos);
  EXPECT_NE(lineOf(panel, 12, 2).find(u" 0勝"), std::u16string::npos);
  EXPECT_NE(lineOf(panel, 11, 3).find(u"65535戦"), std::u16string::npos);
  EXPECT_NE(lineOf(panel, 12, 3).find(u" 0勝"), std::u16string::npos);
  EXPECT_EQ(lineOf(panel, 14, 3), u"100.0%");
  // The losses go to arrays 9 and 13, which the pages that are shown use as marker layers.
  iCourseTable::install(before);
}

struct RankCase {
  int16_t rank;
  uint16_t flags;
  const char16_t* contains;  // null: no text
};

class UserCheckRanks : public UserCheck, public ::testing::WithParamInterface<RankCase> {};

TEST_P(UserCheckRanks, ThePastEventsRankTexts) {
  const RankCase& c = GetParam();
  auto& records = player().eventProgress.triples;
  records[0] = {0x01020301u, c.flags, c.rank};  // a big row
  records[4] = {0x01020301u, c.flags, c.rank};  // a small row
  show();
  seq()->slTab = seqUserCheck::kTAB_EVENTS;
  frame(cUi::kBTN_RIGHT);
  frame(cUi::kBTN_LEFT);
  ASSERT_EQ(seq()->slTab, seqUserCheck::kTAB_EVENTS);
  const cVostEffect& panel = *seq()->apPanel[1];
  for (const auto& [key, row] : {std::pair{1, 0}, std::pair{4, 1}}) {
    const std::u16string text = lineOf(panel, key, row);
    if (c.contains == nullptr) {
      EXPECT_EQ(text, u"") << "rank " << c.rank;
    } else {
      EXPECT_NE(text.find(c.contains), std::u16string::npos) << "rank " << c.rank;
    }
  }
  EXPECT_EQ(layer2(*seq()->apPanel[0], 4, 0), (c.flags & 1) != 0 ? 2 : 1);
  EXPECT_EQ(layer2(*seq()->apPanel[0], 4, 1), 0) << "an empty record";
  EXPECT_EQ(lineOf(panel, 1, 1), u"");
}

INSTANTIATE_TEST_SUITE_P(Ranks, UserCheckRanks,
                         ::testing::Values(RankCase{1, 0x10, u"優勝"}, RankCase{7, 0x10, u"7位"}, RankCase{999, 0x11, u"999位"},
                                           RankCase{1000, 0x10, u"1000位"}, RankCase{1001, 0x10, nullptr},
                                           RankCase{0, 0x1010, u"入賞"}));

}  // namespace
}  // namespace menu_test
