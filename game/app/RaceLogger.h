// cRaceLogger: the log of how the local player drove one race, embedded in the race and read by
// the after-race steps: the result block (the race's abort reason, its course key, the
// application's game-mode word and the race duration), the overtake counters by rank, and the
// shares of the race time spent at full accelerator, off the accelerator, braking hard and on
// both pedals, with the mean accelerator and brake. start and stop bracket the race (both read
// the game clock and the session's race); updateInputLog adds one frame while running.
#pragma once

#include <cstdint>

class cRaceLogger {
public:
  static constexpr int32_t kOverTakeCounters = 4;  // indexed by rank + 1
  static constexpr int32_t kShares = 8;
  static constexpr int32_t kBlockSize = 64;
  enum SHARE : int32_t {
    kSHARE_FULL_ACCEL = 0,
    kSHARE_ACCEL_OFF = 1,
    kSHARE_HARD_BRAKE = 2,
    kSHARE_TOGETHER = 3,
    kSHARE_MEAN_ACCEL = 4,
    kSHARE_MEAN_BRAKE = 5,
  };
  // The evaluation totals the player's car program copies in when its run ends, in the order
  // of the race's driving evaluation: score, lead, line, wall, steering, drift. The driving
  // advice reads the wall total as its cornering total and the steering total (both only ever
  // fall from 0, the lower the worse).
  static constexpr int32_t kEvaluations = 6;
  enum EVALUATION : int32_t {
    kEVAL_SCORE = 0,
    kEVAL_LEAD = 1,
    kEVAL_LINE = 2,
    kEVAL_CORNERING = 3,
    kEVAL_STEERING = 4,
    kEVAL_DRIFT = 5,
  };

  cRaceLogger() { clear(); }
  virtual ~cRaceLogger() = default;

  // Every field to its default, not running.
  void clear();
  void start();
  // Pedals 0..1; steering is not used. Only while running.
  void updateInputLog(float accelerator, float brake, float steering);
  // Not running; the shares become fractions of the duration unless it is 0. Stopping a log
  // that is not running only takes the race's abort reason again.
  void stop();
  // Counts one overtake for the rank of the actor in slot (-1: the race's local slot); the
  // counter index, or -1 when the slot holds no actor, and then nothing is counted.
  int32_t incOverTaken(long slot);
  void debugPrint(long, long) const {}

  void* pSpare;
  int32_t slAbortReason;
  uint32_t ulCourseKey;
  uint32_t ulGameMode;
  int32_t slDuration;  // milliseconds
  uint8_t aucBlock[kBlockSize];
  int32_t aslOverTaken[kOverTakeCounters];
  float afShare[kShares];
  float afEvaluation[kEvaluations];
  int32_t slStartTime;    // game time
  int32_t slLastLogTime;  // game time
  bool bRunning;
};
