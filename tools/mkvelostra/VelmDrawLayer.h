// The data tree's screen of the list, copy and layer draw modules
// (TEST/VELOSTRA/velm_draw_layer.velx and .velq), also the input of their tests, fuzz seeds and
// benchmark.
//
// The pack, entries in slot order with their virtual ids:
//   0 "velm_layer_cells" (21)  a texture database: one 256 x 64 texture of 16 numbered 32 x 32
//                              cells, eight to a row from texel (0, 0), each in a colour of
//                              its own (velmLayerCellColour) with its number in white 3 x 5
//                              digits of 2 x 2 texels at its centre
//   1 "velm_layer_solids" (22) a texture database of four solid 16 x 16 textures: red, green,
//                              blue, white (velmLayerSolidColour)
//
// The trunk data, every branch created at the trunk's start and endless, every leaf emitted
// once at the trunk's origin, quad leaves of the cells (kind 8) drawing nothing of their own:
//   trunk 0  lists of 32 x 32 cells: a second-version list rightward from its anchor 0
//            (patterns 0, 1, 2, gap 4, key 50); one leftward about its anchor 3 with shadows
//            (8, 9, 10, key 51); a first-version list downward about its anchor 4 (3, 4, gap
//            2, key 52); one upward, numbered column by column (5, 6, key 53)
//   trunk 1  copies of the leaf's 32 x 32 rectangle: a shadow under a batch of three copies 40
//            apart (key 60); a mask under a division of three copies 40 apart downward, sort
//            groups stepping by 1, drawn through the mask (key 61)
//   trunk 2  layers: a second-version stack in grid mode (cells 0, 9, 14, the last added in
//            front by placement, colour table ping-pong, motion table wrap and clamp; key 70);
//            a first-version stack in table mode (two UV records, a clamped colour; key 71)
#pragma once

#include <cstdint>
#include <string>

#include "tools/velkwriter/VelkWriter.h"

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkvelostra {

inline constexpr uint32_t kLayerSheetWidth = 256;
inline constexpr uint32_t kLayerSheetHeight = 64;
inline constexpr uint32_t kLayerCell = 32;
inline constexpr uint32_t kLayerCellsPerRow = kLayerSheetWidth / kLayerCell;  // 8
inline constexpr uint32_t kLayerCellCount = kLayerCellsPerRow * (kLayerSheetHeight / kLayerCell);  // 16
inline constexpr int32_t kVirtualLayerCells = 21;
inline constexpr int32_t kVirtualLayerSolids = 22;
inline constexpr int32_t kVelmLayerTrunks = 3;

// The colour of cell n (0 to 15) as 0xAARRGGBB, opaque; the digits are white.
uint32_t velmLayerCellColour(uint32_t n);
// The texel (x, y) of the sheet (y from the top) as 0xAARRGGBB.
uint32_t velmLayerCellTexel(uint32_t x, uint32_t y);
// The colour of solid texture i (0 to 3).
uint32_t velmLayerSolidColour(uint32_t i);

// The databases, each with one reference for the caller.
_sSerial::_sSceneDatabase* makeVelmLayerCells();
_sSerial::_sSceneDatabase* makeVelmLayerSolids();

velkwriter::VlrsWriter velmLayerPackWriter();
velkwriter::Bytes velmLayerPack();
velkwriter::VldaWriter velmLayerTrunkWriter();
velkwriter::Bytes velmLayerTrunk();
// Writes both files below dataDir/TEST/VELOSTRA; false when one cannot be written.
bool writeVelmDrawLayer(const std::string& dataDir);

}  // namespace mkvelostra
