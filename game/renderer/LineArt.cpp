// cLineArt: the queue and the outlines of every shape kind.
#include "game/renderer/LineArt.h"

#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/util/Arith.h"
#include "game/util/Arith_local.h"
#include "game/util/Primitive.h"

using _sSerial::_sVector2d;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;
using arith::add;
using arith::cross;
using arith::dot;
using arith::lengthSq;
using arith::normalize;
using arith::scale;
using arith::sub;

// Stands in for a null colour when a shape is queued.
const _sVector4d cLineArt::kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

namespace {

constexpr float kPi = 3.14159265358979f;
// Below this squared length a direction is too short to divide by.
constexpr float kShortSq = 0.001f;

// What the immediate drawers read of the manager's camera.
struct View {
  // Stays false without a manager or an attached camera; drawers that need the eye or the camera
  // axes test it before using the defaults below.
  bool valid = false;
  _sVector3d right{1.0f, 0.0f, 0.0f};
  _sVector3d up{0.0f, 1.0f, 0.0f};
  _sVector3d forward{0.0f, 0.0f, -1.0f};
  _sVector3d eye{0.0f, 0.0f, 0.0f};
  float near = 0.0f;
};

View viewOf(const _sSceneManager* manager) {
  View v;
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  if (camera == nullptr) return v;
  // The rows of the view matrix's rotation part are the camera's axes in world space. Row 2 points
  // backwards, from the scene to the eye, so forward is its negation.
  const auto& m = camera->mtxView.m;
  v.valid = true;
  v.right = {m[0][0], m[0][1], m[0][2]};
  v.up = {m[1][0], m[1][1], m[1][2]};
  v.forward = {-m[2][0], -m[2][1], -m[2][2]};
  v.eye = camera->vPosition;
  v.near = camera->fNear;
  return v;
}

void begin(cPrimitive::PRIMITIVETYPE type, const _sVector4d* colour) {
  cPrimitive::begin(type);
  // With a null colour no colour is set here, so the primitive keeps the one cPrimitive has at
  // that moment.
  if (colour != nullptr) cPrimitive::setColor(_sSerial::_sColor8{cLineArt::toColorWord(*colour)});
}

void vertex(const _sVector3d& p) { cPrimitive::setVertex(p.x, p.y, p.z); }

// centre + cos(theta) a + sin(theta) b at the 33 angles of a ring.
void ring(_sSceneManager* manager, const _sVector3d& centre, const _sVector3d& a, const _sVector3d& b,
          const _sVector4d* colour) {
  begin(cPrimitive::kPRIM_LINE_3D, colour);
  // k runs from 0 to 32 in steps of pi/16: k = 8 gives centre + b, k = 16 gives centre - a, and k
  // = 32 is a full turn that repeats the first point and closes the line.
  for (uint32_t k = 0; k < cLineArt::kRingVertexNumber; ++k) {
    const float theta = static_cast<float>(k) * kPi / 16.0f;
    vertex(add(centre, add(scale(a, std::cos(theta)), scale(b, std::sin(theta)))));
  }
  cPrimitive::end(manager);
}

// Each segment has its own begin and end, so two segments drawn in a row are not joined by a line.
void segment(_sSceneManager* manager, const _sVector3d& from, const _sVector3d& to, const _sVector4d* colour) {
  begin(cPrimitive::kPRIM_LINE_3D, colour);
  vertex(from);
  vertex(to);
  cPrimitive::end(manager);
}

// v (perpendicular to the unit n) turned about n by angle.
_sVector3d rotateAbout(const _sVector3d& v, const _sVector3d& n, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // Rodrigues' rotation; the last term vanishes for a perpendicular v. A positive angle turns v
  // towards cross(n, v): with n = (0, 0, 1), v = (1, 0, 0) and a quarter turn the result is (0, 1,
  // 0).
  return add(add(scale(v, c), scale(cross(n, v), s)), scale(n, dot(n, v) * (1.0f - c)));
}

}  // namespace

// ---- Queue ------------------------------------------------------------------------------

void cLineArt::initialize(_sSceneManager* sceneManager, uint32_t capacity) {
  delete[] pQueue;
  pQueue = capacity != 0 ? new sShape[capacity] : nullptr;
  ulQueueCapacity = capacity;
  ulQueueNumber = 0;
  pSceneManager = sceneManager;
  bEnable = true;
}

void cLineArt::destroy() {
  delete[] pQueue;
  pQueue = nullptr;
  ulQueueCapacity = 0;
  ulQueueNumber = 0;
}

