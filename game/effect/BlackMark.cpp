// cBlackMark: set-up, adding points, shaping the ribs and freezing marks.
#include "game/effect/BlackMark.h"

#include <cmath>
#include <cstring>

#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Arith_local.h"
#include "game/util/Strip.h"

namespace {

using Vec = _sSerial::_sVector3d;
using Sphere = _sSerial::_sVector4d;

constexpr unsigned long kVertexFormat = 41;
constexpr float kDepthBiasRate = 72.0f;
constexpr float kDepthBiasSlope = 18.0f;
constexpr float kVPerUnit = 10.0f;
constexpr float kRibEpsilon = 1.1920929e-7f;
constexpr float kMaxMitre = 1.5f;

cShaderPreset* presets() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderPreset() : nullptr;
}

Vec centreOfSphere(const Sphere& s) { return Vec{s.x, s.y, s.z}; }

// The alpha byte of a slip of 0 to 1 (held at the ends; not a number counts as 0).
uint32_t alphaOf(float x) {
  const float a = x * 255.0f;
  if (!(a > 0.0f)) return 0;
  return a < 256.0f ? static_cast<uint32_t>(a) : 255u;
}

// The horizontal unit direction from a to b; false when it has no length.
bool horizontalDirection(const Vec& a, const Vec& b, Vec& out) {
  const Vec d = {b.x - a.x, 0.0f, b.z - a.z};
  const float len = arith::length(d);
  if (!(len > 0.0f)) return false;
  out = arith::scale(d, 1.0f / len);
  return true;
}

}  // namespace

cBlackMark::cBlackMark() : pState(nullptr), pStrip(nullptr) {
  std::memset(aDynamicMark, 0, sizeof aDynamicMark);
  std::memset(aStaticMark, 0, sizeof aStaticMark);
}

cBlackMark::~cBlackMark() { destroy(); }

// The edges are moved equally to both sides of a point, so their middle gives the point back.
// addPoint() and updateRib() rely on this, as a rib does not store its point.
Vec cBlackMark::centreOf(const sRib& rib) { return arith::scale(arith::add(rib.v3Left, rib.v3Right), 0.5f); }

void cBlackMark::initialize(_sSerial::_sTexture* texture) {
  destroy();
  clear();
  cShaderPreset* p = presets();
  // The depth bias, which separates the marks from the road surface they lie on, is set on a clone
  // so that the preset's own state keeps its values.
  pState = p != nullptr ? p->createClonedState(cShaderPreset::kSHADER_ID_EF_A) : nullptr;
  if (pState != nullptr) {
    pState->depthBias = 1;
    pState->depthBiasRate = kDepthBiasRate;
    pState->depthBiasSlope = kDepthBiasSlope;
  }
  pStrip = new cStrip;
  pStrip->intialize(kVertexFormat, texture, static_cast<unsigned long>(kVertexNumber));
  if (_sAttribute* a = pStrip->getAttribute()) {
    a->ulMatrixMode = 0;
    a->bEnableAlphaBlend = true;
    a->uBlendMode = _sAttribute::kBLENDMODE_ALPHA;
    a->pState = pState;
  }
}

void cBlackMark::destroy() {
  // The strip goes first because its attribute still points at pState.
  if (pStrip != nullptr) {
    pStrip->destroy();
    delete pStrip;
    pStrip = nullptr;
  }
  if (pState != nullptr) {
    if (cShaderPreset* p = presets()) {
      p->destroyClonedState(pState);
    } else {
      pState->unlink();
    }
    pState = nullptr;
  }
}

void cBlackMark::update() {
  // Age counts calls of update(); fix() sets it back to 0 when a mark is started afresh, not when
  // one is extended.
  for (sStaticMark& m : aStaticMark) ++m.ulAge;
}

void cBlackMark::clear() {
  for (sDynamicMark& m : aDynamicMark) m.ulCount = 0;
  for (sStaticMark& m : aStaticMark) {
    m.ulCount = 0;
    m.ulAge = 0;
  }
}

