// cCrow: a bird drawn toward its anchor by a spring per axis, kept inside its group's
// ellipsoid, gliding on frame 5 while it does not climb or slow down.
#pragma once

#include "game/effect/Bird.h"

class cCrow : public iBird {
public:
  static constexpr unsigned long kGlideFrame = 5;

  cCrow();
  ~cCrow() override;

  void initialize(_sSerial::_sSceneDatabase* db) override;
  void destroy() override;
  void update(const _sSerial::_sVector3d& center, const _sSerial::_sVector3d& extent) override;

  _sSerial::_sVector3d v3Spring;  // gain per axis
  _sSerial::_sVector3d v3Velocity;
  _sSerial::_sVector3d v3Accel;  // of the last step
};
