// The particle configuration files of the data tree: a LibParticle::cConfig holding the
// built-in defaults, as a binary object stream, for races and demo clips
// ("EFFECT/ParticleConfig.kbo") and for the photo captor ("EFFECT/ParticleConfigSS.kbo").
// The object framework must run for every call but writeParticleConfigs, which runs it itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/particles/LibParticle.h"

namespace particlewriter {

using Bytes = std::vector<uint8_t>;

// The two files, relative to the data folder, in the order they are written.
const std::vector<std::string>& configFiles();

// A new configuration with the built-in defaults (one reference for the caller).
LibParticle::cConfig* makeDefaults();

// The object stream of a root in the form of the file extension ("kbo" binary, or another
// form the framework registers), its database named name; empty when the serializer fails.
Bytes configBytes(kormelin::Object* root, const char* extension, const char* name);

// The two files below dataDir, each written under a temporary name first. Runs the object
// framework for the call. False when one could not be made or written.
bool writeParticleConfigs(const std::string& dataDir);

}  // namespace particlewriter
