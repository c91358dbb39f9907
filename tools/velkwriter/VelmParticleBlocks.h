// The parameter blocks of the kit's particle modules (kit2d/momentum): the particle billboard
// (100), the extended (101) and PV (103) particle billboards and the sparkling tail (105), one
// builder per module id, each field under its name and written at its byte offset; key and
// emitter lists become record lists the trunk writer lists for POF0. Every field is written as
// given, so a test can build the blocks the modules must refuse too (a shorter one: drop
// words from the result).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"

namespace velkwriter {

// ---- Module 100 (284 bytes) ----

// A wind key (56 bytes); ranges are (minimum, maximum).
struct ParticleWindKey {
  int32_t source = 0;  // 0 table by module time, 1 table by branch counter, 2 and 3 engine generator
  uint32_t rate = 0;
  float target[3][2] = {};  // X, Y, Z
  float duration[2] = {0.0f, 0.0f};
  int32_t curve = 0;  // 0 linear, 1 quarter sine, 2 power
  float exponent[2] = {1.0f, 1.0f};
  uint32_t easeIn = 0;
};

// An emitter transform (36 bytes): translation, rotation in degrees, scale.
struct ParticleEmitter {
  float translate[3] = {0.0f, 0.0f, 0.0f};
  float rotate[3] = {0.0f, 0.0f, 0.0f};
  float scale[3] = {1.0f, 1.0f, 1.0f};
};

struct ParticleBillboardParam {
  uint32_t textureIndex = 0;
  uint32_t followLeafColour = 0;
  uint32_t blendMode = 4;
  float timeOffset = 0.0f;
  uint32_t count = 16;
  float emissionSpan = 30.0f;
  float birthEnd = 0.0f;
  float life = 30.0f;
  float lifeRange = 0.0f;
  uint32_t evenBirths = 0;
  uint32_t birthEndFade = 1;
  int32_t birthShape = 0;  // 0 circle, 1 box, other the origin
  float circleRadius = 10.0f;
  float box[3] = {0.0f, 0.0f, 0.0f};
  uint32_t radial = 0;
  float velocity[3] = {0.0f, 0.0f, 0.0f};
  float velocityRange[3] = {0.0f, 0.0f, 0.0f};
  float radialSpeed = 0.0f;
  float radialSpeedRange = 0.0f;
  float radialElevation = 0.0f;
  float radialElevationRange = 0.0f;
  float acceleration[3] = {0.0f, 0.0f, 0.0f};
  float velocityFactor = 0.0f;
  float drag = 0.0f;
  uint32_t revolutionFade = 0;
  float revolutionSpeed = 0.0f;
  float revolutionSpeedRange = 0.0f;
  uint32_t velocityInWorld = 0;
  uint32_t accelerationInWorld = 0;
  int32_t patternGrid = 0;
  uint32_t patternFrames = 1;
  float patternInterval = -1.0f;
  float size = 8.0f;
  float sizeRange = 0.0f;
  float sizeGrowth = 0.0f;
  float verticalRatio = 1.0f;
  float spinRange = 0.0f;
  float spinSpeed = 0.0f;
  int32_t rotationStep = 0;
  float rotationInterval = 0.0f;
  float startColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float middleColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t secondMiddle = 0;
  float secondMiddleColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float endColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;
  int32_t windMode = 0;  // 0 none, 1 keys, 2 the current value
  uint32_t windLoop = 0;
  std::vector<ParticleWindKey> windKeys;
  std::vector<ParticleEmitter> emitters = {ParticleEmitter{}};
};
Block particleBillboardBlock(const ParticleBillboardParam& p);

// ---- Keys of modules 101, 103 and 105 ----

// A scale key (32 bytes): its duration, the scales, the five spline shaping values.
struct ParticleScaleKey {
  float time = 0.0f;
  float x = 1.0f;
  float y = 1.0f;
  float tension = 0.0f;
  float continuity = 0.0f;
  float bias = 0.0f;
  float easeIn = 0.0f;
  float easeOut = 0.0f;
};

// A colour key (20 bytes): its duration and RGBA.
struct ParticleColourKey {
  float time = 0.0f;
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// The pattern fields the three modules share (their offsets differ).
struct ParticlePattern {
  uint32_t on = 0;
  int32_t resourceIndex = 0;  // 101: the texture number checked at the start
  int32_t surfaceIndex = 0;   // the texture drawn with
  float frameTime = 1.0f;
  uint32_t loop = 0;
  int32_t grid = 1;
  int32_t first = 0;
  int32_t last = 0;
  int32_t direction = 0;
  uint32_t randomStart = 0;
};

// ---- Module 101 (260 bytes) ----

struct ParticleBillboardExParam {
  int32_t facing = 0;  // 0 camera, 1 upright, 2 fixed random direction
  float direction[3][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  int32_t shape = 0;  // 1 sphere surface, 2 box volume, 3 box surface, other ball
  uint32_t world = 0;
  float origin[3] = {0.0f, 0.0f, 0.0f};
  uint32_t cameraRelative = 0;
  float radius = 0.0f;
  float box[3] = {0.0f, 0.0f, 0.0f};
  float width[2] = {8.0f, 8.0f};
  float height[2] = {8.0f, 8.0f};
  uint32_t keepAspect = 0;
  uint32_t scaleCurve = 0;
  std::vector<ParticleScaleKey> scaleKeys;
  uint32_t scaleLoop = 0;
  uint32_t followLeafColour = 0;
  int32_t blendMode = 3;
  int32_t capacity = 16;
  float interval = 10.0f;
  int32_t perEmission = 1;
  int32_t limitKind = 0;
  float limitValue = 0.0f;
  float angle[2] = {0.0f, 0.0f};
  int32_t rotationMode = -1;
  int32_t velocityMode = 0;
  float velocity[3][2] = {};
  float radialSpeed[2] = {0.0f, 0.0f};
  float acceleration[3][2] = {};
  int32_t deletion = 0;
  float life = 60.0f;
  float prewarm = 0.0f;
  std::vector<ParticleColourKey> colourKeys = {ParticleColourKey{}};
  uint32_t colourLoop = 0;
  ParticlePattern pattern;
};
Block particleBillboardExBlock(const ParticleBillboardExParam& p);

// ---- What modules 103 and 105 share ----

struct ParticlePVCommon {
  float width[2] = {8.0f, 8.0f};
  float height[2] = {8.0f, 8.0f};
  uint32_t keepRatio = 0;
  uint32_t scaleAnimation = 0;
  std::vector<ParticleScaleKey> scaleKeys;
  uint32_t scaleLoop = 0;
  uint32_t colourSource = 0;
  int32_t blendMode = 3;
  int32_t capacity = 16;
  int32_t limitKind = 0;
  float limitValue = 0.0f;
  float rotation[2] = {0.0f, 0.0f};
  int32_t alignMode = 0;
  int32_t velocityMode = 0;
  float velocity[3][2] = {};
  float speed[2] = {0.0f, 0.0f};
  float acceleration[3][2] = {};
  int32_t removal = 0;
  float life = 60.0f;
  std::vector<ParticleColourKey> colourKeys = {ParticleColourKey{}};
  uint32_t colourLoop = 0;
  ParticlePattern pattern;
};

// ---- Module 103 (232 bytes) ----

struct ParticleBillboardPVParam {
  int32_t shape = 0;  // 1 sphere surface, 2 box volume, 3 box surface, other sphere volume
  uint32_t world = 0;
  float centre[3] = {0.0f, 0.0f, 0.0f};
  uint32_t camera = 0;
  float radius = 0.0f;
  float box[3] = {0.0f, 0.0f, 0.0f};
  float interval = 10.0f;
  int32_t perEmission = 1;
  float prewarm = 0.0f;
  ParticlePVCommon common;
};
Block particleBillboardPVBlock(const ParticleBillboardPVParam& p);

// ---- Module 105 (212 bytes) ----

struct SparklingTailParam {
  int32_t shape = 0;  // 0 segments, 1 Bezier, 2 spline
  float startDelay = 0.0f;
  int32_t minimum = 1;
  int32_t maximum = 1;
  int32_t node = -1;
  float offset[3] = {0.0f, 0.0f, 0.0f};
  ParticlePVCommon common;
};
Block sparklingTailBlock(const SparklingTailParam& p);

}  // namespace velkwriter
