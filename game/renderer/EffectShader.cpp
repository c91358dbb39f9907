// The effect shader driver: its two groups of material types, the shape callbacks and the
// primitive callback.
#include "game/renderer/EffectShader.h"

#include <cmath>
#include <cstring>

#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_model.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/system/System.h"
#include "game/renderer/ProgramEnv.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriver_local.h"

using namespace shader_driver;

// Draws the effect materials through callbacks that updateMaterial picks for each state. The shape
// callbacks begin with prologue, which fills pState, pModel, pVertexTable and pCamera and has to
// succeed before these or materialColor are used; they then upload their constants, set blending
// and draw. The pointer below remembers the world matrix last uploaded by prologue, so that
// consecutive shapes with the same matrix and vertex program skip that upload. renderPrimitive
// stands apart: it takes its inputs from the current attribute and sets up the render state
// without drawing.
const _sSerial::_sMatrix34* cEffectShader::s_pmWorld_Backup = nullptr;

namespace {

constexpr const char* kVertexSource = "./data/V5SHADER/effect_v.fx";
constexpr const char* kPixelSource = "./data/V5SHADER/effect_p.fx";
constexpr const char* kDirectory = "./data/V5SHADER/";

enum : uint32_t {
  kWorldViewProj = 0,
  kLocal2Env = 1,
  kMaterialColor = 2,
  kAlphaScaledMaterialColor = 3,
  kInvProj = 4,
  kScroll = 5,
  kEsScroll = 6,
  kLightDir0 = 7,
  kLightPos0 = 8,
  kLightDir1 = 9,
  kLightPos1 = 10,
};
// Each row ties a parameter name to the id that the callbacks hand to slot. A negative slot means
// that the current program has no such parameter, and the costlier constants are then not
// computed.
const iShaderDriver::sParam kVertexParams[] = {
    {"g_m4WorldViewProj", kWorldViewProj},
    {"g_m2Local2Env", kLocal2Env},
    {"g_f4MaterialColor", kMaterialColor},
    {"g_f4AlphaScaledMaterialColor", kAlphaScaledMaterialColor},
    {"g_m4InvProj", kInvProj},
    {"g_f4Scroll", kScroll},
    {"g_f4EsScroll", kEsScroll},
    {"g_f4LightDir0", kLightDir0},
    {"g_f4LightPos0", kLightPos0},
    {"g_f4LightDir1", kLightDir1},
    {"g_f4LightPos1", kLightPos1},
};
const iShaderDriver::sParam kUserParams[] = {{"zuvoSA_scroll", 0}};

// The engine's texture units.
constexpr uint32_t kUnits = 16;

using C = cEffectShader::CALLBACK_KIND;

// A vector of length zero, or one with a NaN, gives the zero vector instead of a division by zero;
// (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
_sSerial::_sVector3d normalised(float x, float y, float z) {
  const float l = std::sqrt(x * x + y * y + z * z);
  if (!(l > 0.0f)) return {0.0f, 0.0f, 0.0f};
  return {x / l, y / l, z / l};
}

}  // namespace

