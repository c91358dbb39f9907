// seqTAEventPrepare: the condition select of an event time attack. The event fixes the course
// variant, so nothing is chosen: it refreshes the event's ranking table, fades out, shows the
// loading screen with the event panels, builds the race on the event's course code and waits
// until course and car are loaded and the ranking refresh has ended. Always ends with 0; its
// exit draws the race music at random.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class seqTAEventPrepare : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_FADE = 0, kPHASE_LOAD = 1, kPHASE_WAIT = 2, kPHASE_END = 3 };
  static constexpr float kFadeOutFrames = 30.0f;

  seqTAEventPrepare() = default;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void childTerminationHandler(long child, long result) override;

  // ---- Fields, in order ----
  bool bLoadingStarted = false;
  bool bWaitingForRankings = false;
  int32_t slRankChild = kNoHandle;
  int32_t slSpare = 0;
};
