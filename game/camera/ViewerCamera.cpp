#include "game/camera/ViewerCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/system/Interface.h"
#include "game/camera/CameraMath.h"

using namespace camera_math;

namespace {

bool held(uint32_t bits) { return _sInterface::checkStsOn(_sInterface::kPORT_1, bits); }
float clampTo(float v, float limit) { return std::fmax(-limit, std::fmin(limit, v)); }

}  // namespace

// ---- Viewer --------------------------------------------------------------------------------

cViewerCamera::cViewerCamera() { reset(); }

cViewerCamera::~cViewerCamera() = default;

void cViewerCamera::reset() {
  slKind = kKIND_VIEWER;
  v3Direction = {0.0f, 0.0f, 1.0f};
  fLength = 20.0f;
  fPitch = 0.0f;
  fYaw = 0.0f;
  fRoll = 0.0f;
  fMinLength = 1.0f;
  fRollScale = 0.015f;
  fMoveScale = 0.06f;
  v3Interest = {0.0f, 0.0f, 0.0f};
  v3Position = {0.0f, 0.0f, 20.0f};
}

void cViewerCamera::reset(Vec interest, Vec eye, float pitch, float yaw) {
  fPitch = pitch;
  fYaw = yaw;
  fRoll = 0.0f;
  fLength = length(sub(eye, interest));
  v3Interest = interest;
  v3Position = eye;
  v3Direction = {0.0f, 0.0f, 1.0f};
  fMinLength = 1.0f;
  fRollScale = 0.015f;
  fMoveScale = 0.06f;
}

void cViewerCamera::debugPrint(int32_t a, int32_t b) {
  (void)a;
  (void)b;
}

void cViewerCamera::focus(const _sSerial::_sVector4d* sphere) {
  if (sphere == nullptr) return;
  // The whole field of view, not half of it.
  fLength = sphere->w / std::tan(fFovY);
  v3Interest = {sphere->x, sphere->y, sphere->z};
}

void cViewerCamera::update(bool bPause) {
  (void)bPause;
  const bool ctrl = held(_sInterface::kKEY_CTRL);
  const bool left = held(_sInterface::kMOUSE_LEFT);
  const bool right = held(_sInterface::kMOUSE_RIGHT);
  const bool middle = held(_sInterface::kMOUSE_MIDDLE);
  const float dx = static_cast<float>(_sInterface::getMouseVecX());
  const float dy = static_cast<float>(_sInterface::getMouseVecY());
  const float wheel = static_cast<float>(_sInterface::getMouseWheelVec());
  const float s = std::max(fLength * 0.02f, 1.0f);

  if (ctrl && (right || (left && middle))) {
    fLength -= s * fMoveScale * (dx + dy);
  } else if (ctrl && wheel != 0.0f) {
    fRoll = clampTo(fRoll + -4.0f * fRollScale * wheel, kRollLimit);
  }
  if (fLength < fMinLength) {
    v3Interest = madd(v3Interest, v3Direction, fMinLength - fLength);
    fLength = fMinLength;
  } else {
    if (ctrl && middle && !left) {
      const float f = 0.2f * fMoveScale * s;
      v3Interest = add(v3Interest, sub(scale(row(mtxView, 1), dy * f), scale(row(mtxView, 0), dx * f)));
    }
    if (ctrl && left && !middle) {
      fYaw -= dx * fRollScale;
      fPitch = clampTo(fPitch + dy * fRollScale, kPitchLimit);
    }
  }
  if (fLength != 0.0f) {
    const Vec o =
        scale(Vec{std::sin(fYaw) * std::cos(fPitch), std::sin(fPitch), std::cos(fYaw) * std::cos(fPitch)}, fLength);
    v3Position = add(v3Interest, o);
    v3Direction = normalize(scale(o, -1.0f));
  }
  if (fLength < 0.0f) {
    v3Interest = madd(v3Interest, v3Direction, -(20.0f - fLength));
    fLength = 20.0f;
  }
  if (ctrl && _sInterface::checkRelOn(_sInterface::kPORT_1, _sInterface::kKEY_END)) {
    v3Interest = madd(v3Interest, v3Direction, 20.0f - fLength);
    fLength = 20.0f;
    fRoll = 0.0f;
  }
  v3Up = {std::sin(fRoll), std::cos(fRoll), 0.0f};
  buildLookAt(mtxView, v3Position, v3Interest, v3Up);
}

