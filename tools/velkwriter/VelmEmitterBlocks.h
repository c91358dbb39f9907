// The parameter blocks of the game's custom particle module (2001) and particle system module
// (2041) (game/kit2d_modules), each field under its name and written at its byte offset; the
// six key lists become record lists. Every field is written as given, so a test can build the
// blocks the modules must refuse too. The defaults make a working emitter: one particle a
// frame, 30 frames of life, white, unit scale, facing the camera.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"

namespace velkwriter {

// A scale key (56 bytes), also the initial-scale key (the times then are segment lengths and
// `next` the next rule: 0 stop, 1 next key, 2 random key).
struct EmitterScaleKey {
  float timeMin = 0.0f, timeMax = 0.0f;
  int32_t next = 0;
  int32_t interp = 0;
  float power = 1.0f;
  float x[2] = {1.0f, 1.0f}, y[2] = {1.0f, 1.0f}, z[2] = {1.0f, 1.0f};
  float offset[3] = {0.0f, 0.0f, 0.0f};
};
// A colour key (44 bytes): red, green and blue ranges.
struct EmitterColourKey {
  float timeMin = 0.0f, timeMax = 0.0f;
  int32_t next = 0;
  int32_t interp = 0;
  float power = 1.0f;
  float r[2] = {1.0f, 1.0f}, g[2] = {1.0f, 1.0f}, b[2] = {1.0f, 1.0f};
};
// An alpha or brightness key (28 bytes).
struct EmitterValueKey {
  float timeMin = 0.0f, timeMax = 0.0f;
  int32_t next = 0;
  int32_t interp = 0;
  float power = 1.0f;
  float value[2] = {1.0f, 1.0f};
};
// An initial-colour key (60 bytes): colour, alpha and brightness ranges.
struct EmitterInitColourKey {
  float timeMin = 0.0f, timeMax = 0.0f;
  int32_t next = 0;
  int32_t interp = 0;
  float power = 1.0f;
  float r[2] = {1.0f, 1.0f}, g[2] = {1.0f, 1.0f}, b[2] = {1.0f, 1.0f}, a[2] = {1.0f, 1.0f};
  float bright[2] = {1.0f, 1.0f};
};
// One spin: mode (0 off, 1 on, 2 by the start speed), start angle and speed ranges (degrees),
// slow-down over the life (percent), mode-2 scale (percent).
struct EmitterSpin {
  int32_t mode = 0;
  float angle[2] = {0.0f, 0.0f};
  float speed[2] = {0.0f, 0.0f};
  float slowDown = 0.0f;
  float scale = 100.0f;
};
// The pattern cells of a texture leaf (or the model frames of a model leaf).
struct EmitterFrames {
  int32_t on = 0;
  float framesPer = 1.0f;
  int32_t loop = 0;
  int32_t first = 0;
  int32_t last = 0;
  int32_t backward = 0;
  int32_t random = 0;
};
// What both modules' blocks share, by name.
struct EmitterCommon {
  int32_t scaleLock = 0;
  int32_t leafColour = 0;
  int32_t blend = 0;
  int32_t shape = 0;  // 1 sphere surface, 2 box volume, 3 box surface, other sphere volume
  float origin[3] = {0.0f, 0.0f, 0.0f};
  int32_t cameraRelative = 0;
  float radius = 0.0f;
  float box[3] = {0.0f, 0.0f, 0.0f};
  std::vector<EmitterScaleKey> initScale = {EmitterScaleKey{}};
  std::vector<EmitterInitColourKey> initColour = {EmitterInitColourKey{}};
  std::vector<EmitterScaleKey> scale = {EmitterScaleKey{}};
  int32_t pool = 16;
  float interval = 1.0f;
  int32_t countMin = 1, countMax = 1;
  int32_t stopRule = 0;
  float stopLimit = 0.0f;
  int32_t velocityMode = 0;
  float velocity[3][2] = {};  // x, y, z ranges
  float radial[2] = {0.0f, 0.0f};
  float accel[3][2] = {};
  int32_t endRule = 0;
  float life = 30.0f;
  float lifeRange[2] = {100.0f, 100.0f};
  int32_t lifeDistribution = 0;
  int32_t percentTimes = 0;
  std::vector<EmitterColourKey> colour = {EmitterColourKey{}};
  std::vector<EmitterValueKey> alpha = {EmitterValueKey{}};
  std::vector<EmitterValueKey> bright = {EmitterValueKey{}};
  int32_t facing = 1;
  int32_t fixedAxis = 1;
  float cameraOffset = 0.0f;
  int32_t patternEntry = 0;
  int32_t textureIndex = 0;
  int32_t grid = 1;
  EmitterFrames pattern;
  EmitterFrames model;
  int32_t secondBatch = 0;
  int32_t emitting = 1;
  float scaleMultiplier = 1.0f;
  float alphaMultiplier = 1.0f;
};

// 2001 (492 bytes).
struct CustomParticleParam : EmitterCommon {
  int32_t motionMode = 1;
  float inherit[2] = {0.0f, 0.0f};
  float travelDrag = 0.0f;
  float axisDrag = 0.0f;
  float axisSpeed = 0.0f;
  float follow = 0.0f;
  EmitterSpin spinX, spinY, spinZ;
  int32_t flutter = 0;
  int32_t flutterPlane = 0;
  float flutterDrift = 0.0f;
  float flutterLift = 0.0f;
  float flutterInterval[2] = {10.0f, 20.0f};
  float flutterPeriod = 60.0f;
  float flutterFade = 100.0f;
  float flutterRadius = 1.0f;
  int32_t ground = 0;
  int32_t upAxis = 0;
  float planeHeight = 0.0f;
  int32_t contact = 0;
  int32_t lieFlat = 0;
  float stickHeight = 0.0f;
  float bounceKeep = 50.0f;
  float bounceLoss = 0.0f;
  float bounceRandom = 0.0f;
  int32_t lineDensity = 0;
  float density = 0.0f;
};
Block customParticleBlock(const CustomParticleParam& p);

// 2041 (320 bytes).
struct ParticleSystemParam : EmitterCommon {
  float brake = 0.0f;
  float rampIn = 0.0f;
  float rampOut = 0.0f;
  EmitterSpin spin;
};
Block particleSystemBlock(const ParticleSystemParam& p);

}  // namespace velkwriter
