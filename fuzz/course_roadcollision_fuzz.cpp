// Fuzzes the road collision file: the bytes are made the current road; a road that is taken
// answers a grid of road queries over the box of its vertices (each from the cache of the one
// before and from empty caches) and wall moves between neighbouring grid points under the
// three direction codes, before and after the surface table is computed from the vertices.
// Checked: a refused file leaves an empty road on which every query fails with "no area";
// every answer leaves the caches either both unset or inside the current tables.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/course/RoadCollision.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkCaches(const _cResult& r, int ok) {
  const _cRoadCollision* road = cGetCurrentRoad();
  if (ok == 0) {
    check(r.slArea == -1 && r.slTriangle == -1 && r.v3Normal.y == 1.0f && r.fHeight == 0.0f);
    return;
  }
  check(r.slArea >= 0 && static_cast<uint32_t>(r.slArea) < road->count(_cRoadCollision::kTABLE_AREA));
  check(r.slTriangle >= 0 && static_cast<uint32_t>(r.slTriangle) < road->count(_cRoadCollision::kTABLE_TRIANGLE));
}

void queries(float x0, float z0, float x1, float z1, float y) {
  constexpr int kGrid = 8;
  _cResult cached{};
  cInitResult(cached);
  _cResult previous{};
  for (int i = 0; i <= kGrid; ++i) {
    for (int j = 0; j <= kGrid; ++j) {
      const cVector p{x0 + (x1 - x0) * static_cast<float>(i) / kGrid, y, z0 + (z1 - z0) * static_cast<float>(j) / kGrid};
      _cResult fresh{};
      cInitResult(fresh);
      fresh.v3Position = fresh.v3PrevPosition = p;
      checkCaches(fresh, cGetRoadOnly(fresh));
      cached.v3Position = p;
      checkCaches(cached, cGetRoadOnly(cached));
      if (j > 0) {
        for (uint32_t code : {0x40u, 0x50u, 0x8000u}) {
          _wallChkData = code;
          _cResult move = previous;
          move.v3PrevPosition = previous.v3Position;
          move.v3Position = p;
          const int ok = cGetRoadCollision(move);
          checkCaches(move, ok);
        }
      }
      previous = fresh;
      previous.v3Position = p;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy: the module keeps using the buffer, which the fuzzer's may not outlive.
  std::vector<uint8_t> buffer(data, data + size);
  if (cSetCurrentRoad(buffer.data(), buffer.size()) == 0) {
    _cResult r{};
    cInitResult(r);
    r.v3Position = r.v3PrevPosition = {1.0f, 1.0f, 1.0f};
    check(cGetRoadOnly(r) == 0 && r.ulAttribute == kROAD_NO_AREA);
    check(cGetCurrentRoad()->count(_cRoadCollision::kTABLE_TRIANGLE) == 0);
    return 0;
  }
  const _cRoadCollision* road = cGetCurrentRoad();
  float x0 = -10.0f, x1 = 10.0f, z0 = -10.0f, z1 = 10.0f, y = 1.0f;
  const uint32_t vertices = std::min<uint32_t>(road->count(_cRoadCollision::kTABLE_VERTEX), 4096);
  bool any = false;
  for (uint32_t v = 0; v < vertices; ++v) {
    float p[3];
    const uint8_t* rec = road->record(_cRoadCollision::kTABLE_VERTEX, v);
    for (int k = 0; k < 3; ++k) {
      uint32_t bits = static_cast<uint32_t>(rec[4 * k]) | static_cast<uint32_t>(rec[4 * k + 1]) << 8 |
                      static_cast<uint32_t>(rec[4 * k + 2]) << 16 | static_cast<uint32_t>(rec[4 * k + 3]) << 24;
      __builtin_memcpy(&p[k], &bits, 4);
    }
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
    if (!any) {
      x0 = x1 = p[0], z0 = z1 = p[2], y = p[1] + 1.0f;
      any = true;
    }
    x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]);
    z0 = std::min(z0, p[2]), z1 = std::max(z1, p[2]);
    y = std::max(y, p[1] + 1.0f);
  }
  queries(x0 - 1.0f, z0 - 1.0f, x1 + 1.0f, z1 + 1.0f, y);
  cInitSurfaceBuffer();
  queries(x0, z0, x1, z1, y);
  for (int n = -1; n < 3; ++n) {
    cGetAttribute(n);
    cGetSurface(n);
  }
  cClearCurrentRoad();
  return 0;
}
