// cShaderState: what a shader driver prepares for one material when it is attached, so that
// the driver's render callback draws a shape with few decisions: the material's user
// parameters packed into runs of consecutive program constants, the textures by texture unit,
// the IDs of the user parameters, and the write, blend and depth switches. It lives in the
// material's run-time driverObject (the material never copies or frees it there): the driver
// manager creates it on the first attach and deletes it on detach, and getShaderState is the
// one place that reads it back.
//
// The constants are a snapshot of the parameter values at attach time; a later change of a
// material's parameters reaches the programs only with the next updateShaderState. They are
// sent as program environment parameters, which the game's programs read (opengl/
// ShaderState_gl.cpp holds the uploads).
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/scene/zirn_scene.h"

class _sAttribute;
class _sModel;
namespace _sSerial {
class _sState;
class _sTexture;
}  // namespace _sSerial

class cShaderState {
public:
  // Runs of consecutive registers with their four-float values, in register order.
  class cPackedConst {
  public:
    struct sBlock {
      uint32_t ulRegister;      // first register
      uint32_t ulCount;         // registers in the run
      std::vector<float> data;  // ulCount x 4 floats
    };

    // Packs the codes (register << 16 | user-parameter index) of state's parameters: sorted by
    // register, cut where a register exceeds its predecessor by more than one, each register's
    // value the parameter's vector, four zeros for a parameter of another kind. The old blocks
    // go first.
    void regist(std::vector<uint32_t> codes, const _sSerial::_sState* state);
    void clear() { blocks.clear(); }
    const std::vector<sBlock>& getBlocks() const { return blocks; }
    // One upload per block into the vertex or the fragment program's environment.
    void loadToVS() const;
    void loadToPS() const;
    void dump() const {}

  private:
    void load(uint32_t target) const;
    std::vector<sBlock> blocks;
  };

  using TextureArray = std::vector<std::pair<uint32_t, _sSerial::_sTexture*>>;

  cShaderState() = default;
  virtual ~cShaderState() = default;
  cShaderState(const cShaderState&) = delete;
  cShaderState& operator=(const cShaderState&) = delete;

  // The material's shader state (its driverObject), null when it has none; and the store.
  static cShaderState* getShaderState(const _sSerial::_sState* state);
  static void setShaderState(_sSerial::_sState* state, cShaderState* shaderState);

  // Both free the constants and empty the constant lists, the textures and the IDs; the
  // switches keep their values.
  void initialize() { destroy(); }
  void destroy();

  void setEnableWriteColor(bool on) { isEnableWriteColor = on; }
  void setEnableWriteAlpha(bool on) { isEnableWriteAlpha = on; }
  void setEnableSeparateBlend(bool on) { isEnableSeparateBlend = on; }
  void setBlendAlpha(_sScene::BLEND_MODE mode, _sScene::BLEND_FACTOR src, _sScene::BLEND_FACTOR dst) {
    alphaBlendMode = mode;
    alphaBlendSrc = src;
    alphaBlendDst = dst;
  }
  void setEnableDepthTest(bool on) { isEnableDepthTest = on; }
  bool getEnableWriteColor() const { return isEnableWriteColor; }
  bool getEnableWriteAlpha() const { return isEnableWriteAlpha; }
  bool getEnableSeparateBlend() const { return isEnableSeparateBlend; }
  bool getEnableDepthTest() const { return isEnableDepthTest; }
  _sScene::BLEND_MODE getAlphaBlendMode() const { return alphaBlendMode; }
  _sScene::BLEND_FACTOR getAlphaBlendSrc() const { return alphaBlendSrc; }
  _sScene::BLEND_FACTOR getAlphaBlendDst() const { return alphaBlendDst; }

  // ---- Textures by unit ----
  void clearTextureArray() { textures.clear(); }
  const TextureArray& getTextureArray() const { return textures; }
  uint32_t getTextureNumber() const { return static_cast<uint32_t>(textures.size()); }
  // A null texture is ignored; a unit already listed gets the texture in place.
  void setTexture(uint32_t unit, _sSerial::_sTexture* texture);
  _sSerial::_sTexture* getTexture(uint32_t unit) const;
  // _sRender::loadTexture for every entry, in list order.
  void loadTextureArray() const;

  // ---- Constants ----
  // Both lists from the material's user parameters: a parameter the vertex program uses goes
  // to the vertex list (also when the pixel program uses it too), else one the pixel program
  // uses to the pixel list; one neither uses is dropped.
  void registShaderConst(const _sSerial::_sState* state);
  const cPackedConst& getVertexConst() const { return vertexConst; }
  const cPackedConst& getPixelConst() const { return pixelConst; }
  void loadVertexShaderConst() const { vertexConst.loadToVS(); }
  void loadPixelShaderConst() const { pixelConst.loadToPS(); }

  // ---- User-parameter IDs ----
  void setUserParamID(uint32_t index, uint32_t id) { userParamIndices[id] = index; }
  // The index stored under the ID, or -1.
  int32_t getUserParamIndex(uint32_t id) const;

  // ---- Applying the switches (through the engine's cached GL state) ----
  void loadWriteState() const;
  void loadDepthMode(bool writeDepth) const;
  // 0 opaque, 1 punch-through with the reference, 2 transparent; any other value: nothing.
  static void loadFillState(uint32_t fillType, uint32_t alphaRef);
  void loadBlendState(_sScene::BLEND_MODE mode, _sScene::BLEND_FACTOR src, _sScene::BLEND_FACTOR dst) const;
  // The colour blend of the material.
  void loadAlphaBlendState(const _sSerial::_sState* state) const;
  // The colour blend of the attribute's blend kind, modulo 5, by the engine's preset table.
  void loadAlphaBlendState(const _sAttribute* attribute) const;
  // Fill, depth and blend for a shape of the material on the model; forcedWriteDepth is the
  // drivers' forced depth-write switch (transparent shapes write depth only with it).
  void loadAlphaBlendState(const _sSerial::_sState* state, const _sModel* model, bool forcedWriteDepth) const;

  bool isSamePSConst(const cShaderState*) const { return false; }
  void dump() const {}

private:
  cPackedConst vertexConst;
  cPackedConst pixelConst;
  TextureArray textures;
  std::map<uint32_t, uint32_t> userParamIndices;
  bool isEnableWriteColor = true;
  bool isEnableWriteAlpha = true;
  bool isEnableSeparateBlend = false;
  _sScene::BLEND_MODE alphaBlendMode = _sScene::kBLENDMODE_ADD;
  _sScene::BLEND_FACTOR alphaBlendSrc = _sScene::kBLENDFACTOR_SRCALPHA;
  _sScene::BLEND_FACTOR alphaBlendDst = _sScene::kBLENDFACTOR_INVSRCALPHA;
  bool isEnableDepthTest = true;
};
