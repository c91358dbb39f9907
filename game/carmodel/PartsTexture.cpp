/*
 * Manages the one texture a parts texture owns and passes drawing calls on to partsdraw, turning
 * each TGA image into a checked sheet view on the way. A derived class names its placeholder
 * through isReplacedTexture; getReplacedTexture finds it in a model, createCompatibleTexture makes
 * a twin of it, and texels are then written between lock and unlock.
 */
#include "game/carmodel/PartsTexture.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/renderer/Renderer.h"

// Virtual calls no longer reach a derived class here, so a derived destroy that releases more must
// be called from that class's own destructor.
cPartsTexture::~cPartsTexture() { cPartsTexture::destroy(); }

void cPartsTexture::destroy() {
  if (pTexture == nullptr) return;
  // The renderer must get the texture before unlink gives it up. Clearing the pointer afterwards
  // makes a second destroy do nothing.
  cRenderer::destroyTexture(pTexture);
  pTexture->unlink();
  pTexture = nullptr;
}

void cPartsTexture::clearTexture(uint8_t* dst, uint32_t width, uint32_t height, uint32_t colour) {
  partsdraw::clearTexture(dst, width, height, colour);
}

void cPartsTexture::copyToTexture(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y,
                                  const cTGAImage* sheet, int64_t sx, int64_t sy, int64_t w, int64_t h) {
  partsdraw::copyToTexture(dst, width, height, x, y, partsdraw::sheetOf(sheet), sx, sy, w, h);
}

void cPartsTexture::copyToTexture(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y,
                                  const cTGAImage* sheet, int64_t sx, int64_t sy, int64_t w, int64_t h,
                                  uint32_t foreground, uint32_t background) {
  partsdraw::copyToTexture(dst, width, height, x, y, partsdraw::sheetOf(sheet), sx, sy, w, h, foreground, background);
}

void cPartsTexture::drawRectangle(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y,
                                  const cTGAImage* sheet, const StorageInfo& layout, int64_t n, uint32_t foreground,
                                  uint32_t background) {
  partsdraw::drawRectangle(dst, width, height, x, y, partsdraw::sheetOf(sheet), layout, n, foreground, background);
}

// xs must hold at least digits entries; its length is not checked.
void cPartsTexture::drawNumber(uint8_t* dst, uint32_t width, uint32_t height, const uint32_t* xs, int64_t y,
                               const cTGAImage* sheet, const StorageInfo& layout, int32_t value, uint32_t digits,
                               uint32_t foreground, uint32_t background) {
  partsdraw::drawNumber(dst, width, height, xs, y, partsdraw::sheetOf(sheet), layout, value, digits, foreground,
                        background);
}

// The result is not stored in pTexture: the caller takes it over and has to keep or release it. A
// source with no width or height gives null, as a missing one does.
_sSerial::_sTexture* cPartsTexture::createCompatibleTexture(const _sSerial::_sTexture* source, int32_t format) const {
  if (source == nullptr || source->width == 0 || source->height == 0) return nullptr;
  auto* texture = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  if (texture == nullptr) return nullptr;
  cRenderer::createTexture(texture, source->width, source->height, static_cast<_sScene::TEXTURE_FORMAT>(format));
  // With the name copied, a class that recognises its placeholder by name recognises the new
  // texture as well.
  texture->setName(source->getName());
  texture->minFilter = source->minFilter;
  texture->magFilter = source->magFilter;
  texture->wrapU = source->wrapU;
  texture->wrapV = source->wrapV;
  texture->textureType = source->textureType;
  texture->parameterChanged = true;
  return texture;
}

_sSerial::_sTexture* cPartsTexture::getReplacedTexture(const _sSerial::_sSceneDatabase* database) const {
  if (database == nullptr) return nullptr;
  for (int32_t i = 0; i < database->getTextureNumber(); ++i) {
    _sSerial::_sTexture* texture = database->getTexture(i);
    // The derived class decides what matches; with several matches the lowest index wins.
    if (texture != nullptr && isReplacedTexture(texture)) return texture;
  }
  return nullptr;
}

// Null when there is no texture or the lock fails; call unlock only after a non-null result.
uint8_t* cPartsTexture::lock() const {
  return pTexture != nullptr ? static_cast<uint8_t*>(pTexture->lockImage(nullptr, 0)) : nullptr;
}

void cPartsTexture::unlock() const {
  if (pTexture != nullptr) pTexture->unlockImage(0);
}

