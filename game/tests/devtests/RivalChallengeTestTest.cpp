// The rival challenge test: the selection's steps and wrap, the information from a chosen
// rival, number and letter of a table (the course and rival words, the cut texts, the number
// forms, a section missing a key), and the production run frame by frame on the 2D layer with
// the data tree's table and panel: the card's timing, the question and the end.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/app/RivalChallengeInfo.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqRivalChallengeTest.h"
#include "game/playerdata/RivalDB.h"
#include "game/screens2d/VostRivalChallenge.h"
#include "game/tests/battle/BattleFixture.h"
#include "game/util/SettingFile.h"
#include "tools/mkgamedata/GameTables.h"

namespace {

// Counts calls to countedDraw. SetUp in the table fixture zeroes it and installs countedDraw as
// _pRandom, so a test can tell how many random draws a fill made.
int g_draws = 0;
// Returns the same number on each call, so what the code derives from a draw does not vary between
// runs.
int countedDraw() {
  ++g_draws;
  return 12345;
}

// The selection lives in static members that outlive a test, so tests put it back to rival 0,
// number 0, letter A before and after they run.
void resetSelection() {
  seqRivalChallengeTest::_nRivalIndex = 0;
  seqRivalChallengeTest::_nRivalId = 0;
  seqRivalChallengeTest::_nRivalType = 'A';
}

TEST(RivalChallengeTestSelection, RivalIndexWrapsBothWays) {
  resetSelection();
  seqRivalChallengeTest::stepSelection(cUi::kBTN_STEP_LEFT, 3);
  EXPECT_EQ(seqRivalChallengeTest::_nRivalIndex, 2);
  seqRivalChallengeTest::stepSelection(cUi::kBTN_STEP_RIGHT, 3);
  EXPECT_EQ(seqRivalChallengeTest::_nRivalIndex, 0);
  seqRivalChallengeTest::stepSelection(cUi::kBTN_STEP_RIGHT, 3);
  EXPECT_EQ(seqRivalChallengeTest::_nRivalIndex, 1);
  // Two buttons in one frame: the index goes from 1 to 0 and the letter stays A, so the up press
  // is dropped.
  seqRivalChallengeTest::stepSelection(cUi::kBTN_STEP_LEFT | cUi::kBTN_UP2, 3);
  EXPECT_EQ(seqRivalChallengeTest::_nRivalIndex, 0) << "one step per frame: left wins";
  EXPECT_EQ(seqRivalChallengeTest::_nRivalType, 'A');
  resetSelection();
}

TEST(RivalChallengeTestSelection, NumberAndLetterRunThroughSixChoices) {
  resetSelection();
  seqRivalChallengeTest::stepSelection(cUi::kBTN_UP2, 1);
  EXPECT_EQ(seqRivalChallengeTest::_nRivalId, 1) << "up at (0, A) gives (1, C)";
  EXPECT_EQ(seqRivalChallengeTest::_nRivalType, 'C');
  seqRivalChallengeTest::stepSelection(cUi::kBTN_DOWN2, 1);
  EXPECT_EQ(seqRivalChallengeTest::_nRivalId, 0) << "down at (1, C) gives (0, A)";
  EXPECT_EQ(seqRivalChallengeTest::_nRivalType, 'A');
  // Down walks the letters first and then the number; the sixth step goes from 1C back to 0A,
  // which the checks after the loop confirm.
  std::string seen;
  for (int i = 0; i < 6; ++i) {
    seen += std::to_string(seqRivalChallengeTest::_nRivalId) + seqRivalChallengeTest::_nRivalType + " ";
    seqRivalChallengeTest::stepSelection(cUi::kBTN_DOWN2, 1);
  }
  EXPECT_EQ(seen, "0A 0B 0C 1A 1B 1C ");
  EXPECT_EQ(seqRivalChallengeTest::_nRivalId, 0);
  EXPECT_EQ(seqRivalChallengeTest::_nRivalType, 'A');
  resetSelection();
}

class RivalChallengeTable : public battle_test::BattleFixture {
protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is tested here
    // before anything is built on top of it.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(mkgamedata::writeGameTables("data"));
    courses_ = std::make_unique<vostlayer_test::CourseTable>();
    rivals_.reset(cRivalDB_Dynamic::create());
    ASSERT_GT(rivals_->getRivalCount(), 0);
    g_draws = 0;
    seqRivalChallengeTest::_pRandom = countedDraw;
    resetSelection();
  }
  void TearDown() override {
    // The sequences go first, while the rival and course tables they ran with still exist; the
    // tables then go in reverse order of creation.
    seqs_.reset();
    seqRivalChallengeTest::_pRandom = nullptr;
    // RivalChallengeRun points this static path at the data tree's table; restoring it here keeps
    // that from reaching later tests.
    seqRivalChallengeTest::_pszSettingPath = seqRivalChallengeTest::kSettingPath;
    resetSelection();
    rivals_.reset();
    courses_.reset();
    BattleFixture::TearDown();
  }
  // A table of two rivals "Ghost" and "Rookie"; Rookie's section holds every key of number 1,
  // letter B, changed by "Key=value" lines or left out by "-Key".
  bool load(cSettingFile& file, const std::vector<std::string>& changes) {
    std::vector<std::pair<std::string, std::string>> keys = {
        {"Course1", "Cobalt"}, {"RivalBaseID", "0x10"}, {"Dir1", "1"},          {"Time1", "3"},
        {"RacePace1", "0.75"}, {"KeepUpLength1", "12.5,30"}, {"Comment1B", "see you"},
        {"ChallengerType", "1"}, {"VostFaceIndex", "3,-4"}};
    for (int i = 0; i < 4; ++i) keys.push_back({"Message1B" + std::to_string(i), "line " + std::to_string(i)});
    for (const std::string& c : changes) {
      if (c[0] == '-') {
        std::erase_if(keys, [&](const auto& k) { return k.first == c.substr(1); });
        continue;
      }
      // Splits at the first '=': "Time1=0x5" gives key Time1 and value 0x5. Only keys already in
      // the list are replaced; a change naming another key adds nothing.
      const size_t eq = c.find('=');
      for (auto& k : keys) {
        if (k.first == c.substr(0, eq)) k.second = c.substr(eq + 1);
      }
    }
    std::ofstream out("test_challenge.ini");
    // Ghost is listed but gets no section, which gives the tests a rival whose name resolves and
    // whose keys do not.
    out << "[ RivalList ]\nR0 = Ghost\nR1 = Rookie\n\n[ Rookie ]\n";
    for (const auto& [k, v] : keys) out << k << " = " << v << "\n";
    // Closing flushes the stream, so the load on the next line reads the whole table.
    out.close();
    return file.load("test_challenge.ini");
  }
  // Fills info_ and type_ for number 1, letter B, matching the suffixes of the keys load writes;
  // rival 1 is Rookie. Both members keep their values between calls in one test, so a later call
  // starts from what an earlier one left.
  bool fill(const std::vector<std::string>& changes, int32_t rival = 1) {
    cSettingFile file;
    EXPECT_TRUE(load(file, changes));
    return seqRivalChallengeTest::setChallengerInfo(file, rival, 1, 'B', info_, type_);
  }
  float word(int32_t i) const {
    float f = 0.0f;
    // Copies the bits of the integer word into a float; a pointer cast would break the aliasing
    // rules.
    std::memcpy(&f, &info_.aslWord[i], sizeof f);
    return f;
  }