// True while the manager has a packet list open, when primitives can be issued at once. The public
// draw methods queue their shape otherwise, and draw uses the same test before it empties the
// queue.
bool cLineArt::takeNow() const { return pSceneManager != nullptr && pSceneManager->isBeginPacketList(); }

void cLineArt::enqueue(const sShape& shape) {
  // A full queue drops the new shape silently. With a capacity of 0 this test also keeps the null
  // array from being written.
  if (ulQueueNumber >= ulQueueCapacity) return;
  pQueue[ulQueueNumber++] = shape;
}

// Shapes come out in the order they were queued.
void cLineArt::draw() {
  if (bEnable && takeNow()) {
    for (uint32_t i = 0; i < ulQueueNumber; ++i) drawShape(pSceneManager, pQueue[i]);
  }
  // The queue is emptied even when nothing was drawn, so shapes queued for a call that found
  // drawing disabled or no open packet list do not turn up in a later one.
  ulQueueNumber = 0;
}

// The slots read here must match those filled by the public draw method of the same kind; a cone,
// for example, has apex and axis in vector 0 and 1, length and half angle in scalar 0 and 1. A
// change to one side needs the same change to the other.
void cLineArt::drawShape(_sSceneManager* manager, const sShape& s) {
  const _sVector3d* v = s.vector;
  const float* f = s.scalar;
  switch (s.kind) {
    case kSHAPE_SPHERE: _drawSphere(manager, v[0], f[0], &s.colour); break;
    case kSHAPE_CIRCLE: _drawCircle(manager, v[0], f[0], v[1], &s.colour); break;
    case kSHAPE_ELLIPSE: _drawEllipse(manager, v[0], {f[0], f[1]}, v[1], v[2], s.colour); break;
    case kSHAPE_CONE: _drawCone(manager, v[0], v[1], f[0], f[1], &s.colour); break;
    case kSHAPE_CROSS: _drawCross(manager, v[0], f[0], &s.colour); break;
    case kSHAPE_LINE: _drawLine(manager, v[0], v[1], &s.colour); break;
    case kSHAPE_CAPSULE: _drawCapsule(manager, v[0], v[1], f[0], &s.colour); break;
    case kSHAPE_OVAL_SPHERE: _drawOvalSphere(manager, v[0], v[1], v[2], v[3], s.colour); break;
    case kSHAPE_TRIANGLE: _drawTriangle(manager, v[0], v[1], v[2], s.colour, s.filled); break;
  }
}

namespace {

// The colour is copied, since the caller's pointer need not outlive the call while the shape
// waits. Slots the kind does not use stay zero.
cLineArt::sShape shapeOf(cLineArt::SHAPE_KIND kind, const _sVector4d* colour) {
  cLineArt::sShape s{};
  s.kind = kind;
  s.colour = colour != nullptr ? *colour : cLineArt::kWhite;
  return s;
}

}  // namespace

// The public draw methods share this pattern: a disabled object discards the shape, an open packet
// list draws it immediately, and anything else is copied into the queue for draw.
void cLineArt::drawLine(const _sVector3d& from, const _sVector3d& to, const _sVector4d* colour) {
  if (!bEnable) return;
  if (takeNow()) return _drawLine(pSceneManager, from, to, colour);
  sShape s = shapeOf(kSHAPE_LINE, colour);
  s.vector[0] = from;
  s.vector[1] = to;
  enqueue(s);
}

void cLineArt::drawTriangle(const _sVector3d& a, const _sVector3d& b, const _sVector3d& c, const _sVector4d& colour,
                            bool filled) {
  if (!bEnable) return;
  if (takeNow()) return _drawTriangle(pSceneManager, a, b, c, colour, filled);
  sShape s = shapeOf(kSHAPE_TRIANGLE, &colour);
  s.vector[0] = a;
  s.vector[1] = b;
  s.vector[2] = c;
  // The triangle is the one kind that reads this flag.
  s.filled = filled;
  enqueue(s);
}

// A queued cross is turned to the camera attached when draw runs, not to the one at the time of
// this call. The same holds for the view-dependent outlines of spheres, capsules and cones.
void cLineArt::drawCross(const _sVector3d& centre, float size, const _sVector4d* colour) {
  if (!bEnable) return;
  if (takeNow()) return _drawCross(pSceneManager, centre, size, colour);
  sShape s = shapeOf(kSHAPE_CROSS, colour);
  s.vector[0] = centre;
  s.scalar[0] = size;
  enqueue(s);
}

void cLineArt::drawSphere(const _sVector3d& centre, float radius, const _sVector4d* colour) {
  if (!bEnable) return;
  if (takeNow()) return _drawSphere(pSceneManager, centre, radius, colour);
  sShape s = shapeOf(kSHAPE_SPHERE, colour);
  s.vector[0] = centre;
  s.scalar[0] = radius;
  enqueue(s);
}

