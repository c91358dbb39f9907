// The trip counter and the progress record.
#include "game/course/CourseProgress.h"

#include <cmath>

#include "game/app/seam/RaceCourse.h"
#include "game/course/PathPoint.h"

cLapShot::cLapShot() { clear(); }

void cLapShot::clear() {
  slState = 0;
  pCourse = nullptr;
  slPathLength = 0;
  slGoal = 0;
  slTotal = 0;
  fTrip = 0.0f;
  slLastIndex = 0;
  for (int32_t& b : aslBoundary) b = -1;
  slLastBoundary = 0;
  slNextBoundary = 0;
  bPassed = false;
  bGoal = false;
  bReverse = false;
}

bool cLapShot::isBackward() const { return pCourse != nullptr && pCourse->isBackward(); }

bool cLapShot::isLap() const { return pCourse != nullptr && pCourse->isLapCourse(); }

// The goal and path length also keep their old values until start() computes them.
void cLapShot::initialize(const iRaceCourse* course) {
  pCourse = course;
  for (int32_t& b : aslBoundary) b = -1;
  slTotal = 0;
  fTrip = 0.0f;
  slLastIndex = 0;
  slLastBoundary = 0;
  slNextBoundary = 1;
  bPassed = false;
  bGoal = false;
  bReverse = false;
}

void cLapShot::start(float x) {
  const int32_t length = pCourse != nullptr ? pCourse->getPathLength() : 0;
  slPathLength = length;
  // Adding a half rounds to the nearest point, whereas tick() truncates. Starting at 10.7 gives
  // point 11, so a first tick at 10.7 yields a total of -1 and, on a forward course, a trip of
  // about -0.3.
  const int32_t b = truncatePathPoint(x + 0.5f);
  for (int32_t& entry : aslBoundary) entry = -1;
  if (isLap()) {
    int32_t sign = 1;
    int32_t e = b;
    if (isBackward()) {
      sign = -1;
    } else if (b > 2 * length / 3) {
      // The start lies just before the line at point 0, late in the loop.
      e = b - length;
    }
    int32_t laps = pCourse->getLapCount();
    if (laps > kBoundaries - 1) laps = kBoundaries - 1;
    if (laps < 0) laps = 0;
    slLastBoundary = laps;
    // Boundaries are stored relative to the start point. On a forward loop of 1000 points started
    // at 990, e is -10, entry 0 is 10 and entry 1 is 1010, so the first lap ends one full loop
    // after the line is first crossed.
    aslBoundary[0] = -e;
    for (int32_t i = 1; i <= laps; ++i) aslBoundary[i] = aslBoundary[i - 1] + sign * length;
    slGoal = aslBoundary[laps];
  } else {
    int32_t count = pCourse != nullptr ? pCourse->getCheckpointCount() : 0;
    if (count > kBoundaries) count = kBoundaries;
    slLastBoundary = count - 1;
    for (int32_t i = 0; i < count; ++i) {
      // Wrapping: a checkpoint of a bad record may lie anywhere a 32-bit point reaches.
      aslBoundary[i] = static_cast<int32_t>(static_cast<uint32_t>(truncatePathPoint(pCourse->getCheckpoint(i))) -
                                            static_cast<uint32_t>(b));
    }
    slGoal = count > 0 ? aslBoundary[count - 1] : 0;
  }
  slState = kSTATE_COUNTING;
  slLastIndex = b;
  slTotal = 0;
  fTrip = 0.0f;
  // Entry 0 is never waited for: it is the start line on a lap course and the first checkpoint
  // otherwise.
  slNextBoundary = 1;
  bPassed = false;
  bGoal = false;
  bReverse = false;
}

void cLapShot::tick(float x) {
  if (slState != kSTATE_COUNTING) return;
  const int32_t i = truncatePathPoint(x);
  const float f = x - static_cast<float>(i);
  int32_t d = i - slLastIndex;
  if (isLap()) {
    // A jump by more than two thirds of the loop crossed point 0 the other way round.
    const int32_t t = 2 * slPathLength / 3;
    // On a loop of 1000 points the limit is 666. Moving from 998 to 3 gives -995, which becomes a
    // step of 5.
    if (d > t) {
      d -= slPathLength;
    } else if (d < -t) {
      d += slPathLength;
    }
  }
  // Both flags hold for a single tick, so a reader must look at them before the next one.
  bPassed = false;
  bGoal = false;
  const bool backward = isBackward();
  // Within the same point nothing is counted, and bReverse keeps its last value.
  if (d != 0) {
    const int32_t old = slTotal;
    slTotal += d;
    const int32_t boundary = getBoundary(slNextBoundary);
    if (!backward) {
      if (d < 0) {
        bReverse = true;
      } else {
        bReverse = false;
        bPassed = slTotal >= boundary && old < boundary;
      }
    } else {
      if (d < 0) {
        bReverse = false;
        // Truncated positions make the backward test one point stricter: a total equal to the
        // boundary still lies at or just above that point, and the line is behind only once the
        // total is one lower.
        bPassed = slTotal <= boundary - 1 && old > boundary - 1;
      } else {
        bReverse = true;
      }
    }
    if (bPassed) {
      // Compared before the index moves on, so the goal belongs to the boundary just crossed.
      bGoal = slNextBoundary == slLastBoundary;
      slNextBoundary += 1;
    }
    slLastIndex = i;
  }
  fTrip = backward ? f + static_cast<float>(slTotal) - 1.0f : f + static_cast<float>(slTotal);
}

// On a forward course, going from point 100 to 103.25 is a trip of 3.25 points, or 6.5 metres.
// Backward courses count down, so the sign is turned.
float cLapShot::getTripDistance() const { return isBackward() ? -fTrip * 2.0f : fTrip * 2.0f; }

// The absolute value serves both directions, and it also means the distance grows again once the
// goal is passed.
float cLapShot::getDistanceToGo() const { return std::fabs(static_cast<float>(slGoal) - fTrip) * 2.0f; }

void cCourseProgress::clear() {
  slLap = 0;
  fRaceRate = 0.0f;
  fSectionRate = 0.0f;
  fPrevSectionRate = 0.0f;
  slSection = 0;
  fPathIndex = 0.0f;
  fPrevPathIndex = 0.0f;
  fDistanceToGo = 0.0f;
  fTripDistance = 0.0f;
  lapShot.clear();
}