const std::vector<iShaderDriver::sMaterialType>& cEffectShader::getMaterialTypes() {
  // The order matters: compile splits the table by index at kGroup1Count, so a row moved across
  // the boundary is compiled with the other group's profile. Several rows share a program under
  // different names and write states, as efGg, efGgAdd and efGgBlend do. updateMaterial chooses
  // the callback by name and does not read the last column, so a material that needs its own
  // callback also needs a branch there.
  static const std::vector<sMaterialType> kTypes = {
      // Group 1.
      {"shimmer", "shimmer", "vd_PCT", wsOneZero(true, false, true), C::kCALLBACK_GENERAL},
      {"anisotropy", "anisotropy", "vd_PNCT", wsOneZero(true, true, false), C::kCALLBACK_GENERAL},
      {"anisotropyTrans", "anisotropyTrans", "vd_PNCT", wsOneZero(true, false, false), C::kCALLBACK_GENERAL},
      {"YUVComposer", "YUVComposer", "vd_PT2", wsOneZero(true, false, false), C::kCALLBACK_GENERAL},
      {"lightCone", "lightCone", "vd_PNCT", wsOneOne(true, true, true), C::kCALLBACK_GENERAL},
      {"cubeDev", "cubeDev", "vd_PN", wsOneOne(true, true, false), C::kCALLBACK_GENERAL},
      // Group 2.
      {"add", "add", "vd_PCT", wsOneZero(true, false, false), C::kCALLBACK_GENERAL},
      {"addGg", "addGg", "vd_PCT", wsOneZero(true, true, true), C::kCALLBACK_GENERAL},
      {"addGgA", "addGgA", "vd_PCT", wsOneZero(true, true, true), C::kCALLBACK_GENERAL},
      {"addV", "addV", "vd_PC", wsOneZero(true, false, false), C::kCALLBACK_GENERAL},
      {"ef", "ef", "vd_PCT", wsOneZero(true, true, true), C::kCALLBACK_GENERAL},
      {"efA", "efA", "vd_PCT", wsOneZero(true, false, false), C::kCALLBACK_GENERAL},
      {"efBlinkA", "efA", "vd_PCT", wsOneZero(true, false, false), C::kCALLBACK_BLINK},
      {"efGg", "efGg", "vd_PCT", wsOneZero(true, true, true), C::kCALLBACK_GENERAL},
      {"efGgAdd", "efGg", "vd_PCT", wsOneOne(true, true, true), C::kCALLBACK_GENERAL},
      {"efGgBlend", "efGg", "vd_PCT", wsOneZero(true, true, false), C::kCALLBACK_GENERAL},
      {"roadRefC1V", "roadRefC1V", "vd_PCT", wsOneZero(true, true, false), C::kCALLBACK_GENERAL},
      {"roadRefSky", "roadRefSky", "vd_PCT", wsOneZero(true, true, false), C::kCALLBACK_GENERAL},
      {"roadRefV", "roadRefV", "vd_PC", wsOneZero(true, true, false), C::kCALLBACK_GENERAL},
      {"cstmPCT_A", "cstmPCT_A", "vd_PCT", wsOneZero(true, false, false), C::kCALLBACK_CSTM},
      {"cstmPT_A", "cstmPT_A", "vd_PT", wsOneZero(true, false, false), C::kCALLBACK_CSTM},
      {"cstmPC_A", "cstmPC_A", "vd_PC", wsOneZero(true, false, false), C::kCALLBACK_CSTM},
      {"cstmP_A", "cstmP_A", "vd_P", wsOneZero(true, false, false), C::kCALLBACK_CSTM},
      {"borer", "effectError", "vd_P", wsOneZero(true, true, false), C::kCALLBACK_BORER},
      {"depthOnly", "effectError", "vd_P", wsOneZero(false, false, false), C::kCALLBACK_GENERAL},
      {"smokeL2", "smokeL2", "vd_PNC", wsOneOne(true, true, true), C::kCALLBACK_GENERAL},
      {"efAL2", "efAL2", "vd_PNC", wsOneZero(true, false, false), C::kCALLBACK_GENERAL},
      {"scroll", "scroll", "vd_PCT", wsOneZero(true, true, true), C::kCALLBACK_GENERAL},
  };
  return kTypes;
}

