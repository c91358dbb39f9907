// A course's scenery files built along its centre path: the tone adjuster (two looping tracks
// whose events name the over, under and middle tones at fixed fractions of the path, the six
// configurations, darker and less saturated at night) and the shader-configuration blender
// (the eight default sets and "rivalscene", track 0 naming sets 0 and 1). The object framework
// must run for every call but writeCourseScenery, which runs it itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"

namespace scenerywriter {

using Bytes = std::vector<uint8_t>;

// The configurations of a night course (the day's are the adjuster's defaults).
const std::vector<SerialPathEvent::sToneConfig>& nightToneConfigs();

// A new adjuster (one reference for the caller) for a path of `points` points.
SerialPathEvent::cToneAdjuster* makeTone(float points, bool night);
// A new blender for a path of `points` points.
SerialShaderConfig::cShaderConfigBlender* makeShaderConfig(float points);

// The object stream of a root, written under a name of the extension (empty when the
// serializer fails).
Bytes objectBytes(kormelin::Object* root, const char* extension);

// A course record's two files below dataDir (relative paths of the course table, "./data/"
// standing for dataDir), each through a temporary name. Runs the object framework for the
// call. False when one could not be made or written.
bool writeCourseScenery(const std::string& dataDir, const std::string& tonePath, const std::string& shaderPath,
                        float points, bool night);
// The shader-configuration file alone (the developer course viewer's test scene has no tone
// file), as writeCourseScenery writes it.
bool writeShaderConfig(const std::string& dataDir, const std::string& shaderPath, float points);

}  // namespace scenerywriter
