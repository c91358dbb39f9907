// Scenario scripts: the fade flags, entry names, jumps, predicates, variables and the limits a
// script may not pass.
#include <gtest/gtest.h>

#include <string>

#include "game/character/DemoDatabase.h"
#include "game/character/DemoScenario.h"
#include "game/character/DemoStoryRows.h"
#include "platform/tests/TempDir.h"
#include "tools/demowriter/DemoWriter.h"

namespace {

// Turns script text into a scenario file in a temporary directory and checks what cDemoScenario
// makes of it. run() assembles the source, writes it as scenario/test.scn and initialises s_ with
// a scene name; the tests then read the boxes, flags and fault state. SetUp() must first point the
// static demoPath at the directory, because the scenario finds its file through it. Predicates are
// also tested without a script, by filling the stack and calling evaluate().
class DemoScenarioTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    std::snprintf(cDemoDatabase::demoPath, sizeof cDemoDatabase::demoPath, "%s", dir_.path().c_str());
  }
  void TearDown() override { cDemoDatabase::demoPath[0] = '\0'; }
  // Assembles the source as script "test.scn" and runs the scene with the variables as the
  // table fills them without a session.
  void run(const std::string& source, const char* scene) {
    std::string error;
    const demowriter::Bytes script = demowriter::assembleScript(source, &error);
    // An ASSERT in a helper returns from run() alone. The test goes on with s_ as the previous
    // call left it, so its later checks may fail as well.
    ASSERT_FALSE(script.empty()) << error;
    ASSERT_TRUE(demowriter::writeFile(dir_.path() + "/scenario/test.scn", script));
    s_.initialize("test.scn", scene);
  }
  std::string box(int r, int scene, int b) { return std::to_string(demo_rows::boxIndex(r, scene, b)); }

  vantortest::TempDir dir_{"vantor-scenario-"};
  cDemoScenario s_;
};

TEST_F(DemoScenarioTest, FadeFlagsOfTheSceneNames) {
  struct Case {
    const char* scene;
    uint32_t flags;
  } const cases[] = {{"1B", 3}, {"1W", 1}, {"2N", 2}, {"4B", 0}, {"TIMEUP_afterTIMEUPyes", 2}};
  for (const Case& c : cases) {
    s_.initialize("missing.scn", c.scene);  // no script: no boxes, the flags still
    EXPECT_EQ(s_.getFlags(), c.flags) << c.scene;
    EXPECT_EQ(s_.getBoxCount(), 0);
  }
}

TEST_F(DemoScenarioTest, EntriesAreFoundAfterAnUnderscoreOrAnAtSign) {
  // The first matching entry wins: Y@1B stands before Z_1B, so the code at "one" runs and gives
  // two boxes, where "two" would give a single box 0.
  run("entry X_1W none\nentry Y@1B one\nentry Z_1B two\none:\n box " + box(0, 0, 1) + "\n box " + box(0, 0, 2) +
          "\n end\ntwo:\n box 0\n end\n",
      "1B");
  ASSERT_EQ(s_.getBoxCount(), 2);
  EXPECT_STREQ(s_.getBoxName(0), "HAR01_1B_001");
  EXPECT_STREQ(s_.getBoxName(1), "HAR01_1B_002");
  run("entry X_1W none\n end\n", "1W");  // an entry without code
  EXPECT_EQ(s_.getBoxCount(), 0);
  // The scene equals the whole entry name here, but without a separator there is no part to
  // compare, so box 1 is not reached.
  run("entry NOUNDERSCORE one\none:\n box 1\n end\n", "NOUNDERSCORE");
  EXPECT_EQ(s_.getBoxCount(), 0);
}

