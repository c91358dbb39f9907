// cEffectManager: the side paths (the road's edges for the particles, read from "_ptcl.pa4"
// files a developer tool makes), the six planes round the road at each car, and the sparks of
// two cars touching.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/effect/ActorEmitter.h"
#include "game/effect/ActorEmitter_local.h"
#include "game/effect/EffectManager.h"
#include "game/particles/ForceField.h"
#include "game/particles/LibParticle.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/Planes.h"
#include "game/playerdata/CourseDB.h"
#include "game/util/Arith_local.h"
#include "game/util/FileUtil.h"
#include "game/util/PathUtil.h"

using namespace emitter;

namespace {

// Builds and loads the paths along the two road edges, and uses them each update to lay collision
// planes round the cars for the particles. The developer tool probes outward from the centre path
// for walls and writes one file per side; loading tries those files first and falls back to the
// course's own side paths. The planes are computed in the manager's sets and then copied into the
// executor's force field. Separately, when exactly two cars race, their facing sides are tested
// for crossing, and bContact carries the result to the next update so that a first touch and a
// lasting one throw different sparks.
constexpr const char* kSuffix = "_ptcl.pa4";
constexpr int32_t kProbeSteps = 50;
// Width used from the start of a side until a probe meets its first wall.
constexpr float kFirstWidth = 5.0f;
constexpr float kMinWidth = 0.1f;

// The side-path file's 32-byte header for count points.
void putHeader(std::string& out, uint32_t count) {
  const char head[8] = {'P', 'a', 't', 'h', 'P', 0, 1, 1};
  out.append(head, 8);
  // Writes the low byte first by shifting, so the file does not depend on the machine's byte
  // order.
  auto u32 = [&out](uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k) & 0xFFu));
  };
  // Size of the point data in bytes: four floats per point, so 100 points give 1600. It has to
  // agree with what createSidePath appends after the header.
  u32(16u * count);
  u32(count);
  const char tag[16] = {'F', 'o', 'r', 'P', 'a', 'r', 't', 'i', 'c', 'l', 'e', 0, 0, 0, 0, 0};
  out.append(tag, 16);
}

void putFloat(std::string& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k) & 0xFFu));
}

// The height of the plane through o with normal n at (x, z).
float heightAt(const Vec& o, const Vec& n, float x, float z) {
  // A vertical plane has no single height at (x, z), so the height of o is returned instead of
  // dividing by zero.
  if (!(std::fabs(n.y) > 0.0f)) return o.y;
  // Solves the plane equation for y. With o at height 1, n = (0.6, 0.8, 0) and a point 4 further
  // along x, the result is 1 - 2.4 / 0.8 = -2.
  return o.y - ((x - o.x) * n.x + (z - o.z) * n.z) / n.y;
}

// Whether segments a0-a1 and b0-b1 cross in the X-Z plane; the crossing point in out.
bool crossXZ(const Vec& a0, const Vec& a1, const Vec& b0, const Vec& b1, Vec& out) {
  const float rx = a1.x - a0.x, rz = a1.z - a0.z;
  const float sx = b1.x - b0.x, sz = b1.z - b0.z;
  const float denom = rx * sz - rz * sx;
  // Parallel segments count as not crossing, even when they overlap. On any false return out is
  // left as it was.
  if (!(std::fabs(denom) > 0.0f)) return false;
  const float qx = b0.x - a0.x, qz = b0.z - a0.z;
  const float t = (qx * sz - qz * sx) / denom;
  const float u = (qx * rz - qz * rx) / denom;
  // t and u are the positions along each segment. Both ends are included, so segments that only
  // touch do cross.
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
  out = {a0.x + t * rx, 0.0f, a0.z + t * rz};
  return true;
}

Vec toWorld(const cCarState& s, const Vec& corner) {
  const _sSerial::_sMatrix34& m = s.matrix;
  return {m.m[0][0] * corner.x + m.m[0][1] * corner.y + m.m[0][2] * corner.z + m.m[0][3],
          m.m[1][0] * corner.x + m.m[1][1] * corner.y + m.m[1][2] * corner.z + m.m[1][3],
          m.m[2][0] * corner.x + m.m[2][1] * corner.y + m.m[2][2] * corner.z + m.m[2][3]};
}

}  // namespace

// ---- Side-path files -------------------------------------------------------------------------