// Grows a to the smallest sphere around both. With a at x = 0 and radius 2, and b at x = 10 and
// radius 1, t is 0.45, so the centre moves to 4.5 and the radius becomes 6.5, spanning -2 to 11.
void cBlackMark::expandSphere(Sphere& a, const Sphere& b) {
  const float d = arith::distance(centreOfSphere(a), centreOfSphere(b));
  if (b.w > d + a.w) {
    a = b;
    return;
  }
  if (a.w > d + b.w) return;  // b lies inside a
  if (d > 0.0f) {
    const float t = (d - a.w + b.w) * 0.5f / d;
    a.x = a.x * (1.0f - t) + b.x * t;
    a.y = a.y * (1.0f - t) + b.y * t;
    a.z = a.z * (1.0f - t) + b.z * t;
    a.w = (d + b.w + a.w) * 0.5f;
  } else {
    // Reached with a shared centre and equal radii, where dividing by d would fail.
    a.w = a.w > b.w ? a.w : b.w;
  }
}

bool cBlackMark::isVisible(const Sphere& sphere, const Vec& point, _sCamera* camera, float x) {
  const float d = arith::distance(point, centreOfSphere(sphere));
  const bool near = d < sphere.w || d < sphere.w + x;
  return near && camera != nullptr && camera->isVisible(&sphere);
}

void cBlackMark::addPoint(unsigned long number, const Vec& P, float x, _sCamera* camera) {
  // Tracks wrap at 8, so numbers 1 and 9 would write to the same mark.
  sDynamicMark& D = aDynamicMark[number & 7u];
  const bool sliding = x >= kSlipThreshold;
  const Sphere point = {P.x, P.y, P.z, kHalfWidth};

  // 1. A full mark is frozen; its last rib starts the next one.
  if (D.ulCount == kDynamicRibNumber) {
    // The copied rib keeps its v and its alpha, so texture and strength run on across the seam
    // between the two marks.
    const sRib last = D.aRib[kDynamicRibNumber - 1];
    fix(D, camera);
    D.aRib[0] = last;
    D.v4Sphere = point;
    D.ulCount = 1;
  }

  float v = 0.0f;
  if (D.ulCount == 0) {
    // 2. A mark begins only while sliding.
    if (!sliding) return;
    D.v4Sphere = point;
  } else {
    // 3. The direction from the last rib.
    Vec dir = arith::sub(P, centreOf(D.aRib[D.ulCount - 1]));
    // A repeated point gives no direction to normalise and is dropped.
    if (!(arith::lengthSq(dir) > 0.0f)) return;
    dir = arith::normalize(dir);
    // 4. A bend splits the mark; nearly straight points replace the last rib.
    if (D.ulCount < 2) {
      D.v3LastDirection = dir;
    } else {
      const float c = arith::dot(dir, D.v3LastDirection);
      if (c < kBendCosine) {
        // A mark still this small at the bend is thrown away together with the new point.
        if (!(D.v4Sphere.w > kMinRadius)) {
          D.ulCount = 0;
          return;
        }
        // Copied before its alpha is cleared: the old mark fades out at the corner, while the new
        // one is given the corner's former strength.
        const sRib corner = D.aRib[D.ulCount - 1];
        D.aRib[D.ulCount - 1].ulColor &= 0x00FFFFFFu;
        fix(D, camera);
        D.ulCount = 0;
        const float alpha = static_cast<float>(corner.ulColor >> 24) / 255.0f;
        // The new mark starts half a width behind the corner so that the two overlap. The count is
        // 0 here, so neither nested call can reach the bend test, which needs two ribs.
        addPoint(number, arith::madd(centreOf(corner), dir, -kHalfWidth), alpha, camera);
        addPoint(number, P, x, camera);
        return;
      }
      const Vec beforeLast = centreOf(D.aRib[D.ulCount - 2]);
      // The last rib is kept only if P is at least 0.5 from the rib before it and the turn is
      // large enough. Otherwise P takes its place and v3LastDirection stays, so a slow curve adds
      // up against the old direction until it earns a rib.
      if (arith::distanceSq(P, beforeLast) >= 0.25f &&
          arith::lengthSq(arith::cross(dir, D.v3LastDirection)) >= kStraightCross) {
        D.v3LastDirection = dir;
      } else {
        --D.ulCount;
      }
    }
    // 5. The sphere grows by the point; v runs on from the rib before.
    expandSphere(D.v4Sphere, point);
    const sRib& before = D.aRib[D.ulCount - 1];
    // Measured from the rib that is now last, after any replacement: a point 0.5 on from v = 5
    // gets v = 10.
    v = kVPerUnit * arith::distance(centreOf(before), P) + before.fV;
  }

  // 6. The new rib: a point yet, transparent when it starts the mark.
  sRib& rib = D.aRib[D.ulCount];
  rib.v3Left = P;
  rib.v3Right = P;
  rib.fV = v;
  rib.ulColor = D.ulCount == 0 ? 0u : alphaOf(x) << 24;
  ++D.ulCount;

  // 7. and 8.
  if (D.ulCount >= 2) updateRib(D, kHalfWidth);
  // The point that ends the slide has already been added, so the mark runs down to its low alpha.
  // Marks no larger than kMinRadius are dropped instead of taking a static slot.
  if (!sliding && D.ulCount >= 2) {
    if (D.v4Sphere.w > kMinRadius) fix(D, camera);
    D.ulCount = 0;
  }
}

