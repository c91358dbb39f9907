// cEffectManager: the frame's draw with its rain slab, light trails, birds, course glares,
// insects and the lens flare's light.
#include <cmath>
#include <cstdlib>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/effect/ActorEmitter.h"
#include "game/effect/BirdGroup.h"
#include "game/effect/BlackMark.h"
#include "game/effect/CourseRain.h"
#include "game/effect/EffectManager.h"
#include "game/effect/HeadLight.h"
#include "game/effect/TopmostSpriteArray.h"
#include "game/effect/UVTable.h"
#include "game/effect/EffectResource.h"
#include "game/particles/ParticleExecutor.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererUtility.h"
#include "game/util/Arith_local.h"
#include "game/util/PathUtil.h"

namespace {

using Vec = _sSerial::_sVector3d;

// Draws one frame of the race's effects through the camera attached to the main scene manager. The
// order matters: the view frustum and the cars' lamp glare come first, then the flare light, the
// rain drops and the night light trails, which all reach the particle executor before its own
// draw. The two glare sprite arrays are drawn last, once the car lamps and the course lamps have
// both been added. Light trails are addressed by a running lamp number, so emitters and lamps must
// keep their order from frame to frame. Both ways out of the draw clear bTicked, so one tick
// advances the course rain once.
constexpr float kViewReach = 250.0f;
// Shared by the chosen slab faces with an integer division: 4 faces take 4 drops each, 3 faces
// take 5 each and so 15 in all.
constexpr uint32_t kRainDrops = 16;
constexpr uint32_t kRainFacesMax = 4;
constexpr float kRainFaceDown = -0.4f;
constexpr uint32_t kNoRainRoad = 6;
const Vec kRainVelocity = {0.0f, -1.65f, 0.0f};
constexpr float kRainSize = 2.5f;
constexpr unsigned long kCourseGlareRow = 3;
constexpr float kTrailNear = 2.8f;

// Random number from 0 to 1, both ends included. The mask keeps 15 bits, so the range is the same
// whatever RAND_MAX is.
float uniform() { return static_cast<float>(std::rand() & 0x7FFF) * 0.000030518509f; }

// The view matrix holds the camera's backward axis in its third row, hence the three minus signs.
// Depths and the facing tests of the trails and the flare depend on this sign.
Vec viewDirection(const _sCamera& camera) {
  return {-camera.mtxView.m[2][0], -camera.mtxView.m[2][1], -camera.mtxView.m[2][2]};
}

// Car matrices keep their axes in columns: the third column is the forward axis and the fourth the
// position, unlike the rows read from the view matrix above.
Vec forwardOf(const cCarState& s) { return {s.matrix.m[0][2], s.matrix.m[1][2], s.matrix.m[2][2]}; }
Vec translationOf(const cCarState& s) { return {s.matrix.m[0][3], s.matrix.m[1][3], s.matrix.m[2][3]}; }

// The view-space depth of a point in front of the camera.
float depthOf(const _sCamera& camera, const Vec& p) { return arith::dot(arith::sub(p, camera.vPosition), viewDirection(camera)); }

}  // namespace

