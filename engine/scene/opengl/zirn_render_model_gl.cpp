// Model rendering: the constant block's camera, lights, material, opacity, UV animation, fog
// and blend matrices of one model and its shapes, and the draw of one shape.
#include "engine/scene/opengl/zirn_render_model_gl.h"

#include <cmath>

#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/zirn_shader_manager_base.h"

using _sSerial::_sColor8;
using _sSerial::_sVector2d;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

namespace {

constexpr float kByte = 1.0f / 255.0f;

// A state's colour: alpha 0. A handler's colour: its own alpha.
_sVector4d stateColour(const _sColor8& c) { return {c.getRed() * kByte, c.getGreen() * kByte, c.getBlue() * kByte, 0.0f}; }
_sVector4d handlerColour(const _sColor8& c) {
  return {c.getRed() * kByte, c.getGreen() * kByte, c.getBlue() * kByte, c.getAlpha() * kByte};
}

// A handler index the model's tables hold (the shape index may pass them).
bool usesHandler(const _sModel* model, uint32_t flag, long index) {
  // Decides whether a handler value may be read. A null model, a missing flag or an index outside
  // the table gives false, and the caller falls back to the state's own value. The sign is tested
  // before the cast, which would turn a negative index into a huge one.
  return model != nullptr && (model->getFlags() & flag) != 0 && index >= 0 &&
         static_cast<size_t>(index) < model->getColorHandlerNumber();
}

using HandlerColour = const _sColor8& (_sModel::*)(long) const;

// One routine serves all the material colours: the caller passes the flag and the getter that
// belong together. A valid handler replaces the state's colour instead of mixing with it.
_sVector4d materialColour(const _sColor8& own, const _sModel* model, uint32_t flag, HandlerColour handler,
                          long index) {
  _sVector4d c = usesHandler(model, flag, index) ? handlerColour((model->*handler)(index)) : stateColour(own);
  // The filter applies to either source but only to red, green and blue; alpha passes through. A
  // red of 128 under a filter red of 128 gives about 0.502 * 0.502 = 0.252.
  if (model != nullptr && (model->getFlags() & _sModel::kFLAG_FILTER_COLOR) != 0) {
    const _sColor8& f = model->getFilterColor();
    c.x *= f.getRed() * kByte;
    c.y *= f.getGreen() * kByte;
    c.z *= f.getBlue() * kByte;
  }
  return c;
}

// The vector must not be zero, since its length is the divisor.
_sVector3d normalised(const _sVector3d& v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / len, v.y / len, v.z / len};
}

}  // namespace

void _sRenderModel::setMaterialEmission(const _sSerial::_sState* state, const _sModel* model, long index) {
  _sRender::getShaderConstant().vConstantColor = materialColour(state->emission, model, _sModel::kFLAG_EMISSION_HANDLER,
                                                                &_sModel::getEmissionColorByHandler, index);
}

void _sRenderModel::setMaterialConstant(const _sSerial::_sState* state, const _sModel* model, long index) {
  _sRender::getShaderConstant().vConstantColor = materialColour(state->constant, model, _sModel::kFLAG_CONSTANT_HANDLER,
                                                                &_sModel::getConstantColorByHandler, index);
}

// State must not be null, but the model may be: the state's colour is then used unfiltered. The
// same holds for diffuse and specular below.
void _sRenderModel::setMaterialAmbient(const _sSerial::_sState* state, const _sModel* model, long index) {
  _sRender::getShaderConstant().vMaterialAmbient = materialColour(state->ambient, model, _sModel::kFLAG_AMBIENT_HANDLER,
                                                                  &_sModel::getAmbientColorByHandler, index);
}

void _sRenderModel::setMaterialDiffuse(const _sSerial::_sState* state, const _sModel* model, long index) {
  _sRender::getShaderConstant().vMaterialDiffuse = materialColour(state->diffuse, model, _sModel::kFLAG_DIFFUSE_HANDLER,
                                                                  &_sModel::getDiffuseColorByHandler, index);
}

void _sRenderModel::setMaterialSpecular(const _sSerial::_sState* state, const _sModel* model, long index) {
  _sRender::getShaderConstant().vMaterialSpecular = materialColour(
      state->specular, model, _sModel::kFLAG_SPECULAR_HANDLER, &_sModel::getSpecularColorByHandler, index);
}

// Fills the constant block's material from one state. Index is the shape's number and selects the
// handler entry for colours and opacity alike.
void _sRenderModel::setMaterial(const _sSerial::_sState* state, const _sModel* model, long index) {
  setMaterialEmission(state, model, index);
  setMaterialConstant(state, model, index);
  setMaterialAmbient(state, model, index);
  setMaterialDiffuse(state, model, index);
  setMaterialSpecular(state, model, index);
  _sRender::getShaderConstant().fShininess = state->shininess;
  setOpacity(state, model, index);
}

