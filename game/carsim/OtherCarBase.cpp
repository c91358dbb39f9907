// The other-car base: body corners, the per-frame road and wall queries with the effect values
// of a pose that comes from elsewhere, and the exhaust cues.
#include "game/carsim/OtherCarBase.h"

#include <algorithm>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/AppSound.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/sound/CueSheet.h"
#include "game/sound/EngineSoundOtherCar.h"
#include "platform/media/SoundKit.h"

namespace {

using _sSerial::_sVector3d;

// Glow steps are per call of tickCollyAndEffect, that is per frame: a disc goes from 0 to 1 in 30
// frames of hard braking and cools from 1 to 0 in 67 (1 / 0.015).
constexpr float kGlowRise = 1.0f / 30.0f;
constexpr float kGlowFall = 0.015f;
constexpr float kPanDivisor = 30.0f;
constexpr float kPanLimit = 30.0f;

// Column c of a car-state matrix: 0 is the side axis, 2 the forward axis, 3 the position.
_sVector3d column(const _sSerial::_sMatrix34& m, int c) { return {m.m[0][c], m.m[1][c], m.m[2][c]}; }

}  // namespace

cOtherCarBase::cOtherCarBase() : v3BodyCorner{}, v3PrevPosition{}, v3PrevWheel{}, pRoad(nullptr) {
  slKind = kKIND_OTHER_CAR;
}

cOtherCarBase::~cOtherCarBase() = default;

void cOtherCarBase::softParameters(const cCarSpec* spec, float* out, int32_t n) {
  // Zeroed first, so an unknown car, a missing table and entries past kSoftParamCount all leave
  // zeros and callers need no error path.
  std::fill(out, out + n, 0.0f);
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car =
      spec != nullptr && cars != nullptr ? cars->getCarByID(static_cast<uint16_t>(spec->nCarID)) : nullptr;
  if (car == nullptr || car->pSoftParam == nullptr) return;
  const int32_t count = std::min(n, cCarData::kSoftParamCount);
  std::copy(car->pSoftParam.get(), car->pSoftParam.get() + count, out);
}

cCourseCollision* cOtherCarBase::road() const {
  if (pRoad != nullptr) return pRoad;
  const cCourse* course = getCourse();
  return course != nullptr ? course->getCollision() : nullptr;
}

void cOtherCarBase::initCollyAndEffect() {
  float q[cCarData::kSoftParamCount];
  softParameters(pCarSpec, q, cCarData::kSoftParamCount);
  // The lowest point of the body: the rear tyre radius plus the rear extension limit below the
  // car's origin.
  const float y = -(q[9] + q[12]);
  // The front pair has positive z here; cOtherCarContact::cornerPoint works in a frame with z
  // backwards and puts the front at -g[6], so the two sets of corners can't be interchanged.
  v3BodyCorner[0] = {q[4], y, q[6]};
  v3BodyCorner[1] = {-q[4], y, q[6]};
  v3BodyCorner[2] = {q[5], y, -q[7]};
  v3BodyCorner[3] = {-q[5], y, -q[7]};
  v3PrevPosition = {0.0f, 0.0f, 0.0f};
  const cCarState* state = getCarState();
  for (int32_t i = 0; i < 4; ++i) {
    v3PrevWheel[i] = state != nullptr ? column(state->tireMatrix[i], 3) : _sVector3d{0.0f, 0.0f, 0.0f};
  }
}

