// The demo clips of the data tree ("./data/ADVERTISE/"): the clip list, two ".mix" scripts that
// together use every entity and camera mode, the car clips they play (along the circuit's
// forward reference path) and a camera clip. The overlay's texture is the data tree's test
// quad ("./data/TEST/quad.zfo", tools/mkscenedb).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/clipwriter/ClipWriter.h"

namespace clipwriter {

inline constexpr const char* kAdvertiseFolder = "ADVERTISE";
inline constexpr const char* kClipListName = "CLIP_LIST.ini";
inline constexpr const char* kDayScript = "circuit_day.mix";
inline constexpr const char* kNightScript = "circuit_night.mix";
inline constexpr const char* kScriptSong = "SONG:SELECT01";

// The files as (name below ADVERTISE/, bytes).
std::vector<std::pair<std::string, Bytes>> advertiseFiles();
// Writes them into dataDir/ADVERTISE/; false when one cannot be written.
bool writeAdvertise(const std::string& dataDir);

}  // namespace clipwriter
