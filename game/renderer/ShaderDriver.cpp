// The shader driver base: shaders and write states, constant IDs, the common material
// preparation and the depth bias.
#include "game/renderer/ShaderDriver.h"

#include <cmath>
#include <cstring>

#include "engine/database/zirn_state.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/ShaderUtility.h"

// Holds a driver's registered engine shaders and their write states by shader ID, and turns them
// into per-material draw data. addShader fills both containers; assignShaderConstID then walks the
// shader list to bind constant IDs, so it has to run after the shaders are added.
// updateShaderState combines the pixel program's samplers, the stored write state and the
// material's user parameters in a cShaderState that must already be set on the material.
// loadDepthBias uses none of this and reads only the material. The attribute pointer defined here
// is a single static shared by all drivers.
_sAttribute* iShaderDriver::s_pCurrentAttribute = nullptr;

namespace {

// A name Cg reserves, so never a program parameter: binding an ID to it unbinds the ID.
constexpr const char* kUnboundName = "goto";

// A missing shader and a missing vertex program both give null, so callers need only one test.
_sShaderConstantTable* vertexTableOf(const _sShader* shader) {
  return shader != nullptr && shader->getVertexShader() != nullptr ? shader->getVertexShader()->getShaderConstTable()
                                                                   : nullptr;
}

_sShaderConstantTable* pixelTableOf(const _sShader* shader) {
  return shader != nullptr && shader->getPixelShader() != nullptr ? shader->getPixelShader()->getShaderConstTable()
                                                                  : nullptr;
}

// A null table or name counts as "not found" (-1), so callers just test for a negative index.
int32_t indexIn(const _sShaderConstantTable* table, const char* name) {
  if (table == nullptr || name == nullptr) return -1;
  _sShaderConstantTable::ShaderParam p{};
  table->getParameter(name, &p);
  return p.index;
}

}  // namespace

iShaderDriver::iShaderDriver(const char* name) : strName(name != nullptr ? name : "") {}

iShaderDriver::~iShaderDriver() = default;

char iShaderDriver::getDefinePrefix(const char* /*name*/) const { return 0; }

_sShader* iShaderDriver::getShader(const char* name) const {
  if (name == nullptr) return nullptr;
  // The first match wins, so of two registered shaders with one name only the earlier is returned.
  for (_sShader* shader : shaders) {
    if (std::strcmp(shader->getName(), name) == 0) return shader;
  }
  return nullptr;
}

bool iShaderDriver::isExist(const _sShader* shader) const {
  // Compares pointers, not names: an equally named shader that was not registered here does not
  // count.
  for (const _sShader* s : shaders) {
    if (s == shader) return true;
  }
  return false;
}

void iShaderDriver::addShader(const char* name, const char* vertexShaderName, const char* pixelShaderName,
                              const sWriteState& writeState) {
  _sShaderManager* manager = cShaderUtility::getShaderManager();
  if (manager == nullptr || name == nullptr) return;
  manager->addShader(name, vertexShaderName, pixelShaderName);
  // The lookup by name decides whether registration worked; on null both the list and the write
  // states stay as they were.
  _sShader* shader = manager->getShaderByName(name);
  if (shader == nullptr) return;
  shaders.push_back(shader);
  // Keyed by ID, so registering a shader with the same ID again replaces its earlier write state.
  writeStates[shader->getID()] = writeState;
}

void iShaderDriver::assignShaderConstID(const sParam* vertexParams, uint32_t vertexCount, const sParam* pixelParams,
                                        uint32_t pixelCount) {
  for (_sShader* shader : shaders) {
    if (_sShaderConstantTable* vertex = vertexTableOf(shader)) {
      // Unbinding first leaves an ID whose parameter this program lacks unbound, instead of
      // keeping a binding from an earlier call.
      for (uint32_t id = 0; id < _sShaderConstant::kConstantCount; ++id) vertex->addShaderParamID(kUnboundName, id);
      for (uint32_t i = 0; vertexParams != nullptr && i < vertexCount; ++i) {
        // One table serves all the driver's programs, so names that this program does not have are
        // skipped.
        if (indexIn(vertex, vertexParams[i].name) >= 0)
          vertex->addShaderParamID(vertexParams[i].name, vertexParams[i].id);
      }
    }
    if (_sShaderConstantTable* pixel = pixelTableOf(shader)) {
      for (uint32_t i = 0; pixelParams != nullptr && i < pixelCount; ++i) {
        if (indexIn(pixel, pixelParams[i].name) >= 0) pixel->addShaderParamID(pixelParams[i].name, pixelParams[i].id);
      }
    }
  }
}

