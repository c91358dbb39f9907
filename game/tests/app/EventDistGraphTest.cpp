// The event distribution graph: the packed values' nibble order, the spline through its points,
// the damping over flat stretches, both ends on the last interval and the cleared default.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/EventDistGraph.h"

namespace {

// The undamped polynomial of the interval that holds x.
float polynomial(const cEventDistData& d, uint32_t i, float x) {
  const cEventDistData::Coeff& k = d.coeff[i];
  const float t = x - d.points[i].x;
  return ((k.cubic * t + k.quadratic) * t + k.linear) * t + k.constant;
}

// A graph whose only non-zero value is `value` in bucket `bucket`.
cEventDistGraph single(int32_t bucket, uint32_t value) {
  cEventDistGraph g;
  for (uint8_t& b : g.ucData) b = 0;
  g.ucData[bucket / 2] = static_cast<uint8_t>((bucket & 1) == 0 ? value : value << 4);
  EXPECT_TRUE(g.calcGraph());
  return g;
}

}  // namespace

TEST(EventDistGraph, AllZeroIsFlatZeroEverywhere) {
  cEventDistGraph g;
  for (uint8_t& b : g.ucData) b = 0;
  EXPECT_TRUE(g.isAllZero());
  ASSERT_TRUE(g.calcGraph());
  for (float x = -1.0f; x <= 18.0f; x += 0.25f) EXPECT_EQ(g.data.interpolate(x), 0.0f) << x;
}

TEST(EventDistGraph, PeakPassesItsPointAndFlatStretchSwingsATenth) {
  const cEventDistGraph g = single(9, 15);
  EXPECT_FALSE(g.isAllZero());
  EXPECT_EQ(g.data.interpolate(10.0f), 15.0f);
  // Between x = 2 and 6 three neighbouring points are 0: the spline's ripple is cut to a tenth.
  for (float x = 2.25f; x < 6.0f; x += 0.5f) {
    const uint32_t i = static_cast<uint32_t>(x);
    const float raw = polynomial(g.data, i, x);
    EXPECT_NE(raw, 0.0f) << "the spline ripples over the flat stretch at " << x;
    EXPECT_FLOAT_EQ(g.data.interpolate(x), 0.1f * raw) << x;
  }
  // Next to the peak the curve is not damped.
  EXPECT_FLOAT_EQ(g.data.interpolate(9.5f), polynomial(g.data, 9, 9.5f));
  // It passes through every point.
  for (uint32_t i = 0; i < 17; ++i) EXPECT_EQ(g.data.interpolate(static_cast<float>(i)), g.data.points[i].y) << i;
}

// The two end intervals are damped by exact equality with their outer point alone: a single
// value next to an end leaves only that rule to hold.
TEST(EventDistGraph, EndIntervalsFlatAgainstTheirOuterPointSwingATenth) {
  struct Case {
    int32_t bucket;  // the one non-zero value
    uint32_t interval;
    float x;
  };
  for (const Case& c : {Case{1, 0, 0.5f}, Case{14, 16, 16.5f}}) {
    const cEventDistGraph g = single(c.bucket, 7);
    const float raw = polynomial(g.data, c.interval, c.x);
    ASSERT_NE(raw, 0.0f) << c.x;
    EXPECT_FLOAT_EQ(g.data.interpolate(c.x), 0.1f * raw) << c.x;
  }
}