bool cEffectManager::getSidePathFileName(const cCourseData* course, unsigned long side, char* out, unsigned long size) {
  if (out == nullptr || size == 0) return false;
  // Emptied before the other checks, so a caller that gets false can still read out as an empty
  // string.
  out[0] = '\0';
  if (course == nullptr || side > 1) return false;
  const char* name = side == 0 ? course->szSidePathL : course->szSidePathR;
  const size_t length = strnlen(name, cCourseData::kPathSize);
  // A name that fills its whole field has no terminator and is refused like an empty one.
  if (length == 0 || length == static_cast<size_t>(cCourseData::kPathSize)) return false;
  std::string made(name, length);
  const size_t dot = made.rfind('.');
  // A dot that belongs to a folder name is not the file's.
  const size_t slash = made.rfind('/');
  // "./data/x/left.pa4" becomes "./data/x/left_ptcl.pa4", while in "./data/a.b/left" the dot lies
  // before the last slash, so the name is kept whole and only gets the suffix.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) made.erase(dot);
  made += kSuffix;
  if (made.size() + 1 > size) return false;
  std::memcpy(out, made.c_str(), made.size() + 1);
  return true;
}

bool cEffectManager::createSidePath(const cCourseData* course) {
  if (course == nullptr) return false;
  cPathUtil main;
  if (!main.load(course->szCenterPath)) return false;
  cCourseCollision road;
  road.load(course->szCollision, course->szSidePathL, course->szSidePathR);
  const int32_t n = main.getCount();
  const bool closed = course->slCourseType == cCourseData::kLapCourseType;
  for (unsigned long side = 0; side < 2; ++side) {
    char name[cCourseData::kPathSize + 16];
    if (!getSidePathFileName(course, side, name, sizeof name)) return false;
    // Only files of the data tree are written.
    if (std::strncmp(name, "./data/", 7) != 0 || std::strstr(name, "..") != nullptr) return false;
    // The file is put together in memory and opened only when complete, so a failure before that
    // leaves the existing file alone.
    std::string bytes;
    putHeader(bytes, static_cast<uint32_t>(n > 0 ? n : 0));
    // Lives outside the point loop: a point with no wall within 50 steps takes the width of the
    // point before it. Each side starts afresh.
    float width = kFirstWidth;
    const float sign = 2.0f * static_cast<float>(side) - 1.0f;
    for (int32_t i = 0; i < n; ++i) {
      const Vec P = main.getPoint(i);
      // The direction at a point runs from its neighbour before to its neighbour after. A lap
      // course passes -1 and n at the ends and relies on getPoint to wrap them; an open course
      // uses the end point itself.
      const Vec A = closed ? main.getPoint(i - 1) : main.getPoint(i > 0 ? i - 1 : 0);
      const Vec B = closed ? main.getPoint(i + 1) : main.getPoint(i + 1 < n ? i + 1 : n - 1);
      const Vec d = arith::normalize(arith::sub(B, A));
      // For travel along +z the cross product is -x, so side 0 with sign -1 goes to +x and side 1
      // to -x.
      const Vec out = arith::scale(arith::cross(d, Vec{0.0f, 1.0f, 0.0f}), sign);
      // Probes one unit further out at a time and stops at the first wall, so a second wall behind
      // it is never taken.
      for (int32_t j = 1; j <= kProbeSteps; ++j) {
        cCrsColliResult hit;
        road.checkWall(hit, arith::madd(P, out, static_cast<float>(j)), P);
        if (hit.bHit && isWall(hit)) {
          // The hit's fHeight is taken off the probe's distance: a wall found at step 7 with 0.4
          // gives a width of 6.6.
          width = static_cast<float>(j) - hit.fHeight;
          break;
        }
      }
      width = std::fmax(width, kMinWidth);
      const Vec at = arith::madd(P, out, width);
      putFloat(bytes, at.x);
      putFloat(bytes, at.y);
      putFloat(bytes, at.z);
      // Fourth float of the 16-byte record; the sizes in the header count on it.
      putFloat(bytes, 0.0f);
    }
    FILE* f = cFileUtil::fopen(name, "wb");
    if (f == nullptr) return false;
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write. Its own
    // failure counts too, since buffered data may only be written then. A side 0 file already
    // written stays when side 1 fails.
    if (std::fclose(f) != 0 || !whole) return false;
  }
  return true;
}

void cEffectManager::loadSidePaths() {
  const cCourse* course = getCourse();
  const cCourseData* data = course != nullptr ? course->getData() : nullptr;
  for (unsigned long side = 0; side < 2; ++side) {
    // A path object is made for both sides even without course data, so later code can meet an
    // empty path. The old pointers are overwritten, not freed, so they must have been released
    // before this runs.
    apSidePath[side] = new cPathUtil();
    if (data == nullptr) continue;
    char name[cCourseData::kPathSize + 16];
    // Skips the fallback only when the name could be made and the file loaded.
    if (getSidePathFileName(data, side, name, sizeof name) && apSidePath[side]->load(name)) continue;
    apSidePath[side]->load(side == 0 ? data->szSidePathL : data->szSidePathR);
  }
}

// ---- Side planes -----------------------------------------------------------------------------

