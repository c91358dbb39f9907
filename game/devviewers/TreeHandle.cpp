// cTreeHandle: the walk step and the placement matrix.
#include "game/devviewers/TreeHandle.h"

#include <cmath>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "game/devtools/Sphere3DUI.h"
#include "game/devtools/Trans3DUI.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;
using arith::add;
using arith::dot;
using arith::lengthSq;
using arith::scale;
using arith::sub;

namespace {

// Lets one of three spheres be dragged, then rebuilds the others around it and turns the result
// into a matrix. draw holds the whole interaction: it samples the spheres, runs the children,
// copies the shared translate handle's place to the selected sphere and restores the stalk's
// shape. calcTreeMatrix reads whatever the last draw left, so it relies on draw for a side
// direction at right angles to the stalk.
cSphere3DUI* newSphere(const _sVector3d& position) {
  auto* sphere = new cSphere3DUI;
  sphere->setRadius(cTreeHandle::kSphereRadius);
  sphere->setEnableMove(false);
  sphere->setLocalPosition(position);
  return sphere;
}

// a normalised, or the fallback when its squared length is at most 2^-23.
_sVector3d unitOr(const _sVector3d& a, const _sVector3d& fallback) {
  const float sq = lengthSq(a);
  // The negated test also sends a NaN length to the fallback.
  if (!(sq > i3DUINode::kEpsilon)) return fallback;
  return scale(a, 1.0f / std::sqrt(sq));
}

_sVector3d localOf(const i3DUINode* node) {
  _sVector3d p;
  node->getLocalPosition(p);
  return p;
}

}  // namespace

cTreeHandle::cTreeHandle()
    : i3DUINode(kTYPE_ID_TREE_HANDLE),
      pBase(newSphere({0.0f, 0.0f, 0.0f})),
      pMiddle(newSphere({0.0f, 0.5f, 0.0f})),
      pTop(newSphere({0.0f, 1.0f, 0.0f})),
      pTrans(new cTrans3DUI) {
  pTrans->setRadius(kTransRadius);
  pTrans->setEnableVisible(false);
  pTrans->setEnablePick(false);
  addChild(pTrans);
  addChild(pBase);
  addChild(pMiddle);
  addChild(pTop);
}

cTreeHandle::~cTreeHandle() = default;

void cTreeHandle::draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) {
  // 1.
  if (!bVisible) return;
  // 2.
  const bool alt = isAltHeld();
  // Taken before the children run, these are the settled positions of the previous walk; steps 7
  // and 8 derive the old direction and side from them.
  const _sVector3d l0 = localOf(pBase);
  const _sVector3d l1 = localOf(pMiddle);
  const _sVector3d l2 = localOf(pTop);
  // 3.
  drawChildren(manager, ray, claim);
  // 4.
  if (pSelected != nullptr) pSelected->setLocalPosition(localOf(pTrans));
  // 5.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, kMOUSE_LEFT) && !alt && !pTrans->isPicked() &&
      !pTrans->hasPicked()) {
    i3DUINode* picked = nullptr;
    for (i3DUINode* sphere : {static_cast<i3DUINode*>(pBase), static_cast<i3DUINode*>(pMiddle),
                              static_cast<i3DUINode*>(pTop)}) {
      if (sphere->isPicked()) {
        picked = sphere;
        break;
      }
    }
    pSelected = picked;
    if (picked != nullptr) {
      pTrans->setEnableVisible(true);
      pTrans->setEnablePick(true);
      pTrans->setLocalPosition(localOf(picked));
      pTrans->update(m34World);
      pTrans->pick(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN));
    } else {
      pTrans->setEnableVisible(false);
      pTrans->setEnablePick(false);
    }
  }
  // 6.
  const float h = fHeight > kMinHeight ? fHeight : kMinHeight;
  const float half = h / 2.0f;
  // 7.
  const _sVector3d base = localOf(pBase);
  // Dragging the top turns the stalk about the base; otherwise the old direction is kept, so
  // dragging the base shifts the stalk in parallel.
  const _sVector3d rawDir = pSelected == pTop ? sub(localOf(pTop), base) : sub(l2, l0);
  const _sVector3d dir = unitOr(rawDir, {0.0f, 1.0f, 0.0f});
  const _sVector3d top = add(base, scale(dir, h));
  pTop->setLocalPosition(top);
  // 8.
  const _sVector3d mid = scale(add(base, top), 0.5f);
  _sVector3d start;
  if (pSelected == pMiddle) {
    start = localOf(pMiddle);
  } else {
    _sVector3d offset = sub(l1, scale(add(l0, l2), 0.5f));
    // The constructor puts the middle sphere on the stalk itself, so an untouched handle arrives
    // here with a zero offset and takes +X.
    if (!(lengthSq(offset) > kEpsilon)) offset = {1.0f, 0.0f, 0.0f};
    start = add(mid, offset);
  }
  // With base (0,0,0), height 2 and direction (0,1,0), mid is (0,1,0); a middle sphere dragged to
  // (3,5,0) projects to (3,1,0) and ends at (1,1,0).
  const cArith::cLine line(start, dir);
  const cArith::cPlane plane(mid, dir);
  _sVector3d hit;
  _sVector3d side{1.0f, 0.0f, 0.0f};
  if (plane.calcIntersection(line, hit)) side = unitOr(sub(hit, mid), {1.0f, 0.0f, 0.0f});
  pMiddle->setLocalPosition(add(mid, scale(side, half)));
  // 9.
  if (pSelected != nullptr) pTrans->setLocalPosition(localOf(pSelected));
}

void cTreeHandle::calcTreeMatrix(_sMatrix34& m) const {
  const _sVector3d r = m34World.transformPoint(localOf(pBase));
  const _sVector3d mw = m34World.transformPoint(localOf(pMiddle));
  const _sVector3d tw = m34World.transformPoint(localOf(pTop));
  const _sVector3d y = unitOr(sub(tw, r), {0.0f, 1.0f, 0.0f});
  // Normalising after the transform keeps the world matrix's scale out of the axes.
  const _sVector3d x = unitOr(sub(mw, scale(add(tw, r), 0.5f)), {1.0f, 0.0f, 0.0f});
  const _sVector3d z = arith::cross(x, y);
  m.m[0][0] = x.x, m.m[0][1] = y.x, m.m[0][2] = z.x, m.m[0][3] = r.x;
  m.m[1][0] = x.y, m.m[1][1] = y.y, m.m[1][2] = z.y, m.m[1][3] = r.y;
  m.m[2][0] = x.z, m.m[2][1] = y.z, m.m[2][2] = z.z, m.m[2][3] = r.z;
}

void cTreeHandle::calcRotateAngle(float&, float&, float&) const {}
