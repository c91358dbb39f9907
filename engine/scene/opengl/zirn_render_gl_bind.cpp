// _sRender's state, texture and geometry binding: a scene database's render state becomes
// culling, depth, blending, alpha-test, texture and depth-bias settings; a texture a binding on
// a unit with its sampling parameters and UV constants; a display list vertex and index buffer
// bindings, generic attribute arrays for the current vertex program and ranged indexed draws.
//
// The values come from database files: an enumeration outside its table skips its setting, at
// most 16 textures are bound, and a primitive list whose index range passes the end of its
// buffer (or whose vertex range is reversed) is not drawn.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_declaration_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/system/System.h"

int32_t _sRender::currentStateIndex = 0;
void (*_sRender::pSetVertexElementCallbackProc)(void*) = nullptr;
void* _sRender::pSetVertexElementCallbackData = nullptr;
uint32_t _sRender::bk_index_mask = 0;

namespace {

constexpr int32_t kMaxBoundTextures = _sRender::kTextureUnits;
// The depth-bias units per sort group of a state; render attributes use _sScene::slDepthBiasBase.
constexpr float kStateDepthBiasBase = 128.0f;

// One layout bit (or bit pair) of a geometry's vertex description and the data it lays out.
// The colour is a colour word 0xAARRGGBB, whose bytes lie blue, green, red, alpha in memory:
// GL reads them so with GL_BGRA in place of the component count.
struct VertexElement {
  uint32_t bits;
  int32_t components;  // or GL_BGRA
  uint32_t type;
  bool normalized;
  uint32_t bytes;
  int32_t entry;  // of the vertex program's attribute record
};

// In the order their data follows one another inside a vertex.
constexpr VertexElement kVertexElements[] = {
    {0x0001, 3, GL_FLOAT, false, 12, _sVertexAttribute::kPosition},
    {0x0002, 3, GL_FLOAT, false, 12, _sVertexAttribute::kNormal},
    {0x2000, 3, GL_SHORT, true, 8, _sVertexAttribute::kNormal},
    {0x0004, 4, GL_FLOAT, false, 16, _sVertexAttribute::kTangent},
    {0x4000, 4, GL_SHORT, true, 8, _sVertexAttribute::kTangent},
    {0x0008, GL_BGRA, GL_UNSIGNED_BYTE, true, 4, _sVertexAttribute::kColor},
    {0x0020, 2, GL_FLOAT, false, 8, _sVertexAttribute::kTexCoord0},
    {0x0040, 2, GL_FLOAT, false, 8, _sVertexAttribute::kTexCoord0 + 1},
    {0x0080, 2, GL_FLOAT, false, 8, _sVertexAttribute::kTexCoord0 + 2},
    {0x0100, 2, GL_FLOAT, false, 8, _sVertexAttribute::kTexCoord0 + 3},
    {0x0600, 4, GL_UNSIGNED_BYTE, true, 4, _sVertexAttribute::kWeight0},
    {0x1800, 4, GL_UNSIGNED_BYTE, true, 4, _sVertexAttribute::kWeight1},
};

const _sRenderGL& gl() { return _sRender::getGL(); }

void pointAttribute(int32_t index, int32_t components, uint32_t type, bool normalized, uint32_t stride,
                    uintptr_t offset) {
  // The mask has 32 bits: a program input beyond them is not one GL offers.
  if (index < 0 || index >= 32) return;
  _sRender::bk_index_mask |= 1u << index;
  gl().enableVertexAttribArray(static_cast<uint32_t>(index));
  gl().vertexAttribPointer(static_cast<uint32_t>(index), components, type, normalized, static_cast<int32_t>(stride),
                           reinterpret_cast<const void*>(offset));
}

void pointByDescription(const _sVertexAttribute* attributes, uint32_t description, uint32_t stride, uintptr_t base) {
  uint32_t offset = 0;
  for (const VertexElement& e : kVertexElements) {
    if ((description & e.bits) != e.bits) continue;
    const int32_t index = attributes->entry[e.entry].index;
    if (index != -1) pointAttribute(index, e.components, e.type, e.normalized, stride, base + offset);
    offset += e.bytes;
  }
}

void pointByDeclaration(const _sVertexDeclaration* declaration, const _sVertexAttribute* attributes, uintptr_t base) {
  const _sVertexDeclaration::Slot* slots = declaration->getDeclArray();
  for (int32_t e = 0; e < _sVertexAttribute::kEntries; ++e) {
    const int32_t index = attributes->entry[e].index;
    if (index == -1) continue;
    const _sVertexDeclaration::Slot& slot = slots[e];
    // An empty slot has no data to point at.
    if (slot.offset < 0 || slot.type == 0) continue;
    pointAttribute(index, slot.components, slot.type, slot.normalized, declaration->getStrideSize(),
                   base + static_cast<uint32_t>(slot.offset));
  }
}

void disableMaskedAttributes() {
  for (uint32_t i = 0; i < 32; ++i) {
    if ((_sRender::bk_index_mask & (1u << i)) != 0) gl().disableVertexAttribArray(i);
  }
}

// The minification filter of a (minification, mip) pair; 0 when the pair sets none.
uint32_t minFilterOf(uint32_t minFilter, uint32_t mipFilter) {
  if (minFilter > 2) return 0;
  const bool linear = minFilter != 0;
  switch (mipFilter) {
    case 0:
      return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case 1:
      return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    case 3:
      return linear ? GL_LINEAR : GL_NEAREST;
    default:
      return 0;
  }
}

void setMagFilter(uint32_t target, uint32_t magFilter) {
  if (magFilter < 3) gl().texParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<int32_t>(_sRender::filter_table[magFilter]));
}

