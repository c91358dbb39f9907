// cApproximateShadow: the soft shadow laid on the ground under a car (the car's
// "/CarShadow.zfo" scene). Each frame it fits a plane to the four wheel contact points, puts
// the shadow on that plane under the car turned with its heading, lifts it a little towards
// the viewer so the ground does not cut it, and weakens it when the fit is poor, the car
// tilts or the car is high above the plane.
#pragma once

#include "engine/math/zirn_Vector2d.h"
#include "game/renderer/CarObject.h"

class _sCamera;
class cCarState;

class cApproximateShadow : public cCarObject {
public:
  // The weakest and the full strength factor, and the worst plane fit still counted.
  static constexpr float kMinFactor = 0.4f;
  static constexpr float kNoFitError = 3.4028235e38f;

  cApproximateShadow() = default;
  ~cApproximateShadow() override = default;

  bool arrange(const tShaderOptions* options) override;
  using cCarObject::update;
  // The shadow follows the car only through the state-driven update below.
  void update(void*) {}
  // scale: (width ratio, length ratio) of the car model. A null state leaves everything as
  // it is; a null camera gives no lift towards the viewer.
  void update(const cCarState* state, const _sSerial::_sVector2d& scale, const _sCamera* camera);

  float getShadowFactor() const { return shadowFactor; }
  _sSerial::_sState* getShadowState() const { return shadowState; }

  // The shadow's first material (the object's own copy, not owned), or none.
  _sSerial::_sState* shadowState = nullptr;
  // 0.4 (weakest) to 1.0 (full strength), from the last update.
  float shadowFactor = 1.0f;
};
