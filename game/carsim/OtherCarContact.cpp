// The other cars' road contact and pose: tyres on the road, walls at the corners, suspension,
// height, pitch and roll, the wall push; the rival's jumps and gutters, the opponent's snap.
#include "game/carsim/OtherCarContact.h"

#include <algorithm>
#include <cmath>

#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/course/CourseCollision.h"

namespace {

using _sSerial::_sVector3d;

constexpr uint32_t kWallBit = 0x8000u;

// The body rotation Ry(yaw) Rx(pitch) Rz(roll) applied to a local point.
struct Pose {
  float cy, sy, cx, sx, cz, sz;
  _sVector3d origin;
  explicit Pose(const CAR_WORK& w)
      : cy(std::cos(w.fYaw)),
        sy(std::sin(w.fYaw)),
        cx(std::cos(w.fPitch)),
        sx(std::sin(w.fPitch)),
        cz(std::cos(w.fRoll)),
        sz(std::sin(w.fRoll)),
        origin(w.v3Pos) {}
  _sVector3d place(const _sVector3d& l) const {
    const float x1 = cz * l.x - sz * l.y, y1 = sz * l.x + cz * l.y;
    const float y2 = cx * y1 - sx * l.z, z2 = sx * y1 + cx * l.z;
    return {cy * x1 + sy * z2 + origin.x, y2 + origin.y, -sy * x1 + cy * z2 + origin.z};
  }
};

// a / b, 0 for a car without dimensions.
float ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// Limited as clamp would be, but defined when a car table's limits cross.
float limit(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

_sVector3d cOtherCarContact::tyrePoint(const float* g, int32_t t) {
  const float x = t < 2 ? g[0] : g[1];
  const float z = t < 2 ? -g[2] : g[3];
  return {(t & 1) != 0 ? x : -x, 0.0f, z};
}

_sVector3d cOtherCarContact::cornerPoint(const float* g, int32_t c) {
  const float x = c < 2 ? g[4] : g[5];
  const float y = c < 2 ? -(g[8] + g[10]) : -(g[9] + g[10]);
  const float z = c < 2 ? -g[6] : g[7];
  return {(c & 1) != 0 ? x : -x, y, z};
}

cVector cOtherCarContact::calcTireColli(unsigned char tyre, cVector position, cVector carPosition) {
  (void)carPosition;
  CAR_WORK& w = *pWork;
  const int32_t t = tyre & 3;
  cCrsColliResult& r = pState != nullptr ? pState->collision[kSlotTyre + t] : aScratch[t];
  const float previous = r.bHit ? r.fHeight : 0.0f;
  r.bHit = pRoad != nullptr && pRoad->check(r, {position.x, position.y, position.z});
  if (!r.bHit) {
    w.ucSurface[t] = 0;
    return {0.0f, 0.0f, 0.0f};
  }
  w.ucSurface[t] = static_cast<uint8_t>(r.ulAttribute & 0xFFu);
  // A wall triangle under the tyre: it keeps the height of the last frame's result; the result
  // keeps this frame's own height, which the next frame takes.
  const float h = static_cast<int16_t>(r.ulAttribute & 0xFFFFu) < 0 ? previous : r.fHeight;
  return {r.v3Normal.x, h, r.v3Normal.z};
}

void cOtherCarContact::exec() {
  CAR_WORK& w = *pWork;
  const float* g = pSoft;
  const bool rival = slKind == kRIVAL;

  // 1. (The rival's pace sample follows on its side: it reads only the frame counter.)
  ++w.slFrameCount;
  const Pose pose(w);

  // 3. Tyres.
  float road[4];
  for (int32_t t = 0; t < 4; ++t) {
    const _sVector3d p = pose.place(tyrePoint(g, t));
    w.v3TyrePos[t] = p;
    const cVector contact = calcTireColli(static_cast<unsigned char>(t), {p.x, p.y, p.z},
                                          {w.v3Pos.x, w.v3Pos.y, w.v3Pos.z});
    road[t] = p.y - contact.y;
  }

  // 4. The rival's jumps and the gutters that take the partner tyre's height.
  if (rival) {
    const bool jump = std::any_of(std::begin(w.ucSurface), std::end(w.ucSurface),
                                  [](uint8_t s) { return s == kSURFACE_JUMP; });
    w.slJumpTimer = std::clamp(jump ? kJumpHold : w.slJumpTimer - 1, 0, kJumpTimerMax);
    for (int32_t t = 0; t < 4; ++t) {
      const uint8_t s = w.ucSurface[t];
      if ((w.slCourseNumber == kGutterCourse && s == kSURFACE_GUTTER_COURSE7) || s == kSURFACE_GUTTER) {
        road[t] = road[t ^ 1];
      }
    }
  }

  // 5. Walls: the move from the car's last drawn position to each corner.
  const _sVector3d from = pState != nullptr ? pState->position : w.v3Pos;
  for (int32_t c = 0; c < 4; ++c) {
    const _sVector3d corner = pose.place(cornerPoint(g, c));
    cCrsColliResult& r = pState != nullptr ? pState->collision[kSlotCorner + c] : aScratch[4 + c];
    r.bHit = pRoad != nullptr && pRoad->checkWall(r, corner, from);
    if (r.bHit && (r.ulAttribute & kWallBit) != 0 && r.fHeight > 0.0f) {
      w.v3WallNormal[c] = {r.v3Normal.x, r.v3Normal.y, r.v3Normal.z};
      w.ucWallAttr[c] = static_cast<uint8_t>(r.ulAttribute & 0xFFu);
      w.fWallDepth[c] = r.fHeight;
    } else {
      w.fWallDepth[c] = 0.0f;
    }
  }

  // 6.
  for (int32_t t = 0; t < 4; ++t) {
    w.v3TyreOffset[t] = {w.v3TyrePos[t].x - w.v3Pos.x, w.v3TyrePos[t].y - w.v3Pos.y, w.v3TyrePos[t].z - w.v3Pos.z};
  }
  w.v3VelChange = {w.v3Vel.x - w.v3VelPrev.x, w.v3Vel.y - w.v3VelPrev.y, w.v3Vel.z - w.v3VelPrev.z};
  w.v3VelPrev = w.v3Vel;

  // 7. Suspension.
  const _sVector3d& dv = w.v3VelChange;
  for (int32_t t = 0; t < 4; ++t) {
    const _sVector3d& o = w.v3TyreOffset[t];
    float& s = w.fSusTravel[t];
    float& r = w.fSusRate[t];
    if (rival) {
      const float up = pArmLimit != nullptr ? pArmLimit[t] : 0.0f;
      const float down = pArmLimit != nullptr ? pArmLimit[4 + t] : 0.0f;
      const float load = limit((dv.x * o.x + dv.z * o.z) * 75.5f, -down, up);
      r = (load - s) * 0.01f;
      s += r;
      s = limit(s, -0.77f * down, 0.4f * up);
      w.fSusStroke[t] = s > 0.0f ? ratio(s, up) : ratio(s, down);
    } else {
      const float T = fSusTravelMax;
      const float load = std::clamp((dv.x * o.x + dv.y * o.y + dv.z * o.z) * 3.0f, -0.1f, 0.1f);
      r = std::clamp(r + (load - s) * 0.7f, -0.002f, 0.002f);
      s += r;
      r *= 0.92f;
      s = t < 2 ? limit(s, -0.3f * T, T) : limit(s, -0.2f * T, 0.2f * T);
      w.fSusStroke[t] = ratio(s, T);
    }
  }

  // 8. Pose from the four contact heights; the limits act on the positive side only.
  float e[4];
  for (int32_t t = 0; t < 4; ++t) e[t] = road[t] + w.fSusTravel[t];
  const float pitchSine = std::clamp(ratio(((e[2] + e[3]) - (e[0] + e[1])) * 0.5f, g[2] + g[3]), -kSinMax, kSinMax);
  w.fPitch = std::min(std::asin(pitchSine), kPitchMax);
  const float rollSine = std::clamp(ratio(((e[0] + e[2]) - (e[1] + e[3])) * 0.5f, g[0] + g[1]), -kSinMax, kSinMax);
  w.fRoll = std::min(std::asin(rollSine), kRollMax);
  const float height = (e[0] + e[1] + e[2] + e[3]) * 0.25f + (g[8] + g[9]) * 0.25f;
  if (rival) {
    // Off a jump the car falls gradually instead of following the road down at once.
    float lift = 0.0f;
    if (w.slJumpTimer > 0) {
      lift = std::clamp(w.v3Pos.y - height - static_cast<float>(kJumpHold - w.slJumpTimer) * kJumpSink, 0.0f,
                        kJumpLiftMax);
    }
    w.v3Pos.y = height + lift;
  } else {
    w.v3Pos.y = height;
  }

  // 9.
  if (pState != nullptr) {
    for (int32_t t = 0; t < 4; ++t) pState->susStrokeCoefficient[t] = std::clamp(w.fSusStroke[t], -1.0f, 1.0f);
  }

  // 10. Wall push.
  w.fWallPushX = w.fWallPushZ = 0.0f;
  for (int32_t c = 0; c < 4; ++c) {
    w.fWallPushX += w.v3WallNormal[c].x * w.fWallDepth[c];
    w.fWallPushZ += w.v3WallNormal[c].z * w.fWallDepth[c];
  }

  // 11. The opponent moves by the push itself; a deep hit or a tyre off the road puts it back
  // on its path at the next placement.
  if (!rival) {
    bSnap = false;
    if (std::fabs(w.fWallPushX) > kSnapPush || std::fabs(w.fWallPushZ) > kSnapPush) {
      bSnap = true;
    } else if (bRaceStarted) {
      w.v3Pos.x += w.fWallPushX;
      w.v3Pos.z += w.fWallPushZ;
    }
    if (std::any_of(std::begin(w.ucSurface), std::end(w.ucSurface),
                    [](uint8_t s) { return s < kSURFACE_FIRST_ROAD; })) {
      bSnap = true;
    }
  }
}
