/*
 * Keeps a stretch of a cyclic path as a begin position and a length, and lets two spheres on the
 * path change them by dragging. The spheres sit one radius inside the ends, at places found by
 * walking the path until it leaves a sphere around the end; the drag code runs the same search in
 * the other direction to get from a sphere back to its end. Drawing uses these inner points as the
 * bases of the arrow heads and joins them with the ribbon. initialize has to come first: without a
 * path, update, drag and draw return at once.
 */
#include "game/devtests/RegMarker.h"

#include <cmath>

#include "engine/scene/zirn_scene_manager.h"
#include "game/devtools/Null3DUI.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith.h"
#include "game/util/Arith_local.h"
#include "game/util/PathUtil.h"

using _sSerial::_sVector3d;
using namespace arith;

namespace {

constexpr unsigned long kMainSceneManager = 10;
const _sVector3d kUp{0.0f, 1.0f, 0.0f};

cLineArt* lineArt() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getLineArt() : nullptr;
}

void drawLine(cLineArt* art, const _sVector3d& a, const _sVector3d& b) {
  if (art != nullptr) art->drawLine(a, b, nullptr);
}

}  // namespace

cRegMarker::cRegMarker() = default;

cRegMarker::~cRegMarker() { destroy(); }

int32_t cRegMarker::pointCount() const { return pPath != nullptr ? pPath->getCount() : 0; }

_sVector3d cRegMarker::pointAt(float x) const { return pPath != nullptr ? pPath->getPointEx(x) : _sVector3d{0, 0, 0}; }

// The fallback of 1 equals the radius initialize gives the spheres, so the crossings can be worked
// out before they exist.
float cRegMarker::sphereRadius() const { return pSphere[0] != nullptr ? pSphere[0]->getRadius() : 1.0f; }

float cRegMarker::roundValue(float value, float period) {
  // Written as a negated test so that a NaN period is turned away as well.
  if (!(period > 0.0f) || !std::isfinite(value)) return value;
  // fmod keeps the sign of value: -3.5 with period 100 leaves -3.5, which the next line turns into
  // 96.5.
  float r = std::fmod(value, period);
  if (r < 0.0f) r += period;
  // A tiny negative remainder plus the period may round up to the period itself.
  if (r >= period) r -= period;
  return r < 0.0f ? 0.0f : r;
}

void cRegMarker::releaseGroup() {
  if (pGroup == nullptr) return;
  // The group leaves the 3D root before it is deleted, so the root keeps no pointer to a freed
  // node.
  if (i3DUINode* root = cRenderer::get3DUIRoot()) root->removeChild(pGroup);
  delete pGroup;  // and the spheres with it
  pGroup = nullptr;
  pSphere[0] = pSphere[1] = nullptr;
}

void cRegMarker::initialize(const cPathUtil* path, float begin, float length) {
  releaseGroup();
  pPath = path;
  fBegin = begin;
  resetUI();
  fLength = length;
  resetUI();
  pGroup = new cNull3DUI;
  if (i3DUINode* root = cRenderer::get3DUIRoot()) root->addChild(pGroup);
  for (cSphere3DUI*& sphere : pSphere) {
    sphere = new cSphere3DUI;
    sphere->setRadius(1.0f);
    // The spheres are handles only: they can be picked and moved, while the arrow heads show where
    // the ends are.
    sphere->setEnableVisible(false);
    sphere->setEnablePick(true);
    sphere->setEnableMove(true);
    pGroup->addChild(sphere);
  }
  // The first call that finds the spheres; it moves them from their initial place to the region's
  // ends.
  resetUI();
}

void cRegMarker::destroy() {
  pPath = nullptr;
  releaseGroup();
}

void cRegMarker::resetUI() {
  const float r = sphereRadius();
  _sVector3d point{0, 0, 0};
  // The begin sphere is searched forward and the end sphere backward, so both lie inside the
  // region with their surfaces touching its ends.
  getIntersection(fBegin, r, +1, point);
  if (pSphere[0] != nullptr) pSphere[0]->setWorldPosition(point);
  getIntersection(fBegin + fLength, r, -1, point);
  if (pSphere[1] != nullptr) pSphere[1]->setWorldPosition(point);
  fDragOffset = 0.0f;
  if (pGroup != nullptr) pGroup->unpick();
}

