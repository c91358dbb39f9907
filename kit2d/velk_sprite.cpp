// The sprite shell of the kit core.
#include "kit2d/velk_sprite.h"

// Keeps the sprite interface working without sprite data. pSpriteData is already null from its
// member initializer when the constructor body runs, so the texture is dropped, and SetColor and
// GetNodeMatrix test the same pointer at each call.
_velkSprite::_velkSprite(XolSprite* sprite, XolTexture* texture, int32_t nodeNum) : nodeNum(nodeNum) {
  (void)sprite;
  if (pSpriteData != nullptr) pSpriteData->pTexture = texture;
}

_velkSprite::~_velkSprite() = default;

void _velkSprite::SetColor(const XolColorReal* c) {
  if (pSpriteData == nullptr || c == nullptr) return;
  color = *c;
}

void _velkSprite::Draw() {}

void _velkSprite::SetSprite(XolSprite* sprite, int32_t pattern) {
  (void)sprite;
  (void)pattern;
}

bool _velkSprite::GetNodeMatrix(QetMatrix* out, int32_t node) {
  (void)node;
  return pSpriteData != nullptr && out != nullptr;
}
