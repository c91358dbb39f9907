// The course model's storage: direct driver attachment with the "courseError" fallback.
#include "game/course/ResourceStorageCrs.h"

#include <algorithm>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"

using _sSerial::_sSceneDatabase;
using _sSerial::_sState;

// Walks the database's states first and its textures second. Without a renderer the states still
// get the fallback name and are listed, but no driver is attached and no texture cached.
bool cResourceStorageCrs::attachShaderDriver(_sSceneDatabase* database, const tShaderOptions* options,
                                             const char* /*name*/) {
  if (database == nullptr) return false;
  cRenderer* renderer = cRenderer::getInstance();
  cShaderDriverManager* manager = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  for (int32_t i = 0; i < database->state._size; ++i) {
    _sState* state = database->state[i];
    if (state == nullptr) continue;
    // Must come before the attachment, which would otherwise be asked for a shader that no driver
    // knows.
    if (manager == nullptr || !manager->isExist(state->shaderName.getText())) {
      state->shaderName.set(kFallbackShader);
      state->texture.setArraySize(0);
    }
    if (manager != nullptr) manager->attachShaderDriver(state, options, nullptr);
    if (std::find(_vpAttachedState.begin(), _vpAttachedState.end(), state) == _vpAttachedState.end()) {
      _vpAttachedState.push_back(state);
    }
  }
  if (renderer != nullptr) {
    // Lives to the end of this block, so it spans all the cacheTexture calls.
    const cRenderer::cUploadBatch batch;
    for (int32_t i = 0; i < database->texture._size; ++i) {
      if (database->texture[i] != nullptr) renderer->cacheTexture(database->texture[i]);
    }
  }
  return true;
}

void cResourceStorageCrs::destroy() {
  cRenderer* renderer = cRenderer::getInstance();
  cShaderDriverManager* manager = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  if (manager != nullptr) {
    // Detaching comes before the base class releases the resources, since the list holds plain
    // pointers to their states.
    for (_sState* state : _vpAttachedState) manager->detachShaderDriver(state);
  }
  // Emptied so that the destructor, which calls destroy again, detaches nothing twice.
  _vpAttachedState.clear();
  cResourceStorage::destroy();
  _vResourceName.clear();
}
