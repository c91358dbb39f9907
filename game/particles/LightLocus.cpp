// The light locus: adding the light's position of a frame, cutting and freezing the trail,
// fading, and the debug drawing of the ribs.
#include "game/particles/LightLocus.h"

#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/particles/Particles.h"
#include "game/renderer/Renderer.h"

namespace {

using Point = cLightLocus::cDynamicPoints::sPoint;
using Fixed = cLightLocus::cStaticPoints::sPoint;
using _sSerial::_sVector2d;
using _sSerial::_sVector3d;

constexpr uint32_t kAlphaStep = 0x06000000u;
constexpr uint32_t kFadedAlpha = 6;
constexpr uint32_t kHalfAlpha = 0x80;
// The turn that moves the trail 16 pixels off its line: 16 squared.
constexpr float kOffLineSquared = 256.0f;
// -(a . c) at and above this: the trail bends by less than about 53 degrees.
constexpr float kStraightEnough = 0.6f;
constexpr int32_t kMainSceneManager = 10;

uint32_t alphaOf(uint32_t colour) { return colour >> 24; }

_sVector2d centreOf(const Point& p) { return {(p.vA.x + p.vB.x) * 0.5f, (p.vA.y + p.vB.y) * 0.5f}; }
_sVector2d centreOf(const Fixed& p) { return {(p.vA.x + p.vB.x) * 0.5f, (p.vA.y + p.vB.y) * 0.5f}; }

// (x, y) divided by its length; false (out unchanged) when its squared length is not above
// the engine's epsilon.
bool unit(float x, float y, _sVector2d* out) {
  const float sq = x * x + y * y;
  if (!(sq > _sMath::EPSILON)) return false;
  const float len = std::sqrt(sq);
  *out = {x / len, y / len};
  return true;
}

// A rib across direction r about centre with half width h, at depth z for both ends.
void orient(Point& p, const _sVector2d& centre, const _sVector2d& r, float h, float z) {
  p.vA = {centre.x - h * r.x, centre.y - h * r.y, z};
  p.vB = {centre.x + h * r.x, centre.y + h * r.y, z};
}

// r, or its reverse when it would turn the rib's handedness over.
_sVector2d keepHandedness(const Point& p, const _sVector2d& r) {
  const float along = (p.vB.x - p.vA.x) * r.x + (p.vB.y - p.vA.y) * r.y;
  return along < 0.0f ? _sVector2d{-r.x, -r.y} : r;
}

}  // namespace

cLightLocus::~cLightLocus() { destroy(); }

void cLightLocus::initialize(uint32_t dynamicCapacity, uint32_t staticCapacity, float uStart, float uEnd) {
  fUStart = uStart;
  fUEnd = uEnd;
  dynamic.initialize(dynamicCapacity);
  fixed.initialize(staticCapacity);
}

void cLightLocus::destroy() {
  dynamic.destroy();
  fixed.destroy();
}

void cLightLocus::clearPoints() {
  dynamic.remove(dynamic.getPointNumber());
  fixed.ulNumber = 0;
}

