// The conditions of the rival's lines: the left-to-right fold, the test rules per function and
// the technique flags' countdowns.
#include <gtest/gtest.h>

#include <initializer_list>

#include "game/app/seam/CarProgram.h"
#include "game/character/MonologueCondition.h"
#include "game/tests/fakes/RaceFakes.h"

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
