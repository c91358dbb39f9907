// cPathCamera: a developer's camera that travels along a path file at an adjustable speed,
// looking five points ahead, and that the user turns, tilts and pulls back with keys and the
// mouse. sCamera holds each frame's straight-ahead view, before the user's turn, tilt and
// pull-back. A path that did not load (no points) keeps the previous view.
#pragma once

#include <cstdint>

#include "game/camera/Camera.h"

class cPathUtil;

class cPathCamera : public cCamera {
public:
  static cCamera sCamera;

  explicit cPathCamera(const char* pathFile);
  ~cPathCamera() override;
  cPathCamera(const cPathCamera&) = delete;
  cPathCamera& operator=(const cPathCamera&) = delete;

  void update(bool bPause) override;
  void debugPrint(int32_t a, int32_t b) override;
  // Back to the start: eye (0, 0, 1), interest 0, path position, yaw, pitch and pull-back 0,
  // speed 1, the last time now.
  void reset();

  cPathUtil* pPath;  // owned
  float fPathPosition;
  float fSpeed;  // path points per second
  float fYaw;    // -pi .. pi
  float fPitch;  // -pi/2 .. pi/2
  int32_t slLastTime;
  float fPullBack;
};
