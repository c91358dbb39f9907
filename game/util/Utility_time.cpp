// Race-time texts: two-digit minutes, an apostrophe, two-digit seconds, a double quote and
// three-digit thousandths, capped at 09'59"999.
#include <cstdint>
#include <cstdio>

#include "game/util/Utility.h"

namespace {

constexpr int64_t kCap = 600000;  // 10 minutes and more show the largest time

// The buffer is the caller's stack, not a static one: both functions are safe on any thread.
kormelin::String raceTime(const char* sign, int64_t milliseconds) {
  long minutes = 9;
  long seconds = 59;
  long thousandths = 999;
  if (milliseconds < kCap) {
    minutes = static_cast<long>(milliseconds / 60000);
    seconds = static_cast<long>(milliseconds / 1000 % 60);
    thousandths = static_cast<long>(milliseconds % 1000);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%s%02ld'%02ld\"%03ld", sign, minutes, seconds, thousandths);
  return kormelin::String(text);
}

}  // namespace

kormelin::String makeTimeString(int32_t milliseconds) {
  if (milliseconds <= 0) return kormelin::String("--'--\"---");
  return raceTime("", milliseconds);
}

kormelin::String makeDiffTimeString(int32_t milliseconds) {
  char sign[2];
  std::snprintf(sign, sizeof sign, "%c", milliseconds >= 0 ? '+' : '-');
  // In 64 bits: the absolute value of INT32_MIN does not fit 32.
  const int64_t magnitude = milliseconds >= 0 ? int64_t{milliseconds} : -int64_t{milliseconds};
  return raceTime(sign, magnitude);
}
