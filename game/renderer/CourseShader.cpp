// The course shader driver: its material table and versions, attaching, the three render
// callbacks and the material report.
#include "game/renderer/CourseShader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "engine/system/System.h"
#include "game/renderer/ProgramEnv.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriver_local.h"

using namespace shader_driver;

// The eye in x, y and z, the engine's clock in w. resetStatus writes it, loadScattering uploads
// it, and being static it is shared by the drivers of this class, as are the cache and counters
// below.
_sSerial::_sVector4d cCourseShader::s_v4CameraPos = {0.0f, 0.0f, 0.0f, 0.0f};
// Keyed by the model's address alone: a camera change or a moved model does not refresh the matrix
// until resetStatus clears the key.
cCourseShader::sWorldViewCache cCourseShader::s_bm3WorldView;
// The model of the last shape drawn. The general and sky callbacks just count models with it,
// while onRenderShape_bgV also skips uploads when it is unchanged, so both uses must keep it up to
// date.
const _sModel* cCourseShader::s_pmBackup = nullptr;
uint32_t cCourseShader::s_ulCallNumber = 0;
uint32_t cCourseShader::s_ulModelNumber = 0;
// The night letter comes before the rain letter, as updateMaterial builds its suffix; a version
// named "RN" would never be found.
const char* const cCourseShader::kSuffixes[3] = {"N", "R", "NR"};

namespace {

constexpr const char* kVertexSource = "./data/V5SHADER/course_v.fx";
constexpr const char* kPixelSource = "./data/V5SHADER/course_p.fx";
constexpr const char* kDirectory = "./data/V5SHADER/";

// Numbers for the vertex constants. The callbacks pass one to slot with the vertex table to get
// the register, and treat a negative result as a constant the program does not have.
enum : uint32_t {
  kMtxWorldViewProj = 0,
  kMtxWorldView = 1,
  kMtxWorld = 2,
  kMtxProj = 3,
  kUVSetIndex = 4,
  kSunColor = 5,
  kMie = 6,
  kRayleigh = 7,
  kSunDir = 8,
  kLocal2ShadowMap0 = 9,
  kLocal2ShadowMap1 = 10,
  kLocal2LightMap0 = 11,
  kLocal2LightMap1 = 12,
  kLocalAxis = 13,
  kCameraPos = 14,
  kAir = 15,
  kLocal2Env = 16,
  kUVAnime = 17,
  kUVScroll = 18,
  kPosOffset = 19,
};
// Pixel numbers start again at 0 and overlap the vertex ones, so they mean something only together
// with the pixel table.
enum : uint32_t {
  kShadowColor = 0,
  kRoadSpecular = 1,
  kUVOffset = 2,
};
// compile passes the lengths of this table and the pixel table as the literals 20 and 3; a row
// added here needs the count there changed too.
const iShaderDriver::sParam kVertexParams[] = {
    {"mtxWorldViewProj", kMtxWorldViewProj},
    {"mtxWorldView", kMtxWorldView},
    {"mtxWorld", kMtxWorld},
    {"mtxProj", kMtxProj},
    {"g_f2UVSetIndex", kUVSetIndex},
    {"g_f4SunColor", kSunColor},
    {"g_f4Mie", kMie},
    {"g_f4Rayleigh", kRayleigh},
    {"g_f4SunDir_World", kSunDir},
    {"m4Local2ShadowMap0", kLocal2ShadowMap0},
    {"m4Local2ShadowMap1", kLocal2ShadowMap1},
    {"m4Local2LightMap0", kLocal2LightMap0},
    {"m4Local2LightMap1", kLocal2LightMap1},
    {"g_f4LocalAxis_ViewXY", kLocalAxis},
    {"g_f4CameraPos_World", kCameraPos},
    {"zuvoSA_air", kAir},
    {"m2Local2Env", kLocal2Env},
    {"g_f4UVAnime", kUVAnime},
    {"g_f4UVScroll", kUVScroll},
    {"g_f4PosOffset", kPosOffset},
};
const iShaderDriver::sParam kPixelParams[] = {
    {"zuvoSA_shadowColor", kShadowColor}, {"s2RoadSpecular", kRoadSpecular}, {"s2UVOffset", kUVOffset}};
// The scroll parameter, found by the callbacks under user ID 0.
const iShaderDriver::sParam kUserParams[] = {{"zuvoSA_scroll", 0}};

const char* const kCheckedSamplers[] = {"s2ColorMap", "s2ColorMap2", "s2Shadow0", "s2Shadow1", "s2Light0", "s2Light1"};

bool isOneOf(const char* name, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (std::strcmp(name, n) == 0) return true;
  }
  return false;
}

