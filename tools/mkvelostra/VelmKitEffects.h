// The data tree's screen of the kit's effect modules (TEST/VELOSTRA/velm_kit_effects.velx and
// .velq): the tail, belts, lines, lightning, texture screen and bitmap-font texts at work
// under a 3D kit camera.
//
// The pack, entries in slot order with their virtual ids:
//   0 "velm_kit_effects_tex" (1)     a 64 x 64 ribbon sheet: white, its alpha falling off
//                                    from the middle row to the top and bottom edges
//   1 "velm_kit_effects_model" (2)   the lit square (tools/mkscenedb): a root node and its
//                                    child node 1
//   2 "velm_kit_effects" (3)         the text table: plain, palette markup and argument texts,
//                                    with one default value of each of the four kinds
//   3 "velm_kit_effects_camera" (4)  a perspective camera of camera id 1: the eye at
//                                    (0, 60, 300) looking at the origin, 45 degrees high
//
// The trunk data: trunk 0 with
//   branch 0  an object leaf showing the model at the origin;
//   branch 1  following the first leaf of branch 0: texture leaves running the billboard tail
//             (122) on node 1, the blur belt (120) between node 0 and node 1, the node belt
//             (121) along nodes 0, 1 and 1 moved, and a lightning bolt (600);
//   branch 2  a texture leaf emitting lines (102) and one drawing the texture screen (611)
//             as a frame-buffer-copy leaf would;
//   branch 3  text leaves of the table running the font set (1000), the text box (1001)
//             and the easy text box (1002) with palette entries and default arguments.
#pragma once

#include <cstdint>
#include <string>

#include "tools/velkwriter/VelkWriter.h"
#include "tools/velkwriter/VelmEffectBlocks.h"

namespace mkvelostra {

inline constexpr uint32_t kRibbonSheetSize = 64;
inline constexpr int32_t kEffectsVirtualTexture = 1;
inline constexpr int32_t kEffectsVirtualModel = 2;
inline constexpr int32_t kEffectsVirtualText = 3;
inline constexpr int32_t kEffectsVirtualCamera = 4;
inline constexpr uint8_t kEffectsCameraId = 1;
// The pack's slots.
inline constexpr int32_t kEffectsSlotTexture = 0;
inline constexpr int32_t kEffectsSlotModel = 1;
inline constexpr int32_t kEffectsSlotText = 2;

// The texel 0xAARRGGBB of the sheet.
uint32_t ribbonTexel(uint32_t x, uint32_t y);

// The modules' blocks as the screen holds them.
velkwriter::BillboardTailParam velmKitTail();
velkwriter::BlurBeltParam velmKitBlurBelt();
velkwriter::NodeBeltParam velmKitNodeBelt();
velkwriter::ThunderParam velmKitThunder();
velkwriter::LineExParam velmKitLines();
velkwriter::TexScreenParam velmKitTexScreen();
velkwriter::FontSetParam velmKitFontSet();
velkwriter::TextBoxParam velmKitTextBox();
velkwriter::TextBoxEasyParam velmKitTextBoxEasy();
// The screen's text table.
velkwriter::TextTable velmKitEffectsText();

velkwriter::VlrsWriter velmKitEffectsPackWriter();
velkwriter::Bytes velmKitEffectsPack();
velkwriter::VldaWriter velmKitEffectsTrunkWriter();
velkwriter::Bytes velmKitEffectsTrunk();
// Writes both files below dataDir/TEST/VELOSTRA; false when one cannot be written.
bool writeVelmKitEffects(const std::string& dataDir);

}  // namespace mkvelostra
