// _sAttribute: the render attribute of one immediate primitive: texture, transform mode, alpha
// blending and test, blend preset, culling, colour, vertex format, shader, sort group, depth
// bias, and an optional callback that draws instead of the engine. Queuing a primitive copies
// its attribute into the per-frame attribute array (_sPrimitive); executing the packet applies
// the copy to the GL state (exec) and draws the vertices.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_scene.h"

class _sShader;
namespace _sSerial {
class _sTexture;
class _sState;
}  // namespace _sSerial

class _sAttribute {
public:
  // The five blend presets (loadBlendMode); any other value leaves the blend state alone.
  enum BlendModeType : int32_t {
    kBLENDMODE_ALPHA = 0,          // source alpha over inverse source alpha
    kBLENDMODE_ADDITIVE = 1,       // source alpha onto the destination
    kBLENDMODE_MULTIPLY = 2,       // destination times the source colour
    kBLENDMODE_INVERSE = 3,        // inverse of the destination colour
    kBLENDMODE_INVERSE_ALPHA = 4,  // inverse of the destination over the source alpha
  };
  static constexpr int32_t kBlendModeCount = 5;
  // What a blend preset sets: the blend equation and the two factors.
  struct BlendPreset {
    _sScene::BLEND_MODE mode;
    _sScene::BLEND_FACTOR src;
    _sScene::BLEND_FACTOR dst;
  };
  // The preset of that number (loadBlendMode's table); null for any other number.
  static const BlendPreset* getBlendPreset(uint32_t preset);

  _sSerial::_sTexture* pTexture;  // unit 0; null switches texturing off there
  uint32_t ulMatrixMode;          // 0 camera, 1 2D screen, 2 unprojected Z world, 3 unprojected Z view
  bool bEnableAlphaBlend;         // also turns depth writes off
  bool bEnablePunchThrough;       // alpha test
  BlendModeType uBlendMode;
  _sScene::CULL_MODE ulCullMode;
  uint32_t uColor;          // 0xAARRGGBB
  uint32_t ulVertexFormat;  // the immediate vertex-format flag word
  _sShader* pShader;
  uint32_t ulThresholdNumber;  // alpha-test reference 0 to 255
  uint16_t usSortGroup;
  int8_t scDepthBias;
  _sSerial::_sState* pState;  // for the application's own passes; the engine never reads it
  // When set, executing the packet calls it with pUserData and draws nothing else. A 32-bit
  // value passes, so the application keys its data by number, never by pointer.
  void (*pCallback)(uint32_t);
  uint32_t pUserData;

  // Every field to its default: no texture, camera transform, blending and test off, preset 0,
  // no culling, opaque white, format 0, no shader, threshold 0, group 0, bias 0, no state or
  // callback.
  void initialize();
  // Applies the whole attribute: textures, fog off, transform, alpha, blend preset, depth bias,
  // culling, UV animation off, shader.
  void exec();
  void loadTransformMatrix();
  void loadAlphaBlend();
  void loadBlendMode();
  // Depth bias, cull mode and the UV animation reset.
  void loadState();
  // The default shader of a vertex-format word (null when the manager has none), kept in
  // pShader and returned.
  _sShader* updateShader(uint32_t format);
  // Binds the default shader of the format without keeping it.
  void loadShader(uint32_t format);

  // The vertex-layout key of the default shader: 0x2, plus 0x100 for a normal, 0x400 for a
  // colour, 0x10000 for texture set 0; no other bit counts.
  static uint32_t getShaderKey(uint32_t format);
};
