/*
 * Fits cubic B-spline coefficients to samples and rebuilds the samples from them, both in one
 * shared buffer. transform uses up the samples: each pass projects what is left of them onto the
 * functions, adds the result to the coefficients and subtracts the fitted curve. synthesize then
 * overwrites that residual with the curve the coefficients describe, so initialize and transform
 * must come first.
 */
#include "game/util/Wavelet.h"

#include <cmath>
#include <vector>

cWavelet::cWavelet() : slScale(0), slSampleCount(0), slCoefficientCount(0), pBuffer(nullptr) {}

cWavelet::~cWavelet() { terminate(); }

float* cWavelet::initialize(int32_t scale, int32_t sampleCount) {
  terminate();
  if (scale <= 0 || sampleCount <= 0) return nullptr;
  slScale = scale;
  slSampleCount = sampleCount;
  // The first function starts three spans before sample 0: 100 samples at scale 10 give 13
  // functions, starting at -30 to 90.
  slCoefficientCount = sampleCount / scale + 3;
  pBuffer = new float[static_cast<size_t>(slSampleCount) + static_cast<size_t>(slCoefficientCount)];
  return pBuffer;
}

void cWavelet::terminate() {
  delete[] pBuffer;
  pBuffer = nullptr;
  slScale = 0;
  slSampleCount = 0;
  slCoefficientCount = 0;
}

float cWavelet::evaluateScaling(float x) {
  // The negated test also sends NaN to 0.
  if (!(x >= 0.0f) || x >= 4.0f) return 0.0f;
  if (x < 1.0f) return x * x * x / 6.0f;
  if (x < 2.0f) return (-3.0f * x * x * x + 12.0f * x * x - 12.0f * x + 4.0f) / 6.0f;
  if (x < 3.0f) return (3.0f * x * x * x - 24.0f * x * x + 60.0f * x - 44.0f) / 6.0f;
  return (-x * x * x + 12.0f * x * x - 48.0f * x + 64.0f) / 6.0f;
}

void cWavelet::transform() {
  if (pBuffer == nullptr) return;
  const int32_t n = slSampleCount;
  const int32_t m = slCoefficientCount;
  const float scale = static_cast<float>(slScale);
  float* samples = pBuffer;
  float* coefficients = pBuffer + n;
  for (int32_t j = 0; j < m; ++j) coefficients[j] = 0.0f;
  std::vector<float> projected(static_cast<size_t>(n));
  for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
    // Shares are gathered here and subtracted only after the loop over j, so all coefficients of a
    // pass see the same residual.
    for (float& t : projected) t = 0.0f;
    for (int32_t j = 0; j < m; ++j) {
      const int64_t first = static_cast<int64_t>(j - 3) * slScale;
      const int64_t end = static_cast<int64_t>(j + 1) * slScale;
      float s = 0.0f;
      for (int64_t k = first; k < end; ++k) {
        // Beyond either end the edge sample is repeated, so functions that overhang the curve
        // still get a full sum.
        const int64_t clamped = k < 0 ? 0 : (k > n - 1 ? n - 1 : k);
        s += samples[clamped] * evaluateScaling(static_cast<float>(k) / scale - static_cast<float>(j - 3));
      }
      // The weights over four spans add up to scale: a constant 5 at scale 10 sums to 50 and gives
      // 5.
      const float c = s / scale;
      coefficients[j] += c;
      // B is 0 outside its four spans, so only those samples take a share.
      const int64_t from = first < 0 ? 0 : first;
      const int64_t to = end > n ? n : end;
      for (int64_t l = from; l < to; ++l) {
        projected[l] += c * evaluateScaling(static_cast<float>(l) / scale - static_cast<float>(j - 3));
      }
    }
    float largest = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
      samples[k] -= projected[k];
      const float r = std::fabs(samples[k]);
      if (r > largest) largest = r;
    }
    if (largest <= kTolerance) break;
  }
}

void cWavelet::synthesize() {
  if (pBuffer == nullptr) return;
  const int32_t n = slSampleCount;
  const float scale = static_cast<float>(slScale);
  const float* coefficients = pBuffer + n;
  for (int32_t k = 0; k < n; ++k) {
    float sum = 0.0f;
    for (int32_t j = 0; j < slCoefficientCount; ++j) {
      // Functions that do not reach sample k add 0, so at most four terms count.
      sum += coefficients[j] * evaluateScaling(static_cast<float>(k) / scale - static_cast<float>(j - 3));
    }
    pBuffer[k] = sum;
  }
}
