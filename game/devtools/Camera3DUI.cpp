// cCamera3DUI: the rig's handles, its basis and its walk step.
#include "game/devtools/Camera3DUI.h"

#include <cmath>

#include "engine/scene/zirn_scene_manager.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/devtools/Trans3DUI.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;
using arith::add;
using arith::cross;
using arith::lengthSq;
using arith::scale;
using arith::sub;

namespace {

// Builds a camera rig from four spheres and one shared translate handle, and runs its walk step.
// The children take the pointer first; the sphere that was active then copies the translate
// handle's position, and only after that may a press choose another sphere. The spheres' positions
// are the rig's state: the basis, the middle handle and the wire frustum are worked out from them
// at each visible step. Spheres and translate handle share one parent, so their local positions
// can be compared and copied directly.
constexpr int32_t kPickManager = 10;  // the main scene manager, whose camera the press came through
// Below this squared eye-to-target distance the middle handle goes along +z.
constexpr float kShortSq = 0.001f;

cSphere3DUI* makeHandle(const _sVector3d& position) {
  auto* sphere = new cSphere3DUI;
  sphere->setRadius(cCamera3DUI::kHandleRadius);
  sphere->vColor = {1.0f, 1.0f, 1.0f, 1.0f};
  sphere->setEnableMove(true);
  sphere->setLocalPosition(position);
  return sphere;
}

// A zero vector has no direction and would divide by zero, so the caller names the result for that
// case.
_sVector3d normalisedOr(const _sVector3d& v, const _sVector3d& fallback) {
  const float squared = lengthSq(v);
  return squared > 0.0f ? scale(v, 1.0f / std::sqrt(squared)) : fallback;
}

_sVector3d worldOf(const i3DUINode* node) {
  _sVector3d p;
  node->getWorldPosition(p);
  return p;
}

_sVector3d localOf(const i3DUINode* node) {
  _sVector3d p;
  node->getLocalPosition(p);
  return p;
}

}  // namespace

cCamera3DUI::cCamera3DUI() : i3DUINode(kTYPE_ID_CAMERA) {
  pTrans = new cTrans3DUI;
  // No sphere is active yet, so the translate handle stays hidden and unpickable until a press
  // picks one.
  pTrans->setEnableVisible(false);
  pTrans->setEnablePick(false);
  addChild(pTrans);
  pPosition = makeHandle({0.0f, 0.0f, 0.0f});
  addChild(pPosition);
  pTarget = makeHandle({0.0f, 0.0f, 1.0f});
  addChild(pTarget);
  pUp = makeHandle({0.0f, 1.0f, 0.0f});
  addChild(pUp);
  // With the default planes this is (0.2 + 1.0) / 2 = 0.6 along +z, the spot updateSubTrans would
  // choose for the eye and target above.
  pMiddle = makeHandle({0.0f, 0.0f, (fNear + fFar) / 2.0f});
  addChild(pMiddle);
}

cCamera3DUI::~cCamera3DUI() = default;

void cCamera3DUI::setPosition(const _sVector3d& position) { pPosition->setWorldPosition(position); }

void cCamera3DUI::setTarget(const _sVector3d& position) { pTarget->setWorldPosition(position); }

void cCamera3DUI::setUp(const _sVector3d& position) { pUp->setWorldPosition(position); }

void cCamera3DUI::calcBase(_sVector3d& front, _sVector3d& side, _sVector3d& up) const {
  const _sVector3d eye = worldOf(pPosition);
  front = normalisedOr(sub(worldOf(pTarget), eye), {0.0f, 0.0f, -1.0f});
  // With front (0, 0, -1) and the up handle straight above the eye, the cross product gives side
  // (1, 0, 0). The up handle only has to be off the line of sight; it need not be at a right angle
  // to it, since up is rebuilt from side and front.
  side = normalisedOr(cross(front, sub(worldOf(pUp), eye)), {1.0f, 0.0f, 0.0f});
  up = cross(side, front);
}

void cCamera3DUI::updateSubTrans() {
  const _sVector3d eye = worldOf(pPosition);
  const _sVector3d d = sub(worldOf(pTarget), eye);
  const float squared = lengthSq(d);
  // The limit is on the squared length, so the fallback starts at a distance of about 0.032 rather
  // than only at exact coincidence.
  const _sVector3d dir = squared > kShortSq ? scale(d, 1.0f / std::sqrt(squared)) : _sVector3d{0.0f, 0.0f, 1.0f};
  pMiddle->setWorldPosition(add(eye, scale(dir, (fNear + fFar) / 2.0f)));
}

