// The character viewer's test motion of the data tree's first character ("Rookie", whose
// skeleton holds the nodes "root" and "Head", tools/mkcharacter):
//
//   TEST/RIVAL_SCENE_Rookie.plu  "RIVAL_SCENE_Rookie", 60 frames, compact records: "Head"
//                                nods about X, 0.2 radians down at frame 15 and back at 30,
//                                0.2 up at 45 and level again at 60; "root" unanimated
#pragma once

#include <string>

#include "tools/peluwriter/PeluWriter.h"

namespace mkanimation {

inline constexpr int kNodFrames = 60;
inline constexpr float kNodAngle = 0.2f;
inline constexpr const char* kMotionCharacter = "Rookie";

peluwriter::AnimationDesc rivalSceneMotion();
// Writes it below dataDir/TEST; false when it cannot be written.
bool writeRivalSceneMotion(const std::string& dataDir);

}  // namespace mkanimation
