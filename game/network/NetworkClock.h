// The pauses and clocks of the network code go through replaceable functions, so that tests run
// the code that waits (the RSA exponentiation's pause every 16 exponent bits, the game-server
// clients' retry and piece pauses, their time limits, the alive checker's probe interval) in
// bounded time and can count the waits.
#pragma once

#include <climits>
#include <cstdint>

namespace network {

using SleepFunction = void (*)(uint32_t milliseconds);

// Waits that long with the installed function (the platform's sleep unless replaced).
void networkSleep(uint32_t milliseconds);
// Installs a sleep function (null restores the platform's) and returns the previous one.
SleepFunction setSleepFunction(SleepFunction function);

// Milliseconds of the wall clock, wrapping in 32 bits (the engine's _sSystem::getTime unless
// replaced). The game-server clients' time limits count on it.
using TimeFunction = uint32_t (*)();
uint32_t networkTime();
// Installs a wall clock (null restores the engine's) and returns the previous one.
TimeFunction setTimeFunction(TimeFunction function);

// The game clock in milliseconds (cTimer's game time unless replaced). The alive checker counts
// on it.
using GameClockFunction = int32_t (*)();
int32_t networkGameTime();
GameClockFunction setGameClockFunction(GameClockFunction function);

// Clocks and times that come from a peer's datagram are its words: their differences and sums
// wrap round in 32 bits, as the clocks themselves do, and never overflow.
// a - b - c, wrapped.
inline int32_t wrappedDifference(uint32_t a, uint32_t b, uint32_t c = 0) { return static_cast<int32_t>(a - b - c); }
// a + b, wrapped.
inline int32_t wrappedSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// How far a wrapped difference is from 0: the most negative one counts as the farthest.
inline int32_t wrappedDistance(int32_t a) { return a == INT32_MIN ? INT32_MAX : a < 0 ? -a : a; }

}  // namespace network
