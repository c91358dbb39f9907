// The conditions of the rival's lines: the left-to-right fold, the test rules per function and
// the technique flags' countdowns, and the facts gathered from a race set up to hold each.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalSceneHelper.h"
#include "game/app/seam/CarProgram.h"
#include "game/character/MonologueCondition.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/Player.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/fakes/StoryFakes.h"

namespace {

using race_fakes::FakeProgram;

MONOLOGUE::CONDITION condition(std::initializer_list<int32_t> words) {
  MONOLOGUE::CONDITION c;
  int32_t n = 0;
  for (int32_t w : words) c.w[++n] = w;
  c.w[0] = n;
  return c;
}

// Tests that are plainly true or false: the tune count 5 against 5.
constexpr int32_t T = 0, F = 1;  // operator 0 (equal) and 1 (differs)
#define TUNE(op) 257, op, 5

class MonologueCondition : public ::testing::Test {
protected:
  void SetUp() override { c_.tuneCount = 5; }
  cMonologueCondition c_;
};

TEST_F(MonologueCondition, EmptyAndSingleTestsAndTheLeftToRightFold) {
  const MONOLOGUE::CONDITION empty = condition({});
  EXPECT_TRUE(c_.testCondition(&empty));
  EXPECT_TRUE(c_.testCondition(nullptr));
  const MONOLOGUE::CONDITION one = condition({TUNE(F)});
  EXPECT_FALSE(c_.testCondition(&one));
  struct Case {
    int32_t t1, c1, t2, c2, t3;
    bool result;
  } const cases[] = {
      // (T1 or T2) and T3, never T1 or (T2 and T3).
      {T, 7, F, 6, F, false}, {F, 7, T, 6, T, true}, {F, 7, F, 6, T, false}, {T, 6, F, 7, T, true},
      {T, 6, T, 6, T, true},  {F, 7, F, 7, T, true},
  };
  for (const Case& k : cases) {
    const MONOLOGUE::CONDITION c = condition({TUNE(k.t1), k.c1, TUNE(k.t2), k.c2, TUNE(k.t3)});
    EXPECT_EQ(c_.testCondition(&c), k.result) << k.t1 << k.c1 << k.t2 << k.c2 << k.t3;
  }
}

TEST_F(MonologueCondition, AnOperatorWordOf6IsReadAsAnAndConnector) {
  // {257, 6, 5}: the 6 is a connector; the reading goes on two words later, at the 5, whose
  // operator and operand are the next test's function and operator.
  const MONOLOGUE::CONDITION c = condition({TUNE(T), 6, 257, 0, 5});
  EXPECT_TRUE(c_.testCondition(&c));
  const MONOLOGUE::CONDITION d = condition({TUNE(T), 6, 257, 1, 5});
  EXPECT_FALSE(c_.testCondition(&d));
  EXPECT_TRUE(c_.isConditionFunc(&c, 257));
  EXPECT_FALSE(c_.isConditionFunc(&c, 261));
}

TEST_F(MonologueCondition, CarGroupTestsWithAndWithoutGroups) {
  c_.carKey = 270;
  // No groups: an operator-0 group test is false, any other true.
  EXPECT_FALSE(c_.evalPlayerCar(299, 0));
  EXPECT_TRUE(c_.evalPlayerCar(299, 2));
  EXPECT_TRUE(c_.evalPlayerCar(299, 9));  // operator 9 on a car without groups
  EXPECT_TRUE(c_.evalPlayerCar(270, 0));
  EXPECT_FALSE(c_.evalPlayerCar(270, 9));
  EXPECT_FALSE(c_.evalPlayerCar(400, 0));
  c_.groupKeys[0] = 298;
  c_.groupKeys[1] = 301;
  EXPECT_TRUE(c_.evalPlayerCar(301, 0));
  EXPECT_FALSE(c_.evalPlayerCar(305, 0));
  EXPECT_TRUE(c_.evalPlayerCar(298, 2));   // 298 >= 298 and 301 >= 298
  EXPECT_FALSE(c_.evalPlayerCar(300, 2));  // 298 < 300
  EXPECT_FALSE(c_.evalPlayerCar(298, 9));
}

TEST_F(MonologueCondition, OperatorNineIsFalseInEveryOtherTest) {
  c_.stageResults[0] = 7;
  c_.wet = 1;
  for (int32_t function : {257, 258, 259, 260, 261, 262, 264, 265, 263, 300}) {
    EXPECT_FALSE(c_.evalTest(function, 9, function == 261 ? 339 : function == 262 ? 341 : 309)) << function;
  }
  // The flag rule and the comparison rule.
  EXPECT_TRUE(c_.evalWin(309, 0));
  EXPECT_TRUE(c_.evalLose(309, 2));
  EXPECT_FALSE(c_.evalVersus(309, 1));
  EXPECT_TRUE(c_.evalWin(310, 5));
  EXPECT_TRUE(c_.evalWin(310, 3));
  EXPECT_FALSE(c_.evalWin(309, 4));
  EXPECT_TRUE(c_.evalWeather(0, 0));
  EXPECT_TRUE(c_.evalSex(347, 0));  // male: the female flag clear
  EXPECT_FALSE(c_.evalSex(1, 0));
  EXPECT_TRUE(cMonologueCondition::evalOperator(-3, 2, 5));
  EXPECT_TRUE(cMonologueCondition::evalOperator(4, 4, 3));
}

TEST_F(MonologueCondition, TechniqueFlagsCountDownFromTheFrameTheirBitWasSeen) {
  FakeProgram player, rival;
  c_.pPlayerProgram = &player;
  c_.pRivalProgram = &rival;
  player.ulStoryEvents = (1u << 3) | (1u << 2);
  rival.ulStoryEvents = 1u << 0;
  c_.execute();
  player.ulStoryEvents = 0;
  rival.ulStoryEvents = 0;
  EXPECT_TRUE(c_.evalPlayerTechnique(342, 0));
  int frames = 0;
  while (c_.evalPlayerTechnique(342, 0) && frames < 1000) {
    c_.execute();
    ++frames;
  }
  EXPECT_EQ(frames, 119);  // set in its frame and the next 118
  EXPECT_TRUE(c_.evalPlayerTechnique(339, 0));  // bit 2 stays for the race
  EXPECT_TRUE(c_.evalRivalTechnique(341, 0));   // 360 frames
  for (int i = 0; i < 240; ++i) c_.execute();
  EXPECT_FALSE(c_.evalRivalTechnique(341, 0));
  EXPECT_TRUE(c_.evalPlayerTechnique(339, 0));
  EXPECT_FALSE(c_.evalPlayerTechnique(341, 0));
  EXPECT_FALSE(c_.evalRivalTechnique(342, 0));
}

TEST_F(MonologueCondition, DecodingChecksTheCountAndTheBytes) {
  uint8_t bytes[16] = {3, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
  MONOLOGUE::CONDITION c;
  ASSERT_TRUE(c.decode(bytes, sizeof bytes));
  EXPECT_EQ(c.w[0], 3);
  EXPECT_EQ(c.w[1], 257);
  EXPECT_FALSE(c.decode(bytes, 12));  // three words do not fit
  bytes[0] = 64;
  EXPECT_FALSE(c.decode(bytes, sizeof bytes));
}

}  // namespace

// ---- The facts gathered when the race is set up ----

namespace {

using story_fakes::StoryWorld;

// A car table of counts only whose cars are given by the test.
class GivenCarDB : public cCarDB {
public:
  int32_t prepare() override { return 0; }
};

class MonologueFacts : public ::testing::Test {
protected:
  void SetUp() override {
    world_ = std::make_unique<StoryWorld>();
    iPlayerRecord::Makers makers;
    makers.newRecord = []() -> iPlayerRecord* { return new cPlayerData(); };
    iPlayerRecord::installMakers(makers);  // the world puts back the one it found
    session_ = std::make_unique<cGameSession>();
    cGameSession::_pInstance = session_.get();
    player_ = new cPlayer();
    session_->pPlayer = player_;
    session_->pRivalSceneHelper = new cRivalSceneHelper();
    // Maker 1 holds car number 3 second: the car is found by its number, not its place.
    cars_.nMakerCount = 2;
    cars_.carCounts = {0, 4};
    cars_.carLists.resize(2);
    cars_.carLists[1] = std::make_unique<cCarData[]>(4);
    const struct {
      uint16_t id;
      const char* code;
    } made[] = {{0x0100, "CLD_GALE"}, {0x0103, "BRN_WISP"}, {0x0101, "BRN_OTTER"}, {0x0102, "ARV_KITE"}};
    for (int i = 0; i < 4; ++i) {
      cCarData& car = cars_.carLists[1][i];
      car.pDefaultSpec = std::make_unique<cCarSpec>();
      car.pDefaultSpec->nCarID = made[i].id;
      car.pszCode = tablevalue::copyText(made[i].code);
    }
    cars_.publish();
  }
  void TearDown() override {
    cars_.unpublish();
    session_.reset();
    world_.reset();
  }
  // A race on a course of that key whose local slot is `local`; the programs stay the race's.
  void race(uint32_t courseKey, int32_t local) {
    session_->pRace = new cRace(0);
    auto* course = new race_fakes::FakeCourse();
    course->key = courseKey;
    session_->pRace->pCourse = course;
    for (int slot = 0; slot < 2; ++slot) {
      programs_[slot] = new FakeProgram();
      session_->pRace->apActor[slot] = new cActor(nullptr, programs_[slot]);
    }
    session_->pRace->slLocalSlot = local;
  }

