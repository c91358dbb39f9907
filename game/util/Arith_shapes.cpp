// cArith's shapes: lines, segments, planes, quadrangles, spheres and view frustums.
#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "game/util/Arith.h"
#include "game/util/Arith_local.h"

using _sSerial::_sVector3d;
using namespace arith;

// Line -----------------------------------------------------------------------------------------

cArith::cLine::cLine() : vOrigin{0.0f, 0.0f, 0.0f}, vDirection{0.0f, 1.0f, 0.0f} {}

// The direction is stored as given and must have length 1: the measuring code below uses a dot
// product with it directly as a distance along the line.
cArith::cLine::cLine(const _sVector3d& origin, const _sVector3d& direction)
    : vOrigin(origin), vDirection(direction) {}

cArith::cLine::~cLine() = default;

// Projects the point onto the line and measures to the foot. With origin (0, 0, 0), direction (0,
// 1, 0) and point (3, 5, 0), s is 5, the foot is (0, 5, 0) and the result is 3.
float cArith::cLine::calcDistance(const _sVector3d& point) const {
  const float s = dot(sub(point, vOrigin), vDirection);
  return distance(point, madd(vOrigin, vDirection, s));
}

// Solves for the closest points of two endless lines; t receives the position on this line and may
// be null. With the x axis as this line and one through (2, 3, 5) along y, g is 0, s1 is 2 and s2
// is -3, so the points are (2, 0, 0) and (2, 0, 5), 5 apart.
float cArith::cLine::calcDistance(const cLine& line, float* t) const {
  const float g = dot(vDirection, line.vDirection);
  const float h = 1.0f - g * g;
  // For unit directions h is the squared sine of the angle between the lines. It nears 0 when they
  // are parallel, where the divisions below would blow up, so position 0 is reported instead.
  if (h < kLineEpsilon) {
    if (t != nullptr) *t = 0.0f;
    return calcDistance(line.vOrigin);  // this object's own measure: a segment measures as one
  }
  const Vec delta = sub(line.vOrigin, vOrigin);
  const float s1 = dot(sub(vDirection, scale(line.vDirection, g)), delta) / h;
  const float s2 = dot(sub(scale(vDirection, g), line.vDirection), delta) / h;
  const float squared = distanceSq(madd(vOrigin, vDirection, s1), madd(line.vOrigin, line.vDirection, s2));
  if (t != nullptr) *t = s1;
  return squared > 0.0f ? std::sqrt(squared) : 0.0f;
}

// Segment --------------------------------------------------------------------------------------

cArith::cLineSegment::cLineSegment() : vEnd{0.0f, 0.0f, 0.0f}, fLength(0.0f) {}

cArith::cLineSegment::~cLineSegment() = default;

// Keeps direction, length and end in step, which the distance and plane tests rely on; changing
// one field by hand breaks them.
void cArith::cLineSegment::set(const _sVector3d& start, const _sVector3d& end) {
  const Vec d = sub(end, start);
  const float len = length(d);
  vOrigin = start;
  if (len >= kPlaneEpsilon) {
    vDirection = scale(d, 1.0f / len);
    fLength = len;
    vEnd = end;
  } else {
    // Ends closer than kPlaneEpsilon give no usable direction. The segment becomes the single
    // point start, with a stand-by unit direction, and measuring to either end then gives the same
    // distance.
    vDirection = _sVector3d{0.0f, 1.0f, 0.0f};
    fLength = 0.0f;
    vEnd = start;
  }
}

// The projection picks the nearest part: before the start, beyond the end, or the foot in between.
float cArith::cLineSegment::calcDistance(const _sVector3d& point) const {
  const float s = dot(sub(point, vOrigin), vDirection);
  if (s <= 0.0f) return distance(point, vOrigin);
  if (s >= fLength) return distance(point, vEnd);
  return distance(point, madd(vOrigin, vDirection, s));
}