void cLightLocus::addPoint(const _sVector3d& position, uint32_t color, float halfWidth, float depthBlend,
                           float threshold, const _sSerial::_sMatrix44& viewProj,
                           const _sSerial::_sMatrix44& projection, float aspect, const _sScreenCoord& viewport) {
  _sVector3d s;
  iParticles::getScreenPosition(position, depthBlend, viewProj, projection, static_cast<float>(viewport.slWidth),
                                static_cast<float>(viewport.slHeight), &s);
  const Point fresh = {color, {s.x, s.y, 0.0f}, {s.x, s.y, 0.0f}, fUStart, halfWidth};
  // 1. The first rib of a trail.
  if (dynamic.getPointNumber() == 0) {
    if (dynamic.getMaxPointNumber() == 0) return;
    Point first = fresh;
    first.vA = s;
    first.vB = s;
    dynamic.addPoint(first);
    return;
  }
  // 2. Less than a pixel from the newest rib: nothing.
  const uint32_t count = dynamic.getPointNumber();
  const _sVector2d g = centreOf(dynamic.getPoint(count - 1));
  const float m = (g.x - s.x) * aspect;
  const float n = g.y - s.y;
  const float t = m * m + n * n;
  if (t <= _sMath::EPSILON || std::sqrt(t) < 1.0f) return;
  // 3. A new rib, or the newest one moved.
  bool append = t > threshold || count == 1;
  if (count == 2 && alphaOf(dynamic.getPoint(0).ulColor) < kHalfAlpha) append = true;
  if (count >= 2) {
    const _sVector2d p = centreOf(dynamic.getPoint(count - 2));
    const float off = m * (p.y - g.y) - n * (p.x - g.x) * aspect;
    if (off * off > kOffLineSquared * t) append = true;
  }
  // 4. and 5.
  for (uint32_t i = 0; i < count; ++i) {
    Point& q = dynamic.getPoint(i);
    q.vA.z = 0.0f;
    q.vB.z = 0.0f;
  }
  if (append) {
    if (dynamic.getPointNumber() >= dynamic.getMaxPointNumber()) dynamic.remove(1);
    dynamic.addPoint(fresh);
  } else {
    dynamic.getPoint(count - 1) = fresh;
  }
  const uint32_t now = dynamic.getPointNumber();
  // 6. The two newest ribs across the trail, keeping the older one's handedness.
  if (now >= 2) {
    Point& newest = dynamic.getPoint(now - 1);
    Point& before = dynamic.getPoint(now - 2);
    const _sVector2d q = centreOf(before);
    _sVector2d fe;
    if (unit((q.x - s.x) * aspect, q.y - s.y, &fe)) {
      const _sVector2d r = keepHandedness(before, {fe.y, -fe.x});
      orient(newest, {s.x, s.y}, r, halfWidth, s.z);
      orient(before, q, r, before.fHalfWidth, (before.vA.z + before.vB.z) * 0.5f);
    }
  }
  // 7.
  for (uint32_t j = 0; j < now; ++j) {
    dynamic.getPoint(j).fU =
        now > 1 ? fUStart + static_cast<float>(j) * (fUEnd - fUStart) / static_cast<float>(now - 1) : fUStart;
  }
  // 8. A straight enough trail of a visible light stays dynamic.
  if (now < 3) return;
  const _sVector2d o = centreOf(dynamic.getPoint(now - 3));
  const _sVector2d mid = centreOf(dynamic.getPoint(now - 2));
  const _sVector2d h = centreOf(dynamic.getPoint(now - 1));
  _sVector2d a;
  _sVector2d c;
  if (!unit((o.x - mid.x) * aspect, o.y - mid.y, &a) || !unit((h.x - mid.x) * aspect, h.y - mid.y, &c)) return;
  if (-(a.x * c.x + a.y * c.y) >= kStraightEnough && alphaOf(color) != 0) return;
  // 9. Frozen up to the newest rib; the ring keeps the last two, turned across the new
  // direction. Without room to freeze, the ribs stay dynamic.
  if (!fix(&dynamic, &fixed, now - 1)) return;
  dynamic.remove(now - 2);
  Point& first = dynamic.getPoint(0);
  Point& last = dynamic.getPoint(1);
  const _sVector2d r = keepHandedness(first, {c.y, -c.x});
  orient(first, mid, r, first.fHalfWidth, (first.vA.z + first.vB.z) * 0.5f);
  first.fU = fUStart;
  orient(last, h, r, last.fHalfWidth, (last.vA.z + last.vB.z) * 0.5f);
  last.fU = fUEnd;
  // The run's last rib moved back to meet the ring's first.
  const uint32_t frozen = fixed.getPointNumber();
  if (frozen < 2) return;
  Fixed& end = fixed.getPoint(frozen - 1);
  const Fixed& previous = fixed.getPoint(frozen - 2);
  const float w = first.fHalfWidth;
  _sVector2d v = {0.0f, 0.0f};
  _sVector2d rib;
  if (unit(previous.vB.x - previous.vA.x, previous.vB.y - previous.vA.y, &rib)) v = {rib.x * w, rib.y * w};
  const _sVector2d e = centreOf(end);
  end.vA.x = e.x - v.x - w * a.x;
  end.vA.y = e.y - v.y - w * a.y;
  end.vB.x = e.x + v.x - w * a.x;
  end.vB.y = e.y + v.y - w * a.y;
  end.fU = fUEnd;
}

void cLightLocus::cut(float aspect) {
  (void)aspect;
  const uint32_t count = dynamic.getPointNumber();
  if (count > 2) fix(&dynamic, &fixed, count);
  dynamic.remove(count);
}

bool cLightLocus::fix(cDynamicPoints* dynamic, cStaticPoints* fixed, uint32_t n) {
  // 1.
  if (n <= 1 || dynamic->getPointNumber() < n) return false;
  const uint64_t capacity = fixed->getMaxPointNumber();
  if (fixed->getPointNumber() != 0 && capacity < static_cast<uint64_t>(n) + 1) return false;
  // 2. The oldest runs make room for the new run and its joint.
  for (;;) {
    const uint32_t held = fixed->getPointNumber();
    if (capacity >= static_cast<uint64_t>(n) + held + (held != 0 ? 1 : 0)) break;
    if (held == 0) return false;
    fixed->removeStrip();
  }
  // 3. The joint that bridges from the last run.
  const _sVector3d& start = dynamic->getPoint(0).vA;
  const uint32_t held = fixed->getPointNumber();
  if (held >= 2) {
    Fixed& last = fixed->getPoint(held - 1);
    if (last.slRunPosition == cStaticPoints::kJoint) {
      last.vA = fixed->getPoint(held - 2).vB;
      last.vB = start;
    } else {
      fixed->addPoint({last.vB, start, 0u, 0.0f, cStaticPoints::kJoint});
    }
  }
  // 4.
  for (uint32_t i = 0; i < n; ++i) {
    const Point& p = dynamic->getPoint(i);
    fixed->addPoint({p.vA, p.vB, p.ulColor, p.fU, static_cast<int32_t>(i)});
  }
  return true;
}