_sSerial::_sVector3d normalised(float x, float y, float z) {
  const float l = std::sqrt(x * x + y * y + z * z);
  // Written as a negated test so that a length that is not a number also ends here, as the zero
  // vector, instead of being divided by.
  if (!(l > 0.0f)) return {0.0f, 0.0f, 0.0f};
  return {x / l, y / l, z / l};
}

}  // namespace

namespace shader_driver {

// Time times speed, cut to whole steps, of which the low 15 bits become a fraction from 0 to 1.
// Time 1000 at speed 40 gives 40000 steps, 7232 after the mask, so about 0.2207. A negative speed
// runs backwards: -1 step masks to 32767, which gives 1.
float scrollOffset(uint32_t frameTime, float speed) {
  // Twenty bits keep the time below 1048576, so the scroll starts over when the frame time passes
  // a multiple of that.
  const double t = static_cast<double>(frameTime & 0xFFFFFu);
  const double product = std::trunc(t * static_cast<double>(speed));
  // A speed that is not a number scrolls nothing; one beyond the integers stops at their ends.
  int64_t steps = 0;
  // The range checks come before the cast because converting a double outside the range of int64_t
  // is undefined. The upper literal rounds to 2 to the power 63 as a double, the first value that
  // no longer fits, hence the inclusive comparison.
  if (std::isnan(product)) {
    steps = 0;
  } else if (product >= 9223372036854775807.0) {
    steps = INT64_MAX;
  } else if (product <= -9223372036854775808.0) {
    steps = INT64_MIN;
  } else {
    steps = static_cast<int64_t>(product);
  }
  // Going through uint64_t gives negative steps a defined bit pattern, so the mask wraps them like
  // positive ones.
  return static_cast<float>(static_cast<uint64_t>(steps) & 0x7FFFu) / 32767.0f;
}

// Reads the colour parameter that step 5 of updateMaterial registered under ID 0. A missing shader
// state, an index out of range or a parameter of another type yields zero, which means no scroll.
// Just x is multiplied by time; onRenderShape hands y to the program as it stands.
_sSerial::_sVector2d scrollSpeed(const _sSerial::_sState* state, const cShaderState* shaderState) {
  const int32_t index = shaderState != nullptr ? shaderState->getUserParamIndex(0) : -1;
  if (index < 0 || index >= state->userParameter.getSize()) return {0.0f, 0.0f};
  const _sSerial::_sVariant& v = state->userParameter[index].getValue();
  if (v.getVariantType() != _sSerial::_sVariant::kVARIANT_TYPE_COLOR) return {0.0f, 0.0f};
  return {v.getColor().x, v.getColor().y};
}

}  // namespace shader_driver

