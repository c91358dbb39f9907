// The rival scenes' conditions: the copies update takes from the session (the player record,
// the current car, the last race's counts through the player's car program and the gap), the
// car predicates, the condition names, the story results by key and the conquered courses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/RivalSceneHelper.h"
#include "game/playerdata/Player.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/fakes/StoryFakes.h"

namespace {

using story_fakes::CountingProgram;
using story_fakes::StoryWorld;

class SceneHelper : public ::testing::Test {
protected:
  void SetUp() override {
    world_ = std::make_unique<StoryWorld>();
    world_->rivals.add("R0", 0);
    world_->rivals.add("R1", 0);
    world_->rivals.add("R2", 1);
    world_->rivals.add("R3", 7);
    // The helper's copies are player records like the player's own, counted as made.
    made_ = 0;
    iPlayerRecord::Makers makers;
    makers.newRecord = []() -> iPlayerRecord* {
      ++made_;
      return new cPlayerData();
    };
    iPlayerRecord::installMakers(makers);  // the world puts back the one it found
    session_ = std::make_unique<cGameSession>();
    player_ = new cPlayer();
    session_->pPlayer = player_;  // the session deletes it
    record_ = &player_->playerData;
  }
  void TearDown() override {
    helper_.reset();
    session_.reset();
    world_.reset();
  }
  // The player's current car: slot 0 while the garage is empty.
  cCarSpec& car() { return *player_->getCurrentCar(); }
  // The player's battle results, set in the session's record and copied.
  void results(const std::vector<std::pair<const char*, bool>>& battles) {
    for (const auto& [key, won] : battles) record_->rivalStatus.setBattleResult(key, won);
    helper_->update(false, false);
  }
  // A race whose local slot holds a program of the given kind and counts.
  void race(int32_t kind, int32_t wallHits, int32_t collisions, uint32_t conditions, float gap) {
    session_->pRace = new cRace(0);
    auto* program = new CountingProgram();
    program->slKind = kind;
    program->wallHits = wallHits;
    program->collisions = collisions;
    program->conditions = conditions;
    session_->pRace->apActor[0] = new cActor(nullptr, program);
    session_->pRace->fGap = gap;
  }