void iShaderDriver::updateShaderState(_sSerial::_sState* state, const sParam* userParams, uint32_t userParamCount) {
  cShaderState* shaderState = cShaderState::getShaderState(state);
  if (shaderState == nullptr) return;
  // 1, 2. Textures by their sampler's unit; a later texture of one sampler replaces an earlier.
  shaderState->clearTextureArray();
  // Sampler units come from the shader already assigned to the material, so state->shader must be
  // set before this call. Without a shader the table is null, each lookup gives -1 and no texture
  // is set.
  const _sShaderConstantTable* pixel = pixelTableOf(state->shader);
  const int textures = state->getTextureNumber();
  for (int i = 0; i < textures; ++i) {
    _sSerial::_sTexture* texture = state->getTexture(i);
    if (texture == nullptr) continue;
    // The driver maps the texture type to a sampler name, and the program's table maps that name
    // to a unit. A type without a sampler gives -1 and its texture is left out.
    const int32_t unit = indexIn(pixel, getSamplerName(static_cast<_sScene::TEXTURE_TYPE>(texture->textureType)));
    if (unit >= 0) shaderState->setTexture(static_cast<uint32_t>(unit), texture);
  }
  // 3.
  shaderState->registShaderConst(state);
  // 4, 5.
  sWriteState write;
  if (state->shader != nullptr) {
    const auto it = writeStates.find(state->shader->getID());
    if (it != writeStates.end()) {
      write = it->second;
    } else {
      // An ID without a write state gets the defaults recorded: colour and alpha written, additive
      // blend mode with source alpha and inverse source alpha.
      writeStates[state->shader->getID()] = write;
    }
  }
  shaderState->setEnableWriteColor(write.isEnableWriteColor);
  shaderState->setEnableWriteAlpha(write.isEnableWriteAlpha);
  shaderState->setBlendAlpha(write.blendMode, write.blendSrc, write.blendDst);
  shaderState->setEnableSeparateBlend(write.isEnableSeparateBlend);
  // 6. The first table entry of each parameter's name.
  const int32_t parameters = state->userParameter.getSize();
  // The slot is the parameter's position in the material, the ID comes from the table. If
  // parameter 2 has the name of an entry with ID 7, the call is setUserParamID(2, 7); a name not
  // in the table makes no call.
  for (int32_t i = 0; i < parameters; ++i) {
    const char* name = state->userParameter[i].getName();
    for (uint32_t k = 0; userParams != nullptr && k < userParamCount; ++k) {
      if (userParams[k].name != nullptr && std::strcmp(userParams[k].name, name) == 0) {
        shaderState->setUserParamID(static_cast<uint32_t>(i), userParams[k].id);
        break;
      }
    }
  }
}

void iShaderDriver::loadDepthBias(const _sSerial::_sState* state) {
  if (state == nullptr) return;
  // Truncation toward zero; a NaN product and one beyond 32 bits have no integer, so NaN
  // gives 0 and the rest the nearest end of the range.
  const float product = static_cast<float>(state->depthBias) * state->depthBiasRate;
  int32_t bias = 0;
  if (std::isnan(product)) {
    bias = 0;
  } else if (product >= 2147483648.0f) {
    // The test uses 2^31 because a float cannot hold INT32_MAX exactly. Positive infinity ends
    // here too; casting such values would be undefined behaviour.
    bias = INT32_MAX;
  } else if (product <= -2147483648.0f) {
    // -2^31 is exact as a float and equals INT32_MIN, so the boundary value itself gives the same
    // result either way.
    bias = INT32_MIN;
  } else {
    bias = static_cast<int32_t>(product);
  }
  _sRender::applyDepthBias(bias, state->depthBiasSlope);
}

int32_t iShaderDriver::getSamplerIndexByTextureType(const _sShaderConstantTable* table,
                                                    _sScene::TEXTURE_TYPE type) const {
  const char* name = getSamplerName(type);
  if (name == nullptr || table == nullptr) return -1;
  return indexIn(table, name);
}
