// The car shader driver: its material table, compiling dry and wet, attaching, the per-shape
// callback and the material check.
#include "game/renderer/CarShader.h"

#include <cstring>
#include <string>

#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "game/renderer/ProgramEnv.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererConfig.h"
#include "game/renderer/ShaderDriver_local.h"
#include "game/renderer/seam/RendererDebugger.h"

using namespace shader_driver;

// Maps 255 to 1.0 and 128 to about 0.502. onRenderShape() applies it to the blue byte of a model's
// effect colour for the shadow tone and to the green byte for the fog.
const float cCarShader::s_fByteToUnit = 1.0f / 255.0f;

namespace {

constexpr const char* kVertexSource = "./data/V5SHADER/car_v.fx";
constexpr const char* kPixelSource = "./data/V5SHADER/car_p.fx";
constexpr const char* kDirectory = "./data/V5SHADER/";

// Vertex and pixel constant IDs.
enum : uint32_t {
  // IDs that slot() looks up in a shape's constant tables. They are bound to the source names by
  // the two parameter tables below, so an ID and its table row must change together.
  kMtxWorldViewProj = 0,
  kMtxWorldView = 1,
  kMtxWorld = 2,
  kLocal2ShadowMap = 3,
  kFogParameter = 4,
  kMaterialColor = 5,
  kCameraPosition = 6,
};
enum : uint32_t {
  kColor = 0,
  kFresnel = 1,
  kShadowColor = 2,
  kDif = 3,
  kSpec = 4,
  kSpecModulator = 5,
  kShadowSampler = 6,
};
// compile() passes the length of this table and of kPixelParams as a literal 7, so adding or
// removing a row here means changing that number too.
const iShaderDriver::sParam kVertexParams[] = {
    {"mtxWorldViewProj", kMtxWorldViewProj},
    {"mtxWorldView", kMtxWorldView},
    {"mtxWorld", kMtxWorld},
    {"m4Local2ShadowMap", kLocal2ShadowMap},
    {"g_v4FogParameter", kFogParameter},
    {"g_f4MaterialColor", kMaterialColor},
    {"g_f4CameraPositionInWorld", kCameraPosition},
};
const iShaderDriver::sParam kPixelParams[] = {
    {"zuvoSA_color", kColor},     {"zuvoSA_fresnel", kFresnel}, {"zuvoSA_shadowColor", kShadowColor},
    {"zuvoSA_dif", kDif},         {"zuvoSA_spec", kSpec},       {"g_h4SpecModulator", kSpecModulator},
    {"s2Shadow", kShadowSampler},
};

struct Letter {
  const char* define;
  char letter;
};
// The letters are case-sensitive and must stay distinct: 'g' and 'G', 'f' and 'F', 's', 'w' and
// 'W' all stand for different defines.
const Letter kLetters[] = {
    {"CV_ENABLE_BASE_COLOR", 'b'},      {"CV_ENABLE_COLOR_MAP", 'c'},
    {"CV_ENABLE_GROSS_MAP", 'g'},       {"CV_ENABLE_DIFFUSE_MAP", 'd'},
    {"CV_ENABLE_SPECULAR_MAP", 's'},    {"CV_ENABLE_SELF_SHADOW_COLOR", 'v'},
    {"CV_DISABLE_SHADOW_MAP", 'h'},     {"CV_ENABLE_FRESNEL_TERM", 'f'},
    {"CV_ENABLE_FORCED_ALPHA", 'a'},    {"CV_ENABLE_FOG", 'F'},
    {"CV_OUTPUT_COLOR_MAP_ALPHA", 'l'}, {"CV_OUTPUT_OPACITY", 'o'},
    {"CV_ENABLE_FORCED_SHADOW", 'w'},   {"CV_ENABLE_PERTURBED_WORLD_NORMAL", 'p'},
    {"CV_ENABLE_MATERIAL_ALPHA", 'm'},  {"CV_ENABLE_ERROR", 'e'},
    {"CV_ENABLE_CUBE_SPECULAR", 'u'},   {"CV_ENABLE_GLARED_SPECULAR_ALPHA", 'G'},
    {"CV_ENABLE_OFFSET_SPECULAR", 'W'},
};

// Parameters that older material data still carries.
const char* const kObsoleteParameters[] = {
    "zuvoSA_diffuse",        "zuvoSA_fresnelTone", "zuvoSA_fresnelIntensity", "zuvoSA_alpha", "zuvoSA_specular",
    "zuvoSA_specularShadow", "zuvoSA_glare",
};

// Samplers that must have a texture once a material is attached. The shadow sampler is not listed
// because its texture is loaded for each shape while drawing, and a missing sNoise texture is not
// reported either.
const char* const kCheckedSamplers[] = {"s2ColorMap", "s2GrossMap", "sSpecular", "scDiffuse"};

// Multiplies the colour channels and passes w through: (0.5, 0.4, 0.2, 1) scaled by (0.5, 1, 2)
// gives (0.25, 0.4, 0.4, 1).
_sSerial::_sVector4d scaled(const _sSerial::_sVector4d& c, const _sSerial::_sVector3d& s) {
  return {c.x * s.x, c.y * s.y, c.z * s.z, c.w};
}

}  // namespace

