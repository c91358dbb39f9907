// _sRenderModel: draws the shapes of queued models (static members only). A scene manager sets
// a model's fog, blend matrices, transforms, camera and lights here, then calls drawShapeOnes
// for each shape: the state's render settings, UV animation, material and shader, then its
// display list, with the model's and the state's callbacks around the draw. Everything the
// programs read goes into the engine constant block, which the shader upload sends.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"

class _sModel;
class _sVertexBlendModel;
namespace _sSerial {
class _sState;
class _sDisplayList;
}  // namespace _sSerial

class _sRenderModel {
public:
  // The shader of states that resolved none: the manager's shader for this vertex layout.
  static constexpr uint32_t kDefaultShaderDesc = 0x2;

  // index: the shape's index within the model; -1 consults no handlers.
  static void drawShapeOnes(const _sModel* model, const _sSerial::_sState* state,
                            const _sSerial::_sDisplayList* displayList, long index);
  static void setMaterial(const _sSerial::_sState* state, const _sModel* model, long index);
  static void setMaterialEmission(const _sSerial::_sState* state, const _sModel* model, long index);
  static void setMaterialConstant(const _sSerial::_sState* state, const _sModel* model, long index);
  static void setMaterialAmbient(const _sSerial::_sState* state, const _sModel* model, long index);
  static void setMaterialDiffuse(const _sSerial::_sState* state, const _sModel* model, long index);
  static void setMaterialSpecular(const _sSerial::_sState* state, const _sModel* model, long index);
  static void setOpacity(const _sSerial::_sState* state, const _sModel* model, long index);
  static void setUVAnim(const _sSerial::_sState* state, const _sModel* model, long index);
  static void setUVAnim(const _sSerial::_sVector2d& scale, const _sSerial::_sVector2d& offset, unsigned long layer);
  static void execShader(const _sSerial::_sState* state);
  static void setMatrix(const _sSerial::_sMatrix34& world, const _sSerial::_sMatrix34& view,
                        const _sSerial::_sMatrix44& projection);
  static void setCamera(const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& direction);
  static void setLight(_sModel* model);
  static void setFog(_sModel* model, float offset, float scale);
  static void setVertexBlend(_sVertexBlendModel* model);
};