// Built on the first call and shared afterwards. compile makes four versions of each row, the
// plain one and one per suffix. updateMaterial picks callbacks by shader name without consulting
// this table, so a new row that needs a callback of its own must be named there as well.
const std::vector<iShaderDriver::sMaterialType>& cCourseShader::getMaterialTypes() {
  static const std::vector<sMaterialType> kTypes = {
      {"road", "road", "vd_PCT2", kDefault, kCALLBACK_GENERAL},
      {"roadSide", "roadSide", "vd_PCT2", kDefault, kCALLBACK_GENERAL},
      {"bgGgV", "bgGgV", "vd_PCT", wsOneZero(true, true, true), kCALLBACK_GENERAL},
      {"spN", "spN", "vd_PCT", ws(true, false, false), kCALLBACK_GENERAL},
      {"sp", "sp", "vd_PT", ws(true, false, false), kCALLBACK_GENERAL},
      {"spNO", "spNO", "vd_PCT", wsOneZero(true, true, true), kCALLBACK_GENERAL},
      {"bgEnv", "bgEnv", "vd_PNCT", kDefault, kCALLBACK_GENERAL},
      {"bgMulti", "bgMulti", "vd_PCT2", kDefault, kCALLBACK_GENERAL},
      {"courseError", "courseError", "vd_P", kDefault, kCALLBACK_GENERAL},
      {"bgV", "bgV", "vd_PCT", kDefault, kCALLBACK_BACKGROUND},
      {"bgVN", "bgVN", "vd_PCT", kDefault, kCALLBACK_GENERAL},
      {"bgTreeTrans", "bgTreeTrans", "vd_PCT", ws(true, false, false), kCALLBACK_GENERAL},
      {"bgVAnim", "bgVAnim", "vd_PCT", kDefault, kCALLBACK_GENERAL},
      {"bgGsVAnim", "bgGsVAnim", "vd_PCT", wsOneZero(true, true, true), kCALLBACK_GENERAL},
      {"bgSky", "bgSky", "vd_PT", kDefault, kCALLBACK_SKY},
      {"bgGallery", "bgGallery", "vd_PNCT", kDefault, kCALLBACK_GENERAL},
      {"bg", "bg", "vd_PT", kDefault, kCALLBACK_GENERAL},
      {"bgTree", "bgTree", "vd_PCT", wsOneZero(true, true, true), kCALLBACK_GENERAL},
  };
  return kTypes;
}

cCourseShader::cCourseShader() : iShaderDriver("course") {}

// Adds the plain programs in one call, then the three suffixed sets, and assigns the constant
// numbers last, when every version has been added. The argument is ignored, so each call does the
// whole work.
void cCourseShader::compile(bool /*force*/) {
  writeStates.clear();
  std::vector<sSource> sources;
  for (const sMaterialType& type : getMaterialTypes()) sources.push_back(makeSource(type));
  addShaders(kVertexSource, kPixelSource, kDirectory, sources, nullptr, static_cast<CGprofile>(0),
             static_cast<CGprofile>(0), false, false);
  for (const char* suffix : kSuffixes) {
    addDerivativeShaders(suffix, kVertexSource, kPixelSource, kDirectory, sources, static_cast<CGprofile>(0),
                         static_cast<CGprofile>(0));
  }
  assignShaderConstID(kVertexParams, 20, kPixelParams, 3);
}

// Adds a copy of each source under a longer name: "road" with suffix "N" becomes "road_N". The
// underscore is added even for a null suffix. updateMaterial composes the same names, so the two
// must agree.
void cCourseShader::addDerivativeShaders(const char* suffix, const char* vertexFile, const char* pixelFile,
                                         const char* directory, const std::vector<sSource>& sources,
                                         CGprofile vertexProfile, CGprofile pixelProfile) {
  const std::string tail = std::string("_") + (suffix != nullptr ? suffix : "");
  for (const sSource& source : sources) {
    sSource version = source;
    // Both names take the tail; the caller's list is left as it was, because the next suffix
    // starts from it again.
    version.strName += tail;
    version.strBaseName += tail;
    addShaders(vertexFile, pixelFile, directory, {version}, nullptr, vertexProfile, pixelProfile, false, false);
  }
}