TEST_F(DemoScenarioTest, ConditionalJumpsAndPredicates) {
  // A target of 0 never jumps, even with the accumulator at 0.
  run("entry A_1B start\nstart:\n push 107\n eval 11\n jz 0\n box 1\n end\n", "1B");
  EXPECT_EQ(s_.getBoxCount(), 1);
  // 5 >= 3 (variables 112 and 110).
  run("entry A_1B start\nstart:\n push 112\n push 110\n eval 16\n jz no\n box 1\n end\nno:\n box 2\n end\n", "1B");
  ASSERT_EQ(s_.getBoxCount(), 1);
  EXPECT_STREQ(s_.getBoxName(0), cDemoScenario::rivalSceneBoxNameTable[1]);
  struct Case {
    int32_t x, y, p, result;
  } const cases[] = {
      {2, 1, 23, 0}, {3, 1, 23, 1}, {5, 3, 16, 1}, {3, 5, 16, 0}, {3, 3, 17, 1}, {4, 3, 18, 1},
      {3, 4, 19, 1}, {3, 3, 20, 1}, {3, 4, 21, 1}, {0, 0, 22, 0}, {0, 2, 22, 1}, {0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    s_.stackIndex = 0;
    // Pushing raises the index first, so 0 means empty and slot 0 stays unused. y ends on top and
    // x is the left operand: under predicate 16, 5 then 3 gives 1 but 3 then 5 gives 0.
    s_.stack[++s_.stackIndex] = c.x;
    s_.stack[++s_.stackIndex] = c.y;
    s_.evaluate(c.p);
    EXPECT_EQ(s_.variables[0], c.result) << c.x << " " << c.y << " p" << c.p;
    EXPECT_EQ(s_.stackIndex, 0);
  }
  struct One {
    int32_t v, p, result;
  } const ones[] = {{1, 8, 0}, {0, 8, 1}, {1, 7, 1}, {6, 4, 1}, {5, 5, 1}, {4, 6, 1}, {3, 2, 1}, {2, 3, 1}, {7, 10, 7}, {9, 13, 0}};
  for (const One& c : ones) {
    s_.stackIndex = 0;
    s_.stack[++s_.stackIndex] = c.v;
    s_.evaluate(c.p);
    EXPECT_EQ(s_.variables[0], c.result) << c.v << " p" << c.p;
  }
}

TEST_F(DemoScenarioTest, AScriptBeyondItsLimitsStopsWithoutBoxes) {
  struct Case {
    const char* what;
    std::string body;
  };
  std::string deep;
  for (int i = 0; i < 16; ++i) deep += " push 107\n";
  std::string many;
  for (int i = 0; i < 17; ++i) many += " box 1\n";
  // Where box 1 stands before the bad step, a count of 0 shows that boxes already collected are
  // dropped with the fault. Several values sit just past their limits: sixteen pushes for fifteen
  // places, box 412 after the last index 411, a seventeenth box after sixteen.
  const Case cases[] = {
      {"stack over 15", deep + " box 1\n end\n"},
      {"pop from empty", " box 1\n eval 16\n end\n"},
      {"variable 125", " box 1\n push 125\n end\n"},
      {"negative variable", " box 1\n push -1\n end\n"},
      {"jump outside", " box 1\n jmp 9999\n"},
      {"box 412", " box 412\n end\n"},
      {"a 17th box", many + " end\n"},
      {"no end", " box 1\n"},
      {"a jump loop", "loop:\n box 1\n jmp loop\n"},
      {"operand beyond the code", " box 1\n word 5\n"},
  };
  for (const Case& c : cases) {
    std::string source = std::string("entry A_1B start\nstart:\n") + c.body;
    // This body brings its own label, so the entry has to name loop instead of start.
    if (std::string(c.what) == "a jump loop") source = "entry A_1B loop\n" + c.body;
    run(source, "1B");
    EXPECT_EQ(s_.getBoxCount(), 0) << c.what;
    EXPECT_TRUE(s_.hasFaulted()) << c.what;
  }
  // An entry whose start lies beyond the code is no code.
  demowriter::Bytes script = demowriter::assembleScript("entry A_1B start\nstart:\n box 1\n end\n", nullptr);
  // The file begins with a 4-byte entry count, and the first entry's start lies 64 bytes into that
  // entry, at offset 68. 500 is far past this short script's code.
  demowriter::set32(script, 4 + 64, 500);
  ASSERT_TRUE(demowriter::writeFile(dir_.path() + "/scenario/test.scn", script));
  s_.initialize("test.scn", "1B");
  EXPECT_EQ(s_.getBoxCount(), 0);
  EXPECT_FALSE(s_.hasFaulted());
  // A lying entry count.
  demowriter::set32(script, 0, 0x7FFFFFFFu);
  ASSERT_TRUE(demowriter::writeFile(dir_.path() + "/scenario/test.scn", script));
  s_.initialize("test.scn", "1B");
  EXPECT_EQ(s_.getBoxCount(), 0);
}

TEST_F(DemoScenarioTest, TheTablesAndVariablesWithoutASession) {
  EXPECT_EQ(cDemoScenario::getStageInfo("Rookie"), 1);
  EXPECT_EQ(cDemoScenario::getStageInfo("Ace"), 4);
  EXPECT_EQ(cDemoScenario::getStageInfo("Nobody"), -1);
  // -7 marks "not written": it must become 36 for a known car and stay -7 for an unknown one.
  long variable = -7;
  long groups[4] = {0, 0, 0, 0};
  cDemoScenario::getCarInfo("BRN_WISP", variable, groups);
  EXPECT_EQ(variable, 36);
  EXPECT_EQ(groups[0], 65);
  EXPECT_EQ(groups[3], -1);
  variable = -7;
  cDemoScenario::getCarInfo("NONE", variable, groups);
  EXPECT_EQ(variable, -7);
  s_.initVariableTable();
  // The conditional jump test relies on these two values when it compares 5 with 3.
  EXPECT_EQ(s_.variables[112], 5);
  EXPECT_EQ(s_.variables[110], 3);
  EXPECT_EQ(s_.variables[123], 30);
  EXPECT_EQ(s_.variables[1], 0);
  EXPECT_STREQ(cDemoScenario::rivalSceneBoxNameTable[411], "");
  EXPECT_EQ(cDemoScenario::courseNameTbl[7].variable, 82);
}

}  // namespace
