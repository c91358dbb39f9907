// cDemoRain: one drop of a cut's rain curtain. It falls in front of the cut's camera, drawn as
// a thin streak stretched over eight frames of its travel along the fall, and is thrown back up
// in front of the camera once it is 5 units below the stage's ground. The random draws come
// from rand() (main thread only; tests seed srand).
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "engine/scene/zirn_model.h"

class cCamera;

class cDemoRain {
public:
  static constexpr float kGravity = 0.05f;
  static constexpr float kDrag = 0.999f;
  static constexpr float kFallSpeed = 4.0f;
  static constexpr float kRecycleDepth = 5.0f;
  static constexpr float kTransparency = 0.15f;
  static constexpr unsigned short kSortGroup = 8191;

  // The cut's camera (its view matrix and eye) and the stage of cDemoDatabase::getGroundHeight.
  void initialize(const cCamera* camera, long stage);
  void update(const cCamera* camera, long stage);
  void draw();
  void terminate() {}
  void initPosition(const cCamera* camera, long stage);
  void createMatrix(const _sSerial::_sMatrix34& view);
  // One physics step.
  void step();
  // ((rand() & 255) - 128): -128 to 127.
  static int32_t r8();

  _sModel model;
  _sSerial::_sMatrix34 mtxWorld = _sSerial::_sMatrix34::unit;
  _sSerial::_sVector3d v3Position = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d v3Velocity = {0.0f, 0.0f, 0.0f};
};