// Built on the first call and shared afterwards. The first two names are the same in every row but
// carSFR, which is registered under its own name and uses the programs of carSF.
const std::vector<iShaderDriver::sMaterialType>& cCarShader::getMaterialTypes() {
  static const std::vector<sMaterialType> kTypes = {
      {"carbonDSF", "carbonDSF", "vd_PNC", kDefault, 0},
      {"carDSC1GFA", "carDSC1GFA", "vd_PNCT", ws(true, false, false), 0},
      {"carDSC1GFAg", "carDSC1GFAg", "vd_PNCT", wsOneZero(true, true, true), 0},
      {"carDC1F", "carDC1F", "vd_PNCT", kDefault, 0},
      {"carDC1FA", "carDC1FA", "vd_PNCT", ws(true, false, false), 0},
      {"carDC1GF", "carDC1GF", "vd_PNCT", kDefault, 0},
      {"carDSGF", "carDSGF", "vd_PNCT", kDefault, 0},
      {"carDSF", "carDSF", "vd_PNC", kDefault, 0},
      {"carDF", "carDF", "vd_PNC", kDefault, 0},
      {"carDC1", "carDC1", "vd_PNT", kDefault, 0},
      {"carDSC1G", "carDSC1G", "vd_PNT", kDefault, 0},
      {"carSF", "carSF", "vd_PNC", kDefault, 0},
      {"carSFR", "carSF", "vd_PNC", kDefault, 0},
      {"carDSC1GF", "carDSC1GF", "vd_PNCT", kDefault, 0},
      {"carDSC1F", "carDSC1F", "vd_PNCT", kDefault, 0},
      {"carDSC1A", "carDSC1A", "vd_PNCT", ws(true, false, false), 0},
      {"constantC1", "constantC1", "vd_PT", kDefault, 0},
      {"constantC1A", "constantC1A", "vd_PT", ws(true, false, false), 0},
      {"constant", "constant", "vd_P", kDefault, 0},
      {"glassSpecular", "glassSpecular", "vd_PNC", wsOneZero(true, true, true), 0},
      {"glass", "glass", "vd_PNC", ws(true, false, false), 0},
      {"lamp", "lamp", "vd_PT", kDefault, 0},
      {"lampSpecular", "lampSpecular", "vd_PNCT", wsOneZero(true, true, true), 0},
      {"constant2", "constant2", "vd_P", kDefault, 0},
      {"interior", "interior", "vd_PNCT", kDefault, 0},
      {"constantV", "constantV", "vd_PC", kDefault, 0},
      {"constantC1V", "constantC1V", "vd_PCT", kDefault, 0},
      {"carAddVT", "carAddVT", "vd_PCT", wsOneZero(true, false, false), 0},
      {"carAddV", "carAddV", "vd_PC", wsOneZero(true, false, false), 0},
      {"carShadow", "carShadow", "vd_PC", wsOneZero(true, false, false), 0},
      {"carError", "carError", "vd_P", kDefault, 0},
  };
  return kTypes;
}

