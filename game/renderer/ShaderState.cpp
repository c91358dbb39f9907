// The shader state: textures, the packing of constants, IDs and the switches applied through
// the engine's cached GL state.
#include "game/renderer/ShaderState.h"

#include <algorithm>

#include "engine/database/zirn_state.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_model.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "game/renderer/ShaderUtility.h"

// ---- Packed constants ------------------------------------------------------------------

void cShaderState::cPackedConst::regist(std::vector<uint32_t> codes, const _sSerial::_sState* state) {
  blocks.clear();
  // The register sits in the high 16 bits of a code, so a plain integer sort orders by register
  // first and by parameter index second. The run detection below depends on that order, and among
  // codes for one register the highest parameter index is written last.
  std::sort(codes.begin(), codes.end());
  const int32_t parameters = state != nullptr ? state->userParameter.getSize() : 0;
  for (size_t i = 0; i < codes.size();) {
    const uint32_t first = codes[i] >> 16;
    // A run grows while the next register equals the previous one or follows it directly.
    // Registers 4, 5, 5, 7 give one block starting at 4 with count 2, although it holds three
    // codes, and a second block for 7 alone.
    size_t j = i + 1;
    while (j < codes.size() && (codes[j] >> 16) <= (codes[j - 1] >> 16) + 1) ++j;
    const uint32_t last = codes[j - 1] >> 16;
    sBlock block{first, last - first + 1, {}};
    block.data.assign(static_cast<size_t>(block.ulCount) * 4, 0.0f);
    // Each code fills the vector of its own register. Two parameters of one name share a
    // register (the later in the list wins); counting codes instead of registers would shift
    // every later value and write past the block.
    for (size_t k = i; k < j; ++k) {
      const int32_t index = static_cast<int32_t>(codes[k] & 0xFFFF);
      const size_t at = static_cast<size_t>((codes[k] >> 16) - first) * 4;
      // An index past the parameter list leaves the zeros from assign in place. With a null state
      // the list counts as empty, so each block comes out all zeros.
      if (index >= parameters) continue;
      const _sSerial::_sVariant& value = state->userParameter[index].getValue();
      // The zero vector is written too, not skipped, so a later parameter of another kind wipes
      // the value an earlier one put in the same register.
      const _sSerial::_sVector4d v = value.getVariantType() == _sSerial::_sVariant::kVARIANT_TYPE_COLOR
                                         ? value.getColor()
                                         : _sSerial::_sVector4d{0.0f, 0.0f, 0.0f, 0.0f};
      block.data[at + 0] = v.x;
      block.data[at + 1] = v.y;
      block.data[at + 2] = v.z;
      block.data[at + 3] = v.w;
    }
    blocks.push_back(std::move(block));
    i = j;
  }
}

// ---- The state ---------------------------------------------------------------------------

cShaderState* cShaderState::getShaderState(const _sSerial::_sState* state) {
  return state != nullptr ? static_cast<cShaderState*>(state->driverObject) : nullptr;
}

// The old pointer is overwritten without being deleted, so whoever owns the previous object has to
// fetch it before this call.
void cShaderState::setShaderState(_sSerial::_sState* state, cShaderState* shaderState) {
  if (state != nullptr) state->driverObject = shaderState;
}

void cShaderState::destroy() {
  vertexConst.clear();
  pixelConst.clear();
  textures.clear();
  userParamIndices.clear();
}

// Replacing in place keeps at most one entry per unit, so the order of the list cannot change
// which texture a unit ends up with. Since null is ignored, a unit cannot be emptied here.
void cShaderState::setTexture(uint32_t unit, _sSerial::_sTexture* texture) {
  if (texture == nullptr) return;
  for (auto& entry : textures) {
    if (entry.first == unit) {
      entry.second = texture;
      return;
    }
  }
  textures.emplace_back(unit, texture);
}

_sSerial::_sTexture* cShaderState::getTexture(uint32_t unit) const {
  for (const auto& entry : textures) {
    if (entry.first == unit) return entry.second;
  }
  return nullptr;
}

void cShaderState::loadTextureArray() const {
  for (const auto& entry : textures) _sRender::loadTexture(entry.first, entry.second);
}

// Registers are found by parameter name in each program's table, and a negative result means the
// program lacks it. Register 12 with parameter 3 is packed as 0x000C0003, which regist splits
// again.
void cShaderState::registShaderConst(const _sSerial::_sState* state) {
  std::vector<uint32_t> vertexCodes;
  std::vector<uint32_t> pixelCodes;
  const _sShaderConstantTable* vertex = cShaderUtility::getVertexConstTable(state);
  const _sShaderConstantTable* pixel = cShaderUtility::getPixelConstTable(state);
  const int32_t n = state != nullptr ? state->userParameter.getSize() : 0;
  for (int32_t i = 0; i < n; ++i) {
    const char* name = state->userParameter[i].getName();
    const uint32_t index = static_cast<uint32_t>(i) & 0xFFFFu;
    const int32_t vr = cShaderUtility::getConstantIndex(vertex, name);
    if (vr >= 0) {
      vertexCodes.push_back((static_cast<uint32_t>(vr) << 16) | index);
      continue;
    }
    const int32_t pr = cShaderUtility::getConstantIndex(pixel, name);
    if (pr >= 0) pixelCodes.push_back((static_cast<uint32_t>(pr) << 16) | index);
  }
  // The codes hold only indices, so the values must be read from the same state that produced
  // them. Both calls run even with empty lists, which drops the blocks of an earlier call.
  vertexConst.regist(std::move(vertexCodes), state);
  pixelConst.regist(std::move(pixelCodes), state);
}

