// The replaceable sleep of the network code.
#include "game/network/NetworkClock.h"

#include <atomic>

#include "engine/system/System.h"
#include "game/app/Timer.h"
#include "platform/Platform.h"

namespace network {

namespace {

void platformSleep(uint32_t milliseconds) { zuvo::Platform::sleep(milliseconds); }

std::atomic<SleepFunction> g_sleep{&platformSleep};

uint32_t engineTime() { return _sSystem::getTime(); }
std::atomic<TimeFunction> g_time{&engineTime};

int32_t gameTime() { return cTimer::getGameTime(); }
std::atomic<GameClockFunction> g_gameClock{&gameTime};

}  // namespace

void networkSleep(uint32_t milliseconds) { g_sleep.load(std::memory_order_acquire)(milliseconds); }

SleepFunction setSleepFunction(SleepFunction function) {
  return g_sleep.exchange(function != nullptr ? function : &platformSleep, std::memory_order_acq_rel);
}

uint32_t networkTime() { return g_time.load(std::memory_order_acquire)(); }

TimeFunction setTimeFunction(TimeFunction function) {
  return g_time.exchange(function != nullptr ? function : &engineTime, std::memory_order_acq_rel);
}

int32_t networkGameTime() { return g_gameClock.load(std::memory_order_acquire)(); }

GameClockFunction setGameClockFunction(GameClockFunction function) {
  return g_gameClock.exchange(function != nullptr ? function : &gameTime, std::memory_order_acq_rel);
}

}  // namespace network