// The closing nullptr marks the end, since addShaders() receives the bare pointer array without a
// length. The strings are literals and outlive the vector; the array itself does not, so the
// caller has to hold the vector for as long as the pointer is used.
std::vector<const char*> cCarShader::getDefineLines(bool cubeSpecular, bool wet) {
  return {cubeSpecular ? "#define CV_ENABLE_CUBE_SPECULAR (1)\r\n" : "#define CV_ENABLE_CUBE_SPECULAR (0)\r\n",
          "#define CV_ENABLE_PROJ_CAR_STICKER (0)\r\n",
          wet ? "#define CV_ENABLE_OFFSET_SPECULAR (1)\r\n" : "#define CV_ENABLE_OFFSET_SPECULAR (0)\r\n", nullptr};
}

cCarShader::cCarShader() : iShaderDriver("car") {}

void cCarShader::initialize() {
  destroy();
  compile(false);
}

// Registers the whole dry set in one call, then a wet twin for each dry source, and assigns the
// constant IDs last so that both sets are already registered. The cube specular setting is read
// once here, so a change to it shows only after another compile.
void cCarShader::compile(bool force) {
  // 1, 2.
  writeStates.clear();
  std::vector<sSource> sources;
  for (const sMaterialType& type : getMaterialTypes()) sources.push_back(makeSource(type));
  // 3, 4.
  const bool cube = cRenderer::isEnableConfig(cRendererConfig::ENABLE_CUBE_SPECULAR);
  const std::vector<const char*> dry = getDefineLines(cube, false);
  addShaders(kVertexSource, kPixelSource, kDirectory, sources, dry.data(), static_cast<CGprofile>(0),
             static_cast<CGprofile>(0), false, force);
  // 5. The wet twins, one call each.
  const std::vector<const char*> wet = getDefineLines(cube, true);
  for (const sSource& source : sources) {
    // Twins are built from the base name, not the registered one: carDC1F becomes carDC1FW with
    // programs vcarDC1FW and pcarDC1FW, while carSFR becomes carSFRW with vcarSFW and pcarSFW. The
    // suffix has to match the one updateMaterial() appends when it looks a twin up.
    sSource twin = source;
    twin.strName += "W";
    twin.strVertexShaderName = "v" + source.strBaseName + "W";
    twin.strPixelShaderName = "p" + source.strBaseName + "W";
    addShaders(kVertexSource, kPixelSource, kDirectory, {twin}, wet.data(), static_cast<CGprofile>(0),
               static_cast<CGprofile>(0), false, force);
  }
  // 6.
  assignShaderConstID(kVertexParams, 7, kPixelParams, 7);
}

// The material's specular texture feeds s2GrossMap, not sSpecular. The samplers sSpecular and
// scDiffuse take the driver's own maps in updateMaterial(), so no texture type leads to them here.
const char* cCarShader::getSamplerName(_sScene::TEXTURE_TYPE type) const {
  switch (type) {
    case _sScene::kTEXTURE_TYPE_BASE:
      return "s2ColorMap";
    case _sScene::kTEXTURE_TYPE_SPECULAR:
      return "s2GrossMap";
    case _sScene::kTEXTURE_TYPE_EX0:
      return "s2ColorMap2";
    default:
      return nullptr;
  }
}

// Needs an exact match of the whole define name. Null and unknown names both give 0.
char cCarShader::getDefinePrefix(const char* name) const {
  if (name == nullptr) return 0;
  for (const Letter& l : kLetters) {
    if (std::strcmp(name, l.define) == 0) return l.letter;
  }
  return 0;
}

// Stores the pointer only. Materials pick it up in updateMaterial(), so one that is already
// attached keeps its earlier texture until it is attached again; the same goes for
// setDiffuseMap().
void cCarShader::setSpecularMap(unsigned long index, _sSerial::_sTexture* texture) {
  if (index < 2) pSpecularMap[index] = texture;
}

void cCarShader::setDiffuseMap(unsigned long index, _sSerial::_sTexture* texture) {
  if (index < 2) pDiffuseMap[index] = texture;
}

