// The story progress against a small rival table of three story courses and one off the
// story: battle results and conquests as a sequence of battles, the choice of the next rival
// under every rule, the final course's opening, the veiled set, and the story counter's clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameSession.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/StoryRoles.h"
#include "game/playerdata/Player.h"
#include "game/tests/fakes/StoryFakes.h"

namespace {

using story_fakes::StoryWorld;

class StoryStatus : public ::testing::Test {
protected:
  void SetUp() override {
    world_ = std::make_unique<StoryWorld>();
    story_fakes::FakeRivalTable& t = world_->rivals;
    // Course 0, the home course: two rivals, then its master.
    t.add("A0", 0);
    t.add("A1", 0);
    t.add("HOME_MASTER", 0, 0x40);
    // Course 1: the pass course's Ozmar (an unlock rule of the other kind), Lunvar, one more.
    t.add("PASS_OZMAR", 1, 0x80);
    t.add("PASS_LUNVAR", 1, 0x40);
    t.add("P2", 1);
    // Course 7, the final course: all four with unlock rules.
    t.add("FINAL_DRAVIK", 7, 0x40);
    t.add("FINAL_OZMAR", 7, 0x40);
    t.add("FINAL_CORTAIN", 7, 0x40);
    t.add("FINAL_BRAVEL", 7, 0xC0);
    // Course 8, off the story.
    t.add("H0", 8);
    session_ = std::make_unique<cGameSession>();
    session_->pPlayer = new cPlayer();  // the session deletes it
    record_ = &session_->pPlayer->playerData;
  }
  void TearDown() override {
    session_.reset();
    world_.reset();
  }

  int32_t word(const char* key) const {
    const cRivalData* r = world_->rivals.findRivalRecord(key);
    EXPECT_NE(r, nullptr) << key;
    return r != nullptr ? static_cast<int32_t>(r->ulRivalID) : -1;
  }
  // Sets a rival's cell by hand: its result and veiled bit.
  void set(const char* key, uint32_t result, bool veiled = false) {
    const cRivalData* r = world_->rivals.findRivalRecord(key);
    ASSERT_NE(r, nullptr) << key;
    const uint32_t shift = 4u * r->getOrdinal();
    uint32_t& w = status_.aulStatus[r->getCourseIndex()];
    w = (w & ~(0xFu << shift)) | ((result | (veiled ? 8u : 0u)) << shift);
  }

