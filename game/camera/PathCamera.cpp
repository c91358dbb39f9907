/*
 * Carries a keyboard- and mouse-steered camera along a path of points. Each update reads the
 * input, advances the path position by the elapsed game time, wraps it at the ends and builds a
 * look-at view from two path points. Yaw, pitch and pull-back are then applied to that matrix. The
 * shared sCamera receives the view before those turns, while the object itself ends up with the
 * turned one.
 */
#include "game/camera/PathCamera.h"

#include <cmath>

#include "engine/system/Interface.h"
#include "game/camera/CameraMath.h"
#include "game/input/Ui.h"
#include "game/util/PathUtil.h"

using namespace camera_math;

cCamera cPathCamera::sCamera;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

bool held(uint32_t bits) { return _sInterface::checkStsOn(_sInterface::kPORT_1, bits); }
bool key(unsigned long keysym) { return _sInterface::checkKeyboardSts(keysym); }
uint32_t uiHeld() {
  return tInterfaceSupport<cUi>::pInstance != nullptr ? tInterfaceSupport<cUi>::pInstance->ulSts : 0u;
}

}  // namespace

cPathCamera::cPathCamera(const char* pathFile) : pPath(new cPathUtil) {
  if (pathFile != nullptr) pPath->load(pathFile);
  reset();
}

cPathCamera::~cPathCamera() { delete pPath; }

void cPathCamera::debugPrint(int32_t a, int32_t b) {
  (void)a;
  (void)b;
}

void cPathCamera::reset() {
  v3Position = {0.0f, 0.0f, 1.0f};
  v3Interest = {0.0f, 0.0f, 0.0f};
  fPathPosition = 0.0f;
  fSpeed = 1.0f;
  fYaw = 0.0f;
  fPitch = 0.0f;
  fPullBack = 0.0f;
  // The first update measures its elapsed time from this stamp.
  slLastTime = gameTime();
}

void cPathCamera::update(bool bPause) {
  (void)bPause;
  const bool ctrl = held(_sInterface::kKEY_CTRL);
  const bool shift = held(_sInterface::kKEY_SHIFT);
  const float mouseX = static_cast<float>(_sInterface::getMouseVecX());
  const float mouseY = static_cast<float>(_sInterface::getMouseVecY());
  if (ctrl && held(_sInterface::kMOUSE_MIDDLE)) fPullBack += mouseY;
  if (held(_sInterface::kKEY_HOME)) fSpeed = 0.0f;
  if (held(_sInterface::kKEY_SPACE)) {
    fPullBack = 0.0f;
    fYaw = shift ? kPi : 0.0f;
    fPitch = 0.0f;
  }
  const int32_t now = gameTime();
  const float dt = static_cast<float>(elapsed(now, slLastTime));
  // Stamped before the empty-path return, so time spent without a path does not turn into a jump
  // later.
  slLastTime = now;

  const int32_t count = pPath->getCount();
  if (count <= 0) return;  // nothing to travel along: the previous view stays

  // Speed is in path points per second: 20 over 16 ms moves 0.32 points.
  fPathPosition += fSpeed * 0.001f * dt;
  // A position beyond any path (or not a number) starts again at 0 rather than overflowing.
  if (!(std::fabs(fPathPosition) < 1e9f)) fPathPosition = 0.0f;
  const int32_t whole = static_cast<int32_t>(fPathPosition);
  if (whole >= count) {
    fPathPosition = 0.0f;
  } else if (whole < 0) {
    fPathPosition = static_cast<float>(count - 1);
  }
  const Vec eye = pPath->getPointEx(fPathPosition);
  const Vec look = pPath->getPointEx(fPathPosition + 5.0f);

  const uint32_t ui = uiHeld();
  if ((ui & (1u << 13)) != 0) fSpeed += 0.25f;
  if ((ui & (1u << 14)) != 0) fSpeed -= 0.25f;
  if (key(0x42)) fSpeed = shift ? -20.0f : 20.0f;

  if (ctrl && held(_sInterface::kMOUSE_LEFT)) {
    fPitch += mouseY * 0.015f * -0.15f;
    fYaw += mouseX * 0.015f * -0.15f;
  } else {
    if ((ui & (1u << 7)) != 0 || key(0x41)) fYaw += dt * 0.001f;
    if ((ui & (1u << 8)) != 0 || key(0x44)) fYaw += dt * -0.001f;
    if (key(0x57)) fPitch += dt * 0.001f;
    if (key(0x53)) fPitch += dt * -0.001f;
  }
  // One correction brings a small overshoot back into range: 3.2 becomes about -3.083.
  if (fYaw < -kPi) fYaw += 2.0f * kPi;
  if (fYaw > kPi) fYaw -= 2.0f * kPi;
  fPitch = std::fmax(-kHalfPi, std::fmin(kHalfPi, fPitch));

  v3Position = {eye.x, eye.y + 1.0f, eye.z};
  v3Interest = look;
  buildLookAt(mtxView, v3Position, v3Interest, kUnitY);
  sCamera = *this;

  _sSerial::_sMatrix34& m = mtxView;
  {
    // Mixing rows 0 and 2 turns the view about its own Y axis; both old values are saved first
    // because each new row needs both.
    const float c = std::cos(-fYaw), s = std::sin(-fYaw);
    for (int j = 0; j < 4; ++j) {
      const float r0 = m.m[0][j], r2 = m.m[2][j];
      m.m[0][j] = c * r0 + s * r2;
      m.m[2][j] = c * r2 - s * r0;
    }
  }
  {
    const float c = std::cos(-fPitch), s = std::sin(-fPitch);
    for (int j = 0; j < 4; ++j) {
      const float r1 = m.m[1][j], r2 = m.m[2][j];
      m.m[1][j] = c * r1 - s * r2;
      m.m[2][j] = s * r1 + c * r2;
    }
  }
  // Applied after the turns, so the shift follows the turned view's depth axis.
  m.m[2][3] -= fPullBack;
  // The eye of the final view: -R^-1 t (the identity for a degenerate rotation).
  const _sSerial::_sMatrix34 inverse = m.getInverse();
  // The turns and the shift moved the eye, so the position is read back from the matrix.
  v3Position = {inverse.m[0][3], inverse.m[1][3], inverse.m[2][3]};
}
