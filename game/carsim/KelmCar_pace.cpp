// The player car's race pace: the driving evaluation that scores the line, drifts, walls,
// over-steering and the limiter; the battle boost that lets a car behind catch up; and the
// rubber band that bends the car's speed toward its pace pointer.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "game/carsim/KelmCar.h"

// The line score is set afresh while the other scores build up from step to step, and stepPace
// adds their sum to the pace pointer, so a loss here counts against the car's pace there.
void cKelmCar::stepEvaluation() {
  CAR_WORK& w = *pWork;
  if (bRacing) {
    const bool carPush = w.fCarPushX != 0.0f || w.fCarPushZ != 0.0f;
    if ((w.fWallPushX != 0.0f || w.fWallPushZ != 0.0f) && !carPush) {
      w.fScoreWall += -6.0f * (std::fabs(w.fWallPushX) + std::fabs(w.fWallPushZ)) * R8SetEvaluteWall[slPathFile];
    }
    if (fPathIndex < 1000.0f) {
      if (w.fSpeedRatio < 0.000001f) w.fScoreWall -= 1.0f;
      if (w.fSpeedRatio < 0.03f && fPathIndex > 400.0f) w.fScoreWall -= 1.0f;
    }
    w.fScoreSteer += -0.5f * w.fSteerOver;
    w.fScoreLine = (w.fLineDistance - w.fDistance) * 4.0f * w.fSizeFactor;
    w.fScoreDrift += 0.4f * w.fDrift;
    if (w.bLimiter != 0) w.fScoreRev += -0.1f;
    // A limiter loss fades by 0.2 % a step while it is above -30; at -30 or below the fading stops
    // and the loss stays.
    if (w.fScoreRev > -30.0f) w.fScoreRev *= 0.998f;
  }
  const float total = w.fScoreFloor + w.fScoreLine + w.fScoreDrift + w.fScoreWall + w.fScoreSteer + w.fScoreGutter +
                      w.fScoreRev;
  // A total below -1200 is lifted by one point a step, which bounds how far old losses can hold
  // the car back.
  if (total < -1200.0f) w.fScoreFloor += 1.0f;
}

void cKelmCar::stepBoost(float progressDiff) {
  CAR_WORK& w = *pWork;
  const float g = progressDiff;
  w.fGap = std::clamp(g, -1000.0f, 1000.0f);
  const int32_t course = std::clamp(w.slCourseNumber, 0, kCourseNumbers - 1);
  const float r = fPathRatio;
  int32_t zone = 1;
  if ((r > 0.0f && r < 0.12f) || (r > 0.48f && r < 0.58f) || (r > 0.68f && r < 0.78f)) zone = 0;
  if (r > BoostFinalTable[course] * fCatchUpGain) zone = 2;
  const int32_t tuneSum = std::accumulate(std::begin(w.ucTune), std::end(w.ucTune), 0);
  const float y = std::clamp(w.fScore - w.fOpponentScore - HandeByTune[std::clamp(tuneSum, 0, kHandeByTuneSize - 1)],
                             -1000.0f, 1000.0f);
  const float j = (y + 500.0f) * 0.0726f;
  // stepPace adds fScore and subtracts fPathIndex again, so an offset of 64 put on this base
  // arrives there as an error near 64.
  const float base = fPathIndex - w.fScore;
  bCatchingUp = false;
  if (zone == 1 && g >= 0.0f) zone = 0;
  if (zone == 1) {
    // The share opens between 25 and 35 behind: a gap of -30 gives 0.5, and from -35 on the clamp
    // holds it at 1.
    const float q = g < -410.0f ? 38.5f : -0.1f * (g + 25.0f);
    fPacePointer = base + std::min(64.0f * BoostRateTable[course], 3.0f * j) * std::clamp(q, 0.0f, 1.0f) * fCatchUpFactor;
    if (g < -400.0f) fPacePointer = base + 0.1f * j;
    const float wall = std::fabs(w.fWallPushX) + std::fabs(w.fWallPushZ);
    if (wall > 0.01f && g > -4.2f) fPacePointer = fPathIndex - 100.0f * wall;
    bCatchingUp = true;
  } else if (zone == 2) {
    // slBattleState still holds the previous step's zone, so the pointer is placed on entry and
    // then runs on with stepPace.
    if (w.slBattleState != 2) fPacePointer = base + 2.5f * j;
    if (g < -50.0f) {
      fPacePointer = base + 72.6f;
      bCatchingUp = true;
      zone = 1;
    }
  } else {
    float h = std::clamp(g, -410.0f, 0.0f);
    float s = 10.0f * std::sin(0.0026f * static_cast<float>(slFrame));
    if (course == 0) {
      h *= 1.5f;
      s *= 1.2f;
    }
    // The sine moves the threshold between -40 and -20, or between about -28 and -12 of real gap
    // on course 0.
    if (h < s - 30.0f) {
      fPacePointer = base + 64.0f;
      bCatchingUp = true;
      zone = 1;
    }
  }
  w.slBattleState = static_cast<uint8_t>(zone);
}

void cKelmCar::stepPace() {
  CAR_WORK& w = *pWork;
  // P4.
  if (bRacing) fPacePointer += w.fDt * 60.0f * PointerPaceTbl[slPathFile] * w.fTopRate;
  w.fScore = w.fScoreLine + w.fScoreWall + w.fScoreRev + w.fScoreDrift + w.fScoreSteer + w.fScoreGutter + w.fScoreFloor;
  w.fScoreLead = fPacePointer + w.fScore - fPathIndex;
  // P5: behind the pointer the car slows down (more so when it brakes, scrapes or over-steers),
  // ahead of it, or on it, it speeds up.
  float e = w.fScore + fPacePointer - fPathIndex;
  // Errors between -30 and 20 are skipped: -1 becomes -30 or less and 0 becomes 20, so the target
  // is at most 0.925 behind the pointer and at least 1.05 otherwise.
  if (e < 0.0f) {
    e = std::clamp(e, -300.0f, -30.0f) +
        std::clamp(-100.0f * w.fBrake - 60.0f * (std::fabs(w.fWallPushX) + std::fabs(w.fWallPushZ)) -
                       300.0f * w.fSteerOver - 100.0f * std::fabs(w.fSteer),
                   -50.0f, 0.0f);
  } else if (e < 20.0f) {
    e = 20.0f;
  } else if (e > 300.0f) {
    e = 300.0f;
  }
  const float target = 1.0f + 0.0025f * e;
  const bool slow = (w.slBattleState == 1 && w.fGap < 0.0f) || w.slBattleState == 2;
  fPaceRate += (target - fPaceRate) * (slow ? 0.004f : 0.02f);
  float high = e > 280.0f ? 1.16f : 1.13f;
  if (bCatchingUp) high = w.slCourseNumber == 4 ? 1.08f : 1.16f;
  fPaceRate = std::clamp(fPaceRate, 0.9f, high);
  // The smoothed rate widens the deviation 2.1 times, so a steady 1.13 tends to 1.273 and 0.9 to
  // 0.79.
  fPaceRateSmooth += ((fPaceRate - 1.0f) * 2.1f + 1.0f - fPaceRateSmooth) * 0.35f;
  if (fPathIndex < 1900.0f) fPaceRate = fPaceRateSmooth = 1.0f;
}
