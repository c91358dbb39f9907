// cMonologueCondition: the player's situation the rival's spoken lines are chosen by: the car
// and its groups, the tune count, the results against the story rivals, the weather, the
// player's sex (gathered when the race is prepared), and six technique flags refreshed every
// frame from the two car programs' story event words. A line's condition (MONOLOGUE::CONDITION)
// is a list of tests {function, operator, operand} joined by connectors 6 (AND) and 7 (OR),
// folded left to right.
#pragma once

#include <cstddef>
#include <cstdint>

class iCarProgram;

namespace MONOLOGUE {
// A line's condition, decoded from its file (words little-endian, checked against the file):
// w[0] the number n of words that follow (at most 63), w[1..n] tests and connectors; the words
// after n are 0.
struct CONDITION {
  static constexpr int32_t kMaxWords = 63;
  int32_t w[kMaxWords + 3] = {};
  // Decodes the condition at bytes (available bytes after it); false when its count is above
  // 63 or its words do not fit.
  bool decode(const uint8_t* bytes, size_t available);
};
}  // namespace MONOLOGUE

class cMonologueCondition {
public:
  static constexpr int32_t kStageCount = 30;
  enum FUNCTION : int32_t {
    kFUNC_PLAYER_CAR = 256,
    kFUNC_TUNE_COUNT = 257,
    kFUNC_WIN = 258,
    kFUNC_LOSE = 259,
    kFUNC_VERSUS = 260,
    kFUNC_PLAYER_TECHNIQUE = 261,
    kFUNC_RIVAL_TECHNIQUE = 262,
    kFUNC_WEATHER = 264,
    kFUNC_SEX = 265,
  };
  static constexpr int32_t kCONNECT_AND = 6;
  static constexpr int32_t kCONNECT_OR = 7;
  static constexpr int32_t kKeyCarOffset = 234;
  static constexpr int32_t kKeyStageOffset = 308;
  static constexpr int32_t kKeyMale = 347;

  struct Technique {
    int32_t flag = 0;
    int32_t countdown = 0;
  };
  // The six flags in their refresh order.
  enum TECHNIQUE : int32_t {
    kTECH_RIVAL_341 = 0,
    kTECH_RIVAL_340,
    kTECH_PLAYER_339,
    kTECH_PLAYER_342,
    kTECH_PLAYER_343,
    kTECH_PLAYER_340,
    kTECH_COUNT
  };

  void initialize();
  void execute();
  bool testCondition(const MONOLOGUE::CONDITION* condition) const;
  bool isConditionFunc(const MONOLOGUE::CONDITION* condition, long function) const;

  bool evalPlayerCar(long operand, long op) const;
  bool evalTuneCount(long operand, long op) const;
  bool evalWin(long operand, long op) const;
  bool evalLose(long operand, long op) const;
  bool evalVersus(long operand, long op) const;
  bool evalPlayerTechnique(long operand, long op) const;
  bool evalRivalTechnique(long operand, long op) const;
  bool evalWeather(long operand, long op) const;
  bool evalSex(long operand, long op) const;
  static bool evalOperator(long value, long operand, long op);
  static bool evalFlag(long flag, long op);
  // One test by its function word.
  bool evalTest(long function, long op, long operand) const;

  int32_t carKey = -1;
  int32_t groupKeys[4] = {-1, -1, -1, -1};
  int32_t tuneCount = 0;
  int32_t stageResults[kStageCount] = {};
  int32_t wet = 0;
  int32_t female = 0;
  iCarProgram* pPlayerProgram = nullptr;
  iCarProgram* pRivalProgram = nullptr;
  Technique techniques[kTECH_COUNT];

private:
  int32_t stageBit(long operand, int32_t bit) const;
};
