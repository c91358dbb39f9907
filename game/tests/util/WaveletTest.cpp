// cWavelet: the scaling function, the counts, the refusals, and a fit that rebuilds the curve.
#include "game/util/Wavelet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The expected values are those of a cubic B-spline that is nonzero between 0 and 4: 1/6, 2/3 and
// 1/6 at the inner knots, and 0 at and beyond the ends.
TEST(GameUtilWavelet, ScalingFunctionValues) {
  EXPECT_FLOAT_EQ(cWavelet::evaluateScaling(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(cWavelet::evaluateScaling(1.0f), 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(cWavelet::evaluateScaling(2.0f), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(cWavelet::evaluateScaling(3.0f), 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(cWavelet::evaluateScaling(4.0f), 0.0f);
  EXPECT_FLOAT_EQ(cWavelet::evaluateScaling(-0.5f), 0.0f);
  EXPECT_FLOAT_EQ(cWavelet::evaluateScaling(0.5f), 0.125f / 6.0f);
  EXPECT_FLOAT_EQ(cWavelet::evaluateScaling(3.5f), 0.125f / 6.0f);  // symmetric about 2
  // One of the middle pieces: with u = 0.5 past the knot at 1, (1 + 3u + 3u^2 - 3u^3) / 6 = 2.875
  // / 6 = 23/48.
  EXPECT_FLOAT_EQ(cWavelet::evaluateScaling(1.5f), 23.0f / 48.0f);
  // NaN fails every ordered comparison, so it must end up as outside the range instead of
  // spreading into the sums.
  EXPECT_EQ(cWavelet::evaluateScaling(std::nanf("")), 0.0f);
}

TEST(GameUtilWavelet, CountsAndRefusals) {
  cWavelet wavelet;
  float* buffer = wavelet.initialize(4, 16);
  ASSERT_NE(buffer, nullptr);
  // The counts in these tests agree with samples / scale + 3 in whole numbers: 16 / 4 + 3 = 7
  // here, 4 / 4 + 3 = 4 below.
  EXPECT_EQ(wavelet.getCoefficientCount(), 7);
  EXPECT_EQ(wavelet.getSampleCount(), 16);
  // Samples and coefficients share one buffer, with the coefficients right behind the 16 samples.
  EXPECT_EQ(wavelet.getCoefficients(), buffer + 16);
  // A refused call also drops what the earlier successful one had set up, so the old buffer must
  // not be used after it.
  for (auto [scale, samples] : {std::pair{0, 16}, std::pair{-2, 16}, std::pair{4, 0}, std::pair{4, -1}}) {
    EXPECT_EQ(wavelet.initialize(scale, samples), nullptr) << scale << " " << samples;
    EXPECT_EQ(wavelet.getCoefficientCount(), 0);
    EXPECT_EQ(wavelet.getSamples(), nullptr);
  }
  // Nothing to work on: no effect.
  wavelet.transform();
  wavelet.synthesize();
  ASSERT_NE(wavelet.initialize(4, 4), nullptr);
  EXPECT_EQ(wavelet.getCoefficientCount(), 4);
  wavelet.terminate();
  EXPECT_EQ(wavelet.getScale(), 0);
}

TEST(GameUtilWavelet, FitsAConstantAndLeavesTheResidual) {
  cWavelet wavelet;
  float* samples = wavelet.initialize(4, 16);
  ASSERT_NE(samples, nullptr);
  for (int i = 0; i < 16; ++i) samples[i] = 3.0f;
  wavelet.transform();
  // The sample part holds the residual now, within the tolerance of the fit.
  for (int i = 0; i < 16; ++i) {
    EXPECT_LE(std::fabs(samples[i]), 0.02f) << i;
    EXPECT_NE(samples[i], 3.0f);
  }
  // synthesize overwrites the residual with the fitted curve and does not add it back, so the
  // result may miss 3 by as much as the residual did.
  wavelet.synthesize();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(samples[i], 3.0f, 0.02f) << i;
}

// Fewer samples than the scale: three coefficients, and a fit that gets near the samples
// although it cannot reach them.
TEST(GameUtilWavelet, FitsFewerSamplesThanItsScaleApproximately) {
  cWavelet wavelet;
  constexpr int kSamples = 32;
  // 32 / 64 is 0 in whole numbers, which leaves just the 3 extra coefficients.
  float* samples = wavelet.initialize(64, kSamples);
  ASSERT_NE(samples, nullptr);
  EXPECT_EQ(wavelet.getCoefficientCount(), 3);
  for (int i = 0; i < kSamples; ++i) samples[i] = 100.0f;
  wavelet.transform();
  float residual = 0.0f;
  for (int i = 0; i < kSamples; ++i) residual = std::fmax(residual, std::fabs(samples[i]));
  // A residual above the tolerance means transform has to end even when the fit cannot get there.
  EXPECT_GT(residual, cWavelet::kTolerance) << "three B-splines do not form a constant";
  EXPECT_LT(residual, 1.0f);
  wavelet.synthesize();
  for (int i = 0; i < kSamples; ++i) EXPECT_NEAR(samples[i], 100.0f, 1.0f) << i;
}

TEST(GameUtilWavelet, RebuildsASmoothCurveAndFollowsEditedCoefficients) {
  cWavelet wavelet;
  constexpr int kSamples = 64;
  float* samples = wavelet.initialize(8, kSamples);
  ASSERT_NE(samples, nullptr);
  float original[kSamples];
  // The copy is needed because transform replaces the samples in place.
  for (int i = 0; i < kSamples; ++i) original[i] = samples[i] = std::sin(static_cast<float>(i) * 0.05f) * 10.0f;
  wavelet.transform();
  float residual = 0.0f;
  for (int i = 0; i < kSamples; ++i) residual = std::fmax(residual, std::fabs(samples[i]));
  wavelet.synthesize();
  // The curve is the original less the residual, so no sample can be off by more than the largest
  // residual; 1e-3 allows for float rounding.
  for (int i = 0; i < kSamples; ++i) EXPECT_NEAR(samples[i], original[i], residual + 1e-3f) << i;
  // Zeroing the coefficients gives a zero curve: synthesize reads only them.
  float* c = wavelet.getCoefficients();
  // The pointer leads into the live buffer, so these writes take effect without another call.
  for (int j = 0; j < wavelet.getCoefficientCount(); ++j) c[j] = 0.0f;
  wavelet.synthesize();
  for (int i = 0; i < kSamples; ++i) EXPECT_EQ(samples[i], 0.0f);
}

}  // namespace