  std::unique_ptr<vostlayer_test::CourseTable> courses_;
  std::unique_ptr<cRivalDB_Dynamic> rivals_;
  std::unique_ptr<cRivalChallengeInfo> infoPtr_ = std::make_unique<cRivalChallengeInfo>();
  // Must stay declared after infoPtr_: members are initialised in declaration order, and this
  // reference binds to the object that pointer owns.
  cRivalChallengeInfo& info_ = *infoPtr_;
  // Starts outside the types the tests expect, so a fill that never wrote it shows as -1.
  int32_t type_ = -1;
};

TEST_F(RivalChallengeTable, TheChosenNumberAndLetterFillTheInformation) {
  ASSERT_TRUE(fill({}));
  const uint32_t cobalt = 2;
  EXPECT_STREQ(info_.szRivalKey, "Rookie");
  // Time1 = 3 sits at bit 20 and Dir1 = 1 appears twice, at bits 24 and 28, so the key is
  // 0x11300002.
  EXPECT_EQ(info_.ulCourseKey, cobalt | 3u << 20 | 1u << 24 | 1u << 28);
  // The low byte starts from RivalBaseID: 0x10 + 1 + 32 = 0x31. With the course in the next byte
  // the whole is 0xFF010231.
  EXPECT_EQ(info_.ulRivalID, (1u << 16) | (0x10u + 1u + 32u) | (cobalt << 8) | 0xFF000000u);
  EXPECT_FLOAT_EQ(word(cRivalChallengeInfo::kWordRacePace), 0.75f);
  EXPECT_FLOAT_EQ(word(cRivalChallengeInfo::kWordKeepUp), 12.5f);
  EXPECT_FLOAT_EQ(word(cRivalChallengeInfo::kWordKeepUp + 1), 30.0f);
  EXPECT_STREQ(info_.szComment, "see you");
  EXPECT_STREQ(reinterpret_cast<const char*>(info_.aucBlock), "line 0");
  // The messages lie in slots of 48 bytes each, so the fourth begins at byte 144.
  EXPECT_STREQ(reinterpret_cast<const char*>(info_.aucBlock) + 3 * 48, "line 3");
  EXPECT_EQ(type_, 1);
  EXPECT_EQ(info_.aslWord[0], 1);
  // The pair "3,-4" of VostFaceIndex lands in words 1 and 2 with its sign kept.
  EXPECT_EQ(info_.aslWord[1], 3);
  EXPECT_EQ(info_.aslWord[2], -4);
  EXPECT_EQ(g_draws, 0);
}

