// The player car's driving model, steering and drift half: the frame's time step, the wheel and
// pedals, the pedal histories that time the kicks which throw the car into a drift, the yaw of
// the nose, the drift that swings the direction of travel after it, and the guidance along the
// reference path.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "game/app/Race.h"
#include "game/carmodel/CarState.h"
#include "game/course/CourseCollision.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/input/Ui.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kStepMin = 1.0f / 120.0f;
constexpr float kStepMax = 1.0f;

float sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// The steering beyond the dead zone c, limited to m.
float beyond(float s, float c, float m) { return std::clamp(s - std::clamp(s, -c, c), -m, m); }

// v moved toward 0 by step, not past it.
float toward0(float v, float step) {
  if (v > 0.0f) return std::max(v - step, 0.0f);
  if (v < 0.0f) return std::min(v + step, 0.0f);
  return v;
}

}  // namespace

float cKelmCar::tickStep(unsigned long time, int32_t last) {
  if (last < 0) return 0.0f;
  const uint32_t elapsed = static_cast<uint32_t>(time) - static_cast<uint32_t>(last);
  return static_cast<float>(elapsed) * 0.001f;
}

float cKelmCar::clampStep(float dt) { return std::clamp(dt, kStepMin, kStepMax); }

int cKelmCar::modelFrames(float elapsed) {
  if (!(elapsed > 0.0f)) return 1;
  return static_cast<int>(std::clamp(std::lround(elapsed * 60.0f), 1L, 60L));
}

float cKelmCar::throttleOfByte(uint8_t byte) { return byte < 48 ? 0.0f : (byte - 48) / 130.0f; }

float cKelmCar::brakeOfByte(uint8_t byte) { return byte < 64 ? 0.0f : (byte - 64) / 110.0f; }

float cKelmCar::wrapAngle(float a) {
  if (!std::isfinite(a)) return 0.0f;
  // Far out, taking a turn away changes nothing in a float: one remainder brings it near first.
  if (!(std::fabs(a) < 64.0f * kTwoPi)) a = std::fmod(a, kTwoPi);
  while (a > kPi) a -= kTwoPi;
  while (a < -kPi) a += kTwoPi;
  return a;
}

const OtherCarPath& cKelmCar::pathAt(int32_t i) const {
  return pPath[std::clamp(i, int32_t{0}, OtherCarPath::kRecords - 1)];
}

float cKelmCar::pathDirection(int32_t i) const {
  const OtherCarPath& a = pathAt(i);
  const OtherCarPath& b = pathAt(i + 1);
  return std::atan2(-(b.x - a.x), -(b.z - a.z));
}

float cKelmCar::gripTerm() const {
  const CAR_WORK& w = *pWork;
  return 0.18f * (1.0f - std::min(w.fTuneRatio, std::max(w.fAccelSmooth, 0.0f)));
}

void cKelmCar::stepSteerInput() {
  CAR_WORK& w = *pWork;
  const cUi* ui = cUi::pInstance;
  slSteerInput = std::clamp(ui != nullptr ? -static_cast<int32_t>(ui->scSteer) : 0, -127, 127);

  const float m = std::min(w.fTuneRatio, std::max(w.fAccel, 0.0f));
  const bool wet = w.bWet != 0;
  float a = std::max((wet ? 0.64f : 0.72f) * R8SetLinearRate[slPathFile] + 0.05f * (1.0f - m) - w.fSpeedRatio,
                     (wet ? 0.19f : 0.21f) * R8SetLinearArea[slPathFile]);
  a = std::min(a, 1.0f);
  const float k = std::min(1.0f, std::fabs(1.1f * w.fKickSmooth) / 140.0f);
  fSteerAssist = std::clamp(fSteerAssist + (a + k - fSteerAssist) * 0.008f, -1.0f, 1.0f);
}