void cEffectManager::updateSidePlanes() {
  const cCourse* course = getCourse();
  const cPathUtil* main = course != nullptr ? course->getCenterPath() : nullptr;
  // Without usable paths nothing is changed, and the field keeps the planes of an earlier update.
  if (pScene == nullptr || main == nullptr || main->getCount() <= 0 || apSidePath[0] == nullptr ||
      apSidePath[1] == nullptr || apSidePath[0]->getCount() <= 0 || apSidePath[1]->getCount() <= 0) {
    return;
  }
  const bool closed = course->isLapCourse();
  for (size_t i = 0; i < vpSidePlanes.size() && i < pScene->vCar.size(); ++i) {
    const cCarState* s = pScene->vCar[i].pState;
    if (s == nullptr) continue;
    const Vec Y = axisY(*s);
    // A car on its side or roof keeps its last planes. The test also guarantees a non-zero Y.y for
    // the division in heightAt.
    if (!(Y.y > 0.0f)) continue;
    // 1. The path's run at the car.
    const auto b = static_cast<int32_t>(pScene->vCar[i].fPathIndex);
    const int32_t L = main->getPathDirection(static_cast<uint32_t>(b > 0 ? b : 0), axisZ(*s), closed);
    const Vec pb = main->getPoint(b);
    const Vec pn = main->getPoint(b + L);
    // Half the step to the next path point in the car's direction of travel, flattened to the
    // ground plan.
    const Vec h = {(pn.x - pb.x) * 0.5f, 0.0f, (pn.z - pb.z) * 0.5f};
    // 2. The ground under the car.
    const Vec ground = arith::madd(translation(*s), Y, -s_fCarCenterToGround);
    // 3. The road's corners ahead and behind, on the ground plane.
    const Vec S0 = apSidePath[0]->getPoint(b), S1 = apSidePath[1]->getPoint(b);
    // k counts half steps of the path: 10 reaches five points ahead and -15 seven and a half
    // behind. With points 2 units apart that is 10 and 15 units. The height comes from the plane
    // under the car, not from the side path.
    auto onGround = [&](const Vec& base, float k) {
      const float x = base.x + k * h.x, z = base.z + k * h.z;
      return Vec{x, heightAt(ground, Y, x, z), z};
    };
    const Vec a = onGround(S0, 10.0f), c = onGround(S0, -15.0f), e = onGround(S1, 10.0f), f = onGround(S1, -15.0f);
    // 4. The road and two low walls.
    const Vec u = {0.0f, 0.75f, 0.0f};
    cPlanes* planes = vpSidePlanes[i];
    auto put = [planes](uint32_t k, const Vec& p0, const Vec& p1, const Vec& p2) {
      planes->setPlane(k, {p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}, {p2.x, p2.y, p2.z});
    };
    // Planes 0 and 1 split the road between the four corners into two triangles. Planes 2 and 3
    // form the wall on side 0, 4 and 5 the one on side 1, each 0.75 high.
    put(0, a, c, e);
    put(1, c, e, f);
    put(2, a, c, arith::add(c, u));
    put(3, arith::add(a, u), a, arith::add(c, u));
    put(4, e, f, arith::add(f, u));
    put(5, arith::add(e, u), e, arith::add(f, u));
  }
  // 5. One plane set per car in the executor's field.
  cForceField* field = pExecutor != nullptr ? pExecutor->getField() : nullptr;
  if (field == nullptr) return;
  // The sets are made anew only when the number of cars has changed.
  if (field->getPlanesNumber() != vpSidePlanes.size()) field->createPlanes(static_cast<uint32_t>(vpSidePlanes.size()));
  for (uint32_t i = 0; i < vpSidePlanes.size(); ++i) {
    // Copied on each update, so the field works on its own planes; cars skipped above hand over
    // their previous ones.
    if (cPlanes* target = field->getPlanes(i)) *target = *vpSidePlanes[i];
  }
}

// ---- Car-to-car sparks -----------------------------------------------------------------------

