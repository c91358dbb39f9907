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

// A stretch under a Hann window.
inline std::vector<double> windowed(const std::vector<double>& x) {
  std::vector<double> out(x.size());
  const double n = static_cast<double>(x.size());
  for (size_t i = 0; i < x.size(); ++i) out[i] = x[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / (n - 1)));
  return out;
}

// The magnitude of one frequency in a stretch already windowed (Goertzel).
inline double goertzel(const std::vector<double>& w, double hz) {
  const double coefficient = 2.0 * std::cos(2.0 * M_PI * hz / kRate);
  double s1 = 0, s2 = 0;
  for (double v : w) {
    const double s = v + coefficient * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / static_cast<double>(w.size());
}

// The magnitude of one frequency in a stretch.
inline double magnitude(const std::vector<double>& x, double hz) { return goertzel(windowed(x), hz); }

// The strongest frequency between lo and hi hertz, in the last 0.2 s of the stretch.
inline double peakHz(const std::vector<double>& all, double lo, double hi) {
  const size_t keep = std::min<size_t>(all.size(), 9600);
  const std::vector<double> x = windowed(std::vector<double>(all.end() - static_cast<std::ptrdiff_t>(keep), all.end()));
  double best = lo, top = -1;
  const double coarse = std::max(0.5, kRate / static_cast<double>(x.size()) / 4.0);
  for (double f = lo; f <= hi; f += coarse) {
    const double m = goertzel(x, f);
    if (m > top) {
      top = m;
      best = f;
    }
  }
  const double centre = best;
  for (double f = centre - coarse; f <= centre + coarse; f += coarse / 40.0) {
    const double m = goertzel(x, f);
    if (m > top) {
      top = m;
      best = f;
    }
  }
  return best;
}

}  // namespace soundcheck
