/*
 * Turns the eye, the interest and the roll into a view matrix, and changes eye, interest or field
 * of view by steps relative to the current view. A move leaves mtxView as it was, so several moves
 * between two updates share the same camera axes. A new camera needs one update before doMove,
 * doOrbit or doTurn can read those axes.
 */
#include "game/camera/RinCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/zirn_scene_manager.h"
#include "game/camera/CameraMath.h"
#include "game/util/Primitive.h"

using namespace camera_math;

void cRinCamera::update(bool bPause) {
  (void)bPause;
  const Vec z = normalize(sub(v3Position, v3Interest));
  const Vec x = normalize(cross(kUnitY, z));
  const Vec y = normalize(cross(z, x));
  // At roll 0 this is y itself; at a quarter turn it is -x.
  const Vec up = sub(scale(y, std::cos(fRoll)), scale(x, std::sin(fRoll)));
  buildLookAt(mtxView, v3Position, v3Interest, up);
}

void cRinCamera::doDolly(float fraction) {
  const Vec offset = sub(v3Position, v3Interest);
  const float d = length(offset);
  // With the eye on the interest there is no direction to move along. The negated test also stops
  // a NaN distance.
  if (!(d > 1e-6f)) return;
  // From 10 units, a fraction of 0.25 gives 7.5, and 1 gives 0.1 rather than 0.
  const float distance = std::max(kMinDistance, d - fraction * d);
  v3Position = madd(v3Interest, offset, distance / d);
}

void cRinCamera::doZoom(float deltaRadians) {
  const float f = fFovY + deltaRadians;
  fFovY = f < kMinFovY ? kMinFovY : std::min(f, kMaxFovY);
  bUpdateProjection = true;
}

void cRinCamera::doMove(float right, float up, float back) {
  // One offset for both points keeps the viewing direction and distance.
  const Vec offset = add(add(scale(row(mtxView, 0), right), scale(row(mtxView, 1), up)), scale(row(mtxView, 2), back));
  v3Position = add(v3Position, offset);
  v3Interest = add(v3Interest, offset);
}

void cRinCamera::doOrbit(float yaw, float pitch) {
  const Vec o = sub(v3Position, v3Interest);
  v3Position = add(v3Interest, turnBack(axisRotation(kUnitY, yaw), axisRotation(row(mtxView, 0), pitch), o));
}

void cRinCamera::doTurn(float yaw, float pitch) {
  const Vec d = sub(v3Interest, v3Position);
  v3Interest = add(v3Position, turnBack(axisRotation(row(mtxView, 1), yaw), axisRotation(row(mtxView, 0), pitch), d));
}

void cRinCamera::drawInterest(float size) {
  _sSceneManager* manager = _sSceneManager::get(10);
  const Vec& p = v3Interest;
  const Vec axes[3] = {{size, 0.0f, 0.0f}, {0.0f, size, 0.0f}, {0.0f, 0.0f, size}};
  const _sSerial::_sColor8 colours[3] = {_sSerial::_sColor8::red, _sSerial::_sColor8::green, _sSerial::_sColor8::blue};
  for (int i = 0; i < 3; ++i) {
    cPrimitive::begin(cPrimitive::kPRIM_LINE_3D);
    cPrimitive::setColor(colours[i]);
    cPrimitive::setVertex(p.x + axes[i].x, p.y + axes[i].y, p.z + axes[i].z);
    cPrimitive::setVertex(p.x - axes[i].x, p.y - axes[i].y, p.z - axes[i].z);
    cPrimitive::end(manager);
  }
}
