// cTimer: the game clock. Game time is the wall clock in milliseconds less an offset, taken once
// per frame, frozen while the game is paused and continued from the same value when it resumes.
// Every timed part of the game reads getGameTime(); only the application advances, pauses and
// resumes the clock. The clock also keeps up to 16 stopwatch records (sTimerData) for its users.
//
// The wall clock wraps in 32 bits (about every 49.7 days): frame times and the offset are kept
// as signed 32-bit values of that wrapping clock and every difference is taken modulo 2^32, so
// game time runs on without a jump when the wall clock passes 2^32 ms. Due times built on game
// time are compared by the sign of their difference, never by plain less-than.
//
// A frame clock for repeatable runs: with VANTOR_GAME_CLOCK_FPS=<n> (1 to 1000) read when the
// clock is made, every frame is 1/n s of game time whatever the wall clock says (frame k at
// k * 1000 / n ms: 16, 17, 17 ms at 60), so a run driven by the same inputs on the same frames
// plays the same way on a fast or a loaded machine. The steps of 16, 17, 17 ms fall by the frame
// count, so a race whose clock starts on another frame of that cycle steps differently; the race
// counts the frames anew at its start (restartFrameCount). With VANTOR_GAME_CLOCK_FROM=race as
// well, the wall clock runs until then and the frame clock from the race's start on: a slow
// boot is not stretched, and the race still plays frame for frame.
#pragma once

#include <cstdint>

#include "game/util/PointerManager.h"
#include "game/util/SingletonSupport.h"

// One stopwatch: started at a game time; the user writes its elapsed time and stop state.
struct sTimerData {
  int32_t start = 0;    // game time when started
  int32_t elapsed = 0;  // written by the timer's user
  int32_t stopTime = 0;
  bool bStopped = false;
};

class cTimer : private tPointerManager<sTimerData, 4>, public tSingletonSupport<cTimer> {
public:
  static int32_t _nFrameTime;   // wall-clock ms of the current frame (wrapping)
  static int32_t _nPrev;        // the previous frame's _nFrameTime
  static int32_t _nBaseOffset;  // wall-clock ms of game time 0
  static int32_t _nPauseTime;   // game time at which the clock was frozen
  static bool _bIsPaused;
  static int32_t _nCounter;     // number of timers ever created
  static int32_t _nFrameRate;   // the frame clock's frames per second; 0: the wall clock
  static uint32_t _ulFrames;    // frames advanced since the clock was made (the frame clock)
  static int32_t _nFrameStart;  // _nFrameTime when the clock was made (the frame clock)
  static int32_t _nHeldFrameRate;  // the frame rate held back until the race's start (FROM=race)

  // The frame rate VANTOR_GAME_CLOCK_FPS asks for: 1 to 1000, else 0 (unset, empty, not a
  // number or out of range: the wall clock).
  static int32_t frameRateSetting(const char* value);
  // VANTOR_GAME_CLOCK_FROM asks for the frame clock from the race's start on ("race"), not from
  // the clock's making (unset or anything else).
  static bool fromRaceSetting(const char* value);

  // Starts game time at 0, publishes the clock as the singleton and registers the first timer
  // (slot 0, started at game time 0).
  cTimer();
  virtual ~cTimer();

  // The game time in milliseconds: the pause time while paused, else frame time less offset.
  static int32_t getGameTime();
  // Once per game frame: the previous frame time is kept and the frame time read anew (the
  // frame clock: one frame on).
  static void advanceFrame();
  // The frame clock's count begun anew at the current frame (a race's start): the steps after
  // it fall the same way whichever frame it came on; a frame rate held back for the race is
  // taken now. Game time runs on without a jump, and the current frame's step (frame time less
  // the previous one) is 0 from here on: the gap of wall time that led into the race's first
  // frame is no part of the race. With the wall clock, nothing.
  static void restartFrameCount();
  // Freezes game time at its current value. Pausing twice changes nothing.
  static void pause();
  // Continues game time from the pause time. Resuming a running clock changes nothing.
  static void resume();
  static bool isPaused() { return _bIsPaused; }
  // Milliseconds of the wall clock as the clock keeps them (the engine clock, wrapping).
  static int32_t getWallClock();

  // Stopwatches: a new record started at the current game time, or -1 when 16 are in use.
  int32_t createTimer();
  sTimerData* getTimer(int32_t handle) const { return get(handle); }
  // Deletes a stopwatch; false for a handle that holds none.
  bool deleteTimer(int32_t handle) { return erase(handle); }
  int32_t getTimerCount() const { return getUsedCount(); }
};