void cEffectManager::draw() {
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  const _sCamera* attached = main != nullptr ? main->getAttachedCamera() : nullptr;
  if (pExecutor == nullptr || attached == nullptr) {
    bTicked = false;
    return;
  }
  // 1. The view's frustum, 250 deep.
  _sCamera camera = *attached;
  // Only the local copy gets the short far plane. The rain slab scales with far minus near, so it
  // must be given the attached camera unchanged.
  camera.fFar = camera.fNear + kViewReach;
  cViewFrustum.set(&camera);
  // 2. The lamps' glare.
  for (cActorEmitter* e : vpEmitter) e->onDraw(pGlareSprites, pMirrorGlareSprites);
  // 3.
  setFlareLight(*attached);
  // 4.
  _sScreenCoord viewport;
  main->getViewport(&viewport);
  // 5. Rain, unless the focus car stands on a road of attribute 6.
  ulRainFaces = 0;
  // Cleared here as well as in drawRain, because a dry or sheltered frame never gets there and
  // would otherwise report the counts of an earlier frame.
  ulRainDropsPerFace = 0;
  if (isWet()) {
    const cCarState* focus =
        pScene != nullptr && pScene->ulFocusCar < pScene->vCar.size() ? pScene->vCar[pScene->ulFocusCar].pState : nullptr;
    // Only the low four bits of the attribute name the kind of road. Without a focus car, or with
    // no hit under its first collision entry, the rain falls.
    const bool sheltered = focus != nullptr && focus->collision[0].bHit && (focus->collision[0].ulAttribute & 0xFu) == kNoRainRoad;
    if (!sheltered) {
      drawRain(*attached);
      if (eMode != kMODE_CAPTURE && pCourseRain != nullptr) {
        // The course rain moves only on a ticked frame but is drawn on all wet, unsheltered ones,
        // so it stands still while game time does.
        if (bTicked) {
          const float at = pScene != nullptr && pScene->ulFocusCar < pScene->vCar.size()
                               ? pScene->vCar[pScene->ulFocusCar].fPathIndex
                               : 0.0f;
          pCourseRain->tick(static_cast<long>(at));
        }
        pCourseRain->draw();
      }
    }
  }
  // 6.
  if (isNight()) drawLightTrails(*attached, viewport);
  // 7.
  const cRenderer* renderer = cRenderer::getInstance();
  const Vec light = isNight() || renderer == nullptr ? _sSerial::_sVector3d::unitNY
                                                      : renderer->getLightDirection(cRenderer::kLIGHT_0);
  pExecutor->draw(cRenderer::kSCENE_MANAGER_ID_MAIN, cRenderer::kSCENE_MANAGER_ID_MAIN, 6, light, 10);
  // The reduced pass while smoke or shimmer is in the air (wet: the rain's look).
  if (cRenderer* r = cRenderer::getInstance()) {
    r->setEnableUseReducedPass(pExecutor->getSmokeNumber() > 0 || pExecutor->getShimmerNumber() > 0, isWet());
  }
  // 8.
  if (pTireMarks != nullptr) pTireMarks->draw(cRenderer::kSCENE_MANAGER_ID_MAIN);
  // 9. The birds with a shared budget.
  ulBirdsDrawn = 0;
  // The groups draw from one budget in list order: if the first uses 20 and the second 12, nothing
  // is left and later groups are not drawn. The subtraction is unsigned, so a group must not
  // report more birds than the budget it was given.
  uint32_t budget = kBirdBudget;
  for (cBirdGroup* g : vpBirdGroup) {
    const unsigned long used = g->draw(main, cViewFrustum, budget);
    ulBirdsDrawn += static_cast<uint32_t>(used);
    budget -= static_cast<uint32_t>(used);
    if (budget == 0) break;
  }
  // 10. to 12.
  v3CameraPosition = attached->vPosition;
  drawCourseGlares();
  // New insects come only on frame counts divisible by 3, and only on a dry course.
  if (ulFrameCount % 3 == 0 && !isWet()) drawInsects(*attached);
  // 13.
  if (pGlareSprites != nullptr) pGlareSprites->draw(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_GLARED), true);
  if (pMirrorGlareSprites != nullptr) {
    pMirrorGlareSprites->draw(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR), true);
  }
  // 14.
  bTicked = false;
}

// ---- Rain drops ------------------------------------------------------------------------------

