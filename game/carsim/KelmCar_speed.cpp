// The player car's driving model, speed half: the speed lost each frame, the gearbox
// (automatic with kick-down, or manual with a queued down-shift), the engine speed with its
// limiter, the drive, the motion along the travel direction and the tracking along the
// reference path.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/SetGear.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarSpec.h"

namespace {

// Turns the pedal, kick and drift values already worked out for the frame into a speed loss, a
// gear, an engine speed, a drive and at last a new position. The steps share CAR_WORK through
// pWork and must run in order: resistance and gearbox before the engine step, which uses both,
// then exhaust, motion and path tracking. The path index found at the end guides the steering in
// the next frame. writeCarState copies the finished frame out to the car's shared state.
constexpr uint32_t kBUTTON_SHIFT_DOWN = 1u << 15;
constexpr uint32_t kBUTTON_SHIFT_UP = 1u << 16;
constexpr int32_t kKickDownFrames = 60;
constexpr int32_t kShiftFrames = 20;

uint32_t pressed() {
  const cUi* ui = cUi::pInstance;
  return ui != nullptr ? ui->ulTrg : 0u;
}

}  // namespace

const ShiftRow& cKelmCar::shiftRow() const { return ShiftTbl[pWork->slCarIndex & 0x1F]; }

// Row layout, with g from 0 to 6: [0] scales the speed bands, [1 + g] is the gear's ratio, [8 + g]
// its rate of engine speed rise and [15 + g] its rate of fall.
const float* cKelmCar::gearRow() const {
  const CAR_WORK& w = *pWork;
  return SetGear[std::clamp(w.slCourseNumber, 0, kCourseNumbers - 1)][shiftRow().slGearSet & 1];
}

float cKelmCar::progressRate() const {
  return std::accumulate(std::begin(fProgressRing), std::end(fProgressRing), 0.0f) / kProgressRing;
}

// The terms add up to the speed lost in one model frame. stepEngine subtracts the sum without
// scaling it by fDt, so the loss depends on how many frames are run.
void cKelmCar::stepResistance() {
  CAR_WORK& w = *pWork;
  const float brakeConst = BrakeConst[slPathFile];
  const float vRate = R8SetCarMaxVRate[w.slCarIndex];
  const float ratio = w.fSpeedRatio;
  const float wallPush = std::fabs(w.fWallPushX) + std::fabs(w.fWallPushZ);
  float r = 0.0f;
  if (!bRacing) r += 0.25f;  // R1
  // Only near or above the course's brake threshold, and not while slCarHitTimer runs. A push of 2
  // gives 6, or 1.8 once fPaceRate reaches 0.95, before the vRate scaling.
  if (ratio > 0.99f * brakeConst && w.slCarHitTimer == 0) {  // R2: scraping a wall
    float wall = 3.0f * wallPush;
    if (!(fPaceRate < 0.95f)) wall *= 0.3f;
    r += std::clamp(wall, 0.0f, 19.2f) * vRate * vRate;
  }
  if (ratio > brakeConst) {  // R3
    r += (1.0f - ratio) * w.fBrake * 0.475f * R8SetBrake[w.slCarIndex] * BrakeForce[slPathFile];
  } else {
    r += (1.0f - ratio) * w.fBrake * 0.08f;
  }
  // Near standstill the brake needs this extra bite to stop the car. Off the race stepPedals holds
  // fBrake at 1, so it applies in full there.
  if (ratio < 0.1f) r += 0.8f * w.fBrake;
  if (std::fabs(w.fSteer) > 0.07f) r += ratio * 0.0025f * (2.0f - fPaceRate) * vRate;  // R4
  if (ratio > 0.855f * brakeConst) r += 0.085f * w.fKickRatio;                         // R5
  if (ratio > brakeConst) {                                                             // R6, R7
    r += std::fabs((fPaceRate >= 0.95f ? 1.12f : 1.62f) * w.fDriftRate) * vRate * R8SetRalldFai[slPathFile];
    const bool timed = slSessionMode == cGameSession::kSESSION_MODE_TIME_ATTACK ||
                       slSessionMode == cGameSession::kSESSION_MODE_STORY;
    if (timed && w.fScoreLead < -100.0f) r += std::fabs(w.fDriftRate) * vRate * R8SetRalldFai[slPathFile];
    r += w.fSteerOver * (fPaceRate < 1.0f ? 0.05f : 0.003f) * vRate * R8SetRallSteerOver[slPathFile];
  } else {
    r += 0.0001f * w.fSteerOver * vRate;
  }
  // The lower bound keeps negative terms, such as the brake's when ratio exceeds 1, from turning
  // the sum into a push forward.
  w.fResistance = std::clamp(r, 0.0f, 3.0f);  // R8
}

