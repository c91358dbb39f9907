// The wall clock of the cabinet services.
#include "game/util/WallClock.h"

namespace {
uint32_t systemSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }
}  // namespace

// Set from a function address at compile time, so getSeconds works even during static
// initialisation.
cWallClock::Source cWallClock::_source = systemSeconds;

uint32_t cWallClock::getSeconds() { return _source(); }

// Null is replaced here, which lets getSeconds call _source without a test.
void cWallClock::setSource(Source source) { _source = source != nullptr ? source : systemSeconds; }

std::tm cWallClock::localTime(uint32_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}