void cEffectManager::drawRain(const _sCamera& camera) {
  ulRainFaces = 0;
  ulRainDropsPerFace = 0;
  // Depth of the slab in front of the near plane: 1% of the view range, or 0.1% for a capture.
  // With near 1 and far 1001 that is 10 units, or 1.
  const float depth = (eMode == kMODE_CAPTURE ? 0.001f : 0.01f) * (camera.fFar - camera.fNear);
  Vec c[8];
  cRendererUtility::calcFrustumPos(camera.mtxView, camera.vPosition, camera.fFovY, camera.fNear, camera.fNear + depth,
                                   camera.fAspect, c);
  // Corner numbers of the slab's six faces, each listed round its edge so that entries 1 and 3 are
  // the neighbours of entry 0. The winding decides the sign of the normal, and with it which faces
  // count as facing down, so reordering a row can change the choice.
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {2, 0, 1, 3}, {4, 6, 7, 5}, {1, 0, 4, 5}, {2, 3, 7, 6}, {3, 1, 5, 7}};
  int chosen[kRainFacesMax];
  uint32_t m = 0;
  for (int f = 0; f < 6 && m < kRainFacesMax; ++f) {
    const Vec& q0 = c[kFaces[f][0]];
    const Vec n = arith::cross(arith::sub(c[kFaces[f][1]], q0), arith::sub(c[kFaces[f][3]], q0));
    const float sq = arith::lengthSq(n);
    // Skips faces with almost no area, whose normal could not be normalised. The negated test also
    // rejects a NaN.
    if (!(sq > 0.001f)) continue;
    // Takes faces whose unit normal has y of -0.4 or less. The loop stops at four, so earlier rows
    // of the table win.
    if (n.y / std::sqrt(sq) <= kRainFaceDown) chosen[m++] = f;
  }
  ulRainFaces = m;
  if (m == 0) return;
  ulRainDropsPerFace = kRainDrops / m;
  for (uint32_t k = 0; k < m; ++k) {
    const int* q = kFaces[chosen[k]];
    for (uint32_t d = 0; d < ulRainDropsPerFace; ++d) {
      // One s is used on two opposite edges, giving P and Q at matching places, and t then blends
      // between them, so the drop lies on the face. The third random number lifts it by 0 to 1
      // unit.
      const float s = static_cast<float>(std::rand() & 0xFFF) / 4095.0f;
      const Vec P = arith::add(arith::scale(c[q[0]], s), arith::scale(c[q[1]], 1.0f - s));
      const Vec Q = arith::add(arith::scale(c[q[3]], s), arith::scale(c[q[2]], 1.0f - s));
      const float t = static_cast<float>(std::rand() & 0xFFF) / 4095.0f;
      const float u = static_cast<float>(std::rand() & 0xFFF);
      const Vec at = arith::add(arith::add(arith::scale(P, t), arith::scale(Q, 1.0f - t)), Vec{0.0f, u / 4095.0f, 0.0f});
      pExecutor->emitRain(at, kRainVelocity, kRainSize);
    }
  }
}

// ---- Insects ---------------------------------------------------------------------------------

void cEffectManager::drawInsects(const _sCamera& camera) {
  const Vec eye = camera.vPosition;
  for (const sInsect& source : vInsect) {
    const float dx = source.v3Position.x - eye.x, dz = source.v3Position.z - eye.z, dy = source.v3Position.y - eye.y;
    // Sources count within 100 units horizontally and 20 units vertically of the eye; both limits
    // are compared as squares.
    if (!(dx * dx + dz * dz < 10000.0f) || !(dy * dy < 400.0f)) continue;
    cInsectParticles::sEmitInfo e{};
    // Distance from the lamp along its direction, 0.5 to 8.5 units. The size below uses it again.
    const float g = 0.5f + 8.0f * uniform();
    const Vec start = arith::madd(source.v3Position, source.v3Direction, g);
    // The record's fields by position: start, jitter, target, drift, the lamp, the cone, the
    // speed and the phase.
    e.vCenter = start;
    const float jx = 0.0035f * (2.0f * uniform() - 1.0f);
    const float jy = 0.0035f * (2.0f * uniform() - 1.0f);
    const float jz = 0.0035f * (2.0f * uniform() - 1.0f);
    e.vDrift = {jx, jy, jz};
    const float tx = 0.75f * (2.0f * uniform() - 1.0f);
    const float ty = 0.75f * (2.0f * uniform() - 1.0f);
    const float tz = 0.75f * (2.0f * uniform() - 1.0f);
    e.vStart = arith::add(start, Vec{tx, ty, tz});
    const float gx = 0.0015f * uniform();
    const float gy = 0.0015f * uniform();
    const float gz = 0.0015f * uniform();
    e.vSpringGain = {gx, gy, gz};
    e.vLampPoint = source.v3Position;
    e.vLampDirection = source.v3Direction;
    // The angle is 35 degrees in radians, so the stored cosine is about 0.819.
    e.fConeCosine = std::cos(0.61086524f);
    const float r2 = uniform();
    // A random blend between 0.002 and a size that shrinks with distance from the lamp: 0.013 at g
    // = 0.5, down to 0.001 at g = 8.5.
    e.fSize = r2 * 0.002f + ((8.5f - g) * 0.0015f + 0.001f) * (1.0f - r2);
    // The mask has bit 9 clear, so the value is 0 to 511 or 1024 to 1535.
    e.ulLife = static_cast<uint32_t>(std::rand() & 0x5FF);
    pExecutor->emitInsect(e);
  }
}

