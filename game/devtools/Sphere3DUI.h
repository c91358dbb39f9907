// cSphere3DUI: a gizmo sphere (kind 1) that the pointer grabs inside its radius and drags in
// the plane facing the camera. It draws as a camera-facing circle of its own colour (never
// highlighted). A sphere of radius 0 is inert; one that reaches within 1.5 units beyond the
// near plane, or lies behind the eye, is neither drawn nor grabbed and gives up its claim.
// Owners read isMoving (a drag moved it this frame) and isMoveStarted (the drag began this
// frame); both describe the current frame only.
#pragma once

#include "game/devtools/Draggable3DUI.h"

class cSphere3DUI : public iDraggable3DUI {
public:
  // Radius 1 and white.
  cSphere3DUI();
  // For derived kinds: radius 1 (and white until the kind sets its colour).
  explicit cSphere3DUI(TYPE_ID type);
  ~cSphere3DUI() override;

  using i3DUINode::draw;
  void draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) override;

  void setRadius(float radius) { fRadius = radius; }
  float getRadius() const { return fRadius; }

  // Red, green, blue and alpha from 0 to 1; owners write it directly.
  _sSerial::_sVector4d vColor = {1.0f, 1.0f, 1.0f, 1.0f};

  // How far a sphere must stay beyond the near plane to be shown and grabbed.
  static constexpr float kNearMargin = 1.5f;
};
