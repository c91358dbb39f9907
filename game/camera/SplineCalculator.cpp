/*
 * Solves for the second derivative at each sample, then turns neighbouring pairs of them into the
 * cubic of the interval between. The slopes at both sides of an interior sample give one equation
 * of a tridiagonal system, which is eliminated downward and solved upward. Times must rise
 * strictly, since each interval length is a divisor.
 */
#include "game/camera/SplineCalculator.h"

#include <cstddef>
#include <type_traits>

namespace {

using Vec = _sSerial::_sVector3d;

// These overloads let calc use one body for float and vector samples.
inline float one(float) { return 1.0f; }
inline Vec one(const Vec&) { return Vec{1.0f, 1.0f, 1.0f}; }
inline float zero(float) { return 0.0f; }
inline Vec zero(const Vec&) { return Vec{0.0f, 0.0f, 0.0f}; }
inline Vec add(const Vec& a, const Vec& b) { return Vec{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline float sub(float a, float b) { return a - b; }
inline Vec sub(const Vec& a, const Vec& b) { return Vec{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float mul(float a, float s) { return a * s; }
inline Vec mul(const Vec& a, float s) { return Vec{a.x * s, a.y * s, a.z * s}; }
inline float div(float a, float s) { return a / s; }
inline Vec div(const Vec& a, float s) { return Vec{a.x / s, a.y / s, a.z / s}; }

}  // namespace

template <class T>
cSplineCalculator<T>::~cSplineCalculator() {
  vSample.clear();
  vSample.shrink_to_fit();
  vFactor.clear();
  vFactor.shrink_to_fit();
}

template <class T>
void cSplineCalculator<T>::calc() {
  const size_t n = vSample.size();
  if (n == 0) return;
  const T unit = one(vSample[0].value);
  const T nothing = zero(vSample[0].value);
  // Without an interior sample there is no system, and tri[rows - 1] below would be out of range.
  if (n <= 2) {
    for (size_t i = 0; i < n; ++i) vFactor.push_back({unit, nothing, nothing, nothing});
    return;
  }

  std::vector<float> h;
  h.reserve(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) h.push_back(vSample[i + 1].fTime - vSample[i].fTime);

  // One row per interior sample k = 1 .. n - 2.
  const size_t rows = n - 2;
  std::vector<sTriDlg> tri;
  tri.reserve(rows);
  for (size_t k = 1; k + 1 < n; ++k) {
    // The row states h[k-1] M[k-1] + 2 (h[k-1] + h[k]) M[k] + h[k] M[k+1] = 6 (slopeAfter -
    // slopeBefore). The end terms drop out because M is 0 there. For values 0, 1, 0 at times 0, 1,
    // 2 it is 4 M = -12, so M = -3.
    const T slopeAfter = div(sub(vSample[k + 1].value, vSample[k].value), h[k]);
    const T slopeBefore = div(sub(vSample[k].value, vSample[k - 1].value), h[k - 1]);
    tri.push_back({k == 1 ? 0.0f : h[k - 1], 2.0f * (h[k - 1] + h[k]), k + 2 == n ? 0.0f : h[k],
                   mul(sub(slopeAfter, slopeBefore), 6.0f)});
  }
  // Thomas algorithm, no pivoting.
  for (size_t r = 0; r + 1 < rows; ++r) {
    sTriDlg& row = tri[r];
    // With positive intervals the diagonal outweighs its neighbours together, so this divisor
    // stays above zero without row swaps.
    const float inv = 1.0f / row.b;
    row.a *= inv;
    row.b *= inv;
    row.c *= inv;
    row.d = mul(row.d, inv);
    sTriDlg& next = tri[r + 1];
    const float na = next.a;
    next.b -= na * row.c;
    next.d = sub(next.d, mul(row.d, na));
    next.a = 0.0f;
  }
  {
    sTriDlg& last = tri[rows - 1];
    const float inv = 1.0f / last.b;
    last.a *= inv;
    last.b *= inv;
    last.c *= inv;
    last.d = mul(last.d, inv);
  }
  // Back-substitution from the last row but one; the test before the decrement keeps the unsigned
  // index from wrapping, and a single row skips the loop.
  for (size_t r = rows - 1; r-- > 0;) {
    tri[r].d = sub(tri[r].d, mul(tri[r + 1].d, tri[r].c));
    tri[r].c = 0.0f;
  }

  // Second derivatives with the natural ends: M_0 = M_{n-1} = 0.
  std::vector<T> m;
  m.reserve(n);
  m.push_back(nothing);
  for (const sTriDlg& row : tri) m.push_back(row.d);
  m.push_back(nothing);

  vFactor.clear();
  vFactor.reserve(n);
  for (size_t i = 0; i + 1 < n; ++i) {
    const T& y0 = vSample[i].value;
    const T& y1 = vSample[i + 1].value;
    const float hi = h[i];
    sFactor f;
    f.a = y0;
    if constexpr (std::is_same_v<T, float>) {
      // In the example above the first interval gets b = 1.5, c = 0, d = -0.5, which reaches 1 at
      // u = 1.
      f.b = (y1 - y0) / hi + hi * (2.0f * m[i] + m[i + 1]) / -6.0f;
      f.c = m[i] * 0.5f;
      f.d = (m[i + 1] - m[i]) / (hi * 6.0f);
    } else {
      const float invH = 1.0f / hi;
      const float invH6 = 1.0f / (hi * 6.0f);
      f.b = sub(mul(sub(y1, y0), invH), mul(add(mul(m[i], 2.0f), m[i + 1]), hi * 0.16666667f));
      f.c = mul(m[i], 0.5f);
      f.d = mul(sub(m[i + 1], m[i]), invH6);
    }
    vFactor.push_back(f);
  }
}

// Another T needs its own line here, because calc is defined only in this source.
template class cSplineCalculator<float>;
template class cSplineCalculator<_sSerial::_sVector3d>;
