// seqStoryLoadResource: builds the story race against one rival behind the loading screen: the
// rival's record given to the opponent, the course (the second course code for a rival beaten
// before), the start-time adjustment, the player's and the rival's cars, then the course model
// and both car models built a step a frame. An incoming challenger interrupts it: the
// challenger banner shows for 3 s, then it ends with -1. A course that cannot be raced (its
// road, centre path or record path could not be used) ends the loading screen and shows the
// course refusal's error dialog (cCourseRefusal) instead of the race.
//
// Result: 0 the race is built, -1 a challenger came in, kRESULT_COURSE_REFUSED the course was
// refused.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cCourseRefusal;
class cRace;

class seqStoryLoadResource : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_START = 0, kPHASE_BUILD = 1, kPHASE_WAIT = 2, kPHASE_CHALLENGER = 3, kPHASE_COURSE_REFUSED = 4 };
  static constexpr int32_t kChallengerMs = 3000;
  static constexpr int32_t kRESULT_COURSE_REFUSED = -2;

  explicit seqStoryLoadResource(int32_t rivalKey) : slRivalKey(rivalKey) {}
  ~seqStoryLoadResource() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;

  // Builds the race's course and both actors for the rival (the loading's first step).
  static void buildRace(cRace& race, int32_t rivalKey);
  // One loading step of the course model and both car models; true once all are complete.
  static bool pollLoaded(cRace& race);

  // ---- Fields, in order ----
  int32_t slRivalKey;
  int32_t slChallengerTime = 0;
  cCourseRefusal* pRefusal = nullptr;  // while a course that cannot be raced is refused

private:
  void tickChallenger();
};
