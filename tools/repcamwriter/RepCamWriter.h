// Replay-camera sets made along a course's centre path: tracks whose windows cover the path
// in overlapping stretches, each with keys that look at the path from beside and above it,
// their coefficients rebuilt by the track's own updateKey. The object framework must run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/camera/LibRepCam.h"
#include "tools/coursewriter/CourseWriter.h"

namespace repcamwriter {

using Bytes = std::vector<uint8_t>;

// The five uses of a course's sets, in the order the generator writes them.
const std::vector<std::string>& useNames();

struct KeySpec {
  float fTime;
  _sSerial::_sVector3d v3Pos;
  _sSerial::_sVector3d v3Target;
  _sSerial::_sVector3d v3Up;
  float fFovY;
  float fTrace;
  float fNear;
};

// A new key with those values (one reference for the caller).
LibRepCam::sFrame* makeKey(const KeySpec& spec);
// A new track over begin .. begin + length with the keys (coefficients rebuilt).
LibRepCam::cCam* makeTrack(const char* name, float begin, float length, uint32_t flags,
                           const std::vector<KeySpec>& keys);

// The set of a use along the centre path (driven in reverse when reverse is set): "ss_cam" has
// four photo tracks over the path's quarters, landscape and portrait in turn (the last two with
// their own near distance), each a still view of the point where its section begins; every
// other use tracks covering the whole path, four keys each.
// Null for a path of fewer than 8 points.
LibRepCam::cExecutor* makeSet(const std::vector<coursewriter::PathPoint>& center, const std::string& use,
                              bool reverse);

// The set's object stream (empty when the serializer fails).
Bytes setBytes(LibRepCam::cExecutor* set);

// Writes every use's set of a course in both directions below dataDir, each at the path that
// LibRepCam::cExecutor::createFileName gives for the course key and its centre path (a
// "./data/..." path of the course table; "./data/" stands for dataDir), through a temporary
// name. Runs the object framework for the call. False when a set could not be made or written.
bool writeCourseSets(const std::string& dataDir, const std::string& courseKey, const std::string& centerPath,
                     const std::vector<coursewriter::PathPoint>& center);
// The path of a set file relative to the data folder ("" when it has no name).
std::string setFile(const std::string& courseKey, const std::string& centerPath, bool reverse, const std::string& use);

}  // namespace repcamwriter
