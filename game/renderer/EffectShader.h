// cEffectShader: the shader driver "effect" of effect materials (additive and blended sprites,
// shimmer, highlights, the YUV composer, light cones, smoke, road reflections, scrolling and
// custom-UV sprites, blinking sprites, the stencil borer and the depth-only material). 28
// material types from "effect_v.fx" and "effect_p.fx" in two groups (the second with the
// FP30 fragment profile). Model shapes draw through four shape callbacks chosen by the
// material's name; immediate primitives, whose states were attached with option 0 set (the
// shader presets), draw through the primitive callback, which reads the engine's render
// attribute of the primitive.
//
// s_pmWorld_Backup keeps the world matrix whose world-view-projection went up last, so runs of
// shapes of one model share one upload; every render pass forgets it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/renderer/ShaderDriver.h"

class _sCamera;
class _sModel;

class cEffectShader : public iShaderDriver {
public:
  static constexpr uint32_t kGroup1Count = 6;
  static constexpr uint32_t kGroup2Count = 22;
  enum CALLBACK_KIND : uint32_t {
    kCALLBACK_GENERAL = 0,
    kCALLBACK_BLINK = 1,
    kCALLBACK_CSTM = 2,
    kCALLBACK_BORER = 3,
  };
  struct sLight {
    _sSerial::_sVector3d position;
    _sSerial::_sVector3d direction;
    float intensity;
  };

  static const _sSerial::_sMatrix34* s_pmWorld_Backup;

  cEffectShader() : iShaderDriver("effect") {}
  ~cEffectShader() override = default;

  // Group 1 (default profiles), then group 2 (fragment profile 6149).
  static const std::vector<sMaterialType>& getMaterialTypes();

  void initialize() override { compile(false); }
  void destroy() override {}
  void compile(bool force) override;
  void updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) override;
  void resetStatus() override { s_pmWorld_Backup = nullptr; }
  const char* getSamplerName(_sScene::TEXTURE_TYPE type) const override;

  // Light 0 or 1; other indices are ignored.
  void setLight(unsigned long index, const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& direction,
                float intensity);
  const sLight& getLight(unsigned long index) const { return aLight[index & 1]; }

  void onRenderShape();
  void onRenderShape_Blink();
  void onRenderShape_Cstm();
  void onRenderShape_Borer();
  static void _onRenderShape(void* driver);
  static void _onRenderShape_Blink(void* driver);
  static void _onRenderShape_Cstm(void* driver);
  static void _onRenderShape_Borer(void* driver);
  // Before the engine draws an immediate primitive whose attribute carries an attached state.
  static void _onRenderPrimitive(void* driver);

private:
  // What the four shape callbacks begin with; false when there is nothing to draw.
  bool prologue();
  void renderPrimitive();
  // The material colour product with the alpha given.
  _sSerial::_sVector4d materialColor(float alpha) const;

  sLight aLight[2] = {};
  // The current shape, as the prologue took it.
  _sSerial::_sState* pState = nullptr;
  _sModel* pModel = nullptr;
  const _sShaderConstantTable* pVertexTable = nullptr;
  const _sCamera* pCamera = nullptr;
};
