/*
 * Hands out shared resources from a fixed array of slots, building one on the first request and
 * counting references after that. A resource is initialised before its first reference is counted,
 * and leaves its slot when the factory's release takes the count to zero.
 */
#include "game/renderer/ResourceFactory.h"

#include "files/FileManager.h"

cResourceFactory::EffectResourceCreator cResourceFactory::_pfnEffectCreator = nullptr;

void iResource::initialize(bool) {
  slRefCount = 0;
  bReady = false;
}

int32_t iResource::release() {
  const int32_t before = slRefCount--;
  if (before == 1) destroy();
  return before;
}

cResourceFactory::~cResourceFactory() { destroy(); }

iResource* cResourceFactory::create(RESOURCE_TYPE type, bool block) {
  if (type >= kRESOURCE_TYPE_MAX) return nullptr;
  iResource* resource = pResources[type];
  if (resource != nullptr) {
    // Spins until the resource reports ready, so its update must eventually set that flag or the
    // call never returns.
    while (block && !resource->isReady()) {
      if (gorlan::FileManager::_pInstance != nullptr) gorlan::FileManager::_pInstance->execute();
      resource->update();
    }
    resource->addRef();
    return resource;
  }
  // Only the effects' set has a class, and only once its creator is installed.
  if (type != kRESOURCE_TYPE_EFFECT || _pfnEffectCreator == nullptr) return nullptr;
  resource = _pfnEffectCreator();
  if (resource == nullptr) return nullptr;
  pResources[type] = resource;
  resource->initialize(block);
  // Has to follow initialize, whose base version resets the count to zero; the first holder then
  // brings it to 1.
  resource->addRef();
  return resource;
}

void cResourceFactory::release(const iResource* resource) {
  if (resource == nullptr) return;
  // Taken by reference so that clearing the slot changes the array itself.
  for (iResource*& slot : pResources) {
    if (slot != resource) continue;
    // The count is taken down here, not through iResource::release, so destroy runs once.
    if (--slot->slRefCount <= 0) {
      slot->destroy();
      delete slot;
      slot = nullptr;
    }
    return;
  }
}

void cResourceFactory::update() {
  for (iResource* resource : pResources) {
    if (resource != nullptr) resource->update();
  }
}

// Deletes whatever the counts say, so pointers still held by users are invalid afterwards.
void cResourceFactory::destroy() {
  for (iResource*& slot : pResources) {
    delete slot;
    slot = nullptr;
  }
}
