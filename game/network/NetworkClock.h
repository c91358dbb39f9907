// The pauses of the network code go through one replaceable function, so that tests run the
// code that waits (the RSA exponentiation's pause every 16 exponent bits) in bounded time and
// can count the waits.
#pragma once

#include <cstdint>

namespace network {

using SleepFunction = void (*)(uint32_t milliseconds);

// Waits that long with the installed function (the platform's sleep unless replaced).
void networkSleep(uint32_t milliseconds);
// Installs a sleep function (null restores the platform's) and returns the previous one.
SleepFunction setSleepFunction(SleepFunction function);

}  // namespace network
