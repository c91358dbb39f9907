// cZorletaShader: the shader driver "zorleta" of the story characters' toon materials: a
// two-tone diffuse with a soft edge, a fresnel rim, a world ambient light and a light from the
// camera, the character shadow map and skinning. Four material types from "zorleta_v.fx" and
// "zorleta_p.fx"; a material without a texture its program samples falls back to
// "zorletaError" (a base map stands in for a missing highlight map). A transparent material
// fades uniformly by its opacity as a constant blend colour.
#pragma once

#include <vector>

#include "engine/math/zirn_math.h"
#include "game/renderer/ShaderDriver.h"

namespace _sSerial {
class _sTexture;
}

class cZorletaShader : public iShaderDriver {
public:
  static constexpr uint32_t kMaterialTypeCount = 4;

  cZorletaShader() : iShaderDriver("zorleta") {}
  ~cZorletaShader() override = default;

  static const std::vector<sMaterialType>& getMaterialTypes();

  void initialize() override { compile(false); }
  void destroy() override {}
  void compile(bool force) override;
  void updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) override;
  const char* getSamplerName(_sScene::TEXTURE_TYPE type) const override;

  void setShadowMap(_sSerial::_sTexture* texture) { pShadowMap = texture; }
  void setWorld2ShadowMapMatrix(_sSerial::_sMatrix44* matrix) { pWorld2ShadowMap = matrix; }
  void setAmbientLightVector(const _sSerial::_sVector3d& v) {
    ambientLight.x = v.x;
    ambientLight.y = v.y;
    ambientLight.z = v.z;
  }
  void setAmbientLightIntensity(float v) { ambientLight.w = v; }
  float getAmbientLightIntensity() const { return ambientLight.w; }
  void setCameraLightIntensity(float v) { fCameraLightIntensity = v; }
  float getCameraLightIntensity() const { return fCameraLightIntensity; }
  void setFresnelColor(const _sSerial::_sVector3d& c) {
    fresnel.x = c.x;
    fresnel.y = c.y;
    fresnel.z = c.z;
  }
  _sSerial::_sVector3d getFresnelColor() const { return {fresnel.x, fresnel.y, fresnel.z}; }
  void setFresnelScale(float v) { fresnelParameter.x = v; }
  float getFresnelScale() const { return fresnelParameter.x; }
  void setFresnelBias(float v) { fresnelParameter.y = v; }
  float getFresnelBias() const { return fresnelParameter.y; }
  void setBinarizeDiffuseThreshold(float v) { fresnelParameter.z = v; }
  float getBinarizeDiffuseThreshold() const { return fresnelParameter.z; }
  void setBoundaryWidth(float v) { fresnelParameter.w = v; }
  float getBoundaryWidth() const { return fresnelParameter.w; }

  // The render callback; its argument is the driver.
  static void _onRenderShape(void* driver);
  void dumpLackedState(_sSerial::_sState* state);

private:
  _sSerial::_sTexture* pShadowMap = nullptr;
  _sSerial::_sMatrix44* pWorld2ShadowMap = nullptr;
  _sSerial::_sVector4d ambientLight = {0.0f, -1.0f, 0.0f, 2.851563f};
  float fCameraLightIntensity = 0.611979f;
  _sSerial::_sVector4d fresnel = {0.050781f, 0.132813f, 0.105469f, 0.0f};
  _sSerial::_sVector4d fresnelParameter = {1.578125f, 0.148533f, 0.434896f, 0.994792f};
};