void cKelmCar::stepGearbox() {
  CAR_WORK& w = *pWork;
  const float* gear = gearRow();
  const int32_t top = std::clamp(shiftRow().slTopGear, 1, 6);
  const uint32_t buttons = pressed();
  w.slPrevGear = w.slGear;
  w.slTopGear = top;
  if (w.bManual == 0) {
    // T1: the lowest gear whose band holds the speed; down only with a margin.
    int32_t chosen = top;
    // With band limits 0.3 and 0.5, a ratio of 0.4 picks gear 2. Above every limit the top gear
    // stays chosen.
    for (int32_t g = 1; g <= top; ++g) {
      if (w.fSpeedRatio < gear[0] * gear[1 + g]) {
        chosen = g;
        break;
      }
    }
    const int32_t current = w.slGear;
    // The 5% margin stops hunting between two gears: with gear 2's limit at 0.5, gear 3 is held at
    // 0.49 and left only at 0.475 or below.
    if (chosen < current && !(w.fSpeedRatio <= 0.95f * gear[0] * gear[1 + chosen])) chosen = current;
    if ((buttons & kBUTTON_SHIFT_DOWN) != 0) w.slKickDownTimer = kKickDownFrames;
    // The drop is taken afresh from the band's gear each frame, so it stays at one gear instead of
    // adding up. It lasts 60 frames, counting the one with the press.
    if (w.slKickDownTimer > 0) {
      --w.slKickDownTimer;
      chosen = std::clamp(chosen - 1, 1, 6);
    }
    w.slGear = chosen;
  } else {
    // T2.
    const bool shifting = w.slShiftFrames != 0;
    if ((buttons & kBUTTON_SHIFT_DOWN) != 0) {
      if (!shifting) {
        w.slGear = std::max(w.slGear - 1, 1);
        w.slKickDownTimer = kKickDownFrames;
        w.bShiftDownQueued = 0;
      } else {
        w.bShiftDownQueued = 1;
      }
    }
    // Unlike a down-shift, an up-shift asked for during a shift is dropped, not queued.
    if ((buttons & kBUTTON_SHIFT_UP) != 0 && !shifting) w.slGear = std::min(w.slGear + 1, top);
    if (w.slGear == 0) w.slGear = 1;
    if (w.slKickDownTimer > 0) --w.slKickDownTimer;
  }
  if (!bRacing) w.slGear = 0;  // T3
  // T4: a shift takes 20 frames; a down-shift asked for meanwhile comes at its end.
  if (w.slShiftFrames > 0 && ++w.slShiftFrames > kShiftFrames) {
    w.slShiftFrames = 0;
    // Changing slGear here, ahead of the T5 test, makes the queued down-shift count as a new shift
    // with its own 20 frames.
    if (w.bShiftDownQueued != 0) {
      w.bShiftDownQueued = 0;
      w.slGear = std::max(w.slGear - 1, 1);
      w.slKickDownTimer = kKickDownFrames;
    }
  }
  // T5.
  if (w.slGear != w.slPrevGear && w.slGear != 0) {
    // The counter starts at 1 because 0 means no shift is running. The new ratio already applies
    // in this frame's stepEngine; here the counter only holds back further manual shifts.
    w.slShiftFrames = 1;
    w.fSndPhase = -1.57f;
    w.fSndAmp = 0.7f;
    w.fBounceAmp = 0.01f;
    w.fBouncePhase = 0.0f;
  }
}

