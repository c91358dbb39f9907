// The spline calculator: placeholders for one or two samples, the natural cubic through three
// or more (interpolation, continuous slope and curvature, zero curvature at the ends), and the
// vector instance against the float instance run per component.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/camera/SplineCalculator.h"

namespace {

using FloatSpline = cSplineCalculator<float>;
using VectorSpline = cSplineCalculator<_sSerial::_sVector3d>;

// The argument u is the time since the start of the factor's own interval, not the absolute sample
// time. The two functions below are the first and second derivatives of this cubic and take the
// same u.
float at(const FloatSpline::sFactor& f, float u) { return f.a + f.b * u + f.c * u * u + f.d * u * u * u; }
float slope(const FloatSpline::sFactor& f, float u) { return f.b + 2.0f * f.c * u + 3.0f * f.d * u * u; }
float curvature(const FloatSpline::sFactor& f, float u) { return 2.0f * f.c + 6.0f * f.d * u; }

// Takes (time, value) pairs, which the tests list in rising time order, and returns the spline
// with its factors already calculated.
FloatSpline fit(const std::vector<std::pair<float, float>>& samples) {
  FloatSpline s;
  for (const auto& [t, v] : samples) s.vSample.push_back({t, v});
  s.calc();
  return s;
}

TEST(SplineCalculator, FewSamples) {
  FloatSpline none;
  none.calc();
  EXPECT_TRUE(none.vFactor.empty());

  // With one or two samples no curve is fitted: calc appends one placeholder per sample, a = 1 and
  // the rest 0. The sample value 7 shows that a is a constant here and not the sample.
  for (size_t n : {1u, 2u}) {
    FloatSpline s;
    for (size_t i = 0; i < n; ++i) s.vSample.push_back({static_cast<float>(i), 7.0f});
    s.vFactor.push_back({9, 9, 9, 9});  // not emptied first
    s.calc();
    ASSERT_EQ(s.vFactor.size(), n + 1);
    // Starts at 1 because entry 0 is the one pushed before calc.
    for (size_t i = 1; i <= n; ++i) {
      EXPECT_EQ(s.vFactor[i].a, 1.0f);
      EXPECT_EQ(s.vFactor[i].b, 0.0f);
      EXPECT_EQ(s.vFactor[i].c, 0.0f);
      EXPECT_EQ(s.vFactor[i].d, 0.0f);
    }
  }
  VectorSpline v;
  v.vSample.push_back({0.0f, {3, 4, 5}});
  v.vSample.push_back({1.0f, {3, 4, 5}});
  v.calc();
  // Two placeholders for two samples, whereas a fitted spline has one factor fewer than it has
  // samples. Each component of a is 1, not the 3, 4, 5 of the samples.
  ASSERT_EQ(v.vFactor.size(), 2u);
  EXPECT_EQ(v.vFactor[1].a.x, 1.0f);
  EXPECT_EQ(v.vFactor[1].a.z, 1.0f);
  EXPECT_EQ(v.vFactor[1].d.y, 0.0f);
}

TEST(SplineCalculator, ThreeSamplesByHand) {
  const FloatSpline s = fit({{0, 0}, {1, 1}, {2, 0}});
  ASSERT_EQ(s.vFactor.size(), 2u);
  // Rows are a, b, c, d per interval. With second derivatives 0, M, 0 at the samples, the middle
  // condition is 4M = 6 * (-1 - 1), so M = -3. Then c of the second interval is M / 2 = -1.5, d is
  // -3 / 6 = -0.5 and then 0.5, and the first b is 1 + 0.5 = 1.5.
  const float expected[2][4] = {{0, 1.5f, 0, -0.5f}, {1, 0, -1.5f, 0.5f}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(s.vFactor[i].a, expected[i][0], 1e-6f);
    EXPECT_NEAR(s.vFactor[i].b, expected[i][1], 1e-6f);
    EXPECT_NEAR(s.vFactor[i].c, expected[i][2], 1e-6f);
    EXPECT_NEAR(s.vFactor[i].d, expected[i][3], 1e-6f);
  }
  EXPECT_NEAR(slope(s.vFactor[0], 1.0f), 0.0f, 1e-6f) << "flat at the middle sample";
}

TEST(SplineCalculator, StraightLineHasNoCurvature) {
  // All samples lie on 1 + 2t at uneven steps of 2, 1 and 4. A solver that ignored the step
  // lengths would see a bend here and give c and d values other than 0.
  const FloatSpline s = fit({{0, 1}, {2, 5}, {3, 7}, {7, 15}});
  ASSERT_EQ(s.vFactor.size(), 3u);
  for (const auto& f : s.vFactor) {
    EXPECT_NEAR(f.b, 2.0f, 1e-5f);
    EXPECT_NEAR(f.c, 0.0f, 1e-5f);
    EXPECT_NEAR(f.d, 0.0f, 1e-5f);
  }
}

TEST(SplineCalculator, UnevenSamplesInterpolateWithContinuousDerivatives) {
  const std::vector<std::pair<float, float>> samples = {{0, 2}, {0.5f, -1}, {2, 3}, {2.25f, 0}, {4, 4}, {5, -2}};
  const FloatSpline s = fit(samples);
  ASSERT_EQ(s.vFactor.size(), samples.size() - 1);
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    const float h = samples[i + 1].first - samples[i].first;
    EXPECT_NEAR(at(s.vFactor[i], 0.0f), samples[i].second, 1e-4f) << i;
    // The tolerance is wider than at the start: there only a remains, while here four rounded
    // terms are added up.
    EXPECT_NEAR(at(s.vFactor[i], h), samples[i + 1].second, 1e-3f) << i;
    // The last interval has no successor to compare with, and i + 1 would run past the end of
    // vFactor.
    if (i + 2 < samples.size()) {
      EXPECT_NEAR(slope(s.vFactor[i], h), slope(s.vFactor[i + 1], 0.0f), 2e-3f) << i;
      EXPECT_NEAR(curvature(s.vFactor[i], h), curvature(s.vFactor[i + 1], 0.0f), 5e-3f) << i;
    }
  }
  EXPECT_NEAR(curvature(s.vFactor.front(), 0.0f), 0.0f, 1e-6f) << "natural start";
  // The last interval runs from 4 to 5, so its end is at u = 1. Changing the last two sample times
  // means changing this argument too.
  EXPECT_NEAR(curvature(s.vFactor.back(), 1.0f), 0.0f, 1e-3f) << "natural end";
}