TEST_F(RivalChallengeTable, NumberFormsAndTheValueTwo) {
  struct Row {
    const char* name;
    std::vector<std::string> changes;
    uint32_t courseKey;
    int draws;
  };
  const uint32_t cobalt = 2;
  // A leading 0 reads as octal, so Dir1=010 is 8 and the first key is 0x88500002. The value 2
  // costs one draw: for Time1 it leaves 0 at bit 20, for Dir1 it leaves 0 at bit 24 while bit 28
  // still holds 2. An unknown course puts 0xFF in the low byte and the fill still succeeds.
  const Row rows[] = {
      {"octal and hexadecimal", {"Dir1=010", "Time1=0x5"}, cobalt | 5u << 20 | 8u << 24 | 8u << 28, 0},
      {"time 2 draws and gives 0", {"Time1=2"}, cobalt | 1u << 24 | 1u << 28, 1},
      {"dir 2: 0 in the low field, 2 as read in the top", {"Dir1=2"}, cobalt | 3u << 20 | 2u << 28, 1},
      {"a course the table lacks", {"Course1=Nowhere"}, 0xFFu | 3u << 20 | 1u << 24 | 1u << 28, 0},
  };
  for (const Row& r : rows) {
    // Zeroed for each row, so the count belongs to that row's fill alone.
    g_draws = 0;
    ASSERT_TRUE(fill(r.changes)) << r.name;
    EXPECT_EQ(info_.ulCourseKey, r.courseKey) << r.name;
    EXPECT_EQ(g_draws, r.draws) << r.name;
  }
}

TEST_F(RivalChallengeTable, LongTextsAreCut) {
  const std::string longText(80, 'x');
  ASSERT_TRUE(fill({"Comment1B=" + longText, "Message1B2=" + longText}));
  EXPECT_EQ(std::strlen(info_.szComment), 31u);
  // 47 characters and the terminator fill the 48-byte slot exactly; the next check shows that the
  // cut text did not run into message 3.
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(info_.aucBlock) + 2 * 48), 47u);
  EXPECT_STREQ(reinterpret_cast<const char*>(info_.aucBlock) + 3 * 48, "line 3");
}