  std::unique_ptr<StoryWorld> world_;
  std::unique_ptr<cGameSession> session_;
  cPlayerData* record_ = nullptr;
  cRivalBattleStatus status_;
};

TEST_F(StoryStatus, AFreshStatusHasNothingAndNoCourseNewlyConquered) {
  for (uint32_t w : status_.aulStatus) EXPECT_EQ(w, 0u);
  EXPECT_EQ(status_.ulConqueredMask, 0u);
  EXPECT_EQ(status_.slNewlyConquered, -1);
  EXPECT_EQ(status_.getBattleResult("A0"), 0);
  EXPECT_FALSE(status_.isVeiledRival("FINAL_BRAVEL"));
}

// One play's battles in order: each row the battle, the result it gives, the course newly
// conquered and the conquered mask after it.
TEST_F(StoryStatus, BattleResultsAndConquestsOverASequenceOfBattles) {
  struct Step {
    const char* key;
    bool won;
    int32_t result;
    int32_t newly;
    uint32_t mask;
  };
  const std::vector<Step> steps = {
      {"A0", false, 1, -1, 0x0},           // a first loss
      {"A0", false, 1, -1, 0x0},           // another loss stays a loss
      {"A0", true, 2, -1, 0x0},            // a win after losses; A1 not won yet
      {"A0", false, 2, -1, 0x0},           // a loss keeps the win
      {"A1", true, 2, 0, 0x1},             // the home course counts one fewer: conquered
      {"HOME_MASTER", true, 2, -1, 0x1},   // the master's win checks nothing
      {"A1", true, 3, -1, 0x1},            // a second win checks nothing
      {"A1", false, 3, -1, 0x1},           // and a loss keeps it
      {"PASS_OZMAR", true, 2, -1, 0x1},    // the pass course counts all three
      {"PASS_LUNVAR", true, 2, -1, 0x1},
      {"NOBODY", true, -1, -1, 0x1},       // not in the table
      {"P2", true, 2, 1, 0x3},
      {"H0", true, 2, 8, 0x103},           // a course off the story is conquered alike
  };
  for (const Step& s : steps) {
    EXPECT_EQ(status_.setBattleResult(s.key, s.won), s.result) << s.key;
    EXPECT_EQ(status_.slNewlyConquered, s.newly) << s.key;
    EXPECT_EQ(status_.ulConqueredMask, s.mask) << s.key;
  }
  // The cells: A0 at bits 0-3, A1 at 4-7, the master at 8-11 of course 0's word.
  EXPECT_EQ(status_.aulStatus[0], 0x232u);
  EXPECT_EQ(status_.aulStatus[1], 0x222u);
}

TEST_F(StoryStatus, ABattleKeepsTheCellsOtherBits) {
  set("A0", 0, true);
  status_.aulStatus[0] |= 0x4u;  // bit 2, which the story never changes
  EXPECT_EQ(status_.setBattleResult("A0", true), 2);
  EXPECT_EQ(status_.aulStatus[0], 0xEu);
  EXPECT_TRUE(status_.isVeiledRival("A0"));
}

TEST_F(StoryStatus, TheMastersWinNeverConquersTheHomeCourse) {
  set("A0", 2);
  set("A1", 2);
  EXPECT_EQ(status_.setBattleResult("HOME_MASTER", true), 2);
  EXPECT_EQ(status_.ulConqueredMask, 0u);
  EXPECT_EQ(status_.slNewlyConquered, -1);
}

TEST_F(StoryStatus, UnknownKeysReadAsMinusOneAndChangeNothing) {
  status_.setVeiledRival("NOBODY", true);
  status_.setVeiledRival(nullptr, true);
  for (uint32_t w : status_.aulStatus) EXPECT_EQ(w, 0u);
  EXPECT_EQ(status_.getBattleResult("NOBODY"), -1);
  EXPECT_EQ(status_.getBattleResult(nullptr), -1);
  EXPECT_FALSE(status_.isVeiledRival("NOBODY"));
  EXPECT_EQ(status_.getBattleResult(12, 0), -1);
  EXPECT_EQ(status_.getBattleResult(0, 8), -1);
}

TEST_F(StoryStatus, InitVeilsTheVeiledSetThatTheTableHolds) {
  set("A0", 2);
  status_.ulConqueredMask = 0x5;
  status_.slNewlyConquered = 2;
  status_.init(true);
  // Of the twelve, the table holds the home master, Lunvar and the final four.
  EXPECT_EQ(status_.aulStatus[0], 0x800u);
  EXPECT_EQ(status_.aulStatus[1], 0x080u);
  EXPECT_EQ(status_.aulStatus[7], 0x8888u);
  EXPECT_EQ(status_.aulStatus[8], 0u);
  EXPECT_EQ(status_.ulConqueredMask, 0u);
  EXPECT_EQ(status_.slNewlyConquered, 2);  // init leaves it

  status_.ulConqueredMask = 0x5;
  set("A0", 3);
  status_.initDisparity();
  EXPECT_EQ(status_.aulStatus[0], 0x800u);
  EXPECT_EQ(status_.ulConqueredMask, 0x5u);  // kept

  status_.init(false);
  for (uint32_t w : status_.aulStatus) EXPECT_EQ(w, 0u);

  status_.setVeiledRival("P2", true);
  EXPECT_TRUE(status_.isVeiledRival("P2"));
  status_.setVeiledRival("P2", false);
  EXPECT_FALSE(status_.isVeiledRival("P2"));
}

// The next rival after a given one, for every rule: each case its story counter, the cells and
// conquests before, the rival faced last, the rival chosen and the rivals veiled afterwards.
TEST_F(StoryStatus, TheNextRivalUnderEachRule) {
  struct Cell {
    const char* key;
    uint32_t result;
    bool veiled;
  };
  struct Case {
    const char* what;
    int16_t counter;
    std::vector<Cell> cells;
    uint32_t mask;
    const char* after;
    const char* chosen;
    std::vector<const char*> veiledAfter;
  };
  const std::vector<Case> cases = {
      {"played again: the next not beaten", 5, {}, 0, "A0", "A1", {}},
      {"played again: beaten ones passed, wrapping", 5, {{"A1", 2, false}}, 0, "A0", "A0", {}},
      {"played again: veiled rivals too", 5, {{"PASS_LUNVAR", 0, true}}, 0, "PASS_OZMAR", "PASS_LUNVAR",
       {"PASS_LUNVAR"}},
      {"played again: a conquered course is not passed over", 5, {{"A0", 2, false}}, 0x1, "A0", "A1", {}},
      {"a conquered course is passed over", 0, {}, 0x1, "A0", "PASS_OZMAR", {}},
      {"a lost rival is chosen though veiled", 0, {{"PASS_LUNVAR", 1, true}}, 0, "PASS_OZMAR", "PASS_LUNVAR",
       {"PASS_LUNVAR"}},
      {"a veiled rival waits for those before it", 0, {{"PASS_LUNVAR", 0, true}}, 0, "PASS_OZMAR", "P2",
       {"PASS_LUNVAR"}},
      {"and comes once they are beaten, unveiled", 0, {{"PASS_OZMAR", 2, false}, {"PASS_LUNVAR", 0, true}}, 0,
       "PASS_OZMAR", "PASS_LUNVAR", {}},
      {"an unveiled rival with a rule comes", 0, {}, 0, "PASS_OZMAR", "PASS_LUNVAR", {}},
      {"a veiled rival at position 0 comes, unveiled", 0,
       {{"PASS_OZMAR", 0, true}, {"PASS_LUNVAR", 2, false}, {"P2", 2, false}}, 0, "PASS_LUNVAR", "PASS_OZMAR",
       {}},
      {"beaten rivals are passed over to the next course", 0,
       {{"PASS_OZMAR", 2, false}, {"PASS_LUNVAR", 2, false}, {"P2", 3, false}}, 0, "PASS_OZMAR", "FINAL_OZMAR", {}},
      {"the final course closed: on to the first course", 0,
       {{"FINAL_DRAVIK", 0, true}, {"FINAL_OZMAR", 0, true}, {"FINAL_CORTAIN", 0, true}, {"FINAL_BRAVEL", 0, true}},
       0, "FINAL_BRAVEL", "A0", {"FINAL_DRAVIK", "FINAL_OZMAR", "FINAL_CORTAIN", "FINAL_BRAVEL"}},
      {"Dravik once the first seven courses are conquered", 0,
       {{"FINAL_DRAVIK", 0, true}, {"FINAL_OZMAR", 0, true}}, 0x7F, "FINAL_BRAVEL", "FINAL_DRAVIK",
       {"FINAL_OZMAR"}},
      {"not while one of them is open", 0, {{"FINAL_DRAVIK", 0, false}, {"FINAL_OZMAR", 0, true}}, 0x3F,
       "FINAL_BRAVEL", "FINAL_CORTAIN", {"FINAL_OZMAR"}},
      {"Ozmar once the pass course's Ozmar is beaten", 0,
       {{"PASS_OZMAR", 3, false}, {"FINAL_DRAVIK", 0, true}, {"FINAL_OZMAR", 0, true}}, 0, "FINAL_BRAVEL",
       "FINAL_OZMAR", {"FINAL_DRAVIK"}},
      {"the home master is passed over", 0, {{"A0", 2, false}, {"A1", 2, false}}, 0, "A1", "PASS_OZMAR", {}},
      {"a rival off the story starts the story again", 0, {}, 0, "H0", "A0", {}},
  };
  for (const Case& c : cases) {
    status_ = cRivalBattleStatus();
    for (const Cell& cell : c.cells) set(cell.key, cell.result, cell.veiled);
    status_.ulConqueredMask = c.mask;
    record_->storyRounds = c.counter;
    session_->slRivalWord = -1;
    const cRivalData* next = status_.getNextRival(word(c.after));
    ASSERT_NE(next, nullptr) << c.what;
    EXPECT_STREQ(next->szRivalName, c.chosen) << c.what;
    EXPECT_EQ(session_->slRivalWord, static_cast<int32_t>(next->ulRivalID)) << c.what;
    std::vector<std::string> veiled, expected;
    for (const cRivalData& r : world_->rivals.records) {
      if (status_.isVeiledRival(r.szRivalName)) veiled.emplace_back(r.szRivalName);
    }
    for (const char* k : c.veiledAfter) expected.emplace_back(k);
    EXPECT_EQ(veiled, expected) << c.what;
  }
}

TEST_F(StoryStatus, WithEveryCoursePassedOverTheFirstRecordComes) {
  status_.ulConqueredMask = 0x83;  // the three story courses
  record_->storyRounds = 0;
  const cRivalData* next = status_.getNextRival(word("P2"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next, world_->rivals.getRivalRecord(0));
  EXPECT_EQ(session_->slRivalWord, -1);  // nothing chosen

  // Every rival beaten and nothing conquered ends the same way.
  status_ = cRivalBattleStatus();
  for (const cRivalData& r : world_->rivals.records) set(r.szRivalName, 2);
  EXPECT_EQ(status_.getNextRival(word("A0")), world_->rivals.getRivalRecord(0));
}

TEST_F(StoryStatus, TheStoryCounterIsClampedIntoTheRecord) {
  struct Case {
    int16_t stored;
    int16_t after;
    int32_t returned;  // by updateConqueredTable, which returns a counter above 0
  };
  const std::vector<Case> cases = {{150, 99, 99}, {99, 99, 99}, {1, 1, 1}, {-5, 0, -1}, {0, 0, -1}};
  for (const Case& c : cases) {
    record_->storyRounds = c.stored;
    EXPECT_EQ(status_.updateConqueredTable(), c.returned) << c.stored;
    EXPECT_EQ(record_->storyRounds, c.after) << c.stored;
    record_->storyRounds = c.stored;
    status_.getNextRival(word("A0"));
    EXPECT_EQ(record_->storyRounds, c.after) << c.stored;
  }
}

TEST_F(StoryStatus, UpdateConqueredTableOpensTheFinalCourse) {
  constexpr int32_t kNonzero = INT32_MIN;
  struct Case {
    const char* what;
    int16_t counter;
    uint32_t passOzmar;
    uint32_t finalRival;
    int32_t returned;
    bool finalOpen;   // the final course's Ozmar and Cortain unveiled
    bool masterOpen;  // the home master unveiled
  };
  const std::vector<Case> cases = {
      {"a story played again changes nothing", 3, 2, 2, 3, false, false},
      {"nothing beaten", 0, 0, 0, -1, false, false},
      {"the final rival lost to", 0, 1, 1, 0, false, false},
      {"the pass Ozmar beaten opens the final course", 0, 2, 0, -1, true, false},
      {"the final rival beaten opens the master", 0, 3, 3, kNonzero, true, true},
  };
  for (const Case& c : cases) {
    status_.init(true);
    set("PASS_OZMAR", c.passOzmar);
    set("FINAL_BRAVEL", c.finalRival, true);
    record_->storyRounds = c.counter;
    const int32_t returned = status_.updateConqueredTable();
    if (c.returned == kNonzero) {
      EXPECT_NE(returned, 0) << c.what;
    } else {
      EXPECT_EQ(returned, c.returned) << c.what;
    }
    EXPECT_EQ(!status_.isVeiledRival("FINAL_OZMAR"), c.finalOpen) << c.what;
    EXPECT_EQ(!status_.isVeiledRival("FINAL_CORTAIN"), c.finalOpen) << c.what;
    EXPECT_EQ(!status_.isVeiledRival("HOME_MASTER"), c.masterOpen) << c.what;
    EXPECT_TRUE(status_.isVeiledRival("FINAL_DRAVIK")) << c.what;
  }
}

TEST_F(StoryStatus, WithoutAFinalRivalUpdateConqueredTableGivesZero) {
  cStoryRoles roles = story_fakes::kTestRoles;
  roles.aszKey[cStoryRoles::kROLE_FINAL_RIVAL] = "NOT_IN_THE_TABLE";
  cStoryRoles::install(&roles);
  record_->storyRounds = 0;
  status_.init(true);
  set("PASS_OZMAR", 2);
  EXPECT_EQ(status_.updateConqueredTable(), 0);
  EXPECT_FALSE(status_.isVeiledRival("FINAL_OZMAR"));  // opened all the same
  EXPECT_TRUE(status_.isVeiledRival("HOME_MASTER"));
}

TEST_F(StoryStatus, WithoutARivalTableNothingIsChosen) {
  iRivalTable::install(nullptr);
  EXPECT_EQ(status_.getNextRival(0), nullptr);
  EXPECT_EQ(status_.setBattleResult("A0", true), -1);
  EXPECT_EQ(status_.updateConqueredTable(), 0);
}

// The default cast names the data tree's courses, home first; its keys name the course.
TEST(StoryRoles, TheDefaultTableNamesTheHomeCourseFirstAndTwelveDistinctVeiledRoles) {
  const cStoryRoles& roles = cStoryRoles::get();
  EXPECT_EQ(&roles, &cStoryRoles::kDefault);
  ASSERT_GT(roles.getStoryCourseCount(), 0);
  EXPECT_STREQ(roles.aszStoryOrder[0], roles.szHomeCourse);
  std::vector<std::string> veiled;
  for (cStoryRoles::ROLE r : cStoryRoles::kVeiledSet) veiled.emplace_back(roles.getKey(r));
  std::sort(veiled.begin(), veiled.end());
  EXPECT_EQ(std::unique(veiled.begin(), veiled.end()), veiled.end());
  EXPECT_EQ(roles.getKey(cStoryRoles::kROLE_COUNT), nullptr);
  EXPECT_EQ(cStoryRoles::findCourse(roles.szHomeCourse), -1);  // no course table installed
}

TEST(StoryRoles, StoryPositionsAndCoursesMapOntoEachOther) {
  StoryWorld world;
  const cStoryRoles& roles = cStoryRoles::get();
  EXPECT_EQ(roles.getStoryCourseCount(), 3);
  const int32_t courses[3] = {0, 1, 7};
  for (int32_t p = 0; p < 3; ++p) {
    EXPECT_EQ(roles.getStoryCourse(p), courses[p]);
    EXPECT_EQ(roles.getStoryPosition(courses[p]), p);
  }
  EXPECT_EQ(roles.getStoryPosition(2), -1);  // off the story
  EXPECT_EQ(roles.getStoryCourse(3), -1);
  EXPECT_EQ(roles.getStoryCourse(-1), -1);
  EXPECT_TRUE(roles.isHomeCourse(0));
  EXPECT_FALSE(roles.isHomeCourse(1));
  EXPECT_FALSE(roles.isHomeCourse(9));
}

}  // namespace
