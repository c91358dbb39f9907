// cDemoScenario: which boxes of a story cut scene the player sees. It fills 125 variables from
// the player's story state (the session's cRivalSceneHelper, refreshed by the caller), runs the
// entry of the requested scene of the rival's compiled script on a small stack machine and
// collects up to 16 box names of rivalSceneBoxNameTable; the scene name also gives the fade
// flags (bit 0 fade in, bit 1 fade out).
//
// A compiled script ("<DemoPath>/scenario/<name>", little-endian 32-bit words): word 0 the entry
// count n; entry i at words 1 + 17i (a NUL-terminated name in 16 words) and 17 + 17i (its code
// start in words of the code area, negative: no code); the code area from word 1 + 17n.
// Instructions: 0 nothing, 1 k push variable k, 2 p predicate p, 3 t jump to t when the
// accumulator is 0 (t > 0), 4 t jump, 5 k append box k, 6 end; any other opcode does nothing.
//
// A script that leaves its limits stops its entry and yields no boxes: more than 15 values on
// the stack, a pop from an empty stack, a variable outside 0 to 124, a jump or a fetch outside
// the code area, a box index outside the table, a 17th box, or more than kStepBudget
// instructions.
#pragma once

#include <cstddef>
#include <cstdint>

class cDemoScenario {
public:
  static constexpr int32_t kVariables = 125;
  static constexpr int32_t kStackSize = 16;
  static constexpr int32_t kMaxBoxes = 16;
  static constexpr int32_t kBoxTableSize = 412;
  static constexpr int32_t kStageRows = 30;
  static constexpr int32_t kCarRows = 32;
  static constexpr int32_t kCourseRows = 8;
  static constexpr int32_t kSceneRows = 21;
  static constexpr int32_t kEntryWords = 17;
  static constexpr int32_t kStepBudget = 1 << 20;
  static constexpr uint32_t kFLAG_FADE_IN = 1u << 0;
  static constexpr uint32_t kFLAG_FADE_OUT = 1u << 1;

  struct StageRow {
    const char* key;
    int32_t variable;
  };
  struct CarRow {
    const char* code;
    int32_t variable;
    int32_t group[4];
  };
  struct CourseRow {
    const char* name;
    int32_t variable;
  };
  static const char* const* rivalSceneBoxNameTable;
  static const StageRow* const stageNameTbl;
  static const CarRow* const carNameTbl;
  static const CourseRow* const courseNameTbl;
  static const char* const scnNameTbl[kSceneRows];
  static const uint32_t fadeTbl[kSceneRows];

  void initialize(const char* script, const char* scene);
  void initVariableTable();
  void endInit(const char* script, const char* scene);
  // Runs the entry of the scene in a script image of words 32-bit words.
  void execCode(const int32_t* code, long words, const char* scene);
  void evaluate(long p);
  void terminate() {}
  int doCustomize(char*, long) { return 1; }

  static int32_t getStageInfo(const char* key);
  static void getCarInfo(const char* code, long& variable, long* groups);

  int32_t getBoxCount() const { return boxCount; }
  const char* getBoxName(int32_t i) const { return i >= 0 && i < boxCount ? boxNames[i] : nullptr; }
  uint32_t getFlags() const { return flags; }
  // Whether the last run stopped at a limit (it then yields no boxes).
  bool hasFaulted() const { return faulted; }
  void setFadeFlags(const char* scene);

  int32_t variables[kVariables] = {};
  int32_t stack[kStackSize] = {};
  int32_t stackIndex = 0;
  int32_t boxCount = 0;
  const char* boxNames[kMaxBoxes] = {};
  uint32_t flags = 0;

private:
  bool push(int32_t v);
  int32_t pop();
  bool faulted = false;
};