// Slots 0 and 1 are read again for each shape drawn, so a new texture there takes effect at once.
// Slot 2 is bound in updateMaterial() and needs a new attach.
void cCarShader::setShadowMap(unsigned long index, _sSerial::_sTexture* texture) {
  if (index < 3) pShadowMap[index] = texture;
}

// Keeps the pointer, so the matrix must stay alive while shapes are drawn. Its contents are read
// when the world matrix is uploaded, not at this call.
void cCarShader::setWorld2ShadowMapMatrix(unsigned long index, _sSerial::_sMatrix44* matrix) {
  if (index < 2) pWorld2ShadowMap[index] = matrix;
}

// The next shape then uploads its matrices and fog again, because -1 can never equal a fog byte of
// 0 to 255. Call it when a world matrix, shadow matrix, fog colour or fog scale has changed in
// place, as onRenderShape() compares only the world matrix pointer and the fog byte.
void cCarShader::clearStatus() {
  pCachedWorld = nullptr;
  slCachedFog = -1;
}

// The order matters: the wet twin is chosen first because the sampler units below are looked up in
// the program of state->shader, and the material check runs last because it inspects the textures
// bound here.
void cCarShader::updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) {
  if (state == nullptr) return;
  // 1.
  state->callBack = &cCarShader::_onRenderShape;
  state->callBackArg = this;
  state->renderFlags |= _sSerial::_sState::kRENDERFLAG_CALLBACK_ONLY;
  // 2.
  if (options != nullptr && getShaderOption(options, 259) == 1) {
    // A material named carDC1F looks for carDC1FW. If there is no such shader, the state keeps the
    // one it has.
    const std::string wet = std::string(state->shaderName.getText()) + "W";
    if (_sShader* shader = getShader(wet.c_str())) state->shader = shader;
  }
  // 3. The scaled colours go into the shader state only; the material keeps its values (5).
  kormelin::Vector<_sSerial::_sParameter>& parameters = state->userParameter;
  const int32_t n = parameters.getSize();
  // Copies of the values, put back after updateShaderState(). Without them each new attach would
  // scale again: 0.8 at a scale of 0.5 would become 0.4, then 0.2.
  std::vector<_sSerial::_sVariant> saved;
  saved.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) saved.push_back(parameters[i].getValue());
  for (int32_t i = 0; i < n; ++i) {
    _sSerial::_sParameter& p = parameters[i];
    // This refers into the parameter that setValue() overwrites; the scaled colour is a finished
    // temporary by then, so the old value is not read after the write.
    const _sSerial::_sVariant& v = p.getValue();
    if (v.getVariantType() != _sSerial::_sVariant::kVARIANT_TYPE_COLOR) continue;
    if (std::strcmp(p.getName(), "zuvoSA_shadowColor") == 0) {
      p.setValue(_sSerial::_sVariant(scaled(v.getColor(), shadowScale)));
    } else if (std::strcmp(p.getName(), "zuvoSA_fresnel") == 0) {
      p.setValue(_sSerial::_sVariant(scaled(v.getColor(), fresnelScale)));
    }
  }
  // 4.
  updateShaderState(state, nullptr, 0);
  // 5.
  for (int32_t i = 0; i < n; ++i) parameters[i].setValue(saved[static_cast<size_t>(i)]);
  // 6. A slot number the tables do not have binds nothing.
  cShaderState* shaderState = cShaderState::getShaderState(state);
  const uint32_t diffuseSlot = getShaderOption(options, 256);
  const uint32_t specularSlot = getShaderOption(options, 257);
  const uint32_t shadowSlot = getShaderOption(options, 258);
  const _sShaderConstantTable* pixel = pixelTable(state->shader);
  if (shaderState != nullptr) {
    // A negative unit means the program does not use that sampler. An empty slot still binds its
    // null pointer, which dumpLackedState() then finds missing and answers with carError.
    const int32_t specular = samplerUnit(pixel, "sSpecular");
    if (specular >= 0 && specularSlot < 2)
      shaderState->setTexture(static_cast<uint32_t>(specular), pSpecularMap[specularSlot]);
    const int32_t diffuse = samplerUnit(pixel, "scDiffuse");
    if (diffuse >= 0 && diffuseSlot < 2)
      shaderState->setTexture(static_cast<uint32_t>(diffuse), pDiffuseMap[diffuseSlot]);
    // The noise map has one fixed place, slot 2 of the shadow maps, so no option selects it.
    const int32_t noise = samplerUnit(pixel, "sNoise");
    if (noise >= 0) shaderState->setTexture(static_cast<uint32_t>(noise), pShadowMap[2]);
  }
  // 7.
  state->extraShaderDesc = shadowSlot & 1u;
  // 8.
  dumpLackedState(state);
}

