// cEffectManager::cActorEmitter: sparks at wall contacts and from the floor, and the tyre-mark
// points.
#include <cmath>
#include <cstdlib>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/effect/ActorEmitter.h"
#include "game/effect/ActorEmitter_local.h"
#include "game/effect/BlackMark.h"
#include "game/particles/LibParticle.h"
#include "game/particles/ParticleExecutor.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"

using namespace emitter;
using LibParticle::cConfig;

namespace {

// The developer's floor-spark key.
constexpr unsigned long kFloorSparkKey = 69;
const Vec kSparkAcceleration = {0.0f, -0.026f, 0.0f};

// The plane through origin with normal n: the height at (x, z).
float planeHeight(const Vec& origin, const Vec& n, float x, float z) {
  // A vertical plane has no single height at (x, z), so the origin's height is returned instead of
  // dividing by zero.
  if (!(std::fabs(n.y) > 0.0f)) return origin.y;
  // Solves n . (point - origin) = 0 for y: with n = (0.6, 0.8, 0) and x 4 past the origin, the
  // height is 2.4 / 0.8 = 3 below it.
  return origin.y - ((x - origin.x) * n.x + (z - origin.z) * n.z) / n.y;
}

// One spark of the configuration's entry; thickness already drawn.
bool emitSpark(cParticleExecutor* executor, uint32_t planeSet, const Vec& at, const Vec& velocity, float thickness,
               const LibParticle::sSparkConfig& k) {
  // Each pick of a present range uses up one rand(), so the named locals fix the order of the
  // draws; as call arguments their order would be left to the compiler.
  const float restitution = pick(k.pFrictionCoefficient);
  const float contactSize = pick(k.pFrictionScaler);
  const float contactBrightness = pick(k.pFrictionDensityScaler);
  const float sizeDecay = pick(k.pConstantScaler);
  const float brightnessDecay = pick(k.pConstantDensityScaler);
  const uint32_t bright = blend(k.pBrightColor);
  const uint32_t dark = blend(k.pDarkColor);
  return executor->emitSpark(planeSet, at, velocity, kSparkAcceleration, thickness, restitution, contactSize,
                             contactBrightness, sizeDecay, brightnessDecay, bright, dark);
}

Vec jitter() {
  const float x = static_cast<float>(std::rand() % 1000 - 500) / 8000.0f;
  const float y = static_cast<float>(std::rand() % 1000 - 500) / 8000.0f;
  const float z = static_cast<float>(std::rand() % 1000 - 500) / 8000.0f;
  return {x, y, z};
}

// Null without a main scene manager; layTireMarks() passes that on, and cBlackMark takes it as a
// camera that sees nothing.
_sCamera* mainCamera() {
  const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  return main != nullptr ? main->getAttachedCamera() : nullptr;
}

}  // namespace

// ---- 7. Wall sparks --------------------------------------------------------------------------

void cEffectManager::cActorEmitter::emitWallSparks(uint32_t n) {
  const cCarState& s = *pCar->pState;
  const cCarState& p = *pCar->pPrevState;
  const Vec Y = axisY(s), Z = axisZ(s);
  // The up axis must point above the horizon, so a car on its roof throws no sparks. Written as
  // !(a > 0), the tests turn away not-a-number as well.
  if (!pCar->bFocus || !pCar->bExterior || !(s.speed > 0.0f) || !(Y.y > 0.0f)) return;
  // The lowest-numbered corner that qualifies is the only one used, even when several touch a wall
  // at once.
  int k = -1;
  for (int c = 0; c < 4; ++c) {
    const cCrsColliResult& w = wall(s, c);
    if (w.bHit && isWall(w) && (w.bSideMark || surface(w) == 14)) {
      k = c;
      break;
    }
  }
  if (k < 0) return;
  const LibParticle::sSparkConfig* config = pConfig->getSpark(cConfig::SPARK_CAR_VS_WALL);
  if (config == nullptr) return;
  const cCrsColliResult& w = wall(s, k);
  const Vec ground = arith::madd(translation(s), Y, -s_fCarCenterToGround);
  // x and z come from the wall hit, but the height is that of the car's own floor plane there, so
  // the contact follows the car's tilt before it is raised along the up axis.
  Vec contact = {w.v3Point.x, planeHeight(ground, Y, w.v3Point.x, w.v3Point.z), w.v3Point.z};
  contact = arith::madd(contact, Y, w.bSideMark ? 0.6f : 0.2f);
  float d = std::fmin(s.speed / 120.0f, 1.0f);
  uint32_t number = 0;
  const cCrsColliResult& before = wall(p, k);
  // The same corner of the previous state tells a lasting contact from a new one. A lasting one
  // sparks only on odd n, with a random 1 to 64 scaled by d, which can truncate to none at low
  // speed.
  if (before.bHit && isWall(before)) {
    if ((n & 1u) != 0) number = count(static_cast<float>(std::rand() % 64 + 1) * d);
  } else {
    // The count is taken before d grows, so the factor 2.5 reaches only the spread of the
    // velocities: at speed 60, d is 0.5, which gives 32 sparks, and then becomes 1.25.
    number = count(64.0f * d);
    d *= 2.5f;
  }
  const Vec movement = arith::sub(translation(s), translation(p));
  for (uint32_t i = 0; i < number; ++i) {
    const Vec at = arith::add(contact, jitter());
    const float moveScale = pick(config->pInitMovementScale);
    const Vec spread = pick(config->pInitVelocity);
    const Vec velocity = arith::add(arith::madd(arith::scale(movement, moveScale), Z, -0.07f), arith::scale(spread, d));
    const float grow = 0.6f + static_cast<float>(std::rand() % 400) / 1000.0f;
    const float thickness = grow * pick(config->pInitThickness);
    if (emitSpark(pExecutor, static_cast<uint32_t>(pCar->slIndex), at, velocity, thickness, *config)) ++cCounts.ulWallSparks;
  }
}

