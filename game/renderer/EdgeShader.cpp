// The edge shader driver.
#include "game/renderer/EdgeShader.h"

#include <cmath>

#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "engine/shader/opengl/zirn_vertex_declaration_gl.h"
#include "engine/shader/zirn_vertex_declaration_base.h"
#include "game/renderer/ProgramEnv.h"
#include "game/renderer/ShaderDriver_local.h"

using namespace shader_driver;

namespace {

// Registers the variants of the outline program and draws each outline shape from a state
// callback. compile rebuilds the vertex declaration and the shaders, then ties the parameter names
// to the ids below, which onRenderShape turns into registers of the current shader through slot.
// updateMaterial stores the static _onRenderShape and the driver itself in a state; when the
// callback runs, onRenderShape loads the stroke map, programs, depth bias, constants and blending,
// and draws the current display list last.
enum : uint32_t {
  kMtxWorldViewProj = 0,
  kCameraPos = 1,
  kLocalCameraPos = 2,
  kObjectCenter = 3,
  kVertexBlend = 4,
};
enum : uint32_t {
  kAlphaScale = 0,
};
const iShaderDriver::sParam kVertexParams[] = {{"mtxWorldViewProj", kMtxWorldViewProj},
                                               {"f4CameraPos", kCameraPos},
                                               {"f3LocalCameraPos", kLocalCameraPos},
                                               {"f4ObjectCenter", kObjectCenter},
                                               {"aVertexBlend", kVertexBlend}};
const iShaderDriver::sParam kPixelParams[] = {{"g_h4AlphaScale", kAlphaScale}};

// Position, normal, binormal, tangent, two texture coordinates of three floats, two of four
// bytes, the blend weights and the colour, 88 bytes a vertex.
const ZIRNVERTEXDECL kElements[cEdgeShader::kVertexElementCount] = {
    {0, 2, 0, 0},  {12, 2, 0, 3}, {24, 2, 0, 7}, {36, 2, 0, 6},  {48, 2, 0, 5},  {60, 2, 0, 5},
    {72, 5, 0, 5}, {76, 5, 0, 5}, {80, 5, 0, 1}, {84, 5, 0, 10}, ZIRNDECL_END(),
};

// The camera in the model's space: -(R^-1 t) of the model-view, the identity standing in for a
// singular R.
_sSerial::_sVector3d localCamera(const _sSerial::_sMatrix34& m) {
  // The eye is the point that the model-view takes to zero, so it is the translation column of the
  // inverse: with R the identity and t = (0, 0, -5) the result is (0, 0, 5).
  const _sSerial::_sMatrix44 inverse = inverseOfView(m);
  return {inverse.m[0][3], inverse.m[1][3], inverse.m[2][3]};
}

}  // namespace

// Inside a destructor the virtual call resolves to this class's own destroy.
cEdgeShader::~cEdgeShader() { destroy(); }

const std::vector<iShaderDriver::sMaterialType>& cEdgeShader::getMaterialTypes() {
  static const WS kEdge = ws(true, false, false);
  static const std::vector<sMaterialType> kTypes = {
      {"edge", "edge", "vd_PBCT2W4", kEdge, 0},   {"edgeW2", "edgeW2", "vd_PBCT2W4", kEdge, 0},
      {"edgeE", "edgeE", "vd_PBCT2W4", kEdge, 0}, {"edgeEW2", "edgeEW2", "vd_PBCT2W4", kEdge, 0},
      {"edgeS", "edgeS", "vd_PBCT2W4", kEdge, 0}, {"edgeSW2", "edgeSW2", "vd_PBCT2W4", kEdge, 0},
      {"edgeF", "edgeF", "vd_PBCT2W4", kEdge, 0}, {"edgeFW2", "edgeFW2", "vd_PBCT2W4", kEdge, 0},
  };
  return kTypes;
}

const ZIRNVERTEXDECL* cEdgeShader::getVertexElements() { return kElements; }

// The declaration goes before the base it was built from. The null pointers make a second call
// harmless, which matters because both compile and the destructor come through here.
void cEdgeShader::destroy() {
  delete pVertexDeclaration;
  pVertexDeclaration = nullptr;
  delete pVertexDeclarationBase;
  pVertexDeclarationBase = nullptr;
}

