// The shadow light's fit and the shadow clippers.
#include "game/renderer/ShadowLight.h"

#include <cmath>
#include <cstring>

#include "engine/database/zirn_shapde_header.h"
#include "game/renderer/RendererUtility.h"
#include "game/renderer/ShaderDriver_local.h"
#include "game/util/Arith.h"

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

namespace {

// Single-precision machine epsilon, compared below with the squared length of L x V. For unit
// vectors that is the squared sine of their angle, so light and view count as parallel below about
// 0.02 degrees.
constexpr float kFloatEpsilon = 1.1920929e-7f;

_sVector3d sub(const _sVector3d& a, const _sVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
_sVector3d add(const _sVector3d& a, const _sVector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
_sVector3d scale(const _sVector3d& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(const _sVector3d& a, const _sVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
_sVector3d cross(const _sVector3d& a, const _sVector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector comes back unchanged instead of being divided by its zero length.
_sVector3d normalise(const _sVector3d& a) {
  const float l = std::sqrt(dot(a, a));
  return l > 0.0f ? scale(a, 1.0f / l) : a;
}

// The look-at frame of the engine's camera: z from the target to the eye, x = up x z, y = z x x;
// a zero up is the Y axis.
_sMatrix34 lookAt(const _sVector3d& eye, const _sVector3d& target, _sVector3d up) {
  if (up.x == 0.0f && up.y == 0.0f && up.z == 0.0f) up = {0.0f, 1.0f, 0.0f};
  const _sVector3d z = normalise(sub(eye, target));
  const _sVector3d x = normalise(cross(up, z));
  const _sVector3d y = cross(z, x);
  const _sVector3d* axes[3] = {&x, &y, &z};
  _sMatrix34 m;
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = axes[r]->x;
    m.m[r][1] = axes[r]->y;
    m.m[r][2] = axes[r]->z;
    // Moves the eye to the origin. With the eye at (0, 0, 5), the target at the origin and Y up,
    // the axes are the world's and the target lands at z = -5: what lies ahead has negative z.
    m.m[r][3] = -dot(*axes[r], eye);
  }
  return m;
}

// Matrices here multiply column vectors, so a translation sits in the last column and a factor put
// on the left acts after those on its right.
_sMatrix44 rows(const float (&r)[4][4]) {
  _sMatrix44 m;
  std::memcpy(m.m, r, sizeof r);
  return m;
}

_sMatrix44 translation(float x, float y, float z) {
  const float r[4][4] = {{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}, {0, 0, 0, 1}};
  return rows(r);
}

_sMatrix44 scaling(float x, float y, float z) {
  const float r[4][4] = {{x, 0, 0, 0}, {0, y, 0, 0}, {0, 0, z, 0}, {0, 0, 0, 1}};
  return rows(r);
}

// The projection that draws nothing: every point lands at the origin.
_sMatrix44 degenerate() {
  const float r[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}};
  return rows(r);
}

// m x p for p = (x, y, z, w), divided by the result's w.
_sVector3d project(const _sMatrix44& m, const _sVector4d& p) {
  // Needs a non-zero w in the result. The warp ensures this for its points by shifting them to y
  // >= 1 before y becomes w.
  float q[4];
  for (int r = 0; r < 4; ++r) q[r] = m.m[r][0] * p.x + m.m[r][1] * p.y + m.m[r][2] * p.z + m.m[r][3] * p.w;
  return {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
}

}  // namespace

// Clippers ----------------------------------------------------------------------------------

cShadowClipper::cShadowClipper() : pLocalPoints(nullptr), pointCount(0), pMatrix(nullptr), pWorldPoints(nullptr) {}

// Frees nothing: the owner calls destroy before deleting, as the point arrays would otherwise be
// lost.
cShadowClipper::~cShadowClipper() {}

// Appends to the points already there, so a clipper used again needs destroy first. The matrix is
// borrowed and read at each update, so it must outlive its use here.
void cShadowClipper::initialize(_sSerial::_sShapeHeader* header, _sMatrix34* matrix) {
  pMatrix = matrix;
  appendClipper(header);
}

void cShadowClipper::initialize(const _sVector3d& center, const _sVector3d& size, _sMatrix34* matrix) {
  pMatrix = matrix;
  appendBox(center, scale(size, 0.5f));
}

void cShadowClipper::appendClipper(_sSerial::_sShapeHeader* header) {
  if (header == nullptr) return;
  _sVector3d center = header->BBoxCenter;
  _sVector3d half = scale(header->BBoxSize, 0.5f);
  // The sphere replaces the box only when no axis has extent. A flat box with half sizes (2, 0, 3)
  // stays a box; a sphere of radius 1.5 becomes a cube with half size 1.5.
  if (half.x <= 0.0f && half.y <= 0.0f && half.z <= 0.0f) {
    center = {header->BSphere.x, header->BSphere.y, header->BSphere.z};
    half = {header->BSphere.w, header->BSphere.w, header->BSphere.w};
  }
  appendBox(center, half);
}

// Grows both arrays by eight corners. The old local points are copied before their array is
// deleted, and the world points equal the local ones until the next update. The corners serve as a
// plain point set, except that the fit takes point 0 as its reference for the near plane test.
void cShadowClipper::appendBox(const _sVector3d& c, const _sVector3d& e) {
  const uint32_t count = pointCount + 8;
  auto* local = new _sVector3d[count];
  for (uint32_t i = 0; i < pointCount; ++i) local[i] = pLocalPoints[i];
  const _sVector3d corners[8] = {
      {c.x - e.x, c.y - e.y, c.z - e.z}, {c.x - e.x, c.y + e.y, c.z - e.z}, {c.x + e.x, c.y + e.y, c.z - e.z},
      {c.x + e.x, c.y - e.y, c.z - e.z}, {c.x + e.x, c.y - e.y, c.z + e.z}, {c.x + e.x, c.y + e.y, c.z + e.z},
      {c.x - e.x, c.y + e.y, c.z + e.z}, {c.x - e.x, c.y - e.y, c.z + e.z},
  };
  for (uint32_t i = 0; i < 8; ++i) local[pointCount + i] = corners[i];
  delete[] pLocalPoints;
  delete[] pWorldPoints;
  pLocalPoints = local;
  pWorldPoints = new _sVector3d[count];
  for (uint32_t i = 0; i < count; ++i) pWorldPoints[i] = local[i];
  pointCount = count;
}

void cShadowClipper::update() {
  for (uint32_t i = 0; i < pointCount; ++i) {
    const _sVector3d& p = pLocalPoints[i];
    if (pMatrix == nullptr) {
      pWorldPoints[i] = p;
      continue;
    }
    const _sMatrix34& m = *pMatrix;
    pWorldPoints[i] = {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
                       m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
                       m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
  }
}

// Leaves pMatrix in place but resets the arrays and the count, so the clipper can be filled again
// and a second call does no harm.
void cShadowClipper::destroy() {
  delete[] pLocalPoints;
  delete[] pWorldPoints;
  pLocalPoints = nullptr;
  pWorldPoints = nullptr;
  pointCount = 0;
}

// Light -------------------------------------------------------------------------------------

_sMatrix44 cShadowLight::s_m4Proj2ShadowMap =
    rows({{0.5f, 0, 0, 0.5f}, {0, 0.5f, 0, 0.5f}, {0, 0, 1, 0}, {0, 0, 0, 1}});
// Both matrices take x and y from [-1, 1] to [0, 1]. This one does the same to z, so -1 gives 0
// and 1 gives 1, while the one above passes z through.
_sMatrix44 cShadowLight::s_m4Proj2ShadowMap_CorrectDepth =
    rows({{0.5f, 0, 0, 0.5f}, {0, 0.5f, 0, 0.5f}, {0, 0, 0.5f, 0.5f}, {0, 0, 0, 1}});

cShadowLight::cShadowLight()
    : pClippers(nullptr),
      clipperCapacity(0),
      clipperCount(0),
      pPoints(nullptr),
      pointCapacity(0),
      pointCount(0),
      m4World2ShadowMap(_sMatrix44::unit),
      m4World2ShadowMapCorrectDepth(_sMatrix44::unit),
      fMapWidth(512.0f),
      fMapHeight(512.0f),
      fDistanceToNear(1.0f) {}

cShadowLight::~cShadowLight() { destroy(); }

// Starts with destroy so that a repeated call does not leak the old tables. A box takes eight
// points, so maxPoints needs eight times the number of casters to be kept.
void cShadowLight::initialize(unsigned long maxClippers, unsigned long maxPoints) {
  destroy();
  pClippers = new cShadowClipper*[maxClippers];
  clipperCapacity = maxClippers;
  pPoints = new _sVector4d[maxPoints];
  pointCapacity = maxPoints;
  clipperCount = 0;
  pointCount = 0;
  projectedPoints.clear();
  projectedPoints.reserve(maxPoints);
}

// Deletes the table of pointers, not the clippers, which belong to whoever added them.
void cShadowLight::destroy() {
  delete[] pClippers;
  delete[] pPoints;
  pClippers = nullptr;
  pPoints = nullptr;
  clipperCapacity = clipperCount = 0;
  pointCapacity = pointCount = 0;
}

// Both sizes must exceed 2: the crop scales by (size - 2) / size, which is zero or negative
// otherwise.
void cShadowLight::setMapSize(unsigned long width, unsigned long height) {
  fMapWidth = static_cast<float>(width);
  fMapHeight = static_cast<float>(height);
}

// The pointer is stored as it is, so the clipper must stay alive until the list is cleared. Adding
// one twice uses two entries.
unsigned long cShadowLight::addClipper(cShadowClipper* clipper) {
  if (clipperCount < clipperCapacity) pClippers[clipperCount++] = clipper;
  return clipperCount;
}

cShadowClipper* cShadowLight::getAddedClipper(unsigned long index) const {
  return index < clipperCount ? pClippers[index] : nullptr;
}

// The fit has to come first, since both map matrices are built from the projection and view it
// leaves behind. The list is emptied last because the fit reads it.
void cShadowLight::update(const _sCamera* viewCamera, bool clearClippers, float depthOffset) {
  applyLightSpacePerspective(fDistanceToNear, viewCamera, *this);
  _sMatrix44 vp;
  vp.setMul(mtxProjection, mtxView);
  m4World2ShadowMapCorrectDepth.setMul(s_m4Proj2ShadowMap_CorrectDepth, vp);
  m4World2ShadowMap.setMul(s_m4Proj2ShadowMap, vp);
  // Added before the division by w, so in a warped map the shift shrinks as w grows: an offset of
  // 0.002 at w = 4 moves the depth by 0.0005.
  m4World2ShadowMapCorrectDepth.m[2][3] += depthOffset;
  m4World2ShadowMap.m[2][3] += depthOffset;
  if (clearClippers) clipperCount = 0;
}

// Gathers the caster points, then either warps the light's space before cropping or crops
// directly. The direct paths start from the view and projection the light holds on entry; the warp
// replaces both. Without usable casters only the projection changes, to the degenerate one.
void cShadowLight::applyLightSpacePerspective(float x, const _sCamera* viewCamera, _sCamera& light) {
  // 1.
  if (clipperCount == 0 || viewCamera == nullptr) {
    light.mtxProjection = degenerate();
    return;
  }
  // 2. The faces of the view frustum that face the light.
  pointCount = 0;
  const _sVector3d L = light.vDirection;
  const _sVector3d V = viewCamera->vDirection;
  const _sVector3d E = viewCamera->vPosition;
  _sVector3d corner[8];
  cRendererUtility::calcFrustumPos(viewCamera->mtxView, E, viewCamera->fFovY, viewCamera->fNear, viewCamera->fFar,
                                   viewCamera->fAspect, corner);
  // The corner order of a face sets the direction of its plane normal, which the sign test below
  // depends on.
  static const int kFaces[6][4] = {{1, 5, 7, 3}, {0, 2, 6, 4}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  cArith::cQuadrangle faces[6];
  int faceCount = 0;
  for (const auto& f : kFaces) {
    cArith::cQuadrangle& q = faces[faceCount];
    q.set(corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]]);
    // A slot is kept only when the count advances; otherwise the next face overwrites it. The kept
    // faces thus fill the front of the array.
    if (dot(q.plane.vNormal, L) < 0.0f) ++faceCount;
  }
  // 3.
  const _sVector3d nearPoint = add(E, scale(V, viewCamera->fNear));
  // 4. The casters whose light lines cross a light-facing face.
  bool straddles = false;
  const _sVector3d lineDirection = normalise(L);
  for (unsigned long c = 0; c < clipperCount; ++c) {
    cShadowClipper* clipper = pClippers[c];
    // Empty clippers are skipped here because the near plane test below reads world point 0.
    if (clipper == nullptr || clipper->pointCount == 0) continue;
    clipper->update();
    bool casts = false;
    for (uint32_t i = 0; i < clipper->pointCount && !casts; ++i) {
      const cArith::cLine line(clipper->pWorldPoints[i], lineDirection);
      for (int f = 0; f < faceCount && !casts; ++f) {
        _sVector3d hit;
        casts = faces[f].calcIntersection(line, hit);
      }
    }
    if (!casts) continue;
    // Once one corner's line hits, all corners of the box are stored, not just the one that hit.
    // The capacity can cut a box short: with room for 20 points, the third box adds four.
    for (uint32_t i = 0; i < clipper->pointCount && pointCount < pointCapacity; ++i) {
      const _sVector3d& p = clipper->pWorldPoints[i];
      pPoints[pointCount++] = {p.x, p.y, p.z, 1.0f};
    }
    if (!straddles) {
      // Signed distances to the near plane along the view direction. Distances 2 and -1 multiply
      // to -2, so the box lies on both sides; a corner exactly on the plane gives 0 and does not
      // count.
      const float first = dot(sub(clipper->pWorldPoints[0], nearPoint), V);
      for (uint32_t k = 1; k < clipper->pointCount && !straddles; ++k) {
        straddles = dot(sub(clipper->pWorldPoints[k], nearPoint), V) * first < 0.0f;
      }
    }
  }
  // 5.
  if (pointCount == 0) {
    light.mtxProjection = degenerate();
    return;
  }
  // 6.
  const _sVector3d lxv = cross(L, V);
  if (straddles || dot(lxv, lxv) <= kFloatEpsilon) {
    clipShadowMap(pPoints, pointCount, light);
    return;
  }
  // 7.1.
  const _sVector3d u = normalise(cross(lxv, L));
  // The cosine of the angle between view and light, which holds only if both directions have unit
  // length. The parallel case has already left, so sinGamma is not zero in the divisions below.
  const float vl = dot(V, L);
  const float sinGamma = std::sqrt(1.0f - vl * vl);
  // 7.2. The points' depth range seen along u.
  const _sMatrix34 frame = lookAt(E, add(E, L), u);
  // Equal to u, the part of the view direction perpendicular to the light, so t measures how far a
  // point lies from the eye along it.
  const _sVector3d yAxis = {frame.m[1][0], frame.m[1][1], frame.m[1][2]};
  float tMin = 0.0f, tMax = 0.0f;
  for (unsigned long i = 0; i < pointCount; ++i) {
    const float t = dot(yAxis, sub({pPoints[i].x, pPoints[i].y, pPoints[i].z}, E));
    if (i == 0 || t < tMin) tMin = t;
    if (i == 0 || t > tMax) tMax = t;
  }
  const float d = std::fabs(tMax - tMin);
  // A warp needs depth: with none the perspective's far and near coincide.
  if (!(d > 0.0f)) {
    clipShadowMap(pPoints, pointCount, light);
    return;
  }
  // 7.3.
  const float zn = x / sinGamma;
  // Sets the warp's strength: a small n bends the space strongly, a large one hardly at all. For x
  // = 1, sinGamma = 1 and d = 8, zn is 1 and n = 1 + sqrt(9) = 4, which makes f = 12.
  const float n = static_cast<float>((zn + std::sqrt(static_cast<double>((sinGamma * d + zn) * zn))) /
                                     static_cast<double>(sinGamma));
  const float f = n + d;
  // 7.4, 7.5.
  const _sVector3d q = sub(E, scale(u, n - x));
  _sMatrix34 m = lookAt(q, add(q, L), u);
  float minY = 0.0f;
  for (unsigned long i = 0; i < pointCount; ++i) {
    const _sVector4d& p = pPoints[i];
    const float y = m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3];
    if (i == 0 || y < minY) minY = y;
  }
  // Shifts the points so that the smallest y is 1. As y becomes w in the projection, no stored
  // point is divided by zero or by a negative number.
  m.m[1][3] += 1.0f - minY;
  // 7.6. A perspective along y, w = y.
  light.mtxView = m;
  // With n = 4 and f = 12 the y row is 2y - 12, so after division y = 4 gives -1 and y = 12 gives
  // 1. Points outside that range are fine, because the crop rescales whatever comes out.
  const float r[4][4] = {{1, 0, 0, 0}, {0, (n + f) / (f - n), 0, -2.0f * f * n / (f - n)}, {0, 0, -1, 0}, {0, 1, 0, 0}};
  light.mtxProjection = rows(r);
  const _sVector4d& last = pPoints[pointCount - 1];
  light.vPosition = {last.x, last.y, last.z};
  // 7.7.
  clipShadowMap(pPoints, pointCount, light);
}

// Collects the whole world-to-map transform in a: projection, scaling, turn and crop. The final
// projection is a times the inverse view, so multiplying it by the view gives a again. With no
// points the light stays untouched.
void cShadowLight::clipShadowMap(const _sVector4d* points, unsigned long count, _sCamera& light) {
  if (points == nullptr || count == 0) return;
  const float W = fMapWidth, H = fMapHeight;
  // 1.
  _sMatrix44 a;
  a.setMul(light.mtxProjection, light.mtxView);
  projectedPoints.clear();
  float meanX = 0.0f, meanY = 0.0f;
  for (unsigned long i = 0; i < count; ++i) {
    projectedPoints.push_back(project(a, points[i]));
    meanX += projectedPoints.back().x;
    meanY += projectedPoints.back().y;
  }
  // 2.
  const float n = static_cast<float>(count);
  meanX /= n;
  meanY /= n;
  // Starting at the mean is sound because it lies between the extremes and so does not widen the
  // range.
  float minX = meanX, maxX = meanX, minY = meanY, maxY = meanY;
  for (const _sVector3d& p : projectedPoints) {
    minX = std::fmin(minX, p.x);
    maxX = std::fmax(maxX, p.x);
    minY = std::fmin(minY, p.y);
    maxY = std::fmax(maxY, p.y);
  }
  // Brings both axes to unit extent so that neither dominates the covariance; an axis without
  // extent gets scale 1 instead of a division by zero.
  const float sx = maxX - minX > 0.0f ? 1.0f / (maxX - minX) : 1.0f;
  const float sy = maxY - minY > 0.0f ? 1.0f / (maxY - minY) : 1.0f;
  const float cx = (minX + maxX) / 2.0f, cy = (minY + maxY) / 2.0f;
  // 3.
  float sxx = 0.0f, syy = 0.0f, sxy = 0.0f;
  for (const _sVector3d& p : projectedPoints) {
    const float pa = sx * (p.x - meanX), pb = sy * (p.y - meanY);
    sxx += pa * pa;
    syy += pb * pb;
    sxy += pa * pb;
  }
  sxx /= n;
  syy /= n;
  sxy /= n;
  // Discriminant of the covariance matrix's eigenvalue equation. It equals (sxx - syy)^2 + 4
  // sxy^2, so it is not negative apart from rounding.
  const float disc = (sxx + syy) * (sxx + syy) - 4.0f * (sxx * syy - sxy * sxy);
  // 4.
  a = translation(-cx, -cy, 0.0f) * a;
  a = scaling(sx, sy, 1.0f) * a;
  // Together with the two steps above this gives sx * (x - meanX), the same values the covariance
  // used. For a range of 0 to 10 with mean 4, x = 10 becomes 0.5, then 0.6.
  a = translation(-(meanX - cx) * sx, -(meanY - cy) * sy, 0.0f) * a;
  // 5. The main axis onto x.
  float angle = 0.0f;
  // Zero covariance means the axes are already principal, and it would divide by zero below.
  if (sxy * sxy > 0.0f) {
    const float root = static_cast<float>(std::sqrt(static_cast<double>(disc)));
    // The larger eigenvalue gives the main axis, and the angle is minus its slope's. For sxx = syy
    // = 0.1 and sxy = 0.05 the eigenvalue is 0.15 and the slope 1, so the points turn by -45
    // degrees.
    angle = std::atan(-(((sxx + syy) + root) / 2.0f - sxx) / sxy);
  }
  const float c = std::cos(angle), s = std::sin(angle);
  const float rot[4][4] = {{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  a = rows(rot) * a;
  // 6.
  _sVector3d lo = {0, 0, 0}, hi = {0, 0, 0};
  // Measured again from the original points through the full transform, since the turn changes the
  // extents.
  for (unsigned long i = 0; i < count; ++i) {
    const _sVector3d p = project(a, points[i]);
    if (i == 0) {
      lo = hi = p;
      continue;
    }
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
  }
  // 7. One texel of border on each side; an axis without extent keeps its scale.
  a = translation(-(lo.x + hi.x) / 2.0f, -(lo.y + hi.y) / 2.0f, -lo.z) * a;
  const float ex = hi.x - lo.x, ey = hi.y - lo.y, ez = hi.z - lo.z;
  // For W = 512 the points span plus or minus 510/512, which is texels 1 to 511 of the map. Depth
  // was moved to start at 0, so its scale brings the farthest point to 1.
  a = scaling(ex > 0.0f ? 2.0f / ex * (W - 2.0f) / W : 1.0f, ey > 0.0f ? 2.0f / ey * (H - 2.0f) / H : 1.0f,
              ez > 0.0f ? 1.0f / ez : 1.0f) *
      a;
  // 8.
  light.mtxProjection = a * shader_driver::inverseOfView(light.mtxView);
}
