// The story's rival select on the data tree's own tables: the course and rival tables its
// writer makes, the story's role table in force, a player's status as the game entry leaves it,
// the select run frame by frame under a sequence manager on the 2D layer until its countdown
// decides. What a new player is offered and what a later round offers, and the course choice's
// resource given back once the select has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "files/FileManager.h"
#include "game/app/AppModules.h"
#include "game/app/GameSession.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/Sequence.h"
#include "game/app/StoryRoles.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/RivalDB.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/story/SeqRivalSelect.h"
#include "game/story/StoryProgress.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "tools/mkgamedata/GameTables.h"

namespace {

class RivalSelectOnTheDataTree : public vostlayer_test::VostScreenFixture {
public:
  static constexpr int32_t kFrameMs = 50;
  void SetUp() override {
    VostScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& [path, bytes] : mkgamedata::gameTables()) {
      ASSERT_FALSE(dir_.write("data/" + path, std::vector<unsigned char>(bytes.begin(), bytes.end())).empty()) << path;
    }
    courses_.reset(cCourseDB_Dynamic::create());
    rivals_.reset(cRivalDB_Dynamic::create());
    ASSERT_GT(rivals_->getRivalCount(), 0);
    session_ = std::make_unique<cGameSession>();
    session_->initialize();
    // A new player's status, as the game entry resets the player data with the tables loaded.
    player().rivalStatus.init(true);
    player().storyRounds = 0;
    manager_->makeVostTopBar();
    manager_->makeVostGuide();
  }
  void TearDown() override {
    seqs_.reset();
    cSequenceManager::_pInstance = nullptr;
    session_.reset();
    rivals_.reset();
    courses_.reset();
    VostScreenFixture::TearDown();
  }
  cPlayerData& player() { return session_->pPlayer->playerData; }
  const cRivalData& rival(const char* key) const {
    const cRivalData* r = rivals_->get(key);
    EXPECT_NE(r, nullptr) << key << " is not in the data tree's rival table";
    static const cRivalData none{};
    return r != nullptr ? *r : none;
  }
  seqRivalSelect* select() const {
    return seqs_ != nullptr ? dynamic_cast<seqRivalSelect*>(seqs_->getSequence(slot_)) : nullptr;
  }
  void start() {
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
    cSequenceManager::_pInstance = seqs_.get();
    slot_ = seqs_->regist(new seqRivalSelect(false), -1, true);
    step();  // its create and first tick: the course list is built
  }
  void step() {
    advance(kFrameMs);
    if (seqRivalSelect* s = select()) {
      result_ = s->slResult;
      if (s->pRivalSelector != nullptr && offered_.empty()) {
        for (int32_t i = 0; i < s->pRivalSelector->getSize(); ++i) {
          const auto* item = s->pRivalSelector->getItem(i);
          if (item->bEnable) offered_.emplace_back(item->pData->szRivalName);
        }
      }
    }
    seqs_->routine(false);
    if (gorlan::FileManager::_pInstance != nullptr) gorlan::FileManager::_pInstance->execute();
    manager_->ServerPostExec();
    manager_->update();
  }
  // Frames until the select has ended (its countdown decides for the cursors).
  void runOut() {
    for (int f = 0; f < 2000 && select() != nullptr; ++f) step();
    ASSERT_EQ(select(), nullptr) << "the select never ended";
  }
  // The courses the course list offers, in its order, by their course-table names.
  std::vector<std::string> offeredCourses() const {
    std::vector<std::string> names;
    const RivalCourseSelector* list = select() != nullptr ? select()->pCourseSelector : nullptr;
    for (int32_t i = 0; list != nullptr && i < list->getSize(); ++i) {
      if (list->getItem(i)->bEnable) names.emplace_back(list->getItem(i)->pData->szIdentifier);
    }
    return names;
  }
  std::string cursorCourse() const {
    const RivalCourseSelector* list = select() != nullptr ? select()->pCourseSelector : nullptr;
    const cCourseData* c = list != nullptr ? list->getCurrentData() : nullptr;
    return c != nullptr ? c->szIdentifier : "<none>";
  }

  std::unique_ptr<cCourseDB> courses_;
  std::unique_ptr<cRivalDB_Dynamic> rivals_;
  std::unique_ptr<cGameSession> session_;
  cAppModules modules_;
  std::unique_ptr<cSequenceManager> seqs_;
  int32_t slot_ = -1;
  int32_t result_ = 99;
  std::vector<std::string> offered_;  // the rival list's choosable rivals
};

