// The game renderer's own scene databases of the data tree (data/RENDERER/), each one texture
// (texture 0) named after its database, image "<name>.dds", BGRA8, clamped, without mipmaps:
//
//   "morphmap"    64 x 64, the warp table of the flat car reflection: texel (x, y) holds in red
//                 and green the source coordinate the warp reads for that point, a sphere seen
//                 from the front (the centre magnified, the rim squeezed); outside the unit disc
//                 the coordinate is the nearest point of its rim. Blue 0, alpha 255.
//   "diffuse"     4 x 4, mid grey (0x80, 0x80, 0x80), opaque: the car shader's diffuse maps.
//   "dummyLight"  4 x 4, black, opaque: a light map without light or reflection.
//   "UVOffset"    16 x 16, the UV-scroll noise: red and green of a fixed pseudo-random sequence
//                 (seeded, so every tree is the same), blue 0x80, alpha 255.
//   "drawline"    64 x 4, the edge shader's stroke: white, its alpha a ramp from 0 at the ends
//                 of a row to 255 in its middle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

struct RendererTexture {
  const char* name;
  uint32_t width;
  uint32_t height;
};

// The five databases, in the order the renderer loads them.
const std::vector<RendererTexture>& rendererTextures();
// The texels of the named one, row by row from the top, 0xAARRGGBB; empty for another name.
std::vector<uint32_t> rendererTexels(const std::string& name);
// The database, with one reference for the caller; null for another name.
_sSerial::_sSceneDatabase* makeRendererDatabase(const std::string& name);
// Writes it in the form the path's extension chooses; false for another name or when it cannot.
bool writeRendererDatabase(const std::string& name, const std::string& path);

}  // namespace mkscenedb
