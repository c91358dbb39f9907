// The data tree's scenery paths.
#include "tools/coursewriter/SceneryPaths.h"

#include <cmath>

namespace coursewriter {

namespace {

// Point i of the centre path moved by offset along the horizontal left normal, facing along
// the road.
PathVertex beside(const std::vector<PathPoint>& center, size_t i, float offset) {
  const PathPoint& p = center[i];
  const PathPoint& q = center[(i + 1) % center.size()];
  float tx = q.x - p.x, tz = q.z - p.z;
  const float len = std::sqrt(tx * tx + tz * tz);
  if (len > 0.0f) {
    tx /= len;
    tz /= len;
  }
  PathVertex v{};
  v[0] = p.x - tz * offset;
  v[1] = p.y;
  v[2] = p.z + tx * offset;
  v[4] = tx;
  v[6] = tz;
  v[7] = 1.0f;
  v[11] = 1.0f;
  return v;
}

}  // namespace

std::vector<PathVertex> treePath(const std::vector<PathPoint>& center, int side) {
  std::vector<PathVertex> out;
  for (size_t i = 0, n = 0; i < center.size(); i += 4, ++n) {
    PathVertex v = beside(center, i, side == 0 ? kTreeOffset : -kTreeOffset);
    v[3] = side == 0 && n % 2 == 1 ? 2.0f : 1.0f;
    v[7] = n % 5 == 0 ? 0.0f : 1.0f;
    v[9] = static_cast<float>(n * 37 % 360);  // turned about its own vertical axis
    out.push_back(v);
  }
  return out;
}

std::vector<PathVertex> birdPath(const std::vector<PathPoint>& center) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  for (const PathPoint& p : center) {
    x += p.x;
    y += p.y;
    z += p.z;
  }
  const float n = center.empty() ? 1.0f : static_cast<float>(center.size());
  auto point = [&](float up, float across, float high, float count, float kind) {
    PathVertex v{};
    v[0] = x / n;
    v[1] = y / n + up;
    v[2] = z / n;
    v[8] = across;
    v[9] = high;
    v[10] = count;
    v[11] = kind;
    return v;
  };
  return {point(18.0f, 20.0f, 4.0f, 6.0f, 1.0f), point(35.0f, 35.0f, 5.0f, 2.0f, 2.0f)};
}

std::vector<PathVertex> cullTreePath(const std::vector<PathPoint>& center) {
  std::vector<PathVertex> out;
  for (size_t i = 0; i < center.size(); ++i) out.push_back(beside(center, i, 0.0f));
  return out;
}

std::vector<PathVertex> galleryPath(const std::vector<PathPoint>& center, int which) {
  std::vector<PathVertex> out;
  for (size_t i = static_cast<size_t>(which), n = 0; i < center.size(); i += 8, ++n) {
    PathVertex v = beside(center, i, kGalleryOffset);
    v[3] = n % 2 == 0 ? 1.0f : 2.0f;
    v[8] = which == 2 ? 0.0f : 1.0f;
    v[9] = 1.0f;
    v[10] = 1.0f;
    out.push_back(v);
  }
  return out;
}

std::string modelIndexText(size_t points, bool reversed) {
  const size_t b[3] = {0, points / 3, 2 * points / 3};
  std::string t;
  for (int i = 0; i < 3; ++i) t += std::to_string(b[reversed ? 2 - i : i]) + "\n";
  return t;
}

}  // namespace coursewriter