  std::unique_ptr<StoryWorld> world_;
  std::unique_ptr<cGameSession> session_;
  cPlayer* player_ = nullptr;
  GivenCarDB cars_;
  FakeProgram* programs_[2] = {};
};

TEST_F(MonologueFacts, EachFactComesFromTheRaceSetUpToHoldIt) {
  // Stage variables 1 to 4 are the rivals Rookie, Drifter, Veteran and Ace; "Stranger" has none.
  for (const char* key : {"Rookie", "Stranger", "Drifter", "Veteran", "Ace"}) world_->rivals.add(key, 0);
  cPlayerData& record = player_->playerData;
  record.rivalStatus.setBattleResult("Rookie", true);
  record.rivalStatus.setBattleResult("Drifter", false);
  record.rivalStatus.setBattleResult("Stranger", true);
  cCarSpec& car = *player_->getCurrentCar();
  car.nCarID = 0x0103;
  car.setLevel(cCarSpec::kTUNE_ENGINE, 2);
  car.setLevel(cCarSpec::kTUNE_ELECTRICAL, 3);
  struct Case {
    const char* what;
    uint32_t genderWord;
    uint32_t courseKey;
    int32_t local;
    int32_t female, wet;
  } const cases[] = {
      {"female, wet (weather 1 in bits 24 to 27), the player in slot 1", 1, 0x01000000u | 0x00300005u, 1, 1, 1},
      {"male, dry, slot 0", 0, 0x00000005u, 0, 0, 0},
      {"weather 3 is not wet, the time bits do not count", 2, 0x03100000u, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record.drvFlags = c.genderWord;
    session_->pRivalSceneHelper->update(false, false);
    delete session_->pRace;
    race(c.courseKey, c.local);
    cMonologueCondition facts;
    facts.initialize();
    // BRN_WISP, row 4 of the scenario's cars: model variable 36, groups 65, 67 and 68.
    EXPECT_EQ(facts.carKey, 36 + 234);
    EXPECT_EQ(facts.groupKeys[0], 65 + 234);
    EXPECT_EQ(facts.groupKeys[1], 67 + 234);
    EXPECT_EQ(facts.groupKeys[2], 68 + 234);
    EXPECT_EQ(facts.groupKeys[3], -1);
    EXPECT_EQ(facts.tuneCount, 5);
    // Won and battled; lost and battled; never met; the fourth rival never met either.
    EXPECT_EQ(facts.stageResults[0], 1 | 4);
    EXPECT_EQ(facts.stageResults[1], 2 | 4);
    EXPECT_EQ(facts.stageResults[2], 0);
    EXPECT_EQ(facts.stageResults[3], 0);
    for (int32_t v = 4; v < cMonologueCondition::kStageCount; ++v) EXPECT_EQ(facts.stageResults[v], 0) << v;
    EXPECT_EQ(facts.female, c.female);
    EXPECT_EQ(facts.wet, c.wet);
    EXPECT_EQ(facts.pPlayerProgram, programs_[c.local]);
    EXPECT_EQ(facts.pRivalProgram, programs_[1 - c.local]);
    // The tests read them.
    EXPECT_TRUE(facts.evalPlayerCar(270, 0));
    EXPECT_TRUE(facts.evalWin(309, 0));
    EXPECT_TRUE(facts.evalLose(310, 0));
    EXPECT_EQ(facts.evalWeather(0, 0), c.wet == 1);
  }
}

}  // namespace
