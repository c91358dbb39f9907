// What the character model's units share.
#pragma once

#include "engine/scene/zirn_model.h"
#include "game/renderer/Renderer.h"

class cShaderDriverManager;

namespace rival_object {

inline bool isHidden(const _sModel* model) { return model == nullptr || (model->getFlags() & _sModel::kFLAG_HIDE) != 0; }

// The renderer's shader driver manager, null without a renderer.
inline cShaderDriverManager* drivers() {
  cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

}  // namespace rival_object
