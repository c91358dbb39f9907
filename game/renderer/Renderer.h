// cRenderer: the game's renderer over the engine's scene managers, a singleton reached through
// tSingletonSupport<cRenderer>. Here are the pieces the shader drivers and the renderer
// utilities read: the class-wide matrices that the render pass keeps current while a pass
// executes, and the renderer's debug output.
#pragma once

#include "engine/math/zirn_math.h"
#include "game/util/SingletonSupport.h"

class cRenderer : public tSingletonSupport<cRenderer> {
public:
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
};
