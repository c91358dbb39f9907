// cPartsTexture: a car texture drawn by the program instead of loaded, the number plate and
// the inspection sticker. It owns one texture and composes textures from cells of TGA sheets
// (the routines of PartsTextureDraw.h over the texture's lock buffer). A car object puts it in
// place of its model's placeholder texture (iPartsTexture); one without a texture never is.
#pragma once

#include <cstdint>

#include "game/carmodel/PartsTextureDraw.h"
#include "game/renderer/seam/PartsTexture.h"

class cTGAImage;
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class cPartsTexture : public iPartsTexture {
public:
  using StorageInfo = partsdraw::StorageInfo;

  cPartsTexture() = default;
  ~cPartsTexture() override;
  cPartsTexture(const cPartsTexture&) = delete;
  cPartsTexture& operator=(const cPartsTexture&) = delete;

  // Releases the texture through the renderer and drops it.
  virtual void destroy();
  bool isReplacedTexture(const _sSerial::_sTexture* texture) const override = 0;
  _sSerial::_sTexture* getTexture() const override { return pTexture; }
  // Whether there is a texture to put in place of the placeholder.
  bool hasTexture() const { return pTexture != nullptr; }

  // The drawing routines over a W x H lock buffer (bytes B, G, R, A, rows top to bottom);
  // sheets that are missing or unusable draw nothing.
  static void clearTexture(uint8_t* dst, uint32_t width, uint32_t height, uint32_t colour);
  static void copyToTexture(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y, const cTGAImage* sheet,
                            int64_t sx, int64_t sy, int64_t w, int64_t h);
  static void copyToTexture(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y, const cTGAImage* sheet,
                            int64_t sx, int64_t sy, int64_t w, int64_t h, uint32_t foreground, uint32_t background);
  static void drawRectangle(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y, const cTGAImage* sheet,
                            const StorageInfo& layout, int64_t n, uint32_t foreground, uint32_t background);
  static void drawNumber(uint8_t* dst, uint32_t width, uint32_t height, const uint32_t* xs, int64_t y,
                         const cTGAImage* sheet, const StorageInfo& layout, int32_t value, uint32_t digits,
                         uint32_t foreground, uint32_t background);

  // A new texture of the source's size in the format, with its name, filters, wraps and type;
  // null without a source.
  _sSerial::_sTexture* createCompatibleTexture(const _sSerial::_sTexture* source, int32_t format) const;
  // The first texture of the database this parts texture replaces; null when there is none.
  _sSerial::_sTexture* getReplacedTexture(const _sSerial::_sSceneDatabase* database) const;

protected:
  // The lock buffer of the texture, or null.
  uint8_t* lock() const;
  void unlock() const;

  _sSerial::_sTexture* pTexture = nullptr;
};