void cKelmCar::stepHistories() {
  CAR_WORK& w = *pWork;
  const int32_t frame = slFrame < 0 ? 0 : slFrame;
  w.ucPedalRing[frame % 64] = (w.bAccelFull != 0 || w.bBrakeStep != 0) ? 1 : 0;
  w.ucPedalCount = static_cast<uint8_t>(std::accumulate(std::begin(w.ucPedalRing), std::end(w.ucPedalRing), 0));

  w.fLoadRing[frame % 64] = w.fBrake == 1.0f ? 3.5f : 1.5f - 1.5f * w.fAccel + 0.5f * w.fBrake;
  w.fLoadSum = std::clamp(std::accumulate(std::begin(w.fLoadRing), std::end(w.fLoadRing), 0.0f), 0.0f, 128.0f);

  const int before = std::accumulate(std::begin(w.ucFullRing), std::end(w.ucFullRing), 0);
  w.ucFullRing[frame % 8] = w.fAccel == 1.0f ? 1 : 0;
  const int after = std::accumulate(std::begin(w.ucFullRing), std::end(w.ucFullRing), 0);
  w.bFullHold = (before == 7 && after == 8) ? 1 : 0;

  w.fAccelRing[frame % 16] = w.fAccel;
  const float mean = std::accumulate(std::begin(w.fAccelRing), std::end(w.fAccelRing), 0.0f) / 16.0f;
  w.fLiftShare = 1.0f - std::clamp(mean, 0.0f, 1.0f);
  if (w.fLiftShare < 0.2f) w.fLiftShare = 0.0f;
}

void cKelmCar::stepKick() {
  CAR_WORK& w = *pWork;
  const float xx2 = R8SetXX2[slPathFile] * R8SetCarXX2[w.slCarIndex];
  const float driftTimer = R8SetDriftTimer[slPathFile];
  const float steer = w.fSteer;
  const float absSteer = std::fabs(steer);
  const float swing = std::sin(kPi * absSteer);
  auto setKick = [&](float x, bool limit) {
    if (std::fabs(x) <= std::fabs(w.fKick)) return;
    w.fKick = x;
    w.fKickTimer = 0.0f;
    w.fDriftTimer = std::min(std::fabs(x) / 63.5f, 1.0f) * driftTimer;
    w.fKickMode = 1.0f;
    if (limit) w.fKick = std::clamp(w.fKick, -2.0f, 2.0f);
  };

  // K1: a throttle kick out of a held full throttle.
  if (std::fabs(w.fKick) < 1.0f && w.bFullHold != 0 && w.fSpeedRatio > 0.15f) {
    float x = 0.0f;
    if (absSteer > 0.1f) {
      const float limit = R8SetXX2VLimit[slPathFile];
      const float span = limit - BrakeConst[slPathFile];
      const float q = 1.0f / std::clamp(span, 0.1f, 1.0f);
      x = std::clamp(q * (limit - w.fSpeedRatio), 0.0f, 1.0f) * beyond(steer, 0.1f, 0.5f) * swing * 2060.0f *
          (w.fLoadSum / 128.0f) * w.fLiftAtFull * (1.0f - w.fSteerOver) * xx2;
    }
    setKick(x, false);
    if (std::fabs(w.fKick) < 1.0f && w.bFullHold != 0 && w.fSpeedRatio > 0.15f) {
      setKick(beyond(steer, 0.1f, 0.5f) * swing * 1060.0f * (w.fLoadSum / 128.0f) * w.fLiftAtFull * xx2, true);
    }
  }
  // K2: pumping the pedals.
  if (w.ucPedalCount >= 3 && w.bAccelFull != 0 && w.fSpeedRatio > 0.1f) {
    const float x = absSteer > 0.1f ? beyond(steer, 0.1f, 1.0f) * 127.0f * 3.5f * 0.5f * xx2 : 0.0f;
    if (std::fabs(x) > std::fabs(w.fKick)) {
      w.fKick = x;
      w.fKickTimer = 10.0f;
      w.fKickMode = 2.0f;
    }
  }
  // K3: a stab of the brake at a strong lock.
  if (std::fabs(w.fKick) < 10.0f && w.bBrakeStep != 0 && w.fSpeedRatio > 0.1f) {
    const float x = absSteer > 0.7f ? beyond(steer, 0.25f, 0.5f) * swing * 850.0f * (1.0f - w.fSteerOver) * xx2 : 0.0f;
    if (std::fabs(x) > std::fabs(w.fKick)) {
      w.fKick = x;
      w.fKickTimer = 10.0f;
      w.fKickMode = 2.0f;
      w.fDriftTimer = std::min(std::fabs(x) / 63.5f, 1.0f) * driftTimer;
      w.fKick = std::clamp(w.fKick, -2.0f, 2.0f);
    }
  }
  // K4, K5: the timer and the filtered kick.
  w.fKickTimer = std::min(w.fKickTimer + 1.0f, 100.0f);
  constexpr float kSmoothStep = 7.1023478f;
  w.fKickSmooth += std::clamp((w.fKick - w.fKickSmooth) * 0.07f * 0.26f * R8SetXX2XX4[slPathFile], -kSmoothStep,
                              kSmoothStep);
  if (std::fabs(w.fKick) < 0.001f) w.fKickSmooth *= 0.97f;
  // K6: counter-steer damps the kick; otherwise a strong kick keeps growing.
  if (steer * w.fKick < 0.0f) {
    w.fKick = toward0(w.fKick, absSteer * (w.fAccel == 1.0f ? 0.000001f : 0.000002f));
    if (absSteer >= 0.9f) w.fKick *= 0.8f;
  } else if (std::fabs(w.fKick) >= 2.0f) {
    float u = w.fAccel >= 0.65f ? 0.125f * w.fAccel : 0.08125f;
    if (std::fabs(w.fKick) > 18.0f) u = w.fAccel >= 0.65f ? 0.25f * w.fAccel : 0.1625f;
    w.fKick += sign(w.fKick) * u;
  }
  // K7, K8: an old kick that no longer turns the car fades, and so does any on a straight.
  if (w.fKickTimer > 20.0f) {
    if (std::fabs(w.fYawRate) < 0.0112f) w.fKick *= 0.8f;
    if (std::fabs(w.fKick) < 1.0f) w.fKick *= 0.5f;
  }
  if (fCurve < 0.01f) w.fKick *= 0.97f;
  // K9.
  const float bound = 127.0f * (w.bWet != 0 ? 0.8f : 0.7f) * R8SetCarXX2Limit[w.slCarIndex];
  w.fKick = std::clamp(w.fKick, -bound, bound);
}