void cBlackMark::updateRib(sDynamicMark& D, float w) {
  const uint32_t n = D.ulCount;
  if (n < 2) return;
  // With no earlier rib to match, both ribs get the same perpendicular: a move along +Z puts the
  // left edge at -X and the right at +X.
  if (n == 2) {
    const Vec c0 = centreOf(D.aRib[0]);
    const Vec c1 = centreOf(D.aRib[1]);
    Vec s;
    if (!horizontalDirection(c0, c1, s)) return;
    const Vec p = arith::scale(Vec{s.z, 0.0f, -s.x}, w);
    D.aRib[0].v3Left = arith::sub(c0, p);
    D.aRib[0].v3Right = arith::add(c0, p);
    D.aRib[1].v3Left = arith::sub(c1, p);
    D.aRib[1].v3Right = arith::add(c1, p);
    return;
  }
  sRib& newest = D.aRib[n - 1];
  sRib& middle = D.aRib[n - 2];
  const sRib& oldest = D.aRib[n - 3];
  const Vec cNew = centreOf(newest);
  const Vec cMid = centreOf(middle);
  Vec s;
  if (!horizontalDirection(cMid, cNew, s)) return;
  const Vec across = arith::sub(oldest.v3Right, oldest.v3Left);
  Vec p = arith::scale(Vec{s.z, 0.0f, -s.x}, w);
  // Keeps left and right on the same sides as in the oldest rib; a swap would twist the strip
  // across itself.
  if (arith::dot(p, across) < 0.0f) p = arith::scale(p, -1.0f);
  newest.v3Left = arith::sub(cNew, p);
  newest.v3Right = arith::add(cNew, p);

  // The rib before turns to the same orientation, widened by the bend.
  Vec q = arith::sub(newest.v3Right, newest.v3Left);
  const float qLen = arith::length(q);
  if (qLen < kRibEpsilon) return;
  q = arith::scale(q, 1.0f / qLen);
  const float sq = arith::dot(s, q);
  const float root = std::sqrt(std::fmax(0.0f, 1.0f - sq * sq));
  float half = w;
  if (root > kRibEpsilon) {
    half = w / root;
    if (half > kMaxMitre * w) half = kMaxMitre * w;
  }
  if (arith::dot(q, across) < 0.0f) q = arith::scale(q, -1.0f);
  middle.v3Left = arith::madd(cMid, q, -half);
  middle.v3Right = arith::madd(cMid, q, half);
}

