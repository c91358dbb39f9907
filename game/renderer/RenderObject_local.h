// What the render objects' units share: the renderer's driver manager (null without a
// renderer or before its set-up), names that may be missing, and exact shader-name tests.
#pragma once

#include <string_view>

#include "engine/database/zirn_state.h"
#include "game/renderer/Renderer.h"

namespace render_object {

inline cShaderDriverManager* driverManager() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

inline const char* textOf(const char* text) { return text != nullptr ? text : ""; }

// The material's shader name is exactly name.
inline bool shaderIs(const _sSerial::_sState* state, std::string_view name) {
  const char* shader = state != nullptr ? state->shaderName.getText() : nullptr;
  return shader != nullptr && std::string_view(shader) == name;
}

}  // namespace render_object
