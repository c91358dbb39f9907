// The pauses and clocks of the network code go through replaceable functions, so that tests run
// the code that waits (the RSA exponentiation's pause every 16 exponent bits, the game-server
// clients' retry and piece pauses, their time limits, the alive checker's probe interval) in
// bounded time and can count the waits.
#pragma once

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

}  // namespace network
