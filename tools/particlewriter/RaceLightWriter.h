// The race-light configuration file of the data tree, "EFFECT/RaceLight.kbo": a
// LibRaceLighter::sConfig holding its defaults, as a binary object stream. The object framework
// must run for raceLightBytes; writeRaceLightConfig runs it itself.
#pragma once

#include <string>

#include "tools/particlewriter/ParticleConfigWriter.h"

namespace LibRaceLighter {
class sConfig;
}

namespace particlewriter {

// The file, relative to the data folder.
constexpr const char* kRaceLightFile = "EFFECT/RaceLight.kbo";

// A new configuration with the defaults (one reference for the caller).
LibRaceLighter::sConfig* makeRaceLightDefaults();
// The binary object stream of a configuration; empty when the serializer fails.
Bytes raceLightBytes(LibRaceLighter::sConfig* config);
// The file below dataDir, written under a temporary name first. Runs the object framework for
// the call. False when it could not be made or written.
bool writeRaceLightConfig(const std::string& dataDir);

}  // namespace particlewriter
