// The network opponent's contact step: the road under each tyre, the body corners against the
// walls, a light suspension, height, pitch and roll from the four contact heights, and the
// wall push, which moves the car once the race runs or, when it is large, sends it back to the
// reported path position on the next frame (as does a tyre off the road).
#include <algorithm>
#include <cmath>

#include "game/carmodel/CarState.h"
#include "game/carsim/NetKelmCarReceiver.h"
#include "game/course/CourseCollision.h"

namespace {

using _sSerial::_sVector3d;

struct Rotation {
  float m[3][3];
  // Ry(yaw) . Rx(pitch) . Rz(roll).
  Rotation(float yaw, float pitch, float roll) {
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    const float cr = std::cos(roll), sr = std::sin(roll);
    const float ry[3][3] = {{cy, 0.0f, sy}, {0.0f, 1.0f, 0.0f}, {-sy, 0.0f, cy}};
    const float rx[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, cp, -sp}, {0.0f, sp, cp}};
    const float rz[3][3] = {{cr, -sr, 0.0f}, {sr, cr, 0.0f}, {0.0f, 0.0f, 1.0f}};
    float yx[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) yx[i][j] = ry[i][0] * rx[0][j] + ry[i][1] * rx[1][j] + ry[i][2] * rx[2][j];
    }
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] = yx[i][0] * rz[0][j] + yx[i][1] * rz[1][j] + yx[i][2] * rz[2][j];
    }
  }
  _sVector3d apply(const _sVector3d& l, const _sVector3d& at) const {
    return {m[0][0] * l.x + m[0][1] * l.y + m[0][2] * l.z + at.x, m[1][0] * l.x + m[1][1] * l.y + m[1][2] * l.z + at.y,
            m[2][0] * l.x + m[2][1] * l.y + m[2][2] * l.z + at.z};
  }
};

// The sine of an attitude from a height difference over a base; 0 without a base (a car the
// table does not hold).
float attitudeSine(float difference, float base) {
  if (!(base != 0.0f)) return 0.0f;
  const float s = difference * 0.5f / base;
  return std::isnan(s) ? 0.0f : std::clamp(s, -0.99f, 0.99f);
}

}  // namespace

