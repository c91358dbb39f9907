// cActFloatZoomCarFov: a field of view (radians) that zooms the main view's camera onto a car.
// Each frame it projects the sphere of fRadius around the car through the camera attached to
// the main scene manager (10), finds the vertical field of view at which the sphere's farthest
// point from the screen centre would lie on the window's edge (3 to 170 degrees), and moves its
// value a fifth of the way there. The camera is given that value as its field of view, so the
// value settles where the sphere fits the screen.
#pragma once

#include "game/util/ActionParam.h"

class cCarState;

class cActFloatZoomCarFov : public cActFloat {
public:
  static constexpr float kMinFov = 0.05235988f;  // 3 degrees
  static constexpr float kMaxFov = 2.9670596f;   // 170 degrees
  static constexpr float kApproach = 0.2f;

  // The value stays without a car, a main camera or a window, and when a point of the sphere
  // cannot be projected.
  void update() override;

  cCarState* pCarState = nullptr;  // not owned
  float fRadius = 1.0f;            // world units
};
