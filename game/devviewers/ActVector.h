// The moving 3D vector animators. One update is one frame:
// - cActVectorCar: an offset in a car's own frame carried by the car's body matrix.
// - cActVectorLinear: from vecStart to vecEnd over slDuration frames (held with bStop).
// - cActVectorPath: a point running along a course path at fSpeed points a frame, offset
//   sideways, up and forward of the direction of travel; it stops at the path's ends.
// - cActVectorShoot: a point thrown with a velocity that shrinks by fDecay each frame.
// - cActVectorInterpolate, cActVectorDamper, cActVectorBlend: the composites, as for floats.
// Composites own their operands; car states and paths are only referred to. Every field is
// public.
#pragma once

#include <cstdint>

#include "game/util/ActionParam.h"

class cCarState;
class cPathUtil;

class cActVectorCar : public cActVector {
public:
  // Nothing without a car state.
  void update() override;

  cCarState* pCarState = nullptr;  // not owned
  _sSerial::_sVector3d vecOffset{0.0f, 0.0f, 0.0f};
};

class cActVectorLinear : public cActVector {
public:
  void update() override;

  int32_t slDuration = 0;
  _sSerial::_sVector3d vecStart{0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d vecEnd{0.0f, 0.0f, 0.0f};
  int32_t slCount = 0;
  bool bStop = false;
};

class cActVectorPath : public cActVector {
public:
  // Nothing without a path or on one of fewer than two points. Where the direction of travel
  // has no length (two coincident points) only the up offset is added.
  void update() override;

  cPathUtil* pPath = nullptr;  // not owned
  float fPosition = 50.0f;     // fractional point index
  float fSpeed = 1.0f;         // points per frame; negative runs backwards
  _sSerial::_sVector3d vecOffset{0.0f, 0.0f, 0.0f};  // x sideways, y up, z forward
};

class cActVectorShoot : public cActVector {
public:
  // The value at the start; the velocity speed units a frame towards the target (none when
  // the target is the start).
  void initialize(float x0, float y0, float z0, float x1, float y1, float z1, float speed, float decay);
  void update() override;

  _sSerial::_sVector3d vecVelocity{0.0f, 0.0f, 0.0f};  // units per frame
  float fDecay = 1.0f;
};

class cActVectorInterpolate : public cActVector {
public:
  cActVectorInterpolate() = default;
  ~cActVectorInterpolate() override;
  cActVectorInterpolate(const cActVectorInterpolate&) = delete;
  cActVectorInterpolate& operator=(const cActVectorInterpolate&) = delete;

  void update() override;

  cActVector* pFrom = nullptr;  // owned
  cActVector* pTo = nullptr;    // owned
  int32_t slCount = 0;
  int32_t slDuration = 0;
};

class cActVectorDamper : public cActVector {
public:
  cActVectorDamper() = default;
  ~cActVectorDamper() override;
  cActVectorDamper(const cActVectorDamper&) = delete;
  cActVectorDamper& operator=(const cActVectorDamper&) = delete;

  void update() override;

  bool bFirst = true;
  cActVector* pSource = nullptr;  // owned
  float fRate = 1.0f;
};

class cActVectorBlend : public cActVector {
public:
  cActVectorBlend() = default;
  ~cActVectorBlend() override;
  cActVectorBlend(const cActVectorBlend&) = delete;
  cActVectorBlend& operator=(const cActVectorBlend&) = delete;

  // Nothing unless both operands are there.
  void update() override;

  cActVector* pFrom = nullptr;  // owned
  cActVector* pTo = nullptr;    // owned
  float fWeight = 0.5f;
};