void cNetKelmCarReceiver::execOtherCar() {
  CAR_WORK& w = *pWork;
  cCarState* state = getCarState();
  const cCourseCollision* r = road();
  const float* g = softOwn;
  w.slFrameCount += 1;
  const Rotation rot(w.fYaw, w.fPitch, w.fRoll);

  // Tyres on the road.
  const _sVector3d tyre[4] = {{-g[0], 0.0f, -g[2]}, {g[0], 0.0f, -g[2]}, {-g[1], 0.0f, g[3]}, {g[1], 0.0f, g[3]}};
  float ground[4];
  for (int32_t t = 0; t < 4; ++t) {
    const _sVector3d position = rot.apply(tyre[t], w.v3Pos);
    w.v3TyrePos[t] = position;
    float h = 0.0f;
    w.ucSurface[t] = 0;
    if (state != nullptr && r != nullptr) {
      cCrsColliResult& result = state->collision[kSlotWheel + t];
      const float previous = result.bHit ? result.fHeight : 0.0f;
      result.bHit = r->check(result, position);
      if (result.bHit) {
        w.ucSurface[t] = static_cast<uint8_t>(result.ulAttribute & 0xFFu);
        // A wall triangle under a tyre keeps the height of the frame before.
        h = (result.ulAttribute & 0x8000u) != 0 ? previous : result.fHeight;
      }
    }
    ground[t] = position.y - h;
  }

  // Body corners against the walls, moving from the car's last drawn position.
  const float low0 = -(g[8] + g[10]);
  const float low1 = -(g[9] + g[10]);
  const _sVector3d corner[4] = {{-g[4], low0, -g[6]}, {g[4], low0, -g[6]}, {-g[5], low1, g[7]}, {g[5], low1, g[7]}};
  for (int32_t c = 0; c < 4; ++c) {
    w.fWallDepth[c] = 0.0f;
    if (state == nullptr || r == nullptr) continue;
    cCrsColliResult& result = state->collision[kSlotCorner + c];
    result.bHit = r->checkWall(result, rot.apply(corner[c], w.v3Pos), state->position);
    if (result.bHit && (result.ulAttribute & 0x8000u) != 0 && result.fHeight > 0.0f) {
      w.v3WallNormal[c] = {result.v3Normal.x, result.v3Normal.y, result.v3Normal.z};
      w.ucWallAttr[c] = static_cast<uint8_t>(result.ulAttribute & 0xFFu);
      w.fWallDepth[c] = result.fHeight;
    }
  }

  for (int32_t t = 0; t < 4; ++t) {
    w.v3TyreOffset[t] = {w.v3TyrePos[t].x - w.v3Pos.x, w.v3TyrePos[t].y - w.v3Pos.y, w.v3TyrePos[t].z - w.v3Pos.z};
  }
  w.v3VelChange = {w.v3Vel.x - w.v3VelPrev.x, w.v3Vel.y - w.v3VelPrev.y, w.v3Vel.z - w.v3VelPrev.z};
  w.v3VelPrev = w.v3Vel;

  // A light suspension on the change of velocity.
  const float travel = fSusTravelMax;
  float lifted[4];
  for (int32_t t = 0; t < 4; ++t) {
    const _sVector3d& o = w.v3TyreOffset[t];
    const float load =
        std::clamp((w.v3VelChange.x * o.x + w.v3VelChange.y * o.y + w.v3VelChange.z * o.z) * 3.0f, -0.1f, 0.1f);
    float& s = w.fSusTravel[t];
    float& rate = w.fSusRate[t];
    rate = std::clamp(rate + (load - s) * 0.7f, -0.002f, 0.002f);
    s += rate;
    rate *= 0.92f;
    s = t < 2 ? std::clamp(s, -0.3f * travel, travel) : std::clamp(s, -0.2f * travel, 0.2f * travel);
    w.fSusStroke[t] = s / travel;
    lifted[t] = ground[t] + s;
  }

  // Height and attitude from the four contact heights; the limits act on the positive side.
  const float pitch = attitudeSine((lifted[2] + lifted[3]) - (lifted[0] + lifted[1]), g[2] + g[3]);
  w.fPitch = std::min(std::asin(pitch), 0.28f);
  const float roll = attitudeSine((lifted[0] + lifted[2]) - (lifted[1] + lifted[3]), g[0] + g[1]);
  w.fRoll = std::min(std::asin(roll), 0.07f);
  w.v3Pos.y = (lifted[0] + lifted[1] + lifted[2] + lifted[3]) * 0.25f + (g[8] + g[9]) * 0.25f;

  if (state != nullptr) {
    for (int32_t t = 0; t < 4; ++t) state->susStrokeCoefficient[t] = std::clamp(w.fSusStroke[t], -1.0f, 1.0f);
  }

  // The wall push.
  w.fWallPushX = w.fWallPushZ = 0.0f;
  for (int32_t c = 0; c < 4; ++c) {
    w.fWallPushX += w.v3WallNormal[c].x * w.fWallDepth[c];
    w.fWallPushZ += w.v3WallNormal[c].z * w.fWallDepth[c];
  }
  bSnap = false;
  if (std::fabs(w.fWallPushX) > 4.5f || std::fabs(w.fWallPushZ) > 4.5f) {
    bSnap = true;
  } else if (bStarted) {
    w.v3Pos.x += w.fWallPushX;
    w.v3Pos.z += w.fWallPushZ;
  }
  for (int32_t t = 0; t < 4; ++t) {
    if (w.ucSurface[t] < 16) bSnap = true;
  }
}
