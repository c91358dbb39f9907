// cSphere3DUI: the sphere's walk step.
#include "game/devtools/Sphere3DUI.h"

#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;
using arith::dot;
using arith::lengthSq;
using arith::sub;

cSphere3DUI::cSphere3DUI() : cSphere3DUI(kTYPE_ID_SPHERE) {}

cSphere3DUI::cSphere3DUI(TYPE_ID type) : iDraggable3DUI(type) { fRadius = 1.0f; }

cSphere3DUI::~cSphere3DUI() = default;

void cSphere3DUI::draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) {
  // 1.
  const bool movedBefore = bMoving;
  bMoving = false;
  bMoveStarted = false;
  // 2.
  drawChildren(manager, ray, claim);
  // 3.
  if (std::fabs(fRadius) <= kEpsilon) return;
  const _sCamera* camera = cameraOf(manager);
  if (camera == nullptr) return;
  // 4. The depth along the viewing axis, the negated third row of the view matrix.
  _sVector3d centre;
  getWorldPosition(centre);
  const auto& v = camera->mtxView.m;
  const _sVector3d viewAxis{-v[2][0], -v[2][1], -v[2][2]};
  if (fRadius + camera->fNear + kNearMargin > dot(sub(centre, camera->vPosition), viewAxis)) return;
  // 5.
  if (bVisible) {
    const cRenderer* renderer = cRenderer::getInstance();
    if (cLineArt* art = renderer != nullptr ? renderer->getLineArt() : nullptr) art->drawSphere(centre, fRadius, &vColor);
  }
  // 6.
  if (bPickable && *claim == nullptr) {
    if (isPressed()) {
      bPicked = false;
      const _sVector3d toCentre = sub(centre, ray.vOrigin);
      const float along = dot(toCentre, ray.vDirection);
      if (lengthSq(toCentre) - along * along < fRadius * fRadius) grab(camera, ray);
    }
  } else {
    bPicked = false;
  }
  // 7. The parent frame from the sphere's own matrices, so that a root its owner placed with
  // a matrix of its own drags in that frame too.
  if (bEnableMove && isHeld() && bPicked) {
    _sVector3d target;
    if (!getDragPosition(camera, ray, target)) {
      bPicked = false;
      return;
    }
    _sMatrix34 parentFrame;
    parentFrame.setMul(m34World, m34Local.getInverse());
    setLocalPosition(parentFrame.getInverse().transformPoint(target));
    bMoving = true;
    if (!movedBefore) bMoveStarted = true;
  }
  // 8.
  if (bPicked) *claim = this;
}
