// The data tree's screen of the game's motion modules (TEST/VELOSTRA/velm_motion.velx and
// .velq), also the input of the motion modules' tests, fuzz seeds and benchmark.
//
// The pack: the draw modules' pack (VelmDrawBasic.h, slots 0 to 4), then
//   5 "kit_demo_tex" (6)     the kit demo's 64 x 64 sheet of four 32 x 32 rectangles (red, green,
//                            blue, white), sampled by the nearest texel
//   6 "velm_motion_camera" (7) a perspective camera resource of camera id 1, the eye at
//                            (0, 0, 400) looking at the origin, up (0, 1, 0)
//
// The trunk data, every branch created at the trunk's start and endless, every leaf emitted
// once without lifetime, textured leaves (kind 8) drawn by the primitive draw module (2045)
// after the modules that move them:
//   trunk 0  a 4 x 3 cursor grid of pitch (120, -90): leaf 0 slides (key 10, 10 frames a step,
//            ease-out), leaf 1 fades from cell to cell and blinks while idle (key 11)
//   trunk 1  fades: leaf 0 fades in after 10 frames over 30, growing from a point (key 20);
//            leaf 1 fades out over 20 with the ease-out curve (key 21)
//   trunk 2  soft moves: leaf 0 eases toward goal 0 of four goals (key 30); leaf 1 moves once
//            from goal 0 to goal 1 of a whole transform (key 31); leaf 2 is placed by the game's
//            position (key 32) and turned by the game's needle value (key 33)
//   trunk 3  a UV key-frame track on the 64 x 64 sheet: four rectangles played in turn,
//            interpolated, 15 frames each (key 40)
//   trunk 4  a 3 x 2 grid of cells 0 to 5 of the numbered sheet, centred, with a shadow module
//            (offset (4, -4), black at half alpha) (key 50)
//   trunk 5  saves a leaf turned and moved into slot 1 (key 60)
//   trunk 6  loads slot 1's translation into its leaf (key 61): across two trunks
//   trunk 7  billboards under the kit camera: leaf 0 the camera leaf; leaf 1 turns to the
//            camera keeping its scale; leaf 2 the billboard switch, on (key 70)
//   trunk 8  fixed values: leaf 0 scale 1.5 and a fixed shear (key 80); leaf 1 a growing and a
//            swinging shear under the matrix record (key 81); leaf 2 steps 45 degrees every 30
//            frames
#pragma once

#include <cstdint>
#include <string>

#include "tools/velkwriter/VelkWriter.h"

namespace mkvelostra {

inline constexpr int32_t kVelmMotionTrunks = 9;
inline constexpr uint32_t kMotionSheetSlot = 5;
inline constexpr uint32_t kMotionCameraSlot = 6;
inline constexpr int32_t kVirtualMotionSheet = 6;
inline constexpr int32_t kVirtualMotionCamera = 7;
inline constexpr uint8_t kMotionCameraId = 1;

velkwriter::VlrsWriter velmMotionPackWriter();
velkwriter::Bytes velmMotionPack();
velkwriter::VldaWriter velmMotionTrunkWriter();
velkwriter::Bytes velmMotionTrunk();
// Writes both files below dataDir/TEST/VELOSTRA; false when one cannot be written.
bool writeVelmMotion(const std::string& dataDir);

}  // namespace mkvelostra