void cEffectShader::compile(bool /*force*/) {
  writeStates.clear();
  const std::vector<sMaterialType>& types = getMaterialTypes();
  std::vector<sSource> group1, group2;
  // The first kGroup1Count rows go to group 1 and the rest to group 2, each keeping its table
  // order.
  for (size_t i = 0; i < types.size(); ++i) (i < kGroup1Count ? group1 : group2).push_back(makeSource(types[i]));
  addShaders(kVertexSource, kPixelSource, kDirectory, group1, nullptr, static_cast<CGprofile>(0),
             static_cast<CGprofile>(0), false, false);
  // Differs from the call for group 1 only in the sources and in naming FP30 as the pixel profile.
  addShaders(kVertexSource, kPixelSource, kDirectory, group2, nullptr, static_cast<CGprofile>(0), CG_PROFILE_FP30,
             false, false);
  // 11 is the length of kVertexParams and has to grow with it; no pixel parameters are bound by
  // id.
  assignShaderConstID(kVertexParams, 11, nullptr, 0);
}

const char* cEffectShader::getSamplerName(_sScene::TEXTURE_TYPE type) const {
  switch (type) {
    case _sScene::kTEXTURE_TYPE_BASE:
      return "sColorMap";
    case _sScene::kTEXTURE_TYPE_SPECULAR:
      return "s2SpecularMap";
    case _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING:
      return "s2GrossMap";
    // Texture types without a sampler in these programs give null, so the result needs a test
    // before use.
    default:
      return nullptr;
  }
}

// Keeps one of two lights for renderPrimitive; a higher index is ignored. Position and direction
// are expected in world space, since the camera's view matrix is applied to them at draw time.
void cEffectShader::setLight(unsigned long index, const _sSerial::_sVector3d& position,
                             const _sSerial::_sVector3d& direction, float intensity) {
  if (index >= 2) return;
  aLight[index] = {position, direction, intensity};
}

void cEffectShader::updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) {
  if (state == nullptr) return;
  // 1, 2.
  const char* name = state->shaderName.getText();
  // A nonzero first option wins over the name, so even a "borer" state then gets the primitive
  // callback. Below, "cstm" is compared as a prefix and covers the four cstm materials, while the
  // other names must match exactly.
  if (options != nullptr && getShaderOption(options, 0) != 0) {
    state->callBack = &cEffectShader::_onRenderPrimitive;
  } else if (std::strncmp(name, "cstm", 4) == 0) {
    state->callBack = &cEffectShader::_onRenderShape_Cstm;
  } else if (std::strcmp(name, "borer") == 0) {
    state->callBack = &cEffectShader::_onRenderShape_Borer;
  } else if (std::strcmp(name, "efBlinkA") == 0) {
    state->callBack = &cEffectShader::_onRenderShape_Blink;
  } else {
    state->callBack = &cEffectShader::_onRenderShape;
  }
  // 3, 4.
  state->callBackArg = this;
  state->renderFlags |= _sSerial::_sState::kRENDERFLAG_CALLBACK_ONLY;
  updateShaderState(state, kUserParams, 1);
}

// Static, because a plain function pointer cannot hold a member function. The argument must be the
// driver stored by updateMaterial, as the cast is unchecked; null does nothing. The other four
// work alike.
void cEffectShader::_onRenderShape(void* driver) {
  if (driver != nullptr) static_cast<cEffectShader*>(driver)->onRenderShape();
}
void cEffectShader::_onRenderShape_Blink(void* driver) {
  if (driver != nullptr) static_cast<cEffectShader*>(driver)->onRenderShape_Blink();
}
void cEffectShader::_onRenderShape_Cstm(void* driver) {
  if (driver != nullptr) static_cast<cEffectShader*>(driver)->onRenderShape_Cstm();
}
void cEffectShader::_onRenderShape_Borer(void* driver) {
  if (driver != nullptr) static_cast<cEffectShader*>(driver)->onRenderShape_Borer();
}
void cEffectShader::_onRenderPrimitive(void* driver) {
  if (driver != nullptr) static_cast<cEffectShader*>(driver)->renderPrimitive();
}

