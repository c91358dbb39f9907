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

// ---- Parameter senders (ids 700 to 712); receivers: the parameter numbers sent to ----

// A goal of the sender and colour walks (28 bytes).
struct ValueGoal {
  float value = 0.0f;
  int32_t curve = 0;
  float duration = 0.0f;
  float exponent = 1.0f;
  int32_t ease = 0;
  int32_t keepOn = 0;
  int32_t next = -1;
};

// A drawn goal of the sender and colour walks (40 bytes).
struct RandomValueGoal {
  Range value;
  int32_t curve = 0;
  Range duration;
  Range exponent = {1.0f, 1.0f};
  int32_t ease = 0;
  int32_t keepOn = 0;
  int32_t next = -1;
};

// A key of the sender spline (28 bytes): the time to the next key, the value, its shape.
struct ValueKey {
  float dt = 0.0f;
  float value = 0.0f;
  float tension = 0.0f;
  float continuity = 0.0f;
  float bias = 0.0f;
  float easeIn = 0.0f;
  float easeOut = 0.0f;
};

// A clamp: mode 1 clamp, 2 wrap, other none.
struct Clamp {
  int32_t mode = 0;
  float min = 0.0f;
  float max = 0.0f;
};

using Receivers = std::vector<uint32_t>;

Block sendNormalBlock(const Receivers& r, float value);
Block sendAddBlock(const Receivers& r, float value, int32_t counter, Clamp clamp = {});
Block sendAccelBlock(const Receivers& r, float value, int32_t counter, Clamp clamp = {});
Block sendSinBlock(const Receivers& r, float period, float first, float second, float phase, int32_t counter);
Block sendRandomNormalBlock(const Receivers& r, Range value, int32_t mode);
Block sendRandomAddBlock(const Receivers& r, Range rate, int32_t mode, int32_t counter, Clamp clamp = {});
Block sendRandomAccelBlock(const Receivers& r, Range rate, int32_t mode, int32_t counter, Clamp clamp = {});
Block sendRandomSinBlock(const Receivers& r, Range period, Range first, Range second, Range phase, int32_t mode,
                         int32_t counter);
Block sendGoalBlock(const Receivers& r, const std::vector<ValueGoal>& goals, int32_t counter);
Block sendAddGoalBlock(const Receivers& r, const std::vector<ValueGoal>& goals, int32_t counter);
Block sendSplineBlock(const Receivers& r, const std::vector<ValueKey>& keys, int32_t counter);
Block sendRandomGoalBlock(const Receivers& r, const std::vector<RandomValueGoal>& goals, int32_t mode, int32_t counter);
Block sendEqualSpaceBlock(const Receivers& r, float first, float last);

// ---- Material colour (ids 200 to 206); target 0 the leaf colour, other the second colour;
// blend 0 multiply, 1 add, 2 subtract ----

struct Colour {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
};

struct ColourRange {
  Range r;
  Range g;
  Range b;
  Range a;
};

// A key of the distance lookup (20 bytes).
struct DistanceKey {
  float distance = 0.0f;
  Colour colour;
};

Block colorNormalBlock(Colour c, uint32_t target, int32_t blend);
Block colorSinBlock(float period, Colour peak, Colour trough, float phase, int32_t counter, uint32_t target,
                    int32_t blend);
Block colorRandomNormalBlock(const ColourRange& c, int32_t mode, uint32_t target, int32_t blend);
Block colorRandomSinBlock(Range period, const ColourRange& peak, const ColourRange& trough, Range phase, int32_t mode,
                          int32_t counter, uint32_t target, int32_t blend);
// Goal lists of red, green, blue and alpha.
Block colorGoalBlock(const std::vector<std::vector<ValueGoal>>& channels, int32_t counter, uint32_t target,
                     int32_t blend);
Block colorRandomGoalBlock(const std::vector<std::vector<RandomValueGoal>>& channels, int32_t mode, int32_t counter,
                           uint32_t target, int32_t blend);
Block colorByCameraDistanceBlock(uint32_t target, int32_t blend, const std::vector<DistanceKey>& keys);

// ---- Motion set (id 500) ----