void cLineArt::drawCapsule(const _sVector3d& end1, const _sVector3d& end2, float radius, const _sVector4d* colour) {
  if (!bEnable) return;
  if (takeNow()) return _drawCapsule(pSceneManager, end1, end2, radius, colour);
  sShape s = shapeOf(kSHAPE_CAPSULE, colour);
  s.vector[0] = end1;
  s.vector[1] = end2;
  s.scalar[0] = radius;
  enqueue(s);
}

void cLineArt::drawCone(const _sVector3d& apex, const _sVector3d& axis, float length, float halfAngle,
                        const _sVector4d* colour) {
  if (!bEnable) return;
  if (takeNow()) return _drawCone(pSceneManager, apex, axis, length, halfAngle, colour);
  sShape s = shapeOf(kSHAPE_CONE, colour);
  s.vector[0] = apex;
  s.vector[1] = axis;
  s.scalar[0] = length;
  // In radians, as _drawCone passes it to std::tan.
  s.scalar[1] = halfAngle;
  enqueue(s);
}

void cLineArt::drawCircle(const _sVector3d& centre, float radius, const _sVector3d& normal, const _sVector4d* colour) {
  if (!bEnable) return;
  if (takeNow()) return _drawCircle(pSceneManager, centre, radius, normal, colour);
  sShape s = shapeOf(kSHAPE_CIRCLE, colour);
  s.vector[0] = centre;
  s.vector[1] = normal;
  s.scalar[0] = radius;
  enqueue(s);
}

void cLineArt::drawEllipse(const _sVector3d& centre, const _sVector2d& radii, const _sVector3d& axis1,
                           const _sVector3d& axis2, const _sVector4d& colour) {
  if (!bEnable) return;
  if (takeNow()) return _drawEllipse(pSceneManager, centre, radii, axis1, axis2, colour);
  sShape s = shapeOf(kSHAPE_ELLIPSE, &colour);
  s.vector[0] = centre;
  s.vector[1] = axis1;
  s.vector[2] = axis2;
  s.scalar[0] = radii.x;
  s.scalar[1] = radii.y;
  enqueue(s);
}

// The three radii travel as a vector in slot 1, so this kind uses vector slots 0 to 3 and no
// scalar.
void cLineArt::drawOvalSphere(const _sVector3d& centre, const _sVector3d& radii, const _sVector3d& axisX,
                              const _sVector3d& axisY, const _sVector4d& colour) {
  if (!bEnable) return;
  if (takeNow()) return _drawOvalSphere(pSceneManager, centre, radii, axisX, axisY, colour);
  sShape s = shapeOf(kSHAPE_OVAL_SPHERE, &colour);
  s.vector[0] = centre;
  s.vector[1] = radii;
  s.vector[2] = axisX;
  s.vector[3] = axisY;
  enqueue(s);
}

// ---- Immediate drawers ------------------------------------------------------------------

uint32_t cLineArt::toColorWord(const _sVector4d& colour) {
  auto channel = [](float value) -> uint32_t {
    const float scaled = value * 255.0f;
    // Written as a negation so that a NaN becomes 0 along with zero and negative values, and never
    // reaches the integer cast.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint32_t>(scaled);
  };
  return channel(colour.w) << 24 | channel(colour.x) << 16 | channel(colour.y) << 8 | channel(colour.z);
}

void cLineArt::_drawLine(_sSceneManager* manager, const _sVector3d& from, const _sVector3d& to,
                         const _sVector4d* colour) {
  segment(manager, from, to, colour);
}

void cLineArt::_drawTriangle(_sSceneManager* manager, const _sVector3d& a, const _sVector3d& b, const _sVector3d& c,
                             const _sVector4d& colour, bool filled) {
  // As a strip a, b, c, a covers the triangle once over.
  begin(filled ? cPrimitive::kPRIM_POLY_3D : cPrimitive::kPRIM_LINE_3D, &colour);
  vertex(a);
  vertex(b);
  vertex(c);
  // Back to a, which closes the outline when the triangle is drawn as lines.
  vertex(a);
  cPrimitive::end(manager);
}

void cLineArt::_drawCross(_sSceneManager* manager, const _sVector3d& centre, float size, const _sVector4d* colour) {
  const View view = viewOf(manager);
  if (!view.valid) return;
  // The two strokes are the diagonals of a camera-facing square whose side is size. With size 2, h
  // is 1 and the ends lie at plus and minus 1 along right and up, so each stroke is about 2.83
  // long.
  const float h = size * 0.5f;
  const _sVector3d diagonal = scale(add(view.right, view.up), h);
  const _sVector3d antidiagonal = scale(sub(view.right, view.up), h);
  segment(manager, add(centre, diagonal), sub(centre, diagonal), colour);
  segment(manager, add(centre, antidiagonal), sub(centre, antidiagonal), colour);
}

