// What the six game shader drivers' render callbacks share: the register of a constant ID in
// a program's table, the bound programs, the pass's camera, the colour mask rule and the
// write-state shorthands of the material tables. Private to the driver units.
#pragma once

#include <cstdint>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/ShaderUtility.h"

namespace shader_driver {

using WS = iShaderDriver::sWriteState;

// The tables' write states: colour, alpha and separate switches with the alpha blend.
constexpr WS writeState(bool colour, bool alpha, bool separate, _sScene::BLEND_FACTOR src, _sScene::BLEND_FACTOR dst) {
  return WS{colour, alpha, separate, _sScene::kBLENDMODE_ADD, src, dst};
}
// The usual alpha blend (source alpha over its inverse), and the two fixed ones.
constexpr WS kDefault =
    writeState(true, true, false, _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA);
constexpr WS ws(bool colour, bool alpha, bool separate) {
  return writeState(colour, alpha, separate, _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA);
}
constexpr WS wsOneZero(bool colour, bool alpha, bool separate) {
  return writeState(colour, alpha, separate, _sScene::kBLENDFACTOR_ONE, _sScene::kBLENDFACTOR_ZERO);
}
constexpr WS wsOneOne(bool colour, bool alpha, bool separate) {
  return writeState(colour, alpha, separate, _sScene::kBLENDFACTOR_ONE, _sScene::kBLENDFACTOR_ONE);
}

inline const _sShaderConstantTable* vertexTable(const _sShader* shader) {
  return shader != nullptr && shader->getVertexShader() != nullptr ? shader->getVertexShader()->getShaderConstTable()
                                                                   : nullptr;
}
inline const _sShaderConstantTable* pixelTable(const _sShader* shader) {
  return shader != nullptr && shader->getPixelShader() != nullptr ? shader->getPixelShader()->getShaderConstTable()
                                                                  : nullptr;
}
// The register (or unit) under the ID, -1 when the program has none.
inline int32_t slot(const _sShaderConstantTable* table, uint32_t id) {
  if (table == nullptr) return -1;
  const _sShaderConstantTable::ShaderParam* p = table->getSlot(id);
  return p != nullptr ? p->index : -1;
}
// The registers of the parameter under the ID (elements times registers each), 0 without it.
inline uint32_t slotRegisters(const _sShaderConstantTable* table, uint32_t id) {
  if (table == nullptr) return 0;
  const _sShaderConstantTable::ShaderParam* p = table->getSlot(id);
  if (p == nullptr || p->index < 0) return 0;
  return p->elements * (p->count != 0 ? p->count : 1);
}
// The unit of a named sampler, -1 without it.
inline int32_t samplerUnit(const _sShaderConstantTable* table, const char* name) {
  return cShaderUtility::getConstantIndex(table, name);
}

// The programs bound through the engine's shader manager (which skips a program already bound).
inline void loadVertexProgram(const _sShader* shader) {
  if (_sShaderManager* m = cShaderUtility::getShaderManager()) m->loadVertexShader(shader->getVertexShader());
}
inline void loadPixelProgram(const _sShader* shader) {
  if (_sShaderManager* m = cShaderUtility::getShaderManager()) m->loadPixelShader(shader->getPixelShader());
}

// The camera of the scene manager whose pass runs, null outside a pass.
inline _sCamera* passCamera() {
  _sSceneManager* manager = _sSceneManager::getCurrent();
  return manager != nullptr ? manager->getAttachedCamera() : nullptr;
}

// What a shape callback draws: the engine's current state, model and their shader, with the
// shader's tables, the pass's camera and the model's world matrix.
struct sShape {
  _sSerial::_sState* state = nullptr;
  _sModel* model = nullptr;
  const cShaderState* shaderState = nullptr;
  const _sShader* shader = nullptr;
  const _sShaderConstantTable* vertex = nullptr;
  const _sShaderConstantTable* pixel = nullptr;
  const _sCamera* camera = nullptr;
  const _sSerial::_sMatrix34* world = nullptr;
};
// False, drawing nothing, without a state, its shader state or its shader, and without the
// model (or its world matrix) when the callback needs them.
inline bool currentShape(sShape& out, bool needModel, bool needWorld) {
  out.state = _sRender::getCurrentState();
  out.model = _sRender::getCurrentModel();
  out.shaderState = cShaderState::getShaderState(out.state);
  if (out.state == nullptr || out.shaderState == nullptr || out.state->shader == nullptr) return false;
  if ((needModel || needWorld) && out.model == nullptr) return false;
  out.world = out.model != nullptr ? out.model->getWorldMatrix() : nullptr;
  if (needWorld && out.world == nullptr) return false;
  out.shader = out.state->shader;
  out.vertex = vertexTable(out.shader);
  out.pixel = pixelTable(out.shader);
  out.camera = passCamera();
  return true;
}

// The inverse of a view or model-view: its 3x3 part inverted (the identity standing in when
// the determinant's magnitude is at most the float epsilon) and the matching translation.
inline _sSerial::_sMatrix44 inverseOfView(const _sSerial::_sMatrix34& v) {
  const float a = v.m[0][0], b = v.m[0][1], c = v.m[0][2];
  const float d = v.m[1][0], e = v.m[1][1], f = v.m[1][2];
  const float g = v.m[2][0], h = v.m[2][1], i = v.m[2][2];
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  float inv[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  if (det > _sMath::EPSILON || det < -_sMath::EPSILON) {
    const float s = 1.0f / det;
    inv[0][0] = (e * i - f * h) * s;
    inv[0][1] = (c * h - b * i) * s;
    inv[0][2] = (b * f - c * e) * s;
    inv[1][0] = (f * g - d * i) * s;
    inv[1][1] = (a * i - c * g) * s;
    inv[1][2] = (c * d - a * f) * s;
    inv[2][0] = (d * h - e * g) * s;
    inv[2][1] = (b * g - a * h) * s;
    inv[2][2] = (a * e - b * d) * s;
  }
  _sSerial::_sMatrix44 out = _sSerial::_sMatrix44::unit;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) out.m[row][col] = inv[row][col];
    out.m[row][3] = -(inv[row][0] * v.m[0][3] + inv[row][1] * v.m[1][3] + inv[row][2] * v.m[2][3]);
  }
  return out;
}