void setMinFilter(uint32_t target, uint32_t minFilter, uint32_t mipFilter) {
  const uint32_t filter = minFilterOf(minFilter, mipFilter);
  if (filter != 0) gl().texParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<int32_t>(filter));
}

void setWrap(uint32_t target, uint32_t wrapU, uint32_t wrapV) {
  if (wrapU > 3 || wrapV > 3) return;
  const uint32_t s = _sRender::wrap_table[wrapU];
  const uint32_t t = _sRender::wrap_table[wrapV];
  if (s == 0 || t == 0) return;
  gl().texParameteri(target, GL_TEXTURE_WRAP_S, static_cast<int32_t>(s));
  gl().texParameteri(target, GL_TEXTURE_WRAP_T, static_cast<int32_t>(t));
}

void setCompare(uint32_t target, const _sSerial::_sTexture* texture) {
  constexpr uint8_t kDepthCompare = _sSerial::_sTexture::kFLAG_DEPTH_A | _sSerial::_sTexture::kFLAG_DEPTH_B;
  if ((texture->textureFlags & kDepthCompare) != kDepthCompare) return;
  gl().texParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
  gl().texParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// The display list whose buffer the list draws from: the end of its reference chain.
const _sSerial::_sDisplayList* bufferOwner(const _sSerial::_sDisplayList* list) {
  const _sSerial::_sDisplayList* owner = list;
  // A chain longer than any database holds is a loop: no owner.
  for (int steps = 0; owner->displayListRef != nullptr; ++steps) {
    if (steps > 4096) return nullptr;
    owner = owner->displayListRef;
  }
  return owner;
}

// The state's depth-bias product as an integer; a value that is not a number gives 0 and one
// beyond 32 bits the nearest end.
int32_t depthBiasOf(const _sSerial::_sState* state, const _sModel* model) {
  const float group = model != nullptr ? static_cast<float>(static_cast<uint16_t>(model->getSortGroup())) : 0.0f;
  const float b = static_cast<float>(state->depthBias) * state->depthBiasRate + group * kStateDepthBiasBase;
  if (std::isnan(b)) return 0;
  if (b >= 2147483647.0f) return INT32_MAX;
  if (b <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(b);
}

}  // namespace

void _sRender::loadState(const _sSerial::_sState* state, const _sModel* model) {
  if (state == nullptr) return;
  const uint32_t modelFlags = model != nullptr ? model->getFlags() : 0;
  // 1. Culling, inverted for a model that asks for it.
  if (state->cullMode <= _sScene::kCULLMODE_NONE) {
    uint32_t mode = state->cullMode;
    if ((modelFlags & _sModel::kFLAG_INV_CULL) != 0 && mode != _sScene::kCULLMODE_NONE) mode ^= 1u;
    applyCullMode(static_cast<_sScene::CULL_MODE>(mode));
  }
  // 2. Depth test.
  if (state->depthTest != 0) {
    if (!bk_isEnableDepthTest) {
      bk_isEnableDepthTest = true;
      gl().enable(GL_DEPTH_TEST);
    }
  } else if (bk_isEnableDepthTest) {
    bk_isEnableDepthTest = false;
    gl().disable(GL_DEPTH_TEST);
  }
  // 3. Blend equation and factors.
  uint32_t mode = state->blendMode;
  uint32_t src = state->blendSrc;
  uint32_t dst = state->blendDst;
  if ((modelFlags & _sModel::kFLAG_FORCED_BLEND) != 0) {
    mode = static_cast<uint32_t>(model->getBlendMode());
    src = static_cast<uint32_t>(model->getBlendFactorSrc());
    dst = static_cast<uint32_t>(model->getBlendFactorDst());
  }
  if (mode <= _sScene::kBLENDMODE_OPMAX && src <= _sScene::kBLENDFACTOR_INVBLENDFACTOR &&
      dst <= _sScene::kBLENDFACTOR_INVBLENDFACTOR) {
    setBlendMode(static_cast<_sScene::BLEND_MODE>(mode), static_cast<_sScene::BLEND_FACTOR>(src),
                 static_cast<_sScene::BLEND_FACTOR>(dst));
  }
  // 4. Fill type, or forced alpha.
  if ((modelFlags & _sModel::kFLAG_FORCED_ALPHA) != 0) {
    setEnableAlphaBlend(true);
  } else if (state->fillType == _sScene::kFILL_OPAQUE) {
    setEnablePunchThrough(false, 0);
    setEnableAlphaBlend(false);
    setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(1), _sScene::kCMPKIND_LESSEQUAL, true);
  } else if (state->fillType == _sScene::kFILL_PUNCHTHROUGH) {
    setEnablePunchThrough(true, state->alphaRef);
    setEnableAlphaBlend(false);
    setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(1), _sScene::kCMPKIND_LESSEQUAL, true);
  } else if (state->fillType == _sScene::kFILL_TRANSPARENT) {
    setEnablePunchThrough(false, state->alphaRef);
    setEnableAlphaBlend(true);
    setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(1), _sScene::kCMPKIND_LESSEQUAL, false);
  }
  // 5. The current manager's forced punch-through over blending.
  const _sSceneManager* manager = _sScene::pCurrentSceneManager;
  if (manager != nullptr && manager->getEnableForcedPunchThrough() && bk_isAlphaBlend) {
    setEnablePunchThrough(true, manager->getForcedPunchThroughThresholdNumber());
  }
  // 6. Textures.
  executeTexture(state);
  // 7. Depth bias.
  applyDepthBias(depthBiasOf(state, model), state->depthBiasSlope);
}

