// cPathUtil: the searches (nearest point, foot on a segment, arc, ray pick), the driving
// direction, the local frame and the distances along the path.
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/scene/zirn_camera.h"
#include "game/util/Arith.h"
#include "game/util/Arith_local.h"
#include "game/util/PathUtil.h"

using _sSerial::_sVector3d;
using namespace arith;

namespace {

constexpr float kTiny = 0.00001f;

float clampCosine(float c) {
  if (c < -1.0f) return -1.0f;
  if (c > 1.0f) return 1.0f;
  return c;
}

}  // namespace

namespace {

// The distance term of one axis from q to a box: 0 inside, else to the nearer face. Rounding is
// monotonic, so for every point of the box this is at most the point's own term as the scan
// computes it (fl(p - q) squared), and the sums below keep that order: a block whose bound is
// above the best distance holds no point as near.
float axisGap(float q, float low, float high) {
  const float below = low - q;
  const float above = q - high;
  const float gap = below > above ? below : above;
  return gap > 0.0f ? gap : 0.0f;
}

}  // namespace

int32_t cPathUtil::nearestPoint(const _sVector3d& q, float bound, float& bestSq) const {
  // The answer of a plain scan in index order (the first point of the smallest squared
  // distance below bound), found by visiting the most promising block first and then only the
  // groups and blocks whose box could hold a point as near; of equal distances the smaller
  // index wins, whatever the order of the visits.
  const int32_t blocks = static_cast<int32_t>(aBlockBoxes.size());
  const int32_t groups = static_cast<int32_t>(aGroupBoxes.size());
  float best = bound;
  int32_t bestIndex = -1;
  auto better = [&](float d, int32_t i) {
    if (bestIndex < 0) return d < best;
    return d < best || (d == best && i < bestIndex);
  };
  auto scanBlock = [&](int32_t block) {
    const int32_t first = block * kBlockPoints;
    const int32_t end = slCount - first < kBlockPoints ? slCount : first + kBlockPoints;
    for (int32_t i = first; i < end; ++i) {
      const float dx = aPositionX[i] - q.x;
      const float dy = aPositionY[i] - q.y;
      const float dz = aPositionZ[i] - q.z;
      const float d = dx * dx + dy * dy + dz * dz;  // as distanceSq computes it
      if (better(d, i)) {
        best = d;
        bestIndex = i;
      }
    }
  };
  auto boxBound = [&](const sBlockBox& b) {
    const float gx = axisGap(q.x, b.minX, b.maxX);
    const float gy = axisGap(q.y, b.minY, b.maxY);
    const float gz = axisGap(q.z, b.minZ, b.maxZ);
    return gx * gx + gy * gy + gz * gz;
  };
  // A bound that is not a number (a query that is not one) never skips.
  auto skip = [&](int32_t firstPoint, float lower) {
    if (bestIndex < 0) return lower >= best;
    return lower > best || (lower == best && firstPoint > bestIndex);
  };
  auto groupBlocks = [&](int32_t group, int32_t& first, int32_t& end) {
    first = group * kGroupBlocks;
    end = blocks - first < kGroupBlocks ? blocks : first + kGroupBlocks;
  };

  // A first guess: the nearest block of the nearest group.
  int32_t startBlock = -1;
  {
    int32_t nearestGroup = 0;
    float lowest = std::numeric_limits<float>::infinity();
    for (int32_t g = 0; g < groups; ++g) {
      const float lower = boxBound(aGroupBoxes[g]);
      if (lower < lowest) {
        lowest = lower;
        nearestGroup = g;
      }
    }
    int32_t first = 0;
    int32_t end = 0;
    if (groups > 0) groupBlocks(nearestGroup, first, end);
    lowest = std::numeric_limits<float>::infinity();
    for (int32_t k = first; k < end; ++k) {
      const float lower = boxBound(aBlockBoxes[k]);
      if (lower < lowest) {
        lowest = lower;
        startBlock = k;
      }
    }
    if (startBlock >= 0) scanBlock(startBlock);
  }
  for (int32_t g = 0; g < groups; ++g) {
    int32_t first = 0;
    int32_t end = 0;
    groupBlocks(g, first, end);
    if (skip(first * kBlockPoints, boxBound(aGroupBoxes[g]))) continue;
    for (int32_t k = first; k < end; ++k) {
      if (k == startBlock) continue;
      if (skip(k * kBlockPoints, boxBound(aBlockBoxes[k]))) continue;
      scanBlock(k);
    }
  }
  bestSq = best;
  return bestIndex;
}