// ---- Course glares ---------------------------------------------------------------------------

void cEffectManager::drawCourseGlares() {
  if (vCourseGlare.empty()) return;
  auto* pass = dynamic_cast<cRenderPass*>(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN));
  for (sCourseGlare& g : vCourseGlare) {
    // Queries are queued in a loop of their own, because the sprite loop below can stop early and
    // must not leave later lamps without one. They are added only while the main pass has its
    // packet list open.
    if (g.pQuery != nullptr && pass != nullptr && pass->isBeginPacketList()) pass->addQueryPacket(g.pQuery);
  }
  const cUVTable* uv = pResource != nullptr ? pResource->getUVTable(cEffectResource::UV_TABLE_GLARE) : nullptr;
  for (sCourseGlare& g : vCourseGlare) {
    if (g.pQuery == nullptr || pGlareSprites == nullptr) continue;
    const float v = g.pQuery->getVisibility();
    if (!(v > 0.0f)) continue;
    // Size grows with visibility: fSize 3.5 gives 2.5 when fully visible and 1.0 at a quarter.
    // With up to 0.2 of flicker added and the sum doubled, the full sprite measures 5 to 5.4.
    const float gs = (g.fSize - 1.5f) * v + 0.5f;
    // The alpha's random number comes before the size's.
    const float a = v * 255.0f * (1.0f + 0.1f * static_cast<float>(std::rand() & 0xFFFF) / 65535.0f);
    const float t = gs + 0.2f * static_cast<float>(std::rand() & 0xFFFF) / 65535.0f;
    // An fSize below 1.5 can bring the sum to zero or less, and such a glare is left out.
    if (!(t >= 0.01f)) continue;
    // Flicker raises alpha by up to 10%, so it is capped before the shift: v = 0.5 gives 127 to
    // 140, v = 1 gives 255.
    const uint32_t alpha = a >= 255.0f ? 255u : static_cast<uint32_t>(a);
    const Vec at = g.pQuery->getPosition();
    cSpriteArray::sSprite s = {at.x, at.y, at.z, 2.0f * t, 0, 0, 0, 0, alpha << 24 | (g.ulColor & 0xFFFFFFu)};
    if (uv != nullptr && kCourseGlareRow < uv->getUVNumber()) {
      const cUVTable::sUV& r = uv->getUV(kCourseGlareRow);
      s.u0 = r.u0, s.v0 = r.v0, s.u1 = r.u1, s.v1 = r.v1;
    }
    // A refused sprite ends the loop. Car lamps were added to the same array earlier in the frame,
    // so they have first claim on its room.
    if (!pGlareSprites->addSprite(&s)) break;
  }
}

// ---- Light trails ----------------------------------------------------------------------------