// Specular and lighting textures share one sampler, so a material cannot have both bound by name.
// The road's lighting texture goes to s2StageShadowMap instead, which is why updateMaterial
// changes its type to EX0.
const char* cCourseShader::getSamplerName(_sScene::TEXTURE_TYPE type) const {
  switch (type) {
    case _sScene::kTEXTURE_TYPE_BASE:
      return "s2ColorMap";
    case _sScene::kTEXTURE_TYPE_SPECULAR:
    case _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING:
      return "s2ColorMap2";
    case _sScene::kTEXTURE_TYPE_EX0:
      return "s2StageShadowMap";
    default:
      return nullptr;
  }
}

// Takes effect in updateMaterial, which copies the pointer into the material's shader state.
// Materials updated earlier keep the texture they had until they are updated again. An index above
// 1 is ignored.
void cCourseShader::setShadowMap(unsigned long index, _sSerial::_sTexture* texture) {
  if (index < 2) pShadowMap[index] = texture;
}

void cCourseShader::setLightMap(unsigned long index, _sSerial::_sTexture* texture) {
  if (index < 2) pLightMap[index] = texture;
}

// Unlike the textures, the matrix is read through this pointer at each draw. It must stay alive as
// long as shapes are drawn, and changes to its contents show without another call. Null leaves the
// map's constant alone.
void cCourseShader::setWorld2ShadowMapMatrix(unsigned long index, _sSerial::_sMatrix44* matrix) {
  if (index < 2) pWorld2ShadowMap[index] = matrix;
}

void cCourseShader::setWorld2LightMapMatrix(unsigned long index, _sSerial::_sMatrix44* matrix) {
  if (index < 2) pWorld2LightMap[index] = matrix;
}

// Prepares one material for drawing. The steps depend on their order: the version chosen first
// decides the callback, the constants and the samplers looked up after it, and the missing-texture
// report at the end must see the maps bound just before.
void cCourseShader::updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) {
  if (state == nullptr) return;
  // 1. The night and rain versions.
  if (options != nullptr) {
    // Options 512 and 513 each add a letter, so with both on "road" looks for "road_NR". With
    // neither, the material keeps the shader it came with.
    std::string suffix;
    if (getShaderOption(options, 512) != 0) suffix += "N";
    if (getShaderOption(options, 513) != 0) suffix += "R";
    if (!suffix.empty()) {
      char name[256];
      // Starts from the material's own shader name, not the name of the current shader, so a
      // second update does not pile up suffixes such as "road_N_N".
      std::snprintf(name, sizeof name, "%s_%s", state->shaderName.getText(), suffix.c_str());
      // A version that was not found leaves the present shader in place.
      if (_sShader* shader = getShader(name)) state->shader = shader;
    }
  }
  // 2.
  const char* name = state->shader != nullptr ? state->shader->getName() : state->shaderName.getText();
  // The name is the one after the version swap. The night versions of "bgV" are not listed and
  // therefore go to the general callback, while the sky has its own callback in all four versions.
  if (isOneOf(name, {"bgV", "bgV_R"})) {
    state->callBack = &cCourseShader::_onRenderShape_bgV;
  } else if (isOneOf(name, {"bgSky", "bgSky_N", "bgSky_R", "bgSky_NR"})) {
    state->callBack = &cCourseShader::_onRenderShape_bgSky;
  } else {
    state->callBack = &cCourseShader::_onRenderShape;
  }
  // A raw pointer to this driver: the material must not be drawn after the driver is gone.
  state->callBackArg = this;
  // The callbacks issue the display list themselves at their end, after setting programs,
  // constants and blending.
  state->renderFlags |= _sSerial::_sState::kRENDERFLAG_CALLBACK_ONLY;
  // 3. The road's stage shadow comes as a lighting texture and binds as EX0.
  if (isOneOf(name, {"road", "road_R", "road_N", "road_NR"})) {
    // Must run before step 4, which looks for a second texture under the sampler name that belongs
    // to EX0. Running it again changes nothing, as no lighting texture is left.
    for (int i = 0; i < state->getTextureNumber(); ++i) {
      _sSerial::_sTexture* texture = state->getTexture(i);
      if (texture != nullptr && texture->textureType == _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING) {
        texture->textureType = _sScene::kTEXTURE_TYPE_EX0;
      }
    }
  }
  // 4.
  if (cShaderUtility::getConstantIndex(vertexTable(state->shader), "g_f2UVSetIndex") >= 0) {
    const _sSerial::_sTexture* first = cShaderUtility::getTextureBySamplerName(state, "s2ColorMap");
    const _sSerial::_sTexture* second = nullptr;
    // The later sampler wins: where both textures exist, the stage shadow's UV set is used.
    for (const char* sampler : {"s2ColorMap2", "s2StageShadowMap"}) {
      if (const _sSerial::_sTexture* t = cShaderUtility::getTextureBySamplerName(state, sampler)) second = t;
    }
    // Missing textures fall back to sets 0 and 1, so a material with no second texture and a first
    // on set 0 gets (0, 1, 0, 0).
    const _sSerial::_sVector4d index = {first != nullptr ? static_cast<float>(first->uvSetIndex) : 0.0f,
                                        second != nullptr ? static_cast<float>(second->uvSetIndex) : 1.0f, 0.0f, 0.0f};
    cShaderUtility::setShaderState(state, "g_f2UVSetIndex", index);
  }
  // 5.
  updateShaderState(state, kUserParams, 1);
  // 6.
  if (cShaderState* shaderState = cShaderState::getShaderState(state)) {
    const _sShaderConstantTable* pixel = pixelTable(state->shader);
    for (unsigned long i = 0; i < 2; ++i) {
      char sampler[32];
      std::snprintf(sampler, sizeof sampler, "s2Shadow%lu", i);
      // A program without the sampler gives a negative unit and is passed over. Where the sampler
      // exists, a map not yet set is stored as null and shows up in the report of step 7.
      const int32_t shadow = samplerUnit(pixel, sampler);
      if (shadow >= 0) shaderState->setTexture(static_cast<uint32_t>(shadow), pShadowMap[i]);
      std::snprintf(sampler, sizeof sampler, "s2Light%lu", i);
      const int32_t light = samplerUnit(pixel, sampler);
      if (light >= 0) shaderState->setTexture(static_cast<uint32_t>(light), pLightMap[i]);
    }
  }
  // 7.
  dumpLackedState(state);
}

