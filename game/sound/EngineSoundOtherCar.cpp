// The other cars' engine sound: pseudo rpm and gears, distance gain, Doppler pitch and pan.
#include "game/sound/EngineSoundOtherCar.h"

#include <cmath>

#include "engine/math/zirn_random_core.h"
#include "game/carsim/SetGear.h"
#include "game/sound/CueSheet.h"
#include "game/sound/seam/RaceView.h"
#include "game/util/PathUtil.h"
#include "platform/media/SoundKit.h"

using _sSerial::_sVector3d;

namespace {

_sVector3d sub(const _sVector3d& a, const _sVector3d& b) { return _sVector3d{a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const _sVector3d& a, const _sVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The actor's ring entry at its index brought into 0 to 7.
_sVector3d earlierPosition(const iSoundActor& actor, const _sVector3d& fallback) {
  // A single shift by the ring size is enough for indexes from -8 to 15: -1 becomes 7 and 8
  // becomes 0. Anything further out takes the fallback; execute passes the current position there,
  // so the car then shows no movement.
  int32_t i = actor.getRingIndex();
  if (i < 0) i += iSoundActor::kRingSize;
  if (i >= iSoundActor::kRingSize) i -= iSoundActor::kRingSize;
  if (i < 0 || i >= iSoundActor::kRingSize) return fallback;
  const iSoundCarState* s = actor.getRingState(i);
  return s != nullptr ? s->getPosition() : fallback;
}

}  // namespace

// The fixed arguments after the muffler mean: no wet road, engine only, no induction, positional
// mode.
cEngineSoundOtherCar::cEngineSoundOtherCar(caManager& manager, int engineId, bool muffler)
    : EngineSound(manager, engineId, muffler, false, true, 0, true) {
  for (History& h : aHistory) h = History{0, 0.0f, 0.0f};
  slHistoryIndex = 0;
  fPseudoRpm = 0.0f;
  fSpeed = 0.0f;
  fSpeedRatio = 0.0f;
  slGear = 1;
  fRefSpeed = 180.0f;
}

cEngineSoundOtherCar::~cEngineSoundOtherCar() = default;

// The gear is held to 1 to 5 first, so the table is read only at columns 2 to 6, even after
// setPseudoGear was given an odd value.
float cEngineSoundOtherCar::gearFactor(int32_t gear) {
  if (gear < 1) gear = 1;
  if (gear > 5) gear = 5;
  return SetGear[0][0][1 + gear];
}

// Works in two halves: speed gives gear, pseudo rpm and a smoothed control, then the positions of
// actors 0 and 1 give gain, pitch shift and pan. The history index moves on at both exits, so a
// slot is reused after eight calls.
void cEngineSoundOtherCar::execute(const iSoundRace* race, const iSoundCarState* state) {
  fRefSpeed = 180.0f;
  fSpeed = state != nullptr ? state->getSpeed() : 0.0f;
  fSpeedRatio = fSpeed / fRefSpeed;
  if (fSpeed < 20.0f) fPseudoRpm = 400.0f;

  int32_t gear = 5;
  for (int32_t g = 1; g <= 4; ++g) {
    // The lowest gear whose limit lies above the speed ratio wins, and gear 5 takes the rest. With
    // a factor of 0.5 the limit is 0.385, which is a speed of 69.3.
    if (fSpeedRatio < 0.77f * gearFactor(g)) {
      gear = g;
      break;
    }
  }
  // Hysteresis: a lower gear is taken only once the ratio is down to 95% of that gear's limit. In
  // the example above the car shifts up at 69.3 but back down only at about 65.8, so a steady
  // speed near the limit does not flip gears.
  if (gear < slGear && fSpeedRatio > 0.77f * gearFactor(gear) * 0.95f) gear = slGear;
  slGear = gear;

  // A factor of 0.5 adds 0.8 per call. Past 1000 the value drops to 700, not to 400, so a moving
  // car sweeps the upper range again and again.
  fPseudoRpm += 0.4f / gearFactor(gear);
  if (fPseudoRpm > 1000.0f) fPseudoRpm = 700.0f;

  History& slot = aHistory[slHistoryIndex];
  int32_t sum = static_cast<int32_t>(fPseudoRpm);
  // The slots hold earlier smoothed results, not raw values, so changes come in slowly: with an
  // empty history a new value of 400 gives 400 / 9 = 44.
  for (const History& h : aHistory) sum += h.slControl;
  int32_t smoothed = sum / 9;
  // The cap leaves room for the jitter of 0 to 3 added below, so the control ends at 1000 at most.
  if (smoothed > 997) smoothed = 997;
  if (smoothed <= 2) smoothed = 0;
  slot.slControl = smoothed;

  // Drawn before the early return, so each call takes one number from the generator whether or not
  // the car is heard.
  const uint32_t random = _sRandom::getRandMT_U32();

  const iSoundActor* player = race != nullptr ? race->getActor(0) : nullptr;
  const iSoundActor* other = race != nullptr ? race->getActor(1) : nullptr;
  const iSoundCarState* playerState = player != nullptr ? player->getCurrentState() : nullptr;
  const iSoundCarState* otherState = other != nullptr ? other->getCurrentState() : nullptr;
  if (playerState == nullptr || otherState == nullptr) {
    fGain = 0.0f;
    slHistoryIndex = (slHistoryIndex + 1) % 8;
    return;
  }

  const _sVector3d P0 = playerState->getPosition();
  const _sVector3d P1 = otherState->getPosition();
  const _sVector3d P0e = earlierPosition(*player, P0);
  const _sVector3d P1e = earlierPosition(*other, P1);
  const _sVector3d between = sub(P1, P0);
  const float d = std::sqrt(dot(between, between));
  float r = 1.0f;
  float g = 0.0f;
  // The lower bound protects the division by d; 77 is where the gain curve reaches zero, as 77 x
  // 77 = 5929.
  if (d > 0.001f && d < 77.0f) {
    const _sVector3d u{between.x / d, between.y / d, between.z / d};
    const float a0 = dot(u, sub(P0, P0e));
    const float a1 = dot(u, sub(P1, P1e));
    float A0 = a0, A1 = a1;
    for (const History& h : aHistory) {
      A0 += h.fApproachPlayer;
      A1 += h.fApproachSelf;
    }
    A0 /= 9.0f;
    A1 /= 9.0f;
    slot.fApproachPlayer = A0;
    slot.fApproachSelf = A1;
    // Guards the division: if the divisor is not clearly positive, r stays 1 and the pitch is
    // unshifted.
    if (1.5f - A1 > 0.0001f) {
      r = (1.5f - A0) / (1.5f - A1);
      if (r < -1.0f) r = -1.0f;
      if (r > 1.0f) r = 1.0f;
    }
    // At d = 38.5 this gives 1 - 0.25 = 0.75; closer than about 34.4 the cap of 0.8 holds.
    g = 1.0f - d * d / 5929.0f;
    if (g < 0.0f) g = 0.0f;
    if (g > 0.8f) g = 0.8f;
  }

  // The side of the course the car is on, across the centre path's direction at the car.
  float s = 0.0f;
  const cPathUtil* path = race->getCenterPath();
  if (path != nullptr && path->getCount() >= 2) {
    const float t = other->getPathIndex();
    // Top four bits of zero in the course id mean that the path is driven with rising index.
    const bool forward = ((race->getCourseId() >> 28) & 0xFu) == 0;
    _sVector3d P, Q;
    if (forward) {
      // P and Q follow the direction of travel, and the pair shifts back by one where the next
      // point would pass the end. With 100 points and t = 98.5, the points at 97.5 and 98.5 are
      // used.
      if (t + 1.0f < static_cast<float>(path->getCount() - 1)) {
        P = path->getPointEx(t);
        Q = path->getPointEx(t + 1.0f);
      } else {
        P = path->getPointEx(t - 1.0f);
        Q = path->getPointEx(t);
      }
    } else if (t - 1.0f < 0.0f) {
      P = path->getPointEx(t + 1.0f);
      Q = path->getPointEx(t);
    } else {
      P = path->getPointEx(t);
      Q = path->getPointEx(t - 1.0f);
    }
    const _sVector3d dir = sub(Q, P);
    const float horizontal = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    // Two points at one place give no direction: the car counts as on the line.
    if (horizontal > 0.0f && std::isfinite(horizontal)) {
      // The horizontal direction turned by a quarter: travel along +z gives n = +x, so s is
      // positive on the +x side.
      const _sVector3d n{dir.z / horizontal, 0.0f, -dir.x / horizontal};
      s = dot(n, sub(state->getPosition(), P));
      if (!std::isfinite(s)) s = 0.0f;
    }
  }
  float W = 0.0f;
  // An s of 0.5 gives -0.25. An s of exactly 0, also the value without a usable path, falls to the
  // third case and gives 0.25.
  if (s > 1.0f) {
    W = -0.95f;
  } else if (s > 0.0f) {
    W = -0.25f;
  } else if (s > -1.0f) {
    W = 0.25f;
  } else {
    W = 0.95f;
  }

  if (g > 0.0001f) {
    int32_t control = smoothed + static_cast<int32_t>(random & 3u);
    if (control < 0) control = 0;
    if (control > 1000) control = 1000;
    if (ubEngineOnly != 0) {
      accel_rival(0, control);
    } else {
      accel_player(0, control, 1.0f, 1.0f, 1.0f);
    }
    fGain = g;
    // With A0 = 0.375 and A1 = 0, r is 0.75 and the shift is 150.
    int32_t shift = static_cast<int32_t>((1.0f - r) * 600.0f);
    if (shift < -600) shift = -600;
    if (shift > 600) shift = 600;
    slPartPitch = shift;
    // Covers 2% of the remaining way per call, so a change of side does not jump: from 0 towards
    // 0.95 the first step gives 0.57, the second about 1.13.
    float pan = (fPan / 30.0f + (W - fPan / 30.0f) * 0.02f) * 30.0f;
    if (pan < -30.0f) pan = -30.0f;
    if (pan > 30.0f) pan = 30.0f;
    fPan = pan;
    for (caPlayAudio* voice : {pVoiceEngine, pVoiceSpare, pVoiceSquealL, pVoiceSquealR, pVoiceInduction, pVoiceRoad}) {
      if (voice != nullptr) criAuPly_SetPan3dAngleOffset(voice->player, fPan);
    }
  } else {
    fGain = g;
  }
  slHistoryIndex = (slHistoryIndex + 1) % 8;
}
