// seqParticleTest: the mouse editing of the collision triangles, and the quad and box handles
// with the display of where they meet.
#include <cmath>

#include "engine/system/Interface.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/devviewers/SeqParticleTest.h"
#include "game/particles/Planes.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith.h"
#include "game/util/Arith_local.h"

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;
using arith::add;
using arith::cross;
using arith::dot;
using arith::scale;
using arith::sub;

namespace {

constexpr unsigned long kMouseLeft = 0x20000000u;
constexpr unsigned long kMouseRight = 0x40000000u;
// Compared with a squared distance, which saves the square root. The limit itself is outside: an
// offset of (5, 6) gives 61 and hits, while (8, 0) gives 64 and misses.
constexpr float kPickRadiusSq = 64.0f;  // 8 pixels

bool held(unsigned long bits) { return _sInterface::checkStsOn(_sInterface::kPORT_1, bits); }

// One row of the matrix applied to the point with a fourth component of 1; the translation sits in
// column 3.
float rowDot(const _sMatrix44& m, int r, const _sVector3d& p) {
  return m.m[r][0] * p.x + m.m[r][1] * p.y + m.m[r][2] * p.z + m.m[r][3];
}
// The first three entries of a view row are one camera axis in world space: right, up and, for row
// 2, backwards.
_sVector3d viewRow(const _sMatrix34& v, int r) { return {v.m[r][0], v.m[r][1], v.m[r][2]}; }

// The mean of the three corners, offered to the mouse as a fourth point with index 3.
_sVector3d centroid(const cPlanes& planes, uint32_t plane) {
  return scale(add(add(planes.getPoint(plane, 0), planes.getPoint(plane, 1)), planes.getPoint(plane, 2)), 1.0f / 3.0f);
}

_sVector3d worldOf(const i3DUINode* node) {
  _sVector3d p;
  node->getWorldPosition(p);
  return p;
}
_sVector3d localOf(const i3DUINode* node) {
  _sVector3d p;
  node->getLocalPosition(p);
  return p;
}

}  // namespace