int32_t cShaderState::getUserParamIndex(uint32_t id) const {
  const auto it = userParamIndices.find(id);
  return it != userParamIndices.end() ? static_cast<int32_t>(it->second) : -1;
}

void cShaderState::loadWriteState() const {
  _sRender::setColorMask(isEnableWriteColor, isEnableWriteColor, isEnableWriteColor, isEnableWriteAlpha);
}

void cShaderState::loadDepthMode(bool writeDepth) const {
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(isEnableDepthTest ? 1 : 0), _sScene::kCMPKIND_LESSEQUAL,
                         writeDepth);
}

// Each known fill type sets both punch-through and blending, so nothing carries over from the
// shape drawn before.
void cShaderState::loadFillState(uint32_t fillType, uint32_t alphaRef) {
  switch (fillType) {
    case _sScene::kFILL_OPAQUE:
      _sRender::setEnablePunchThrough(false, 0);
      _sRender::setEnableAlphaBlend(false);
      break;
    case _sScene::kFILL_PUNCHTHROUGH:
      _sRender::setEnablePunchThrough(true, alphaRef);
      _sRender::setEnableAlphaBlend(false);
      break;
    case _sScene::kFILL_TRANSPARENT:
      _sRender::setEnablePunchThrough(false, alphaRef);
      _sRender::setEnableAlphaBlend(true);
      break;
    default:
      break;
  }
}

// The arguments drive the colour channels. With the separate switch on, alpha takes the mode and
// factors stored by setBlendAlpha; with it off, one setting covers colour and alpha alike.
void cShaderState::loadBlendState(_sScene::BLEND_MODE mode, _sScene::BLEND_FACTOR src,
                                  _sScene::BLEND_FACTOR dst) const {
  _sRender::setEnableBlendModeSeparate(isEnableSeparateBlend);
  if (isEnableSeparateBlend) {
    _sRender::setBlendModeSeparate(mode, src, dst, alphaBlendMode, alphaBlendSrc, alphaBlendDst);
  } else {
    _sRender::setBlendMode(mode, src, dst);
  }
}

void cShaderState::loadAlphaBlendState(const _sSerial::_sState* state) const {
  if (state == nullptr) return;
  loadBlendState(static_cast<_sScene::BLEND_MODE>(state->blendMode),
                 static_cast<_sScene::BLEND_FACTOR>(state->blendSrc),
                 static_cast<_sScene::BLEND_FACTOR>(state->blendDst));
}

// The modulo keeps the preset index in range: with five presets, kind 7 picks row 2.
void cShaderState::loadAlphaBlendState(const _sAttribute* attribute) const {
  if (attribute == nullptr) return;
  // The engine's own presets, the kind counted modulo their number.
  const _sAttribute::BlendPreset* row =
      _sAttribute::getBlendPreset(static_cast<uint32_t>(attribute->uBlendMode) % _sAttribute::kBlendModeCount);
  loadBlendState(row->mode, row->src, row->dst);
}

// The model's two flags work independently: forced alpha replaces the material's fill type, forced
// blend replaces its mode and factors. An opaque material on a forced-alpha model is therefore
// drawn transparent, and with forcedWriteDepth false it leaves the depth buffer unwritten.
void cShaderState::loadAlphaBlendState(const _sSerial::_sState* state, const _sModel* model,
                                       bool forcedWriteDepth) const {
  if (state == nullptr) return;
  const bool forcedAlpha = model != nullptr && (model->getFlags() & _sModel::kFLAG_FORCED_ALPHA) != 0;
  bool writeDepth = true;
  if (forcedAlpha) {
    loadFillState(_sScene::kFILL_TRANSPARENT, state->alphaRef);
    writeDepth = forcedWriteDepth;
  } else {
    loadFillState(state->fillType, state->alphaRef);
    writeDepth = state->fillType == _sScene::kFILL_TRANSPARENT ? forcedWriteDepth : true;
  }
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(isEnableDepthTest ? 1 : 0), _sScene::kCMPKIND_LESSEQUAL,
                         writeDepth);
  // Mode and factors are set even when the fill state has just turned blending off, so this choice
  // does not depend on the fill type.
  if (model != nullptr && (model->getFlags() & _sModel::kFLAG_FORCED_BLEND) != 0) {
    loadBlendState(model->getBlendMode(), model->getBlendFactorSrc(), model->getBlendFactorDst());
  } else {
    loadAlphaBlendState(state);
  }
}