int32_t cPathUtil::searchPoint(const _sVector3d& q, int32_t /*unused*/, int32_t step) const {
  if (slCount <= 0) return -1;
  float bestSq = 0.0f;
  const int32_t best = nearestPoint(q, 1000000.0f, bestSq);
  if (best < 0) return -1;
  if (bestSq <= 0.0001f) return best;
  const float ahead = distanceSq(q, getPoint(wrapIndex(static_cast<int64_t>(best) + step)));
  const float behind = distanceSq(q, getPoint(wrapIndex(static_cast<int64_t>(best) - step)));
  if (ahead > behind) return wrapIndex(static_cast<int64_t>(best) - step);
  return best;
}

float cPathUtil::searchPointEx(const _sVector3d& q, int32_t unused) const {
  const int32_t d = searchPoint(q, unused, 1);
  if (d < 0) return -1.0f;
  const _sVector3d a = getPoint(d);
  const _sVector3d v = sub(getPoint(d + 1), a);
  const float vv = lengthSq(v);
  // Two coincident points have no segment to measure along: the foot is the point itself.
  const float u = vv > 0.0f ? dot(sub(q, a), v) / vv : 0.0f;
  return wrapFraction(static_cast<float>(d) + std::fabs(u));
}

float cPathUtil::searchPointByArc(const _sVector3d& q, bool wrap) const {
  if (slCount <= 0) return -1.0f;
  const int32_t last = slCount - 1;
  float bestSq = 0.0f;
  int32_t b = nearestPoint(q, FLT_MAX, bestSq);
  if (b < 0) b = 0;  // every distance beyond the largest float, or not a number
  int32_t h = 0;
  int32_t g = 0;
  if (wrap) {
    h = b - 1;
    g = (b + 1) % slCount;
  } else {
    h = b - 1 < 0 ? 0 : b - 1;
    g = b + 1 > last ? last : b + 1;
  }
  const _sVector3d pb = getPoint(b);
  const int32_t m = dot(sub(getPoint(g), getPoint(h)), sub(q, pb)) > 0.0f ? g : h;
  int32_t o = 2 * b - m;
  int32_t t = 2 * m - b;
  if (!wrap) {
    o = o < 0 ? 0 : (o > last ? last : o);
    t = t < 0 ? 0 : (t > last ? last : t);
  }
  const _sVector3d pm = getPoint(m);

  // The result between b and m; across the seam of a loop the smaller one is raised by the
  // count, so that the result lies between count - 1 and count.
  auto between = [&](float fraction) -> float {
    float fb = static_cast<float>(b);
    float fm = static_cast<float>(m);
    if (wrap && (b - m > 1 || m - b > 1)) {
      if (b < m) {
        fb += static_cast<float>(slCount);
      } else {
        fm += static_cast<float>(slCount);
      }
    }
    return fb + (fm - fb) * fraction;
  };
  auto chord = [&]() -> float {
    const _sVector3d bm = sub(pm, pb);
    const float len = lengthSq(bm);
    if (len > kTiny) return between(dot(bm, sub(q, pb)) / len);
    return static_cast<float>(b);
  };

  _sVector3d tb = sub(pm, getPoint(o));
  _sVector3d tm = sub(getPoint(t), pb);
  if (lengthSq(tb) <= kTiny || lengthSq(tm) <= kTiny) return static_cast<float>(b);
  tb = normalize(tb);
  tm = normalize(tm);
  if (dot(tb, tm) >= 0.998f) return chord();

  const _sVector3d n = cross(tm, tb);
  const _sVector3d nb = cross(n, tb);
  const _sVector3d nm = cross(n, tm);
  if (lengthSq(nb) <= kTiny || lengthSq(nm) <= kTiny) return chord();
  _sVector3d centre{};
  if (!cArith::cPlane(pb, tb).calcIntersection(cArith::cLine(pm, normalize(nm)), centre)) return chord();
  _sVector3d axis = cross(sub(pm, centre), sub(pb, centre));
  axis = lengthSq(axis) <= kTiny ? _sVector3d{0.0f, 1.0f, 0.0f} : normalize(axis);
  _sVector3d projected{};
  if (!cArith::cPlane(centre, axis).calcIntersection(cArith::cLine(q, axis), projected)) return chord();
  const _sVector3d radial = sub(projected, centre);
  if (lengthSq(radial) <= kTiny) return static_cast<float>(b);
  const _sVector3d nbUnit = normalize(nb);
  const float a1 = std::acos(clampCosine(dot(normalize(radial), nbUnit)));
  const float a0 = std::acos(clampCosine(dot(nbUnit, normalize(nm))));
  if (a1 > a0) return chord();
  if (!(a0 > 0.0f)) return static_cast<float>(b);  // no turn to measure on: q lies at b
  return between(a1 / a0);
}

