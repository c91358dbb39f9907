// cRenderer: the game's renderer over the engine's scene managers, a singleton reached through
// tSingletonSupport<cRenderer>. Here are the pieces the shader drivers and the renderer
// utilities read: the class-wide matrices that the render pass keeps current while a pass
// executes, the renderer's debug output, its settings, the frame time stamp of the frame being
// made, the shadow-tone textures and the fill of the current render target. The set-up fills
// the settings, the tone table and the post effects; until it has, the services answer
// nothing (no settings, no tone texture, no fill) and the frame time is 0.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/util/SingletonSupport.h"

class cPostEffect;
class cRendererConfig;
class cShaderDriverManager;
class cShaderPreset;
class iRendererDebugger;
namespace _sSerial {
class _sTexture;
}

class cRenderer : public tSingletonSupport<cRenderer> {
public:
  static constexpr uint32_t kToneTextureCount = 64;

  // Clip space to texture space: rows (0.5, 0, 0, 0.5), (0, 0.5, 0, 0.5), (0, 0, 0.5, 0.5),
  // (0, 0, 0, 1), points as columns.
  static _sSerial::_sMatrix44 s_m4Proj2Texture;
  // The view-projection of the pass being executed, and its product with the current world
  // matrix; the identity until a pass sets them.
  static _sSerial::_sMatrix44 s_m4ViewProj;
  static _sSerial::_sMatrix44 s_m4WorldViewProj;
  // The world matrix the last product used (not owned), null until then.
  static const _sSerial::_sMatrix34* s_pm3World;

  // The renderer keeps no log: diagnostics formatted for it go nowhere.
  static void outputDebugString(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // The renderer debugger of the installed renderer; null in the cabinet build.
  static iRendererDebugger* getDebugger();

  // ---- Settings ----
  // The settings read at set-up (owned), null before.
  const cRendererConfig* getConfig() const { return pConfig; }
  // The switch of the installed renderer's settings; off without a renderer or settings.
  static bool isEnableConfig(int32_t boolId);

  // ---- Frame time ----
  // _sSystem::getFrameTime as latched at the start of the frame's update; 0 before the first.
  uint32_t getFrameTime() const { return ulFrameTime; }
  // The installed renderer's frame time, 0 without a renderer.
  static uint32_t getCurrentFrameTime();

  // ---- State services ----
  // The tone texture of index trunc(63 x level): an index above 63, a product of -1 or less
  // and a level that is not a number give texture 63, so no level reads outside the table.
  // Null while the table is not filled.
  _sSerial::_sTexture* getShadowToneTexture(float level) const;
  static uint32_t getShadowToneIndex(float level);
  // Fills the current render target with the colour through the post effects; nothing
  // without them.
  void fillRenderTarget(const _sSerial::_sVector4d& colour) const;

  // ---- Post effects ----
  // The post effects, null until the renderer's set-up makes them; the query packets take
  // their test shader from them.
  cPostEffect* getPostEffect() const { return pPostEffect; }
  void setPostEffect(cPostEffect* postEffect) { pPostEffect = postEffect; }

  // ---- Shader drivers ----
  // The manager of the renderer's shader drivers and the 2D kit's material presets (owned),
  // null before the set-up makes them.
  cShaderDriverManager* getShaderDriverManager() const { return pShaderDriverManager; }
  cShaderPreset* getShaderPreset() const { return pShaderPreset; }

  // Filled by the set-up (the tone textures are the renderer's; the others owned as noted).
  cRendererConfig* pConfig = nullptr;  // owned
  cPostEffect* pPostEffect = nullptr;  // owned once the set-up makes it
  cShaderDriverManager* pShaderDriverManager = nullptr;  // owned: deletes its drivers
  cShaderPreset* pShaderPreset = nullptr;                // owned
  _sSerial::_sTexture* pToneTexture[kToneTextureCount] = {};
  uint32_t ulFrameTime = 0;
  iRendererDebugger* pRendererDebugger = nullptr;  // never made in the cabinet build
};