// Has to run before drawing whenever the camera or the models have moved. It drops the cached
// matrix and the last model, so that the next "bgV" shape uploads everything again.
void cCourseShader::resetStatus() {
  s_pmBackup = nullptr;
  s_bm3WorldView.pModel = nullptr;
  const _sCamera* camera = passCamera();
  // Without a pass camera the eye falls back to the origin. The clock in w advances 0.005 per
  // engine count, so 200 counts make 1.
  const _sSerial::_sVector3d eye = camera != nullptr ? camera->vPosition : _sSerial::_sVector3d{0.0f, 0.0f, 0.0f};
  s_v4CameraPos = {eye.x, eye.y, eye.z, static_cast<float>(_sSystem::ulCount) * 0.005f};
}

// The driver arrives as the argument that updateMaterial stored in the material.
void cCourseShader::_onRenderShape(void* driver) {
  if (driver != nullptr) static_cast<cCourseShader*>(driver)->onRenderShape();
}

void cCourseShader::_onRenderShape_bgSky(void* driver) {
  if (driver != nullptr) static_cast<cCourseShader*>(driver)->onRenderShape_bgSky();
}

void cCourseShader::_onRenderShape_bgV(void* driver) {
  if (driver != nullptr) static_cast<cCourseShader*>(driver)->onRenderShape_bgV();
}

// Returns a reference to the shared cache, which the next call for another model overwrites; use
// or copy the matrix before that.
const _sSerial::_sMatrix34& cCourseShader::cachedWorldView(const _sModel* model, const _sCamera* camera) {
  if (s_bm3WorldView.pModel != model) {
    s_bm3WorldView.matrix = worldView(camera, *model->getWorldMatrix());
    s_bm3WorldView.pModel = model;
  }
  return s_bm3WorldView.matrix;
}