// The story's first and final rivals are the data tree's, and its role table names the same
// final rival, so that a new player's status veils the rival the story ends with.
TEST(StoryCast, TheFirstAndFinalRivalsAreTheDataTreesAndTheRolesNameTheSameFinalRival) {
  const std::vector<std::string> names = mkgamedata::rivalNames();
  for (const char* key : {story::kFirstRivalKey, story::kFinalRivalKey}) {
    EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << key;
  }
  EXPECT_STREQ(cStoryRoles::kDefault.getKey(cStoryRoles::kROLE_FINAL_RIVAL), story::kFinalRivalKey);
}

// A new player: the final rival's course is not offered, the course choice starts on the
// first rival's course, its rivals are offered with the first rival under the cursor, and the
// countdown's decision races the first rival.
TEST_F(RivalSelectOnTheDataTree, ANewPlayerIsOfferedTheFirstRivalsAndNotTheFinalOne) {
  const cRivalData& first = rival(story::kFirstRivalKey);
  const cRivalData& closing = rival(story::kFinalRivalKey);
  EXPECT_TRUE(player().rivalStatus.isVeiledRival(story::kFinalRivalKey)) << "a new player's final rival is veiled";
  start();
  ASSERT_NE(select(), nullptr);
  const std::vector<std::string> courses = offeredCourses();
  const std::string finalCourse = courses_->getCourse(closing.getCourseIndex())->szIdentifier;
  const std::string firstCourse = courses_->getCourse(first.getCourseIndex())->szIdentifier;
  EXPECT_TRUE(std::find(courses.begin(), courses.end(), finalCourse) == courses.end())
      << "the final rival's course " << finalCourse << " is offered";
  EXPECT_EQ(cursorCourse(), firstCourse) << "the course choice starts on the first rival's course";
  runOut();
  if (HasFatalFailure()) return;
  ASSERT_FALSE(offered_.empty());
  EXPECT_EQ(offered_.front(), story::kFirstRivalKey);
  EXPECT_TRUE(std::find(offered_.begin(), offered_.end(), story::kFinalRivalKey) == offered_.end());
  EXPECT_EQ(result_, static_cast<int32_t>(first.ulRivalID)) << "the first race is against the first rival";
  EXPECT_NE(result_, static_cast<int32_t>(closing.ulRivalID));
}

// From the second round on (the round's end clears the status without veils) the final rival's
// course is offered like any other, and its rival can be chosen.
TEST_F(RivalSelectOnTheDataTree, ALaterRoundOffersTheFinalRival) {
  player().storyRounds = 1;
  player().rivalStatus.init(false);
  const cRivalData& closing = rival(story::kFinalRivalKey);
  start();
  ASSERT_NE(select(), nullptr);
  const std::vector<std::string> courses = offeredCourses();
  const std::string finalCourse = courses_->getCourse(closing.getCourseIndex())->szIdentifier;
  EXPECT_TRUE(std::find(courses.begin(), courses.end(), finalCourse) != courses.end()) << finalCourse << " is not offered";
  // The course choice starts on the first course of the display order that has a rival: the
  // final rival's circuit.
  EXPECT_EQ(cursorCourse(), finalCourse);
  runOut();
  if (HasFatalFailure()) return;
  EXPECT_EQ(result_, static_cast<int32_t>(closing.ulRivalID));
}

// The course choice's menu, title string and course effect each hold a user of its resource;
// once the select has ended none is left, so the resource is freed.
TEST_F(RivalSelectOnTheDataTree, TheEndedSelectLeavesNoUserOfTheCourseResource) {
  start();
  for (int f = 0; f < 20 && select() != nullptr && select()->pCourseEffect == nullptr; ++f) step();
  ASSERT_NE(select(), nullptr);
  ASSERT_NE(select()->pCourseEffect, nullptr) << "the course choice never came";
  runOut();
  if (HasFatalFailure()) return;
  // A look of its own: a resource no longer held loads afresh with this one user.
  cVostData* data = manager_->getDatabase()->find(VOST_GAMEPATH("CRS000_course_m_R8"));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->slUsers, 1) << "users besides this look";
  manager_->getDatabase()->erase(data);
}

}  // namespace
