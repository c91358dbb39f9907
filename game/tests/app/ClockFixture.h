// A fixture whose engine clock the test sets by hand: the game clock (cTimer) reads it at
// construction and at every frame advance.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/system/System.h"
#include "game/app/Timer.h"

namespace clock_test {

class ClockFixture : public ::testing::Test {
protected:
  static uint32_t wallClock;

  // The wall clock (ms) when the game clock is made; tests may change it before SetUp.
  explicit ClockFixture(uint32_t start = 1000000) : start_(start) {}

  void SetUp() override {
    wallClock = start_;
    _sSystem::setClock(&kClock);
    timer_ = std::make_unique<cTimer>();
  }
  void TearDown() override {
    timer_.reset();
    _sSystem::setClock(nullptr);
    cTimer::_bIsPaused = false;
  }

  // Moves the wall clock on and advances one game frame.
  static void frame(uint32_t elapsed) {
    wallClock += elapsed;
    cTimer::advanceFrame();
  }

  std::unique_ptr<cTimer> timer_;

private:
  static uint32_t now() { return wallClock; }
  static uint32_t nowMicro() { return wallClock * 1000u; }
  static constexpr _sSystem::Clock kClock = {&ClockFixture::now, &ClockFixture::nowMicro};
  const uint32_t start_;
};

inline uint32_t ClockFixture::wallClock = 0;

}  // namespace clock_test
