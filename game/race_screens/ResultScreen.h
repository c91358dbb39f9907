// What the three result screens of story and battles share: the module keys of their branches
// and the operations that fill them, each on the screen's own effect. The screens differ only
// in branch, in the versus outcome and in the blank of the fourth column.
#pragma once

#include <cstdint>

class cVostEffect;

namespace resultscreen {

enum KEY : int32_t {
  kKEY_OUTCOME = 0,
  kKEY_TOTAL_TIME = 1,
  kKEY_COLUMN_LABEL = 2,
  kKEY_SECTION_0 = 3,
  kKEY_SECTION_1 = 4,
  kKEY_SECTION_2 = 5,
  kKEY_FOURTH_LABEL = 6,
  kKEY_SECTION_3 = 7,
  kKEY_ADVANTAGE = 8,
  kKEY_BATTLE_POINT = 9,
  kKEY_WIN_POINT = 10,
  kKEY_ADVANTAGE_BONUS = 11,
  kKEY_POINT_SUM = 13,
  kKEY_AVATAR_POINT = 14,
  kKEY_AVATAR_STEPS = 15,
};
inline constexpr int32_t kAvatarSteps = 10;
// The authored texts.
inline constexpr int32_t kTextWin = 3;
inline constexpr int32_t kTextLose = 4;
inline constexpr int32_t kTextVersus3 = 5;
inline constexpr int32_t kTextAborted = 6;
inline constexpr int32_t kTextLapTimes = 10;
inline constexpr int32_t kTextSectionTimes = 11;
inline constexpr int32_t kSkipFrames = 120;

// The screen shown and run: visible and updating when asked, list (0, 0, 0) at once.
void start(cVostEffect& e, bool show);
void end(cVostEffect& e);
void skip(cVostEffect& e);
// Outcome 0 lose, 1 win, 2 aborted; 3 only with versus.
void setResult(cVostEffect& e, long result, bool versus);
void setTimeMode(cVostEffect& e, long mode);
void setTime(cVostEffect& e, long n, const char* text);
void setTotalTime(cVostEffect& e, const char* text);
void setBlank4Section(cVostEffect& e, const char* blank);
void setText(cVostEffect& e, int32_t key, const char* text);
void setPointSum(cVostEffect& e, const char* text);

}  // namespace resultscreen