float cPathUtil::searchPointByRay(const _sVector3d& origin, const _sVector3d& direction,
                                  const cArith::cFrustum* frustum, float nearDistance) const {
  if (slCount <= 0) return -1.0f;
  auto offRay = [&](const _sVector3d& p) { return lengthSq(cross(sub(p, origin), direction)); };
  int32_t a = -1;
  float bestSq = FLT_MAX;
  for (int32_t i = 0; i < slCount; ++i) {
    const _sVector3d p = getPoint(i);
    if (frustum != nullptr) {
      if (dot(sub(p, origin), direction) < nearDistance) continue;
      if (!frustum->isInside(p)) continue;
    }
    const float d = offRay(p);
    if (d < bestSq) {
      bestSq = d;
      a = i;
    }
  }
  if (a < 0) return -1.0f;
  const _sVector3d pa = getPoint(a);
  int32_t b = a + 1;
  if (offRay(getPoint(a + 1)) > offRay(getPoint(a - 1))) b = a - 1;
  const _sVector3d ab = sub(getPoint(b), pa);
  const float k = length(ab);
  if (!(k > 0.0f)) return static_cast<float>(a);  // coincident neighbours: no segment to refine on
  float l = 0.0f;
  cArith::cLine(pa, scale(ab, 1.0f / k)).calcDistance(cArith::cLine(origin, direction), &l);
  const float f = l / k;
  float result = (1.0f - f) * static_cast<float>(a) + f * static_cast<float>(b);
  const float n = static_cast<float>(slCount);
  if (!std::isfinite(result)) return static_cast<float>(a);
  if (result < -n || result > 2.0f * n) result = std::fmod(result, n);  // then as the loops below
  while (result < 0.0f) result += n;
  while (result > n) result -= n;
  return result;
}

float cPathUtil::searchPointEx(const _sVector3d& origin, const _sVector3d& direction, const _sCamera* camera,
                               int32_t /*unused*/) const {
  if (camera == nullptr) return searchPointByRay(origin, direction, nullptr, 0.0f);
  cArith::cFrustum frustum;
  frustum.set(camera);
  return searchPointByRay(origin, direction, &frustum, camera->fNear);
}

int32_t cPathUtil::getPathDirection(uint32_t index, const _sVector3d& v, bool wrap) const {
  if (slCount <= 0) return 1;
  if (!wrap) {
    if (index == 0) return 1;
    if (index == static_cast<uint32_t>(slCount - 1)) return -1;
  }
  const int64_t i = index;
  const _sVector3d p = getPoint(wrapIndex(i));
  const _sVector3d e = normalize(sub(getPoint(wrapIndex(i + 1)), p));
  return dot(e, v) > 0.0f ? 1 : -1;
}

void cPathUtil::getPointLocalMatrix(_sSerial::_sMatrix34& out, int32_t index, int32_t step) const {
  const int64_t i = index;
  const _sVector3d a = getPoint(wrapIndex(i - step));
  const _sVector3d b = getPoint(wrapIndex(i + step));
  const _sVector3d p = getPoint(wrapIndex(i));
  const float heading = std::atan2(b.x - a.x, b.z - a.z);
  const float c = std::cos(heading);
  const float s = std::sin(heading);
  out.m[0][0] = c;
  out.m[0][1] = 0.0f;
  out.m[0][2] = s;
  out.m[0][3] = p.x;
  out.m[1][0] = 0.0f;
  out.m[1][1] = 1.0f;
  out.m[1][2] = 0.0f;
  out.m[1][3] = p.y;
  out.m[2][0] = -s;
  out.m[2][1] = 0.0f;
  out.m[2][2] = c;
  out.m[2][3] = p.z;
}

float cPathUtil::getFragment(_sVector3d q, int32_t index) const {
  const _sVector3d a = getPoint(index);
  const _sVector3d ab = sub(getPoint(wrapIndex(static_cast<int64_t>(index) + 1)), a);
  const float len = length(ab);
  if (!(len > 0.0f)) return 0.0f;
  return std::fabs(dot(sub(q, a), ab) / len);
}

float cPathUtil::calcDistance(_sVector3d q1, _sVector3d q2, int32_t i1, int32_t i2) const {
  // The lengths of the segments from point from up to point to.
  auto segments = [&](int64_t from, int64_t to) {
    float sum = 0.0f;
    for (int64_t k = from; k < to; ++k) sum += distance(getPoint(wrapIndex(k)), getPoint(wrapIndex(k + 1)));
    return sum;
  };
  if (i1 == i2) {
    const float f = getFragment(q1, i1) - getFragment(q2, i1);
    return std::fabs(f) < 1.0f ? f * f * f : f;
  }
  if (i1 > i2) return getFragment(q1, i1) - getFragment(q2, i2) + segments(i2, i1);
  return -(getFragment(q2, i2) - getFragment(q1, i1) + segments(i1, i2));
}