// Draws one circle of the given radius through the centre, in the plane across the line from the
// eye, so the sphere shows as a round outline from wherever it is seen.
void cLineArt::_drawSphere(_sSceneManager* manager, const _sVector3d& centre, float radius, const _sVector4d* colour) {
  const View view = viewOf(manager);
  if (!view.valid) return;
  const _sVector3d d = sub(centre, view.eye);
  // Skips a sphere whose nearest depth does not lie beyond the near plane. With near 0.1, radius 1
  // and the centre 1.05 ahead, 0.05 remains and nothing is drawn; this also covers spheres around
  // or behind the eye.
  if (view.near >= dot(d, view.forward) - radius) return;
  const float dd = lengthSq(d);
  // An eye almost at the centre gives no usable direction to divide by.
  if (dd < kShortSq) return;
  const _sVector3d dHat = scale(d, 1.0f / std::sqrt(dd));
  // w is across both the camera's forward and the sight line, s across w and the sight line, so
  // the two span the circle's plane. Their squared length is the squared sine of the angle off the
  // view axis. Below about 1.8 degrees it falls under kShortSq, and the camera's right and up
  // serve instead, being nearly across the sight line there.
  const _sVector3d w = cross(view.forward, dHat);
  const _sVector3d s = cross(w, dHat);
  const _sVector3d wHat = lengthSq(w) < kShortSq ? view.right : normalize(w);
  const _sVector3d sHat = lengthSq(s) < kShortSq ? view.up : normalize(s);
  ring(manager, centre, scale(wHat, radius), scale(sHat, radius), colour);
}

// A sphere outline at each end and two side lines between them. The ends pass through
// _drawSphere's own near test, so one of them can be missing while the sides are still drawn.
void cLineArt::_drawCapsule(_sSceneManager* manager, const _sVector3d& end1, const _sVector3d& end2, float radius,
                            const _sVector4d* colour) {
  _drawSphere(manager, end1, radius, colour);
  _drawSphere(manager, end2, radius, colour);
  const View view = viewOf(manager);
  const _sVector3d along = sub(end2, end1);
  // Ends that coincide give no axis, and the two sphere outlines are the whole picture.
  if (!view.valid || !(lengthSq(along) > _sMath::EPSILON)) return;
  const _sVector3d a = normalize(along);
  // The cross product is at right angles to the plane through the eye and the axis, which is where
  // the sides appear. end2 - end1 runs along a, so s1 and s2 agree up to rounding and the side
  // lines are parallel to the axis. Their length is the eye's distance from the axis line.
  const _sVector3d s1 = cross(sub(end1, view.eye), a);
  const _sVector3d s2 = cross(sub(end2, view.eye), a);
  // Seen along its axis the capsule has no sides to show.
  if (lengthSq(s1) < _sMath::EPSILON || lengthSq(s2) < _sMath::EPSILON) return;
  const _sVector3d side1 = scale(normalize(s1), radius);
  const _sVector3d side2 = scale(normalize(s2), radius);
  segment(manager, add(end1, side1), add(end2, side2), colour);
  segment(manager, sub(end1, side1), sub(end2, side2), colour);
}

// Finds where the two tangents from point touch the circle. point must lie in the circle's plane
// and normal must be of unit length, as rotateAbout relies on both. Either output may be null.
// False, with the outputs untouched, when point is at the centre or inside the circle.
bool cLineArt::calcTangentPoints(const _sVector3d& centre, float radius, const _sVector3d& normal,
                                 const _sVector3d& point, _sVector3d* first, _sVector3d* second) {
  const _sVector3d toPoint = sub(point, centre);
  const float distance = std::sqrt(lengthSq(toPoint));
  if (!(distance > 0.0f)) return false;
  // Inside the circle there is no tangent: the arc sine of a ratio above 1 is not a number.
  const float angle = kPi * 0.5f - std::asin(radius / distance);
  if (std::isnan(angle)) return false;
  const _sVector3d u = scale(toPoint, 1.0f / distance);
  if (first != nullptr) *first = add(centre, scale(rotateAbout(u, normal, angle), radius));
  if (second != nullptr) *second = add(centre, scale(rotateAbout(u, normal, -angle), radius));
  return true;
}