// The natural spline: each inner point joins its two polynomials with equal first and second
// derivatives, and the second derivative vanishes at both ends. Only a correctly solved
// system gives that; passing through the points alone does not show it.
TEST(EventDistGraph, SplineIsSmoothAtEveryInnerPoint) {
  cEventDistGraph peak = single(9, 15);
  cEventDistGraph cleared;
  cleared.clear();
  cEventDistGraph ramp;
  const uint8_t bytes[8] = {0x21, 0x43, 0x65, 0x87, 0x0F, 0x3C, 0xE5, 0x19};
  ramp.setPacked(bytes);
  ASSERT_TRUE(ramp.calcGraph());
  for (const cEventDistGraph* g : {&peak, &cleared, &ramp}) {
    const cEventDistData& d = g->data;
    for (uint32_t i = 1; i < 17; ++i) {
      const cEventDistData::Coeff& l = d.coeff[i - 1];
      const cEventDistData::Coeff& r = d.coeff[i];
      const float h = d.points[i].x - d.points[i - 1].x;
      EXPECT_NEAR(3.0f * l.cubic * h * h + 2.0f * l.quadratic * h + l.linear, r.linear, 1e-3f) << i;
      EXPECT_NEAR(6.0f * l.cubic * h + 2.0f * l.quadratic, 2.0f * r.quadratic, 1e-3f) << i;
    }
    EXPECT_EQ(d.coeff[0].quadratic, 0.0f);
    EXPECT_NEAR(6.0f * d.coeff[16].cubic + 2.0f * d.coeff[16].quadratic, 0.0f, 1e-3f);
  }
}

TEST(EventDistGraph, BothEndsUseTheLastInterval) {
  const cEventDistGraph g = single(15, 9);
  // y(16) = 9 and y(17) = 0: the last interval is not flat, so its polynomial is used as it is.
  for (float x : {17.0f, 17.5f, -1.0f, -3.0f}) EXPECT_FLOAT_EQ(g.data.interpolate(x), polynomial(g.data, 16, x)) << x;
}

TEST(EventDistGraph, NibbleOrderOfThePackedValues) {
  cEventDistGraph g;
  const uint8_t bytes[8] = {0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x0F};
  g.setPacked(bytes);
  for (int32_t j = 0; j < 16; ++j) EXPECT_EQ(g.getValue(j), static_cast<uint32_t>((j + 1) & 15)) << j;
  ASSERT_TRUE(g.calcGraph());
  EXPECT_EQ(g.data.points[1].y, 1.0f);  // value 0: the low nibble of byte 0
  EXPECT_EQ(g.data.points[2].y, 2.0f);  // value 1: its high nibble
  EXPECT_EQ(g.data.points[0].y, 0.0f);
  EXPECT_EQ(g.data.points[17].y, 0.0f);

  // The data's own packed setter reads the high nibble first.
  cEventDistData d;
  d.setValue(bytes);
  EXPECT_EQ(d.points[1].y, 2.0f);
  EXPECT_EQ(d.points[2].y, 1.0f);
  EXPECT_EQ(d.points[16].y, 15.0f);
  d.setValue(3ul, 0x1Aul);  // only the low four bits
  EXPECT_EQ(d.points[4].y, 10.0f);
}

TEST(EventDistGraph, ClearedGraphHoldsTheDefaultCurve) {
  cEventDistGraph g;
  for (uint8_t& b : g.ucData) b = 0;
  g.clear();
  const uint32_t expected[16] = {0, 1, 3, 5, 6, 6, 8, 10, 12, 15, 12, 9, 7, 4, 1, 0};
  for (int32_t j = 0; j < 16; ++j) {
    EXPECT_EQ(g.getValue(j), expected[j]) << j;
    EXPECT_EQ(g.data.interpolate(static_cast<float>(j + 1)), static_cast<float>(expected[j])) << j;
  }
  g.drawGraph(10, 20);
  EXPECT_EQ(g.data.ulStep, 3u);
}

TEST(EventDistGraph, SplineRefusesZeroWidthsAndTooFewPoints) {
  cEventDistData d;
  d.points[5].x = d.points[4].x;
  EXPECT_FALSE(d.calcCoeff());
  d.clear();
  d.ulCount = 4;
  EXPECT_FALSE(d.calcCoeff());
  d.ulCount = 5;
  EXPECT_TRUE(d.calcCoeff());
  // Natural ends: the second derivative vanishes at both.
  cEventDistGraph g = single(4, 7);
  EXPECT_EQ(g.data.c[0], 0.0f);
  EXPECT_EQ(g.data.c[17], 0.0f);
  // Each interval's polynomial meets the next one's start.
  for (uint32_t i = 0; i + 1 < 17; ++i) {
    EXPECT_NEAR(polynomial(g.data, i, static_cast<float>(i + 1)), g.data.points[i + 1].y, 1e-4f) << i;
  }
}