// The argument is the this pointer that updateMaterial() stored in callBackArg, so the cast back
// must name this same class.
void cCarShader::_onRenderShape(void* driver) {
  if (driver != nullptr) static_cast<cCarShader*>(driver)->onRenderShape();
}

// Draws the current shape. Programs, textures and constants are loaded first and the display list
// goes last. Programs and matrices are compared with what is already loaded, so consecutive shapes
// of one model with the same shader skip those uploads.
void cCarShader::onRenderShape() {
  // 1.
  sShape shape;
  if (!currentShape(shape, true, false)) return;
  _sSerial::_sState* state = shape.state;
  _sModel* model = shape.model;
  const cShaderState* shaderState = shape.shaderState;
  const _sShader* shader = shape.shader;
  const _sShaderConstantTable* vt = shape.vertex;
  const _sShaderConstantTable* pt = shape.pixel;
  const _sCamera* camera = shape.camera;
  // updateMaterial() kept only the lowest bit of option 258, so a value of 3 selects slot 1. The
  // noise map in slot 2 can therefore never be taken for a shadow map.
  const uint32_t shadowSlot = static_cast<uint32_t>(state->extraShaderDesc & 1u);
  // 2.
  if (shader->getPixelShader() != _sShaderManager::getCurrentPixelShader()) {
    loadPixelProgram(shader);
    cProgramEnv::set(cProgramEnv::kPIXEL, slot(pt, kSpecModulator), specularModulator);
  }
  // 3 to 6.
  loadCullMode(state);
  shaderState->loadTextureArray();
  const int32_t shadowUnit = slot(pt, kShadowSampler);
  if (shadowUnit >= 0) {
    const _sSerial::_sColor8 effect = model->getEffectColor();
    const cRenderer* renderer = cRenderer::getInstance();
    _sSerial::_sTexture* shadow = pShadowMap[shadowSlot];
    // An enabled effect colour replaces the shadow map by a uniform tone taken from its blue byte:
    // 51 asks the renderer for the tone 0.2. Without a renderer a null texture is loaded.
    if (model->isEnableEffectColor()) {
      shadow = renderer != nullptr ? renderer->getShadowToneTexture(effect.getBlue() * s_fByteToUnit) : nullptr;
    }
    _sRender::loadTexture(static_cast<unsigned long>(shadowUnit), shadow);
  }
  loadDepthBias(state);
  // 7.
  if (shader->getVertexShader() != _sShaderManager::getCurrentVertexShader()) {
    loadVertexProgram(shader);
    pCachedWorld = nullptr;
    slCachedFog = -1;
  }
  // 8. The matrices and the fog only for a new world matrix.
  const _sSerial::_sMatrix34* world = model->getWorldMatrix();
  // Compares addresses, not contents. A matrix rewritten at the same address counts as unchanged
  // until the vertex program changes, another model comes between or clearStatus() is called.
  if (world != pCachedWorld && world != nullptr) {
    pCachedWorld = world;
    const int32_t wv = slot(vt, kMtxWorldView);
    if (wv >= 0) cProgramEnv::setRows(cProgramEnv::kVERTEX, wv, shader_driver::worldView(camera, *world));
    // The register is a literal 0 instead of a slot() lookup, so the vertex programs must keep
    // this matrix at register 0.
    cProgramEnv::setRows(cProgramEnv::kVERTEX, 0, cRenderer::s_m4WorldViewProj);
    cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kMtxWorld), *world);
    const int32_t shadowReg = slot(vt, kLocal2ShadowMap);
    if (shadowReg >= 0 && pWorld2ShadowMap[shadowSlot] != nullptr) {
      _sSerial::_sMatrix44 local;
      // Joins both steps into one matrix, so the vertex program goes from model space to the
      // shadow map with a single multiplication. With no matrix set for the slot, the register is
      // left as it is.
      local.setMul(*pWorld2ShadowMap[shadowSlot], *world);
      cProgramEnv::setRows(cProgramEnv::kVERTEX, shadowReg, local);
    }
    const int32_t fogReg = slot(vt, kFogParameter);
    const int32_t fog = model->getEffectColor().getGreen();
    // The amount is the green byte of the effect colour, used whether or not that colour is
    // enabled. At the default scale, 128 gives 0.008594 * 128 / 255, about 0.0043. The test sits
    // inside the matrix block, so a new amount waits for the next matrix upload.
    if (fogReg >= 0 && fog != slCachedFog) {
      slCachedFog = fog;
      cProgramEnv::set(cProgramEnv::kVERTEX, fogReg, fogColor.x, fogColor.y, fogColor.z,
                       fFogScale * static_cast<float>(fog) * s_fByteToUnit);
    }
  }
  // 9 to 11.
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  // Sent for every shape, because shapes of one model can have states with different shininess.
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kMaterialColor), 1.0f, 1.0f, 1.0f, state->shininess);
  if (camera != nullptr) {
    cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kCameraPosition), camera->vPosition.x, camera->vPosition.y,
                     camera->vPosition.z, 1.0f);
  }
  // 12 to 14.
  loadColorMask(this, shaderState);
  shaderState->loadAlphaBlendState(state, model, isEnableForcedWriteDepth);
  // Has to stay last: it draws with the programs, textures, constants and blend state loaded
  // above.
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
}

