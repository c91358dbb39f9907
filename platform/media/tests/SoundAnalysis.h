// What the sound tests measure in the kit's output: a channel of the interleaved frames, its
// loudness, and the frequency that dominates it (a Goertzel scan of a Hann-windowed stretch,
// coarse, then fine around the best).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundcheck {

constexpr double kRate = 48000.0;

// Channel c (0 left, 1 right) of interleaved stereo frames, from frame first on, count frames
// (all to the end when count is 0), scaled to -1..1.
inline std::vector<double> channel(const std::vector<int16_t>& frames, int c, size_t first = 0, size_t count = 0) {
  std::vector<double> out;
  const size_t total = frames.size() / 2;
  const size_t end = count == 0 ? total : std::min(total, first + count);
  for (size_t i = first; i < end; ++i) out.push_back(frames[2 * i + static_cast<size_t>(c)] / 32768.0);
  return out;
}

inline double rms(const std::vector<double>& x) {
  double sum = 0;
  for (double v : x) sum += v * v;
  return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// The magnitude of one frequency in a windowed stretch.
inline double magnitude(const std::vector<double>& x, double hz) {
  const double w = 2.0 * M_PI * hz / kRate;
  const double coefficient = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  const double n = static_cast<double>(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / (n - 1));
    const double s = x[i] * hann + coefficient * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / n;
}

// The strongest frequency between lo and hi hertz, in the last 0.2 s of the stretch.
inline double peakHz(const std::vector<double>& all, double lo, double hi) {
  const size_t keep = std::min<size_t>(all.size(), 9600);
  const std::vector<double> x(all.end() - static_cast<std::ptrdiff_t>(keep), all.end());
  double best = lo, top = -1;
  const double coarse = std::max(0.5, kRate / static_cast<double>(x.size()) / 4.0);
  for (double f = lo; f <= hi; f += coarse) {
    const double m = magnitude(x, f);
    if (m > top) {
      top = m;
      best = f;
    }
  }
  const double centre = best;
  for (double f = centre - coarse; f <= centre + coarse; f += coarse / 40.0) {
    const double m = magnitude(x, f);
    if (m > top) {
      top = m;
      best = f;
    }
  }
  return best;
}

}  // namespace soundcheck
