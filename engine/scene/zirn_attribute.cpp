// _sAttribute: defaults, the shader key, and the pieces of applying an attribute to GL.
#include "engine/scene/zirn_attribute.h"

#include "engine/math/zirn_math.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_render_model_gl.h"
#include "engine/shader/zirn_shader_manager_base.h"

namespace {

// Rows are indexed directly by the BlendModeType value, so their order must follow the enum, and a
// new mode needs a row here as well as a larger kBlendModeCount.
constexpr _sAttribute::BlendPreset kBlendPreset[_sAttribute::kBlendModeCount] = {
    {_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA},
    {_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_ONE},
    {_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_ZERO, _sScene::kBLENDFACTOR_SRCCOLOR},
    {_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_INVDSTCOLOR, _sScene::kBLENDFACTOR_ZERO},
    {_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_INVDSTCOLOR, _sScene::kBLENDFACTOR_INVSRCALPHA},
};

}  // namespace

// The class declares no constructor, so a local attribute has indeterminate fields until this
// runs; exec() would otherwise read stray pointers.
void _sAttribute::initialize() {
  pTexture = nullptr;
  ulMatrixMode = 0;
  bEnableAlphaBlend = false;
  bEnablePunchThrough = false;
  uBlendMode = kBLENDMODE_ALPHA;
  ulCullMode = _sScene::kCULLMODE_NONE;
  uColor = 0xFFFFFFFFu;
  ulVertexFormat = 0;
  pShader = nullptr;
  ulThresholdNumber = 0;
  usSortGroup = 0;
  scDepthBias = 0;
  pState = nullptr;
  pCallback = nullptr;
  pUserData = 0;
}

// Builds the key by adding one layout flag for each vertex component present. A format of 0x2A has
// all three bits, giving 0x2 + 0x100 + 0x400 + 0x10000 = 0x10502; a format of 0 gives just 0x2.
uint32_t _sAttribute::getShaderKey(uint32_t format) {
  uint32_t key = 0x2;
  if ((format & 0x2) != 0) key += 0x100;
  if ((format & 0x8) != 0) key += 0x400;
  if ((format & 0x20) != 0) key += 0x10000;
  return key;
}

_sShader* _sAttribute::updateShader(uint32_t format) {
  _sShaderManagerBase* manager = _sScene::pShaderManager;
  // Overwrites the previous shader even when the lookup yields null; exec() then leaves whatever
  // shader is current in place.
  pShader = manager != nullptr ? manager->getShaderByDesc(getShaderKey(format)) : nullptr;
  return pShader;
}

void _sAttribute::loadShader(uint32_t format) {
  _sShaderManagerBase* manager = _sScene::pShaderManager;
  if (manager == nullptr) return;
  // The manager does not take null: a key without a default shader binds nothing.
  if (_sShader* shader = manager->getShaderByDesc(getShaderKey(format))) manager->loadShader(shader);
}

void _sAttribute::loadAlphaBlend() {
  _sRender::setEnableAlphaBlend(bEnableAlphaBlend);
  _sRender::setEnablePunchThrough(bEnablePunchThrough, ulThresholdNumber);
  // Blended primitives are still tested against the depth buffer but do not write to it, so they
  // cannot hide what is drawn behind them later.
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(2), _sScene::kCMPKIND_LESSEQUAL, !bEnableAlphaBlend);
}

const _sAttribute::BlendPreset* _sAttribute::getBlendPreset(uint32_t preset) {
  // The caller's cast to unsigned lets one comparison reject both ends of the range: a mode of -1
  // arrives as 0xFFFFFFFF and yields null.
  return preset < static_cast<uint32_t>(kBlendModeCount) ? &kBlendPreset[preset] : nullptr;
}

void _sAttribute::loadBlendMode() {
  const BlendPreset* p = getBlendPreset(static_cast<uint32_t>(uBlendMode));
  if (p == nullptr) return;
  _sRender::setBlendMode(p->mode, p->src, p->dst);
}

void _sAttribute::loadState() {
  // 32-bit arithmetic, as the setting is; computed unsigned so that a huge base wraps
  // instead of overflowing.
  const uint32_t bias = static_cast<uint32_t>(static_cast<int32_t>(scDepthBias)) +
                        static_cast<uint32_t>(usSortGroup) * static_cast<uint32_t>(_sScene::slDepthBiasBase);
  // The sort group moves the primitive in whole steps of the base and scDepthBias adjusts it
  // within them. With a base of 16, group 3 and bias -2, the sum wraps back to 46.
  _sRender::applyDepthBias(static_cast<int32_t>(bias), 0.0f);
  _sRender::applyCullMode(ulCullMode);
  // No UV animation for immediate vertices.
  _sRenderModel::setUVAnim(_sSerial::_sVector2d{1.0f, 1.0f}, _sSerial::_sVector2d{0.0f, 0.0f}, 0);
}

void _sAttribute::loadTransformMatrix() {
  switch (ulMatrixMode) {
    case 0: _sRender::setProjectCameraMatrix(); break;
    case 1: _sRender::set2DScreenMatrix(); break;
    case 2: _sRender::setUnprojectZWorldMatrix(); break;
    case 3: _sRender::setUnprojectZViewMatrix(); break;
    default: break;  // the transform stays as it was
  }
}

// Each setting is applied anew because GL state persists between draws, and a value left by the
// previous packet would otherwise leak into this one.
void _sAttribute::exec() {
  _sRender::loadTexture(0, pTexture);
  // Immediate primitives use one texture, so the higher units are emptied of whatever an earlier
  // model left bound.
  for (unsigned long unit = 1; unit < static_cast<unsigned long>(_sRender::kTextureUnits); ++unit) {
    _sRender::loadTexture(unit, nullptr);
  }
  _sRender::setEnableFog(false);
  loadTransformMatrix();
  loadAlphaBlend();
  loadBlendMode();
  loadState();
  // The manager takes no null shader: a format without a default shader keeps the current one.
  if (_sShaderManagerBase* manager = _sScene::pShaderManager) {
    // exec() does not look the shader up from ulVertexFormat; updateShader() has to have filled
    // pShader beforehand for a matching one to be bound.
    if (pShader != nullptr) manager->loadShader(pShader);
  }
}
