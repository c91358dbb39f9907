// cTrans3DUI: the handle's arrows, its grab and its walk step.
#include "game/devtools/Trans3DUI.h"

#include "game/devtools/Axis3DUI.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"

using _sSerial::_sVector3d;
using _sSerial::_sVector4d;
using arith::add;
using arith::dot;
using arith::lengthSq;
using arith::sub;

namespace {

constexpr _sVector4d kPickedColour = {1.0f, 1.0f, 0.0f, 1.0f};
// The names double as keys: isOwnAxis recognises the arrows by them, so a renamed arrow no longer
// carries the handle.
constexpr const char* kAxisNames[3] = {"_axisX", "_axisY", "_axisZ"};
constexpr uint32_t kAxisColours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};

bool isOwnAxis(const i3DUINode* node) {
  if (node == nullptr || node->getType() != i3DUINode::kTYPE_ID_AXIS) return false;
  for (const char* name : kAxisNames) {
    if (node->getName() == name) return true;
  }
  return false;
}

}  // namespace

cTrans3DUI::cTrans3DUI() : iDraggable3DUI(kTYPE_ID_TRANS) {
  fRadius = kDefaultRadius;
  for (uint32_t i = 0; i < 3; ++i) {
    auto* axis = new cAxis3DUI;
    axis->setName(kAxisNames[i]);
    // Only component i is set. For i = 1 the arrow runs from (0, 0.075, 0) to (0, 1.075, 0),
    // starting at the default sphere's surface; a later setRadius does not move it.
    _sVector3d start{0.0f, 0.0f, 0.0f};
    (&start.x)[i] = kDefaultRadius;
    _sVector3d end = start;
    (&end.x)[i] += kAxisLength;
    axis->setEndPoint(0, start);
    axis->setEndPoint(1, end);
    axis->setRadius(kAxisRadius);
    axis->cColor = _sSerial::_sColor8{kAxisColours[i]};
    addChild(axis);
  }
}

cTrans3DUI::~cTrans3DUI() = default;

void cTrans3DUI::pick(const _sCamera* camera, const cArith::cLine& ray) {
  if (camera != nullptr) grab(camera, ray);
}

void cTrans3DUI::draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) {
  // 1. The arrows first.
  drawChildren(manager, ray, claim);
  const _sCamera* camera = cameraOf(manager);
  // Once something holds the claim, the centre neither tests for a press nor drags in this frame.
  if (*claim != nullptr) {
    // 2. A dragged arrow carries the handle along itself and goes back to its place.
    i3DUINode* picked = getPickedChild();
    if (isOwnAxis(picked)) {
      _sVector3d moved, own;
      picked->getLocalPosition(moved);
      getLocalPosition(own);
      setLocalPosition(add(own, moved));
      // The offset is cleared once it has been added, or the next frame would add it again. With
      // the handle at x = 2 and the arrow moved by 0.1, the handle goes to 2.1 and the arrow back
      // to 0.
      picked->setLocalPosition({0.0f, 0.0f, 0.0f});
    }
  } else {
    // 3.
    if (!bPickable) bPicked = false;
    if (!isAltHeld()) {
      if (bPickable && isPressed() && camera != nullptr) {
        // The old pick is dropped before the hit test, so a press that misses the sphere deselects
        // the centre.
        bPicked = false;
        _sVector3d centre;
        getWorldPosition(centre);
        const _sVector3d toCentre = sub(centre, ray.vOrigin);
        const float along = dot(toCentre, ray.vDirection);
        // Squared distance from the centre to the ray's line, by Pythagoras; this needs a unit ray
        // direction. With toCentre (0.05, 0, 2) and direction (0, 0, 1) it is 4.0025 - 4 = 0.0025,
        // below 0.075 squared (0.005625), so the press hits.
        if (lengthSq(toCentre) - along * along < fRadius * fRadius) pick(camera, ray);
      }
      // 4.
      if (bEnableMove && isHeld() && bPicked && camera != nullptr) {
        _sVector3d target;
        if (getDragPosition(camera, ray, target)) {
          // The drag target is in world space but the handle stores a position relative to its
          // parent, hence the inverse.
          setLocalPosition(getParentWorldMatrix().getInverse().transformPoint(target));
        } else {
          bPicked = false;
        }
      }
    }
  }
  // 5.
  if (bVisible) {
    const cRenderer* renderer = cRenderer::getInstance();
    if (cLineArt* art = renderer != nullptr ? renderer->getLineArt() : nullptr) {
      _sVector3d centre;
      getWorldPosition(centre);
      art->drawSphere(centre, fRadius, bPicked ? &kPickedColour : &vColor);
    }
  }
  // 6.
  if (bPicked) *claim = this;
}