void cKelmCar::stepPedals() {
  CAR_WORK& w = *pWork;
  const cUi* ui = bInputOff ? nullptr : cUi::pInstance;
  const float t = throttleOfByte(ui != nullptr ? ui->ucAccel : 0);
  const float b = brakeOfByte(ui != nullptr ? ui->ucBrake : 0);

  // S4: steering beyond the assist limit, the delayed wheel, the pedals.
  const float s = static_cast<float>(slSteerInput) / 150.0f;
  const float assist = std::clamp(fSteerAssist, -1.0f, 1.0f);
  w.fSteerOver = std::clamp(std::fabs(s) - std::fabs(std::clamp(s, -fSteerAssist, fSteerAssist)), 0.0f, 1.0f);
  const float target =
      std::clamp(std::clamp(s, -assist, assist) + std::clamp(w.fKickSmooth / 140.0f, -1.0f, 1.0f), -1.0f, 1.0f);
  w.fSteerDelayedPrev = w.fSteerDelayed;
  w.fSteerDelayed =
      std::clamp(w.fSteerDelayed + (target - w.fSteerDelayed) / CarSetSteerDelay[w.slCarIndex], -1.0f, 1.0f);
  w.fAccelPrev = w.fAccel;
  w.fBrakePrev = w.fBrake;
  w.fAccel = std::clamp(t, 0.0f, 1.0f);
  w.fAccelSmooth += (w.fAccel - w.fAccelSmooth) * 0.2f;
  w.fBrake = bRacing ? std::min(std::max(1.0f - w.fAccel, 0.05f), std::max(b, 0.0f)) : 1.0f;
  w.fBrakeRaw = std::clamp(b, 0.0f, 1.0f);
  w.fSteer = std::clamp(static_cast<float>(slSteerInput) / 127.0f, -1.0f, 1.0f);
  w.fSteerSmooth += (w.fSteer - w.fSteerSmooth) * 0.03f;

  // S5: the pedal flags.
  w.bAccelFull = w.bAccelReleased = 0;
  if (w.fAccel != w.fAccelPrev) {
    if (w.fAccel == 1.0f) {
      w.bAccelFull = 1;
      w.fLiftAtFull = w.fLiftShare;
    }
    if (w.fAccel == 0.0f) w.bAccelReleased = 1;
  }
  w.bAccelAtFull = w.fAccel == 1.0f ? 1 : 0;
  w.bBrakeStep = (w.fBrake != w.fBrakePrev && (w.fBrake == 0.0f || w.fBrakePrev == 0.0f)) ? 1 : 0;
  w.bBraking = w.fBrake > 0.01f ? 1 : 0;

  w.fSpeedRatio = w.fVmax > 0.0f ? w.fSpeed / w.fVmax : 0.0f;
  w.fSpeedPrev = w.fSpeed;
}

