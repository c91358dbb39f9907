// seqPartReplayEdit: the curve operations over the caret range and the B-spline fits.
#include "game/devtests/SeqPartReplayEdit.h"

// Steer is signed and runs from -127 to 127, while the other curves run from 0 to 255, so -5 stays
// -5 on steer and becomes 0 on accel.
long seqPartReplayEdit::clampCurve(long curve, long value) {
  const long low = curve == kCURVE_STEER ? -127 : 0;
  const long high = curve == kCURVE_STEER ? 127 : 255;
  return value < low ? low : value > high ? high : value;
}

// Gives the smallest power of two that holds len + 1 samples. Here len is the last frame minus the
// first, so 5 means six frames and gives 8, while 8 means nine frames and gives 16.
int32_t seqPartReplayEdit::windowSize(int32_t len) {
  int32_t n = 1;
  while (n < len + 1) n *= 2;
  return n;
}

void seqPartReplayEdit::setCaretRange(long value) {
  const long c = slSelectedCurve;
  if (c < kCURVE_ACCEL || c > kCURVE_STEER) return;
  const long v = clampCurve(c, value);
  for (int32_t f = slCaretStart; f <= slCaretEnd; ++f) setReplay(c, f, v);
}

// Each frame is clamped on its own, so adding and then subtracting is not always neutral: 250 + 8
// stops at 255, and - 8 then leaves 247.
void seqPartReplayEdit::addCaretRange(long delta) {
  const long c = slSelectedCurve;
  if (c < kCURVE_ACCEL || c > kCURVE_STEER) return;
  for (int32_t f = slCaretStart; f <= slCaretEnd; ++f) setReplay(c, f, clampCurve(c, getReplay(c, f) + delta));
}

void seqPartReplayEdit::shiftCaretRange(long frames) {
  const long c = slSelectedCurve;
  if (c < kCURVE_ACCEL || c > kCURVE_STEER || frames == 0) return;
  // The range never leaves the buffer: the shift is cut to what keeps both ends inside.
  const auto d = static_cast<int32_t>(frames > 0 ? (frames < kLastFrame - slCaretEnd ? frames : kLastFrame - slCaretEnd)
                                                 : (-frames < slCaretStart ? frames : -slCaretStart));
  if (d == 0) return;
  const int32_t s = slCaretStart;
  const int32_t e = slCaretEnd;
  // Copying starts at the end that faces the shift, so each source frame is read before it is
  // overwritten.
  if (d > 0) {
    for (int32_t f = e; f >= s; --f) {
      const int32_t to = clamp9(f) + d < kLastFrame ? clamp9(f) + d : kLastFrame;
      setReplay(c, to, getReplay(c, clamp9(f)));
    }
    // The vacated frames repeat the first moved value. With range 10 to 12 and d = 2, old frame 10
    // now sits at 12, and frames 10 and 11 copy it.
    for (int32_t f = s; f < s + d; ++f) setReplay(c, clamp9(f), getReplay(c, clamp9(s + d)));
  } else {
    for (int32_t f = s; f <= e; ++f) setReplay(c, clamp9(clamp9(f) + d), getReplay(c, clamp9(f)));
    for (int32_t f = e; f > e + d; --f) setReplay(c, clamp9(f), getReplay(c, clamp9(e + d)));
  }
  // The caret follows the moved values, so a repeated shift carries the same nodes on.
  slCaretStart += d;
  slCaretEnd += d;
}

void seqPartReplayEdit::linearizeCaretRange() {
  const long c = slSelectedCurve;
  // A one-frame range has no slope: the node stays.
  if (c < kCURVE_ACCEL || c > kCURVE_STEER || slCaretEnd <= slCaretStart) return;
  const long a = getReplay(c, slCaretStart);
  const long b = getReplay(c, slCaretEnd);
  const long span = slCaretEnd - slCaretStart;
  // Multiplying before dividing keeps the fraction until the end and both end values exact: 0 to
  // 10 over a span of 4 gives 0, 2, 5, 7, 10.
  for (int32_t f = slCaretStart; f <= slCaretEnd; ++f) setReplay(c, f, a + ((f - slCaretStart) * (b - a)) / span);
}

void seqPartReplayEdit::smoothCaretRange() { addMessage("スムージング未実装"); }

bool seqPartReplayEdit::beginWavelet(WAVELETHANDLE& handle, cWavelet& wavelet, long scale) {
  const int32_t len = slCaretEnd - slCaretStart;
  if (len > kMaxWaveletFrames - 1) {
    addMessage("範囲が不正");
    return false;
  }
  const int32_t n = len <= 0 ? 1 : windowSize(len);
  // The window is centred on the range: frames 100 to 105 need 8 samples and start at 102 - 4 =
  // 98. Near the buffer start the origin can be negative, hence clamp9 on each read below.
  const int32_t origin = (slCaretStart + slCaretEnd) / 2 - n / 2;
  float* samples = wavelet.initialize(static_cast<int32_t>(scale), n);
  if (samples == nullptr) {
    // Only a knot spacing of 0 or below gets here: no curve of it can be built.
    addMessage("範囲が不正");
    return false;
  }
  for (int32_t i = 0; i < n; ++i) samples[i] = static_cast<float>(getReplay(slSelectedCurve, clamp9(origin + i)));
  wavelet.transform();
  handle.slOrigin = origin;
  handle.slCurve = slSelectedCurve;
  return true;
}

void seqPartReplayEdit::writeBack(const WAVELETHANDLE& handle, const cWavelet& wavelet) {
  const float* samples = wavelet.getSamples();
  const int32_t n = wavelet.getSampleCount();
  if (samples == nullptr || n <= 0) return;
  for (int32_t f = slCaretStart; f <= slCaretEnd; ++f) {
    int32_t i = f - handle.slOrigin;
    if (i < 0) i = 0;
    if (i >= n) i = n - 1;
    // The cast drops the fraction towards zero, and the clamp catches a fit that overshoots the
    // curve's limits.
    setReplay(handle.slCurve, f, clampCurve(handle.slCurve, static_cast<long>(samples[i])));
  }
}

// The order matters: writeBack reads the samples that synthesize leaves in the wavelet, so it has
// to run before terminate.
void seqPartReplayEdit::endWavelet(WAVELETHANDLE& handle, cWavelet& wavelet) {
  wavelet.synthesize();
  writeBack(handle, wavelet);
  wavelet.terminate();
}

void seqPartReplayEdit::doWaveletCaretRange(long scale) {
  const long c = slSelectedCurve;
  if (c < kCURVE_ACCEL || c > kCURVE_STEER) return;
  cWavelet wavelet;
  WAVELETHANDLE handle{};
  if (!beginWavelet(handle, wavelet, scale)) return;
  endWavelet(handle, wavelet);
}

void seqPartReplayEdit::addWaveletCaretRange(long scale, float delta) {
  const long c = slSelectedCurve;
  if (c < kCURVE_ACCEL || c > kCURVE_STEER) return;
  cWavelet wavelet;
  WAVELETHANDLE handle{};
  if (!beginWavelet(handle, wavelet, scale)) return;
  float* coefficients = wavelet.getCoefficients();
  // The coefficients exist only between beginWavelet and endWavelet, so this is the place to alter
  // the fit before it is turned back into samples.
  for (int32_t j = 0; j < wavelet.getCoefficientCount(); ++j) coefficients[j] += delta;
  endWavelet(handle, wavelet);
}