// Walks the path with two positions: g, the last one taken as inside the sphere, and h, the next
// one probed. When h lies outside, the straight piece from g to h is cut with the sphere.
float cRegMarker::getIntersection(float a, float r, long step, _sVector3d& point) const {
  const int32_t n = pointCount();
  const _sVector3d M = pointAt(a);
  if (n < 2) {
    point = M;
    return a;
  }
  const auto fn = static_cast<float>(n);
  const auto s = static_cast<float>(step);
  float g = roundValue(a, fn);
  // The first probe is half an index away and later ones a whole index: from 10 going forward they
  // are 10.5, 11.5, 12.5.
  float h = g + s * 0.5f;
  const cArith::cSphere sphere(M, r);
  for (int32_t pass = 0; pass < n - 1; ++pass) {
    const _sVector3d P = pointAt(h);
    if (distanceSq(P, M) <= r * r) {
      g = h;
      h += s;
      continue;
    }
    const _sVector3d Q = pointAt(g);
    const float d2 = distanceSq(P, Q);
    if (d2 < kEpsilon) continue;
    const float len = std::sqrt(d2);
    // The direction has unit length, so t below is a distance along the piece and t / len its
    // fraction.
    const cArith::cLine line(Q, scale(sub(P, Q), 1.0f / len));
    const float t = sphere.calcIntersection(line, point);
    if (t >= 0.0f) {
      const float u = t / len;
      // With g = 10.5, h = 11.5, t = 0.5 and len = 2, u is 0.25 and the crossing lies at 10.75.
      return roundValue((1.0f - u) * g + u * h, fn);
    }
    g = h;
    h += s;
  }
  // Set again here, because the intersection call was given point to write into.
  point = M;
  return a;
}

void cRegMarker::update() {
  if (pSphere[0] == nullptr || pSphere[1] == nullptr || pPath == nullptr) return;
  const _sSceneManager* manager = _sSceneManager::get(kMainSceneManager);
  // The begin sphere wins if both report a move, so one end is changed per frame.
  const bool beginDragged = pSphere[0]->isMoving();
  if (!beginDragged && !pSphere[1]->isMoving()) return;
  const cSphere3DUI* sphere = beginDragged ? pSphere[0] : pSphere[1];
  cArith::cLine ray;
  i3DUINode::getCursorRay(ray, manager);
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  const float b = pPath->searchPointEx(ray.vOrigin, ray.vDirection, camera, 0);
  // A negative position is taken as no place on the path under the cursor; the region stays as it
  // is for this frame.
  if (b < 0.0f) return;
  drag(beginDragged, b, sphere->isMoveStarted());
}

void cRegMarker::drag(bool beginSphere, float b, bool started) {
  cSphere3DUI* sphere = pSphere[beginSphere ? 0 : 1];
  if (sphere == nullptr || pPath == nullptr) return;
  const float r = sphereRadius();
  const auto n = static_cast<float>(pointCount());
  _sVector3d point{0, 0, 0};
  if (started) {
    _sVector3d S;
    sphere->getWorldPosition(S);
    // The sphere sits one radius inside the region, so searching outward from it gives the end
    // itself. The offset between cursor and end is kept, and the end does not jump when the sphere
    // is grabbed off centre.
    const float p = pPath->searchPointEx(S, 0);
    float t = 0.0f;
    if (beginSphere) {
      t = getIntersection(p, r, -1, point);
      // Brings the end to the near side of the cursor across the path's seam: with n = 100, b = 1
      // and t = 99, t becomes -1 and the offset 2 instead of -98.
      if (t > b) t -= n;
    } else {
      t = getIntersection(p, r, +1, point);
      if (t < b) t += n;
    }
    fDragOffset = b - t;
    return;
  }
  b = roundValue(b - fDragOffset, n);
  if (beginSphere) {
    // The end stays put while the begin moves, so both values change together. With n = 100, b =
    // 95 and the end at 5, e becomes 105 and the length 10.
    float e = roundValue(fBegin + fLength, n);
    if (b > e) e += n;
    if (e - b > kMinimumLength) {
      fLength = e - b;
      fBegin = b;
    }
    // Placed from the region as it now stands, so after a refused move the sphere returns to the
    // last accepted end.
    getIntersection(fBegin, r, +1, point);
  } else {
    const float d = fBegin;
    // The begin is the fixed point here: with it at 95 and the cursor at 5 on a path of 100, b
    // becomes 105 and the length 10.
    if (d > b) b += n;
    if (b - d > kMinimumLength) fLength = b - d;
    getIntersection(fBegin + fLength, r, -1, point);
  }
  sphere->setWorldPosition(point);
}

