// The data tree's screen of the game's custom particle and particle system emitters
// (TEST/VELOSTRA/velm_particles.velx and .velq), also the input of their tests, fuzz seeds and
// benchmark.
//
// The pack is the material screen's pack (VelmMaterial.h: the draw pack's three-shape model in
// slot 1, the perspective camera in slot 6, white in slot 7, the 4 x 4 cell sheet in slot 9).
// The trunk, endless, under the camera (leaf 0):
//   leaf 1  sparks on the cell sheet (2001, key 130): a box of camera-facing quads playing the
//           sheet's cells, spinning, fading from white to orange to nothing
//   leaf 2  a model emitter over the three-shape model (2001, key 131), its shapes played as
//           frames
//   leaf 3  confetti bouncing on a ground plane with flutter (2001, key 132)
//   leaf 4  line density on a leaf moved by a soft translate (2037) (2001, key 133)
//   leaf 5  glitter (2041, key 134): ramps in and out, braked, one spin
#pragma once

#include <string>

#include "tools/velkwriter/VelkWriter.h"

namespace mkvelostra {

velkwriter::VlrsWriter velmParticlesPackWriter();
velkwriter::Bytes velmParticlesPack();
velkwriter::VldaWriter velmParticlesTrunkWriter();
velkwriter::Bytes velmParticlesTrunk();
// Writes both files below dataDir/TEST/VELOSTRA; false when one cannot be written.
bool writeVelmParticles(const std::string& dataDir);

}  // namespace mkvelostra