void cKelmCar::stepDriveMode() {
  CAR_WORK& w = *pWork;
  if (slDriveMode == kCAR_DRIVE_MODE_HOLD) {
    w.slAutoFrames = w.fAccel == 0.0f ? 0 : std::min(w.slAutoFrames + 1, 600);
  }
  const bool automatic =
      slDriveMode == kCAR_DRIVE_MODE_AUTO || (slDriveMode == kCAR_DRIVE_MODE_HOLD && w.slAutoFrames >= 301);
  if (automatic) w.fAccel = fPathIndex - w.fAutoPrevIndex < 2.0f ? 1.0f : 0.1f;
  w.fAutoPrevIndex = fPathIndex;
}

void cKelmCar::stepBrakes() {
  CAR_WORK& w = *pWork;
  const bool heat = w.fSpeedRatio > 0.25f && w.fBrake > 0.3f;
  for (float& h : w.fBrakeHeat) h = std::clamp(h + (heat ? 3.0f : 0.0f) - 2.0f, 0.0f, 255.0f);
  if (cCarState* state = getCarState()) {
    for (int32_t i = 0; i < cCarState::kWheels; ++i) state->brakeHeat[i] = bRacing ? w.fBrakeHeat[i] / 255.0f : 0.0f;
  }

  auto any = [&](uint8_t code) { return std::find(std::begin(w.ucSurface), std::end(w.ucSurface), code) != std::end(w.ucSurface); };
  w.bSlippery = any(32) ? 1 : 0;
  w.bRough = any(20) ? 1 : 0;
  if (slPathFile == 9) {
    if (any(28)) {
      w.slJumpTimer = 40;
      bLanded = false;
    } else {
      w.slJumpTimer = std::clamp(w.slJumpTimer - 1, 0, 300);
    }
  }
}

void cKelmCar::stepYaw() {
  CAR_WORK& w = *pWork;
  // Y1.
  if (w.fSpeedRatio == 0.0f) w.fYawRate = 0.0f;
  w.fYawRate = std::clamp(w.fYawRate, -kPi / 4.0f, kPi / 4.0f);
  // Y2: the yaw the wheel asks for, larger in a drift, on a lift and under the brake.
  w.fKickRatio = std::min(std::fabs(w.fKick) / 64.0f, 1.0f);
  w.fDrift = std::min(std::fabs(w.fKickSmooth) / 114.3f, 1.0f);
  const float wheel = std::clamp(w.fSteerDelayed * kPi / 6.0f, -kPi / 6.0f, kPi / 6.0f);
  const float l = std::min(1.0f, (1.0f + 0.6f * (1.0f - w.fAccel)) * std::min(2.55f * w.fSpeedRatio, 1.0f) *
                                     (1.0f + 0.5f * w.fBrake));
  const float c = w.fKickRatio < 0.01f ? 1.0f + 0.01f * w.fBrake : 1.0f;
  const float g = gripTerm();
  const float r = 1.0f + std::clamp(1.8f * w.fSpeedRatio, 0.0f, 1.0f) * 0.9f * w.fSteerSmooth * w.fSteerSmooth;
  w.fYawAccel = r * (1.0f + g * (1.0f - w.fDrift)) * c * (1.0f + 0.15f * w.fDrift) * l * wheel * 0.01f * 1.2f * 1.1f *
                R8SetddRy[slPathFile] * R8SetCarddRy[w.slCarIndex] * (1.0f + 0.44f * w.fDrift) * fYawGain;
  // Y3.
  w.fYawRate = std::clamp(w.fYawRate + w.fYawAccel, -0.05f, 0.05f);
  w.fHeading += w.fYawRate;
  w.fYaw = wrapAngle(w.fHeading);
  w.fHeading = wrapAngle(w.fHeading);
  // Y4: damping, less at speed and under the brake.
  const float a = std::min(w.fSpeedRatio * w.fSpeedRatio * 0.099f, 0.01f);
  const float v = 1.0f - std::clamp((w.fSpeedRatio - 0.6f) * 0.2f, 0.0f, 1.0f);
  const float z = 1.0f - std::clamp(0.1f * w.fBrake, 0.0f, 1.0f);
  w.fYawRate = toward0(w.fYawRate, z * v * (std::fabs(w.fYawRate) * (1.0f - a)) * 0.088f * w.fDt * 60.0f);
}

