// Road collision, lights and reference path files of the course data, and the small circuit
// of the default data tree, for the tests, the benchmarks, the fuzz seeds and the data-tree
// generator. Every count and offset of a road file can be overridden, so tests can write the
// damaged and lying files too.
//
// Road collision file ("2LCR", little-endian): a 64-byte header (magic, u32 version, seven u32
// count / u32 offset pairs), then the attribute records (36 bytes), vertices (32), triangles
// (32), table 3 (empty), areas (56), the surface table (128 bytes per triangle, made with the
// road collision's own patch code, so the file holds exactly what the module would compute)
// and the vertex marks (u32 per vertex).
// Lights file ("CLSF"): u32 version 1, u32 count, 40-byte records.
// Reference path: bare 28-byte records (x, y, z, heading, steering, a float, a raw word).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/coursewriter/CourseWriter.h"

namespace coursewriter {

struct RoadVertex {
  float x, y, z;
  float nx, ny, nz;
};

struct RoadTriangle {
  int32_t v[3];
  // Beyond the edges v2->v0, v0->v1, v1->v2; negative none.
  int32_t neighbour[3] = {-1, -1, -1};
  uint16_t attribute = 0;
};

struct RoadArea {
  float plane[4];  // a b c d: a x + b y + c z + d >= 0 above it
  float corner[3][3];
  int32_t start = -1;
};

struct RoadMesh {
  std::vector<RoadVertex> vertices;
  std::vector<RoadTriangle> triangles;
  std::vector<RoadArea> areas;
  std::vector<uint32_t> vertexMarks;  // empty, or one per vertex
  uint32_t attributeRecords = 0;
  uint32_t version = 2;
};

// Adds a triangle of three vertices, wound so that a point inside lies inside every edge (the
// module's rule); its index.
int32_t addTriangle(RoadMesh& mesh, int32_t a, int32_t b, int32_t c, uint16_t attribute);
// Sets every neighbour from the edges the triangles share.
void linkNeighbours(RoadMesh& mesh);
// An area of a horizontal triangle of corners (x, z) with the plane y >= floor.
RoadArea flatArea(float floor, float x0, float z0, float x1, float z1, float x2, float z2, int32_t start);

// Overrides of the header: any field given replaces what the mesh says.
struct RoadHeader {
  std::optional<uint32_t> magic, version;
  std::optional<uint32_t> count[7], offset[7];
};

Bytes roadFile(const RoadMesh& mesh, const RoadHeader& header = {});

struct Light {
  uint32_t pathPoint;
  float direction[3];
  float directionRange, intensityRange;
  float offset[3];
  float blend;
};
Bytes lightsFile(const std::vector<Light>& lights, const char magic[4] = "CLSF", uint32_t version = 1);
Bytes lightsFile(const std::vector<Light>& lights, const char magic[4], uint32_t version, uint32_t count);

struct RefRecord {
  float x, y, z, heading, steer, spare;
  uint32_t word;
};
Bytes referencePath(const std::vector<RefRecord>& records);

// The small circuit: a closed loop of two straights and two half circles, the centre path's
// points 2 m apart (points x 2 m long). Across the road, left to right: a wall, a gutter
// (code 45) on the curves, else a shoulder, the road (code 16, the first code on the road) of
// two strips, a shoulder, a wall; a slope of 3 m up and down on the second straight; a road
// joint (low nibble 11) across the road and a puddle (low nibble 8) on the first straight.
// The shoulders (code 2) lie off the road, as every code below 16 does for the cars; the
// joint and the puddle are road codes (16 and up), so that a car whose tyres on one side run
// on a shoulder is not taken back to its last safe place as its other tyres cross them.
struct CircuitSpec {
  int32_t points = 160;
  float radius = 30.0f;
  int32_t rowsPerArea = 4;
};

struct Circuit {
  RoadMesh mesh;
  std::vector<PathPoint> center, record, sideL, sideR;
  std::vector<Corner> corners;
  std::vector<Light> lights;
  // The reference paths of both directions: 50 padding records, the lap, the last repeated.
  std::vector<RefRecord> forward, backward;
};

Circuit makeCircuit(const CircuitSpec& spec = {});

// A closed road of its own shape, with every file the circuit has (the same strips, codes,
// areas, paths, lights and reference paths). The centre line follows a closed curve, started
// at the bottom of it heading +x as the circuit is: a superellipse of the exponent (2 round,
// larger squarer) stretched by the aspect along x, its radius times 1 + the sum of the radial
// waves a cos(k t + phase), the whole scaled so that the loop is exactly points x 2 m long;
// the height is the sum of the height waves a (1 - cos(k t + phase)) / 2. Rows whose bend is
// sharper than kCourseCurveRadius are curves (gutter on the left, a corner record); the
// corners are the runs of curve rows, side 0 for bends the circuit's way, 1 the other way.
struct Wave {
  int32_t k;
  float amplitude;
  float phase;
};
struct CourseLayout {
  int32_t points = 500;
  float aspect = 1.0f;
  float exponent = 2.0f;
  std::vector<Wave> radial;
  std::vector<Wave> height;
  int32_t rowsPerArea = 4;
};
constexpr float kCourseCurveRadius = 100.0f;
Circuit makeCourse(const CourseLayout& layout);

// The data tree's road of a course by its code name: the circuit's for the lap circuit, the
// course's own layout for the others; nothing for a course without a road (the display stage).
std::optional<CourseLayout> courseLayout(const std::string& course);
std::optional<Circuit> courseRoad(const std::string& course);

// A recorded rival run on the circuit in one direction: the padding of the reference path, then
// laps of its line at one record a metre, each record's time word the seconds to the next (about
// 0.04: 0.038 on the straights, 0.045 in the curves), the last record repeated as the end.
constexpr float kRivalRunStraightTime = 0.038f;
constexpr float kRivalRunCurveTime = 0.045f;
std::vector<RefRecord> rivalRun(const Circuit& circuit, bool backward, int32_t laps);

// Surface codes and geometry of the circuit the tests look for.
constexpr uint16_t kCircuitRoad = 16;
constexpr uint16_t kCircuitShoulder = 2;
constexpr uint16_t kCircuitGutter = 45;
constexpr uint16_t kCircuitJoint = 0x1B;
constexpr uint16_t kCircuitPuddle = 0x18;
constexpr uint16_t kCircuitWall = 0x8000;
constexpr int32_t kCircuitJointRow = 12;
constexpr int32_t kCircuitPuddleRow = 20;
constexpr int32_t kCircuitPadding = 50;
constexpr float kCircuitSlopeHeight = 3.0f;
// Lateral offsets of the vertex columns, left positive.
constexpr std::array<float, 7> kCircuitColumns = {6.0f, 5.0f, 4.0f, 0.0f, -4.0f, -5.0f, -6.0f};

}  // namespace coursewriter
