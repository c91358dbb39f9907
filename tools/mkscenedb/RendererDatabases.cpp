// The renderer's own texture databases (data/RENDERER/).
#include "tools/mkscenedb/RendererDatabases.h"

#include <algorithm>
#include <cmath>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

namespace {

// Builds the renderer's small texture databases by computing every texel in code. The table in
// rendererTextures gives the names and sizes, and rendererTexels fills an array for one of them.
// makeRendererDatabase wraps that array in a DDS file inside a new database, and
// writeRendererDatabase saves it. An unknown name travels down this chain as an empty array, then
// a null database, then false.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

uint32_t byteOf(float unit) {
  // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes
  // 255.5, cut to 255.
  const float v = std::clamp(unit, 0.0f, 1.0f) * 255.0f + 0.5f;
  return static_cast<uint32_t>(v);
}

// For the point (x, y) of the unit square seen as a sphere's front, the flat image's coordinate.
uint32_t morphTexel(uint32_t x, uint32_t y, uint32_t side) {
  // Samples at the texel's centre, so the table is symmetric: with side 64, x 0 gives -0.984 and x
  // 63 gives 0.984.
  const float px = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
  const float py = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
  float r = std::sqrt(px * px + py * py);
  float sx = px, sy = py;
  // Beyond the disc the point is pulled back to the rim. Texel (0, 0) of 64 has r 1.39 and becomes
  // (-0.707, -0.707), so red and green are both 37.
  if (r > 1.0f) {
    sx /= r;
    sy /= r;
    r = 1.0f;
  }
  // The angle on the sphere for the radius, spread over the flat image's half width.
  const float scale = r > 0.0f ? std::asin(r) / (r * 1.5707963f) : 1.0f / 1.5707963f;
  return argb(255, byteOf(0.5f + 0.5f * sx * scale), byteOf(0.5f + 0.5f * sy * scale), 0);
}

}  // namespace

const std::vector<RendererTexture>& rendererTextures() {
  static const std::vector<RendererTexture> textures = {
      {"morphmap", 64, 64}, {"diffuse", 4, 4}, {"dummyLight", 4, 4}, {"UVOffset", 16, 16}, {"drawline", 64, 4},
  };
  return textures;
}

std::vector<uint32_t> rendererTexels(const std::string& name) {
  const auto& all = rendererTextures();
  const auto it = std::find_if(all.begin(), all.end(), [&](const RendererTexture& t) { return name == t.name; });
  if (it == all.end()) return {};
  std::vector<uint32_t> texels(static_cast<size_t>(it->width) * it->height);
  uint32_t seed = 0x2545F491u;
  for (uint32_t y = 0; y < it->height; ++y) {
    for (uint32_t x = 0; x < it->width; ++x) {
      uint32_t& t = texels[static_cast<size_t>(y) * it->width + x];
      if (name == "morphmap") {
        t = morphTexel(x, y, it->width);
      } else if (name == "diffuse") {
        t = argb(255, 0x80, 0x80, 0x80);
      } else if (name == "dummyLight") {
        t = argb(255, 0, 0, 0);
      } else if (name == "UVOffset") {
        // The sequence advances once per texel, wrapping at 32 bits, so the row-by-row loop order
        // is part of the result.
        seed = seed * 1664525u + 1013904223u;
        t = argb(255, seed >> 24, (seed >> 16) & 0xFFu, 0x80);
      } else {
        const uint32_t half = it->width / 2;
        // Distance to the nearer end of the row. For width 64 both x 31 and x 32 give 31, hence
        // alpha 31 * 255 / 31 = 255, while x 1 gives 8.
        const uint32_t fromEnd = x < half ? x : it->width - 1 - x;
        t = argb(std::min<uint32_t>(255, fromEnd * 255 / (half - 1)), 255, 255, 255);
      }
    }
  }
  return texels;
}

_sSerial::_sSceneDatabase* makeRendererDatabase(const std::string& name) {
  const std::vector<uint32_t> texels = rendererTexels(name);
  if (texels.empty()) return nullptr;
  const auto& all = rendererTextures();
  // The search cannot miss here, because a name outside the table has already returned with no
  // texels.
  const RendererTexture& t =
      *std::find_if(all.begin(), all.end(), [&](const RendererTexture& e) { return name == e.name; });
  _sSerial::_sSceneDatabase* db = makeDatabase(t.name);
  const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(t.width, t.height, 1),
                                         [&](uint32_t, uint32_t, uint32_t x, uint32_t y) {
                                           return texels[static_cast<size_t>(y) * t.width + x];
                                         });
  const std::string imageName = name + ".dds";
  addTexture(db, t.name, addTextureImage(db, imageName.c_str(), &dds), t.width, t.height, true);
  return db;
}

bool writeRendererDatabase(const std::string& name, const std::string& path) {
  _sSerial::_sSceneDatabase* db = makeRendererDatabase(name);
  // The null test must come first, since writeDatabase uses the database without checking it.
  return db != nullptr && writeDatabase(db, path);
}

}  // namespace mkscenedb
