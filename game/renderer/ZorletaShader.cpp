// The character shader driver.
#include "game/renderer/ZorletaShader.h"

#include <cstring>

#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "game/renderer/ProgramEnv.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriver_local.h"

using namespace shader_driver;

namespace {

// compile pairs these ids with the names in kVertexParams, and _onRenderShape passes the same ids
// to slot() to find each constant. An id and its table row must change together.
enum : uint32_t {
  kMtxWorldViewProj = 0,
  kMtxWorldView = 1,
  kMtxWorld = 2,
  kLocal2ShadowMap = 3,
  kVertexBlend = 4,
};
// Pixel ids start again at 0, so an id has meaning only with its own table: slot(vt, 0) asks for
// mtxWorldViewProj, slot(pt, 0) for h4Fresnel.
enum : uint32_t {
  kFresnel = 0,
  kFresnelParameter = 1,
  kCameraLight = 2,
  kAmbientLight = 3,
};
const iShaderDriver::sParam kVertexParams[] = {{"mtxWorldViewProj", kMtxWorldViewProj},
                                               {"mtxWorldView", kMtxWorldView},
                                               {"mtxWorld", kMtxWorld},
                                               {"m4Local2ShadowMap", kLocal2ShadowMap},
                                               {"aVertexBlend", kVertexBlend}};
const iShaderDriver::sParam kPixelParams[] = {{"h4Fresnel", kFresnel},
                                              {"h4FresnelParameter", kFresnelParameter},
                                              {"h4CameraLight", kCameraLight},
                                              {"h4AmbientLight", kAmbientLight}};

}  // namespace

// The list is built on the first call and kept, so the returned reference stays valid. The name
// "zorletaError" must stay in it, because dumpLackedState looks that shader up by name.
const std::vector<iShaderDriver::sMaterialType>& cZorletaShader::getMaterialTypes() {
  static const std::vector<sMaterialType> kTypes = {
      {"zorletaS", "zorletaS", "vd_PNT", kDefault, 0},
      {"zorletaW2", "zorletaW2", "vd_PNTW2", kDefault, 0},
      {"zorletaSW2", "zorletaSW2", "vd_PNTW2", kDefault, 0},
      {"zorletaError", "zorletaError", "vd_PNTW2", kDefault, 0},
  };
  return kTypes;
}

// Makes one source per material type, all from the same vertex and pixel files; the force argument
// has no effect here.
void cZorletaShader::compile(bool /*force*/) {
  writeStates.clear();
  std::vector<sSource> sources;
  for (const sMaterialType& type : getMaterialTypes()) sources.push_back(makeSource(type));
  addShaders("./data/V5SHADER/zorleta_v.fx", "./data/V5SHADER/zorleta_p.fx", "./data/V5SHADER/", sources, nullptr,
             static_cast<CGprofile>(0), static_cast<CGprofile>(0), false, false);
  // The counts 5 and 4 are the lengths of the two tables above and must grow with them.
  assignShaderConstID(kVertexParams, 5, kPixelParams, 4);
}

// Null marks a texture type this driver has no sampler for, which dumpLackedState skips. The
// shadow sampler is not named here because updateMaterial fills it from the driver instead of from
// the material.
const char* cZorletaShader::getSamplerName(_sScene::TEXTURE_TYPE type) const {
  switch (type) {
    case _sScene::kTEXTURE_TYPE_BASE:
      return "s2BaseMap";
    case _sScene::kTEXTURE_TYPE_SPECULAR:
      return "s2HighLightMap";
    default:
      return nullptr;
  }
}

void cZorletaShader::updateMaterial(_sSerial::_sState* state, const tShaderOptions* /*options*/) {
  if (state == nullptr) return;
  // 1, 2.
  state->callBack = &cZorletaShader::_onRenderShape;
  // The callback casts this argument back to the driver and reads its lights and matrix at draw
  // time, so the driver must outlive each material it has updated.
  state->callBackArg = this;
  state->renderFlags |= _sSerial::_sState::kRENDERFLAG_CALLBACK_ONLY;
  updateShaderState(state, nullptr, 0);
  cShaderState* shaderState = cShaderState::getShaderState(state);
  const _sShaderConstantTable* pixel = pixelTable(state->shader);
  if (shaderState != nullptr) {
    // 3.
    const int32_t shadow = samplerUnit(pixel, "s2Shadow");
    // setShadowMap changes only the driver's member, so a material already updated needs another
    // updateMaterial to receive a new texture.
    if (shadow >= 0) shaderState->setTexture(static_cast<uint32_t>(shadow), pShadowMap);
    // 4. A base map stands in for a missing highlight map.
    const int32_t highlight = samplerUnit(pixel, "s2HighLightMap");
    if (highlight >= 0) {
      // Sorts the material's textures by type. If two share a type the later one wins, and types
      // beyond kTEXTURE_TYPE_EX7 are dropped to stay inside the array.
      _sSerial::_sTexture* byType[_sScene::kTEXTURE_TYPE_EX7 + 1] = {};
      for (int i = 0; i < state->getTextureNumber(); ++i) {
        _sSerial::_sTexture* t = state->getTexture(i);
        if (t != nullptr && t->textureType <= _sScene::kTEXTURE_TYPE_EX7) byType[t->textureType] = t;
      }
      // This has to come before dumpLackedState, which would otherwise find the highlight unit
      // empty and switch the material to the error shader.
      if (byType[_sScene::kTEXTURE_TYPE_SPECULAR] == nullptr && byType[_sScene::kTEXTURE_TYPE_BASE] != nullptr) {
        shaderState->setTexture(static_cast<uint32_t>(highlight), byType[_sScene::kTEXTURE_TYPE_BASE]);
      }
    }
  }
  // 5.
  dumpLackedState(state);
}

