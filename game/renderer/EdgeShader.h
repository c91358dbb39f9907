// cEdgeShader: the shader driver "edge" of the outline meshes around characters and rival
// cars: lines whose screen thickness shrinks with distance down to a minimum, textured with
// the stroke map, pushed back by the driver's own depth bias, optionally skinned, and faded
// with the model's transparency. Eight material types from "edge_v.fx" and "edge_p.fx" (the
// vertex programs in the VP40 profile); the driver owns the vertex declaration "vd_edge" the
// outline meshes are built with.
#pragma once

#include <cstdint>
#include <vector>

#include "game/renderer/ShaderDriver.h"

class _sVertexDeclaration;
class _sVertexDeclarationBase;
struct ZIRNVERTEXDECL;
namespace _sSerial {
class _sTexture;
}

class cEdgeShader : public iShaderDriver {
public:
  static constexpr uint32_t kMaterialTypeCount = 8;
  static constexpr uint32_t kVertexStride = 88;
  static constexpr uint32_t kVertexElementCount = 11;  // the end marker included

  cEdgeShader() : iShaderDriver("edge") {}
  ~cEdgeShader() override;

  static const std::vector<sMaterialType>& getMaterialTypes();
  // The "vd_edge" elements: four 32-bit words each, ended by the marker (0xFFFFFFFF, 17, 0, 14).
  static const ZIRNVERTEXDECL* getVertexElements();

  void initialize() override { compile(false); }
  void destroy() override;
  void compile(bool force) override;
  void updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) override;
  const char* getSamplerName(_sScene::TEXTURE_TYPE) const override { return nullptr; }

  void setLineThickness(float v) { fLineThickness = v; }
  float getLineThickness() const { return fLineThickness; }
  void setLineThicknessScale(float v) { fLineThicknessScale = v; }
  float getLineThicknessScale() const { return fLineThicknessScale; }
  void setLineThicknessMin(float v) { fLineThicknessMin = v; }
  float getLineThicknessMin() const { return fLineThicknessMin; }
  void setDepthBias(int32_t v) { slDepthBias = v; }
  int32_t getDepthBias() const { return slDepthBias; }
  void setDepthSlopeBias(float v) { fDepthSlopeBias = v; }
  float getDepthSlopeBias() const { return fDepthSlopeBias; }
  void setStrokeMap(_sSerial::_sTexture* texture) { pStrokeMap = texture; }
  // The engine declaration of "vd_edge", null before compile.
  _sVertexDeclaration* getVertexDeclaration() const { return pVertexDeclaration; }

  void onRenderShape();
  static void _onRenderShape(void* driver);

private:
  float fLineThickness = 0.007f;
  float fLineThicknessScale = 0.001f;
  float fLineThicknessMin = 0.0035f;
  int32_t slDepthBias = 2;
  float fDepthSlopeBias = 1.0f;
  _sSerial::_sTexture* pStrokeMap = nullptr;
  _sVertexDeclarationBase* pVertexDeclarationBase = nullptr;
  _sVertexDeclaration* pVertexDeclaration = nullptr;
};
