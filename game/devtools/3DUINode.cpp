// i3DUINode: the tree, the placement, the ray under the pointer, the control plane and the
// frame walk.
#include "game/devtools/3DUINode.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/util/Arith_local.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;
using arith::add;
using arith::dot;
using arith::lengthSq;
using arith::scale;
using arith::sub;

namespace {

_sVector3d translationOf(const _sMatrix34& m) { return {m.m[0][3], m.m[1][3], m.m[2][3]}; }

}  // namespace

// The world matrix is the identity until the first update, so world positions read earlier are not
// yet placed.
i3DUINode::i3DUINode(TYPE_ID type) : eType(type), m34Local(_sMatrix34::unit), m34World(_sMatrix34::unit) {}

i3DUINode::~i3DUINode() {
  // The parent is not told: a node deleted on its own must first leave its parent through
  // removeChild, or the parent deletes it again.
  for (i3DUINode* child : vecChild) delete child;
}

// ---- Tree ----

void i3DUINode::addChild(i3DUINode* node) {
  if (node == nullptr) return;
  // A former parent is not touched. Remove the node there first, or two nodes own it.
  node->pParent = this;
  vecChild.push_back(node);
}

void i3DUINode::removeChild(const i3DUINode* node) {
  const auto it = std::find(vecChild.begin(), vecChild.end(), node);
  // Ownership passes to the caller, who must delete the node or add it elsewhere.
  if (it != vecChild.end()) vecChild.erase(it);
}

void i3DUINode::destroy() {
  strName.clear();
  for (i3DUINode* child : vecChild) delete child;
  vecChild.clear();
}

i3DUINode* i3DUINode::getPickedChild() const {
  for (i3DUINode* child : vecChild) {
    if (child->bPicked) return child;
  }
  return nullptr;
}

bool i3DUINode::hasPicked() const {
  for (const i3DUINode* child : vecChild) {
    if (child->bPicked || child->hasPicked()) return true;
  }
  return false;
}

void i3DUINode::unpick() {
  // An explicit stack: a deep tree costs heap, not the call stack.
  std::vector<i3DUINode*> pending{this};
  while (!pending.empty()) {
    i3DUINode* node = pending.back();
    pending.pop_back();
    // Flags below this node are cleared directly, so an override of unpick in a descendant is not
    // run.
    node->bPicked = false;
    pending.insert(pending.end(), node->vecChild.begin(), node->vecChild.end());
  }
}

// ---- Placement ----

void i3DUINode::update(const _sMatrix34& parentWorld) {
  // The own world matrix has to be finished first, because the children are placed from it.
  m34World.setMul(parentWorld, m34Local);
  for (i3DUINode* child : vecChild) child->update(m34World);
}

void i3DUINode::setLocalPosition(const _sVector3d& position) {
  m34Local.m[0][3] = position.x;
  m34Local.m[1][3] = position.y;
  m34Local.m[2][3] = position.z;
}

void i3DUINode::getLocalPosition(_sVector3d& position) const { position = translationOf(m34Local); }

void i3DUINode::getWorldPosition(_sVector3d& position) const { position = translationOf(m34World); }

const _sMatrix34& i3DUINode::getParentWorldMatrix() const {
  return pParent != nullptr ? pParent->m34World : _sMatrix34::unit;
}

void i3DUINode::setWorldPosition(const _sVector3d& position) {
  // The parent's stored world matrix is used, so the ancestors must have been updated already.
  // With an unrotated parent at (10, 0, 0), the world point (12, 0, 0) becomes the local position
  // (2, 0, 0).
  const _sMatrix34 parentWorld = getParentWorldMatrix();
  setLocalPosition(parentWorld.getInverse().transformPoint(position));
  update(parentWorld);
}

float i3DUINode::getDepth(const _sCamera* camera) const {
  // A centre 20 units ahead with radius 3 gives 17. The result is negative when the sphere reaches
  // behind the camera's plane.
  return dot(sub(translationOf(m34World), camera->vPosition), camera->vDirection) - fRadius;
}

// ---- Ray and plane ----