// Every call rebuilds, whatever the argument. The old declaration pair is deleted first, so a
// pointer taken from getVertexDeclaration must be fetched again afterwards.
void cEdgeShader::compile(bool /*force*/) {
  writeStates.clear();
  destroy();
  // The stride has to match the element table: the last element starts at byte 84 and takes 4,
  // hence 88.
  pVertexDeclarationBase = new _sVertexDeclarationBase("vd_edge", kElements, kVertexStride);
  pVertexDeclaration = new _sVertexDeclaration(pVertexDeclarationBase);
  std::vector<sSource> sources;
  for (const sMaterialType& type : getMaterialTypes()) sources.push_back(makeSource(type));
  addShaders("./data/V5SHADER/edge_v.fx", "./data/V5SHADER/edge_p.fx", "./data/V5SHADER/", sources, nullptr,
             CG_PROFILE_VP40, static_cast<CGprofile>(0), false, false);
  // The counts are the lengths of the two tables, written by hand; a parameter added to a table
  // needs its count raised here too.
  assignShaderConstID(kVertexParams, 5, kPixelParams, 1);
}

void cEdgeShader::updateMaterial(_sSerial::_sState* state, const tShaderOptions* /*options*/) {
  if (state == nullptr) return;
  state->callBack = &cEdgeShader::_onRenderShape;
  state->callBackArg = this;
  state->renderFlags |= _sSerial::_sState::kRENDERFLAG_CALLBACK_ONLY;
  updateShaderState(state, nullptr, 0);
}

// The cast is unchecked: the argument must be the cEdgeShader that updateMaterial stored in
// callBackArg, so the driver has to outlive the states that point to it.
void cEdgeShader::_onRenderShape(void* driver) {
  if (driver != nullptr) static_cast<cEdgeShader*>(driver)->onRenderShape();
}

void cEdgeShader::onRenderShape() {
  sShape shape;
  // The pointers taken from the shape below are used without further tests, except the camera,
  // which may be null.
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
  _sRender::loadTexture(0, pStrokeMap);
  loadPrograms(shader);
  // 2. The driver's own bias over the material's, not scaled by a rate.
  _sRender::applyDepthBias(slDepthBias, fDepthSlopeBias);
  // 3.
  const _sSerial::_sMatrix34 m = worldView(camera, world);
  _sSerial::_sMatrix44 p;
  p.setMul(camera != nullptr ? camera->mtxProjection : _sSerial::_sMatrix44::unit, m);
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kMtxWorldViewProj), p);
  // 4, 5.
  const _sSerial::_sVector3d local = localCamera(m);
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kLocalCameraPos), local.x, local.y, local.z, 1.0f);
  const _sSerial::_sVector3d eye = camera != nullptr ? camera->vPosition : _sSerial::_sVector3d{0.0f, 0.0f, 0.0f};
  cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, kCameraPos), eye.x, eye.y, eye.z, 0.0f);
  // 6. Thinner with distance, never below the minimum.
  const int32_t centre = slot(vt, kObjectCenter);
  if (centre >= 0) {
    // Column 3 of p is the model's origin in clip space; dividing by cw gives its position on the
    // screen.
    const float cx = p.m[0][3], cy = p.m[1][3], cw = p.m[3][3];
    const float dx = world.m[0][3] - eye.x, dy = world.m[1][3] - eye.y, dz = world.m[2][3] - eye.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With the default settings a distance of 2 gives 0.005 and 3.5 reaches the minimum of 0.0035;
    // at 10 the formula yields -0.003, which the next line replaces by the minimum.
    float thickness = fLineThickness - d * fLineThicknessScale;
    // Written as a negated comparison so that a NaN also ends at the minimum.
    if (!(thickness > fLineThicknessMin)) thickness = fLineThicknessMin;
    const float aspect = camera != nullptr ? camera->fAspect : 1.0f;
    cProgramEnv::set(cProgramEnv::kVERTEX, centre, cx / cw, cy / cw, thickness, thickness * aspect);
  }
  // 7, 8.
  uploadBlendMatrices(model, slot(vt, kVertexBlend), slotRegisters(vt, kVertexBlend));
  cProgramEnv::set(cProgramEnv::kPIXEL, slot(pt, kAlphaScale), model->getTransparency(), 0.0f, 0.0f, 0.0f);
  // 9. Forced depth writes of a blending outline cut its clear pixels by punch-through.
  loadColorMask(this, shaderState);
  shaderState->loadAlphaBlendState(state, model, isEnableForcedWriteDepth);
  // Read back from the renderer after loadAlphaBlendState, so the test sees the blending in effect
  // for this draw.
  bool blending = false;
  _sRender::getEnableAlphaBlend(&blending);
  if (isEnableForcedWriteDepth && blending) _sRender::setEnablePunchThrough(true, 51);
  // 10.
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
}