// ---- Orbit ---------------------------------------------------------------------------------

cOrbitCamera::cOrbitCamera() { reset(); }

cOrbitCamera::~cOrbitCamera() = default;

void cOrbitCamera::reset() {
  cViewerCamera::reset();
  v3Axis = kUnitY;
  fSpin = 0.0f;
  fSpinSpeed = 0.0f;
  fElevation = 0.5235988f;
  v3PanOffset = {0.0f, 0.0f, 0.0f};
  fLengthSpeed = 0.0f;
  v3PanSpeed = {0.0f, 0.0f, 0.0f};
  fOrbitRoll = 0.0f;
  fRotY = 0.0f;
  fLength = 8.0f;
}

void cOrbitCamera::focus(const _sSerial::_sVector4d* sphere) {
  if (sphere == nullptr) return;
  cViewerCamera::focus(sphere);
  v3PanOffset = {0.0f, 0.0f, 0.0f};
}

void cOrbitCamera::update(bool bPause) {
  (void)bPause;
  const bool ctrl = held(_sInterface::kKEY_CTRL);
  const float dx = static_cast<float>(_sInterface::getMouseVecX());
  const float dy = static_cast<float>(_sInterface::getMouseVecY());
  const float wheel = static_cast<float>(_sInterface::getMouseWheelVec());

  if (ctrl && held(_sInterface::kMOUSE_LEFT)) {
    const float e = fElevation + dy * 0.0075f;
    if (std::fabs(e) > _sMath::EPSILON) fElevation = e;
    fElevation = clampTo(fElevation, kElevationLimit);
    fSpinSpeed = -dx * 0.0008726646f;
  }
  if (ctrl && held(_sInterface::kMOUSE_RIGHT)) fLengthSpeed = -0.25f * fMoveScale * (dx + dy);
  fLength = std::max(fLength + fLengthSpeed, fMinLength);

  const Vec& a = v3Axis;
  const Vec u = cross(Vec{1.0f, 0.0f, 0.0f}, a);
  const Vec w = cross(u, a);
  const float angle = std::asin(u.y) + fElevation;
  const Vec p = apply(axisRotation(w, angle), u);
  const Vec q = apply(axisRotation(a, fSpin), p);
  Vec o = scale(q, fLength);
  {
    const float c = std::cos(fRotY), s = std::sin(fRotY);
    o = Vec{o.x * c + o.z * s, o.y, -o.x * s + o.z * c};
  }
  const bool zeroAxis = a.x == 0.0f && a.y == 0.0f && a.z == 0.0f;
  buildLookAt(mtxView, add(v3Interest, o), v3Interest, zeroAxis ? kUnitY : a);

  fOrbitRoll = clampTo(fOrbitRoll + 2.0f * fRollScale * wheel, kRollLimit);
  {
    const float c = std::cos(fOrbitRoll), s = std::sin(fOrbitRoll);
    for (int j = 0; j < 4; ++j) {
      const float r0 = mtxView.m[0][j], r1 = mtxView.m[1][j];
      mtxView.m[0][j] = c * r0 - s * r1;
      mtxView.m[1][j] = s * r0 + c * r1;
    }
  }
  if (ctrl && held(_sInterface::kMOUSE_MIDDLE)) {
    v3PanSpeed = {dx * 0.2f * fMoveScale, -dy * 0.2f * fMoveScale, 0.0f};
  }
  v3PanOffset = add(v3PanOffset, v3PanSpeed);
  mtxView.m[0][3] += v3PanOffset.x;
  mtxView.m[1][3] += v3PanOffset.y;
  mtxView.m[2][3] += v3PanOffset.z;
  fSpin += fSpinSpeed;
  // R^T of the pan offset: the eye of the shifted view.
  const Vec shift{mtxView.m[0][0] * v3PanOffset.x + mtxView.m[1][0] * v3PanOffset.y + mtxView.m[2][0] * v3PanOffset.z,
                  mtxView.m[0][1] * v3PanOffset.x + mtxView.m[1][1] * v3PanOffset.y + mtxView.m[2][1] * v3PanOffset.z,
                  mtxView.m[0][2] * v3PanOffset.x + mtxView.m[1][2] * v3PanOffset.y + mtxView.m[2][2] * v3PanOffset.z};
  v3Position = sub(add(v3Interest, o), shift);
}
