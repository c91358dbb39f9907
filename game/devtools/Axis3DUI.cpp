// cAxis3DUI: the arrow's walk step.
#include "game/devtools/Axis3DUI.h"

#include <cmath>

#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"

using _sSerial::_sVector3d;
using arith::add;
using arith::dot;
using arith::lengthSq;
using arith::scale;
using arith::sub;

namespace {

// Walks the arrow one step: children run first, then the end points go to world space, a press is
// tested against the shaft, a held drag moves the node and the vector is drawn. The end points and
// direction are taken once, before the drag, so the vector is drawn where it stood at the start of
// the step. A child that fills the claim slot keeps a press from grabbing the arrow.
_sVector3d directionOf(const _sVector3d& a, const _sVector3d& b) {
  const _sVector3d d = sub(b, a);
  const float squared = lengthSq(d);
  return squared > 0.0f ? scale(d, 1.0f / std::sqrt(squared)) : _sVector3d{0.0f, 1.0f, 0.0f};
}

}  // namespace

cAxis3DUI::cAxis3DUI() : cCapsule3DUI(kTYPE_ID_AXIS) {}

cAxis3DUI::~cAxis3DUI() = default;

void cAxis3DUI::draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) {
  // 1.
  drawChildren(manager, ray, claim);
  // 2.
  _sVector3d a, b;
  getWorldEndPoints(a, b);
  const _sVector3d axis = directionOf(a, b);
  // 3. The shaft: the ends' rounding left out.
  const float r = fCapsuleRadius;
  // Ends at 0 and 10 with radius 1 leave a segment from 1 to 9.
  takePress(manager, ray, claim, add(a, scale(axis, r)), sub(b, scale(axis, r)));
  // 4.
  const _sCamera* camera = cameraOf(manager);
  if (bEnableMove && bPicked && isHeld() && camera != nullptr) {
    _sVector3d target;
    if (getDragPosition(camera, ray, target)) {
      _sVector3d position;
      getWorldPosition(position);
      // The axis has unit length, so a pointer motion of (3, 4, 0) on an arrow along x gives s = 3
      // and moves the node by (3, 0, 0).
      const float s = dot(sub(target, position), axis);
      setLocalPosition(getParentWorldMatrix().getInverse().transformPoint(add(position, scale(axis, s))));
    } else {
      bPicked = false;
    }
  }
  // 5.
  if (bVisible) {
    if (cRenderer* renderer = cRenderer::getInstance()) {
      const _sSerial::_sColor8 colour = bPicked ? _sSerial::_sColor8{kPickedColour} : cColor;
      renderer->drawVector(a, b, &colour, true);
    }
  }
  // 6.
  if (bPicked) *claim = this;
}
