// The data tree's screen of the game's material modules and its drop and ripple particles
// (TEST/VELOSTRA/velm_material.velx and .velq), also the input of their tests, fuzz seeds and
// benchmark.
//
// The pack: the motion screen's pack (VelmMotion.h, slots 0 to 6: the draw pack, the kit's
// sheet, the perspective camera), then
//   7 "velm_white" (8)     a 4 x 4 texture of opaque white
//   8 "velm_streak" (9)    an 8 x 32 streak: white, its alpha rising from the top to the bottom
//   9 "velm_ripple" (10)   a 64 x 64 sheet of 4 x 4 cells of 16 x 16 texels, cell i of grey
//                          level (i + 1) x 16 with a white ring
//
// The trunk data, every branch endless, white 48 x 48 quads (kind 8 on slot 7) drawn by the
// primitive draw module (2045) after the material module:
//   trunk 0  brightness: fixed 0.5 (key 100, the game's setBrightness), a random value, a sine
//            of 120 frames, a random sine, a goal walk over every easing (key 101), a drawn
//            goal walk
//   trunk 1  alpha and colour: an alpha goal falling over 30 frames (key 110), a drawn alpha
//            goal, a colour goal walk red, green, blue (key 111), a drawn colour walk
//   trunk 2  under the camera (leaf 0): a colour by direction leaf turning; a drop box on the
//            streak (key 120); ripples on the cell sheet with a second texture, the white one
//            (the leaf's resource entries 9 and 7) (key 121)
#pragma once

#include <cstdint>
#include <string>

#include "tools/velkwriter/VelkWriter.h"

namespace mkvelostra {

inline constexpr int32_t kVelmMaterialTrunks = 3;
inline constexpr uint32_t kMaterialWhiteSlot = 7;
inline constexpr uint32_t kMaterialStreakSlot = 8;
inline constexpr uint32_t kMaterialRippleSlot = 9;
inline constexpr int32_t kVirtualMaterialWhite = 8;
inline constexpr int32_t kVirtualMaterialStreak = 9;
inline constexpr int32_t kVirtualMaterialRipple = 10;

velkwriter::VlrsWriter velmMaterialPackWriter();
velkwriter::Bytes velmMaterialPack();
velkwriter::VldaWriter velmMaterialTrunkWriter();
velkwriter::Bytes velmMaterialTrunk();
// Writes both files below dataDir/TEST/VELOSTRA; false when one cannot be written.
bool writeVelmMaterial(const std::string& dataDir);

}  // namespace mkvelostra
