// The fixed markup of the result screens and the bounded compositions that add it. A caller's
// text longer than the 128-byte buffer leaves room for is cut, never written past the buffer.
#pragma once

#include <cstddef>

namespace resulttext {

inline constexpr size_t kBufferSize = 128;
inline constexpr char kTimeSuffix[] = "$c[00000000]$p[1]0$p$c";
inline constexpr char kDigitWidthPrefix[] = "$t[0:1024]0123456789$t[0:0]";
// The Shift-JIS signs.
inline constexpr char kPlusMinus[] = "\x81\x7D";
inline constexpr char kFullMinus[] = "\x81\x7C";
inline constexpr char kFullPlus[] = "\x81\x7B";

// text + the time suffix into out (kBufferSize bytes); out.
char* withTimeSuffix(char* out, const char* text);
// The digit-width prefix + text into out (kBufferSize bytes); out.
char* withDigitWidth(char* out, const char* text);

}  // namespace resulttext
