// The data tree's screen of the kit's particle modules (TEST/VELOSTRA/velm_kit_particles.velx
// and .velq): every particle module of the kit at work under a 3D kit camera.
//
// The pack, entries in slot order with their virtual ids:
//   0 "velm_kit_particles_tex" (1)    a 64 x 64 spark sheet of 4 x 4 cells, each a round spark
//                                     fading to transparent at its rim, tinted by its cell
//   1 "velm_kit_particles_model" (2)  the lit square (tools/mkscenedb): a root node and its
//                                     child node 1 showing the square
//   2 "quad_lit_spin" (3)             the square's turn (tools/mkanimation), 60 frames a turn
//   3 "velm_kit_particles_camera" (4) a perspective camera of camera id 1: the eye at
//                                     (0, 60, 300) looking at the origin, 45 degrees high
//
// The trunk data: trunk 0 with
//   branch 0  an object leaf showing the model at the origin;
//   branch 1  three texture leaves of the sheet (drawing nothing of their own) running module
//             100 (wind keys and three emitters), module 101 (pattern cells and a three-key
//             scale spline) and module 103 (a pre-warmed cloud);
//   branch 2  following the first leaf of branch 0: a texture leaf running module 105, a
//             sparkling tail on node 1 of the model.
#pragma once

#include <cstdint>
#include <string>

#include "tools/velkwriter/VelkWriter.h"
#include "tools/velkwriter/VelmParticleBlocks.h"

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkvelostra {

inline constexpr uint32_t kSparkSheetSize = 64;
inline constexpr uint32_t kSparkCells = 4;  // per side
inline constexpr int32_t kParticleVirtualTexture = 1;
inline constexpr int32_t kParticleVirtualModel = 2;
inline constexpr int32_t kParticleVirtualSpin = 3;
inline constexpr int32_t kParticleVirtualCamera = 4;
inline constexpr uint8_t kParticleCameraId = 1;
// Where the effects stand along X.
inline constexpr float kBillboardX = -150.0f;
inline constexpr float kBillboardExX = -50.0f;
inline constexpr float kBillboardPVX = 50.0f;
inline constexpr float kTailOffsetX = 40.0f;

// The texel 0xAARRGGBB of the sheet.
uint32_t sparkTexel(uint32_t x, uint32_t y);
// The sheet, with one reference for the caller.
_sSerial::_sSceneDatabase* makeSparkSheet();

// The modules' blocks as the screen holds them.
velkwriter::ParticleBillboardParam velmKitBillboard();
velkwriter::ParticleBillboardExParam velmKitBillboardEx();
velkwriter::ParticleBillboardPVParam velmKitBillboardPV();
velkwriter::SparklingTailParam velmKitSparklingTail();

// The pack (the framework and the animation library's classes must be there) and the trunk.
velkwriter::VlrsWriter velmKitParticlesPackWriter();
velkwriter::Bytes velmKitParticlesPack();
velkwriter::VldaWriter velmKitParticlesTrunkWriter();
velkwriter::Bytes velmKitParticlesTrunk();
// Writes both files below dataDir/TEST/VELOSTRA; false when one cannot be written.
bool writeVelmKitParticles(const std::string& dataDir);

}  // namespace mkvelostra