void cEffectManager::drawLightTrails(const _sCamera& camera, const _sScreenCoord& viewport) {
  const Vec V = viewDirection(camera);
  const float T = std::tan(camera.fFovY * 0.5f);
  const auto H = static_cast<float>(viewport.slHeight);
  // Number of the current lamp's trail in the executor, counted through all emitters with head
  // lamps before tail lamps. Each path below must advance it by exactly one per lamp, or the
  // following cars would continue each other's trails.
  uint32_t index = 0;
  for (const cActorEmitter* e : vpEmitter) {
    const cCarState* s = e->getState();
    const cCarModel* model = e->getModel();
    const size_t heads = e->getHeadLights().size();
    const size_t tails = e->getTailLamps().size();
    if (s == nullptr || model == nullptr) {
      index += static_cast<uint32_t>(heads + tails);
      continue;
    }
    const float z = depthOf(camera, translationOf(*s));
    const Vec F = forwardOf(*s);
    // Cars close to or behind the camera lose their trails. This also keeps z positive for the
    // divisions by T * z below.
    if (z <= kTrailNear) {
      for (size_t k = 0; k < heads + tails; ++k) pExecutor->cutLightShaft(index++);
      continue;
    }
    // Head lamps.
    const bool lampsOn = (s->flags & cCarState::kFLAG_HEADLIGHT) != 0;
    const float fade = cHeadLight::calcAlpha(F, V);
    for (const cHeadLight* h : e->getHeadLights()) {
      if (!lampsOn) {
        pExecutor->cutLightShaft(index++);
        continue;
      }
      const Vec point = h->getMainQuery().getWorldPosition();
      // Width in pixels of something 0.09 units wide at depth z. With H = 720, T = 0.5 and z = 10
      // it is 6.48.
      const float g = H * 0.045f / (T * z);
      // Fades the trail out as the car comes near: nothing is taken off up to 5 pixels, 0.5 at 13
      // pixels.
      const float P = std::fmax(0.0f, (g - 5.0f) * 0.0625f);
      const auto N = static_cast<float>(pExecutor->getLightPointNumber(index));
      const auto M = static_cast<float>(pExecutor->getMaxLightPointNumber(index));
      // The trail brightens as it gains points, from a factor of 0.5 when empty to 1.5 when full.
      // With N = 0, fade = 1 and g = 6.48, P is 0.0925 and alpha comes to 231. A trail with no
      // capacity gets 0 instead of a division by zero.
      const float A = M > 0.0f ? (N + 0.5f * M) / M * (fade - P) * 255.0f * 2.0f : 0.0f;
      uint32_t alpha = A <= 0.0f ? 0u : (A >= 255.0f ? 255u : static_cast<uint32_t>(A));
      float w = std::fmin(2.0f * h->getVisibility(), 1.0f) * g;
      float third = 0.0f;
      // The two branches meet at the limit, since 24 * 24 / 4 is 144.
      if (w >= 24.0f) {
        w = 24.0f;
        third = 144.0f;
      } else {
        third = w * w / 4.0f;
        if (w <= 0.5f) {
          // A lamp too thin to see still adds a point, transparent and with a width above zero, so
          // its trail carries on instead of being cut.
          alpha = 0;
          w = std::fmax(w, 0.0001f);
        }
      }
      pExecutor->emitLightLocus(index++, point, alpha << 24 | (h->getColor() & 0xFFFFFFu), w, -0.2f, third);
    }
    // Tail lamps: bright while braking, seen from behind.
    float em = 0.0f;
    uint32_t base = 0;
    if (arith::dot(V, F) > 0.0f && s->brake > 0.0f) {
      em = std::fmin(s->brake, 1.0f);
      base = 48;
    }
    for (const cLightQuery* q : e->getTailLamps()) {
      const Vec point = q->getWorldPosition();
      const float g = H * 0.03f / (T * z) * std::fmin(2.0f * q->getVisibility(), 1.0f);
      if (g <= 0.5f) {
        pExecutor->emitLightLocus(index++, point, 0xFF0000u, std::fmax(g, 0.0001f), -0.1f, 100.0f);
        continue;
      }
      const float width = std::fmin(g, 24.0f);
      const auto N = static_cast<float>(pExecutor->getLightPointNumber(index));
      const auto M = static_cast<float>(pExecutor->getMaxLightPointNumber(index));
      // While braking, alpha starts at 48 and rises with the points held: a quarter-full trail at
      // full brake gives 128 + 48 = 176. Without braking both terms are 0 and the trail goes on
      // unseen.
      const uint32_t A = (M > 0.0f ? static_cast<uint32_t>(N * 512.0f * em / M) : 0u) + base;
      const uint32_t colour = A < 255 ? A << 24 | 0xFF0000u : 0xFFFF0000u;
      pExecutor->emitLightLocus(index++, point, colour, width, -0.1f, 100.0f);
    }
  }
}

