#include "game/race_screens/ResultTexts.h"

#include <cstdio>

namespace resulttext {

char* withTimeSuffix(char* out, const char* text) {
  // The caller's text is cut so that the suffix always closes the markup.
  constexpr int kRoom = static_cast<int>(kBufferSize - sizeof kTimeSuffix);
  std::snprintf(out, kBufferSize, "%.*s%s", kRoom, text != nullptr ? text : "", kTimeSuffix);
  return out;
}

char* withDigitWidth(char* out, const char* text) {
  std::snprintf(out, kBufferSize, "%s%s", kDigitWidthPrefix, text != nullptr ? text : "");
  return out;
}

}  // namespace resulttext
