// The road's baked luminance, computed as the game's bake sees it.
#include "tools/coursewriter/LuminanceWriter.h"

#include <algorithm>
#include <cmath>

namespace coursewriter {

namespace {

// The bake's camera: 30 degrees of vertical view, square, near 0.1, far 100, one unit above.
constexpr double kHalfView = 0.2617993877991494;  // 15 degrees
constexpr double kNear = 0.1, kFar = 100.0, kLift = 1.0;
constexpr double kCell = 4.0;  // the grid of triangles by their x-z bounds

struct Grid {
  double x0 = 0.0, z0 = 0.0;
  int64_t columns = 1, rows = 1;
  std::vector<std::vector<uint32_t>> cells;
  int64_t column(double x) const { return std::clamp<int64_t>(int64_t(std::floor((x - x0) / kCell)), 0, columns - 1); }
  int64_t row(double z) const { return std::clamp<int64_t>(int64_t(std::floor((z - z0) / kCell)), 0, rows - 1); }
};

Grid gridOf(const std::vector<SceneryTriangle>& scenery, const std::vector<uint32_t>& drawn) {
  Grid g;
  if (drawn.empty()) return g;
  double x1 = -1e30, z1 = -1e30;
  g.x0 = 1e30;
  g.z0 = 1e30;
  for (uint32_t i : drawn) {
    for (const auto& p : scenery[i].p) {
      g.x0 = std::min(g.x0, double(p[0]));
      g.z0 = std::min(g.z0, double(p[2]));
      x1 = std::max(x1, double(p[0]));
      z1 = std::max(z1, double(p[2]));
    }
  }
  g.columns = int64_t((x1 - g.x0) / kCell) + 1;
  g.rows = int64_t((z1 - g.z0) / kCell) + 1;
  g.cells.resize(size_t(g.columns * g.rows));
  for (uint32_t i : drawn) {
    const auto& p = scenery[i].p;
    const double lx = std::min({p[0][0], p[1][0], p[2][0]}), hx = std::max({p[0][0], p[1][0], p[2][0]});
    const double lz = std::min({p[0][2], p[1][2], p[2][2]}), hz = std::max({p[0][2], p[1][2], p[2][2]});
    for (int64_t r = g.row(lz); r <= g.row(hz); ++r) {
      for (int64_t c = g.column(lx); c <= g.column(hx); ++c) g.cells[size_t(r * g.columns + c)].push_back(i);
    }
  }
  return g;
}

// A triangle's first corner and its two edges from it, as the ray test reads them: worked out
// once for every ray of the bake.
struct Edges {
  double p0[3], e1[3], e2[3];
};

Edges edgesOf(const SceneryTriangle& t) {
  Edges g;
  for (int k = 0; k < 3; ++k) {
    g.p0[k] = double(t.p[0][k]);
    g.e1[k] = double(t.p[1][k]) - double(t.p[0][k]);
    g.e2[k] = double(t.p[2][k]) - double(t.p[0][k]);
  }
  return g;
}

// The ray's depth (distance along the view, which looks straight down) at the triangle, or a
// negative value when it misses it.
double hit(const Edges& t, const double eye[3], const double dir[3]) {
  const double* e1 = t.e1;
  const double* e2 = t.e2;
  const double s[3] = {eye[0] - t.p0[0], eye[1] - t.p0[1], eye[2] - t.p0[2]};
  const double h[3] = {dir[1] * e2[2] - dir[2] * e2[1], dir[2] * e2[0] - dir[0] * e2[2], dir[0] * e2[1] - dir[1] * e2[0]};
  const double det = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
  if (std::fabs(det) < 1e-12) return -1.0;  // seen edge-on: no pixel of it
  const double inv = 1.0 / det;
  const double u = inv * (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]);
  if (u < 0.0 || u > 1.0) return -1.0;
  const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
  const double v = inv * (dir[0] * q[0] + dir[1] * q[1] + dir[2] * q[2]);
  if (v < 0.0 || u + v > 1.0) return -1.0;
  return inv * (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]);
}

// The pixels (inclusive, empty when x0 > x1) whose centres' rays can meet the triangle at a
// depth the view keeps. A triangle wholly in front of the eye projects onto the target as the
// triangle of its corners' projections, so no ray through a centre outside their bounds meets
// it; one that reaches the eye's own depth may cover any pixel. The margins keep every ray
// that hit() could round onto the triangle.
struct PixelSpan {
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
};

PixelSpan pixelSpan(const SceneryTriangle& t, const double eye[3], double slope) {
  constexpr double kDepthMargin = 1e-3, kViewMargin = 1e-3;
  double nearest = 1e30, farthest = -1e30;
  for (const auto& p : t.p) {
    nearest = std::min(nearest, eye[1] - double(p[1]));
    farthest = std::max(farthest, eye[1] - double(p[1]));
  }
  PixelSpan span;
  if (farthest < kNear - kDepthMargin || nearest > kFar + kDepthMargin) return span;
  if (nearest < 0.5 * kNear) return PixelSpan{0, kLuminanceTarget - 1, 0, kLuminanceTarget - 1};
  double a0 = 1e30, a1 = -1e30, b0 = 1e30, b1 = -1e30;
  for (const auto& p : t.p) {
    const double d = (eye[1] - double(p[1])) * slope;
    a0 = std::min(a0, (double(p[0]) - eye[0]) / d);
    a1 = std::max(a1, (double(p[0]) - eye[0]) / d);
    b0 = std::min(b0, (double(p[2]) - eye[2]) / d);
    b1 = std::max(b1, (double(p[2]) - eye[2]) / d);
  }
  // The centre of pixel k lies at (2k + 1) / target - 1 across the view.
  const auto first = [](double low) {
    const double k = std::ceil(((std::clamp(low - kViewMargin, -2.0, 2.0) + 1.0) * kLuminanceTarget - 1.0) / 2.0);
    return std::max(0, int(k));
  };
  const auto last = [](double high) {
    const double k = std::floor(((std::clamp(high + kViewMargin, -2.0, 2.0) + 1.0) * kLuminanceTarget - 1.0) / 2.0);
    return std::min(kLuminanceTarget - 1, int(k));
  };
  span.x0 = first(a0);
  span.x1 = last(a1);
  span.y0 = first(b0);
  span.y1 = last(b1);
  if (span.x0 > span.x1 || span.y0 > span.y1) return PixelSpan{};
  return span;
}

}  // namespace