float cArith::cLineSegment::calcDistance(const cLine& line, float* t) const {
  float s = 0.0f;
  // The qualified call solves for the endless line, and the local s catches the position even when
  // the caller passes no t. A position outside 0 to fLength is then moved to the nearer end and
  // measured again from there: on a segment of length 2, s = 5 becomes 2 and the distance is taken
  // from vEnd.
  float result = cLine::calcDistance(line, &s);
  if (s < 0.0f) {
    s = 0.0f;
    result = line.calcDistance(vOrigin);
  } else if (s > fLength) {
    s = fLength;
    result = line.calcDistance(vEnd);
  }
  if (t != nullptr) *t = s;
  return result;
}

// Plane ----------------------------------------------------------------------------------------

cArith::cPlane::cPlane() : vPoint{0.0f, 0.0f, 0.0f}, vNormal{0.0f, 1.0f, 0.0f} {}

cArith::cPlane::cPlane(const _sVector3d& point, const _sVector3d& normal) : vPoint(point), vNormal(normal) {}

// A line runs both ways, so a negative s is a hit too. For a plane through (0, 2, 0) facing up and
// a line from (1, 5, 0) straight down, g is -1, s is 3 and out is (1, 2, 0).
bool cArith::cPlane::calcIntersection(const cLine& line, _sVector3d& out) const {
  const float g = dot(line.vDirection, vNormal);
  // A line almost parallel to the plane counts as a miss, even one lying in it, and out is set to
  // zero.
  if (g > -kPlaneEpsilon && g < kPlaneEpsilon) {
    out = _sVector3d::zero;
    return false;
  }
  const float s = dot(sub(vPoint, line.vOrigin), vNormal) / g;
  out = madd(line.vOrigin, line.vDirection, s);
  return true;
}

bool cArith::cPlane::calcIntersection(const cLineSegment& segment, _sVector3d& out) const {
  const float g = dot(segment.vDirection, vNormal);
  // Here the square of g is compared, so the limit on g is the root of kPlaneEpsilon, not the
  // epsilon itself as for a line. On a miss out keeps its old value.
  if (g * g < kPlaneEpsilon) return false;
  const float s = dot(sub(vPoint, segment.vOrigin), vNormal) / g;
  // Both ends belong to the segment: s equal to 0 or to fLength is a hit.
  if (s < 0.0f || s > segment.fLength) return false;
  out = madd(segment.vOrigin, segment.vDirection, s);
  return true;
}

// Quadrangle -----------------------------------------------------------------------------------

cArith::cQuadrangle::cQuadrangle() : vCorner{}, plane(_sVector3d{0.0f, 0.0f, 0.0f}, _sVector3d{0.0f, 1.0f, 0.0f}) {}

cArith::cQuadrangle::~cQuadrangle() = default;

void cArith::cQuadrangle::set(const _sVector3d& p0, const _sVector3d& p1, const _sVector3d& p2,
                              const _sVector3d& p3) {
  vCorner[0] = p0;
  vCorner[1] = p1;
  vCorner[2] = p2;
  vCorner[3] = p3;
  // The first three corners fix the plane and must not lie on one line, since the length of n is
  // the divisor; p3 is expected to lie in the same plane. Corners (0, 0, 0), (1, 0, 0), (1, 1, 0)
  // give the normal (0, 0, 1).
  const Vec n = cross(sub(p1, p0), sub(p2, p0));
  plane.vPoint = p0;
  plane.vNormal = scale(n, 1.0f / length(n));
}

// Expects a point in the quadrangle's plane. Seen from a point within, each pair of neighbouring
// corners turns the same way, so the cross products agree in direction. From the centre of a 2 x 2
// square each product has length 2 and each dot is 4.
bool cArith::cQuadrangle::isInside(const _sVector3d& point) const {
  Vec a[4];
  for (int i = 0; i < 4; ++i) a[i] = sub(vCorner[i], point);
  Vec n[4];
  // The mask wraps the last corner back to the first, closing the outline.
  for (int i = 0; i < 4; ++i) n[i] = cross(a[i], a[(i + 1) & 3]);
  if (dot(n[3], n[0]) < 0.0f) return false;
  if (dot(n[0], n[1]) < 0.0f) return false;
  if (dot(n[1], n[2]) < 0.0f) return false;
  return true;
}