void cRegMarker::drawHead(float base, float tip, const _sVector3d& lift, _sVector3d* side) {
  const _sVector3d T = add(pointAt(tip), lift);
  const _sVector3d B = add(pointAt(base), lift);
  _sVector3d s = cross(kUp, sub(B, T));
  // Base and tip coincide or lie one above the other: no side direction exists, so the x axis is
  // handed out and no head is drawn.
  if (lengthSq(s) <= kEpsilon) {
    if (side != nullptr) *side = {1.0f, 0.0f, 0.0f};
    return;
  }
  s = normalize(s);
  if (side != nullptr) *side = s;
  cLineArt* art = lineArt();
  const float W = fHeadWidth / 2.0f;
  const float w = fRibbonWidth / 2.0f;
  // Two long edges run from the tip to the outer corners, then two short ones from the ribbon's
  // edge to those corners. The default widths put the corners 0.75 and the ribbon's edge 0.5 from
  // the middle.
  drawLine(art, T, madd(B, s, W));
  drawLine(art, T, madd(B, s, -W));
  drawLine(art, madd(B, s, w), madd(B, s, W));
  drawLine(art, madd(B, s, -w), madd(B, s, -W));
}

void cRegMarker::draw() {
  if (pPath == nullptr) return;
  const auto n = static_cast<float>(pointCount());
  const float r = sphereRadius();
  const _sVector3d L{0.0f, 0.05f, 0.0f};
  _sVector3d point;
  const float s = roundValue(getIntersection(fBegin, r, +1, point), n);
  float e = roundValue(getIntersection(fBegin + fLength, r, -1, point), n);
  // Unwraps the far end so that interpolation runs forward through the seam: 95 to 5 on a path of
  // 100 becomes 95 to 105.
  if (s > e) e += n;
  _sVector3d side0{1, 0, 0};
  _sVector3d side1{1, 0, 0};
  drawHead(s, fBegin, L, &side0);
  drawHead(e, fBegin + fLength, L, &side1);
  // The end's head points the opposite way from the begin's, so its side vector is reversed;
  // without the sign change the ribbon's two edges would cross in the last piece.
  side1 = scale(side1, -1.0f);
  cLineArt* art = lineArt();
  const float hw = fRibbonWidth / 2.0f;
  _sVector3d A = pointAt(s);
  _sVector3d sigma = side0;
  // Eight inner points cut the ribbon into nine pieces: from s = 10 to e = 19 they are 11 to 18.
  // The ninth piece is drawn after the loop with the end head's side.
  for (int i = 1; i <= 8; ++i) {
    const float f = static_cast<float>(i) / 9.0f;
    const float g = f * e + (1.0f - f) * s;
    _sVector3d side = cross(kUp, sub(pointAt(g + 1.0f), pointAt(g - 1.0f)));
    // A point without a usable side is passed over; A and sigma stay, so the next piece spans the
    // gap.
    if (lengthSq(side) <= kEpsilon) continue;
    side = normalize(side);
    const _sVector3d B = pointAt(g);
    drawLine(art, add(madd(A, sigma, hw), L), add(madd(B, side, hw), L));
    drawLine(art, add(madd(A, sigma, -hw), L), add(madd(B, side, -hw), L));
    A = B;
    sigma = side;
  }
  const _sVector3d E = pointAt(e);
  drawLine(art, add(madd(A, sigma, hw), L), add(madd(E, side1, hw), L));
  drawLine(art, add(madd(A, sigma, -hw), L), add(madd(E, side1, -hw), L));
}
