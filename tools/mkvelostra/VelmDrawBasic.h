// The data tree's screen of the game's draw modules (TEST/VELOSTRA/velm_draw_basic.velx and
// .velq), also the input of the draw modules' tests, fuzz seeds and benchmark.
//
// The pack, entries in slot order with their virtual ids:
//   0 "velm_cells" (1)   a texture database: one 256 x 256 texture of 25 numbered 48 x 48
//                        cells, five to a row from texel (0, 0), each in a colour of its own
//                        (velmCellColour) with its number in white 3 x 5 digits at its centre;
//                        the 16-texel strips at the right and bottom that hold no whole cell are
//                        clear (alpha 0); sampled by the nearest texel
//   1 "velm_shapes" (2)  a model database of three shape headers ("velm_shape_0" to _2), each a
//                        unit square over the 4 x 4 quad texture, whose one state carries the
//                        car shaders' colour parameter "zuvoSA_color"
//   2 "velm_red" (3), 3 "velm_green" (4), 4 "velm_blue" (5)  texture databases of one solid
//                        16 x 16 texture each
//
// The trunk data, every branch created at the trunk's start and endless, every leaf emitted
// once without lifetime at the trunk's origin, its authored rectangle about it; quad leaves
// (kind 8, the cells) draw nothing of their own (the modules draw):
//   trunk 0  primitive draw with mask and preset: leaf 0 runs the primitive shader (preset 3,
//            "ef"), the mask (the leaf's 96 x 96 rectangle, clamped to the border) and a masked
//            second primitive draw (96 x 48, sort group 2, key 10); leaf 1 a primitive draw of
//            48 x 48 with pivot 0 (key 11)
//   trunk 1  shadow and align: leaf 0 a shadow (offset (4, -4), black at half alpha) linked by
//            an align draw of cells 0 to 4 (48 x 48, gap 4, centred, key 20); leaf 1 a shadow
//            drawing itself under a primitive draw
//   trunk 2  blend and model: leaf 0 (an object leaf of the shapes) a blend draw at 30 per cent
//            transparency (key 30); leaf 1 a model draw tinted by the leaf colour
//   trunk 3  a resource switch over the three solid textures (cyclic keys: all red, then all
//            green, then all blue, 10 frames each, linear) under a primitive draw of 64 x 64
//   trunk 4  draw parameters and the test modules: leaf 0 hidden by a draw parameter (visible
//            0, sort group 5, key 40) before a primitive draw; leaf 1 a draw parameter of sort
//            group 7 (key 41) before an align draw of three cells; leaf 2 (an object leaf of the
//            shapes) the test module spinning 90 degrees a frame about z, the database access
//            placeholder (3, 4; key 42) and the background colour placeholder
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkvelostra {

inline constexpr uint32_t kCellsSize = 256;
inline constexpr uint32_t kCellSize = 48;
inline constexpr uint32_t kCellsPerRow = kCellsSize / kCellSize;  // 5
inline constexpr int32_t kVirtualCells = 1;
inline constexpr int32_t kVirtualShapes = 2;
inline constexpr int32_t kVirtualRed = 3;
inline constexpr int32_t kVirtualGreen = 4;
inline constexpr int32_t kVirtualBlue = 5;
inline constexpr uint32_t kShapeCount = 3;
inline constexpr int32_t kVelmDrawTrunks = 5;

// Whether texel (x, y) of a cell of cellSize texels lies on a stroke of its number n (0 to 99),
// drawn in 3 x 5 digits of scale x scale texels at the cell's centre.
bool velmDigitTexel(uint32_t n, uint32_t x, uint32_t y, uint32_t cellSize, uint32_t scale);
// A texture database of one width x height texture, named after the database, whose texel
// (x, y) (y from the top) is texel(x, y) as 0xAARRGGBB; one reference for the caller.
_sSerial::_sSceneDatabase* velmTextureDatabase(const char* name, uint32_t width, uint32_t height,
                                               const std::function<uint32_t(uint32_t, uint32_t)>& texel);

// A sheet of words, one cell of cellW x cellH texels per word, a cell to a row from the top
// (cell n the n-th word; an empty word a clear cell; the texture as wide as the next power of
// two, clear right of the cells): each word in the credit sheet's dot font, dots of `dot`
// texels, white over a dark rim on a clear ground, centred in its cell. The
// screens' pictures that name a choice (a course, a route, a rival) draw a cell of such a sheet
// where the tree has no artwork; a numbered stand-in there would show a bare number.
// `ground` is the texel of a word's cell off its ink and rim (clear by default); without `rim`
// the words have none (for a ground of the screen's own that they stand out on).
_sSerial::_sSceneDatabase* velmWordSheet(const std::string& name, uint32_t cellW, uint32_t cellH, uint32_t dot,
                                         const std::vector<std::string>& words, uint32_t ground = 0, bool rim = true);

// A quad leaf (kind 8) whose authored rectangle is size x size about its origin, drawing
// nothing of its own, with the resource list and the modules.
velkwriter::LeafControl velmQuadLeaf(float size, std::vector<velkwriter::ResourceRef> resources,
                                     std::vector<velkwriter::Mom> moms);
// A trunk of one branch, made at the trunk's start and endless, of the leaves.
velkwriter::Trunk velmTrunkOf(std::vector<velkwriter::LeafControl> leaves);
// Writes a screen's pack and trunk data as dataDir/TEST/VELOSTRA/name.velx and .velq; false
// when one cannot be written.
bool writeVelmScreen(const std::string& dataDir, const std::string& name, const velkwriter::Bytes& pack,
                     const velkwriter::Bytes& trunk);

// The colour of cell n (0 to 24) as 0xAARRGGBB, opaque; the digits are white.
uint32_t velmCellColour(uint32_t n);
// The texel (x, y) of the cell sheet (y from the top) as 0xAARRGGBB.
uint32_t velmCellTexel(uint32_t x, uint32_t y);

// The databases, each with one reference for the caller.
_sSerial::_sSceneDatabase* makeVelmCells();
_sSerial::_sSceneDatabase* makeVelmShapes();
_sSerial::_sSceneDatabase* makeVelmSolid(const char* name, uint32_t argb);

velkwriter::VlrsWriter velmDrawPackWriter();
velkwriter::Bytes velmDrawPack();
velkwriter::VldaWriter velmDrawTrunkWriter();
velkwriter::Bytes velmDrawTrunk();
// Writes both files below dataDir/TEST/VELOSTRA; false when one cannot be written.
bool writeVelmDrawBasic(const std::string& dataDir);

}  // namespace mkvelostra
