// The driver-class levels as the class screens show them: 0 no class yet, 1 to 16 the classes
// D3 up to SS. Every value the screens put into their modules is derived from the level here;
// a level outside 1 to 16 has no letter (band 0, patterns and colour 0, the D resource).
#pragma once

#include <cstdint>

namespace vostclass {

enum LETTER : int32_t {
  kLETTER_NONE = -1,
  kLETTER_D = 0,
  kLETTER_C = 1,
  kLETTER_B = 2,
  kLETTER_A = 3,
  kLETTER_S = 4,
  kLETTER_SS = 5,
};

struct sLevel {
  LETTER letter;
  int32_t subLevel;       // 3 the lowest; 0 for SS and for no class
  int32_t colorBand;
  int32_t letterPattern;
  int32_t letterColorId;
  char titleLetter;       // of the class-title file; 0 for none
  const char* promoteLetter;
};

inline constexpr int32_t kTopLevel = 16;

sLevel levelOf(int32_t level);
// "--", "D3" ... "SS"; "" outside 0 to 16.
const char* levelText(int32_t level);

}  // namespace vostclass
