// The maths layer's curves: the Kochanek-Bartels spline's tangents, clamps, easing and wrap,
// its refusal of curves it cannot make, and the Bezier, Hermite and Neville formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit2d/math/qet_interpolation.h"

namespace {

using Key = QetInterpolationKBSpline::Key;

Key key(float time, float x, float y, float z, float tension = 0.0f, float easeIn = 0.0f, float easeOut = 0.0f) {
  Key k{};
  QetInterpolationKBSpline::SetKey(k, time, x, y, z, tension, 0.0f, 0.0f, easeIn, easeOut);
  return k;
}

KfVector at(const QetInterpolationKBSpline& s, float time) {
  KfVector v{0.0f, 0.0f, 0.0f, 42.0f};
  s.GetPosition(v, time);
  return v;
}

// The cubic Hermite point between p and q with tangents tp, tq at u.
float hermite(float p, float q, float tp, float tq, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return (2 * u3 - 3 * u2 + 1) * p + (-2 * u3 + 3 * u2) * q + (u3 - 2 * u2 + u) * tp + (u3 - u2) * tq;
}

}  // namespace

TEST(QetSplineTwoKeys, GoesThroughTheMidpointAndStopsJustBeforeTheEnd) {
  const Key keys[2] = {key(0.0f, 0.0f, 10.0f, -4.0f), key(10.0f, 20.0f, 30.0f, 4.0f)};
  QetInterpolationKBSpline s(keys, 2);
  ASSERT_EQ(s.GetState(), 1);
  EXPECT_EQ(s._uId, QetInterpolationKBSpline::kIdSpline);
  // Both tangents are the chord.
  EXPECT_EQ(s._pKeys[0].tangentOut[0], 20.0f);
  EXPECT_EQ(s._pKeys[1].tangentIn[1], 20.0f);
  const KfVector mid = at(s, 5.0f);
  EXPECT_FLOAT_EQ(mid.x, 10.0f);
  EXPECT_FLOAT_EQ(mid.y, 20.0f);
  EXPECT_NEAR(mid.z, 0.0f, 1e-6f);
  EXPECT_EQ(mid.w, 42.0f);
  // At the end time the point 0.0001 before it.
  const float u = (10.0f - 0.0001f) / 10.0f;
  const KfVector end = at(s, 10.0f);
  EXPECT_FLOAT_EQ(end.x, hermite(0.0f, 20.0f, 20.0f, 20.0f, u));
  EXPECT_LT(end.x, 20.0f);
  const KfVector late = at(s, 500.0f);
  EXPECT_EQ(late.x, end.x);
  // Before the start: the first key.
  const KfVector early = at(s, -3.0f);
  EXPECT_EQ(early.x, 0.0f);
  EXPECT_EQ(early.y, 10.0f);
  EXPECT_EQ(early.z, -4.0f);
  // The keys are the spline's own copy.
  float x = 0, y = 0, z = 0;
  s.GetPosition(x, y, z, 5.0f);
  EXPECT_FLOAT_EQ(x, 10.0f);
}