TEST_F(RivalChallengeTable, AnIncompleteSectionLeavesTheInformationAsConstructed) {
  // Two cases drop a key, two give one number where a pair is needed, and one gives a word where a
  // number is needed. A fill is all or nothing: even with just the last message missing, the
  // fields compared below stay untouched.
  const char* const cases[][2] = {{"-Message1B3", nullptr}, {"-RivalBaseID", nullptr}, {"VostFaceIndex=3", nullptr},
                                  {"KeepUpLength1=12.5", nullptr}, {"Time1=dusk", nullptr}};
  for (const auto& c : cases) {
    type_ = -1;
    EXPECT_FALSE(fill({c[0]})) << c[0];
    // Compared with a newly constructed object rather than fixed values, so the test follows the
    // constructor's defaults.
    const cRivalChallengeInfo fresh;
    EXPECT_STREQ(info_.szRivalKey, fresh.szRivalKey) << c[0];
    EXPECT_STREQ(info_.szComment, fresh.szComment) << c[0];
    EXPECT_EQ(info_.ulRivalID, fresh.ulRivalID) << c[0];
    EXPECT_EQ(info_.ulCourseKey, fresh.ulCourseKey) << c[0];
    EXPECT_EQ(type_, -1) << c[0];
  }
  // Rival 0 is Ghost, and 2 is the first index past the two listed names.
  EXPECT_FALSE(fill({}, 0)) << "a listed rival without a section";
  EXPECT_FALSE(fill({}, 2)) << "past the list";
}

// The fuzz seeds: the data tree's table fills every rival, number and letter; the cut variants
// and the out-of-range rival read without harm and fill nothing they lack.
TEST_F(RivalChallengeTable, TheFuzzSeedsRead) {
  const std::string dir = std::string(GAME_CORPUS_DIR) + "/devtests_rival_challenge_fuzz/";
  for (const char* seed : {"data_tree.ini", "cut_in_rival.ini", "half_keys.ini", "no_list.ini", "twos_and_long_texts.ini"}) {
    std::ifstream in(dir + seed, std::ios::binary);
    ASSERT_TRUE(in.good()) << seed;
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cSettingFile file;
    ASSERT_TRUE(file.loadFromMemory(bytes.data(), bytes.size())) << seed;
    const auto names = seqRivalChallengeTest::rivalNames(file);
    int filled = 0, tried = 0;
    for (int32_t r = 0; r < static_cast<int32_t>(names.size()); ++r) {
      for (int32_t n = 0; n < 2; ++n) {
        for (char l : {'A', 'B', 'C'}) {
          cRivalChallengeInfo info;
          // Six tries per listed rival: two numbers times three letters. For the cut seeds the
          // counts are not checked; the calls only have to return.
          ++tried;
          if (seqRivalChallengeTest::setChallengerInfo(file, r, n, l, info, type_)) ++filled;
        }
      }
    }
    if (std::string(seed) == "data_tree.ini") {
      EXPECT_GT(tried, 0);
      EXPECT_EQ(filled, tried) << "every key for both numbers and every letter";
    }
    if (std::string(seed) == "no_list.ini") {
      // Without a rival list there are no names, so the loops above never run.
      EXPECT_EQ(tried, 0);
    }
  }
}

class RivalChallengeRun : public RivalChallengeTable {
protected:
  seqRivalChallengeTest* begin() {
    // The path is set before the sequence is created and run, so its first frame already works
    // with the data tree's table.
    seqRivalChallengeTest::_pszSettingPath = "data/GAME/RIVAL_CHALLENGE.ini";
    seqRivalChallengeTest* s = start(new seqRivalChallengeTest());
    frame1();
    return s;
  }
  // Frames until the phase is reached (false after the limit).
  bool until(seqRivalChallengeTest* s, int32_t phase, int limit = 600) {
    // current() is tested before s is read, because the sequence may end while frames run; s is
    // not touched after that.
    for (int i = 0; i < limit && current() != nullptr; ++i) {
      if (s->slPhase == phase) return true;
      frame1();
    }
    // Catches a phase reached by the very last frame, which the loop no longer looks at.
    return current() != nullptr && s->slPhase == phase;
  }
};