void i3DUINode::getCursorRay(cArith::cLine& ray, const _sCamera* camera, const _sSerial::_sVector2d& cursor) {
  const float halfW = static_cast<float>(_sSystem::ulWindowSizeX) / 2.0f;
  const float halfH = static_cast<float>(_sSystem::ulWindowSizeY) / 2.0f;
  // Pixels become -1 to 1 with y turned upward: in a 1280 x 720 window the cursor (960, 180) gives
  // nx = 0.5 and ny = 0.5.
  const float nx = (cursor.x - halfW) / halfW;
  const float ny = -(cursor.y - halfH) / halfH;
  // Half the height of the near plane; the aspect ratio turns it into half the width.
  const float h = camera->fNear * std::tan(camera->fFovY / 2.0f);
  const float w = h * camera->fAspect;
  const auto& v = camera->mtxView.m;
  // The rows of the view matrix's rotation are the camera's axes in world space.
  const _sVector3d right{v[0][0], v[0][1], v[0][2]};
  const _sVector3d up{v[1][0], v[1][1], v[1][2]};
  const _sVector3d eye = camera->vPosition;
  const _sVector3d p = add(add(add(eye, scale(camera->vDirection, camera->fNear)), scale(right, nx * w)),
                           scale(up, ny * h));
  const _sVector3d d = sub(p, eye);
  const float squared = lengthSq(d);
  ray.vOrigin = p;
  // A zero-length direction is left as it is instead of being divided by zero.
  ray.vDirection = squared > 0.0f ? scale(d, 1.0f / std::sqrt(squared)) : d;
}

void i3DUINode::getCursorRay(cArith::cLine& ray, const _sSceneManager* manager) {
  const _sCamera* camera = cameraOf(manager);
  if (camera == nullptr) return;
  const _sSerial::_sVector2d cursor{static_cast<float>(_sInterface::getMousePosX()),
                                    static_cast<float>(_sInterface::getMousePosY())};
  getCursorRay(ray, camera, cursor);
}

bool i3DUINode::getPosOnCotrol(_sVector3d& out, const _sCamera* camera, const cArith::cLine* ray,
                               const _sVector3d& point) {
  const _sVector3d& forward = camera->vDirection;
  // The ray's length along the view direction per unit of travel. For a point 10 units deep and a
  // value of 0.8, t is 12.5.
  const float along = dot(ray->vDirection, forward);
  // Written as a positive test: a direction that is not a number grabs nothing either.
  if (!(along > 0.0f)) return false;
  const float t = dot(sub(point, camera->vPosition), forward) / along;
  // Measured from the eye, not from the ray's origin on the near plane, to match t.
  out = add(camera->vPosition, scale(ray->vDirection, t));
  return true;
}

// ---- Frame ----

void i3DUINode::draw(_sSceneManager* manager, bool pickingEnabled) {
  if (cameraOf(manager) == nullptr) return;
  cArith::cLine ray;
  getCursorRay(ray, manager);
  // Starting with a filled slot blocks new presses and also makes the base step clear the pick of
  // the nodes it visits.
  i3DUINode* slot = pickingEnabled ? nullptr : this;
  draw(manager, ray, &slot);
}

void i3DUINode::draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) {
  // A hidden node returns before the clearing below, so its subtree keeps its picked flags;
  // drawChildren differs and clears the own flag even when hidden.
  if (!bVisible) return;
  // Children go first, so a child under the pointer claims the press ahead of its parent.
  for (i3DUINode* child : vecChild) child->draw(manager, ray, claim);
  if (*claim != nullptr) bPicked = false;
}

void i3DUINode::drawChildren(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim) {
  if (bVisible) {
    for (i3DUINode* child : vecChild) child->draw(manager, ray, claim);
  }
  // Unconditional: an earlier node owns this frame's press, so this one is no longer the
  // picked one, shown or not.
  if (*claim != nullptr) bPicked = false;
}

void i3DUINode::pick(_sSceneManager* manager) {
  const _sCamera* camera = cameraOf(manager);
  if (camera == nullptr) return;
  cArith::cLine ray;
  getCursorRay(ray, manager);
  pick(camera, ray);
}

void i3DUINode::pick(const _sCamera*, const cArith::cLine&) {}

bool i3DUINode::isPressed() {
  // True just in the frame the button goes down, so holding it while moving onto a handle does not
  // grab it.
  return _sInterface::checkTrgOn(_sInterface::kPORT_1, kMOUSE_LEFT) && !isAltHeld();
}

bool i3DUINode::isHeld() { return _sInterface::checkStsOn(_sInterface::kPORT_1, kMOUSE_LEFT) && !isAltHeld(); }

bool i3DUINode::isAltHeld() { return _sInterface::checkStsOn(_sInterface::kPORT_1, kKEY_ALT); }

const _sCamera* i3DUINode::cameraOf(const _sSceneManager* manager) {
  // A missing manager and a missing camera both give null, so callers need one test.
  return manager != nullptr ? manager->getAttachedCamera() : nullptr;
}