TEST(SplineCalculator, VectorEqualsFloatPerComponent) {
  const float times[] = {0, 1, 1.5f, 3, 4.5f};
  const _sSerial::_sVector3d values[] = {{0, 1, 2}, {3, -1, 0}, {2, 2, 2}, {-4, 0, 1}, {1, 5, -3}};
  VectorSpline v;
  // One float spline for each axis, fed with the same times as the vector spline, so any
  // difference comes from the vector arithmetic.
  FloatSpline per[3];
  for (int i = 0; i < 5; ++i) {
    v.vSample.push_back({times[i], values[i]});
    per[0].vSample.push_back({times[i], values[i].x});
    per[1].vSample.push_back({times[i], values[i].y});
    per[2].vSample.push_back({times[i], values[i].z});
  }
  v.calc();
  for (auto& p : per) p.calc();
  ASSERT_EQ(v.vFactor.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const auto& f = v.vFactor[i];
    const _sSerial::_sVector3d* parts[4] = {&f.a, &f.b, &f.c, &f.d};
    for (int axis = 0; axis < 3; ++axis) {
      const auto& g = per[axis].vFactor[i];
      const float ref[4] = {g.a, g.b, g.c, g.d};
      for (int k = 0; k < 4; ++k) {
        const float got = axis == 0 ? parts[k]->x : axis == 1 ? parts[k]->y : parts[k]->z;
        // The allowance grows with the coefficient: 1e-4 near zero, 1e-3 for a reference of 9. A
        // fixed one would be too tight for large coefficients in float.
        EXPECT_NEAR(got, ref[k], 1e-4f * (1.0f + std::fabs(ref[k]))) << "interval " << i << " axis " << axis;
      }
    }
  }
}

}  // namespace