void cKelmCar::stepEngine() {
  CAR_WORK& w = *pWork;
  const float* gear = gearRow();
  const float revBase = shiftRow().fRevBase;
  const int32_t g = std::clamp(w.slGear, 0, 6);
  const float ratio = gear[1 + g] > 0.0f ? gear[1 + g] : 1.0f;
  // E1.
  w.fRevBoost = bRacing ? w.fRevBoost * 0.98f : w.fAccel * 6000.0f;
  w.fSpeed -= w.fResistance;
  // E2: the engine speed the wheels give, moving toward what the throttle asks.
  w.fRpmRatio = g >= 1 ? (w.fVmax > 0.0f ? w.fSpeed / (ratio * w.fVmax) : 0.0f) : w.fWheelRpm / w.fRpmMax;
  // At speed 30, ratio 0.6 and fVmax 100 the engine turns at half of fRpmMax. In neutral the value
  // comes back unchanged, so the engine runs free of the wheels.
  w.fWheelRpm = w.fRpmRatio * w.fRpmMax;
  const float target = w.fRpmIdle + (w.fRpmMax - w.fRpmIdle - 500.0f) * w.fAccel;
  if (target > w.fWheelRpm) {
    w.fRpmSpeed = w.fWheelRpm > revBase + 1500.0f ? 0.0f : 60.0f * 0.1f * w.fDt * gear[8 + g] / ratio;
  } else {
    w.fRpmSpeed = -60.0f * 0.1f * w.fDt * gear[15 + g] / ratio;
  }
  w.fWheelRpm += w.fRpmSpeed;
  w.fRpmRatio = w.fWheelRpm / w.fRpmMax;
  // E3: the drive pulls the speed toward the engine's.
  w.fDrive = 0.0f;
  // fWheelRpm was just derived from fSpeed, so the gap closed here is only what fRpmSpeed added. A
  // falling engine speed therefore gives a negative drive, which is the engine braking.
  if (g >= 1) {
    const float k = (g == 1 && w.bManual != 0) ? 1.2f : 1.0f;
    float drive = k * (ratio * w.fRpmRatio * w.fVmax - w.fSpeed) * (1.0f + 0.1f * w.fPitch * R8UpDownRate[slPathFile]) *
                  w.fTopRate * fPaceRateSmooth * 0.53f;
    if (g == 1) {
      // The table's cap is applied last, so it wins even over the floor of 0.5.
      drive *= std::min(R8SetGear1Max[w.slCarIndex], std::max(0.5f, 17.0f * w.fTuneSum + R8SetGear1[w.slCarIndex]));
    }
    // A full drift, fDrift at 1, leaves 75% of the drive.
    const float drift = 0.5f * w.fDrift;
    w.fDrive = drive * (1.0f - drift * drift);
  }
  w.fSpeed += w.fDrive;
  // E4.
  if (!bRacing || w.fSpeed == 0.0f) w.fWheelRpm = std::min(w.fWheelRpm, 10000.0f);
  // E5: the engine speed, raised in a drift and by a blip on a manual down-shift.
  const float m = std::max(w.fRpmIdle, w.fWheelRpm);
  float x = m;
  if (bRacing) {
    // With fRpm 1200 below revBase + 1500 and fDrift at 0.5 this adds 200. The raise fades to
    // nothing as fRpm nears that mark.
    const float a = std::clamp((revBase + 1500.0f - w.fRpm) / 3.0f, 0.0f, 866.6667f) * w.fDrift;
    const float b = std::max(a, w.fRevBoost);
    x = m + b;
    // The blip fills the gap up to 7300 and never passes it: from 6000 with fRevHold at 2000 it
    // adds 1300.
    if (x < 7300.0f) x = m + b + std::min(7300.0f - x, std::max(w.fRevHold, 0.0f));
  } else {
    w.fRevHold = 0.0f;
  }
  w.fRevHold *= 0.97f;
  float share = 0.2f;
  if (w.bManual != 0 && w.slGear != w.slPrevGear && w.slGear >= 1) {
    share = 0.3f;
    // Set after x was formed, so the blip is first heard in the next frame, then decays by 3% a
    // frame.
    if (w.slGear < w.slPrevGear) w.fRevHold = 2000.0f;
  }
  const float before = w.fRpm;
  w.fRpm += (std::max(x, w.fRpmIdle) - w.fRpm) * share;
  if (slFrame < 60) w.fRpm = w.fRpmIdle;
  // E6: the limiter.
  const float limit = revBase + 1540.0f;
  w.bLimiter = 0;
  // From 100 below the limit, fRpm swings around the limit by at most 100. The result is stored,
  // so the next frame's smoothing starts from it.
  if (w.fRpm >= limit - 100.0f) {
    const float o = w.fRpm - (revBase - 1540.0f);
    w.fLimiterPhase += std::max(o, 800.0f);
    w.fRpm = limit + std::sin(w.fLimiterPhase) * std::min(0.5f * o, 100.0f);
    w.bLimiter = 1;
  }
  w.fRpmChange = w.fRpm - before;
  // Until here fRpmRatio followed fWheelRpm, which the drive needs; from now on it follows the
  // smoothed fRpm.
  w.fRpmRatio = w.fRpm / w.fRpmMax;
  w.fRpmVel = (w.fRpm - w.fRpmSmooth) * 0.27f;
  w.fRpmSmooth += w.fRpmVel;
}