// Uploads the five scattering constants as one set. The general and sky callbacks take the camera
// position constant as the sign that a program wants them all.
void cCourseShader::loadScattering(const _sShaderConstantTable* vt) const {
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kCameraPos), s_v4CameraPos);
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kSunColor), sunColor);
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kMie), mie);
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kRayleigh), rayleigh);
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kSunDir), sunDirection);
}

void cCourseShader::loadUVAnime(const _sShaderConstantTable* vt, const _sSerial::_sState* state) const {
  const int32_t reg = slot(vt, kUVAnime);
  if (reg < 0) return;
  // A 16-frame strip: the green byte its speed (G / 256 frames per engine frame), the red its
  // phase; 32-bit words wrap as the cabinet's do.
  const uint32_t g = state->diffuse.getGreen();
  const uint32_t r = state->diffuse.getRed();
  // Green 64 and red 0 at count 10 give 640, shifted down to frame 2, so the strip's offset is
  // 0.125. Just bits 8 to 11 matter, so the overflow of the 32-bit product causes no jump in the
  // animation.
  const uint32_t frame = ((g * _sSystem::ulCount + 100u * r) >> 8) & 15u;
  cProgramEnv::set(cProgramEnv::kVERTEX, reg, 0.0625f, 1.0f, static_cast<float>(frame) * 0.0625f, 0.0f);
}

// False means there is no shape to draw and the caller must return at once; such calls are not
// counted.
bool cCourseShader::beginShape(sShape& shape) {
  if (!currentShape(shape, true, true)) return false;
  ++s_ulCallNumber;
  loadShapeState(shape);
  return true;
}

void cCourseShader::loadModelMatrices(const sShape& shape) {
  // This test feeds the counter but does not save uploads: the matrices below are sent for every
  // shape. It also marks the model as seen for onRenderShape_bgV, which then relies on its program
  // check to upload again.
  if (shape.model != s_pmBackup) {
    s_pmBackup = shape.model;
    ++s_ulModelNumber;
  }
  const _sShaderConstantTable* vt = shape.vertex;
  const int32_t wv = slot(vt, kMtxWorldView);
  // Guarded so that the product of camera and world is not computed for programs that do not use
  // it.
  if (wv >= 0) cProgramEnv::setRows(cProgramEnv::kVERTEX, wv, cachedWorldView(shape.model, shape.camera));
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kMtxWorldViewProj), cRenderer::s_m4WorldViewProj);
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kMtxWorld), *shape.world);
  if (shape.camera != nullptr) {
    cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kMtxProj), shape.camera->mtxProjection);
  }
}

