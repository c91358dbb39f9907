// cAxis3DUI: a gizmo arrow (kind 3) from end point 0 to end point 1 that slides only along its
// own direction: a drag moves the node by the component of the pointer's motion on the control
// plane along the arrow. The pointer grabs the shaft (the segment shortened by the capsule
// radius at both ends) within that radius. It draws as a debug vector with an arrow head, in
// its colour word, yellow while picked. Coincident end points give the direction (0, 1, 0).
#pragma once

#include "game/devtools/Capsule3DUI.h"

class cAxis3DUI : public cCapsule3DUI {
public:
  // White; capsule radius 1 and both end points at the origin.
  cAxis3DUI();
  ~cAxis3DUI() override;

  using i3DUINode::draw;
  void draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) override;

  // Alpha in the top byte; owners write it directly.
  _sSerial::_sColor8 cColor = {0xFFFFFFFFu};

  static constexpr uint32_t kPickedColour = 0xFFFFFF00u;  // yellow
};
