// Typed parameter blocks of the kit's translate, rotate, scale and placing modules, written
// field by field in the layouts the modules read (kit2d/momentum): the screens' data, the
// tests, the benchmarks and the fuzz seeds describe module lists with these instead of raw
// words. Every field is written as given, so a block may hold what the modules must refuse
// (a random mode of 5, a counter kind of -1, a period of 0); truncated() cuts one down.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"

namespace velkwriter {

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// A lower and an upper bound of a drawn value.
struct Range {
  float lo = 0.0f;
  float hi = 0.0f;
};

struct Range3 {
  Range x;
  Range y;
  Range z;
};

// A goal of the translate goal walk (44 bytes): position mode and node index included.
struct TranslateGoal {
  Vec3 value;
  int32_t curve = 0;
  float duration = 0.0f;
  float exponent = 1.0f;
  int32_t ease = 0;
  int32_t positionMode = 0;
  int32_t node = 0;
  int32_t keepOn = 0;  // continue flag
  int32_t next = -1;   // next-goal index for ControlCallback code 0
};

// A goal of the velocity, angle and scale walks (36 bytes).
struct Goal {
  Vec3 value;
  int32_t curve = 0;
  float duration = 0.0f;
  float exponent = 1.0f;
  int32_t ease = 0;
  int32_t keepOn = 0;
  int32_t next = -1;
};

// A drawn goal: 64 bytes with position mode and node (translate), else 56.
struct RandomGoal {
  Range3 value;
  int32_t curve = 0;
  Range duration;
  Range exponent = {1.0f, 1.0f};
  int32_t ease = 0;
  int32_t positionMode = 0;  // translate only
  int32_t node = 0;          // translate only
  int32_t keepOn = 0;
  int32_t next = -1;
};

// A spline key (36 bytes): the time from the previous key, the point and its shape values.
struct SplineKey {
  float dt = 0.0f;
  Vec3 point;
  float tension = 0.0f;
  float continuity = 0.0f;
  float bias = 0.0f;
  float easeIn = 0.0f;
  float easeOut = 0.0f;
};

// A sine between two extremes per axis.
struct Sine {
  float period = 0.0f;
  Vec3 first;          // extreme A
  Vec3 second;         // extreme B
  float phase = 0.0f;  // degrees
};

// A sine whose every value is drawn.
struct RandomSine {
  Range period;
  Range3 first;
  Range3 second;
  Range phase;
};

// A location of the select-location module (36 bytes).
struct Location {
  Vec3 translation;
  Vec3 rotation;  // degrees
  Vec3 scale = {1.0f, 1.0f, 1.0f};
};

// A polygon vertex (20 bytes): the edge it starts carries its leaf count and orientation mode.
struct Vertex {
  Vec3 point;
  int32_t leafCount = 0;
  int32_t orientation = 0;
};

// ---- Translate (ids 0 to 11); type is the translate type, word the draw side's word ----
Block translateNormalBlock(Vec3 v, int32_t type, uint32_t word = 0);
Block translateAddBlock(Vec3 v, int32_t counter, int32_t type, uint32_t word = 0);
Block translateAccelBlock(Vec3 v, int32_t counter, int32_t type, uint32_t word = 0);
Block translateRandomNormalBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t type, uint32_t word = 0);
Block translateRandomAddBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter, int32_t type, uint32_t word = 0);
Block translateRandomAccelBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter, int32_t type, uint32_t word = 0);
Block translateSinBlock(const Sine& s, int32_t counter, int32_t type, uint32_t word = 0);
Block translateRandomSinBlock(const RandomSine& s, int32_t mode, int32_t counter, int32_t type, uint32_t word = 0);
Block translateGoalBlock(const std::vector<TranslateGoal>& goals, int32_t counter);
// type as authored: 0 sets the translation, -1 moves in the leaf's axes.
Block translateSplineBlock(const std::vector<SplineKey>& keys, int32_t counter, int32_t type, uint32_t word = 0);
Block translateAddGoalBlock(const std::vector<Goal>& goals, int32_t counter);
Block translateRandomGoalBlock(const std::vector<RandomGoal>& goals, int32_t mode, int32_t counter);

// ---- Rotate (ids 20 to 30); angles in degrees ----
Block rotateNormalBlock(Vec3 degrees);
Block rotateAddBlock(Vec3 rate, int32_t counter);
Block rotateAccelBlock(Vec3 rate, int32_t counter);
Block rotateRandomNormalBlock(Vec3 lo, Vec3 hi, int32_t mode);
Block rotateRandomAddBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter);
Block rotateRandomAccelBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter);
Block rotateSinBlock(const Sine& s, int32_t counter);
Block rotateRandomSinBlock(const RandomSine& s, int32_t mode, int32_t counter);
Block rotateGoalBlock(const std::vector<Goal>& goals, int32_t counter);
Block rotateRandomGoalBlock(const std::vector<RandomGoal>& goals, int32_t mode, int32_t counter);
Block rotateAddGoalBlock(const std::vector<Goal>& goals, int32_t counter);

// ---- Scale (ids 40 to 50); uniform: one value from the x range serves all axes ----
Block scaleNormalBlock(Vec3 v);
Block scaleAddBlock(Vec3 v, int32_t counter);
Block scaleAccelBlock(Vec3 v, int32_t counter);
Block scaleRandomNormalBlock(Vec3 lo, Vec3 hi, int32_t mode, bool uniform);
Block scaleRandomAddBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter, bool uniform);
Block scaleRandomAccelBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter, bool uniform);
Block scaleSinBlock(const Sine& s, int32_t counter);
Block scaleRandomSinBlock(const RandomSine& s, int32_t mode, int32_t counter, bool uniform);
Block scaleGoalBlock(const std::vector<Goal>& goals, int32_t counter);
Block scaleRandomGoalBlock(const std::vector<RandomGoal>& goals, int32_t mode, int32_t counter, bool uniform);
Block scaleAddGoalBlock(const std::vector<Goal>& goals, int32_t counter);

// ---- Placing (ids 60 to 63) ----
// axis 0 X, 1 Y, 2 Z; angles in integer units (65536 a turn); start = end is a full turn.
Block placeFanBlock(int32_t axis, int32_t startAngle, int32_t endAngle, float radius, bool turn);
Block placeLineBlock(Vec3 first, Vec3 second);
Block placeSelectLocationBlock(const std::vector<Location>& locations, uint32_t mode);
// spacing 0 by length, other by counts; up axis 0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z.
Block placePolygonBlock(const std::vector<Vertex>& vertices, bool closed, uint32_t spacing, int32_t upAxis);

// A module record of the id with the block (window open from 0, no flags by default).
Mom moduleOf(uint32_t id, Block block, float start = 0.0f, float end = -1.0f, uint32_t flags = 0,
             int32_t controlId = 0);

// The block with its last `words` words cut off (its links to further blocks that lay in them
// go too): a block shorter than its layout.
Block truncated(Block block, uint32_t words = 1);

}  // namespace velkwriter
