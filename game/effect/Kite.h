// cKite: a bird that circles its anchor: a point on its orbit turns about the anchor by a
// fixed step every update, the kite is pulled toward it horizontally and toward the anchor's
// height vertically, kept on a leash around it, turns only by less than about 41.4 degrees a
// step, and soars on frame 18 once it gets there.
#pragma once

#include "game/effect/Crow.h"

class cKite : public cCrow {
public:
  static constexpr unsigned long kSoarFrame = 18;
  // Turns sharper than about 41.4 degrees keep the orientation.
  static constexpr float kTurnCosine = 0.75f;

  cKite();
  ~cKite() override;

  // center and extent are not used: the kite keeps to its orbit.
  void update(const _sSerial::_sVector3d& center, const _sSerial::_sVector3d& extent) override;
  void draw(_sSceneManager* manager) override;

  // The orbit point; the next update turns the kite whatever the angle.
  void setOrbit(const _sSerial::_sVector3d& point);
  // The orbit step: a rotation about y by angle.
  void setVelocity(float angle);

  _sSerial::_sVector3d v3Orbit;
  float fOrbitRadius;  // anchor to orbit point when it was set; not used by the update
  float fLeashSq;
  _sSerial::_sMatrix34 mtxOrbitStep;
  bool bTurnNow;
};