void cLineArt::_drawCone(_sSceneManager* manager, const _sVector3d& apex, const _sVector3d& axis, float length,
                         float halfAngle, const _sVector4d* colour) {
  // axis is taken as a unit vector pointing from the apex to the base; it is not normalized here.
  const _sVector3d base = add(apex, scale(axis, length));
  // A length of 2 and a half angle of pi/4 give a base radius of 2.
  const float radius = length * std::tan(halfAngle);
  // Two directions across the axis, from (0, 1, 0), or (1, 0, 0) for an axis along it.
  const float along = dot(axis, _sVector3d{0.0f, 1.0f, 0.0f});
  // along is the cosine between a unit axis and the y axis, so its square is near 1 for both up
  // and down. Crossing with (0, 1, 0) would then give a vector too short to normalize.
  const _sVector3d reference =
      std::fabs(along * along - 1.0f) <= _sMath::EPSILON ? _sVector3d{1.0f, 0.0f, 0.0f} : _sVector3d{0.0f, 1.0f, 0.0f};
  const _sVector3d p = normalize(cross(axis, reference));
  const _sVector3d q = normalize(cross(axis, p));
  ring(manager, base, scale(p, radius), scale(q, radius), colour);
  // The silhouette: the eye's line through the apex meets the base plane at I; the lines go
  // to where the tangents from I touch the base circle.
  const View view = viewOf(manager);
  // The base ring is already out by now, so each early return below leaves a cone shown by its
  // ring alone.
  if (!view.valid) return;
  const _sVector3d toApex = sub(apex, view.eye);
  // With the eye exactly at the apex there is no line to extend to the base plane.
  if (!(lengthSq(toApex) > 0.0f)) return;
  const cArith::cLine line(view.eye, normalize(toApex));
  // The sign does not change which tangent points are found; reversing it would swap first and
  // second.
  const _sVector3d normal = scale(axis, -1.0f);
  const cArith::cPlane plane(base, normal);
  _sVector3d hit{};
  if (!plane.calcIntersection(line, hit)) return;
  _sVector3d first{};
  _sVector3d second{};
  // Fails when the line through the apex lands inside the base circle, that is when the eye looks
  // along the inside of the cone and no side edge forms an outline.
  if (!calcTangentPoints(base, radius, normal, hit, &first, &second)) return;
  segment(manager, apex, first, colour);
  segment(manager, apex, second, colour);
}

void cLineArt::_drawCircle(_sSceneManager* manager, const _sVector3d& centre, float radius, const _sVector3d& normal,
                           const _sVector4d* colour) {
  _sVector3d p{};
  _sVector3d q{};
  // A unit normal along plus or minus y has no cross product with (0, 1, 0), so x is used instead.
  // For (0, 1, 0) this gives q = (0, 0, -1) and p = (1, 0, 0).
  if (normal.y * normal.y >= 1.0f) {
    q = cross(normal, _sVector3d{1.0f, 0.0f, 0.0f});
    p = cross(q, normal);
  } else {
    p = cross(_sVector3d{0.0f, 1.0f, 0.0f}, normal);
    q = cross(normal, p);
  }
  // p and q shrink as the normal nears the y axis, so they are normalized before the radius is
  // applied; otherwise the circle would come out too small.
  ring(manager, centre, scale(normalize(p), radius), scale(normalize(q), radius), colour);
}

// The axes are used as given: radii.x and radii.y are true lengths only for unit axes, and an axis
// of length 2 doubles its radius.
void cLineArt::_drawEllipse(_sSceneManager* manager, const _sVector3d& centre, const _sVector2d& radii,
                            const _sVector3d& axis1, const _sVector3d& axis2, const _sVector4d& colour) {
  ring(manager, centre, scale(axis1, radii.x), scale(axis2, radii.y), &colour);
}

void cLineArt::_drawOvalSphere(_sSceneManager* manager, const _sVector3d& centre, const _sVector3d& radii,
                               const _sVector3d& axisX, const _sVector3d& axisY, const _sVector4d& colour) {
  // Derived from the other two and normalized, so the caller supplies two axes. The three ellipses
  // are the outlines in the XY, XZ and ZY planes, each pairing an axis with its own radius: radii
  // (1, 2, 3) reach 1 along X, 2 along Y and 3 along Z.
  const _sVector3d axisZ = normalize(cross(axisX, axisY));
  _drawEllipse(manager, centre, {radii.x, radii.y}, axisX, axisY, colour);
  _drawEllipse(manager, centre, {radii.x, radii.z}, axisX, axisZ, colour);
  _drawEllipse(manager, centre, {radii.z, radii.y}, axisZ, axisY, colour);
}
