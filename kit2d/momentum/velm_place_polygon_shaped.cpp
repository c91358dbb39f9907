// Module 63: the polygon, its spacing and the orientation of its leaves.
#include "kit2d/momentum/velm_place_polygon_shaped.h"

#include <cmath>
#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Computes one position and rotation for the leaf when the window opens and applies them on every
// frame of the window. ExecCalling1st copies the vertex list into _pPoints, choose picks an edge
// and a distance along it, and orient turns the resulting direction into the angles in _rotation.
// The quaternion and matrix helpers serve orient alone. Both choose and orient index _pPoints, so
// the points and _pointCount have to be set before they run.
struct Quaternion {
  float x, y, z, w;
};

// The w component is left out, so it has no effect on the lengths and angles built on this.
float dot(const KfVector& a, const KfVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

KfVector cross(const KfVector& a, const KfVector& b) {
  return KfVector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

KfVector unit(const KfVector& v) {
  KfVector u;
  QetVectorUnit(&u, &v);
  return u;
}

float length(const KfVector& v) { return std::sqrt(dot(v, v)); }

// The shortest-arc turn from a to b; for nearly opposite vectors a half turn about the
// fallback axis when one is given, else about an axis at right angles to a.
Quaternion arc(const KfVector& a, const KfVector& b, const KfVector* fallback) {
  const KfVector ua = unit(a);
  const KfVector ub = unit(b);
  const float d = dot(ua, ub);
  // In this branch s is at least about 0.045, so the divisions stay away from zero. Equal
  // directions give d = 1, s = 2 and the identity; directions at right angles give d = 0, s =
  // 1.414 and w = 0.707, a quarter turn. A NaN also comes this way and carries through to the
  // result.
  if (d >= -0.999f || std::isnan(d)) {
    const float s = std::sqrt((d + 1.0f) * 2.0f);
    const KfVector c = cross(ua, ub);
    return Quaternion{c.x / s, c.y / s, c.z / s, s / 2.0f};
  }
  KfVector axis;
  if (fallback != nullptr) {
    axis = unit(*fallback);
  } else if (std::fabs(dot(ua, KfVector{1.0f, 0.0f, 0.0f, 0.0f})) > 0.999f) {
    axis = KfVector{0.0f, 1.0f, 0.0f, 0.0f};
  } else {
    axis = unit(cross(ua, KfVector{1.0f, 0.0f, 0.0f, 0.0f}));
  }
  // A quaternion holds half the turn, so a half turn takes the sine and cosine of a quarter turn.
  // Dividing by the length keeps the result a unit quaternion.
  const float k = std::sin(1.5707964f) / length(axis);
  return Quaternion{axis.x * k, axis.y * k, axis.z * k, std::cos(1.5707964f)};
}

// q2 q1 (Hamilton).
Quaternion multiply(const Quaternion& q2, const Quaternion& q1) {
  return Quaternion{
      q2.w * q1.x + q2.x * q1.w + q2.y * q1.z - q2.z * q1.y, q2.w * q1.y + q2.y * q1.w + q2.z * q1.x - q2.x * q1.z,
      q2.w * q1.z + q2.z * q1.w + q2.x * q1.y - q2.y * q1.x, q2.w * q1.w - q2.x * q1.x - q2.y * q1.y - q2.z * q1.z};
}

QetMatrix matrixOf(const Quaternion& q) {
  QetMatrix m;
  QetMatrixInit(&m);
  // Cells are stored in rows of four and act on column vectors. The formulas hold for a unit
  // quaternion only; the cells not written here keep what QetMatrixInit gave them.
  m.m[0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  m.m[1] = 2.0f * (q.x * q.y - q.z * q.w);
  m.m[2] = 2.0f * (q.x * q.z + q.y * q.w);
  m.m[4] = 2.0f * (q.x * q.y + q.z * q.w);
  m.m[5] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  m.m[6] = 2.0f * (q.y * q.z - q.x * q.w);
  m.m[8] = 2.0f * (q.x * q.z - q.y * q.w);
  m.m[9] = 2.0f * (q.y * q.z + q.x * q.w);
  m.m[10] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  return m;
}

// v turned by `radians` about a (not normalised): R = c I + (1 - c) a a^T + s [a]x.
KfVector turned(const KfVector& v, const KfVector& a, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float t = 1.0f - c;
  QetMatrix r;
  QetMatrixInit(&r);
  r.m[0] = c + t * a.x * a.x;
  r.m[1] = t * a.x * a.y - s * a.z;
  r.m[2] = t * a.x * a.z + s * a.y;
  r.m[4] = t * a.y * a.x + s * a.z;
  r.m[5] = c + t * a.y * a.y;
  r.m[6] = t * a.y * a.z - s * a.x;
  r.m[8] = t * a.z * a.x - s * a.y;
  r.m[9] = t * a.z * a.y + s * a.x;
  r.m[10] = c + t * a.z * a.z;
  KfVector out = v;
  QetMatrixCalcVector(&out, &r, &v);
  return out;
}

int32_t radiansToAngle(float radians) { return QetTruncToInt32(radians * kQetRadianToAngle); }

}  // namespace

_velmPlacePolygonShaped::_velmPlacePolygonShaped(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

_velkMomBase* _velmPlacePolygonShaped::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmPlacePolygonShaped(t, b, l);
}

bool _velmPlacePolygonShaped::choose(uint32_t leaf, uint32_t leaves, int32_t* edge, float* distance) const {
  // A chain of points has one edge fewer than points; a closed triangle is stored as 4 points and
  // gives 3 edges.
  const int32_t edges = _pointCount - 1;
  auto edgeLength = [this](int32_t k) {
    const KfVector& a = _pPoints[k].position;
    const KfVector& b = _pPoints[k + 1].position;
    return length(KfVector{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f});
  };
  if (_pMomParam.word(4) == 0) {
    float total = 0.0f;
    for (int32_t k = 0; k < edges; ++k) total += edgeLength(k);
    const bool closed = _pMomParam.word(0) != 0;
    // On a closed outline the end is the start again, so the length is shared among all leaves; an
    // open one uses leaves - 1 to put the last leaf on the end. The caller's check for at least 2
    // leaves keeps that divisor above zero.
    float target = static_cast<float>(leaf) * total / static_cast<float>(closed ? leaves : leaves - 1);
    for (int32_t k = 0; k < edges; ++k) {
      const float remaining = target;
      target -= edgeLength(k);
      // A target on a shared vertex belongs to the edge that ends there. On a closed square of
      // side 1 with 4 leaves, leaf 1 has target 1 and lands at distance 1 on edge 0, so it takes
      // the orientation mode of edge 0, not edge 1.
      if (target <= 0.0001f) {
        *edge = k;
        *distance = remaining;
        return true;
      }
    }
    // Rounding left the target beyond the last edge: the leaf goes to its end.
    *edge = edges - 1;
    *distance = edgeLength(edges - 1);
    return true;
  }
  int64_t before = 0;
  for (int32_t k = 0; k < edges; ++k) {
    const int32_t count = _pPoints[k].leafCount;
    // Leaves fill the edges in order, and an edge with count 0 is passed over. With counts 2 and
    // 3, leaf 3 fails on edge 0, then lands on edge 1 at (3 - 2) / 3 of its length. The sums are
    // 64-bit so that large counts do not overflow.
    if (static_cast<int64_t>(leaf) < before + count) {
      if (count <= 0) return false;
      *edge = k;
      *distance = edgeLength(k) * static_cast<float>(static_cast<int64_t>(leaf) - before) / static_cast<float>(count);
      return true;
    }
    before += count;
  }
  return false;
}

void _velmPlacePolygonShaped::orient(int32_t e, KfVector v) {
  static constexpr KfVector kUp[6] = {{10000.0f, 0.0f, 0.0f, 0.0f}, {-10000.0f, 0.0f, 0.0f, 0.0f},
                                      {0.0f, 10000.0f, 0.0f, 0.0f}, {0.0f, -10000.0f, 0.0f, 0.0f},
                                      {0.0f, 0.0f, 10000.0f, 0.0f}, {0.0f, 0.0f, -10000.0f, 0.0f}};
  // The cast turns negative values into large ones, so one comparison rejects both ends of the
  // range.
  const auto upAxis = static_cast<uint32_t>(_pMomParam.wordS32(8));
  if (upAxis > 5) return;
  // This is a point 10000 units from the leaf along the up axis, not a pure direction, so the
  // leaf's own position tilts the side vector and the normal slightly.
  const KfVector f = {_vPosition.x + kUp[upAxis].x, _vPosition.y + kUp[upAxis].y, _vPosition.z + kUp[upAxis].z, 0.0f};
  _vSide = VelmScaled(unit(cross(v, f)), 10.0f);
  const KfVector origin = {0.0f, 0.0f, 0.0f, 0.0f};
  QetCollisionGetPlaneNormal2(&_vNormal, &origin, &_vSide, &v);
  _vNormal.w = 0.0f;
  // A normal this short has no usable direction, so +Y stands in for it.
  if (dot(_vNormal, _vNormal) <= 1.1920929e-07f) {
    _vNormal = KfVector{0.0f, 1.0f, 0.0f, 0.0f};
  } else {
    _vNormal = unit(_vNormal);
  }
  _vNormal = VelmScaled(_vNormal, 10.0f);

  switch (_pPoints[e].orientation) {
    case 1:
      break;
    case 2:
      // The normal has length 10 here, so for a v at right angles to it the quarter turn also
      // makes the result ten times longer: (1, 0, 0) about (0, 10, 0) gives about (0, 0, -10).
      // That does no harm, because arc normalises the vectors it receives.
      v = turned(v, _vNormal, 1.5707964f);
      break;
    case 3:
      v = turned(v, _vNormal, -1.5707964f);
      break;
    default:
      // Other modes leave _rotation at the zero set by ExecCalling1st, so the leaf is moved but
      // not turned.
      return;
  }
  // The turn is built in two parts: q1 carries +Y onto the normal, then a second arc carries the X
  // axis, as q1 left it, onto the cross product of normal and v.
  const Quaternion q1 = arc(KfVector{0.0f, 1.0f, 0.0f, 0.0f}, _vNormal, nullptr);
  KfVector xAxis;
  const QetMatrix m1 = matrixOf(q1);
  const KfVector unitX = {1.0f, 0.0f, 0.0f, 0.0f};
  QetMatrixCalcVector(&xAxis, &m1, &unitX);
  const KfVector w = cross(_vNormal, v);
  // In the product q1 acts first. The fallback axis v is at right angles to w, as a half turn
  // between opposite vectors requires.
  const Quaternion q = multiply(arc(xAxis, w, &v), q1);
  const QetMatrix m = matrixOf(q);
  const float* a = m.m;
  // Read back as angles applied M Rz Ry Rx, these give the inverse of q's turn (the transpose
  // of its matrix), as the kit always did.
  const float h = std::sqrt(a[0] * a[0] + a[1] * a[1]);
  // When h is near zero the middle angle is about a quarter turn and the X and Z angles can no
  // longer be told apart, so the other branch fixes Z at 0 and puts the whole turn into X.
  if (h > 1.9073486e-6f) {
    _rotation = QetRotation{radiansToAngle(std::atan2(a[6], a[10])), radiansToAngle(std::atan2(-a[2], h)),
                            radiansToAngle(std::atan2(a[1], a[0]))};
  } else {
    _rotation = QetRotation{radiansToAngle(std::atan2(-a[9], a[5])), radiansToAngle(std::atan2(-a[2], h)), 0};
  }
}

void _velmPlacePolygonShaped::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this) || _pLeafStatus == nullptr) return;
  _pPoints.reset();
  _pointCount = 0;
  const uint32_t n = _pLeafStatus->madeCount;
  const uint32_t i = _pLeafStatus->madeIndex;
  if (n < 2) return;
  const VelkRecordList vertices(_pMomParam, 12);
  const uint32_t count = vertices.count();
  const bool closed = _pMomParam.word(0) != 0;
  if (count < (closed ? 3u : 2u)) return;
  const uint32_t points = closed ? count + 1 : count;
  _pPoints.reset(new (std::nothrow) Point[points]);
  if (_pPoints == nullptr) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  for (uint32_t k = 0; k < points; ++k) {
    // The extra point of a closed polygon reads record 0 again, which gives the closing edge its
    // end.
    _pVertex = vertices.record(k < count ? k : 0, kVertexBytes);
    _pPoints[k] = Point{VelmBlockVector(_pVertex, 0), _pVertex.wordS32(12), _pVertex.wordS32(16)};
  }
  _pointCount = static_cast<int32_t>(points);

  int32_t e = 0;
  float t = 0.0f;
  _vPosition = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
  _rotation = QetRotation{0, 0, 0};
  if (!choose(i, n, &e, &t)) return;
  const KfVector& from = _pPoints[e].position;
  const KfVector& to = _pPoints[e + 1].position;
  const KfVector dir = unit(KfVector{to.x - from.x, to.y - from.y, to.z - from.z, 0.0f});
  // A leaf that would sit on a vertex goes 0.1 along the edge.
  const KfVector v = VelmScaled(dir, t >= 0.0001f ? t : 0.1f);
  // The fallback length of 0.1 also keeps v from being zero, which matters because orient takes
  // its directions from v.
  _vPosition = KfVector{from.x + v.x, from.y + v.y, from.z + v.z, 0.0f};
  // orient reads _vPosition, so the position has to be stored before this call.
  orient(e, v);
}

void _velmPlacePolygonShaped::ExecCallingNow(QetMatrix* m, float) {
  if (VelmInert(*this) || m == nullptr) return;
  // Moving before turning keeps the offset in the leaf's unturned axes; the other order would
  // swing the offset round with the rotation.
  QetMatrixTranslate(m, &_vPosition);
  QetMatrixRotate(m, &_rotation);
}