void cOtherCarBase::tickCollyAndEffect() {
  cCarState* state = getCarState();
  if (state == nullptr) return;
  const _sSerial::_sMatrix34& M = state->matrix;
  const _sVector3d p = column(M, 3);
  const _sVector3d f = column(M, 2);
  const _sVector3d s = column(M, 0);
  _sVector3d wheel[4];
  for (int32_t i = 0; i < 4; ++i) wheel[i] = column(state->tireMatrix[i], 3);

  // 1. Speed and smoke, unless the car was placed anew.
  const float d = (p.x - v3PrevPosition.x) * f.x + (p.y - v3PrevPosition.y) * f.y + (p.z - v3PrevPosition.z) * f.z;
  // Speed keeps its sign, so reversing gives a negative value. A move of 0.5 along the forward
  // axis gives 108 km/h; at 2.0 or more, or when d is NaN, speed and smoke keep their last values.
  if (d > -kJump && d < kJump) {
    state->speed = d * kFrameToKmh;
    for (int32_t i = 0; i < 4; ++i) state->tireSmoke[i] = calcSmokeDensity(wheel[i], v3PrevWheel[i], s) * kSmokeScale;
  }

  // 2. The brake discs glow while the car brakes hard from speed and cool otherwise.
  const float u = (state->speed * state->brake - 20.0f) / 40.0f;
  float g = state->brakeHeat[0];
  if (u > 1.0f) {
    g += kGlowRise;
  } else if (u > 0.0f) {
    g += u / 30.0f;
  } else {
    g = std::max(g - kGlowFall, 0.0f);
  }
  g = std::clamp(g, 0.0f, 1.0f);
  // One glow serves all the discs: only element 0 is read back next frame.
  std::fill(std::begin(state->brakeHeat), std::end(state->brakeHeat), g);

  // 3. to 5. The road, the walls and the wheels; the readers of the car state take the results.
  if (const cCourseCollision* r = road()) {
    state->collision[kSlotBody].bHit = r->check(state->collision[kSlotBody], p);
    for (int32_t c = 0; c < 4; ++c) {
      const _sVector3d corner = M.transformPoint(v3BodyCorner[c]);
      cCrsColliResult& result = state->collision[kSlotCorner + c];
      // The wall query runs from this frame's car position out to the corner, not from the
      // previous frame's position as in the contact step.
      result.bHit = r->checkWall(result, corner, p);
    }
    for (int32_t i = 0; i < 4; ++i) {
      cCrsColliResult& result = state->collision[kSlotWheel + i];
      result.bHit = r->check(result, wheel[i]);
    }
  }

  // 6.
  v3PrevPosition = p;
  for (int32_t i = 0; i < 4; ++i) v3PrevWheel[i] = wheel[i];
}

void cOtherCarBase::tickSE() {
  if (pEngineSound == nullptr) return;
  const cCarState* state = getCarState();
  if (state == nullptr) return;
  const char* cue = nullptr;
  // Misfire wins when both bits are set: flags 0x42 play only the misfire cue.
  if ((state->flags & kFLAG_MISFIRE) != 0) {
    cue = kCueMisfire;
  } else if ((state->flags & kFLAG_AFTERFIRE) != 0) {
    cue = kCueAfterfire;
  }
  if (cue == nullptr) return;
  cApplication* app = cApplication::pInst;
  iAppSound* kit = iAppSound::get();
  if (app == nullptr || kit == nullptr || app->pCueSheetSE == nullptr || app->pOtherCarSE == nullptr) return;
  // The engine voice's level and its place left or right of the listener.
  const float volume = pEngineSound->fGain;
  const auto* other = dynamic_cast<const cEngineSoundOtherCar*>(pEngineSound);
  const float pan = other != nullptr ? other->getPan() : 0.0f;
  caPlayAudio* voice = kit->play(app->pCueSheetSE, app->pOtherCarSE, cue);
  if (voice == nullptr) return;
  // Level and pan are set on the voice that play returned, so they follow the engine sound as it
  // is at the start of the cue; a silent engine still gives 0.001.
  kit->setVolume(voice, std::clamp(volume, 0.001f, 1.0f));
  if (voice->player != nullptr) {
    criAuPly_SetPan3dAngleOffset(voice->player, std::clamp(pan / kPanDivisor, -kPanLimit, kPanLimit));
  }
}

void cOtherCarBase::createOtherCarEngineSound() {
  if (!bSoundEnabled) return;
  // The pointer is cleared before the early return below, so tickSE never meets a deleted sound.
  // With sound off the method returns before this and the earlier sound stays.
  delete pEngineSound;
  pEngineSound = nullptr;
  cApplication* app = cApplication::pInst;
  if (app == nullptr || app->pSoundManager == nullptr) return;
  const cGameSession* session = cGameSession::_pInstance;
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  const cActor* actor = race != nullptr ? race->getActor(slActorIndex) : nullptr;
  // A missing session, race, actor or car model counts as no custom muffler. The choice is read
  // here once, so the actor's car model should be in place before the call.
  const bool muffler = actor != nullptr && actor->pCarModel != nullptr && actor->pCarModel->isCustomMufflerEquipped();
  pEngineSound = new cEngineSoundOtherCar(*app->pSoundManager, slEngineID, muffler);
}
