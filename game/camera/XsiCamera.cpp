#include "game/camera/XsiCamera.h"

#include <cmath>

#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/camera/CameraMath.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/util/ActionParam.h"
#include "game/util/PathUtil.h"

using namespace camera_math;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float k2Pi = 6.2831855f;
constexpr float kDegree = 0.017453292f;

bool held(uint32_t bits) { return _sInterface::checkStsOn(_sInterface::kPORT_1, bits); }
bool key(unsigned long keysym) { return _sInterface::checkKeyboardSts(keysym); }

template <class T>
T* swapOperator(T*& slot, T* op, bool destroy) {
  T* previous = slot;
  slot = op;
  if (destroy && previous != nullptr) {
    delete previous;
    return nullptr;
  }
  return previous;
}

}  // namespace

// ---- Mouse-steered -------------------------------------------------------------------------

void cXsiCamera::update(bool bPause) {
  doUiCamera();
  cRinCamera::update(bPause);
}

void cXsiCamera::doUiCamera() {
  const float dx = static_cast<float>(_sInterface::getMouseVecX());
  const float dy = static_cast<float>(_sInterface::getMouseVecY());
  const bool left = held(_sInterface::kMOUSE_LEFT);
  const bool right = held(_sInterface::kMOUSE_RIGHT);
  if (key(0x4F) && left) {
    doOrbit(dx * kDegree * 0.3f, dy * kDegree * 0.3f);
  } else if (key(0x50) && left) {
    doDolly(dx * -0.005f);
  } else if (key(0x5A)) {
    if (left) {
      const float z = dot(row(mtxView, 2), v3Interest) + mtxView.m[2][3];
      const float h = static_cast<float>(_sSystem::ulWindowSizeY);
      const float k = z / ((h * 0.5f) / std::tan(0.5f * fFovY));
      doMove(dx * k, -k * dy, 0.0f);
    } else if (right) {
      doZoom(dx * kDegree * 0.1f);
    }
  } else if (key(0x54) && left) {
    doTurn(dx * kDegree * -0.15f, dy * kDegree * -0.15f);
  }
}

// ---- Multi-view ----------------------------------------------------------------------------

cMultiViewCamera::cMultiViewCamera()
    : pCourse(nullptr),
      pCarState(nullptr),
      slMode(kMODE_FIXED),
      slPrevMode(kMODE_FIXED),
      bModeChanged(false),
      asHeading{},
      fDistance(-5.0f),
      fInterestOffsetZ(0.0f),
      fHeight(1.25f),
      fEyeHeight(0.2f),
      fEyeSide(0.0f),
      fEyeForward(0.7f),
      fInterestSide(0.0f),
      fInterestAhead(1.0f),
      fSeatHeight(0.6f),
      fInterestLift(0.0f),
      pPositionOperator(nullptr),
      pInterestOperator(nullptr),
      pFovOperator(nullptr),
      pRollOperator(nullptr),
      fClipFrame(0.0f),
      fClipStep(1.0f) {}

cMultiViewCamera::~cMultiViewCamera() {
  delete pPositionOperator;
  delete pInterestOperator;
  delete pFovOperator;
  delete pRollOperator;
  clip.terminate();
}

cActVector* cMultiViewCamera::attachPositionOperator(cActVector* op, bool destroy) {
  return swapOperator(pPositionOperator, op, destroy);
}
cActVector* cMultiViewCamera::attachInterestOperator(cActVector* op, bool destroy) {
  return swapOperator(pInterestOperator, op, destroy);
}
cActFloat* cMultiViewCamera::attachFovOperator(cActFloat* op, bool destroy) {
  return swapOperator(pFovOperator, op, destroy);
}
cActFloat* cMultiViewCamera::attachRollOperator(cActFloat* op, bool destroy) {
  return swapOperator(pRollOperator, op, destroy);
}

void cMultiViewCamera::update(bool bPause) {
  if (slMode != slPrevMode) bModeChanged = true;
  switch (slMode) {
    case kMODE_USER:
      cXsiCamera::update(bPause);
      break;
    case kMODE_BACK_VIEW:
      updateBackView(bPause);
      break;
    case kMODE_GAME_BACK_VIEW:
      updateGameBackView(bPause);
      break;
    case kMODE_GAME_ONBOARD:
      updateGameOnboard(bPause);
      break;
    case kMODE_CUSTOM:
      updateCustom(bPause);
      break;
    case kMODE_ANIMATION:
      updateAnimation(bPause);
      break;
    default:
      cCamera::update(bPause);
      break;
  }
  slPrevMode = slMode;
  bModeChanged = false;
}

