// iDraggable3DUI: the base of the gizmos that follow the pointer while the left button is held
// on them (spheres, capsules and axis arrows, translate handles). A grab keeps the offset from
// the point where the pointer's ray met the control plane to the node's world position, so the
// node does not jump onto the ray; every drag frame puts it at the new plane point plus that
// offset. Spheres also report, for the current frame only, whether a drag moved them and
// whether the drag began in this frame.
#pragma once

#include "game/devtools/3DUINode.h"

class iDraggable3DUI : public i3DUINode {
public:
  explicit iDraggable3DUI(TYPE_ID type) : i3DUINode(type) {}
  ~iDraggable3DUI() override;

  void setEnableMove(bool on) { bEnableMove = on; }
  bool isEnableMove() const { return bEnableMove; }
  const _sSerial::_sVector3d& getDragOffset() const { return vDragOffset; }
  bool isMoving() const { return bMoving; }
  bool isMoveStarted() const { return bMoveStarted; }

protected:
  // The grab: the control-plane point G of the world position; when it exists the drag offset
  // becomes world position - G and the node is picked. False when there is none.
  bool grab(const _sCamera* camera, const cArith::cLine& ray);
  // Where a drag puts the node this frame: the control-plane point of its world position plus
  // the drag offset; false when the ray does not meet the plane.
  bool getDragPosition(const _sCamera* camera, const cArith::cLine& ray, _sSerial::_sVector3d& out) const;

  bool bEnableMove = true;
  _sSerial::_sVector3d vDragOffset = {0.0f, 0.0f, 0.0f};
  bool bMoving = false;
  bool bMoveStarted = false;
};
