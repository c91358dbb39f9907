// cCapsule3DUI: a gizmo capsule (kind 2) between two end points given in the node's own
// coordinates. The pointer grabs it within the capsule radius of the segment and drags the node
// in the plane facing the camera through its position. It draws as two end circles joined by a
// line, red while picked and white otherwise.
#pragma once

#include <cstdint>

#include "game/devtools/Draggable3DUI.h"

class cCapsule3DUI : public iDraggable3DUI {
public:
  // Capsule radius 1 (the base radius too), both end points at the origin.
  cCapsule3DUI();
  explicit cCapsule3DUI(TYPE_ID type);
  ~cCapsule3DUI() override;

  using i3DUINode::draw;
  void draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) override;

  // The capsule radius (the base radius is not touched).
  void setRadius(float radius) { fCapsuleRadius = radius; }
  float getRadius() const { return fCapsuleRadius; }
  // End point 0 or 1; any other index stands for 1.
  void setEndPoint(uint32_t index, const _sSerial::_sVector3d& point) { avEndPoint[index == 0 ? 0 : 1] = point; }
  const _sSerial::_sVector3d& getEndPoint(uint32_t index) const { return avEndPoint[index == 0 ? 0 : 1]; }

protected:
  // The end points through the world matrix.
  void getWorldEndPoints(_sSerial::_sVector3d& a, _sSerial::_sVector3d& b) const;
  // The press: the pick dropped when not pickable; else, on a press, dropped and taken again
  // when the slot is empty and the segment a-b passes within the capsule radius of the ray.
  void takePress(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode* const* claim,
                 const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b);

  float fCapsuleRadius = 1.0f;
  _sSerial::_sVector3d avEndPoint[2] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
};