void _sRender::executeTexture(const _sSerial::_sState* state) {
  int32_t count = state->getTextureNumber();
  if (count > kMaxBoundTextures) count = kMaxBoundTextures;
  for (int32_t i = 0; i < count; ++i) loadTexture(static_cast<unsigned long>(i), state->getTexture(i));
  for (int32_t unit = count; unit < kTextureUnits && bk_texture[unit] != 0; ++unit) {
    bk_texture[unit] = 0;
    setActiveTexture(unit);
    gl().disable(GL_TEXTURE_2D);
  }
}

void _sRender::loadTexture(unsigned long unitNumber, const _sSerial::_sTexture* texture) {
  if (unitNumber >= static_cast<unsigned long>(kTextureUnits)) return;
  const int32_t unit = static_cast<int32_t>(unitNumber);
  // 1. Nothing to bind.
  if (texture == nullptr) {
    bindTexture(unit, GL_TEXTURE_2D, 0);
    return;
  }
  // 3. The binding; a texture made without a target draws as a 2D one.
  const uint32_t target = texture->glTarget != 0 ? texture->glTarget : GL_TEXTURE_2D;
  bindTexture(unit, target, texture->glTexture);
  // 4. Sampling parameters. The parameter-change mark is run-time state of the texture.
  auto* changing = const_cast<_sSerial::_sTexture*>(texture);
  const float lodBias = texture->lodBias + _sScene::fTextureLODBiasBase;
  _sSerial::_sTextureImage* image = texture->textureImage;
  if (image != nullptr) {
    if (image->isResetMagFilter(texture->magFilter)) setMagFilter(target, texture->magFilter);
    if (image->isResetMinMipFilter(texture->minFilter, texture->mipFilter)) {
      setMinFilter(target, texture->minFilter, texture->mipFilter);
    }
    if (image->isResetLODBias(lodBias)) gl().texParameterf(target, GL_TEXTURE_LOD_BIAS, lodBias);
    // Both records are brought up to date, so that a second texture of the image with the
    // same wraps finds nothing changed.
    const bool wrapU = image->isResetWrapU(texture->wrapU);
    const bool wrapV = image->isResetWrapV(texture->wrapV);
    if (wrapU || wrapV) setWrap(target, texture->wrapU, texture->wrapV);
    if (image->isResetAnisoNumber(texture->anisoNumber) && zirn::g_glh_helper.is_texture_filter_anisotropic) {
      gl().texParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(texture->anisoNumber));
    }
    if (image->isResetMaxMipmapLevel(texture->maxMipmapLevel)) {
      const int32_t level = texture->maxMipmapLevel != 0 ? texture->maxMipmapLevel - 1 : 12;
      gl().texParameteri(target, GL_TEXTURE_MAX_LEVEL, level);
    }
    if (texture->parameterChanged) {
      changing->parameterChanged = false;
      setCompare(target, texture);
    }
  } else if (texture->parameterChanged) {
    changing->parameterChanged = false;
    setWrap(target, texture->wrapU, texture->wrapV);
    if (zirn::g_glh_helper.is_texture_filter_anisotropic) {
      gl().texParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(texture->anisoNumber));
    }
    setCompare(target, texture);
    setMagFilter(target, texture->magFilter);
    setMinFilter(target, texture->minFilter, texture->mipFilter);
    gl().texParameterf(target, GL_TEXTURE_LOD_BIAS, lodBias);
  }
  // 5. The unit's UV constants.
  _sShaderConstant& k = getShaderConstant();
  k.aTextureUVScale[unit] = {texture->uvScale.x, texture->uvScale.y, 0.0f, 0.0f};
  k.aTextureUVOffset[unit] = {texture->uvOffset.x, texture->uvOffset.y, 0.0f, 0.0f};
  k.aUVSetIndex[unit] = texture->uvSetIndex;
}