// Picks the slot fix() writes to. A mark given up has its count set to 0 here, which fix() reads
// as empty, so its old ribs are overwritten.
uint32_t cBlackMark::chooseStaticMark(const sDynamicMark& D, const _sCamera* camera) {
  const float f = D.v4Sphere.w + kJoinMargin;
  const Vec centre = centreOfSphere(D.v4Sphere);
  // 1. Joined to a nearby mark with room.
  for (uint32_t i = 0; i < kStaticMarkNumber; ++i) {
    const sStaticMark& m = aStaticMark[i];
    // The joining rib takes one of the 2 places, so a joined mark always keeps one rib spare.
    if (m.ulCount == 0 || m.ulCount + D.ulCount + 2 > kStaticRibNumber) continue;
    if (arith::distance(centreOfSphere(m.v4Sphere), centre) < m.v4Sphere.w + f) return i;
  }
  // 2. An empty mark.
  for (uint32_t i = 0; i < kStaticMarkNumber; ++i) {
    if (aStaticMark[i].ulCount == 0) return i;
  }
  // 3. One is given up: an old unseen mark, else the farthest unseen one, else the farthest.
  const Vec eye = camera != nullptr ? camera->vPosition : Vec{0.0f, 0.0f, 0.0f};
  int32_t farUnseen = -1, oldUnseen = -1, farSeen = -1;
  float farUnseenDistance = 0.0f, farSeenDistance = 0.0f;
  for (uint32_t i = 0; i < kStaticMarkNumber; ++i) {
    const sStaticMark& m = aStaticMark[i];
    // Distance to the sphere's surface rather than its centre, so a long mark reaching close to
    // the eye counts as near; inside the sphere it is 0.
    const float gap = arith::distance(eye, centreOfSphere(m.v4Sphere)) - m.v4Sphere.w;
    const float dist = gap > 0.0f ? gap : 0.0f;
    const bool seen = camera != nullptr && camera->isVisible(&m.v4Sphere);
    if (seen) {
      if (farSeen < 0 || dist > farSeenDistance) {
        farSeen = static_cast<int32_t>(i);
        farSeenDistance = dist;
      }
      continue;
    }
    if (farUnseen < 0 || dist > farUnseenDistance) {
      farUnseen = static_cast<int32_t>(i);
      farUnseenDistance = dist;
    }
    // On equal ages the later index wins.
    if (oldUnseen < 0 || m.ulAge >= aStaticMark[oldUnseen].ulAge) oldUnseen = static_cast<int32_t>(i);
  }
  int32_t chosen = farSeen;
  // The first unseen mark sets both farUnseen and oldUnseen, so oldUnseen is a valid index here.
  // If every mark is seen, farSeen stands.
  if (farUnseen >= 0) chosen = aStaticMark[oldUnseen].ulAge > kOldAge ? oldUnseen : farUnseen;
  aStaticMark[chosen].ulCount = 0;
  return static_cast<uint32_t>(chosen);
}

// Copies D without emptying it, so each caller resets D.ulCount afterwards. An empty slot is taken
// without a room test, so kStaticRibNumber must be at least kDynamicRibNumber.
void cBlackMark::fix(sDynamicMark& D, _sCamera* camera) {
  if (D.ulCount == 0) return;
  sStaticMark& S = aStaticMark[chooseStaticMark(D, camera)];
  if (S.ulCount != 0) {
    // The joining rib runs the strip on from S's end to D's start without visible triangles.
    sRib& join = S.aRib[S.ulCount++];
    // The count has already grown, so - 2 is S's former last rib: from 5 ribs the join goes to
    // index 5 and reads index 4. Repeating that right edge and D's first left edge leaves only
    // triangles of no area between the marks.
    join.v3Left = S.aRib[S.ulCount - 2].v3Right;
    join.v3Right = D.aRib[0].v3Left;
    join.ulColor = 0;
    join.fV = D.aRib[0].fV;
    expandSphere(S.v4Sphere, D.v4Sphere);
  } else {
    S.v4Sphere = D.v4Sphere;
    S.ulAge = 0;
  }
  std::memcpy(&S.aRib[S.ulCount], D.aRib, sizeof(sRib) * D.ulCount);
  S.ulCount += D.ulCount;
}
