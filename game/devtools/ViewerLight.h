// cViewerLight: a light gizmo, a sphere with a cone pointing along a direction that the
// developer turns with the mouse while holding the letter c and the primary button. The
// direction is kept as two angles, pitch and yaw: direction = (cos pitch cos yaw, sin pitch,
// -cos pitch sin yaw), the unit X axis turned by pitch about Z and then by yaw about Y.
#pragma once

#include "engine/math/zirn_math.h"

class cViewerLight {
public:
  static constexpr float kTurnPerCount = 0.002f;  // radians per pixel of mouse movement
  static constexpr float kDefaultConeLength = 0.25f;
  static constexpr float kDefaultConeAngle = 0.2617994f;  // pi / 12

  cViewerLight() = default;
  ~cViewerLight() { destroy(); }

  void initialize();
  void destroy() {}

  void setSphere(const _sSerial::_sVector3d& centre, float radius) {
    vCentre = centre;
    fRadius = radius;
  }
  void setCone(float length, float angle) {
    fConeLength = length;
    fConeAngle = angle;
  }
  // The direction stored as given; the angles follow it.
  void setDirection(const _sSerial::_sVector3d& direction);
  const _sSerial::_sVector3d& getDirection() const { return vDirection; }

  // Turns the light by the mouse while c and the primary button are both held.
  void update();
  // The sphere and the cone through the renderer's line art.
  void draw() const;

  float getPitch() const { return fPitch; }
  float getYaw() const { return fYaw; }
  const _sSerial::_sVector3d& getCentre() const { return vCentre; }
  float getRadius() const { return fRadius; }
  float getConeLength() const { return fConeLength; }
  float getConeAngle() const { return fConeAngle; }
  // The cone's apex: behind the sphere, against the direction.
  _sSerial::_sVector3d getConeApex() const;

  // The direction of two angles.
  static _sSerial::_sVector3d directionOf(float pitch, float yaw);

private:
  float fPitch = 0.0f;
  float fYaw = 0.0f;
  _sSerial::_sVector3d vCentre = {0.0f, 0.0f, 0.0f};
  float fRadius = 1.0f;
  _sSerial::_sVector3d vDirection = {0.0f, -1.0f, 0.0f};
  float fConeLength = kDefaultConeLength;
  float fConeAngle = kDefaultConeAngle;
};
