// _sRender: the engine's gate to GL render state (static members only). For now it holds what
// texture creation and upload share with the renderer: the record of the texture bound on
// each of the 16 units and of the active unit (every binding of the renderer goes through
// it, so code that binds or unbinds a texture behind its back updates it too), and the
// conversions of texture formats and primitive types to GL values. The state shadows and
// setters of the renderer join it.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_scene.h"

class _sRender {
public:
  static constexpr int32_t kTextureUnits = 16;

  // The GL texture name bound on each unit; 0: the unit is disabled.
  static uint32_t bk_texture[kTextureUnits];
  // The unit last selected; -1: none.
  static int32_t bk_activeTexture;

  // GL internal formats by texture format (28 entries).
  static const uint32_t format_table[_sScene::kTEXTUREFORMAT_COUNT];
  // GL primitives by engine primitive type: 0 points, 1 lines, 2 line strip, 3 triangles,
  // 4 triangle strip, 5 triangle fan, 6 quads, 7 line loop, 8 quad strip.
  static const uint32_t g_PrimitiveTypeList[9];

  // The GL internal format of a texture format. A value outside the table (a stored byte
  // may hold any) gives 0, which GL refuses, instead of a read past the table.
  static uint32_t convertFormat(_sScene::TEXTURE_FORMAT format);
  // The GL primitive of a primitive type; a code above 8 gives 0xFFFFFFFF, which GL refuses.
  static uint32_t getNativePrimitiveType(unsigned long type);
};