  static inline int made_ = 0;
  std::unique_ptr<StoryWorld> world_;
  std::unique_ptr<cGameSession> session_;
  cPlayerData* record_ = nullptr;
  cPlayer* player_ = nullptr;
  std::unique_ptr<cRivalSceneHelper> helper_ = std::make_unique<cRivalSceneHelper>();
};

TEST_F(SceneHelper, ANewHelperReadsAsAZeroedRecordAndCar) {
  EXPECT_EQ(helper_->getPlayerData(), nullptr);
  const cCarSpec& c = helper_->getCurrentCarSpec();
  EXPECT_EQ(c.nCarID, 0);
  EXPECT_EQ(c.partsInfo[0], 0);
  EXPECT_EQ(helper_->getLastStage(), -1);
  EXPECT_EQ(helper_->getLastStageResult(), 0);
  EXPECT_FALSE(helper_->isPlayerFemale());
  EXPECT_EQ(helper_->getTuneCount(), 0);
  EXPECT_FALSE(helper_->haveBattledStage("R0"));
  EXPECT_TRUE(helper_->haveNotBattledStage("R0"));
  EXPECT_EQ(helper_->getWonRivalCount(), 0);
}

TEST_F(SceneHelper, UpdateCopiesTheRecordAndTheCar) {
  record_->drvFlags = 1;
  car().nCarID = 0x0203;
  helper_->update(false, true);
  ASSERT_NE(helper_->getPlayerData(), nullptr);
  EXPECT_NE(helper_->getPlayerData(), record_);
  EXPECT_TRUE(helper_->isPlayerFemale());
  EXPECT_EQ(helper_->getCurrentCarSpec().nCarID, 0x0203);
  EXPECT_TRUE(helper_->getSceneFlag());
  // Later changes of the player's are not the helper's until the next update.
  record_->drvFlags = 2;
  car().nCarID = 0x0001;
  EXPECT_TRUE(helper_->isPlayerFemale());
  EXPECT_EQ(helper_->getCurrentCarSpec().nCarID, 0x0203);
  helper_->update(false, false);
  EXPECT_FALSE(helper_->isPlayerFemale());  // bit 0 only
  EXPECT_EQ(helper_->getCurrentCarSpec().nCarID, 0x0001);
  EXPECT_FALSE(helper_->getSceneFlag());
  EXPECT_EQ(made_, 1);  // one copy, refilled
}

TEST_F(SceneHelper, TheRaceCountsComeFromThePlayersCarProgramOnly) {
  struct Case {
    const char* what;
    bool withRace;
    bool makeRace;
    int32_t kind;
    int32_t wallHits, collisions;
    float distance;
  };
  const std::vector<Case> cases = {
      {"the player's car", true, true, 2, 4, 2, 12.5f},
      {"another program", true, true, 1, 0, 0, 0.0f},
      {"no race asked for", false, true, 2, 0, 0, 0.0f},
      {"no race", true, false, 2, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    // Counts of an earlier update must not stay behind.
    race(2, 9, 9, 0xF, 99.0f);
    helper_->update(true, false);
    ASSERT_EQ(helper_->getWallHitCount(), 9);
    delete session_->pRace;
    session_->pRace = nullptr;

    if (c.makeRace) race(c.kind, 4, 2, 0x15, 12.5f);  // bit 4 is no condition
    helper_->update(c.withRace, false);
    EXPECT_EQ(helper_->getWallHitCount(), c.wallHits) << c.what;
    EXPECT_EQ(helper_->getCollidedRivalCount(), c.collisions) << c.what;
    EXPECT_EQ(helper_->getRivalDistance(), c.distance) << c.what;
    const bool counted = c.wallHits != 0;
    EXPECT_EQ(helper_->isSucceeded("JUMP_PASSWORD"), counted) << c.what;
    EXPECT_FALSE(helper_->isSucceeded("ATTACK_GUTTER")) << c.what;
    EXPECT_EQ(helper_->isSucceeded("ATTACK_PLAYER"), counted) << c.what;
    EXPECT_FALSE(helper_->isSucceeded("ATTACK_RIVAL")) << c.what;
    delete session_->pRace;
    session_->pRace = nullptr;
  }
}

TEST_F(SceneHelper, TheConditionNames) {
  struct Case {
    const char* name;
    uint32_t bit;  // 0: no bit answers it
  };
  const std::vector<Case> cases = {
      {"JUMP_PASSWORD", 0x1}, {"ATTACK_GUTTER", 0x2}, {"ATTACK_PLAYER", 0x4}, {"ATTACK_RIVAL", 0x8},
      {"JUMP_", 0},           {"JUMP_PASS", 0},       {"JUMP_PASSWORDS", 0},  {"jump_PASSWORD", 0},
      {"ATTACK_", 0},         {"ATTACK_GUTTERS", 0},  {"", 0},
  };
  for (const Case& c : cases) {
    for (uint32_t flags = 0; flags < 16; ++flags) {
      race(2, 0, 0, flags, 0.0f);
      helper_->update(true, false);
      EXPECT_EQ(helper_->isSucceeded(c.name), (flags & c.bit) != 0) << c.name << " " << flags;
      delete session_->pRace;
      session_->pRace = nullptr;
    }
  }
  EXPECT_FALSE(helper_->isSucceeded(nullptr));
}

TEST_F(SceneHelper, DistanceRangeIsInclusive) {
  race(2, 0, 0, 0, 40.0f);
  helper_->update(true, false);
  struct Case {
    float low, high;
    bool in;
  };
  for (const Case& c : std::vector<Case>{{40, 100, true}, {0, 40, true}, {40.01f, 100, false}, {-10, 39.99f, false},
                                         {100, 0, false}}) {
    EXPECT_EQ(helper_->isInDistanceRange(c.low, c.high), c.in) << c.low << ".." << c.high;
  }
}

TEST_F(SceneHelper, TuningCounters) {
  struct Case {
    uint32_t levels[5];
    bool complete;
    int32_t sum;
  };
  const std::vector<Case> cases = {
      {{7, 7, 7, 7, 7}, true, 35}, {{7, 7, 7, 7, 6}, false, 34}, {{6, 7, 7, 7, 7}, false, 34},
      {{0, 0, 0, 0, 0}, false, 0}, {{1, 2, 3, 4, 5}, false, 15},
  };
  const cCarSpec::TUNE_FIELD fields[5] = {cCarSpec::kTUNE_ENGINE, cCarSpec::kTUNE_BODY, cCarSpec::kTUNE_FOOTWORK,
                                          cCarSpec::kTUNE_EXHAUST, cCarSpec::kTUNE_ELECTRICAL};
  for (const Case& c : cases) {
    car().Tune = 0x8000;  // the mission bit is no tuning counter
    for (int i = 0; i < 5; ++i) car().setLevel(fields[i], c.levels[i]);
    helper_->update(false, false);
    EXPECT_EQ(helper_->isTuningCourseComplete(), c.complete) << c.sum;
    EXPECT_EQ(helper_->getTuneCount(), c.sum);
  }
}

TEST_F(SceneHelper, PartsListStopsAtItsEndMarkAndAfter32Entries) {
  for (uint16_t& p : car().partsInfo) p = 0x1111;
  car().partsInfo[0] = 0x1001;
  car().partsInfo[3] = 0xFF00;
  car().partsInfo[4] = 0x2002;  // behind the end mark
  helper_->update(false, false);
  EXPECT_TRUE(helper_->isPartsEquipped(0x1001));
  EXPECT_TRUE(helper_->isPartsEquipped(0x1111));
  EXPECT_FALSE(helper_->isPartsEquipped(0x2002));
  EXPECT_FALSE(helper_->isPartsEquipped(0xFF00));

  // A full list without an end mark: all 32 searched, and no further.
  for (int i = 0; i < cCarSpec::kPartsMax; ++i) car().partsInfo[i] = static_cast<uint16_t>(0x3000 + i);
  helper_->update(false, false);
  EXPECT_TRUE(helper_->isPartsEquipped(0x3000));
  EXPECT_TRUE(helper_->isPartsEquipped(0x301F));
  EXPECT_FALSE(helper_->isPartsEquipped(0x3020));
}

TEST_F(SceneHelper, ChargerBits) {
  struct Case {
    uint32_t flags;
    bool turbo, super;
  };
  for (const Case& c : std::vector<Case>{{0, false, false}, {0x10000, true, false}, {0x20000, false, true},
                                         {0x30000, true, true}, {0xFFFCFFFFu, false, false}}) {
    car().CarFlags = c.flags;
    helper_->update(false, false);
    EXPECT_EQ(helper_->isPlayerCarTurbo(), c.turbo) << std::hex << c.flags;
    EXPECT_EQ(helper_->isPlayerCarSuperCharged(), c.super) << std::hex << c.flags;
  }
}

TEST_F(SceneHelper, AeroPartsAreCountedByTheirTypeForThisCar) {
  car().nCarID = 0x0102;
  const uint16_t parts[] = {0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0xFF00, 0x1008};
  std::memcpy(car().partsInfo, parts, sizeof parts);
  auto& types = world_->parts.types;
  types[{0x0102, 0x1001}] = 4;
  types[{0x0102, 0x1002}] = 5;
  types[{0x0102, 0x1003}] = 6;
  types[{0x0102, 0x1004}] = 7;
  types[{0x0102, 0x1005}] = 8;
  types[{0x0102, 0x1006}] = 9;
  types[{0x0999, 0x1007}] = 5;  // another car's part: unknown for this one
  types[{0x0102, 0x1008}] = 5;  // behind the end mark
  helper_->update(false, false);
  EXPECT_EQ(helper_->getAeroPartCount(), 4);
  car().nCarID = 0x0777;  // a car the table does not know
  helper_->update(false, false);
  EXPECT_EQ(helper_->getAeroPartCount(), 0);
  iCarTable::install(nullptr);
  EXPECT_EQ(helper_->getAeroPartCount(), 0);
}

TEST_F(SceneHelper, StagePredicatesByKey) {
  results({{"R0", false}, {"R1", true}, {"R2", true}, {"R2", true}});
  struct Case {
    const char* key;
    bool battled, notBattled, lost, notWon, won;
  };
  const std::vector<Case> cases = {
      {"R0", true, false, true, true, false},     // lost
      {"R1", true, false, false, false, true},    // won once
      {"R2", true, false, false, false, true},    // won again
      {"R3", false, true, false, true, false},    // never battled
      {"NOBODY", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(helper_->haveBattledStage(c.key), c.battled) << c.key;
    EXPECT_EQ(helper_->haveNotBattledStage(c.key), c.notBattled) << c.key;
    EXPECT_EQ(helper_->haveLostStage(c.key), c.lost) << c.key;
    EXPECT_EQ(helper_->haveNotWonStage(c.key), c.notWon) << c.key;
    EXPECT_EQ(helper_->haveWonStage(c.key), c.won) << c.key;
  }
  EXPECT_EQ(helper_->getWonRivalCount(), 2);
}

TEST_F(SceneHelper, TheLastStageResultIsReadFromTheCopiedStatus) {
  results({{"R0", false}, {"R1", true}, {"R2", true}, {"R2", true}});
  auto word = [&](const char* key) { return static_cast<int32_t>(world_->rivals.findRivalRecord(key)->ulRivalID); };
  struct Case {
    int32_t word;
    int32_t result;
  };
  const std::vector<Case> cases = {{word("R0"), 1}, {word("R1"), 2}, {word("R2"), 3}, {word("R3"), 0}, {-1, 0},
                                   {static_cast<int32_t>(0xFF00FF00u), 0}};  // course 255: no cell
  for (const Case& c : cases) {
    helper_->setLastStage(c.word);
    EXPECT_EQ(helper_->getLastStage(), c.word);
    EXPECT_EQ(helper_->getLastStageResult(), c.result) << std::hex << c.word;
  }
}

TEST_F(SceneHelper, ConqueredCourses) {
  // Courses 0, 7 and the hidden course 8 conquered.
  record_->rivalStatus.ulConqueredMask = (1u << 0) | (1u << 7) | (1u << 8);
  helper_->update(false, false);
  EXPECT_TRUE(helper_->isConqueredCourse("Home"));
  EXPECT_FALSE(helper_->isConqueredCourse("Pass"));
  EXPECT_TRUE(helper_->isConqueredCourse("Final"));
  EXPECT_FALSE(helper_->isConqueredCourse("Nowhere"));
  // Of the eight courses with a type, two; the table holds nine.
  EXPECT_EQ(helper_->getConqueredCourseCount(), 2);
  EXPECT_EQ(helper_->getUnconqueredCourseCount(), 7);
  // A name the table does not hold reads the mask's bit 31.
  record_->rivalStatus.ulConqueredMask |= 1u << 31;
  helper_->update(false, false);
  EXPECT_TRUE(helper_->isConqueredCourse("Nowhere"));
}

}  // namespace