void cKelmCar::stepDrift() {
  CAR_WORK& w = *pWork;
  // D1.
  w.fSlip = wrapAngle(w.fSteer * kPi / 14.0f + w.fHeading - w.fTravelDir);
  w.fSlipRatio = std::min(std::fabs(w.fSlip) / (kPi / 2.0f), 1.0f);
  // D2.
  w.fDriftTimer = std::clamp(w.fDriftTimer - 0.4f, 0.0f, 100.0f);
  if (w.fAccel < 1.0f) w.fDriftTimer *= 0.97f;
  // D3: the travel direction swings after the heading.
  w.fDriftAccel = std::sin(w.fSlip) * (1.0f + gripTerm()) * w.fDt * 60.0f * 2.0f * 0.001f * 2.0f * 1.2f * 1.19f *
                  R8SetddFai[slPathFile] * R8SetCarddFai[w.slCarIndex] * std::max(1.0f - 1.2f * w.fDrift, 0.45f) *
                  fDriftGain;
  if (w.bSlippery != 0) w.fDriftAccel *= 1.5f;
  w.fDriftRate += w.fDriftAccel;
  w.fTravelDir += w.fDriftRate;
  w.fTravelDirWrapped = wrapAngle(w.fTravelDir);
  // D4.
  w.fDriftRate = toward0(w.fDriftRate, 0.15f * std::fabs(w.fDriftRate) * w.fDt * 60.0f);
}

void cKelmCar::stepPathGuidance() {
  CAR_WORK& w = *pWork;
  const int32_t i = static_cast<int32_t>(fPathIndex);
  // G1: the direction to the path 30 records ahead, on the side of the travel direction.
  const OtherCarPath& ahead = pathAt(i + 30);
  float target = std::atan2(-(ahead.x - w.v3Pos.x), -(ahead.z - w.v3Pos.z));
  const float travel = wrapAngle(w.fTravelDirWrapped);
  if (std::fabs(target) > 1.6f && target * travel < 0.0f) {
    target = travel > 0.0f ? kTwoPi - std::fabs(target) : std::fabs(target) - kTwoPi;
  }
  w.fSnapWeight = w.fStartPathIndex >= fPathIndex ? 100.0f : 1.0f;
  // G2: along the walls on course 4; elsewhere the beginner's aid.
  const bool wallGuide = w.slCourseNumber == 4 && slWrongWayTimer == 0 && w.fSpeedRatio > 0.05f &&
                         std::fabs(w.fWallPushX) + std::fabs(w.fWallPushZ) > 0.01f;
  if (wallGuide) {
    w.fTravelDirWrapped = wrapAngle((target + travel * w.fSnapWeight) / (w.fSnapWeight + 1.0f));
  } else {
    const int32_t n = std::accumulate(std::begin(w.ucTune), std::end(w.ucTune), 0);
    if (n < 35 && fPathRatio > 0.05f && w.fSpeedRatio > 0.5f) {
      if (slWrongWayTimer == 0) {
        w.fTravelDirWrapped = wrapAngle(w.fTravelDirWrapped + (target - travel) * 0.2f * (35 - n) / 35.0f);
      }
      const float bound = 0.3f + 0.05f * static_cast<float>(n);
      w.fKick = std::clamp(w.fKick, -bound, bound);
    }
  }
  // G3: driving itself.
  if (slDriveMode == kCAR_DRIVE_MODE_AUTO || (slDriveMode == kCAR_DRIVE_MODE_HOLD && w.slAutoFrames >= 301)) {
    w.fTravelDirWrapped = target;
    w.fYaw = pathAt(i).fHeading;
  }
  // G4: back onto the path.
  if (w.bSnapToPath != 0) {
    const OtherCarPath& here = pathAt(i);
    w.v3Pos.x = here.x;
    w.v3Pos.z = here.z;
    const float direction = pathDirection(i);
    w.fTravelDirWrapped = w.fTravelDir = w.fYaw = w.fHeading = direction;
    w.fWallPushX = w.fWallPushZ = 0.0f;
    w.fSpeed *= 0.9f;
  }
  // G5: the bend ahead and the push of the other car along the travel direction.
  fCurve = std::clamp(std::fabs(wrapAngle(pathDirection(i + 220) - pathDirection(i))), 0.0f, 1.57f);
  if (fCurve >= fCurveLimit) ++slCurveFrames;
  w.fCarHitAlong = std::sin(w.fTravelDirWrapped) * w.fCarPushX + std::cos(w.fTravelDirWrapped) * w.fCarPushZ;
}