// Gathers the current shape and loads what the shape callbacks have in common. On false, pState
// and pModel have already been overwritten while pVertexTable and pCamera still belong to an
// earlier shape, so the caller must return at once.
bool cEffectShader::prologue() {
  pState = _sRender::getCurrentState();
  pModel = _sRender::getCurrentModel();
  const cShaderState* shaderState = cShaderState::getShaderState(pState);
  if (pState == nullptr || pModel == nullptr || shaderState == nullptr || pState->shader == nullptr ||
      pModel->getWorldMatrix() == nullptr) {
    return false;
  }
  const _sShader* shader = pState->shader;
  pVertexTable = vertexTable(shader);
  pCamera = passCamera();
  loadCullMode(pState);
  loadDepthBias(pState);
  shaderState->loadTextureArray();
  loadPixelProgram(shader);
  // The vertex program is loaded only when it changes. The remembered matrix is then dropped: the
  // world matrix was found non-null above, so the comparison below is sure to differ and the
  // upload takes place for the new program.
  if (shader->getVertexShader() != _sShaderManager::getCurrentVertexShader()) {
    loadVertexProgram(shader);
    s_pmWorld_Backup = nullptr;
  }
  const _sSerial::_sMatrix34* world = pModel->getWorldMatrix();
  // The comparison is by address, not by content: a matrix changed in place counts as the same one
  // until the remembered pointer is reset.
  if (world != s_pmWorld_Backup) {
    _sSerial::_sMatrix44 wvp;
    // The product is projection times model-view; without a camera the unit matrix stands in for
    // the projection.
    wvp.setMul(pCamera != nullptr ? pCamera->mtxProjection : _sSerial::_sMatrix44::unit, worldView(pCamera, *world));
    cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(pVertexTable, kWorldViewProj), wvp);
    s_pmWorld_Backup = world;
  }
  return true;
}

// Multiplies the state's diffuse colour by the model's filter colour, channel by channel, and
// scales the product of two bytes back to 0 to 1: 128 and 255 give 32640 / 65025, about 0.502. The
// alpha is the caller's; those of the two colours are not used. Needs a successful prologue.
_sSerial::_sVector4d cEffectShader::materialColor(float alpha) const {
  const _sSerial::_sColor8 d = pState->diffuse;
  const _sSerial::_sColor8 f = pModel->getFilterColor();
  constexpr float k = 1.0f / 255.0f / 255.0f;
  return {static_cast<float>(d.getRed() * f.getRed()) * k, static_cast<float>(d.getGreen() * f.getGreen()) * k,
          static_cast<float>(d.getBlue() * f.getBlue()) * k, alpha};
}

void cEffectShader::onRenderShape() {
  if (!prologue()) return;
  const cShaderState* shaderState = cShaderState::getShaderState(pState);
  // 1.
  const int32_t env = slot(pVertexTable, kLocal2Env);
  // Two rows that turn a unit normal, extended by a 1, into map coordinates. The x and y axes of
  // view space go from -1..1 to 0..1, with y flipped: a normal along view x gives (1, 0.5), one
  // along view y gives (0.5, 0). The rows are normalised so that a uniform scale of the model does
  // not push the result out of that range.
  if (env >= 0) {
    const _sSerial::_sMatrix34 m = worldView(pCamera, *pModel->getWorldMatrix());
    const _sSerial::_sVector3d r0 = normalised(m.m[0][0], m.m[0][1], m.m[0][2]);
    const _sSerial::_sVector3d r1 = normalised(m.m[1][0], m.m[1][1], m.m[1][2]);
    const float rows[8] = {0.5f * r0.x, 0.5f * r0.y, 0.5f * r0.z, 0.5f, -0.5f * r1.x, -0.5f * r1.y, -0.5f * r1.z, 0.5f};
    cProgramEnv::set(cProgramEnv::kVERTEX, env, 2, rows);
  }
  // 2 to 4.
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  // The opacity byte becomes a factor that the model's transparency then multiplies: 128 with a
  // transparency of 0.5 gives an alpha of about 0.251.
  const float opacity = static_cast<float>(pState->opacity) / 255.0f;
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(pVertexTable, kMaterialColor),
                   materialColor(opacity * pModel->getTransparency()));
  const int32_t scaled = slot(pVertexTable, kAlphaScaledMaterialColor);
  // Here the colour is already multiplied by its alpha, which is the state's opacity alone: white
  // at opacity 51 gives 0.2 in all four components. The alpha handed to materialColor is not read
  // back.
  if (scaled >= 0) {
    const _sSerial::_sVector4d c = materialColor(opacity);
    cProgramEnv::set(cProgramEnv::kVERTEX, scaled, c.x * opacity, c.y * opacity, c.z * opacity, opacity);
  }
  // 5.
  const int32_t scroll = slot(pVertexTable, kScroll);
  if (scroll >= 0) {
    const _sSerial::_sVector2d speed = scrollSpeed(pState, shaderState);
    cProgramEnv::set(cProgramEnv::kVERTEX, scroll, scrollOffset(cRenderer::getCurrentFrameTime(), speed.x), speed.y,
                     0.0f, 0.0f);
  }
  // 6.
  loadColorMask(this, shaderState);
  shaderState->loadAlphaBlendState(pState, pModel, false);
  // The draw comes last because it uses whatever programs, constants and blending are set at that
  // moment.
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
}

