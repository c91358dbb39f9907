// cCapsule3DUI: the capsule's walk step.
#include "game/devtools/Capsule3DUI.h"

#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"

using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

namespace {

// Runs the capsule's walk step and supplies the press test, which takes its segment as arguments
// so that a derived shape can pass a different one. A pick lasts between presses: a press drops it
// and may take it again, a held pointer moves the node, and a failed drag position ends it. A node
// still picked at the end of draw writes itself into the claim slot.
constexpr _sVector4d kPickedColour = {1.0f, 0.0f, 0.0f, 1.0f};
constexpr _sVector4d kColour = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

cCapsule3DUI::cCapsule3DUI() : cCapsule3DUI(kTYPE_ID_CAPSULE) {}

cCapsule3DUI::cCapsule3DUI(TYPE_ID type) : iDraggable3DUI(type) { fRadius = 1.0f; }

cCapsule3DUI::~cCapsule3DUI() = default;

void cCapsule3DUI::getWorldEndPoints(_sVector3d& a, _sVector3d& b) const {
  a = m34World.transformPoint(avEndPoint[0]);
  b = m34World.transformPoint(avEndPoint[1]);
}

void cCapsule3DUI::takePress(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode* const* claim,
                             const _sVector3d& a, const _sVector3d& b) {
  if (!bPickable) {
    bPicked = false;
    return;
  }
  // Without a new press the pick is left as it is, which is what carries a drag from step to step.
  if (!isPressed()) return;
  // Dropped before the claim is checked, so a press already taken by another node also releases
  // this one.
  bPicked = false;
  const _sCamera* camera = cameraOf(manager);
  if (*claim != nullptr || camera == nullptr) return;
  cArith::cLineSegment segment;
  segment.set(a, b);
  // The comparison is strict, so a capsule of radius 0 cannot be grabbed.
  if (segment.calcDistance(ray, nullptr) < fCapsuleRadius) grab(camera, ray);
}

void cCapsule3DUI::draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) {
  // 1.
  drawChildren(manager, ray, claim);
  // 2.
  _sVector3d a, b;
  getWorldEndPoints(a, b);
  // 3. The grab takes the control plane of the node's position, not of the segment.
  takePress(manager, ray, claim, a, b);
  // 4.
  const _sCamera* camera = cameraOf(manager);
  if (bEnableMove && bPicked && isHeld() && camera != nullptr) {
    _sVector3d target;
    if (getDragPosition(camera, ray, target)) {
      // The drag target is a world point, while the node stores its position relative to its
      // parent, hence the inverse of the parent's matrix.
      setLocalPosition(getParentWorldMatrix().getInverse().transformPoint(target));
    } else {
      bPicked = false;
    }
  }
  // 5.
  if (bVisible) {
    const cRenderer* renderer = cRenderer::getInstance();
    if (cLineArt* art = renderer != nullptr ? renderer->getLineArt() : nullptr) {
      const _sVector4d* colour = bPicked ? &kPickedColour : &kColour;
      art->drawSphere(a, fCapsuleRadius, colour);
      art->drawSphere(b, fCapsuleRadius, colour);
      art->drawLine(a, b, colour);
    }
  }
  // 6.
  if (bPicked) *claim = this;
}
