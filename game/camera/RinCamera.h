// cRinCamera: the steerable camera. It adds a roll about the viewing axis and relative moves
// (dolly, zoom, move, orbit, turn) that change the eye, the interest or the field of view; the
// moves that use camera axes read them from the view matrix of the last update.
#pragma once

#include "game/camera/Camera.h"

class cRinCamera : public cCamera {
public:
  static constexpr float kMinFovY = 0.017453292f;  // 1 degree
  static constexpr float kMaxFovY = 3.1241393f;    // 179 degrees
  static constexpr float kMinDistance = 0.1f;

  cRinCamera() : fRoll(0.0f) { slKind = kKIND_RIN; }

  // The look-at with the world's +Y as reference up (v3Up is not read), rolled by fRoll.
  void update(bool bPause) override;
  // The eye moves toward the interest by fraction of the distance (away when negative),
  // coming no closer than 0.1.
  void doDolly(float fraction);
  // The field of view by delta, kept within 1 and 179 degrees.
  void doZoom(float deltaRadians);
  // Eye and interest together along the camera's right, up and back axes.
  void doMove(float right, float up, float back);
  // The eye about the interest: yaw about the world's up, pitch about the camera's right.
  void doOrbit(float yaw, float pitch);
  // The interest about the eye: yaw about the camera's up, pitch about its right.
  void doTurn(float yaw, float pitch);
  // Three coloured lines through the interest on scene manager 10.
  void drawInterest(float size);

  float fRoll;
};
