// The shadow-map shader driver.
#include "game/renderer/ShadowMapShader.h"

#include <cstring>

#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "game/renderer/ProgramEnv.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriver_local.h"

using namespace shader_driver;

namespace {

// These values link the parameter names in kVertexParams to the slot lookups in onRenderShape.
enum : uint32_t {
  kMtxWorldViewProj = 0,
  kVertexBlend = 1,
};
const iShaderDriver::sParam kVertexParams[] = {{"mtxWorldViewProj", kMtxWorldViewProj}, {"aVertexBlend", kVertexBlend}};

}  // namespace

namespace shader_driver {

// Sends nothing for a negative register, a model without vertex blending or a missing matrix list.
void uploadBlendMatrices(const _sModel* model, int32_t reg, uint32_t declared) {
  if (reg < 0 || model == nullptr || !model->isVertexBlendModel()) return;
  const auto* blend = static_cast<const _sVertexBlendModel*>(model);
  const _sSerial::_sMatrix34* list = blend->getVertexBlendMtxList();
  if (list == nullptr) return;
  uint64_t n = static_cast<uint64_t>(blend->getVertexBlendMtxNumber()) * 3u;
  // The array size declared by the program limits the rows: 30 matrices need 90, but a program
  // that declares 72 gets the first 24 matrices. The product is taken in 64 bits so that a large
  // count cannot wrap past this test.
  if (n > declared) n = declared;
  if (n > cProgramEnv::kRegisterCount) n = cProgramEnv::kRegisterCount;
  // Each matrix is its three rows of four floats: the rows follow each other in memory.
  cProgramEnv::set(cProgramEnv::kVERTEX, reg, static_cast<uint32_t>(n), &list[0].m[0][0]);
}

}  // namespace shader_driver

const std::vector<iShaderDriver::sMaterialType>& cShadowMapShader::getMaterialTypes() {
  static const std::vector<sMaterialType> kTypes = {
      {"shadowMap", "shadowMap", "vd_P", kDefault, 0},
      {"shadowMapOT", "shadowMapOT", "vd_PT", kDefault, 0},
      {"shadowMapOT2", "shadowMapOT2", "vd_PT2", kDefault, 0},
      {"shadowMapW2", "shadowMapW2", "vd_PW2", kDefault, 0},
  };
  return kTypes;
}

void cShadowMapShader::compile(bool /*force*/) {
  writeStates.clear();
  std::vector<sSource> sources;
  for (const sMaterialType& type : getMaterialTypes()) sources.push_back(makeSource(type));
  addShaders("./data/V5SHADER/shadowMap_v.fx", "./data/V5SHADER/shadowMap_p.fx", "./data/V5SHADER/", sources, nullptr,
             static_cast<CGprofile>(0), static_cast<CGprofile>(0), false, false);
  // The 2 is the length of kVertexParams and has to change with it.
  assignShaderConstID(kVertexParams, 2, nullptr, 0);
}

const char* cShadowMapShader::getSamplerName(_sScene::TEXTURE_TYPE type) const {
  return type == _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING || type == _sScene::kTEXTURE_TYPE_EX0 ? "s2BaseMap" : nullptr;
}

// Installs the draw callback, then has the shader state built, and only afterwards empties its
// texture array. That last step spares the two alpha-tested types, whose names are compared
// exactly.
void cShadowMapShader::updateMaterial(_sSerial::_sState* state, const tShaderOptions* /*options*/) {
  if (state == nullptr) return;
  state->callBack = &cShadowMapShader::onRenderShape;
  state->callBackArg = state;
  // onRenderShape submits the display list itself.
  state->renderFlags |= _sSerial::_sState::kRENDERFLAG_CALLBACK_ONLY;
  updateShaderState(state, nullptr, 0);
  const char* name = state->shaderName.getText();
  if (std::strcmp(name, "shadowMapOT2") != 0 && std::strcmp(name, "shadowMapOT") != 0) {
    if (cShaderState* shaderState = cShaderState::getShaderState(state)) shaderState->clearTextureArray();
  }
}

// Draws the shape being rendered at the moment, or nothing if there is none. The shape state and
// programs are loaded first, then the constants, and the display list goes last because it draws
// with all of them.
void cShadowMapShader::onRenderShape(void* /*data*/) {
  sShape shape;
  if (!currentShape(shape, false, false)) return;
  _sSerial::_sState* state = shape.state;
  _sModel* model = shape.model;
  const cShaderState* shaderState = shape.shaderState;
  // 1 to 4.
  loadShapeState(shape);
  loadPrograms(state->shader);
  // 5, 6.
  const _sShaderConstantTable* vt = vertexTable(state->shader);
  // Read from the renderer's shared matrix, which must already hold this model's transform when
  // the callback runs.
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, kMtxWorldViewProj), cRenderer::s_m4WorldViewProj);
  uploadBlendMatrices(model, slot(vt, kVertexBlend), slotRegisters(vt, kVertexBlend));
  // 7, 8: transparent casters never write depth here; the colour mask is the pass's.
  shaderState->loadAlphaBlendState(state, model, false);
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
}