// A motion entry (44 bytes).
struct MotionEntry {
  int32_t index = 0;
  float speed = 1.0f;
  float startFrame = -1.0f;
  float endFrame = -1.0f;
  int32_t loops = 0;
  int32_t kindParam = 0;
  int32_t syncCounter = 0;
  uint32_t countPassedLoops = 0;
  float loopHold = 0.0f;
  float endHold = 0.0f;
  uint32_t loopFromFirst = 0;
};

struct MotionSet {
  int32_t order = 0;
  int32_t repeats = 0;
  int32_t source = 0;
  uint32_t link = 0;
  float linkDuration = 1.0f;
  std::vector<MotionEntry> entries;
  uint32_t notify = 0;
  int32_t notifyA = 0;
  int32_t notifyB = 0;
};

Block motionSetBlock(const MotionSet& m);

// ---- Texture animation (ids 250, 251, 253, 254, 255) ----

// A timed entry: 8 bytes for 255 (duration, texture), 12 for 250 (and surface), 24 for 251
// (and columns, rows, cell).
struct TextureEntry {
  float duration = 0.0f;
  int32_t texture = 0;
  int32_t surface = 0;
  int32_t columns = 1;
  int32_t rows = 0;
  int32_t cell = 0;
};

Block textureListBlock(const std::vector<TextureEntry>& entries, uint32_t loop);
Block textureSurfaceBlock(const std::vector<TextureEntry>& entries, uint32_t loop, int32_t start);
Block texturePatternBlock(const std::vector<TextureEntry>& entries, uint32_t loop, int32_t start);
Block textureSurfaceEasyBlock(float framesPer, int32_t firstTexture, int32_t firstSurface, int32_t lastTexture,
                              int32_t lastSurface, uint32_t loop, int32_t start);
struct Sheet {
  float framesPer = 1.0f;
  int32_t columns = 1;
  int32_t rows = 0;
  int32_t texture = 0;
  int32_t surface = 0;
  int32_t firstCell = 0;
  int32_t lastCell = 0;
  uint32_t loop = 0;
  int32_t direction = 0;
  int32_t start = 0;
};
Block texturePatternEasyBlock(const Sheet& s);

// ---- UV (ids 300 to 303) ----

// An angle segment (12 bytes): from, to (degrees), rate per degree.
struct UvSegment {
  float from = 0.0f;
  float to = 0.0f;
  float rate = 0.0f;
};

Block uvScrollByCameraBlock(Vec3 direction, int32_t layer, const std::vector<UvSegment>& u,
                            const std::vector<UvSegment>& v);
Block uvScrollNormalBlock(float u, float v, int32_t layer, int32_t counter);
Block uvScrollSinBlock(float period, Range u, Range v, float phase, int32_t counter);
Block uvSetBlock(int32_t layer, uint32_t corner);

// ---- Camera, detach, screen perspective (ids 150, 450 to 452, 550, 602) ----

Block turnCameraBlock(uint32_t type, float distance, uint32_t axis);
// The relative flag of modules 450, 451 and 452.
Block cameraBlock(uint32_t relative);
Block detachCoordinateBlock(float time, int32_t counter);
// Module 550 reads no block.
Block screenPerspectiveBlock();

// ---- Notices (ids 603, 604, 606) ----

// A notice of 606 (16 bytes) and of 603 (12 bytes: the time is the frame).
struct TimedNotice {
  float time = 0.0f;
  float a = 0.0f;
  float b = 0.0f;
  int32_t counter = 0;
};

// A notice of 604 (44 bytes).
struct NodeNotice {
  float frame = 0.0f;
  int32_t node = 0;
  Vec3 translation;
  Vec3 rotation;  // degrees
  Vec3 scale = {1.0f, 1.0f, 1.0f};
};

Block noticeByFrameBlock(int32_t repeat, const std::vector<TimedNotice>& notices);
Block noticeByMotionBlock(const std::vector<TimedNotice>& notices);
Block noticeNodeByMotionBlock(const std::vector<NodeNotice>& notices);

// A module record of the id with the block (window open from 0, no flags by default).
Mom moduleOf(uint32_t id, Block block, float start = 0.0f, float end = -1.0f, uint32_t flags = 0,
             int32_t controlId = 0);

// The block with its last `words` words cut off (its links to further blocks that lay in them
// go too): a block shorter than its layout.
Block truncated(Block block, uint32_t words = 1);

}  // namespace velkwriter
