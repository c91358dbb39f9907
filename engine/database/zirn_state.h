// _sSerial::_sState: the material of a shape. Its fixed-function settings (fill type and alpha
// reference, depth test and bias, culling, blend equation and factors), lighting colours and
// terms, shader choice (a name and two description words), the textures it draws with (in
// texture-unit order, at most 16 drawn), and shader parameters. The database owns its states;
// shapes point at them; the shape header counts its shapes by their fillType.
//
// Besides the 28 streamed fields a state carries run-time members that are never stored: the
// bound shader, two draw callbacks with their arguments, an object a shader driver attaches,
// a flag word and the sort key. A stream older than the library's current version gets its
// constant colour from the emission (or opaque white under lighting model 3) after reading;
// the framework hands postDeserialize the stream's recorded version only when it verifies
// class tables, and otherwise the running version, which leaves old streams as stored.
//
// Both texture lists are weak: the state takes no reference on its textures.
#pragma once

#include <cstdint>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_resource.h"
#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_value_fields.h"

class _sShader;

namespace _sSerial {

class _sState : public _sResource {
  KORMELIN_CLASS(_sState, _sResource)

public:
  // Bit of renderFlags: the renderer only calls the two callbacks for this state.
  static constexpr uint32_t kRENDERFLAG_CALLBACK_ONLY = 0x2;

  // Stream members, in stream order.
  unsigned char fillType = 0;  // a _sScene::FILL_TYPE
  unsigned char alphaRef = 0;
  unsigned char depthTest = 1;  // 0: off
  signed char depthBias = 0;
  float depthBiasRate = 1.0f;
  float depthBiasSlope = 0.0f;
  unsigned char cullMode = 1;  // a _sScene::CULL_MODE
  unsigned char lightingModel = 1;
  unsigned char maxInfluence = 0;
  unsigned char uvSet = 0;
  unsigned char blendMode = 0;  // a _sScene::BLEND_MODE
  unsigned char blendSrc = 4;   // a _sScene::BLEND_FACTOR
  unsigned char blendDst = 5;
  float shininess = 20.0f;
  unsigned char opacity = 255;  // 255: opaque
  _sColor8 ambient = {0xFFC0C0C0u};
  _sColor8 diffuse = {0xFFFFFFFFu};
  _sColor8 specular = {0xFFFFFFFFu};
  _sColor8 emission = {0xFF000000u};
  _sColor8 constant = {0xFFFFFFFFu};
  unsigned long shaderDesc = 0;  // picks a shader when none has shaderName
  unsigned long extraShaderDesc = 0;
  kormelin::String shaderName;
  kormelin::ObjectVector<_sTexture, false> texture;     // drawn, unit i from entry i
  kormelin::ObjectVector<_sTexture, false> textureRef;  // kept, stored and copied only
  _sVector4d shaderParameter0 = {0, 0, 0, 0};
  _sVector4d shaderParameter1 = {0, 0, 0, 0};
  kormelin::Vector<_sParameter> userParameter;

  // The defaults here are the fields' own; postCreate overwrites some (opacity 255, ambient
  // 0xFFC0C0C0, emission 0xFF000000).
  KORMELIN_FIELDS((VALUE, fillType, "u8", 0), (VALUE, alphaRef, "u8", 0), (VALUE, depthTest, "u8", 0, 1),
                  (VALUE, depthBias, "s8", 0), (VALUE, depthBiasRate, "f32", 0, 1.0f),
                  (VALUE, depthBiasSlope, "f32", 0, 0.0f), (VALUE, cullMode, "u8", 0, 1),
                  (VALUE, lightingModel, "u8", 0, 1), (VALUE, maxInfluence, "u8", 0), (VALUE, uvSet, "u8", 0),
                  (VALUE, blendMode, "u8", 0), (VALUE, blendSrc, "u8", 0, 4), (VALUE, blendDst, "u8", 0, 5),
                  (VALUE, shininess, "f32", 0, 20.0f), (VALUE, opacity, "u8", 0, 1),
                  (VALUE, ambient, "_sColor8", 0, 0xFFFFFFFFu), (VALUE, diffuse, "_sColor8", 0, 0xFFFFFFFFu),
                  (VALUE, specular, "_sColor8", 0, 0xFFFFFFFFu), (VALUE, emission, "_sColor8", 0, 0x00000000u),
                  (VALUE, constant, "_sColor8", 0, 0xFFFFFFFFu), (VALUE, shaderDesc, "u32", 1),
                  (VALUE, extraShaderDesc, "u32", 1), (VALUE, shaderName, "kormelin::String", 1),
                  (REF_ARRAY, texture, 0), (REF_ARRAY, textureRef, 0), (VALUE, shaderParameter0, "_sVector4d", 0),
                  (VALUE, shaderParameter1, "_sVector4d", 0), (ARRAY, userParameter, "_sParameter", 0))

public:
  using CallBack = void (*)(void*);

  // Run-time members, clear after creation.
  _sShader* shader = nullptr;   // null: the shader manager's shader for description 2
  CallBack callBack = nullptr;  // before the state's geometry is drawn
  void* callBackArg = nullptr;
  CallBack postCallBack = nullptr;  // after it
  void* postCallBackArg = nullptr;
  void* driverObject = nullptr;  // the attaching layer's; never copied or freed here
  uint32_t renderFlags = 0;
  int32_t sortKey = 0;  // the bytes of fullName summed as signed 8-bit values

  // The creation defaults the field defaults do not give, and clear run-time members.
  void postCreate() override;
  // Upgrades a state of an older stream (0x20050222 to 0x20061116): constant = emission, or
  // opaque white under lighting model 3. Computes sortKey. Always true.
  bool postDeserialize(int version) override;
  // From a source state: shader, callbacks with their arguments, renderFlags. Anything else
  // as a source changes nothing.
  void userCopy(const kormelin::Object* source) override;

  // The texture count as its 8-bit users read it: 128 or more gives none.
  int getTextureNumber() const {
    const int8_t count = static_cast<int8_t>(static_cast<uint8_t>(texture._size));
    return count > 0 ? count : 0;
  }
  _sTexture* getTexture(int i) const { return texture[i]; }

  // Sum of the bytes of text up to its terminator, each as a signed 8-bit value.
  static int32_t computeSortKey(const char* text);
};

}  // namespace _sSerial
