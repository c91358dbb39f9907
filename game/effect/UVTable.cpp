/*
 * Converts texel rectangles to texture coordinates on entry, so later size changes do not reach
 * stored rows.
 */
#include "game/effect/UVTable.h"

#include "engine/database/opengl/zirn_texture_gl.h"

void cUVTable::addUV(unsigned long n, const sUV& texels) {
  if (n >= vUV.size()) vUV.resize(static_cast<size_t>(n) + 1, sUV{0.0f, 0.0f, 0.0f, 0.0f});
  const float w = pTexture != nullptr ? static_cast<float>(pTexture->width) : 0.0f;
  const float h = pTexture != nullptr ? static_cast<float>(pTexture->height) : 0.0f;
  // On a 256 x 128 texture, texels (64, 32, 128, 64) become (0.25, 0.25, 0.5, 0.5).
  vUV[n] = w > 0.0f && h > 0.0f ? sUV{texels.u0 / w, texels.v0 / h, texels.u1 / w, texels.v1 / h}
                                : sUV{0.0f, 0.0f, 0.0f, 0.0f};
}

void cUVTable::destroy() {
  pTexture = nullptr;
  vUV.clear();
}