TEST(QetSplineTangents, TensionOneStopsTheCurveAtItsKey) {
  const Key keys[3] = {key(0.0f, 0.0f, 0.0f, 0.0f), key(10.0f, 10.0f, 5.0f, 0.0f, 1.0f), key(20.0f, 0.0f, 10.0f, 0.0f)};
  QetInterpolationKBSpline s(keys, 3);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(s._pKeys[1].tangentIn[c], 0.0f);
    EXPECT_EQ(s._pKeys[1].tangentOut[c], 0.0f);
  }
  const KfVector k = at(s, 10.0f);
  EXPECT_FLOAT_EQ(k.x, 10.0f);
  // A standstill: a small step either side moves by the square of the step, not the step.
  const KfVector before = at(s, 9.9f);
  const KfVector after = at(s, 10.1f);
  EXPECT_LT(std::fabs(before.x - 10.0f), 0.01f);
  EXPECT_LT(std::fabs(after.x - 10.0f), 0.01f);
  // Without tension the middle key has the usual tangent: half the chord of its neighbours,
  // scaled by the time factor 1 (equal intervals).
  Key loose[3] = {keys[0], keys[1], keys[2]};
  loose[1].tension = 0.0f;
  QetInterpolationKBSpline t(loose, 3);
  EXPECT_FLOAT_EQ(t._pKeys[1].tangentIn[1], 5.0f);
  EXPECT_FLOAT_EQ(t._pKeys[1].tangentOut[1], 5.0f);
  EXPECT_FLOAT_EQ(t._pKeys[1].tangentIn[0], 0.0f);
  // The open ends: f = 0.25 - 10 / 40 = 0, so key 0's tangent is 1.5 (P1 - P0 - D/2) + D/2.
  EXPECT_FLOAT_EQ(t._pKeys[0].tangentOut[0], 1.5f * 10.0f);
  EXPECT_FLOAT_EQ(t._pKeys[0].tangentOut[1], 1.5f * (5.0f - 5.0f) + 5.0f);
  EXPECT_FLOAT_EQ(t._pKeys[2].tangentIn[0], 1.5f * (0.0f - 10.0f));
}

TEST(QetSplineTangents, ClosedEndsTakeTheirNeighboursAcrossTheSeam) {
  // A loop: the last key is the first point again.
  const Key keys[4] = {key(0.0f, 0.0f, 0.0f, 0.0f), key(10.0f, 10.0f, 0.0f, 0.0f), key(20.0f, 10.0f, 10.0f, 0.0f),
                       key(30.0f, 0.0f, 0.0f, 0.0f)};
  QetInterpolationKBSpline s(keys, 4);
  s._closed = 1;
  s.calcPositionDerivs();
  // Key 0 and the last key: previous key n-2 (10, 10), next key 1 (10, 0): Din = P - (10, 10),
  // Dout = (10, 0) - P, and the time factors 10 / 20 after the wrap.
  for (uint32_t k : {0u, 3u}) {
    EXPECT_FLOAT_EQ(s._pKeys[k].tangentIn[0], 0.5f * ((0.0f - 10.0f) + (10.0f - 0.0f)));
    EXPECT_FLOAT_EQ(s._pKeys[k].tangentIn[1], 0.5f * ((0.0f - 10.0f) + (0.0f - 0.0f)));
    EXPECT_FLOAT_EQ(s._pKeys[k].tangentOut[1], s._pKeys[k].tangentIn[1]);
  }
}