// Static so that it can serve as a plain callback pointer. When currentShape yields no shape,
// nothing is loaded or drawn.
void cZorletaShader::_onRenderShape(void* data) {
  auto* driver = static_cast<cZorletaShader*>(data);
  sShape shape;
  if (!currentShape(shape, true, true)) return;
  _sSerial::_sState* state = shape.state;
  _sModel* model = shape.model;
  const cShaderState* shaderState = shape.shaderState;
  const _sShader* shader = shape.shader;
  const _sShaderConstantTable* vt = shape.vertex;
  const _sShaderConstantTable* pt = shape.pixel;
  const _sCamera* camera = shape.camera;
  const _sSerial::_sMatrix34& world = *shape.world;
  // 1.
  loadShapeState(shape);
  loadPrograms(shader);
  // 2.
  const _sSerial::_sMatrix34 wv = worldView(camera, world);
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kMtxWorldView), wv);
  const int32_t wvp = slot(vt, kMtxWorldViewProj);
  // A negative slot means the program does not use the constant, so the product is not computed.
  // Without a camera the unit matrix stands in for the projection.
  if (wvp >= 0) {
    _sSerial::_sMatrix44 m;
    m.setMul(camera != nullptr ? camera->mtxProjection : _sSerial::_sMatrix44::unit, wv);
    cProgramEnv::setRows(cProgramEnv::kVERTEX, wvp, m);
  }
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kMtxWorld), world);
  const int32_t shadow = slot(vt, kLocal2ShadowMap);
  // World-to-shadow-map times the shape's world matrix takes local positions straight into the
  // shadow map. The matrix is read through the pointer at each draw, so its owner can change it
  // without updating materials, but must keep it alive.
  if (shadow >= 0 && driver->pWorld2ShadowMap != nullptr) {
    _sSerial::_sMatrix44 m;
    m.setMul(*driver->pWorld2ShadowMap, world);
    cProgramEnv::setRows(cProgramEnv::kVERTEX, shadow, m);
  }
  // 3.
  uploadBlendMatrices(model, slot(vt, kVertexBlend), slotRegisters(vt, kVertexBlend));
  // 4. The camera light shines along the view direction.
  cProgramEnv::set(cProgramEnv::kPIXEL, slot(pt, kAmbientLight), driver->ambientLight);
  if (camera != nullptr) {
    cProgramEnv::set(cProgramEnv::kPIXEL, slot(pt, kCameraLight), -camera->mtxView.m[2][0], -camera->mtxView.m[2][1],
                     -camera->mtxView.m[2][2], driver->fCameraLightIntensity);
  }
  cProgramEnv::set(cProgramEnv::kPIXEL, slot(pt, kFresnel), driver->fresnel);
  cProgramEnv::set(cProgramEnv::kPIXEL, slot(pt, kFresnelParameter), driver->fresnelParameter);
  // 5 to 7.
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  loadColorMask(driver, shaderState);
  // This branch bypasses loadAlphaBlendState, so isEnableForcedWriteDepth has no influence on a
  // transparent material.
  if (state->fillType == _sScene::kFILL_TRANSPARENT) {
    // The whole character fades by its opacity, whatever its own blend says.
    _sRender::setEnableBlendModeSeparate(false);
    _sRender::setBlendMode(_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_BLENDFACTOR,
                           _sScene::kBLENDFACTOR_INVBLENDFACTOR);
    // The opacity is repeated in red, green and blue so that all three channels fade alike.
    // Opacity 64 gives 0xFF404040: the source weighs 64/255, about a quarter, and the background
    // the remaining three quarters.
    const uint32_t o = state->opacity;
    _sRender::setBlendColor(_sSerial::_sColor8{0xFF000000u | (o << 16) | (o << 8) | o});
  } else {
    shaderState->loadAlphaBlendState(state, model, driver->isEnableForcedWriteDepth);
  }
  // 8.
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
}

// Checks each sampler the program really uses against the textures in the shader state, logs each
// empty one, and then replaces the shader once. The error material itself is exempt.
void cZorletaShader::dumpLackedState(_sSerial::_sState* state) {
  if (state == nullptr || std::strcmp(state->shaderName.getText(), "zorletaError") == 0) return;
  cShaderState* shaderState = cShaderState::getShaderState(state);
  const _sShaderConstantTable* pixel = pixelTable(state->shader);
  const char* shaderName = state->shader != nullptr ? state->shader->getName() : "";
  bool lacking = false;
  for (int32_t type = 0; type <= _sScene::kTEXTURE_TYPE_EX7; ++type) {
    const char* sampler = getSamplerName(static_cast<_sScene::TEXTURE_TYPE>(type));
    const int32_t unit = samplerUnit(pixel, sampler);
    if (sampler == nullptr || unit < 0) continue;
    // Without a shader state, each sampler in use counts as lacking.
    if (shaderState != nullptr && shaderState->getTexture(static_cast<uint32_t>(unit)) != nullptr) continue;
    cRenderer::outputDebugString(
        "cZorletaShader::dumpLackedState: マテリアル[%s] に %d 枚目のテクスチャ (%s) がない [%s]\n", state->getName(),
        unit + 1, sampler, shaderName);
    lacking = true;
  }
  if (!lacking) return;
  // The textures were assigned to the units of the old program, so they are cleared before the
  // shader changes. If getShader finds no error shader, the material keeps its program.
  if (shaderState != nullptr) shaderState->clearTextureArray();
  if (_sShader* error = getShader("zorletaError")) state->shader = error;
}