TEST_F(RivalChallengeRun, StartLoadsThePanelWithTheRivalsLines) {
  seqRivalChallengeTest* s = begin();
  ASSERT_FALSE(s->rivalList.empty());
  frame1(cUi::kBTN_DOWN2);  // (0, B)
  EXPECT_EQ(s->slPhase, seqRivalChallengeTest::kPHASE_INITIALIZE);
  frame1(cUi::kBTN_START);
  EXPECT_EQ(s->slNextPhase, seqRivalChallengeTest::kPHASE_LOAD);
  // The information is already filled in the frame that takes the start press, before the load
  // phase runs.
  EXPECT_STREQ(s->pInfo->szRivalKey, s->rivalList[0].c_str());
  ASSERT_TRUE(until(s, seqRivalChallengeTest::kPHASE_SHOW_CARD));
  ASSERT_NE(s->pPanel, nullptr);
  const int type = s->slPanelType;
  // The type indexes the three sound names below, so its range is asserted first.
  ASSERT_GE(type, 0);
  ASSERT_LT(type, 3);
  const char* const sounds[3] = {"SE:RIVAL_CHALLANGE_SE_A", "SE:RIVAL_CHALLANGE_SE_B", "SE:RIVAL_CHALLANGE_SE_C"};
  EXPECT_EQ(songPlayer(sounds[type]), 1);
  EXPECT_EQ(seqRivalChallengeTest::_nRivalType, 'B') << "the selection stays";
}

TEST_F(RivalChallengeRun, StartOpensTheDialogOnlyDuringTheBlink) {
  seqRivalChallengeTest* s = begin();
  frame1(cUi::kBTN_START);
  ASSERT_TRUE(until(s, seqRivalChallengeTest::kPHASE_SHOW_CARD));
  frame1();
  // Start is then pressed in every frame until 2900 ms have passed from here, a little short of
  // the 3 s in which it must be ignored.
  const int32_t shown = sinceStart();
  while (sinceStart() - shown < 2900) frame1(cUi::kBTN_START);
  EXPECT_EQ(s->slNextPhase, seqRivalChallengeTest::kPHASE_SHOW_CARD) << "start in the first 3 s does nothing";
  while (s->slStep != 2) frame1();
  // One frame of the blink without a button leaves the card up, so the change after the next frame
  // comes from the start press.
  frame1();
  EXPECT_EQ(s->slNextPhase, seqRivalChallengeTest::kPHASE_SHOW_CARD);
  frame1(cUi::kBTN_START);
  EXPECT_EQ(s->slNextPhase, seqRivalChallengeTest::kPHASE_ACCEPT) << "start in the blink opens the dialog";
}

TEST_F(RivalChallengeRun, TheQuestionEndsTheTestWhateverTheAnswer) {
  // The first pass answers with the cursor where it opens, the second after moving it right; both
  // must end the test.
  for (uint32_t move : {0u, static_cast<uint32_t>(cUi::kBTN_STEP_RIGHT)}) {
    seqRivalChallengeTest* s = begin();
    frame1(cUi::kBTN_START);
    ASSERT_TRUE(until(s, seqRivalChallengeTest::kPHASE_ACCEPT, 1000)) << "the blink ends by itself";
    frame1();
    // Sounds are compared with this baseline, since moves from an earlier pass may already be
    // counted.
    const int moves = heard("cursol_move");
    frame1(move);
    EXPECT_EQ(heard("cursol_move"), moves + (move != 0 ? 1 : 0));
    // A second press to the right finds the cursor at the end, so no further move sound is heard.
    frame1(move);
    EXPECT_EQ(heard("cursol_move"), moves + (move != 0 ? 1 : 0)) << "no wrap";
    frame1(cUi::kBTN_ACCEL);
    EXPECT_EQ(s->slNextPhase, seqRivalChallengeTest::kPHASE_WAIT_AND_KILL);
    EXPECT_GE(heard("kettei_norm"), 1);
    ASSERT_TRUE(runToEnd(100));
    // Drops the finished sequence before the next pass starts a new one.
    seqs_.reset();
  }
}

TEST(RivalChallengeTestTool, ListedByNameWithoutAMode) {
  const sDevTool* tool = devtool::byName("seqRivalChallengeTest");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->slMode, sDevTool::kNoMode);
  // The unique_ptr takes over the object pfnCreate returns, so it is deleted when the test ends.
  std::unique_ptr<cSequence> s(tool->pfnCreate());
  s->makeName();
  // The name made for the sequence lacks the "seq" prefix under which the tool is looked up.
  EXPECT_STREQ(s->strName, "RivalChallengeTest");
}

}  // namespace
