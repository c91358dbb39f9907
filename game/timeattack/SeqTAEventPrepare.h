// seqTAEventPrepare: the condition select of an event time attack. The event fixes the course
// variant, so nothing is chosen: it refreshes the event's ranking table, fades out, shows the
// loading screen with the event panels, builds the race on the event's course code and waits
// until course and car are loaded and the ranking refresh has ended. Ends with 0 (its exit
// draws the race music at random), or, when the loaded course cannot be raced (its road,
// centre path or record path could not be used), with kRESULT_COURSE_REFUSED after the course
// refusal's error dialog (cCourseRefusal).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cCourseRefusal;

class seqTAEventPrepare : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_FADE = 0, kPHASE_LOAD = 1, kPHASE_WAIT = 2, kPHASE_END = 3, kPHASE_COURSE_REFUSED = 4 };
  static constexpr int32_t kRESULT_COURSE_REFUSED = -2;
  static constexpr float kFadeOutFrames = 30.0f;

  seqTAEventPrepare() = default;
  ~seqTAEventPrepare() override;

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
  cCourseRefusal* pRefusal = nullptr;  // while a course that cannot be raced is refused
  bool bRefused = false;
};