TEST(QetSplineEase, SlowsBothEndsAndScalesLargeEases) {
  struct Case {
    float u, a, b, out;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 0.5f, 0.5f},   // k = 1
      {0.25f, 0.5f, 0.5f, 0.125f},
      {0.5f, 0.8f, 0.8f, 0.5f},   // scaled to 0.5, 0.5
      {0.25f, 0.8f, 0.8f, 0.125f},
      {0.3f, 0.0f, 0.0f, 0.3f},   // no easing
      {0.5f, 0.25f, 0.0f, (1.0f / 1.75f) * (2 * 0.5f - 0.25f)},
      {0.9f, 0.0f, 0.25f, 1.0f - (1.0f / 1.75f / 0.25f) * 0.01f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(QetInterpolationKBSpline::Ease(c.u, c.a, c.b), c.out) << c.u;
  // Eased keys slow the segment between them: at u = 0.25 the eased parameter is 0.125.
  const Key keys[2] = {key(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f), key(8.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f)};
  QetInterpolationKBSpline s(keys, 2);
  EXPECT_FLOAT_EQ(at(s, 2.0f).x, hermite(0.0f, 8.0f, 8.0f, 8.0f, 0.125f));
}

TEST(QetSplineRepeat, WrapsTimeAfterThePullBeforeTheEnd) {
  const Key keys[3] = {key(0.0f, 0.0f, 0.0f, 0.0f), key(10.0f, 10.0f, 3.0f, 0.0f), key(20.0f, 0.0f, 9.0f, 0.0f)};
  QetInterpolationKBSpline open(keys, 3);
  QetInterpolationKBSpline repeat(keys, 3);
  repeat._repeat = 1;
  EXPECT_EQ(at(repeat, 15.0f).x, at(open, 15.0f).x);
  EXPECT_EQ(at(repeat, 25.0f).x, at(open, 19.9999f).x);
  EXPECT_EQ(at(repeat, 25.0f).y, at(open, 20.0f).y);
}

TEST(QetSplineRefusal, NeedsTwoKeysAndGivesTheOriginWithout) {
  const Key keys[2] = {key(0.0f, 1.0f, 2.0f, 3.0f), key(4.0f, 5.0f, 6.0f, 7.0f)};
  QetInterpolationKBSpline s;
  EXPECT_EQ(s.GetState(), 0);
  EXPECT_EQ(at(s, 1.0f).x, 0.0f);
  ASSERT_EQ(s.Create(keys, 2), 1);
  // One key (or none) replaces the curve by none: state 0, no keys, the origin.
  EXPECT_EQ(s.Create(keys, 1), 0);
  EXPECT_EQ(s.GetState(), 0);
  EXPECT_EQ(s._pKeys, nullptr);
  EXPECT_EQ(s._keyNum, 0u);
  const KfVector v = at(s, 2.0f);
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_EQ(v.z, 0.0f);
  EXPECT_EQ(v.w, 42.0f);
  EXPECT_EQ(s.Create(keys, 0), 0);
  EXPECT_EQ(s.Create(nullptr, 5), 0);
  QetInterpolationKBSpline one(keys, 1);
  EXPECT_EQ(one.GetState(), 0);
  EXPECT_EQ(at(one, 0.0f).x, 0.0f);
  // Re-created from its own keys.
  ASSERT_EQ(s.Create(keys, 2), 1);
  ASSERT_EQ(s.Create(s._pKeys, 2), 1);
  EXPECT_EQ(at(s, 0.0f).y, 2.0f);
  // Initialize empties the fields of an object that holds no keys.
  QetInterpolationKBSpline empty;
  empty._repeat = 1;
  empty.Initialize();
  EXPECT_EQ(empty._repeat, 0u);
  EXPECT_EQ(empty.GetState(), 0);
}

TEST(QetSplineRefusal, EqualKeyTimesGiveNoNaN) {
  const Key keys[4] = {key(0.0f, 0.0f, 0.0f, 0.0f), key(0.0f, 4.0f, 0.0f, 0.0f), key(0.0f, 6.0f, 1.0f, 0.0f),
                       key(10.0f, 8.0f, 2.0f, 0.0f)};
  QetInterpolationKBSpline s(keys, 4);
  for (float t : {0.0f, 0.00005f, 3.0f, 10.0f}) {
    const KfVector v = at(s, t);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << t;
  }
  // On the segment of two keys at the same time u is 0: the first key's point.
  EXPECT_EQ(at(s, 0.0f).x, 0.0f);
  const Key twin[2] = {key(5.0f, 1.0f, 1.0f, 1.0f), key(5.0f, 9.0f, 9.0f, 9.0f)};
  QetInterpolationKBSpline t(twin, 2);
  EXPECT_TRUE(std::isfinite(at(t, 4.99995f).x));
}

TEST(QetSplineKeys, SetKeyFillsWhatItNamesAndLeavesTheRest) {
  Key k{};
  k.unused0 = 7.0f;
  k.unused2[3] = 8.0f;
  k.word = 99;
  k.tangentIn[1] = 5.0f;
  QetInterpolationKBSpline::SetKey(k, 3.0f, 1.0f, 2.0f, 3.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
  EXPECT_EQ(k.time, 3.0f);
  EXPECT_EQ(k.word, 0u);
  EXPECT_EQ(k.position[2], 3.0f);
  EXPECT_EQ(k.tangentIn[1], 0.0f);
  EXPECT_EQ(k.tension, 0.1f);
  EXPECT_EQ(k.continuity, 0.2f);
  EXPECT_EQ(k.bias, 0.3f);
  EXPECT_EQ(k.easeIn, 0.4f);
  EXPECT_EQ(k.easeOut, 0.5f);
  EXPECT_EQ(k.unused0, 7.0f);
  EXPECT_EQ(k.unused2[3], 8.0f);
}

TEST(QetSplineFormulas, BezierHermiteAndNevilleCurves) {
  const float v[3] = {0.0f, 1.0f, 4.0f};
  EXPECT_FLOAT_EQ(QetInterpolationNeville3(v, 1.5f), 2.25f);
  for (float t : {0.0f, 1.0f, 2.0f, 0.5f}) EXPECT_FLOAT_EQ(QetInterpolationNeville3(v, t), t * t);
  const float q[3] = {2.0f, 6.0f, 4.0f};
  EXPECT_FLOAT_EQ(QetInterpolationBezier3(q, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(QetInterpolationBezier3(q, 1.0f), 4.0f);
  EXPECT_FLOAT_EQ(QetInterpolationBezier3(q, 0.5f), 0.25f * 2 + 0.5f * 6 + 0.25f * 4);
  const float c[4] = {1.0f, 2.0f, 3.0f, 8.0f};
  EXPECT_FLOAT_EQ(QetInterpolationBezier4(c, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(QetInterpolationBezier4(c, 1.0f), 8.0f);
  EXPECT_FLOAT_EQ(QetInterpolationBezier4(c, 0.5f), 0.125f * 1 + 0.375f * 2 + 0.375f * 3 + 0.125f * 8);
  const float h[4] = {1.0f, 3.0f, 0.0f, 0.0f};
  EXPECT_FLOAT_EQ(QetInterpolationHermite(h, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(QetInterpolationHermite(h, 1.0f), 3.0f);
  EXPECT_FLOAT_EQ(QetInterpolationHermite(h, 0.5f), 2.0f);
  const float slope[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  EXPECT_FLOAT_EQ(QetInterpolationHermite(slope, 0.5f), 0.125f);
}

TEST(QetSplineBezierAD3, StepsTheCurveByAdditions) {
  const float p[3] = {0.0f, 1.0f, 0.0f};
  QetInterpolationBezierAD3 b(p, 0.0f, 0.25f);
  const float expected[5] = {0.0f, 0.375f, 0.5f, 0.375f, 0.0f};
  for (float e : expected) EXPECT_FLOAT_EQ(b.Next(), e);
  // From another start the k-th value is the curve at t0 + (k - 1) dt.
  const float r[3] = {2.0f, -1.0f, 5.0f};
  QetInterpolationBezierAD3 c;
  EXPECT_EQ(c.Create(r, 0.2f, 0.1f), &c);
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(c.Next(), QetInterpolationBezier3(r, 0.2f + 0.1f * k), 1e-5f) << k;

  const KfVector points[3] = {{0, 2, 4, 0}, {1, -2, 4, 0}, {0, 6, 4, 0}};
  QetInterpolationBezierAD3Point d(points, 0.0f, 0.25f);
  for (int k = 0; k < 5; ++k) {
    const KfVector* v = d.Next();
    const float t = 0.25f * k;
    const float px[3] = {0, 1, 0}, py[3] = {2, -2, 6};
    EXPECT_NEAR(v->x, QetInterpolationBezier3(px, t), 1e-6f);
    EXPECT_NEAR(v->y, QetInterpolationBezier3(py, t), 1e-5f);
    EXPECT_NEAR(v->z, 4.0f, 1e-6f);
  }
}
