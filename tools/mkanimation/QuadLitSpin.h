// The data tree's test animations of the lit square (TEST/quad_lit.zfo, whose skeleton holds
// the nodes "root" and "quad_lit"):
//
//   TEST/quad_lit_spin.plu       "quad_lit_spin", 60 frames, compact records: "quad_lit" turns
//                                a full turn about Z (a rotation compound of 16-bit keys every
//                                5 frames, tangents from the turn), "root" unanimated
//   TEST/quad_lit_spin_full.plu  "quad_lit_spin_full": the same turn as full-form scene-node
//                                properties (float keys), one camera (its eye moving from z 3 to
//                                z 2), and the custom parameter set "spin" whose parameter
//                                "angle" runs from 0 to 360 degrees
//
// At frame 15 the square has turned a quarter turn.
#pragma once

#include <string>

#include "tools/peluwriter/PeluWriter.h"

namespace mkanimation {

inline constexpr int kSpinFrames = 60;

// The description of either file.
peluwriter::AnimationDesc quadLitSpin(bool fullForm);
// Writes both below dataDir/TEST; false when one cannot be written.
bool writeQuadLitSpin(const std::string& dataDir);

}  // namespace mkanimation
