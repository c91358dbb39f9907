// cReplayPacer: how far a replay moves its race clock at each tick. A replay that moved its race
// by a fixed step a tick played slower than its time wherever the frames took longer than that
// step: on a loaded machine at a few frames a second its cars stood still for minutes. Here a
// tick moves the race by the game time its frame took, but
// - at least the fixed step, so that a fast display still shows every recorded moment and a
//   paused game (no game time) still steps on;
// - at most a second: a longer gap is a halt of the program, not a stretch to race through.
// What a short frame was moved beyond its own time is lent, and the next longer frames repay
// it; at most one fixed step stays lent, so that a spell of fast frames cannot hold the replay
// back later. On the game clock only (deterministic under the frame clock of the tests).
//
// Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>

class cReplayPacer {
public:
  static constexpr int32_t kLongestStepMs = 1000;

  explicit cReplayPacer(int32_t stepMs) : slStep(stepMs) {}

  // The next tick counts its frame from game time now (the replay's race starts).
  void start(int32_t now) {
    slLast = now;
    slLent = 0;
  }

  // The race time to move by at the tick at game time now.
  int32_t advance(int32_t now) {
    // Game time wraps as the wall clock does: the difference is taken modulo 2^32.
    const int32_t took = std::max(static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(slLast)), 0);
    slLast = now;
    const int32_t owed = took - slLent;
    const int32_t step = std::clamp(owed, slStep, kLongestStepMs);
    slLent = std::clamp(step - owed, 0, slStep);
    return step;
  }

  int32_t getLent() const { return slLent; }

private:
  int32_t slStep;
  int32_t slLast = 0;
  int32_t slLent = 0;
};