// Sets one shape up and draws it. Most constants are optional: their slot is looked up first and
// the work is skipped if the program lacks them. The material's own constants follow the driver's,
// and the display list goes last, once all state is in place.
void cCourseShader::onRenderShape() {
  // 1 to 3.
  sShape shape;
  if (!beginShape(shape)) return;
  _sSerial::_sState* state = shape.state;
  _sModel* model = shape.model;
  const cShaderState* shaderState = shape.shaderState;
  const _sShader* shader = shape.shader;
  const _sShaderConstantTable* vt = shape.vertex;
  const _sShaderConstantTable* pt = shape.pixel;
  const _sCamera* camera = shape.camera;
  const _sSerial::_sMatrix34& world = *shape.world;
  // For a sampler the slot is the texture unit itself, so it goes straight to loadTexture.
  const int32_t road = slot(pt, kRoadSpecular);
  if (road >= 0) _sRender::loadTexture(static_cast<unsigned long>(road), pRoadSpecularMap);
  const int32_t offset = slot(pt, kUVOffset);
  if (offset >= 0) _sRender::loadTexture(static_cast<unsigned long>(offset), pUVOffsetMap);
  // 4 to 7.
  loadPixelProgram(shader);
  loadVertexProgram(shader);
  if (slot(vt, kCameraPos) >= 0) loadScattering(vt);
  loadUVAnime(vt, state);
  const int32_t scroll = slot(vt, kUVScroll);
  if (scroll >= 0) {
    const _sSerial::_sVector2d speed = scrollSpeed(state, shaderState);
    const float u = scrollOffset(cRenderer::getCurrentFrameTime(), speed.x);
    // The time-driven offset fills z and w, the unscaled second value x and y.
    cProgramEnv::set(cProgramEnv::kVERTEX, scroll, speed.y, speed.y, u, u);
  }
  // 8 to 16.
  loadModelMatrices(shape);
  const int32_t env = slot(vt, kLocal2Env);
  if (env >= 0) {
    const _sSerial::_sMatrix34& m = cachedWorldView(model, camera);
    // Normalising the rows takes the model's scale out, so that a unit normal stays within -1 to 1
    // on each axis.
    const _sSerial::_sVector3d r0 = normalised(m.m[0][0], m.m[0][1], m.m[0][2]);
    const _sSerial::_sVector3d r1 = normalised(m.m[1][0], m.m[1][1], m.m[1][2]);
    // Halving and adding 0.5 turns view-space x and y into texture coordinates, with y flipped.
    // Under an identity matrix the normal (1, 0, 0) lands at (1, 0.5) and (0, 1, 0) at (0.5, 0).
    const float rows[8] = {0.5f * r0.x, 0.5f * r0.y, 0.5f * r0.z, 0.5f, -0.5f * r1.x, -0.5f * r1.y, -0.5f * r1.z, 0.5f};
    cProgramEnv::set(cProgramEnv::kVERTEX, env, 2, rows);
  }
  const struct {
    uint32_t id;
    const _sSerial::_sMatrix44* matrix;
  } maps[] = {{kLocal2ShadowMap0, pWorld2ShadowMap[0]},
              {kLocal2ShadowMap1, pWorld2ShadowMap[1]},
              {kLocal2LightMap0, pWorld2LightMap[0]},
              {kLocal2LightMap1, pWorld2LightMap[1]}};
  // A map whose matrix was never set is skipped, so not every course has to supply all four.
  for (const auto& map : maps) {
    if (map.matrix != nullptr) cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, map.id), *map.matrix);
  }
  const int32_t axis = slot(vt, kLocalAxis);
  if (axis >= 0) {
    const _sSerial::_sMatrix34 m = worldView(camera, world);
    // The second column of the matrix is the model's local Y axis in view space; its x and y are
    // the direction in which that axis runs on screen.
    float a = m.m[0][1];
    float b = m.m[1][1];
    const float length2 = a * a + b * b;
    // Looking straight along the axis leaves no direction to normalise. The fixed (0, -1) avoids a
    // division by zero.
    if (length2 > 0.0f) {
      const float l = std::sqrt(length2);
      a /= l;
      b /= l;
    } else {
      a = 0.0f;
      b = -1.0f;
    }
    // The unit direction and its perpendicular: a column of (3, 4) becomes (0.6, 0.8, 0.8, -0.6).
    cProgramEnv::set(cProgramEnv::kVERTEX, axis, a, b, b, -a);
  }
  const int32_t posOffset = slot(vt, kPosOffset);
  if (posOffset >= 0) {
    const _sSerial::_sVector2d uv = model->getUVOffset(0);
    // The model's first UV offset serves as a position here: its two values go to x and z, and y
    // stays 0.
    cProgramEnv::set(cProgramEnv::kVERTEX, posOffset, uv.x, 0.0f, uv.y, 0.0f);
  }
  // 17, 18.
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  loadColorMask(this, shaderState);
  shaderState->loadAlphaBlendState(state, model, isEnableForcedWriteDepth);
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
}

