// The data tree's demo screen of the 2D kit, the example every screen's data follows: its
// resource pack and trunk data (TEST/VELOSTRA/kit_demo.velx and .velq).
//
// The pack, entries in slot order with their virtual ids:
//   0 "kit_demo_tex" (1)   a texture database: one 64 x 64 texture, a 2 x 2 sheet of red (top
//                          left), green (top right), blue (bottom left) and white, sampled by
//                          the nearest texel
//   1 "kit_demo_quad" (2)  the lit square's database (tools/mkscenedb) under this name, its
//                          bones unchanged
//   2 "quad_lit_spin" (3)  the square's turn about Z (tools/mkanimation), 60 frames a turn
//   3 "kit_demo" (4)       a text table: texts "Vantor" (id 0) and "2D kit" (id 1), one default
//                          of each type
//   4 "kit_demo_camera" (5) a camera resource of camera id 1: orthographic, 1360 x 768, the eye
//                          at (0, 0, 100) looking at the origin, up (0, 1, 0)
//
// The trunk data: trunk 0 with branch 0 (created at the trunk's start, endless) holding four
// leaf controls of kind 8 (batched quads centred on their leaves) that show slot 0 and emit
// leaves without lifetime at the start:
//   0  a 128 x 128 square placed at x -400 (module 62) swinging between -30 and 30 degrees
//      about z (26, period 120), its colour pulsing from white to the tint and back (201,
//      period 60, multiplied, white at the start), with a notice every 60 frames (606)
//   1  a 128 x 128 square at x 0 pulsing between 0.75 and 1.25 of its size (46, period 90),
//      showing the sheet's four cells in turn, 15 frames each, looping (254, 2 x 2), a sine
//      sender (703, period 120, -0.25 to 0.25) swaying the cell along u through a UV set (303)
//   2  a 128 x 128 square placed at x 400 rising by 100 and falling back (8: two goals of 60
//      frames, continue flags set), scrolling its texture along u (301, 1/240 a frame)
//   3  a ring of 8 squares of 32 x 32 around the middle, all made at once, each turned by the
//      same running angle (21) and then placed on its ray of a full-turn fan of radius 200
//      (60), so that the ring turns as a whole; they fade in over 30 frames (204: alpha from
//      0 to 1, the colour channels' lists holding 1)
// At the trunk's first frame every square stands at rest: unturned, at its size, unmoved,
// unscrolled, white; the middle one shows cell 0 (red) and the ring is clear.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/velkwriter/VelkWriter.h"

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkvelostra {

inline constexpr uint32_t kSheetSize = 64;
// The sheet's quarters as 0xAARRGGBB.
inline constexpr uint32_t kSheetTopLeft = 0xFFFF0000u;
inline constexpr uint32_t kSheetTopRight = 0xFF00FF00u;
inline constexpr uint32_t kSheetBottomLeft = 0xFF0000FFu;
inline constexpr uint32_t kSheetBottomRight = 0xFFFFFFFFu;
inline constexpr int32_t kVirtualTexture = 1;
inline constexpr int32_t kVirtualQuad = 2;
inline constexpr int32_t kVirtualSpin = 3;
inline constexpr int32_t kVirtualText = 4;
inline constexpr int32_t kVirtualCamera = 5;
inline constexpr uint8_t kDemoCameraId = 1;
inline constexpr float kQuadSize = 128.0f;
inline constexpr float kQuadX[3] = {-400.0f, 0.0f, 400.0f};
inline constexpr float kSwingPeriod = 120.0f;
inline constexpr float kSwingDegrees = 30.0f;
inline constexpr float kPulsePeriod = 90.0f;
inline constexpr float kPulseLow = 0.75f;
inline constexpr float kPulseHigh = 1.25f;
inline constexpr float kRise = 100.0f;
inline constexpr float kRiseFrames = 60.0f;
inline constexpr float kRingSquare = 32.0f;
inline constexpr float kRingCount = 8.0f;
inline constexpr float kRingRadius = 200.0f;
inline constexpr float kRingDegreesPerFrame = 1.5f;
inline constexpr float kSheetTint[3] = {1.0f, 0.75f, 0.5f};
inline constexpr float kTintPeriod = 60.0f;
inline constexpr float kNoticeFrames = 60.0f;
inline constexpr float kCellFrames = 15.0f;
inline constexpr float kSwayPeriod = 120.0f;
inline constexpr float kSwayU = 0.25f;
inline constexpr float kScrollU = 1.0f / 240.0f;
inline constexpr float kFadeFrames = 30.0f;

// The texture database, with one reference for the caller.
_sSerial::_sSceneDatabase* makeKitDemoTexture();
// The pack's entries and the written pack (the framework and the animation library's classes
// must be there: the streams are written through them).
velkwriter::VlrsWriter kitDemoPackWriter();
velkwriter::Bytes kitDemoPack();
velkwriter::VldaWriter kitDemoTrunkWriter();
velkwriter::Bytes kitDemoTrunk();
// Writes both files below dataDir/TEST/VELOSTRA; false when one cannot be written.
bool writeKitDemo(const std::string& dataDir);
// Writes the bytes to the path through a temporary name beside it, so that a half-written file
// never stands; false for no bytes or when it cannot be written.
bool writeDataFile(const std::filesystem::path& path, const velkwriter::Bytes& bytes);

}  // namespace mkvelostra
