// cTrans3DUI: the translate handle (kind 4): a small centre sphere with three arrows along x, y
// and z ("_axisX" red, "_axisY" green, "_axisZ" blue), made with the handle as its first three
// children. The arrows take presses before the centre. Dragging the centre moves the handle in
// the plane facing the camera; dragging an arrow moves the handle along that arrow, the arrow
// returning to its place on the handle every frame. The centre draws yellow while picked.
#pragma once

#include "game/devtools/Draggable3DUI.h"

class cTrans3DUI : public iDraggable3DUI {
public:
  // Radius 0.075, white, move enabled, the three arrows.
  cTrans3DUI();
  ~cTrans3DUI() override;

  using i3DUINode::draw;
  void draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) override;
  using i3DUINode::pick;
  // The grab without a hit test (when the ray points into the view).
  void pick(const _sCamera* camera, const cArith::cLine& ray) override;

  // The centre's radius (the arrows keep theirs).
  void setRadius(float radius) { fRadius = radius; }
  float getRadius() const { return fRadius; }
  // Red, green, blue and alpha from 0 to 1; owners write it directly.
  _sSerial::_sVector4d vColor = {1.0f, 1.0f, 1.0f, 1.0f};

  static constexpr float kDefaultRadius = 0.075f;
  static constexpr float kAxisLength = 1.0f;
  static constexpr float kAxisRadius = 0.0375f;
};