void _sRenderModel::setOpacity(const _sSerial::_sState* state, const _sModel* model, long index) {
  float opacity = state->opacity / 255.0f;
  if (model != nullptr && (model->getFlags() & _sModel::kFLAG_FORCED_ALPHA) != 0) opacity *= model->getTransparency();
  if (usesHandler(model, _sModel::kFLAG_ALPHA_HANDLER, index)) opacity = model->getAlphaByHandler(index) / 255.0f;
  _sRender::getShaderConstant().fOpacity = opacity;
}

void _sRenderModel::setUVAnim(const _sVector2d& scale, const _sVector2d& offset, unsigned long layer) {
  // A layer beyond the block's stages is ignored, which keeps the writes inside the arrays.
  if (layer >= static_cast<unsigned long>(_sShaderConstant::kStages)) return;
  _sShaderConstant& k = _sRender::getShaderConstant();
  k.aAnimUVScale[layer] = {scale.x, scale.y, 0.0f, 0.0f};
  k.aAnimUVOffset[layer] = {offset.x, offset.y, 0.0f, 0.0f};
}

// Builds scale and offset for the first two UV sets. The scale comes straight from the model; the
// offset is the model's own plus those of the handlers bound to the shape's textures. Unlike the
// material setters, this needs a model that is not null.
void _sRenderModel::setUVAnim(const _sSerial::_sState* state, const _sModel* model, long index) {
  for (unsigned char layer = 0; layer < 2; ++layer) {
    const _sVector2d scale = model->getUVScale(layer);
    _sVector2d offset = model->getUVOffset(layer);
    const _sSerial::_sShapeHeader* header = model->getShapeHeader();
    if ((model->getFlags() & _sModel::kFLAG_UV_HANDLER) != 0 && header != nullptr && index >= 0 &&
        static_cast<uint32_t>(index) < header->uvHandlerList.size()) {
      // A row belongs to one shape and is indexed by texture, and each entry is a handler number.
      const _sSerial::_sUVHandlerArray& row = header->uvHandlerList[static_cast<uint32_t>(index)];
      const int32_t textures = state->getTextureNumber();
      for (int32_t j = 0; j < textures; ++j) {
        const _sSerial::_sTexture* texture = state->getTexture(j);
        // Only textures that read this UV set contribute to its offset.
        if (texture == nullptr || texture->uvSetIndex != layer) continue;
        // The row may be shorter than the state's texture list; textures beyond its end have no
        // handler.
        if (static_cast<uint32_t>(j) >= row.size()) continue;
        const int32_t id = row[static_cast<uint32_t>(j)];
        // Entries that are negative or beyond the model's handler table add nothing.
        if (id < 0 || static_cast<size_t>(id) >= model->getUVHandlerNumber()) continue;
        const _sVector2d& add = model->getUVOffsetByHandler(id);
        // Offsets accumulate: a model offset of 0.1 and a handler's 0.25 give 0.35, and two
        // textures on the same set add both of their handlers.
        offset.x += add.x;
        offset.y += add.y;
      }
    }
    setUVAnim(scale, offset, layer);
  }
}

// Reads the state unchecked, so drawShapeOnes calls it only when the state is not null. A state
// without a shader gets the default description.
void _sRenderModel::execShader(const _sSerial::_sState* state) {
  _sRender::getShaderConstant().ulMaxInfluence = state->maxInfluence;
  if (state->shader != nullptr) {
    _sRender::loadShader(state->shader, 0);
    return;
  }
  _sRender::loadShader(static_cast<unsigned long>(kDefaultShaderDesc), 0);
}

// Draws one shape between nested hooks: model precall, state callback, draw, state post callback,
// model postcall. The model must not be null; the state may be, in which case only the model's
// hooks run.
void _sRenderModel::drawShapeOnes(const _sModel* model, const _sSerial::_sState* state,
                                  const _sSerial::_sDisplayList* displayList, long index) {
  // 1.
  _sRender::setCurrentModel(const_cast<_sModel*>(model));
  _sRender::setCurrentState(const_cast<_sSerial::_sState*>(state));
  _sRender::setCurrentDisplayList(const_cast<_sSerial::_sDisplayList*>(displayList));
  _sRender::setCurrentStateIndex(static_cast<int32_t>(index));
  // Skipping leaves out the state setup and the draw, while the hooks still run, so a callback can
  // do the drawing itself. The null test must come first, as the next test reads the state.
  const bool skip = state == nullptr || (state->renderFlags & _sSerial::_sState::kRENDERFLAG_CALLBACK_ONLY) != 0 ||
                    (model->getFlags() & _sModel::kFLAG_USER_DRAW) != 0;
  // 2.
  if (!skip) {
    // State and material are loaded before the hooks, so a value that a hook changes is not
    // overwritten by this setup before the draw.
    _sRender::loadState(state, model);
    setUVAnim(state, model, index);
    setMaterial(state, model, index);
    execShader(state);
  }
  // 3, 4.
  model->precall();
  if (state != nullptr && state->callBack != nullptr) state->callBack(state->callBackArg);
  // 5.
  if (!skip) _sRender::loadDisplayList(displayList, nullptr);
  // 6, 7.
  if (state != nullptr && state->postCallBack != nullptr) state->postCallBack(state->postCallBackArg);
  // Reached on the skip path as well, so each precall is paired with a postcall.
  model->postcall();
  // 8.
  _sRender::setCurrentModel(nullptr);
  _sRender::setCurrentState(nullptr);
  _sRender::setCurrentDisplayList(nullptr);
}

