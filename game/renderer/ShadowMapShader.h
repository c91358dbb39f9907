// cShadowMapShader: the shader driver "shadowmap" of the materials that draw shadow casters
// into a shadow map, the smallest of the game's drivers. Four material types from
// "shadowMap_v.fx" and "shadowMap_p.fx"; only the two alpha-tested types keep their base map
// (texture types 6 and 7 on "s2BaseMap"), the others draw without textures. Skinned casters
// send their blend matrices, three rows each, as far as the program's array reaches.
#pragma once

#include <vector>

#include "game/renderer/ShaderDriver.h"

class cShadowMapShader : public iShaderDriver {
public:
  static constexpr uint32_t kMaterialTypeCount = 4;

  cShadowMapShader() : iShaderDriver("shadowmap") {}
  ~cShadowMapShader() override = default;

  static const std::vector<sMaterialType>& getMaterialTypes();

  void initialize() override { compile(false); }
  void destroy() override {}
  void compile(bool force) override;
  void updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) override;
  const char* getSamplerName(_sScene::TEXTURE_TYPE type) const override;

  // The render callback of every attached material (its argument is not read).
  static void onRenderShape(void* data);
};
