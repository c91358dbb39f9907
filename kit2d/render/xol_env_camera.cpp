// Scene environments: the registered kit cameras and the pick of the current one.
#include <cstring>

#include "engine/scene/zirn_scene_manager.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_env.h"

void XolEnv::_pickCamera(uint32_t index) {
  if (_cameraCount == 0) return;
  _pCurrentCamera = _cameras[index < _cameraCount ? index : 0];
  // A camera without an engine camera (its id names no scene manager) is attached nowhere,
  // and neither is anything once the manager has left the kit.
  if (_pCurrentCamera == nullptr || _pCurrentCamera->_pCamera == nullptr || _pSceneManager == nullptr) return;
  if (_pSceneManager->getAttachedCamera() != _pCurrentCamera->_pCamera) {
    _pSceneManager->attachCamera(_pCurrentCamera->_pCamera);
  }
}

bool XolEnv::SetCamera(XolCamera* camera) {
  if (camera == nullptr || _cameraCount >= kCameraCount) return false;
  _cameras[_cameraCount] = camera;
  ++_cameraCount;
  if (ZuvoVelostraSystem::isEnableAutoAttachCamera()) _pickCamera(_cameraResourceIndex);
  return true;
}

void XolEnv::SetCameraByIndex(unsigned char index) { _pickCamera(index); }

bool XolEnv::registCamera(const char* name, XolCamera* camera) {
  if (camera == nullptr || _pCameraMap == nullptr) return false;
  const std::string key = name != nullptr ? name : "";
  if (_pCameraMap->count(key) != 0) return false;
  // Filed even when the table is full, so that the environment's teardown releases it.
  _pCameraMap->emplace(key, camera);
  SetCamera(camera);
  return true;
}

XolCamera* XolEnv::getCamera(const char* name) const {
  if (_pCameraMap == nullptr) return nullptr;
  auto it = _pCameraMap->find(name != nullptr ? name : "");
  return it != _pCameraMap->end() ? it->second : nullptr;
}

void XolEnv::removeCamera(XolCamera* camera) {
  // Closing the gap keeps slots 0 to _cameraCount - 1 filled, so that an append never lands
  // on a camera and a pick never finds an empty slot.
  for (uint32_t i = 0; i < _cameraCount; ++i) {
    if (_cameras[i] != camera) continue;
    for (uint32_t j = i + 1; j < _cameraCount; ++j) _cameras[j - 1] = _cameras[j];
    --_cameraCount;
    _cameras[_cameraCount] = nullptr;
    if (_pCurrentCamera == camera) _pCurrentCamera = nullptr;
    return;
  }
}

bool XolEnv::isRegisted(const _sCamera* camera) const {
  for (uint32_t i = 0; i < _cameraCount; ++i) {
    if (_cameras[i] != nullptr && _cameras[i]->_pCamera == camera) return true;
  }
  return false;
}