void cKelmCar::tick(unsigned long time) {
  CAR_WORK& w = *pWork;
  // A tick spans at most the model's longest step: a stall, or a clock gone back (which reads
  // as a very long time), moves the car by that step's time and no more.
  const float elapsed = std::min(tickStep(time, slLastTick), kStepMax);
  slLastTick = static_cast<int32_t>(static_cast<uint32_t>(time));
  // Yaw, kicks and the histories count model frames, not seconds: on a machine that draws at
  // 30 frames a second a single step would turn the car at a quarter of its rate. A long frame
  // is stepped as the cabinet's frames it spans, each against the road; the engine's sound
  // follows once, at the end of the tick.
  const int frames = modelFrames(elapsed);
  fTickTime = elapsed / static_cast<float>(frames);
  cCarState* state = getCarState();
  for (int i = 0; i < frames; ++i) {
    if (!bRacing && !bFinished) {
      w.v3Pos = v3Start;
      w.slJumpTimer = 0;
    }
    if (state != nullptr && pRoad != nullptr) pRoad->check(state->collision[kSlotBody], state->position);
    execKelmCar();
    execMCar();
    writeCarState();
    stepWheelSpin();
  }
  stepSound();
  cCarProgram::tick(time);
}

void cKelmCar::execKelmCar() {
  CAR_WORK& w = *pWork;
  w.fDt = clampStep(fTickTime);
  w.slCourseNumber = slCourseNo % 8;
  w.fRpmIdle = CAR_WORK::kRpmIdle;
  w.fRpmMax = CAR_WORK::kRpmMax;
  w.fVmax = SetMaxV[slPathFile] * R8SetCarMaxVRate[w.slCarIndex] / 3.6f;
  const int32_t tuneSum = std::accumulate(std::begin(w.ucTune), std::end(w.ucTune), 0);
  w.fTuneRatio = std::clamp(static_cast<float>(tuneSum) / 10.0f, 0.0f, 1.0f);

  if (const cGameSession* session = cGameSession::_pInstance) {
    stepEvaluation();
    const int32_t mode = session->getSessionMode();
    const cRace* race = session->pRace;
    if ((mode == cGameSession::kSESSION_MODE_STORE_BATTLE || mode == cGameSession::kSESSION_MODE_NET_BATTLE) &&
        race != nullptr && race->bBoostEnable) {
      // The race keeps its own actor's lead over the other: the other actor sees it negated.
      stepBoost(slActorIndex == race->slLocalSlot ? race->fGap : -race->fGap);
    }
    stepPace();
  }
  stepSteerInput();
  stepHistories();
  stepKick();
  stepPedals();
  stepDriveMode();
  stepBrakes();
  stepYaw();
  stepDrift();
  stepPathGuidance();
  stepResistance();
  stepGearbox();
  stepEngine();
  stepExhaust();
  stepMotion();
  stepPathTracking();

  stepForceFeedback();
  if (bRacing) fRaceFrames += 60.0f * w.fDt;
  ++slFrame;
}