// Follows the general callback but uploads just the material colour after the shared constants.
// The environment rows, the alpha-scaled colour and the scroll are not refreshed, so a program
// drawn this way should not depend on them.
void cEffectShader::onRenderShape_Blink() {
  if (!prologue()) return;
  const cShaderState* shaderState = cShaderState::getShaderState(pState);
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  // One whole blink every 60 engine frames.
  const float phase = static_cast<float>(_sSystem::ulCount) / 60.0f * 2.0f * _sMath::PI;
  // Moves the sine from -1..1 to 0..1 for use as an alpha factor: frame 0 gives 0.5, frame 15
  // gives 1, frame 30 gives 0.5 again and frame 45 gives 0.
  const float blink = 0.5f * std::sin(phase) + 0.5f;
  const float opacity = static_cast<float>(pState->opacity) / 255.0f;
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(pVertexTable, kMaterialColor),
                   materialColor(opacity * pModel->getTransparency() * blink));
  loadColorMask(this, shaderState);
  shaderState->loadAlphaBlendState(pState, pModel, false);
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
}

void cEffectShader::onRenderShape_Cstm() {
  if (!prologue()) return;
  const cShaderState* shaderState = cShaderState::getShaderState(pState);
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  const float opacity = static_cast<float>(pState->opacity) / 255.0f;
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(pVertexTable, kMaterialColor),
                   materialColor(opacity * pModel->getTransparency()));
  // Scale and offset of the model's texture coordinate set 0 share one register, scale in x and y,
  // offset in z and w.
  const _sSerial::_sVector2d scale = pModel->getUVScale(0);
  const _sSerial::_sVector2d offset = pModel->getUVOffset(0);
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(pVertexTable, kEsScroll), scale.x, scale.y, offset.x, offset.y);
  loadColorMask(this, shaderState);
  shaderState->loadAlphaBlendState(pState, pModel, false);
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
}

