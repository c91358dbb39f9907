/*
 * Moves a bird around an anchor: each update turns the orbit point, springs the bird toward it,
 * limits its distance, then settles orientation and animation frame. setOrbit and setVelocity only
 * prepare state that update uses later. Order matters inside update, since the spring and the
 * leash both work with the orbit point already moved in that call.
 */
#include "game/effect/Kite.h"

#include <cmath>

#include "game/effect/SwitchModel.h"
#include "game/util/Arith_local.h"

namespace {

constexpr float kStep = 0.1f;
constexpr float kOrbitEpsilon = 0.0001f;

}  // namespace

cKite::cKite()
    : v3Orbit{0.0f, 0.0f, 0.0f},
      fOrbitRadius(1.0f),
      fLeashSq(10.0f),
      mtxOrbitStep(_sSerial::_sMatrix34::unit),
      bTurnNow(false) {}

cKite::~cKite() = default;

void cKite::setOrbit(const _sSerial::_sVector3d& point) {
  v3Orbit = point;
  const float sq = arith::distanceSq(v3Anchor, point);
  // The limit is compared with the squared distance, so a point closer than 0.01 units gives
  // radius 0.
  fOrbitRadius = sq > kOrbitEpsilon ? std::sqrt(sq) : 0.0f;
  bTurnNow = true;
}

void cKite::setVelocity(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  mtxOrbitStep = _sSerial::_sMatrix34::unit;
  // With an angle of 90 degrees an offset of (1, 0, 0) becomes (0, 0, -1); the height of the
  // offset is kept.
  mtxOrbitStep.m[0][0] = c;
  mtxOrbitStep.m[0][2] = s;
  mtxOrbitStep.m[2][0] = -s;
  mtxOrbitStep.m[2][2] = c;
}

void cKite::update(const _sSerial::_sVector3d&, const _sSerial::_sVector3d&) {
  // 1. The orbit point turns about the anchor.
  const _sSerial::_sVector3d r = arith::sub(v3Orbit, v3Anchor);
  const _sSerial::_sMatrix34& m = mtxOrbitStep;
  v3Orbit = {v3Anchor.x + m.m[0][0] * r.x + m.m[0][1] * r.y + m.m[0][2] * r.z + m.m[0][3],
             v3Anchor.y + m.m[1][0] * r.x + m.m[1][1] * r.y + m.m[1][2] * r.z + m.m[1][3],
             v3Anchor.z + m.m[2][0] * r.x + m.m[2][1] * r.y + m.m[2][2] * r.z + m.m[2][3]};

  // 2. and 3. Pulled toward the orbit point across, toward the anchor's height up and down.
  const _sSerial::_sVector3d p = getPosition();
  v3Accel = {(v3Orbit.x - p.x) * v3Spring.x, (v3Anchor.y - p.y) * v3Spring.y, (v3Orbit.z - p.z) * v3Spring.z};
  v3Velocity = arith::add(v3Velocity, v3Accel);
  setPosition(arith::scale(v3Velocity, kStep));

  // 4. The leash around the orbit point.
  const _sSerial::_sVector3d d = arith::sub(getPosition(), v3Orbit);
  const float sq = arith::lengthSq(d);
  if (sq > fLeashSq) {
    // With fLeashSq 10 and sq 40 the factor is 0.5, which leaves the bird about 3.16 units from
    // the orbit point. Only the position is held; v3Velocity stays as it was.
    const _sSerial::_sVector3d held = arith::add(v3Orbit, arith::scale(d, std::sqrt(fLeashSq / sq)));
    mtxWorld.m[0][3] = held.x;
    mtxWorld.m[1][3] = held.y;
    mtxWorld.m[2][3] = held.z;
  }

  // 5. Turning only gently (or when asked to).
  const float vsq = arith::lengthSq(v3Velocity);
  if (vsq > 0.0f) {
    const _sSerial::_sVector3d f = arith::scale(v3Velocity, 1.0f / std::sqrt(vsq));
    const _sSerial::_sVector3d z = {mtxWorld.m[2][0], mtxWorld.m[2][1], mtxWorld.m[2][2]};
    // A forced turn stays pending until orient succeeds, because the flag is cleared only then.
    if ((arith::dot(z, f) > kTurnCosine || bTurnNow) && orient(v3Velocity)) bTurnNow = false;
  }

  // 6. Frames up to 18, then soaring.
  if (pSwitchModel != nullptr && pSwitchModel->getShapeHeaderIndex() == kSoarFrame) return;
  advanceFrame();
}

void cKite::draw(_sSceneManager* manager) { iBird::draw(manager); }