// The state's cull mode through the engine's cache.
inline void loadCullMode(const _sSerial::_sState* state) {
  _sRender::applyCullMode(static_cast<_sScene::CULL_MODE>(state->cullMode));
}

// What most shape callbacks begin with: the state's cull mode and depth bias and the shader
// state's textures.
inline void loadShapeState(const sShape& shape) {
  loadCullMode(shape.state);
  iShaderDriver::loadDepthBias(shape.state);
  shape.shaderState->loadTextureArray();
}
// Both programs of the shader, the vertex program first.
inline void loadPrograms(const _sShader* shader) {
  loadVertexProgram(shader);
  loadPixelProgram(shader);
}

// The material's write state while the driver writes colour, every channel masked otherwise.
inline void loadColorMask(const iShaderDriver* driver, const cShaderState* shaderState) {
  if (driver->isEnableWriteColor) {
    shaderState->loadWriteState();
  } else {
    _sRender::setColorMask(false, false, false, false);
  }
}

// view x world as a 3x4 (view may be null: the world alone).
inline _sSerial::_sMatrix34 worldView(const _sCamera* camera, const _sSerial::_sMatrix34& world) {
  if (camera == nullptr) return world;
  _sSerial::_sMatrix34 out;
  out.setMul(camera->mtxView, world);
  return out;
}

// The model's blend matrices, three rows each, into the register and on: the smaller of the
// declared registers and three per matrix, none for a model that is not vertex-blended or
// without the parameter (ShadowMapShader.cpp).
void uploadBlendMatrices(const _sModel* model, int32_t reg, uint32_t declared);

// The scroll of a frame: (truncate(t x speed) AND 0x7FFF) / 32767 with t the frame time AND
// 0xFFFFF; a speed that is not a number gives 0, a product beyond 64 bits its nearest end
// (CourseShader.cpp).
float scrollOffset(uint32_t frameTime, float speed);
// The first two components of the material's "zuvoSA_scroll" (user ID 0), 0 without it.
_sSerial::_sVector2d scrollSpeed(const _sSerial::_sState* state, const cShaderState* shaderState);

}  // namespace shader_driver