// Run at the end of updateMaterial(), once the textures are bound. A material that is named
// carError is left alone, so the replacement is not itself checked.
void cCarShader::dumpLackedState(_sSerial::_sState* state) {
  // 1.
  if (state == nullptr || std::strcmp(state->shaderName.getText(), "carError") == 0) return;
  cShaderState* shaderState = cShaderState::getShaderState(state);
  const _sShaderConstantTable* pixel = pixelTable(state->shader);
  const char* shaderName = state->shader != nullptr ? state->shader->getName() : "";
  // Only collects the verdict. The loops go on after the first finding, so each missing texture
  // and each obsolete parameter gets its own message.
  bool lacking = false;
  // 2.
  for (const char* sampler : kCheckedSamplers) {
    const int32_t unit = samplerUnit(pixel, sampler);
    if (unit < 0) continue;
    // A missing shader state counts as a missing texture. The messages count from 1, so unit 0 is
    // reported as texture 1.
    if (shaderState != nullptr && shaderState->getTexture(static_cast<uint32_t>(unit)) != nullptr) continue;
    cRenderer::outputDebugString(
        "cCarShader::dumpLackedState: マテリアル[%s] に %d 枚目のテクスチャ (%s) がない [%s]\n", state->getName(),
        unit + 1, sampler, shaderName);
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      debugger->printf(_sSerial::_sColor8::red,
                       "cCarShader::dumpLackedState: マテリアル(%s) に %d 枚目のテクスチャ(%s) がありません [%s]",
                       state->getName(), unit + 1, sampler, shaderName);
    }
    lacking = true;
  }
  // 3.
  for (int32_t i = 0; i < state->userParameter.getSize(); ++i) {
    const char* name = state->userParameter[i].getName();
    for (const char* obsolete : kObsoleteParameters) {
      if (std::strcmp(name, obsolete) != 0) continue;
      cRenderer::outputDebugString(
          "cCarShader::dumpLackedState: マテリアル[%s] に古い仕様のパラメータ (%s) が存在している\n", state->getName(),
          name);
      lacking = true;
    }
  }
  // 4.
  if (!lacking) return;
  // The textures go even if carError cannot be found, in which case the state keeps its shader.
  // The material's shader name is not changed in either case.
  if (shaderState != nullptr) shaderState->clearTextureArray();
  if (_sShader* error = getShader("carError")) state->shader = error;
}
