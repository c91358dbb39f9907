// cCarShader: the shader driver "car" of every car material (paints, glass, lamps, interior,
// the constant-colour parts, the additive parts, the car's shadow and the error material).
// Its 31 material types compile from "car_v.fx" and "car_p.fx" twice, dry and wet ("W"
// appended, the offset-specular define on); attaching picks the wet twin for option 259 = 1,
// binds the environment maps, scales two material colours once and validates the material.
// Per shape the callback loads the programs and sends only what changed: the matrices and the
// fog when the model's world matrix pointer changes, the specular modulator when the pixel
// program does.
//
// The textures and matrices are the renderer's (borrowed); the slots take them once after
// initialize and the matrix pointers are read anew for every model.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/renderer/ShaderDriver.h"

namespace _sSerial {
class _sTexture;
}

class cCarShader : public iShaderDriver {
public:
  static constexpr uint32_t kMaterialTypeCount = 31;
  // An effect-colour byte to 0..1.
  static const float s_fByteToUnit;

  cCarShader();
  ~cCarShader() override = default;

  // The 31 types in registration order (the wet twins are made from them).
  static const std::vector<sMaterialType>& getMaterialTypes();
  // The define lines of a pass, the wet ("#define CV_ENABLE_OFFSET_SPECULAR (1)\r\n") or the
  // dry one, each ending in CR LF, null-terminated list kept by the driver.
  static std::vector<const char*> getDefineLines(bool cubeSpecular, bool wet);

  void initialize() override;
  void destroy() override {}
  void compile(bool force) override;
  void updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) override;
  const char* getSamplerName(_sScene::TEXTURE_TYPE type) const override;
  char getDefinePrefix(const char* name) const override;

  // Slots 0 and 1 (2 of the shadow maps is the noise map); other indices are ignored.
  void setSpecularMap(unsigned long index, _sSerial::_sTexture* texture);
  void setDiffuseMap(unsigned long index, _sSerial::_sTexture* texture);
  void setShadowMap(unsigned long index, _sSerial::_sTexture* texture);
  void setWorld2ShadowMapMatrix(unsigned long index, _sSerial::_sMatrix44* matrix);
  void setFogColor(const _sSerial::_sVector3d& colour) { fogColor = colour; }
  _sSerial::_sVector3d getFogColor() const { return fogColor; }
  void setFogScale(float scale) { fFogScale = scale; }
  float getFogScale() const { return fFogScale; }
  void setShadowScale(const _sSerial::_sVector3d& scale) { shadowScale = scale; }
  _sSerial::_sVector3d getShadowScale() const { return shadowScale; }
  void setFresnelScale(const _sSerial::_sVector3d& scale) { fresnelScale = scale; }
  _sSerial::_sVector3d getFresnelScale() const { return fresnelScale; }
  void setSpecularModulator(const _sSerial::_sVector2d& m) {
    specularModulator.x = m.x;
    specularModulator.y = m.y;
  }
  _sSerial::_sVector2d getSpecularModulator() const { return {specularModulator.x, specularModulator.y}; }
  void setFiberDistance(float distance) { specularModulator.z = distance; }
  float getFiberDistance() const { return specularModulator.z; }
  _sSerial::_sTexture* getSpecularMap(unsigned long index) const { return index < 2 ? pSpecularMap[index] : nullptr; }
  _sSerial::_sTexture* getDiffuseMap(unsigned long index) const { return index < 2 ? pDiffuseMap[index] : nullptr; }
  _sSerial::_sTexture* getShadowMap(unsigned long index) const { return index < 3 ? pShadowMap[index] : nullptr; }

  // Forgets the cached world matrix and fog amount.
  void clearStatus();
  void onRenderShape();
  static void _onRenderShape(void* driver);
  // Switches a material that lacks a texture its program samples, or carries an obsolete
  // parameter, to "carError" with no textures.
  void dumpLackedState(_sSerial::_sState* state);

private:
  _sSerial::_sTexture* pSpecularMap[2] = {};
  _sSerial::_sTexture* pDiffuseMap[2] = {};
  _sSerial::_sTexture* pShadowMap[3] = {};  // 2: the noise map
  _sSerial::_sMatrix44* pWorld2ShadowMap[2] = {};
  const _sSerial::_sMatrix34* pCachedWorld = nullptr;
  int32_t slCachedFog = -1;
  _sSerial::_sVector3d shadowScale = {1.0f, 1.0f, 1.0f};
  _sSerial::_sVector3d fresnelScale = {1.0f, 1.0f, 1.0f};
  _sSerial::_sVector3d fogColor = {0.390625f, 0.574219f, 0.667969f};
  float fFogScale = 0.008594f;
  _sSerial::_sVector4d specularModulator = {0.02f, 3.0f, 4.0f, 0.0f};
};