void _sRender::loadShader(const _sShader* shader, unsigned long) {
  if (shader == nullptr || _sScene::pShaderManager == nullptr) return;
  _sScene::pShaderManager->loadShader(shader);
}

void _sRender::loadShader(unsigned long description, unsigned long) {
  if (_sScene::pShaderManager == nullptr) return;
  _sShader* shader = _sScene::pShaderManager->getShaderByDesc(static_cast<uint32_t>(description));
  if (shader != nullptr) _sScene::pShaderManager->loadShader(shader);
}

void _sRender::setVertexAttr(const _sVertexAttribute* attributes, unsigned long description, unsigned long stride,
                             void* base) {
  if (attributes == nullptr) return;
  pointByDescription(attributes, static_cast<uint32_t>(description), static_cast<uint32_t>(stride),
                     reinterpret_cast<uintptr_t>(base));
}

void _sRender::setVertexAttr(const _sVertexDeclaration* declaration, const _sVertexAttribute* attributes, void* base) {
  if (declaration == nullptr || attributes == nullptr) return;
  pointByDeclaration(declaration, attributes, reinterpret_cast<uintptr_t>(base));
}

void _sRender::unsetVertexAttr() { disableMaskedAttributes(); }

void _sRender::loadDisplayList(const _sSerial::_sDisplayList* list, const _sVertexAttribute* attributes) {
  if (list == nullptr || list->geometry == nullptr) return;
  const _sSerial::_sGeometry* geometry = list->geometry;
  // Without a buffer the attribute offsets below would be read as client addresses: a geometry
  // that could not be set up draws nothing. A vertex-element hook places the arrays itself.
  if (geometry->vertexBufferObjectID == 0 && pSetVertexElementCallbackProc == nullptr) return;
  // 1, 2.
  if (attributes == nullptr) attributes = _sShaderManager::getVertexAttr();
  gl().bindBuffer(GL_ARRAY_BUFFER, geometry->vertexBufferObjectID);
  // 3. The vertex arrays.
  const bool hook = pSetVertexElementCallbackProc != nullptr;
  if (hook) {
    gl().pushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    pSetVertexElementCallbackProc(pSetVertexElementCallbackData);
  } else {
    bk_index_mask = 0;
    if (attributes != nullptr) {
      if (geometry->vertexDeclaration != nullptr) {
        pointByDeclaration(geometry->vertexDeclaration, attributes, 0);
      } else {
        pointByDescription(attributes, static_cast<uint32_t>(geometry->vertexDesc),
                           static_cast<uint32_t>(geometry->strideSize), 0);
      }
    }
  }
  // 4. The index buffer.
  const uint32_t indexBuffer =
      list->displayListRef != nullptr ? list->displayListRef->getIndexBufferObjectID() : list->indexBufferObjectID;
  gl().bindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  const _sSerial::_sDisplayList* owner = bufferOwner(list);
  const uint64_t indexCount = owner != nullptr ? owner->indexBufferSize : 0;
  const bool restart = (_sSystem::ulFlags & _sSystem::kFLAG_PRIMITIVE_RESTART) != 0;
  // 5, 6. Every primitive list, once or once per instance.
  auto drawLists = [&]() {
    for (int32_t i = 0; i < list->primitiveList._size; ++i) {
      const _sSerial::_sPrimitiveList* p = list->primitiveList[i];
      if (p == nullptr || p->primitiveType > _sSerial::_sPrimitiveList::kPRIMITIVETYPE_QUADSTRIP) continue;
      const uint64_t start = static_cast<uint32_t>(p->indexStart);
      const uint64_t number = static_cast<uint32_t>(p->indexNumber);
      if (indexBuffer == 0 || start + number > indexCount || number > INT32_MAX) continue;
      const uint32_t first = static_cast<uint32_t>(p->startNumber);
      const uint32_t last = restart ? 0xFFFFu : static_cast<uint32_t>(p->endNumber);
      if (first > last) continue;
      gl().drawRangeElements(getNativePrimitiveType(static_cast<uint32_t>(p->primitiveType)), first, last,
                             static_cast<int32_t>(number), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(start * 2)));
    }
  };
  const _sModel* model = pCurrentModel;
  if (model != nullptr && model->getInstanceNumber() != 0 && model->getInstanceWorldMatrixList() != nullptr) {
    _sShaderConstant& k = getShaderConstant();
    const _sVertexShader* vertex = _sShaderManager::getCurrentVertexShader();
    // Within the matrices the model holds.
    const uint32_t instances = model->getInstanceNumber() < model->getInstanceMaxNumber() ? model->getInstanceNumber()
                                                                                          : model->getInstanceMaxNumber();
    for (uint32_t j = 0; j < instances; ++j) {
      k.mtxWorld = model->getInstanceWorldMatrixList()[j];
      updateWorldInverse();
      if (vertex != nullptr) k.execWorldViewProjection(vertex->getShaderConstTable(), nullptr);
      drawLists();
    }
  } else {
    drawLists();
  }
  // 7.
  if (hook) {
    gl().popClientAttrib();
  } else {
    disableMaskedAttributes();
  }
}