// Finds with two stencil passes the pixels where the scene's surface lies inside the borer's
// volume, then fills the target with the background colour under that stencil. The display list is
// kept in a local because it is drawn twice.
void cEffectShader::onRenderShape_Borer() {
  // 1.
  if (!prologue()) return;
  const cShaderState* shaderState = cShaderState::getShaderState(pState);
  const _sSerial::_sDisplayList* list = _sRender::getCurrentDisplayList();
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  shaderState->loadAlphaBlendState(pState, pModel, false);
  // 2. The front faces mark the borer's pixels where they lie in front of the scene.
  _sRender::setColorMask(false, false, false, false);
  _sRender::setEnableStencil(true);
  _sRender::setStencilFunc(_sScene::kCMPKIND_ALWAYS);
  _sRender::setStencilRef(1);
  // With reference 1, a face that passes the depth test writes 1 and one hidden behind the scene
  // writes 0.
  _sRender::setStencilZFail(_sScene::kSTENCILOPMODE_ZERO);
  _sRender::setStencilPass(_sScene::kSTENCILOPMODE_REPLACE);
  // Depth writes stay off during both passes, so that the back faces are tested against the
  // scene's depth and not against the borer's own front faces.
  _sRender::setEnableWriteDepth(false);
  _sRender::loadDisplayList(list, nullptr);
  // 3, 4. The back faces in front of the scene clear them again: what stays lies inside.
  _sScene::CULL_MODE cull = _sScene::kCULLMODE_NONE;
  _sRender::getCullMode(&cull);
  // Selects the opposite faces by reading the mode that prologue left. Any mode other than CW,
  // kCULLMODE_NONE included, becomes CW.
  _sRender::applyCullMode(cull == _sScene::kCULLMODE_CW ? _sScene::kCULLMODE_CCW : _sScene::kCULLMODE_CW);
  _sRender::setStencilZFail(_sScene::kSTENCILOPMODE_KEEP);
  // Take a front face at distance 4 and a back face at 8. With the scene at 6 the front face sets
  // 1 and the back face fails and keeps it, so the pixel is carved. With the scene at 10 both pass
  // and the back face resets it to 0. With the scene at 2 both fail and it stays 0.
  _sRender::setStencilPass(_sScene::kSTENCILOPMODE_ZERO);
  _sRender::loadDisplayList(list, nullptr);
  // 5 to 7.
  _sRender::setStencilFunc(_sScene::kCMPKIND_EQUAL);
  // From here on the stencil is only compared, so that later draws leave the marks as they are.
  _sRender::setStencilZFail(_sScene::kSTENCILOPMODE_KEEP);
  _sRender::setStencilPass(_sScene::kSTENCILOPMODE_KEEP);
  _sRender::clear(false, true, false, _sSerial::_sColor8{0}, _sScene::fZBufferFar, 0);
  // Colour writes were off during the marking passes and must be on again before the fill.
  _sRender::setColorMask(true, true, true, true);
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  // 8. The carved pixels take the pass's background.
  const _sSceneManager* manager = _sSceneManager::getCurrent();
  const cRenderer* renderer = cRenderer::getInstance();
  // Without a current scene manager or a renderer the fill is skipped, but depth writes are still
  // turned back on below.
  if (manager != nullptr && renderer != nullptr) {
    const _sSerial::_sColor8 bg = manager->getBackgroundColor();
    renderer->fillRenderTarget(
        {bg.getRed() / 255.0f, bg.getGreen() / 255.0f, bg.getBlue() / 255.0f, bg.getAlpha() / 255.0f});
  }
  // 9. The stencil stays on at EQUAL 1 for whatever is drawn next.
  _sRender::setEnableWriteDepth(true);
}

