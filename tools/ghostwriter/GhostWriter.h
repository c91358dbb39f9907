// The project's own ghost writer: a ghost file of the current form (version 0x20200, a
// 2000-byte header of two 984-byte driver blocks, then 44-byte records per car per frame,
// little-endian) of a race driven along a course's reference path at 60 frames a second: the
// cars stand through the countdown, accelerate, lap the course and roll out after the goal,
// with the racing bit set from the start signal to the goal. Positions come from the path,
// headings from the path's direction turned into quaternions, steering from the path's steer
// column, pedals from the speed profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/coursewriter/RoadWriter.h"

namespace ghostwriter {

using Bytes = std::vector<uint8_t>;

struct Driver {
  uint32_t flags = 0;  // bit 0 a story character, bit 1 an online battle
  int32_t winning = 0;
  std::string pref, store, name, team, driverClass, comment;  // Shift-JIS or ASCII bytes
  uint16_t carId = 0xFFFF;
  uint16_t color = 0;
};

struct GhostSpec {
  // The header form: 0x20200 (current) or the older 0x20100 of the same layout (music unset).
  uint32_t version = 0x20200;
  uint32_t courseWord = 0;  // low byte the course index, bit 28 reverse, 24 wet, 20 night
  int32_t playerIndex = 0;
  uint32_t sessionWord = 2;
  int8_t music = 1;
  int32_t cars = 2;
  int32_t laps = 3;          // 0: a road course, run once from its start to its goal
  float topSpeed = 28.0f;    // m/s of car 0; car 1 runs at 97 % of it
  int32_t maxFrames = 0;     // 0: the whole race
  Driver drivers[2];
};

constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kCountdownFrames = 3 * kFramesPerSecond;
constexpr int32_t kRollOutFrames = 2 * kFramesPerSecond;
constexpr uint32_t kRacingBit = 0x100;
constexpr uint32_t kHeaderSize = 2000;
constexpr uint32_t kRecordSize = 44;
// A road course's start, this many points into its road (its goal as many before the road
// closes), as the course table's first and last checkpoints say.
constexpr size_t kRoadStartPoint = 6;

// The race time of frame f, ms.
int32_t frameTime(int32_t frame);
// The ghost of a race on a course's road (the circuit's laps, or a road course's single run when
// spec.laps is 0) in the direction of the course word (bit 28).
Bytes ghostFile(const coursewriter::Circuit& circuit, const GhostSpec& spec);

// The data tree's eight default replay ghosts: the file name of each (the race's replay table)
// with its spec, each driven on the course its name starts with (its course word's low byte that
// course's index in courses, the course table's code names in order; three laps on the circuit,
// once from start to goal on a road course) with the direction, weather and time of day of the
// name's letters.
struct NamedGhost {
  std::string file;
  std::string course;  // the code name of the course whose road the ghost is driven on
  GhostSpec spec;
};
std::vector<NamedGhost> defaultGhosts(const std::vector<std::string>& courses, const std::string& circuit);
// The same eight ghosts' specs as three-lap races of one lap course (course index course, their
// course field empty), for tests that drive them all on the circuit.
std::vector<NamedGhost> defaultGhosts(uint32_t course);
// A ghost of the older header form (0x20100), forward on the circuit, one car, its course word
// the circuit's record number (the course table's order key, its index): the replay-camera editor's ghost
// panel lists only such forms, by record number.
NamedGhost replayEditGhost(uint32_t courseNumber);

}  // namespace ghostwriter
