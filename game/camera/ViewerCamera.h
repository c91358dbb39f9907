// cViewerCamera: a camera on a sphere about its interest (a distance and two angles) that the
// user rotates, zooms, pans and rolls with the mouse while Control is held. cOrbitCamera
// circles its interest about the world's up axis at a set elevation and distance; a flick of
// the mouse leaves it spinning, zooming or panning at the speed it was given. The live race
// view turns it with setRotY to follow a car.
#pragma once

#include "game/camera/Camera.h"

class cViewerCamera : public cCamera {
public:
  static constexpr float kPitchLimit = 1.5358897f;  // pi/2 - pi/90
  static constexpr float kRollLimit = 0.49f * 3.1415927f;

  cViewerCamera();
  ~cViewerCamera() override;

  void reset();
  void reset(_sSerial::_sVector3d interest, _sSerial::_sVector3d eye, float pitch, float yaw);
  void setLength(float length) { fLength = length; }
  void setMinLength(float length) { fMinLength = length; }
  void setRollScale(float scale) { fRollScale = scale; }
  void setMoveScale(float scale) { fMoveScale = scale; }
  void setRotation(float pitch, float yaw) {
    fPitch = pitch;
    fYaw = yaw;
  }
  void getRotation(float& pitch, float& yaw) const {
    pitch = fPitch;
    yaw = fYaw;
  }
  // Frames a sphere (centre, radius w): the distance radius / tan(fFovY), the interest the
  // centre.
  void focus(const _sSerial::_sVector4d* sphere);
  void update(bool bPause) override;
  void debugPrint(int32_t a, int32_t b) override;

  _sSerial::_sVector3d v3Direction;  // eye toward interest, unit
  float fLength;
  float fPitch;
  float fYaw;
  float fRoll;
  float fMinLength;
  float fRollScale;  // radians per pixel (rotation) and per wheel step (roll)
  float fMoveScale;  // distance units per pixel (zoom and pan)
};

class cOrbitCamera : public cViewerCamera {
public:
  static constexpr float kElevationLimit = 1.553343f;

  cOrbitCamera();
  ~cOrbitCamera() override;

  // The viewer's reset, then the orbit defaults and a distance of 8.
  void reset();
  void setRotY(float angle) { fRotY = angle; }
  // As the viewer's, and the pan offset back to 0 (its speed stays).
  virtual void focus(const _sSerial::_sVector4d* sphere);
  void update(bool bPause) override;

  _sSerial::_sVector3d v3Axis;
  float fSpin;
  float fSpinSpeed;  // radians per frame
  float fElevation;
  _sSerial::_sVector3d v3PanOffset;  // view space
  float fLengthSpeed;
  _sSerial::_sVector3d v3PanSpeed;
  float fOrbitRoll;
  float fRotY;
};