bool cArith::cQuadrangle::calcIntersection(const cLine& line, _sVector3d& out) const {
  // Once the plane is hit, out holds that point even if it then proves to lie outside the corners
  // and the result is false.
  if (!plane.calcIntersection(line, out)) return false;
  return isInside(out);
}

bool cArith::cQuadrangle::calcIntersection(const cLineSegment& segment, _sVector3d& out) const {
  if (!plane.calcIntersection(segment, out)) return false;
  return isInside(out);
}

// Sphere ---------------------------------------------------------------------------------------

cArith::cSphere::cSphere() : vCentre{0.0f, 0.0f, 0.0f}, fRadius(0.0f) {}

cArith::cSphere::cSphere(const _sVector3d& centre, float radius) : vCentre(centre), fRadius(radius) {}

// Returns the distance along the line to the first hit at or ahead of its origin, or -1 with out
// untouched. Sphere centre (0, 3, 10), radius 5, line from (0, 0, 0) along z: k is 25 - 9 = 16, p
// is 10, q is 4, so the hit is at 6.
float cArith::cSphere::calcIntersection(const cLine& line, _sVector3d& out) const {
  const Vec toCentre = sub(vCentre, line.vOrigin);
  const float k = fRadius * fRadius - lengthSq(cross(toCentre, line.vDirection));
  // k is the squared half chord inside the sphere; at 0 the line just touches, which counts as a
  // miss.
  if (k <= 0.0f) return -1.0f;
  const float p = dot(toCentre, line.vDirection);
  const float q = std::sqrt(k);
  float hit = 0.0f;
  if (p - q >= 0.0f) {
    hit = p - q;
  } else if (p + q >= 0.0f) {
    // The near crossing lies behind the origin but the far one does not, so the line starts inside
    // the sphere and the exit point is the hit.
    hit = p + q;
  } else {
    return -1.0f;
  }
  out = madd(line.vOrigin, line.vDirection, hit);
  return hit;
}

// Grows this sphere to the smallest one holding both. A default sphere is not empty: it counts as
// a point at (0, 0, 0) and stays enclosed.
void cArith::cSphere::add(const _sVector3d& centre, float radius) {
  const Vec toAdded = sub(centre, vCentre);
  const float squared = lengthSq(toAdded);
  const float f = squared > 0.0f ? std::sqrt(squared) : 0.0f;
  if (radius > f + fRadius) {
    vCentre = centre;
    fRadius = radius;
  } else if (fRadius > radius + f) {
    // Already enclosed.
  } else if (f > 0.0f) {
    // The new sphere spans both outer edges. Radius 1 at x = 0 joined with radius 1 at x = 4 moves
    // the centre by 2 and gives radius 3, covering -1 to 5. The centre must move first, because
    // the shift uses the old radius.
    vCentre = madd(vCentre, scale(toAdded, 1.0f / f), (radius + f - fRadius) * 0.5f);
    fRadius = (radius + f + fRadius) * 0.5f;
  } else if (radius > fRadius) {
    fRadius = radius;
  }
}

// Frustum --------------------------------------------------------------------------------------

cArith::cFrustum::cFrustum() = default;

namespace {

// The plane through a side's near edge (a, b) and its far corner c, its normal turned towards
// the inside point.
cArith::cPlane sidePlane(const Vec& point, const Vec& a, const Vec& b, const Vec& c, const Vec& inside) {
  Vec n = normalize(cross(sub(a, b), sub(c, b)));
  // The order of the corners decides which way the cross product points, so it is flipped where
  // needed; the tests below read a negative side as outside.
  if (dot(sub(inside, point), n) < 0.0f) n = scale(n, -1.0f);
  return cArith::cPlane(point, n);
}

}  // namespace