void cLightLocus::update() {
  // 1. The dynamic ribs fade; the oldest faded one goes (one a frame).
  const uint32_t count = dynamic.getPointNumber();
  for (uint32_t i = 0; i < count; ++i) {
    Point& p = dynamic.getPoint(i);
    if (p.ulColor >= kAlphaStep) p.ulColor -= kAlphaStep;
  }
  if (count != 0 && dynamic.getPoint(0).ulColor < kAlphaStep) dynamic.remove(1);
  // 2.
  fadeStatic();
}

void cLightLocus::fadeStatic() {
  cStaticPoints& list = fixed;
  uint32_t i = 0;
  while (i < list.ulNumber) {
    Fixed& p = list.pPoints[i];
    if (p.slRunPosition == cStaticPoints::kJoint) {
      ++i;
      continue;
    }
    if (alphaOf(p.ulColor) >= kFadedAlpha) {
      p.ulColor -= kAlphaStep;
      ++i;
      continue;
    }
    // The last point: the list ends before it, and before its predecessor too when that would
    // be left alone in its run.
    if (i + 1 == list.ulNumber) {
      list.ulNumber = p.slRunPosition == 1 && i >= 1 ? i - 1 : i;
      return;
    }
    // The first of a run goes; what is left of the run is numbered again, or removed with its
    // joint when a single point (or none) remains.
    if (p.slRunPosition == 0) {
      list.removePoints(i, 1);
      uint32_t m = 0;
      while (i + m < list.ulNumber && list.pPoints[i + m].slRunPosition != cStaticPoints::kJoint) ++m;
      if (m <= 1) {
        const bool joint = i + m < list.ulNumber;
        list.removePoints(i, m + (joint ? 1 : 0));
        continue;
      }
      for (uint32_t j = 0; j < m; ++j) {
        Fixed& q = list.pPoints[i + j];
        q.slRunPosition = static_cast<int32_t>(j);
        q.fU = fUStart + static_cast<float>(j) * (fUEnd - fUStart) / static_cast<float>(m - 1);
      }
      continue;
    }
    // Inside a run, just before its joint: the joint takes its place and reaches back to the
    // point before it.
    if (i >= 1 && list.pPoints[i + 1].slRunPosition == cStaticPoints::kJoint && p.slRunPosition != 1) {
      list.removePoints(i, 1);
      list.pPoints[i].vA = list.pPoints[i - 1].vB;
      continue;
    }
    // Any other faded point waits until the points before it have gone.
    ++i;
  }
}

void cLightLocus::drawRib() const {
  cRenderer* renderer = cRenderer::getInstance();
  const _sSceneManager* main = _sSceneManager::get(kMainSceneManager);
  const _sCamera* camera = main != nullptr ? main->getAttachedCamera() : nullptr;
  if (renderer == nullptr || camera == nullptr) return;
  _sScreenCoord viewport;
  main->getViewport(&viewport);
  if (viewport.slWidth == 0 || viewport.slHeight == 0) return;
  _sSerial::_sMatrix44 viewProj;
  viewProj.setMul(camera->mtxProjection, camera->mtxView);
  const _sSerial::_sMatrix44 inverse = viewProj.getInverse44();
  const float w = static_cast<float>(viewport.slWidth);
  const float h = static_cast<float>(viewport.slHeight);
  const auto world = [&](const _sVector3d& p) {
    const _sSerial::_sVector4d q = inverse.transform({p.x * 2.0f / w - 1.0f, 1.0f - p.y * 2.0f / h, p.z, 1.0f});
    const float k = q.w != 0.0f ? 1.0f / q.w : 0.0f;
    return _sVector3d{q.x * k, q.y * k, q.z * k};
  };
  static const _sSerial::_sColor8 kColours[5] = {
      {0xFFFF0000u}, {0xFF00FF00u}, {0xFF0000FFu}, {0xFFFFFF00u}, {0xFF00FFFFu}};
  for (uint32_t i = 0; i < dynamic.getPointNumber(); ++i) {
    const Point& p = dynamic.getPoint(i);
    renderer->drawVector(world(p.vA), world(p.vB), &kColours[i % 5], false);
  }
}