// A shorter form of onRenderShape, without road maps, scroll, environment or shadow matrices, and
// with depth writing off during the draw.
void cCourseShader::onRenderShape_bgSky() {
  sShape shape;
  if (!beginShape(shape)) return;
  _sSerial::_sState* state = shape.state;
  const cShaderState* shaderState = shape.shaderState;
  const _sShaderConstantTable* vt = shape.vertex;
  loadPixelProgram(shape.shader);
  loadVertexProgram(shape.shader);
  if (slot(vt, kCameraPos) >= 0) loadScattering(vt);
  loadUVAnime(vt, state);
  loadModelMatrices(shape);
  _sModel* model = shape.model;
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  loadColorMask(this, shaderState);
  shaderState->loadAlphaBlendState(state, model, isEnableForcedWriteDepth);
  // The sky lies behind everything and writes no depth; the pass keeps its own switch.
  bool writeDepth = false;
  _sRender::getEnableWriteDepth(&writeDepth);
  // Comes after loadAlphaBlendState, so that this setting has the last word before the draw. The
  // saved value is put back afterwards, or later shapes would lose their depth writes too.
  _sRender::setEnableWriteDepth(false);
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
  _sRender::setEnableWriteDepth(writeDepth);
}

// Avoids repeated uploads for runs of shapes from one model. This works because vertex constants
// keep their values between draws, so anything that changes them must either change the model or
// the vertex program, or go through resetStatus.
void cCourseShader::onRenderShape_bgV() {
  sShape shape;
  if (!currentShape(shape, true, true)) return;
  _sSerial::_sState* state = shape.state;
  _sModel* model = shape.model;
  const cShaderState* shaderState = shape.shaderState;
  ++s_ulCallNumber;
  const _sShader* shader = shape.shader;
  const _sShaderConstantTable* vt = shape.vertex;
  // 1, 2.
  loadShapeState(shape);
  // Depends on the material, not the model, so it stands outside the upload check below.
  loadUVAnime(vt, state);
  loadPixelProgram(shader);
  bool loaded = false;
  // A changed program forces the uploads even for the same model, as another shader's callback may
  // have drawn in between.
  if (shader->getVertexShader() != _sShaderManager::getCurrentVertexShader()) {
    loadVertexProgram(shader);
    loaded = true;
  }
  // 3. The "bgV" programs declare the whole set: seven uploads for a new model, none else.
  const bool newModel = model != s_pmBackup;
  if (newModel) {
    s_pmBackup = model;
    ++s_ulModelNumber;
  }
  if (newModel || loaded) {
    loadScattering(vt);
    // Register 0 is written directly instead of being looked up: the "bgV" vertex programs must
    // keep mtxWorldViewProj there.
    cProgramEnv::setRows(cProgramEnv::kVERTEX, 0, cRenderer::s_m4WorldViewProj);
    cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kMtxWorld), *model->getWorldMatrix());
  }
  // 4.
  loadColorMask(this, shaderState);
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  shaderState->loadAlphaBlendState(state, model, isEnableForcedWriteDepth);
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
}

// Reports each listed sampler that the pixel program has but the material leaves empty. It changes
// nothing in the material; "courseError" is exempt.
void cCourseShader::dumpLackedState(_sSerial::_sState* state) {
  if (state == nullptr || std::strcmp(state->shaderName.getText(), "courseError") == 0) return;
  const cShaderState* shaderState = cShaderState::getShaderState(state);
  const _sShaderConstantTable* pixel = pixelTable(state->shader);
  const char* shaderName = state->shader != nullptr ? state->shader->getName() : "";
  for (const char* sampler : kCheckedSamplers) {
    const int32_t unit = samplerUnit(pixel, sampler);
    if (unit < 0) continue;
    // With no shader state at all, every listed sampler the program has counts as missing.
    if (shaderState != nullptr && shaderState->getTexture(static_cast<uint32_t>(unit)) != nullptr) continue;
    // The message counts textures from 1, so unit 0 is printed as the first.
    cRenderer::outputDebugString(
        "cCourseShader::dumpLackedState: マテリアル[%s] に %d 枚目のテクスチャ (%s) がない [%s]\n", state->getName(),
        unit + 1, sampler, shaderName);
  }
}
