// The replaceable sleep of the network code.
#include "game/network/NetworkClock.h"

#include <atomic>

#include "platform/Platform.h"

namespace network {

namespace {

void platformSleep(uint32_t milliseconds) { zuvo::Platform::sleep(milliseconds); }

std::atomic<SleepFunction> g_sleep{&platformSleep};

}  // namespace

void networkSleep(uint32_t milliseconds) { g_sleep.load(std::memory_order_acquire)(milliseconds); }

SleepFunction setSleepFunction(SleepFunction function) {
  return g_sleep.exchange(function != nullptr ? function : &platformSleep, std::memory_order_acq_rel);
}

}  // namespace network
