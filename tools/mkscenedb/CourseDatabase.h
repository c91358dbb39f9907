// The data tree's course scenery in two level-of-detail pieces, written beside each of the lap
// circuit's environments as "model.zfo" (slot 0, database "model") and "lowest.zfo" (slot 1,
// database "lowest"). Each of kCourseObjectCount skeletons "object_N" is one course object on a
// ring of radius kCourseRingRadius round the origin; its bones place models (shape headers)
// through their default matrices, which are the inverses of the placements:
//
//   slot 0  "block"       a 4 x 3 x 4 box of "course_wall" and a flat 6 x 6 ground patch of
//                         "course_shadow" (shader "roadShadow") under it
//           "arrow_down"  a board of "downhill_arrow" on top of the block
//           "arrow_up"    a board of "hillclimb_arrow" beside it
//           "sign"        a 3 x 1.8 board of "makersign_board", 4 units out along +z
//   slot 1  "block"       the box alone, "sign" the board alone
//
// Every material but the shadow draws with shader "bgV"; each has one BGRA8 texture of its own
// size (the object set orders materials by texture size and name).
//
// After the ring's objects come kCourseRoadSegmentCount skeletons "road_N", the same in both
// slots: the default circuit's road (coursewriter::makeCircuit), drawn from its collision mesh
// in runs of kCourseRoadRows rows. Each has one bone (default matrix the unit: the vertices lie
// where the road does) showing one shape header "road_N" of a shape for each material its rows
// hold: "road_asphalt" (the road strips), "road_shoulder", "road_gutter" (the curves' strip
// on the left), "road_line" (white lines kCourseRoadLineWidth wide along both borders of the road,
// just above it) and "road_wall" (each wall strip raised to a low block kCourseWallHeight high,
// its inner and outer faces standing on the road). Every road material draws "bgV" with no
// culling, its one-colour texture 4 x 4, on white position, colour and uv vertices.
//
// Object kRaceOnlyObject is race-only scenery: its bones carry the integer user parameter
// "drawGroup" = kRaceOnlyDrawGroup in both slots, the group the rival talks hide; the other
// objects have no parameter (group 0, always drawn).
#pragma once

#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "tools/coursewriter/LuminanceWriter.h"
#include "tools/coursewriter/RoadWriter.h"

namespace _sSerial {
class _sDisplayList;
class _sGeometry;
class _sSceneDatabase;
}

namespace mkscenedb {

constexpr int kCourseObjectCount = 6;
constexpr float kCourseRingRadius = 80.0f;
constexpr int kRaceOnlyObject = 0;
constexpr int kRaceOnlyDrawGroup = 3;

constexpr int kCourseRoadRows = 10;
constexpr int kCourseRoadSegmentCount = (coursewriter::CircuitSpec{}.points + kCourseRoadRows - 1) / kCourseRoadRows;
constexpr float kCourseWallHeight = 1.0f;
constexpr float kCourseRoadLineWidth = 0.2f;
constexpr float kCourseRoadLineLift = 0.02f;
constexpr uint32_t kRoadAsphaltColour = 0xFF404044u;
constexpr uint32_t kRoadShoulderColour = 0xFF9A8058u;
constexpr uint32_t kRoadGutterColour = 0xFF5C6A78u;
constexpr uint32_t kRoadLineColour = 0xFFFFFFFFu;
constexpr uint32_t kRoadWallColour = 0xFFE4E4DCu;

// "model" for slot 0, "lowest" for slot 1; null for another slot.
const char* coursePieceName(int lod);
// The slot's database, with one reference for the caller; null for another slot.
_sSerial::_sSceneDatabase* makeCoursePieces(int lod);
// Writes it in the form the path's extension chooses; false for another slot or when it cannot.
bool writeCoursePieces(int lod, const std::string& path);
// The same pieces over another road (the ring's objects as on the circuit, inside every loop of
// the data tree), and over the road of a course by its code name (coursewriter::courseRoad);
// false for a course without a road.
_sSerial::_sSceneDatabase* makeCoursePieces(int lod, const coursewriter::Circuit& road);
bool writeCoursePieces(int lod, const std::string& path, const std::string& course);
// The road's skeletons "road_N" of a road: one a kCourseRoadRows rows.
int courseRoadSegmentCount(const coursewriter::Circuit& road);

// The road's triangles of slot 0 as the luminance bake draws them: every one in its white vertex
// colour, none of a road shadow material (the ring's objects and their shadow patches stand far
// off the road, out of every view from above it).
std::vector<coursewriter::SceneryTriangle> courseRoadScenery(const coursewriter::Circuit& road);
std::vector<coursewriter::SceneryTriangle> courseRoadScenery();  // the circuit's
// A road's baked luminance file of one time of day under that scenery ("day" or "ngt": the
// weather changes nothing the bake draws), of the course by its code name (empty: the circuit);
// false for a course without a road or when the file cannot be written.
bool writeCourseLuminance(bool night, const std::string& path, const std::string& course = std::string());

// Shared with the other scenery databases: a closed box from lo to hi of twelve triangles over
// its own position, white colour and UV geometry (both objects named), and the sphere, centre and size of a
// box.
_sSerial::_sDisplayList* boxList(_sSerial::_sGeometry* geometry, _sSerial::_sDisplayList* list,
                                 const _sSerial::_sVector3d& lo, const _sSerial::_sVector3d& hi, const char* name);
void setVolumes(_sSerial::_sVector4d* sphere, _sSerial::_sVector3d* center, _sSerial::_sVector3d* size,
                const _sSerial::_sVector3d& lo, const _sSerial::_sVector3d& hi);

}  // namespace mkscenedb