void cCamera3DUI::draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) {
  // 1. A hidden rig does nothing at all.
  if (!bVisible) return;
  // 2.
  const bool alt = isAltHeld();
  // Step 5 may change pActive, while steps 4 and 6 need the sphere that was active when the
  // children ran.
  cSphere3DUI* const before = pActive;
  // 3.
  drawChildren(manager, ray, claim);
  // 4. The active sphere follows the translate handle.
  _sVector3d delta{0.0f, 0.0f, 0.0f};
  if (before != nullptr) {
    const _sVector3d onHandle = localOf(pTrans);
    // Taken before the sphere is moved, as the difference would otherwise be zero; step 6 uses it
    // to shift the other handles.
    delta = sub(onHandle, localOf(before));
    before->setLocalPosition(onHandle);
  }
  // 5. A press that picked a sphere hands the drag to the translate handle, which now sits on
  // that sphere; a press on the translate handle or its arrows changes nothing.
  if (isPressed() && !alt && !pTrans->isPicked() && !pTrans->hasPicked()) {
    pActive = nullptr;
    for (cSphere3DUI* handle : {pPosition, pTarget, pUp, pMiddle}) {
      if (handle->isPicked()) {
        pActive = handle;
        break;
      }
    }
    if (pActive != nullptr) {
      pTrans->setEnableVisible(true);
      pTrans->setEnablePick(true);
      pTrans->setLocalPosition(localOf(pActive));
      // The handle has just been given a new local position, so it is updated under the rig's
      // matrix before the pick that starts the drag.
      pTrans->update(m34World);
      pTrans->pick(_sSceneManager::get(kPickManager));
    } else {
      pTrans->setEnableVisible(false);
      pTrans->setEnablePick(false);
    }
  }
  // 6. The middle handle carries the other three along.
  if (before == pMiddle && pActive == pMiddle) {
    for (cSphere3DUI* handle : {pPosition, pTarget, pUp}) {
      const i3DUINode* parent = handle->getParent();
      const _sMatrix34 parentWorld = parent != nullptr ? parent->getWorldMatrix() : _sMatrix34::unit;
      handle->setLocalPosition(parentWorld.getInverse().transformPoint(add(worldOf(handle), delta)));
      handle->update(parentWorld);
      handle->update(m34World);
    }
  }
  // 7.
  updateSubTrans();
  // 8.
  drawFrustum();
}

void cCamera3DUI::drawFrustum() const {
  const cRenderer* renderer = cRenderer::getInstance();
  cLineArt* art = renderer != nullptr ? renderer->getLineArt() : nullptr;
  if (art == nullptr) return;
  const auto line = [art](const _sVector3d& a, const _sVector3d& b) { art->drawLine(a, b, nullptr); };
  const _sVector3d eye = worldOf(pPosition);
  // 8.1
  line(eye, worldOf(pTarget));
  line(eye, worldOf(pUp));
  // 8.2
  _sVector3d f, s, u;
  calcBase(f, s, u);
  // 8.3
  const _sVector3d nc = add(eye, scale(f, fNear));
  const _sVector3d fc = add(eye, scale(f, fFar));
  // Half the vertical angle gives half the height per unit of distance. The default 0.7853982
  // gives t = 0.414, so the far rectangle reaches 0.414 above and below its centre and 0.414 *
  // 1.7708 = 0.733 to each side.
  const float t = std::tan(fFov / 2.0f);
  const float hn = fNear * t;
  const float hf = fFar * t;
  const float a = fAspect;
  // 8.4 Corners from top left round: (U - aS), (-U - aS), (-U + aS), (U + aS).
  const _sVector3d dirs[4] = {sub(u, scale(s, a)), sub(scale(u, -1.0f), scale(s, a)), add(scale(u, -1.0f), scale(s, a)),
                              add(u, scale(s, a))};
  _sVector3d n[4], fr[4];
  for (int i = 0; i < 4; ++i) {
    n[i] = add(nc, scale(dirs[i], hn));
    fr[i] = add(fc, scale(dirs[i], hf));
  }
  // 8.5
  for (int i = 0; i < 4; ++i) line(n[i], n[(i + 1) % 4]);
  for (int i = 0; i < 4; ++i) line(fr[i], fr[(i + 1) % 4]);
  for (int i = 0; i < 4; ++i) line(n[i], fr[i]);
  // 8.6 The up marker on the far rectangle's top edge.
  const _sVector3d m = scale(add(fr[0], fr[3]), 0.5f);
  const _sVector3d apex = add(m, scale(u, hf * 0.5f));
  // The base sits 0.1 half heights above the edge and reaches 0.4 to each side; the apex is 0.5
  // above it.
  const _sVector3d b1 = add(m, scale(sub(u, scale(s, 4.0f)), hf * 0.1f));
  const _sVector3d b2 = add(m, scale(add(u, scale(s, 4.0f)), hf * 0.1f));
  line(apex, b1);
  line(b1, b2);
  line(b2, apex);
}