std::vector<uint32_t> bakeLuminance(const std::vector<RoadVertex>& vertices,
                                    const std::vector<SceneryTriangle>& scenery, bool night) {
  // By night the road shadow is left out; by day it is all that is drawn.
  std::vector<uint32_t> drawn;
  double lowest = 1e30;
  for (uint32_t i = 0; i < scenery.size(); ++i) {
    if (scenery[i].roadShadow == night) continue;
    drawn.push_back(i);
    for (const auto& p : scenery[i].p) lowest = std::min(lowest, double(p[1]));
  }
  const Grid grid = gridOf(scenery, drawn);
  std::vector<Edges> edges(scenery.size());
  for (uint32_t i : drawn) edges[i] = edgesOf(scenery[i]);
  const double slope = std::tan(kHalfView);
  std::vector<uint32_t> stamp(scenery.size(), 0u);
  std::vector<uint32_t> colours;
  colours.reserve(vertices.size());
  std::vector<uint32_t> candidates;
  std::vector<std::vector<uint32_t>> pixelCandidates(size_t(kLuminanceTarget * kLuminanceTarget));
  for (uint32_t n = 0; n < vertices.size(); ++n) {
    const RoadVertex& v = vertices[n];
    const double eye[3] = {v.x, double(v.y) + kLift, v.z};
    // The view's widest reach: its corner rays down to the lowest triangle (or the far plane).
    const double depth = std::clamp(eye[1] - lowest, 0.0, kFar);
    const double reach = depth * slope + 1e-3;
    candidates.clear();
    if (!drawn.empty()) {
      for (int64_t r = grid.row(eye[2] - reach); r <= grid.row(eye[2] + reach); ++r) {
        for (int64_t c = grid.column(eye[0] - reach); c <= grid.column(eye[0] + reach); ++c) {
          for (uint32_t i : grid.cells[size_t(r * grid.columns + c)]) {
            if (stamp[i] == n + 1) continue;
            stamp[i] = n + 1;
            candidates.push_back(i);
          }
        }
      }
    }
    // Each pixel tries only the candidates that can cover its centre, in the candidates' order,
    // so that of two at the same depth the same one wins as when every pixel tries them all.
    for (std::vector<uint32_t>& list : pixelCandidates) list.clear();
    for (uint32_t i : candidates) {
      const PixelSpan span = pixelSpan(scenery[i], eye, slope);
      for (int py = span.y0; py <= span.y1; ++py) {
        for (int px = span.x0; px <= span.x1; ++px) pixelCandidates[size_t(py * kLuminanceTarget + px)].push_back(i);
      }
    }
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    for (int py = 0; py < kLuminanceTarget; ++py) {
      for (int px = 0; px < kLuminanceTarget; ++px) {
        // Each pixel's centre; the sum over the target does not depend on which way is up.
        const double a = (2.0 * px + 1.0) / kLuminanceTarget - 1.0, b = (2.0 * py + 1.0) / kLuminanceTarget - 1.0;
        const double dir[3] = {a * slope, -1.0, b * slope};
        double best = kFar;
        uint32_t colour = kLuminanceClear;
        for (uint32_t i : pixelCandidates[size_t(py * kLuminanceTarget + px)]) {
          const double d = hit(edges[i], eye, dir);
          if (d >= kNear && d <= best) {
            best = d;
            colour = scenery[i].colour;
          }
        }
        for (int k = 0; k < 4; ++k) sum[k] += double((colour >> (24 - 8 * k)) & 0xFFu);
      }
    }
    uint32_t word = 0;
    // The game's average: each channel's sum over the pixels, divided and truncated.
    for (int k = 0; k < 4; ++k) {
      word |= uint32_t(float(sum[k]) / float(kLuminanceTarget * kLuminanceTarget)) << (24 - 8 * k);
    }
    colours.push_back(word);
  }
  return colours;
}

Bytes luminanceFile(const std::vector<uint32_t>& colours) {
  Bytes out;
  out.reserve(4 + 4 * colours.size());
  auto put = [&](uint32_t w) {
    for (int b = 0; b < 4; ++b) out.push_back(uint8_t(w >> (8 * b)));
  };
  put(uint32_t(colours.size()));
  for (uint32_t c : colours) put(c);
  return out;
}

std::string luminanceFileName(const std::string& modelFile, const std::string& course, bool night, bool rain) {
  return modelFile + "." + course + (night ? "_ngt" : "_day") + (rain ? "_rgn" : "_dry") + ".lm";
}

}  // namespace coursewriter