void cArith::cFrustum::set(const _sSerial::_sMatrix34& view, const _sVector3d& eye, float nearDistance,
                           float farDistance, float fovY, float aspect) {
  // The rows of the view matrix's rotation are the camera's axes in world space; the third points
  // backwards, hence the negated forward.
  const Vec right{view.m[0][0], view.m[0][1], view.m[0][2]};
  const Vec up{view.m[1][0], view.m[1][1], view.m[1][2]};
  const Vec back{view.m[2][0], view.m[2][1], view.m[2][2]};
  const Vec forward = scale(back, -1.0f);
  // The angle is the full vertical one, in radians. At a quarter turn with near 1, far 100 and
  // aspect 1.5 the half sizes are 1 by 1.5 near and 100 by 150 far.
  const float tanHalf = std::tan(fovY * 0.5f);
  const float hn = nearDistance * tanHalf;
  const float wn = hn * aspect;
  const float hf = farDistance * tanHalf;
  const float wf = hf * aspect;
  const Vec nearCentre = madd(eye, forward, nearDistance);
  const Vec farCentre = madd(eye, forward, farDistance);
  // Midway between the near and far centres, a point inside the volume that orients the four side
  // planes.
  const Vec inside = scale(add(nearCentre, farCentre), 0.5f);

  planes[kPLANE_NEAR] = cPlane(nearCentre, forward);
  planes[kPLANE_FAR] = cPlane(farCentre, back);

  const Vec nearRight = madd(nearCentre, right, wn);
  planes[kPLANE_RIGHT] = sidePlane(nearRight, madd(nearRight, up, hn), madd(nearRight, up, -hn),
                                   madd(madd(farCentre, right, wf), up, hf), inside);
  const Vec nearLeft = madd(nearCentre, right, -wn);
  planes[kPLANE_LEFT] = sidePlane(nearLeft, madd(nearLeft, up, hn), madd(nearLeft, up, -hn),
                                  madd(madd(farCentre, right, -wf), up, hf), inside);
  const Vec nearTop = madd(nearCentre, up, hn);
  planes[kPLANE_TOP] = sidePlane(nearTop, madd(nearTop, right, wn), madd(nearTop, right, -wn),
                                 madd(madd(farCentre, right, -wf), up, hf), inside);
  const Vec nearBottom = madd(nearCentre, up, -hn);
  planes[kPLANE_BOTTOM] = sidePlane(nearBottom, madd(nearBottom, right, wn), madd(nearBottom, right, -wn),
                                    madd(madd(farCentre, right, -wf), up, -hf), inside);
}

void cArith::cFrustum::set(const _sCamera* camera) {
  // Without a camera the planes keep their earlier values.
  if (camera == nullptr) return;
  set(camera->mtxView, camera->vPosition, camera->fNear, camera->fFar, camera->fFovY, camera->fAspect);
}

bool cArith::cFrustum::isInside(const _sVector3d& point) const {
  for (const cPlane& p : planes) {
    // Normals point inwards, so one negative side is enough to reject; a point exactly on a plane
    // is inside.
    if (dot(sub(point, p.vPoint), p.vNormal) < 0.0f) return false;
  }
  return true;
}

bool cArith::cFrustum::isOverlapped(const cSphere& sphere) const {
  for (const cPlane& p : planes) {
    // Rejects only a sphere wholly behind one plane; with radius 2, a centre 1.5 outside still
    // passes. Near an edge or corner a sphere can pass without touching the volume. The comparison
    // with the radius needs unit normals.
    if (dot(sub(sphere.vCentre, p.vPoint), p.vNormal) < -sphere.fRadius) return false;
  }
  return true;
}