// ---- 8. Floor sparks -------------------------------------------------------------------------

void cEffectManager::cActorEmitter::emitFloorSparks() {
  const cCarState& s = *pCar->pState;
  const cCarState& p = *pCar->pPrevState;
  const float h = body(s).bHit ? body(s).fHeight : 0.0f;
  const float hBefore = body(p).bHit ? body(p).fHeight : 0.0f;
  // The developer key only while the renderer debugger exists (never in the cabinet's build).
  const cRenderer* renderer = cRenderer::getInstance();
  const bool key = renderer != nullptr && renderer->pRendererDebugger != nullptr &&
                   _sInterface::checkKeyboardTrg(kFloorSparkKey);
  // Fires when the body's height falls by more than 0.3 between the two states and ends below 0.5:
  // 0.9 to 0.4 does, 1.2 to 0.7 does not. A lost hit counts as height 0, so losing the road from
  // above 0.3 fires too.
  if (!(((h < 0.5f || !body(s).bHit) && hBefore - h > 0.3f) || key)) return;
  const LibParticle::sSparkConfig* config = pConfig->getSpark(cConfig::SPARK_CAR_BASE_VS_ROAD);
  if (config == nullptr) return;
  const Vec X = axisX(s), Z = axisZ(s);
  const Vec movement = arith::sub(translation(s), translation(p));
  for (int i = 0; i < 48; ++i) {
    // Thousandths along the car's axes: up to 1.2 either way along Z and 0.6 along X, a patch of
    // 2.4 by 1.2.
    const float u = static_cast<float>(std::rand() % 2400 - 1200);
    const float v = static_cast<float>(std::rand() % 1200 - 600);
    Vec at = arith::add(s.position, Vec{0.0f, 0.5f - h, 0.0f});
    at = arith::add(at, arith::scale(arith::add(arith::scale(Z, u), arith::scale(X, v)), 0.001f));
    const float moveScale = pick(config->pInitMovementScale);
    const Vec spread = pick(config->pInitVelocity);
    const Vec velocity = arith::add(arith::madd(arith::scale(movement, moveScale), Z, -0.07f), spread);
    const float grow = 0.5f + static_cast<float>(std::rand() % 500) / 1000.0f;
    const float thickness = grow * pick(config->pInitThickness);
    if (emitSpark(pExecutor, static_cast<uint32_t>(pCar->slIndex), at, velocity, thickness, *config)) {
      ++cCounts.ulFloorSparks;
    }
  }
}

// ---- 9. Tyre marks ---------------------------------------------------------------------------

void cEffectManager::cActorEmitter::layTireMarks() {
  if (wet() || pTireMarks == nullptr) return;
  const cCarState& s = *pCar->pState;
  const uint32_t course = courseNumber();
  _sCamera* camera = mainCamera();
  for (int i = 0; i < 4; ++i) {
    const cCrsColliResult& road = tyre(s, i);
    const uint32_t cls = surface(road);
    // Surface classes 1, 2, 9, 10, 12, 14 and 15 take no marks; 11 takes none on courses 4 and 5,
    // nor 13 on course 5.
    const bool marks = !road.bHit || cls == 0 || (cls >= 3 && cls <= 8) || (cls == 11 && course != 4 && course != 5) ||
                       (cls == 13 && course != 5);
    // A filter value of 0.1 gives 0.2; from 0.2 up the strength stays at 0.4.
    const float o = marks ? std::fmin(std::fmax(2.0f * afSkidFilter[i], 0.0f), 0.4f) : 0.0f;
    Vec point;
    float strength = 0.0f;
    if (road.bHit) {
      point = arith::madd(vec(road.v3Position), vec(road.v3Normal), -(0.01f + road.fHeight));
      strength = road.fHeight > 0.75f ? 0.0f : (o > 0.02f ? o : 0.0f);
    } else {
      point = arith::add(wheel(s, i), Vec{0.0f, -0.23f, 0.0f});
    }
    // Points of strength 0 are passed on too, because a point under addPoint()'s slip threshold is
    // what closes an open mark; leaving them out would join separate skids into one.
    pTireMarks->addPoint(ulTrackBase + static_cast<uint32_t>(i), point, strength, camera);
    if (strength > 0.0f) ++cCounts.ulMarks;
  }
}
