// cStartCamera: a timed fly-in to a start point of a course's centre path. Over its duration
// it swings three quarters of a turn about the point while closing in from 10 to 5 units and
// sinking from 1.0 to 0.5 above the path, and ends looking along the driving direction from
// behind the start point. A duration of 0 or less gives the end pose at once.
#pragma once

#include <cstdint>

#include "game/camera/Camera.h"

class cCourse;

class cStartCamera : public cCamera {
public:
  cStartCamera(cCourse* course, float pathIndex, int32_t durationMs);
  ~cStartCamera() override;
  void update(bool bPause) override;

  cCourse* pCourse;
  float fPathIndex;
  int32_t slDuration;
  int32_t slEndTime;
  float fAngle;
  _sSerial::_sVector3d v3Back;   // unit, against the driving direction
  _sSerial::_sVector3d v3Start;  // the start point on the path
};
