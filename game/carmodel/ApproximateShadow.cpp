#include "game/carmodel/ApproximateShadow.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_camera.h"
#include "game/carmodel/CarState.h"
#include "game/util/Arith.h"
#include "game/util/Arith_local.h"

namespace {

using arith::Vec;

// The contact points of an airborne wheel: its centre lowered by the tyre's radius.
constexpr float kWheelDrop = 0.26f;
// Below this squared length a triangle's normal is taken as straight up.
constexpr float kDegenerateNormalSq = 1e-5f;
// Below this squared length a frame axis has no direction.
constexpr float kDegenerateAxisSq = 1e-12f;

// Lift towards the viewer: none of it below a grazing view, all of it from a steep one.
constexpr float kLiftGrazing = 0.02f;
constexpr float kLiftSteep = 0.05f;
constexpr float kLiftViewStart = 0.001f;
constexpr float kLiftViewRange = 0.019f;

// Strength terms: fit error, tilt (dot of the plane normal with the body's up axis), height.
constexpr float kFlatErrorStart = 0.005f;
constexpr float kFlatErrorRange = 0.095f;
constexpr float kUprightStart = 0.83f;
constexpr float kUprightRange = 0.15000004f;
constexpr float kLowStart = 0.35f;
constexpr float kLowRange = 1.65f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Vec column(const _sSerial::_sMatrix34& m, int c) { return Vec{m.m[0][c], m.m[1][c], m.m[2][c]}; }

void setColumn(_sSerial::_sMatrix34& m, int c, const Vec& v) {
  m.m[0][c] = v.x;
  m.m[1][c] = v.y;
  m.m[2][c] = v.z;
}

}  // namespace

bool cApproximateShadow::arrange(const tShaderOptions* options) {
  if (!cCarObject::arrange(options)) return false;
  shadowFactor = 1.0f;
  shadowState = nullptr;
  // The first of the database's materials, as the object holds its copy.
  std::map<_sSerial::_sState*, _sSerial::_sState*> map;
  getMaterialMap(map);
  _sSerial::_sSceneDatabase* db = getSceneDatabase();
  if (db != nullptr && db->getStateNumber() > 0) {
    auto it = map.find(db->getState(0));
    if (it != map.end()) shadowState = it->second;
  }
  return true;
}

void cApproximateShadow::update(const cCarState* state, const _sSerial::_sVector2d& scale, const _sCamera* camera) {
  if (state == nullptr) return;
  const Vec up{0.0f, 1.0f, 0.0f};

  // 1. Ground points, one per wheel.
  Vec p[cCarState::kWheels];
  for (int k = 0; k < cCarState::kWheels; ++k) {
    const cCrsColliResult& hit = state->collision[k + 1];
    if (hit.bHit) {
      p[k] = Vec{hit.v3Point.x, hit.v3Point.y, hit.v3Point.z};
    } else {
      p[k] = column(state->tireMatrix[k], 3);
      p[k].y -= kWheelDrop;
    }
  }

  // 2. The best of the four planes through three points, judged by the fourth.
  int best = 0;
  Vec normal = up;
  float bestError = kNoFitError;
  for (int k = 0; k < 4; ++k) {
    const Vec& a = p[k];
    const Vec& b = p[(k + 1) % 4];
    const Vec& c = p[(k + 2) % 4];
    const Vec& d = p[(k + 3) % 4];
    Vec n = arith::cross(arith::sub(b, a), arith::sub(c, a));
    n = arith::lengthSq(n) <= kDegenerateNormalSq ? up : arith::normalize(n);
    const float off = arith::dot(arith::sub(d, a), n);
    float error = off * off;
    if (k == 0) {
      if (!std::isfinite(error)) {
        error = kNoFitError;
        n = up;
      }
      best = 0;
      normal = n;
      bestError = error;
    } else if (error < bestError) {
      best = k;
      normal = n;
      bestError = error;
    }
  }
  const Vec& a = p[best];
  const Vec& b = p[(best + 1) % 4];
  const Vec& c = p[(best + 2) % 4];

  // 3. The plane faces the car's up side.
  const Vec bodyY = column(state->matrix, 1);
  const Vec bodyZ = column(state->matrix, 2);
  if (arith::dot(normal, bodyY) < 0.0f) normal = arith::scale(normal, -1.0f);

  // 4. The centre under the car.
  const Vec position{state->position.x, state->position.y, state->position.z};
  Vec centre{};
  const cArith::cPlane plane(a, normal);
  if (!plane.calcIntersection(cArith::cLine(position, Vec{0.0f, -1.0f, 0.0f}), centre)) {
    centre = arith::scale(arith::add(arith::add(a, b), c), 1.0f / 3.0f);
  }

  // 5. Side and forward axes on the plane.
  Vec side = arith::cross(bodyZ, normal);
  if (arith::lengthSq(side) > kDegenerateAxisSq) {
    side = arith::normalize(side);
  } else {
    side = arith::normalize(arith::cross(normal, bodyY));
  }
  const Vec forward = arith::normalize(arith::cross(normal, side));

  // 6. Lift towards the viewer and the strength, only on the ground.
  if (state->collision[1].bHit) {
    if (camera != nullptr) {
      Vec view = arith::sub(a, camera->vPosition);
      view = arith::lengthSq(view) > kDegenerateAxisSq ? arith::normalize(view) : camera->vDirection;
      const float cosView = arith::dot(normal, view);
      const float t = (cosView * cosView - kLiftViewStart) / kLiftViewRange;
      const float lift = t < 0.0f ? kLiftGrazing : t > 1.0f ? kLiftSteep : kLiftSteep * t + kLiftGrazing * (1.0f - t);
      centre = arith::madd(centre, normal, lift);
    }
    const float flatness = clamp01(1.0f - (bestError - kFlatErrorStart) / kFlatErrorRange);
    const float upright = clamp01((arith::dot(normal, bodyY) - kUprightStart) / kUprightRange);
    const float height = arith::dot(normal, arith::sub(position, a));
    const float low = clamp01(1.0f - (height - kLowStart) / kLowRange);
    shadowFactor = kMinFactor + (1.0f - kMinFactor) * flatness * upright * low;
  } else {
    shadowFactor = 1.0f;
  }

  // 7. Onto the plane, scaled to the car's size.
  _sSerial::_sMatrix34& world = *getWorldMatrixPtr();
  setColumn(world, 0, arith::scale(arith::cross(normal, forward), scale.x));
  setColumn(world, 1, normal);
  setColumn(world, 2, arith::scale(forward, scale.y));
  setColumn(world, 3, centre);
  cCarObject::update();
  if (shadowState != nullptr) shadowState->shininess = 5.0f - 4.0f * shadowFactor;
}