// The two ends of each edge differ in a single bit of the corner number set up in buildHandleTree,
// as 1 and 3 do.
const uint32_t seqParticleTest::aLine[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                                {7, 6}, {6, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
// Corners run around the face, so consecutive entries share an edge; cQuadrangle is given them in
// that order.
const uint32_t seqParticleTest::aPlane[6][4] = {{0, 2, 3, 1}, {6, 4, 5, 7}, {4, 6, 2, 0},
                                                {1, 3, 7, 5}, {4, 0, 1, 5}, {2, 6, 7, 3}};
// Here the winding matters as well: the cross product from the first three corners points out of
// the box. For {0, 2, 3, 1} it is (-2, 0, 0) x (-2, -2, 0) = (0, 0, 4), outward on the z = +1
// face. Reversing a row would break the inside test.
const uint32_t seqParticleTest::aV[6][4] = {{0, 2, 3, 1}, {6, 4, 5, 7}, {4, 6, 2, 0},
                                            {1, 3, 7, 5}, {4, 0, 1, 5}, {2, 6, 7, 3}};

bool seqParticleTest::project(const _sMatrix44& viewProj, const _sScreenCoord& viewport, const _sVector3d& p, float& sx,
                              float& sy, float& depth) {
  // The fourth row gives w, the divisor for the other three.
  const float w = rowDot(viewProj, 3, p);
  // A point behind the eye (or on its plane) has no place on the screen.
  if (!(w > 0.0f)) return false;
  const float hw = static_cast<float>(viewport.slWidth) / 2.0f;
  const float hh = static_cast<float>(viewport.slHeight) / 2.0f;
  sx = (rowDot(viewProj, 0, p) / w) * hw + hw + static_cast<float>(viewport.slX);
  // Screen y grows downwards, hence the minus. In a 1280 x 720 viewport at the origin, (0.5, 0.5)
  // after the division lands at (960, 180).
  sy = -(rowDot(viewProj, 1, p) / w) * hh + hh + static_cast<float>(viewport.slY);
  depth = rowDot(viewProj, 2, p) / w;
  return true;
}

// One call does one thing: carry on a drag, look for a point to pick, or add a triangle. A pick
// only records its target; the point starts to move on the next call.
void seqParticleTest::editPlanes(const _sScreenCoord& viewport, const _sCamera& camera, const _sMatrix44& viewProj,
                                 float mx, float my) {
  if (pPlanes == nullptr) return;
  cPlanes& planes = *pPlanes;
  const _sMatrix34& v = camera.mtxView;
  const bool left = held(kMouseLeft);
  const bool ctrl = held(_sInterface::kKEY_CTRL);
  const float hw = static_cast<float>(viewport.slWidth) / 2.0f;
  const float hh = static_cast<float>(viewport.slHeight) / 2.0f;
  if (bDragging) {
    // 2.1
    if (!left || ctrl || _sInterface::checkKeyboardSts('L') || _sInterface::checkKeyboardSts('l') ||
        ulPlaneIndex >= planes.getPlaneNumber()) {
      // Releasing the button, Ctrl or L ends the drag, as does a plane index that no longer
      // exists, which must not reach getPoint.
      bDragging = false;
      return;
    }
    // 2.2 The point follows the mouse at its own depth in the view.
    const _sVector3d point = ulPointIndex < 3 ? planes.getPoint(ulPlaneIndex, ulPointIndex) : centroid(planes, ulPlaneIndex);
    // Depth along the view's z axis, negative in front of the camera.
    const float z = v.m[2][0] * point.x + v.m[2][1] * point.y + v.m[2][2] * point.z + v.m[2][3];
    // Half the view's height at that depth, carrying the sign of z: a 90-degree field of view and
    // z = -5 give k = -5.
    const float k = std::tan(camera.fFovY / 2.0f) * z;
    // The mouse position is undone from pixels to view space. With k = -5, a mouse halfway between
    // centre and right edge gives x = 2.5 times the aspect. The minus on x cancels the negative z;
    // y needs none, because pixel rows already run downwards.
    const _sVector3d q{-((mx - static_cast<float>(viewport.slX) - hw) / hw) * k * camera.fAspect,
                       ((my - static_cast<float>(viewport.slY) - hh) / hh) * k, z};
    const _sVector3d target = v.getInverse().transformPoint(q);
    if (ulPointIndex < 3) {
      planes.setPoint(ulPlaneIndex, ulPointIndex, {target.x, target.y, target.z});
    } else {
      // Dragging the centroid shifts the three corners by the same vector, so the triangle keeps
      // its shape and orientation.
      const _sVector3d d = sub(target, point);
      const _sVector3d a = add(planes.getPoint(ulPlaneIndex, 0), d);
      const _sVector3d b = add(planes.getPoint(ulPlaneIndex, 1), d);
      const _sVector3d c = add(planes.getPoint(ulPlaneIndex, 2), d);
      planes.setPlane(ulPlaneIndex, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z});
    }
    return;
  }
  // The button is tested as held, not as newly pressed, so moving onto a point with it already
  // down also picks.
  if (left && !ctrl) {
    // 3.1 Picking: the nearest point under the mouse, the first at equal depth.
    bool taken = false;
    for (uint32_t plane = 0; plane < planes.getPlaneNumber(); ++plane) {
      for (uint32_t point = 0; point < 4; ++point) {
        const _sVector3d p = point < 3 ? planes.getPoint(plane, point) : centroid(planes, plane);
        float sx = 0.0f, sy = 0.0f, depth = 0.0f;
        if (!project(viewProj, viewport, p, sx, sy, depth)) continue;
        if ((sx - mx) * (sx - mx) + (sy - my) * (sy - my) >= kPickRadiusSq) continue;
        // fDepth may still hold the value of an earlier pick, so it is compared only after
        // something was taken in this search. The strict test keeps the first of two equal depths.
        if (taken && !(depth < fDepth)) continue;
        taken = true;
        ulPlaneIndex = plane;
        ulPointIndex = point;
        fDepth = depth;
        bDragging = true;
      }
    }
    return;
  }
  // The trigger state is used here, so one click adds one triangle however long the button stays
  // down.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, kMouseRight) && held(_sInterface::kKEY_SHIFT)) {
    // 3.2 A new triangle 10 units in front of the camera, pointing up on the screen.
    const uint32_t n = planes.getPlaneNumber();
    // The corners are copied out first because the plane set is destroyed and set up anew with
    // room for one more.
    std::vector<_sVector3d> corners;
    corners.reserve(static_cast<size_t>(n) * 3);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t c = 0; c < 3; ++c) corners.push_back(planes.getPoint(i, c));
    }
    planes.destroy();
    planes.initialize(n + 1);
    for (uint32_t i = 0; i < n; ++i) {
      const _sVector3d& a = corners[i * 3], &b = corners[i * 3 + 1], &c = corners[i * 3 + 2];
      planes.setPlane(i, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z});
    }
    const _sVector3d r = viewRow(v, 0), up = viewRow(v, 1), back = viewRow(v, 2);
    // The third view row points backwards, so subtracting it ten times moves forward from the eye.
    const _sVector3d q = sub(camera.vPosition, scale(back, 10.0f));
    // The apex is 1.41 above that point and the base 1 below it, reaching 2 to each side: a base
    // of 4 and a height of about 2.41, facing the camera.
    const _sVector3d a = add(q, scale(up, std::sqrt(2.0f)));
    const _sVector3d b = sub(sub(q, up), scale(r, 2.0f));
    const _sVector3d c = add(sub(q, up), scale(r, 2.0f));
    planes.setPlane(n, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z});
  }
}