// ---- The flare light -------------------------------------------------------------------------

void cEffectManager::flare(const Vec& direction, float intensity, float scale) {
  // Keeps the values for the inspection getters, then passes them on. The executor must exist;
  // draw makes sure of that before it calls setFlareLight.
  v3FlareDirection = direction;
  fFlareIntensity = intensity;
  fFlareScale = scale;
  pExecutor->setFlareLight(direction, intensity, scale);
}

void cEffectManager::setFlareLight(const _sCamera& camera) {
  const Vec down = {0.0f, -1.0f, 0.0f};
  if (eMode == kMODE_CAPTURE) {
    flare(down, 0.0f, 1.0f);
    return;
  }
  if (isNight()) {
    const cActorEmitter* nearest = nullptr;
    float best = 0.0f;
    for (const cActorEmitter* e : vpEmitter) {
      const cCarState* s = e->getState();
      if (s == nullptr || (s->flags & cCarState::kFLAG_HEADLIGHT) == 0) continue;
      const float z = depthOf(camera, translationOf(*s));
      if (!(z > camera.fNear)) continue;
      bool seen = false;
      for (const cHeadLight* h : e->getHeadLights()) seen = seen || h->getVisibility() > 0.0f;
      if (!seen) continue;
      // Compares depth along the view, not distance. The null test accepts the first candidate, so
      // the starting value of best has no effect.
      if (nearest == nullptr || z < best) {
        nearest = e;
        best = z;
      }
    }
    if (nearest == nullptr) {
      flare(down, 0.0f, 1.0f);
      return;
    }
    Vec L = nearest->getState()->position;
    if (!nearest->getHeadLights().empty()) {
      L = {0.0f, 0.0f, 0.0f};
      for (const cHeadLight* h : nearest->getHeadLights()) L = arith::add(L, h->getMainQuery().getWorldPosition());
      L = arith::scale(L, 1.0f / static_cast<float>(nearest->getHeadLights().size()));
    }
    const Vec D = arith::normalize(arith::sub(L, camera.vPosition));
    // 1 when the car points straight at the camera, 0 when it is side-on, negative when it points
    // away. At 0.65 or less there is no flare.
    const float h = -arith::dot(forwardOf(*nearest->getState()), D);
    const float intensity = h > 0.82f ? 1.0f - h : (h > 0.65f ? (h - 0.65f) / 0.17f : 0.0f);
    flare(arith::scale(D, -1.0f), intensity, 0.85f);
    return;
  }
  const cRenderer* renderer = cRenderer::getInstance();
  const cSunQueryPacket* sun = renderer != nullptr ? renderer->getSunQueryPacket() : nullptr;
  const float v = isWet() || sun == nullptr ? 0.0f : sun->getVisibility();
  const Vec light = renderer != nullptr ? renderer->getLightDirection(cRenderer::kLIGHT_0) : down;
  // Only the compass headings of light and camera are compared, so looking up or down does not
  // change the strength.
  const Vec l = {light.x, 0.0f, light.z};
  const Vec c = {camera.vDirection.x, 0.0f, camera.vDirection.z};
  float f = 0.0f;
  const float ll = arith::lengthSq(l), cc = arith::lengthSq(c);
  // A light or camera pointing straight up or down has no heading; f then stays 0 and the division
  // is avoided.
  if (ll > 1.1920929e-7f && cc > 1.1920929e-7f) {
    const float w = -arith::dot(l, c) / (std::sqrt(ll) * std::sqrt(cc));
    // w is the cosine between the view and the way back along the light. The flare peaks a little
    // off the light and fades both ways: w = 0.4 gives 0.5, 0.8 gives 1, 0.9 gives 0.5 and 1 gives
    // 0.
    f = w < 0.8f ? std::fmax(0.0f, w / 0.8f) : (w < 1.0f ? 1.0f - (w - 0.8f) / 0.2f : 0.0f);
  }
  flare(light, f * v, 1.0f);
}
