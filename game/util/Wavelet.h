// cWavelet: a sampled curve as the coefficients of uniform cubic B-spline scaling functions
// spaced scale samples apart. transform fits the coefficients to the samples by iterative
// residual projection; the caller edits or filters them; synthesize rebuilds the samples. The
// developer replay editor and a prediction test use it on recorded values.
//
// Use: initialize, write the samples, transform, read or change the coefficients,
// synthesize, read the samples, terminate.
#pragma once

#include <cstdint>

class cWavelet {
public:
  static constexpr int32_t kMaxPasses = 18;
  static constexpr float kTolerance = 0.02f;

  cWavelet();
  ~cWavelet();
  cWavelet(const cWavelet&) = delete;
  cWavelet& operator=(const cWavelet&) = delete;

  // Replaces the buffer by one of n samples followed by n / scale + 3 coefficients (contents
  // undefined) and returns it. Null, and the object emptied, for a scale or a sample count of
  // 0 or below. Fewer samples than the scale are fitted too: only three scaling functions
  // reach them, which cannot form every curve, so the fit takes all its passes and stays
  // approximate.
  float* initialize(int32_t scale, int32_t sampleCount);
  // Fits the coefficients; afterwards the sample part holds the final residual.
  void transform();
  // Every sample k = sum over j of coefficient j x B(k / scale - (j - 3)).
  void synthesize();
  // The uniform cubic B-spline on [0, 4).
  static float evaluateScaling(float x);
  void terminate();

  int32_t getScale() const { return slScale; }
  int32_t getSampleCount() const { return slSampleCount; }
  int32_t getCoefficientCount() const { return slCoefficientCount; }
  float* getSamples() const { return pBuffer; }
  float* getCoefficients() const { return pBuffer == nullptr ? nullptr : pBuffer + slSampleCount; }

private:
  int32_t slScale;
  int32_t slSampleCount;
  int32_t slCoefficientCount;
  float* pBuffer;  // n samples, then m coefficients
};
