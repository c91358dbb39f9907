/*
 * Turns a level number into the letter, sub-level and pattern values the class screens use.
 */
#include "game/race_screens/VostClassLevel.h"

namespace vostclass {

sLevel levelOf(int32_t level) {
  if (level >= 1 && level <= 15) {
    // Three levels to a letter, with the sub-level counting down as the level rises: level 7 gives
    // band 2 and 10 - 7 = 3, so B3, and level 9 gives B1.
    const int32_t band = (level - 1) / 3;
    static constexpr char kTitles[] = {'D', 'C', 'B', 'A', 's'};
    static constexpr const char* kPromote[] = {"D", "C", "B", "A", "S"};
    return {static_cast<LETTER>(band), 3 * (band + 1) + 1 - level, band, band + 3, band + 2, kTitles[band], kPromote[band]};
  }
  // SS takes colour band 0, not 5, and shares the title letter of S.
  if (level == kTopLevel) return {kLETTER_SS, 0, 0, 8, 7, 's', "SS"};
  return {kLETTER_NONE, 0, 0, 0, 0, 0, "D"};
}

const char* levelText(int32_t level) {
  static constexpr const char* kTexts[] = {"--", "D3", "D2", "D1", "C3", "C2", "C1", "B3", "B2",
                                           "B1", "A3", "A2", "A1", "S3", "S2", "S1", "SS"};
  return level >= 0 && level <= kTopLevel ? kTexts[level] : "";
}

}  // namespace vostclass