void cEffectManager::emitContactSparks() {
  if (pScene == nullptr || pScene->vCar.size() != 2 || vpEmitter.size() != 2 || pConfig == nullptr || pExecutor == nullptr) {
    // Clearing the flag on each early return makes the next touch count as a first one again.
    bContact = false;
    return;
  }
  const cCarState* a = pScene->vCar[0].pState;
  const cCarState* b = pScene->vCar[1].pState;
  const uint32_t focus = pScene->ulFocusCar < 2 ? pScene->ulFocusCar : 0;
  if (a == nullptr || b == nullptr || pScene->vCar[0].pPrevState == nullptr || pScene->vCar[1].pPrevState == nullptr) {
    bContact = false;
    return;
  }
  const float dy = a->position.y - b->position.y;
  // Cars 1.2 units or more apart in height cannot touch, which the crossing test in the ground
  // plan would not notice.
  if (!(dy * dy < 1.44f)) {
    bContact = false;
    return;
  }
  // Each car's side toward the other: front corner 0 or 1 with the rear corner beside it.
  const cCarState* cars[2] = {a, b};
  Vec side[2][2];
  for (int k = 0; k < 2; ++k) {
    const cCarState& me = *cars[k];
    const cCarState& other = *cars[1 - k];
    const Vec* box = vpEmitter[static_cast<size_t>(k)]->getBodyBox();
    Vec w[4];
    for (int c = 0; c < 4; ++c) w[c] = toWorld(me, box[c]);
    const float d0 = arith::distanceSq(w[0], other.position);
    const float d1 = arith::distanceSq(w[1], other.position);
    // Picks the front corner nearer to the other car's centre. Corner 1 goes with rear corner 2
    // and corner 0 with rear corner 3, so the pair runs along one flank of the car.
    const bool right = d1 < d0 && d1 < 100000.0f;
    side[k][0] = right ? w[1] : w[0];
    side[k][1] = right ? w[2] : w[3];
  }
  Vec at;
  const bool crossing = crossXZ(side[0][0], side[0][1], side[1][0], side[1][1], at);
  if (crossing) {
    const LibParticle::sSparkConfig* config = pConfig->getSpark(LibParticle::cConfig::SPARK_CAR_VS_CAR);
    const cCarState& f = *cars[focus];
    const cCarState& o = *cars[1 - focus];
    // crossXZ leaves the height at 0, so the sparks are placed 0.2 above the focus car's position.
    at.y = f.position.y + 0.2f;
    // Strength of the touch from the speed difference: 10 gives 0.5, and 20 or more gives 1.
    const float w = std::fmin(std::fabs(f.speed - o.speed) / 20.0f, 1.0f);
    uint32_t number = 0;
    float spread = 0.0f;
    if (bContact) {
      // A lasting touch throws sparks on odd frames only, from 0 to 18 * w of them. With w = 0.5
      // the remainder is taken by 10, giving 0 to 9; the added 1 keeps the divisor above zero when
      // the speeds are equal.
      number = (ulFrameCount & 1u) != 0 ? static_cast<uint32_t>(std::rand() % (static_cast<int>(18.0f * w) + 1)) : 0u;
      spread = w;
    } else {
      number = count(20.0f * w);
      // The first touch scatters its sparks two and a half times as widely as a lasting one.
      spread = 2.5f * w;
    }
    const Vec moveF = arith::sub(translation(f), translation(*pScene->vCar[focus].pPrevState));
    const Vec move0 = arith::sub(translation(*a), translation(*pScene->vCar[0].pPrevState));
    const Vec move1 = arith::sub(translation(*b), translation(*pScene->vCar[1].pPrevState));
    for (uint32_t i = 0; config != nullptr && i < number; ++i) {
      // Shifts each spark by up to 0.0625 units per axis, so they do not all start from one point.
      const float jx = static_cast<float>(std::rand() % 1000 - 500) / 8000.0f;
      const float jy = static_cast<float>(std::rand() % 1000 - 500) / 8000.0f;
      const float jz = static_cast<float>(std::rand() % 1000 - 500) / 8000.0f;
      const Vec p = arith::add(at, Vec{jx, jy, jz});
      const float moveScale = pick(config->pInitMovementScale);
      const Vec random = pick(config->pInitVelocity);
      // The focus car's last movement, scaled, less 0.035 of both cars' movements, plus the random
      // part. If both cars moved 1 unit along z and the scale is 1, the sparks carry 1 - 0.07 =
      // 0.93 along z before the scatter.
      const Vec velocity = arith::add(arith::sub(arith::scale(moveF, moveScale), arith::scale(arith::add(move0, move1), 0.035f)),
                                      arith::scale(random, spread));
      const float thickness = pick(config->pInitThickness);
      const float restitution = pick(config->pFrictionCoefficient);
      const float contactSize = pick(config->pFrictionScaler);
      const float contactBrightness = pick(config->pFrictionDensityScaler);
      // Varies the size decay of each spark by a factor from 0.8 to 0.999.
      const float grow = 0.8f + static_cast<float>(std::rand() % 200) / 1000.0f;
      const float sizeDecay = grow * pick(config->pConstantScaler);
      const float brightnessDecay = pick(config->pConstantDensityScaler);
      const uint32_t bright = blend(config->pBrightColor);
      const uint32_t dark = blend(config->pDarkColor);
      pExecutor->emitSpark(static_cast<uint32_t>(pScene->vCar[focus].slIndex), p, velocity, {0.0f, -0.026f, 0.0f},
                           thickness, restitution, contactSize, contactBrightness, sizeDecay, brightnessDecay, bright,
                           dark);
    }
  }
  // Remembered even when no spark was emitted, so the next update knows whether the touch is still
  // the same one.
  bContact = crossing;
}
