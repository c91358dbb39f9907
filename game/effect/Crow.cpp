#include "game/effect/Crow.h"

#include <cmath>

#include "game/effect/SwitchModel.h"
#include "game/util/Arith_local.h"

namespace {

constexpr float kStep = 0.1f;

}  // namespace

cCrow::cCrow() : v3Spring{0.0f, 0.0f, 0.0f}, v3Velocity{0.0f, 0.0f, 0.0f}, v3Accel{0.0f, 0.0f, 0.0f} {}

cCrow::~cCrow() = default;

void cCrow::initialize(_sSerial::_sSceneDatabase* db) {
  iBird::initialize(db);
  v3Velocity = {0.0f, 0.0f, 0.0f};
  v3Accel = {0.0f, 0.0f, 0.0f};
}

void cCrow::destroy() { iBird::destroy(); }

void cCrow::update(const _sSerial::_sVector3d& center, const _sSerial::_sVector3d& extent) {
  // 1. to 3. The spring toward the anchor, one step of 0.1.
  const _sSerial::_sVector3d p = getPosition();
  v3Accel = {(v3Anchor.x - p.x) * v3Spring.x, (v3Anchor.y - p.y) * v3Spring.y, (v3Anchor.z - p.z) * v3Spring.z};
  const _sSerial::_sVector3d v0 = v3Velocity;
  v3Velocity = arith::add(v3Velocity, v3Accel);
  setPosition(arith::scale(v3Velocity, kStep));

  // 4. Back onto the ellipsoid of the group's box along the line to its centre.
  const _sSerial::_sVector3d d = arith::sub(getPosition(), center);
  const float q = d.x * d.x / (extent.x * extent.x) + d.y * d.y / (extent.y * extent.y) +
                  d.z * d.z / (extent.z * extent.z);
  const float sq = arith::lengthSq(d);
  if (sq > 0.0f && q > 0.0f && sq > sq / q) {
    const _sSerial::_sVector3d onSurface = arith::add(center, arith::scale(d, 1.0f / std::sqrt(q)));
    mtxWorld.m[0][3] = onSurface.x;
    mtxWorld.m[1][3] = onSurface.y;
    mtxWorld.m[2][3] = onSurface.z;
  }

  // 5. and 6. Facing its flight; gliding on frame 5 while not climbing nor slowing.
  orient(v3Velocity);
  if (pSwitchModel != nullptr && pSwitchModel->getShapeHeaderIndex() == kGlideFrame && v3Accel.y <= 0.0f &&
      arith::lengthSq(v0) <= arith::lengthSq(v3Velocity)) {
    return;
  }
  advanceFrame();
}
