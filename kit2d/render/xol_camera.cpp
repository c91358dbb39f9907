// Kit cameras: built from authored camera resources, registered by name in their scene
// environments.
#include <cmath>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_screen_coord.h"
#include "kit2d/VelostraCameraResource.h"
#include "kit2d/render/xol_env.h"

namespace {

using _sSerial::_sVector3d;

// The scene manager id of a camera id, or false when the id has no entry.
bool managerIdOf(unsigned cameraId, uint32_t* id) {
  if (cameraId >= XolEnv::kCameraIdCount) return false;
  *id = XolEnv::_cameraID2SceneManIDTable[cameraId];
  return true;
}

_sVector3d vec(const KfVector* v) { return {v->x, v->y, v->z}; }

KfVector out4(const _sVector3d& v) { return {v.x, v.y, v.z, 0.0f}; }

// What SetPosition and SetTarget do after moving one end: ends closer than 2^-23 (squared)
// would leave the view undefined, so the target steps one unit down z and is scaled to unit
// length from the origin.
void separate(_sCamera* c) {
  const float dx = c->vPosition.x - c->vInterest.x;
  const float dy = c->vPosition.y - c->vInterest.y;
  const float dz = c->vPosition.z - c->vInterest.z;
  if (dx * dx + dy * dy + dz * dz >= 1.1920929e-7f) return;
  _sVector3d& t = c->vInterest;
  t.z -= 1.0f;
  const float length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
  if (length > 0.0f) t = {t.x / length, t.y / length, t.z / length};
}

}  // namespace

XolDummyCamera::~XolDummyCamera() = default;

XolCamera::XolCamera(velostra_zuvo::VelostraCameraResource* resource) : _pResource(resource) {
  if (resource == nullptr) return;
  uint32_t id;
  if (!managerIdOf(resource->_cameraID, &id)) return;  // no scene manager: no engine camera
  _sSceneManager* manager = _sSceneManager::get(id);
  if (id == XolEnv::_defaultID) {
    _pCamera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
    return;
  }
  auto* camera = new XolDummyCamera;
  _pCamera = camera;
  _bOwnCamera = true;
  camera->vPosition = resource->_position;
  camera->vInterest = resource->_target;
  const float dx = resource->_target.x - resource->_position.x;
  const float dy = resource->_target.y - resource->_position.y;
  const float dz = resource->_target.z - resource->_position.z;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Eye on the target: the direction keeps the engine camera's default (0, 0, -1).
  if (length > 0.0f) camera->vDirection = {dx / length, dy / length, dz / length};
  camera->vUp = resource->_upVector;
  camera->setLookAt();
  // Without a manager there is no viewport to project onto: the projection stays the engine
  // camera's default.
  if (manager == nullptr) return;
  _sScreenCoord viewport;
  manager->getViewport(&viewport);
  const float w = static_cast<float>(viewport.slWidth);
  const float h = static_cast<float>(viewport.slHeight);
  const XolEnv* env = XolEnv::get(id);
  const bool perPixel = env != nullptr && env->_bAutoPerPixel;
  if (!resource->_bPerspective) {
    camera->setOrtho(-h * 0.5f, h * 0.5f, -w * 0.5f, w * 0.5f, resource->_fNear, resource->_fFar);
    manager->setOrthoScaleWindowSize(resource->_width, resource->_height);
    manager->enableOrthoScale(!perPixel);
    return;
  }
  float fovY = resource->_fFovY * 0.017453292f;
  if (perPixel && (static_cast<unsigned long>(viewport.slWidth) != resource->_width ||
                   static_cast<unsigned long>(viewport.slHeight) != resource->_height)) {
    // With the eye on the z axis, one unit of the plane z = 0 covers one viewport pixel.
    fovY = 2.0f * std::atan((h * 0.5f) / resource->_position.z);
  }
  camera->setPerspective(fovY, w / h, resource->_fNear, resource->_fFar);
}

XolCamera::~XolCamera() = default;

int XolCamera::Destroy() {
  uint32_t id = 0;
  const bool placed = _pResource != nullptr && managerIdOf(_pResource->_cameraID, &id);
  if (placed) {
    if (XolEnv* env = XolEnv::get(id)) env->removeCamera(this);
  }
  if (_bOwnCamera) {
    delete _pCamera;
    _pCamera = nullptr;
    _bOwnCamera = false;
  }
  if (_pResource != nullptr) {
    _pResource->unlink();
    _pResource = nullptr;
  }
  _deleteDelay = 1;
  return XolContainer::Destroy();
}

_sVector3d* XolCamera::GetPosition() { return _pCamera != nullptr ? &_pCamera->vPosition : nullptr; }

_sVector3d* XolCamera::GetTarget() { return _pCamera != nullptr ? &_pCamera->vInterest : nullptr; }

void XolCamera::GetPosition(KfVector* out) const {
  if (out == nullptr) return;
  *out = _pCamera != nullptr ? out4(_pCamera->vPosition) : KfVector{0.0f, 0.0f, 0.0f, 0.0f};
}

void XolCamera::GetTarget(KfVector* out) const {
  if (out == nullptr) return;
  *out = _pCamera != nullptr ? out4(_pCamera->vInterest) : KfVector{0.0f, 0.0f, 0.0f, 0.0f};
}

void XolCamera::GetUpVector(KfVector* out) const {
  if (out == nullptr) return;
  *out = _pCamera != nullptr ? out4(_pCamera->vUp) : KfVector{0.0f, 0.0f, 0.0f, 0.0f};
}

void XolCamera::SetPosition(const KfVector* eye) {
  if (_pCamera == nullptr || eye == nullptr) return;
  _pCamera->vPosition = vec(eye);
  separate(_pCamera);
  _pCamera->setLookAt();
}

void XolCamera::SetTarget(const KfVector* target) {
  if (_pCamera == nullptr || target == nullptr) return;
  _pCamera->vInterest = vec(target);
  separate(_pCamera);
  _pCamera->setLookAt();
}

void XolCamera::SetRoll(int32_t angle) {
  if (_pCamera == nullptr) return;
  const float theta = static_cast<float>(angle) * kQetAngleToRadian;
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  const _sVector3d d = _pCamera->vDirection;
  // (0, 1, 0) turned about d by the right-hand rule (Rodrigues): d x (0, 1, 0) = (-dz, 0, dx).
  const float k = (1.0f - c) * d.y;
  _pCamera->vUp = {s * -d.z + k * d.x, c + k * d.y, s * d.x + k * d.z};
  _pCamera->setLookAt();
}
