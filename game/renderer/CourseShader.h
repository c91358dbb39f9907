// cCourseShader: the shader driver "course" of road surfaces, background scenery, trees,
// galleries, sprites and the sky. Each of its 18 material types exists in four versions,
// plain, night ("_N"), rain ("_R") and both ("_NR"), chosen at attach time by the options 512
// and 513: 72 shaders from "course_v.fx" and "course_p.fx". Three callbacks draw: the general
// one, the sky's (no depth writes) and the vertex-coloured background's, which uploads only
// when the model changes. Besides the matrices they feed the atmospheric scattering (sun
// colour and direction, Mie, Rayleigh, distance scale), the shadow and light maps with their
// matrices, the road's specular reflection, a UV-offset map, texture-strip animation, UV
// scrolling, an environment projection, a billboard axis and a position offset.
//
// The class-wide members belong to the render pass: resetStatus (at the start of every pass)
// takes the pass camera's eye into s_v4CameraPos and forgets the model and world-view caches.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/renderer/ShaderDriver.h"

class _sCamera;
class _sModel;
namespace shader_driver {
struct sShape;
}
namespace _sSerial {
class _sTexture;
}

class cCourseShader : public iShaderDriver {
public:
  static constexpr uint32_t kMaterialTypeCount = 18;
  // The render callbacks of the table.
  enum CALLBACK_KIND : uint32_t {
    kCALLBACK_GENERAL = 0,
    kCALLBACK_BACKGROUND = 1,  // "bgV" and "bgV_R"; its night versions take the general one
    kCALLBACK_SKY = 2,
  };

  // The view x world product cached for one model.
  struct sWorldViewCache {
    const _sModel* pModel = nullptr;
    _sSerial::_sMatrix34 matrix = {};
  };

  static _sSerial::_sVector4d s_v4CameraPos;  // eye x, y, z and the frame count x 0.005
  static sWorldViewCache s_bm3WorldView;
  static const _sModel* s_pmBackup;  // the last model drawn
  // Per pass: callbacks run and model changes seen, zeroed by the render pass.
  static uint32_t s_ulCallNumber;
  static uint32_t s_ulModelNumber;

  cCourseShader();
  ~cCourseShader() override = default;

  // The 18 plain types (the three suffixed versions are made from them).
  static const std::vector<sMaterialType>& getMaterialTypes();
  static const char* const kSuffixes[3];  // "N", "R", "NR"

  void initialize() override { compile(false); }
  void destroy() override {}
  void compile(bool force) override;
  void updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) override;
  void resetStatus() override;
  const char* getSamplerName(_sScene::TEXTURE_TYPE type) const override;

  // Adds every source again with "_" + suffix on its name and entry.
  void addDerivativeShaders(const char* suffix, const char* vertexFile, const char* pixelFile, const char* directory,
                            const std::vector<sSource>& sources, CGprofile vertexProfile, CGprofile pixelProfile);

  // Slots 0 and 1; other indices are ignored.
  void setShadowMap(unsigned long index, _sSerial::_sTexture* texture);
  void setLightMap(unsigned long index, _sSerial::_sTexture* texture);
  void setWorld2ShadowMapMatrix(unsigned long index, _sSerial::_sMatrix44* matrix);
  void setWorld2LightMapMatrix(unsigned long index, _sSerial::_sMatrix44* matrix);
  void setRoadSpecularMap(_sSerial::_sTexture* texture) { pRoadSpecularMap = texture; }
  void setUVOffsetMap(_sSerial::_sTexture* texture) { pUVOffsetMap = texture; }
  _sSerial::_sTexture* getRoadSpecularMap() const { return pRoadSpecularMap; }

  void setLightScatteringLightVector(const _sSerial::_sVector3d& v) {
    sunDirection.x = v.x;
    sunDirection.y = v.y;
    sunDirection.z = v.z;
  }
  _sSerial::_sVector3d getLightScatteringLightVector() const {
    return {sunDirection.x, sunDirection.y, sunDirection.z};
  }
  void setSunVisibility(float v) { sunDirection.w = v; }
  float getSunVisibility() const { return sunDirection.w; }
  void setDistanceScale(float s) { sunColor.w = s; }
  float getDistanceScale() const { return sunColor.w; }
  void setSunColor(const _sSerial::_sVector3d& c) { setRgb(sunColor, c); }
  _sSerial::_sVector3d getSunColor() const { return rgbOf(sunColor); }
  void setMieColor(const _sSerial::_sVector3d& c) { setRgb(mie, c); }
  _sSerial::_sVector3d getMieColor() const { return rgbOf(mie); }
  void setRayleighColor(const _sSerial::_sVector3d& c) { setRgb(rayleigh, c); }
  _sSerial::_sVector3d getRayleighColor() const { return rgbOf(rayleigh); }

  void onRenderShape();
  void onRenderShape_bgSky();
  void onRenderShape_bgV();
  static void _onRenderShape(void* driver);
  static void _onRenderShape_bgSky(void* driver);
  static void _onRenderShape_bgV(void* driver);
  // Reports the textures a material's program samples and it lacks; the material keeps its
  // shader.
  void dumpLackedState(_sSerial::_sState* state);

private:
  static void setRgb(_sSerial::_sVector4d& v, const _sSerial::_sVector3d& c) {
    v.x = c.x;
    v.y = c.y;
    v.z = c.z;
  }
  static _sSerial::_sVector3d rgbOf(const _sSerial::_sVector4d& v) { return {v.x, v.y, v.z}; }
  // The steps the three callbacks share.
  void loadScattering(const _sShaderConstantTable* vt) const;
  void loadUVAnime(const _sShaderConstantTable* vt, const _sSerial::_sState* state) const;
  static const _sSerial::_sMatrix34& cachedWorldView(const _sModel* model, const _sCamera* camera);
  // The general and the sky callback's first steps (the shape, the call count, cull mode,
  // depth bias, textures; false when there is nothing to draw) and their model matrices (the
  // model count, view x world, world-view-projection, world, projection).
  static bool beginShape(shader_driver::sShape& shape);
  static void loadModelMatrices(const shader_driver::sShape& shape);

  _sSerial::_sTexture* pLightMap[2] = {};
  _sSerial::_sTexture* pShadowMap[2] = {};
  _sSerial::_sTexture* pRoadSpecularMap = nullptr;
  _sSerial::_sTexture* pUVOffsetMap = nullptr;
  _sSerial::_sMatrix44* pWorld2ShadowMap[2] = {};
  _sSerial::_sMatrix44* pWorld2LightMap[2] = {};
  // Each goes up in one upload.
  _sSerial::_sVector4d sunDirection = {0.8944272f, -0.3577709f, 0.26832816f, 0.0f};
  _sSerial::_sVector4d sunColor = {0.84375f, 0.542969f, 0.0f, 0.014323f};
  _sSerial::_sVector4d mie = {0.039063f, 0.042969f, 0.144531f, 0.096354f};
  _sSerial::_sVector4d rayleigh = {0.046875f, 0.179688f, 0.3125f, 0.0f};
};