void cMultiViewCamera::moveOnPath(float pathPosition) {
  const cPathUtil* path = pCourse != nullptr ? pCourse->pCenterPath : nullptr;
  if (path == nullptr) return;
  if (!(pathPosition >= 0.0f && pathPosition < static_cast<float>(path->getCount() - 1))) return;
  const Vec q = path->getPointEx(pathPosition);
  v3Position = add(v3Position, sub(q, v3Interest));
  v3Interest = q;
}

void cMultiViewCamera::updateBackView(bool bPause) {
  if (pCourse != nullptr && pCarState != nullptr) {
    const _sSerial::_sMatrix34& m = pCarState->matrix;
    const Vec eyeTarget = m.transformPoint(Vec{0.0f, 1.3f, -5.0f});
    const Vec interestTarget = m.transformPoint(Vec{0.0f, 0.4f, 4.0f});
    if (bModeChanged) {
      v3Position = eyeTarget;
      v3Interest = interestTarget;
    } else {
      v3Position = lerp(v3Position, eyeTarget, 0.2f);
      const Vec f = column(m, 2);
      const Vec car = column(m, 3);
      const float g = dot(sub(v3Position, car), f) + 5.0f;
      v3Position = madd(v3Position, f, -g);
      v3Interest = lerp(v3Interest, interestTarget, 0.5f);
    }
    fFovY = 0.9599311f;
    bUpdateProjection = true;
  }
  cRinCamera::update(bPause);
}

void cMultiViewCamera::updateGameBackView(bool bPause) {
  if (pCourse == nullptr || pCarState == nullptr) {
    cRinCamera::update(bPause);
    return;
  }
  if (bModeChanged) {
    for (sCameraHeading& h : asHeading) h = {0.0f, 0};
    setDefaultCameraSetting();
    fFovY = cBackViewCamera::kFovY;
    bUpdateProjection = true;
    fDistance = -5.0f;
    fInterestOffsetZ = 0.0f;
    fHeight = 1.25f;
    fEyeHeight = 0.2f;
  }
  const Vec p = pCarState->position;
  const float y = pCarState->rotation.y;
  v3Interest = add(p, Vec{std::sin(y) * fInterestOffsetZ, fHeight, std::cos(y) * fInterestOffsetZ});

  const int32_t t = gameTime();
  for (int32_t i = 1; i < kHistory; ++i) asHeading[i - 1] = asHeading[i];
  asHeading[kHistory - 1] = {y, t};

  float d = delayedHeading(asHeading, kHistory, t, 200, y);
  if (d > kPi) d -= k2Pi;
  if (d < -kPi) d += k2Pi;
  v3Position =
      add(add(v3Interest, Vec{fDistance * std::sin(d), 0.0f, fDistance * std::cos(d)}), Vec{0.0f, fEyeHeight, 0.0f});
  buildLookAt(mtxView, v3Position, v3Interest, kUnitY);
}

void cMultiViewCamera::updateGameOnboard(bool bPause) {
  if (pCourse == nullptr || pCarState == nullptr) {
    cRinCamera::update(bPause);
    return;
  }
  if (bModeChanged) {
    setDefaultCameraSetting();
    fFovY = cOnboardCamera::kFovY;
    bUpdateProjection = true;
    fEyeSide = 0.0f;
    fEyeForward = 0.7f;
    fInterestSide = 0.0f;
    fInterestAhead = 1.0f;
    fSeatHeight = 0.6f;
    fInterestLift = 0.0f;
  }
  const Vec p = pCarState->position;
  const float s = std::sin(pCarState->rotation.y), c = std::cos(pCarState->rotation.y);
  v3Position = add(p, Vec{s * fEyeForward - c * fEyeSide, fSeatHeight, fEyeSide * s + fEyeForward * c});
  v3Interest = add(p, Vec{s * fInterestAhead - c * fInterestSide, fSeatHeight + fInterestLift,
                          fInterestAhead * c + fInterestSide * s});
  buildLookAt(mtxView, v3Position, v3Interest, kUnitY);
}

void cMultiViewCamera::updateCustom(bool bPause) {
  if (pPositionOperator != nullptr) {
    pPositionOperator->update();
    v3Position = pPositionOperator->vecValue;
  }
  if (pInterestOperator != nullptr) {
    pInterestOperator->update();
    v3Interest = pInterestOperator->vecValue;
  }
  if (pFovOperator != nullptr) {
    pFovOperator->update();
    fFovY = pFovOperator->fValue;
    bUpdateProjection = true;
  }
  if (pRollOperator != nullptr) {
    pRollOperator->update();
    fRoll = pRollOperator->fValue;
  } else {
    fRoll = 0.0f;
  }
  cRinCamera::update(bPause);
}

void cMultiViewCamera::updateAnimation(bool bPause) {
  if (!clip.isLoaded()) return;
  clip.update(fClipFrame, this);
  if (bPause) return;
  fClipFrame += fClipStep;
  const float last = static_cast<float>(clip.getFrameCount() - 1);
  if (fClipFrame > last) fClipFrame = last;
}