void cEffectShader::renderPrimitive() {
  _sAttribute* attribute = getCurrentAttribute();
  _sSerial::_sState* state = attribute != nullptr ? attribute->pState : nullptr;
  const cShaderState* shaderState = cShaderState::getShaderState(state);
  // A null attribute gives a null state, so this test also covers the uses of attribute further
  // down.
  if (state == nullptr || shaderState == nullptr || state->shader == nullptr) return;
  const _sShader* shader = state->shader;
  const _sShaderConstantTable* vt = vertexTable(shader);
  // 1. At most the engine's units.
  _sRender::loadTexture(0, attribute->pTexture);
  const int n = state->getTextureNumber();
  // Unit 0 belongs to the attribute's texture, so the state's textures start at index 1; a state
  // with 20 of them fills units 1 to 15.
  for (int i = 1; i < n && static_cast<uint32_t>(i) < kUnits; ++i) {
    _sRender::loadTexture(static_cast<unsigned long>(i), state->getTexture(i));
  }
  // 2, 3.
  loadPixelProgram(shader);
  loadVertexProgram(shader);
  // The mode chooses the engine matrices and must be applied before they are read below. An
  // unknown mode keeps the transform already in place.
  switch (attribute->ulMatrixMode) {
    case 0:
      _sRender::setProjectCameraMatrix();
      break;
    case 1:
      _sRender::set2DScreenMatrix();
      break;
    case 2:
      _sRender::setUnprojectZWorldMatrix();
      break;
    case 3:
      _sRender::setUnprojectZViewMatrix();
      break;
    default:
      break;
  }
  // 4. The engine's current transform.
  const _sShaderConstant& engine = _sRender::getShaderConstant();
  _sSerial::_sMatrix44 wvp;
  // View times world first, then the projection, the same order as in prologue; here the matrices
  // come from the engine's constants instead of the model and the pass camera.
  wvp.setMul(engine.mtxProjection, engine.mtxView * engine.mtxWorld);
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kWorldViewProj), wvp);
  // 5 to 7.
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  // The colour comes from the attribute alone; the state's diffuse and opacity play no part in the
  // two constants that follow.
  const _sSerial::_sColor8 colour = {attribute->uColor};
  const float r = colour.getRed(), g = colour.getGreen(), b = colour.getBlue();
  const float a = colour.getAlpha() / 255.0f;
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kMaterialColor), r / 255.0f, g / 255.0f, b / 255.0f, a);
  // The same colour multiplied by its alpha: red 200 with alpha 128 gives 200 x 0.502 / 255, about
  // 0.394.
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kAlphaScaledMaterialColor), r * a / 255.0f, g * a / 255.0f,
                   b * a / 255.0f, a);
  // 8. The light programs declare every light constant.
  const _sCamera* camera = passCamera();
  // The first light's position serves as the sign of a light program. Without a pass camera there
  // is no view to place the lights in, and their constants keep their former values.
  if (slot(vt, kLightPos0) >= 0 && camera != nullptr) {
    // The inverse projection leads from clip space back to view space, the space in which the
    // lights are handed over below.
    _sSerial::_sMatrix44 inverse = camera->mtxProjection.getInverse44();
    cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kInvProj), inverse);
    // The second light is uploaded only when the program has a position for it.
    const uint32_t lights = slot(vt, kLightPos1) >= 0 ? 2 : 1;
    const uint32_t pos[2] = {kLightPos0, kLightPos1};
    const uint32_t dir[2] = {kLightDir0, kLightDir1};
    for (uint32_t i = 0; i < lights; ++i) {
      // The position is transformed as a point and the direction as a vector, since a direction
      // has to follow the camera's rotation but not its place.
      const _sSerial::_sVector3d p = camera->mtxView.transformPoint(aLight[i].position);
      const _sSerial::_sVector3d d = camera->mtxView.transformVector(aLight[i].direction);
      // The intensity travels in the fourth component of the position.
      cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, pos[i]), p.x, p.y, p.z, aLight[i].intensity);
      cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, dir[i]), d.x, d.y, d.z, 0.0f);
    }
  }
  // 9 to 12.
  _sRender::setEnablePunchThrough(attribute->bEnablePunchThrough, attribute->ulThresholdNumber);
  _sRender::setEnableAlphaBlend(attribute->bEnableAlphaBlend);
  shaderState->loadAlphaBlendState(attribute);
  // Depth bias comes from the state, while culling, blending and punch-through come from the
  // attribute, so primitives sharing a state can still differ in those.
  loadDepthBias(state);
  _sRender::applyCullMode(attribute->ulCullMode);
  // An unblended primitive always passes true here; a blended one passes true only when forced
  // depth writes are enabled.
  shaderState->loadDepthMode(!attribute->bEnableAlphaBlend ? true : isEnableForcedWriteDepth);
  shaderState->loadWriteState();
}