// While a corner is being dragged, the picked corner and its two neighbours define the plane, and
// the opposite corner is moved onto it. Works in the centre's local space and handles one picked
// corner per call.
void seqParticleTest::keepQuadFlat() {
  for (sQuad& quad : vecQuad) {
    for (int32_t i = 0; i < 4; ++i) {
      if (!quad.apCorner[i]->isPicked()) continue;
      const _sVector3d p = localOf(quad.apCorner[i]);
      const _sVector3d a = localOf(quad.apCorner[(i + 1) % 4]);
      const _sVector3d b = localOf(quad.apCorner[(i + 3) % 4]);
      const _sVector3d o = localOf(quad.apCorner[(i + 2) % 4]);
      _sVector3d n = cross(sub(a, p), sub(b, p));
      const float sq = dot(n, n);
      // A zero cross product means that the three corners lie on one line and define no plane;
      // dividing by its length would fail.
      if (sq == 0.0f) continue;
      n = scale(n, 1.0f / std::sqrt(sq));
      const cArith::cPlane plane(p, n);
      // The line runs through the opposite corner along the normal, so that corner moves straight
      // onto the plane.
      const cArith::cLine line(o, scale(n, -1.0f));
      _sVector3d x;
      if (plane.calcIntersection(line, x)) quad.apCorner[(i + 2) % 4]->setLocalPosition(x);
      // Re-centred: the corners keep their world places, the centre sits at their mean.
      _sVector3d m{0.0f, 0.0f, 0.0f};
      for (cSphere3DUI* c : quad.apCorner) m = add(m, localOf(c));
      m = scale(m, 0.25f);
      // The mean goes to the centre and is taken off each corner, so the sums stay the same: a
      // mean of (0.25, 0, 0) moves the centre by +0.25 and the corners by -0.25 in x.
      quad.pCenter->setLocalPosition(add(localOf(quad.pCenter), m));
      for (cSphere3DUI* c : quad.apCorner) c->setLocalPosition(sub(localOf(c), m));
      if (i3DUINode* parent = quad.pCenter->getParent()) {
        // Refreshes the world matrices at once, because updateQuadAndBox reads world positions
        // straight after this step.
        quad.pCenter->update(parent->getWorldMatrix());
      } else {
        quad.pCenter->update(_sMatrix34::unit);
      }
      return;
    }
  }
}