void cKelmCar::stepExhaust() {
  CAR_WORK& w = *pWork;
  constexpr uint32_t kBlowOff = 0x2u, kMisfireFlame = 0x20u, kMisfirePop = 0x40u;
  constexpr int32_t kMisfireCar = 23;
  cCarState* state = getCarState();
  uint32_t flags = state != nullptr ? state->flags : 0u;
  // True only in the frame where the throttle closes, so the flags below last a single frame
  // unless set again.
  const bool lifted = w.fWheelRpm > 5000.0f && w.fAccel == 0.0f && w.fAccelPrev > 0.0f;
  if (w.slCarIndex == kMisfireCar && w.ucTune[4] >= 7) {
    if (lifted) {
      flags |= kMisfireFlame | kMisfirePop;
      w.bMisfire = 1;
      w.slMisfireTimer = 30;
    } else {
      flags &= ~(kMisfireFlame | kMisfirePop);
      w.bMisfire = 0;
    }
    // The timer drops to 29 in the frame of the lift, so these later pops can come 10 and 29
    // frames after it. The speed's parity decides: 20.5 gives 61 and pops, 20.0 gives 60 and does
    // not.
    if ((w.slMisfireTimer == 20 || w.slMisfireTimer == 1) && (static_cast<int32_t>(3.0f * w.fSpeed) & 1) != 0) {
      flags = (flags | kMisfirePop) & ~kMisfireFlame;
      w.bMisfire = 1;
    }
    w.slMisfireTimer = std::max(w.slMisfireTimer - 1, 0);
  } else if (w.ucTune[3] >= 3 && w.ucTurbo == 1 && w.bMuffler != 0) {
    if (lifted) {
      flags |= kBlowOff;
      w.bBlowOff = 1;
    } else {
      flags &= ~kBlowOff;
      w.bBlowOff = 0;
    }
  }
  if (state != nullptr) state->flags = flags;
}

void cKelmCar::stepMotion() {
  CAR_WORK& w = *pWork;
  // M1.
  w.fSpeed = std::max(w.fSpeed, 0.0f);
  // The car moves along the travel direction, not its nose, which is what makes it slide in a
  // drift. Direction 0 points along negative z.
  const float d = w.fTravelDirWrapped;
  const float sx = -std::sin(d), sz = -std::cos(d);
  if (w.fSpeed == 0.0f) {
    w.fVelX = w.fVelZ = 0.0f;
  } else {
    // fPaceRate changes the ground covered but not fSpeed, so the published speed does not show
    // it.
    w.fVelX = sx * w.fSpeed * fPaceRate;
    w.fVelZ = sz * w.fSpeed * fPaceRate;
  }
  w.v3Vel = {sx * w.fSpeed / 6.0f, 0.0f, sz * w.fSpeed / 6.0f};
  w.v3Pos.x += w.fVelX * w.fDt;
  w.v3Pos.z += w.fVelZ * w.fDt;
  const float mx = w.fVelX * w.fDt + w.fCarPushX, mz = w.fVelZ * w.fDt + w.fCarPushZ;
  w.fDistance += std::sqrt(mx * mx + mz * mz);
  // M2: the other car's push.
  if (pOpponent != nullptr && (bRacing || bFinished)) CommonCarCollision();
  if (!bRacing && slFrame < 300) w.fCarPushX = w.fCarPushZ = 0.0f;
  w.v3Pos.x += w.fCarPushX;
  w.v3Pos.z += w.fCarPushZ;
}

