// iDraggable3DUI: the grab and the drag position every draggable kind shares.
#include "game/devtools/Draggable3DUI.h"

#include "game/util/Arith_local.h"

using _sSerial::_sVector3d;

iDraggable3DUI::~iDraggable3DUI() = default;

bool iDraggable3DUI::grab(const _sCamera* camera, const cArith::cLine& ray) {
  _sVector3d position;
  getWorldPosition(position);
  _sVector3d g;
  if (!getPosOnCotrol(g, camera, &ray, position)) return false;
  // With the node at x = 5 and the plane point at x = 4 the offset is 1; a drag to plane point 7
  // then gives 8.
  vDragOffset = arith::sub(position, g);
  bPicked = true;
  return true;
}

// The world position is read afresh on each call, and out stays unwritten on failure.
bool iDraggable3DUI::getDragPosition(const _sCamera* camera, const cArith::cLine& ray, _sVector3d& out) const {
  _sVector3d position;
  getWorldPosition(position);
  _sVector3d g;
  if (!getPosOnCotrol(g, camera, &ray, position)) return false;
  out = arith::add(g, vDragOffset);
  return true;
}