// Has to precede setCamera and setLight, because both use the inverse world matrix computed here.
void _sRenderModel::setMatrix(const _sSerial::_sMatrix34& world, const _sSerial::_sMatrix34& view,
                              const _sSerial::_sMatrix44& projection) {
  _sRender::setMatrix(world, view, projection);
}

// Moves the camera into the model's own space, so lighting can be worked out without transforming
// each vertex to world space. It depends on the current inverse world matrix and has to be
// repeated when the world matrix changes.
void _sRenderModel::setCamera(const _sVector3d& position, const _sVector3d& direction) {
  _sShaderConstant& k = _sRender::getShaderConstant();
  const _sSerial::_sMatrix34& inverse = k.mtxWorldInverse;
  const _sVector3d p = inverse.transformPoint(position);
  k.vCameraPosition = {p.x, p.y, p.z, 1.0f};
  const _sVector3d d = normalised(inverse.transformVector(direction));
  // The direction is negated, so it points back towards the camera, and w = 0 marks it as a
  // direction where the position has 1.
  k.vCameraDirection = {-d.x, -d.y, -d.z, 0.0f};
}

void _sRenderModel::setLight(_sModel* model) {
  _sShaderConstant& k = _sRender::getShaderConstant();
  const _sLight::LightInfo& info = model->getLightInfo();
  uint32_t n = info.ucDirectionalNumber;
  // The number of lights is capped before it is used to index the slots and the block's light
  // arrays.
  if (n > _sLight::kMaxActive) n = _sLight::kMaxActive;
  // 1. The ambient light of the first listed light.
  const _sLight* first = n != 0 ? _sLight::get(info.ucSlot[0]) : nullptr;
  // With no light listed, or when the first one no longer exists, the ambient light is full white.
  if (first != nullptr) {
    k.vAmbientLight = {first->vAmbient[0], first->vAmbient[1], first->vAmbient[2], first->vAmbient[3]};
  } else {
    k.vAmbientLight = {1.0f, 1.0f, 1.0f, 1.0f};
  }
  // 2. A light terminated since the model was queued is passed over.
  for (uint32_t i = 0; i < n; ++i) {
    const _sLight* light = _sLight::get(info.ucSlot[i]);
    if (light == nullptr || light->getKind() != _sLight::kKIND_DIRECTIONAL) continue;
    // Turned round to point from the surface to the light: a light shining down along (0, -1, 0)
    // gives (0, 1, 0) under an identity world matrix.
    const _sVector3d toward = {-light->vDirection.x, -light->vDirection.y, -light->vDirection.z};
    // Normalised after the transform, because a scale in the world matrix changes the vector's
    // length.
    const _sVector3d d = normalised(k.mtxWorldInverse.transformVector(toward));
    k.aLightDirection[i] = {d.x, d.y, d.z, 1.0f};
    k.aLightDiffuse[i] = {light->vDiffuse[0], light->vDiffuse[1], light->vDiffuse[2], light->vDiffuse[3]};
    k.aLightSpecular[i] = {light->vSpecular[0], light->vSpecular[1], light->vSpecular[2], light->vSpecular[3]};
  }
  // 3.
  k.sLightNumber = static_cast<int32_t>(n);
}

void _sRenderModel::setFog(_sModel* model, float offset, float scale) {
  // A model that takes no fog leaves the block's offset and scale as they were; only the GL fog is
  // switched off.
  if (!model->isEnableUseFog()) {
    _sRender::setEnableFog(false);
    return;
  }
  _sShaderConstant& k = _sRender::getShaderConstant();
  k.fFogOffset = offset;
  k.fFogScale = scale;
  // Mode, density, range and colour are not passed in here: setEnableFog takes them from the
  // current scene manager.
  _sRender::setEnableFog(true);
}

void _sRenderModel::setVertexBlend(_sVertexBlendModel* model) {
  _sShaderConstant& k = _sRender::getShaderConstant();
  uint32_t count = model->getVertexBlendMtxNumber();
  const _sSerial::_sMatrix34* list = model->getVertexBlendMtxList();
  // A missing list counts as no matrices, so the loop below does not read through null.
  if (list == nullptr) count = 0;
  // The block holds 96 matrices.
  if (count > static_cast<uint32_t>(_sShaderConstant::kBlendMatrices)) count = _sShaderConstant::kBlendMatrices;
  // Entries past the count keep what an earlier model wrote, so only the first sBlendMatrixNumber
  // matrices are valid.
  for (uint32_t i = 0; i < count; ++i) k.aBlendMatrix[i] = list[i];
  k.sBlendMatrixNumber = static_cast<int32_t>(count);
}