void cKelmCar::stepPathTracking() {
  CAR_WORK& w = *pWork;
  // N1: the nearest record within 200 either side (a tie to the later one).
  const int32_t from = std::max(0, static_cast<int32_t>(fPathIndex) - 200);
  // From index 1000 records 800 to 1199 are searched. The window keeps the match from jumping to a
  // distant stretch of the course that passes close by.
  const int32_t to = std::min(from + 400, OtherCarPath::kRecords);
  int32_t best = static_cast<int32_t>(fPathIndex);
  float bestSq = INFINITY;
  for (int32_t i = from; i < to; ++i) {
    const float dx = pPath[i].x - w.v3Pos.x, dz = pPath[i].z - w.v3Pos.z;
    const float sq = dx * dx + dz * dz;
    if (sq <= bestSq) {
      bestSq = sq;
      best = i;
    }
  }
  fPathIndex = static_cast<float>(best);
  fPathRatio = fPathEnd != 0.0f ? fPathIndex / fPathEnd : 0.0f;
  // N2.
  w.fLineDistance = 0.0f;
  // Summed anew each frame from record 100, so driving backwards shortens it; up to index 100 it
  // stays 0.
  for (int32_t i = 101; i <= best; ++i) {
    const float dx = pPath[i].x - pPath[i - 1].x, dz = pPath[i].z - pPath[i - 1].z;
    w.fLineDistance += std::sqrt(dx * dx + dz * dz);
  }
  // N3.
  fProgressRing[(slFrame < 0 ? 0 : slFrame) % kProgressRing] =
      bRacing ? 60.0f * w.fDt * (fPathIndex - static_cast<float>(w.slPrevPathIndex)) : 1.0f;
  // Off the race the ring is fed 1 per frame, so the start does not read as driving backwards.
  // Averaging keeps one odd match from raising the wrong-way flag.
  const float progress = progressRate();
  // N4: the offset from the nearest of 300 points on the segment to the current record.
  const OtherCarPath& a = pathAt(best - 1);
  const OtherCarPath& b = pathAt(best);
  float offX = 0.0f, offZ = 0.0f, offSq = INFINITY;
  // Sampling needs no division by the segment's length, so it also works at index 0, where pathAt
  // clamps both ends to the same record.
  for (int32_t k = 0; k < 300; ++k) {
    const float t = static_cast<float>(k) / 300.0f;
    const float px = a.x + (b.x - a.x) * t, pz = a.z + (b.z - a.z) * t;
    const float dx = w.v3Pos.x - px, dz = w.v3Pos.z - pz;
    if (dx * dx + dz * dz < offSq) {
      offSq = dx * dx + dz * dz;
      offX = dx;
      offZ = dz;
    }
  }
  offX = std::clamp(offX, -7.0f, 7.0f);
  offZ = std::clamp(offZ, -7.0f, 7.0f);
  if (bRacing && slFrame >= 1201 && fPathIndex <= w.fStartPathIndex) {
    offX *= 0.8f;
    offZ *= 0.8f;
  }
  // N5.
  if (progress <= -0.3f) {
    // The flag clears as soon as progress recovers, but the timer then needs 800 frames to run
    // out, and stepPathGuidance withholds its direction aids until it reaches 0.
    slWrongWayTimer = 800;
    bWrongWay = true;
  } else {
    slWrongWayTimer = std::max(slWrongWayTimer - 1, 0);
    bWrongWay = false;
  }
  // N6.
  yosoku = Yosoku{fPathIndex, progress, offX, offZ, bWrongWay ? 1 : 0, slFrame, w.fScore};
  // Must follow N3, which measures the advance against the previous frame's index.
  w.slPrevPathIndex = best;
}

// Outside a store battle wins stays 0, and the table's first entry is still subtracted.
float cKelmCar::battleScore() const {
  int32_t wins = 0;
  const cGameSession* session = cGameSession::_pInstance;
  if (session != nullptr && session->getSessionMode() == cGameSession::kSESSION_MODE_STORE_BATTLE) {
    wins = std::clamp(session->slStoreWinCount, 0, kWinWinScoreDownSize - 1);
  }
  return pWork->fScore - WinWinScoreDown[wins];
}

void cKelmCar::writeCarState() {
  cCarState* state = getCarState();
  if (state == nullptr) return;
  const CAR_WORK& w = *pWork;
  constexpr float kPi = 3.14159265358979f;
  state->position = geoOwn.v3Position;
  state->rotation = {geoOwn.v3Rotation.x, geoOwn.v3Rotation.y + kPi, geoOwn.v3Rotation.z};
  state->steer = geoOwn.fSteerAngle;
  state->accel = w.fAccel;
  state->brake = w.fBrakeRaw;
  state->speed = w.fSpeed * 3.6f * SetMaxVRate[slPathFile];
  const int32_t gear = std::max(w.slGear, 1);
  // Compared with the gear published last, so it must come before slGear is overwritten. Neutral
  // is published as 1, so pulling away in first gives no shift direction.
  state->slShiftDir = gear > state->slGear ? 1 : (gear < state->slGear ? -1 : 0);
  state->slGear = gear;
  float tacho = CarSetTachoOffset[w.slCarIndex] * w.fRpm;
  if (pCarSpec != nullptr && (pCarSpec->CarFlags & (1u << 20)) != 0) tacho *= 0.89f;
  state->fTacho = tacho;
  state->simValue = battleScore();
  // The path status: four floats, then the wrong-way flag, the frame and the score's bits.
  cCarState::sSimOutput& out = *state->simOutput;
  out.afValue[0] = yosoku.fPathIndex;
  out.afValue[1] = yosoku.fProgress;
  out.afValue[2] = yosoku.fOffsetX;
  out.afValue[3] = yosoku.fOffsetZ;
  out.aulWord[0] = static_cast<uint32_t>(yosoku.slWrongWay);
  out.aulWord[1] = static_cast<uint32_t>(yosoku.slFrame);
  // Copies the float's bits unchanged; a cast would turn the score into a whole number.
  std::memcpy(&out.aulWord[2], &yosoku.fScore, sizeof(float));
}