// Flattens the quad first, then tests each quad against the box in world space. The counts are
// kept even without line art; only the crosses need it.
void seqParticleTest::updateQuadAndBox() {
  keepQuadFlat();
  if (apBoxCorner[0] == nullptr) return;
  // getQuads hands out the vector itself, so the number of quads may have changed since the last
  // frame.
  vecMeeting.resize(vecQuad.size());
  cRenderer* renderer = cRenderer::getInstance();
  cLineArt* art = renderer != nullptr ? renderer->getLineArt() : nullptr;
  static const _sVector4d kRed{1.0f, 0.0f, 0.0f, 1.0f};
  static const _sVector4d kYellow{1.0f, 1.0f, 0.0f, 1.0f};
  static const _sVector4d kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  _sVector3d box[8];
  for (int k = 0; k < 8; ++k) box[k] = worldOf(apBoxCorner[k]);
  for (size_t qi = 0; qi < vecQuad.size(); ++qi) {
    sQuad& quad = vecQuad[qi];
    sMeeting& meeting = vecMeeting[qi];
    meeting = sMeeting{};
    // 1.
    cArith::cQuadrangle q;
    q.set(worldOf(quad.apCorner[0]), worldOf(quad.apCorner[1]), worldOf(quad.apCorner[2]), worldOf(quad.apCorner[3]));
    // 2.
    const float s0 = dot(sub(box[0], q.plane.vPoint), q.plane.vNormal);
    bool oneSide = true;
    for (int k = 1; k < 8; ++k) {
      if (!(dot(sub(box[k], q.plane.vPoint), q.plane.vNormal) * s0 > 0.0f)) oneSide = false;
    }
    meeting.bBeside = oneSide;
    if (!oneSide) {
      // Red crosses mark box edges that pass through the quad.
      for (const auto& e : aLine) {
        cArith::cLineSegment seg;
        seg.set(box[e[0]], box[e[1]]);
        _sVector3d hit;
        if (q.calcIntersection(seg, hit)) {
          ++meeting.ulRedCrosses;
          if (art != nullptr) art->drawCross(hit, 0.1f, &kRed);
        }
      }
      // Only when no box edge meets the quad are the quad's own edges tested against the six
      // faces, as when a small quad pokes through the middle of a face.
      if (meeting.ulRedCrosses == 0) {
        for (int edge = 0; edge < 4; ++edge) {
          cArith::cLineSegment seg;
          seg.set(q.vCorner[edge], q.vCorner[(edge + 1) % 4]);
          for (const auto& f : aPlane) {
            cArith::cQuadrangle face;
            face.set(box[f[0]], box[f[1]], box[f[2]], box[f[3]]);
            _sVector3d hit;
            if (face.calcIntersection(seg, hit)) {
              ++meeting.ulYellowCrosses;
              if (art != nullptr) art->drawCross(hit, 0.1f, &kYellow);
            }
          }
        }
      }
    }
    // 3.
    _sVector3d point[6], normal[6];
    for (int f = 0; f < 6; ++f) {
      point[f] = box[aV[f][0]];
      const _sVector3d n = cross(sub(box[aV[f][1]], point[f]), sub(box[aV[f][2]], point[f]));
      const float sq = dot(n, n);
      // A face without area gets an upward normal instead of a division by zero.
      normal[f] = sq > 0.0f ? scale(n, 1.0f / std::sqrt(sq)) : _sVector3d{0.0f, 1.0f, 0.0f};
    }
    // 4.
    for (int c = 0; c < 4; ++c) {
      bool inside = true;
      for (int f = 0; f < 6; ++f) {
        // A corner is inside when it lies behind all six outward normals; one exactly on a face
        // counts as outside.
        if (!(dot(sub(q.vCorner[c], point[f]), normal[f]) < 0.0f)) inside = false;
      }
      // Set in both cases and also for a box lying beside the quad, so a corner that has left the
      // box turns white again.
      quad.apCorner[c]->vColor = inside ? kRed : kWhite;
      if (inside) ++meeting.ulInsideCorners;
    }
  }
}
