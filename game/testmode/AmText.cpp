// The test pages' number and time texts.
#include "game/testmode/AmText.h"

#include <cstdarg>
#include <cstdio>

namespace am {

namespace {

// The values go to "%lu" as unsigned long, which is wider than 32 bits here.
using ulong = unsigned long;

// Clears each part the caller asked for and gives the failure code in one go. The fold runs over
// any number of outputs and skips null ones, as put() does for valid values.
template <typename... Outputs>
int32_t splitInvalid(Outputs*... outputs) {
  ((outputs != nullptr ? (void)(*outputs = 0) : (void)0), ...);
  return -1;
}

void put(uint32_t* output, uint32_t value) {
  if (output != nullptr) *output = value;
}

// The common end of the text functions: empty the buffer, then "OVERFLOW" or the text.
int32_t text(char* buffer, size_t size, uint32_t value, const char* format, ...) __attribute__((format(printf, 4, 5)));

// The invalid value is tested here and not in the callers, so they may pass parts already split to
// 0: the format and its arguments are then ignored.
int32_t text(char* buffer, size_t size, uint32_t value, const char* format, ...) {
  if (buffer == nullptr) return -1;
  if (size == 0) return -1;
  buffer[0] = '\0';
  int written;
  if (value == kInvalid) {
    written = std::snprintf(buffer, size, "%s", "OVERFLOW");
  } else {
    va_list args;
    va_start(args, format);
    written = std::vsnprintf(buffer, size, format, args);
    va_end(args);
  }
  // Both print calls return the length the whole text needs, without the terminator. "OVERFLOW"
  // has 8 characters, so a buffer of 8 holds "OVERFLO" and gives -1, while 9 is enough.
  return written < 0 || static_cast<size_t>(written) >= size ? -1 : 0;
}

}  // namespace

// Minutes are not wrapped at 60: 3725 gives 62 minutes and 5 seconds.
int32_t Uint32Second2MS(uint32_t* minutes, uint32_t* seconds, uint32_t value) {
  if (value == kInvalid) return splitInvalid(minutes, seconds);
  put(minutes, value / 60);
  put(seconds, value % 60);
  return 0;
}

// Hours carry the whole remainder and may pass 23: 93784 gives 26, 3 and 4.
int32_t Uint32Second2HMS(uint32_t* hours, uint32_t* minutes, uint32_t* seconds, uint32_t value) {
  if (value == kInvalid) return splitInvalid(hours, minutes, seconds);
  put(hours, value / 3600);
  put(minutes, value / 60 % 60);
  put(seconds, value % 60);
  return 0;
}

// Here the hours wrap into days, so 93784 gives 1 day, 2 hours, 3 minutes and 4 seconds.
int32_t Uint32Second2DHMS(uint32_t* days, uint32_t* hours, uint32_t* minutes, uint32_t* seconds, uint32_t value) {
  if (value == kInvalid) return splitInvalid(days, hours, minutes, seconds);
  put(days, value / 86400);
  put(hours, value / 3600 % 24);
  put(minutes, value / 60 % 60);
  put(seconds, value % 60);
  return 0;
}

int32_t Uint32Count2Str(char* buffer, size_t size, uint32_t count) {
  // The count goes in twice, once for the invalid test and once as the argument to print.
  return text(buffer, size, count, "%lu", static_cast<ulong>(count));
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The formats are the callers' program constants.

int32_t Uint32Second2strMS(char* buffer, size_t size, uint32_t seconds, const char* format) {
  uint32_t m = 0, s = 0;
  Uint32Second2MS(&m, &s, seconds);
  // The split's return code can be dropped because text() checks the raw seconds itself. A null
  // format selects the default, which turns 3725 into "62M 5S".
  return text(buffer, size, seconds, format != nullptr ? format : "%luM%2luS", static_cast<ulong>(m),
              static_cast<ulong>(s));
}

int32_t Uint32Second2strHMS(char* buffer, size_t size, uint32_t seconds, const char* format) {
  uint32_t h = 0, m = 0, s = 0;
  Uint32Second2HMS(&h, &m, &s, seconds);
  return text(buffer, size, seconds, format != nullptr ? format : "%luH%2luM%2luS", static_cast<ulong>(h),
              static_cast<ulong>(m), static_cast<ulong>(s));
}

int32_t Uint32Second2strDHMS(char* buffer, size_t size, uint32_t seconds, const char* format) {
  uint32_t d = 0, h = 0, m = 0, s = 0;
  Uint32Second2DHMS(&d, &h, &m, &s, seconds);
  // The widths are minimums, not limits: the largest valid value has 49710 days, and all five
  // digits are printed.
  return text(buffer, size, seconds, format != nullptr ? format : "%4luD%2luH%2luM%2luS", static_cast<ulong>(d),
              static_cast<ulong>(h), static_cast<ulong>(m), static_cast<ulong>(s));
}

#pragma GCC diagnostic pop

}  // namespace am
