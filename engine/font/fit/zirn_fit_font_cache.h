// _sFiTFontCache: the glyph store of one outline-font slot. Up to four outline fonts (main,
// fixed-pitch, and a fall-back of each) with a rasteriser each; glyphs are rasterised on
// demand and shelf-packed into square RGBA4 texture pages (1024 texels unless the owner sets
// another size before create), each with a CPU copy that update() uploads once a frame when
// it changed. Glyph entries live in a multimap by character code and are never evicted one by
// one: clear() empties the whole cache.
//
// Texels: alpha in bits 12-15, red 8-11, green 4-7, blue 0-3; an empty texel is 0x0FFF. The
// rasteriser's coverage (0 to 15) becomes the alpha nibble of a white texel.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/zirn_color.h"
#include "engine/math/zirn_math.h"
#include "engine/math/zirn_vector4d.h"

namespace dastel::fit {
class Font;
class Rasterizer;
}  // namespace dastel::fit
namespace _sSerial {
class _sTexture;
}

class _sFiTFontCache {
public:
  // Style bits the cache reads.
  enum : uint32_t {
    kSTYLE_HINT = 0x1,
    kSTYLE_OUTLINE = 0x2,
    kSTYLE_ITALIC0 = 0x4,
    kSTYLE_ITALIC1 = 0x8,
    kSTYLE_ITALIC2 = 0x10,
    kSTYLE_BOLD = 0x20,
    kSTYLE_FALLBACK = 0x10000,  // a fixed-pitch request the main fonts served
    kSTYLE_FIXED = 0x20000,
  };
  static constexpr uint32_t kMaxPages = 32;
  static constexpr uint16_t kEmptyTexel = 0x0FFF;

  struct TextureItem {
    _sSerial::_sTexture* pTexture = nullptr;  // one reference owned
    uint16_t* pBuffer = nullptr;              // ulTextureSize squared texels; the lock buffer
    uint32_t ulBottom = 2;
    uint32_t ulX = 2;
    uint32_t ulY = 2;
    bool bUpdate = true;
  };

  struct GlyphItem {
    uint16_t usCode = 0;
    uint16_t usTextureIndex = 0;
    uint32_t ulStyle = 0;
    uint32_t ulWidth = 0;
    uint32_t ulHeight = 0;
    uint32_t ulX = 0;
    uint32_t ulY = 0;
    _sSerial::_sVector4d uv = {0, 0, 0, 0};
    float fTexel = 0;
    int32_t slOffsetX = 0;
    int32_t slOffsetY = 0;
    int32_t slImageWidth = 0;
    int32_t slImageHeight = 0;
    int32_t slAscent = 0;
    int32_t slAdvance = 0;
    int32_t slFixedAdvance = 0;
    int32_t slCellWidth = 0;
    int32_t slCellHeight = 0;
    int32_t slBold = 0;
    uint32_t ulOutline = 0;
    _sSerial::_sColor8 outlineColor = {0};
  };

  // A pair's last rasteriser set-up; only bit 0x1 of the style is compared.
  struct Setup {
    uint32_t ulStyle = 0;
    uint32_t ulWidth = 0;
    uint32_t ulHeight = 0;
  };

  // c x (15 - a) / 15 at [a x 16 + c].
  static const uint16_t _invSrcAlphaTable[256];

  _sFiTFontCache();
  virtual ~_sFiTFontCache();
  _sFiTFontCache(const _sFiTFontCache&) = delete;
  _sFiTFontCache& operator=(const _sFiTFontCache&) = delete;

  // Empties the cache and makes page 0; false when its buffer cannot be had.
  bool create();
  bool setFont(dastel::fit::Font* main, dastel::fit::Font* fixed, dastel::fit::Font* mainFallback,
               dastel::fit::Font* fixedFallback, uint32_t width, uint32_t height, uint32_t style);
  // The entry for the request (height 0: the width), made when missing and create is set;
  // null when no font holds the code, none was set, the rasteriser fails, or no page has room.
  GlyphItem* getGlyph(uint16_t code, uint32_t width, uint32_t height, uint32_t style, int32_t bold, uint32_t outline,
                      const _sSerial::_sColor8& outlineColor, bool create);
  bool cacheByCode(uint16_t code, uint32_t width, uint32_t height, uint32_t style, int32_t bold, uint32_t outline,
                   const _sSerial::_sColor8& outlineColor);
  GlyphItem* createGlyphCache(uint16_t code, uint32_t width, uint32_t height, uint32_t style, int32_t bold,
                              uint32_t outline, const _sSerial::_sColor8& outlineColor);
  // Fills glyph's metrics from the rasteriser that just rendered it, packs the image and
  // inserts a copy; the inserted entry, or null when no page has room.
  GlyphItem* putTexture(dastel::fit::Rasterizer* rasterizer, GlyphItem* glyph);
  // Uploads every changed page; 0.
  int32_t update();
  // Back to page 0 alone, blank, with its cursor at (2, 2) and marked for upload.
  void clear();
  void destroy();
  void destroyGlyphMap();
  void destroyTextureItemList();
  // A new blank page at the end; null at kMaxPages pages or when its buffer cannot be had.
  TextureItem* createTextureItem();
  uint16_t* lockImage(TextureItem* item, const _sSerial::_sRect* rect);
  void unlockImage(TextureItem* item) { (void)item; }
  // Names the pages "<prefix>_NNN.dds" ("fontcache" without a prefix); writes nothing.
  void debugOut(const char* prefix);

  // The packing of putTexture from a coverage image (w by h values 0 to 15, rows pitch bytes
  // apart) for glyph, whose request fields and metrics are set: the image packed as its style,
  // outline width and colour ask, and a copy inserted; null, with no cursor moved, when the
  // cell cannot fit an empty page, or when no page has room.
  GlyphItem* packGlyph(const uint8_t* coverage, int32_t pitch, int32_t w, int32_t h, GlyphItem* glyph);
  uint32_t getTextureCount() const { return static_cast<uint32_t>(textureItemList.size()); }

  uint32_t ulTextureSize = 1024;
  float fTexelSize = 1.0f / 1024.0f;
  uint32_t ulTextureFormat = 2;
  dastel::fit::Font* pFont[4] = {nullptr, nullptr, nullptr, nullptr};
  dastel::fit::Rasterizer* pRasterizer[4] = {nullptr, nullptr, nullptr, nullptr};
  std::vector<TextureItem> textureItemList;
  std::multimap<uint16_t, GlyphItem> glyphMap;
  Setup mainSetup;
  Setup fixedSetup;

  // The GL side of a page (opengl/): its texture made and given the buffer, the buffer
  // uploaded, and the texture ended. Each leaves the GL texture binding as it found it.
  static bool createPageTexture(_sSerial::_sTexture* texture, uint32_t size, void* buffer);
  static void uploadPage(const _sSerial::_sTexture* texture, uint32_t size, const void* buffer);
  static void terminatePageTexture(_sSerial::_sTexture* texture);

private:
  GlyphItem* lookup(uint16_t code, uint32_t width, uint32_t height, uint32_t style, int32_t bold, uint32_t outline,
                    const _sSerial::_sColor8& outlineColor);
  uint32_t rasterizerFlags(uint32_t style) const;
  void setupPair(Setup& record, int first, int second, uint32_t width, uint32_t height, uint32_t style);
  bool rasterize(int index, uint16_t glyphIndex, uint32_t style, int32_t bold);
  void releasePage(TextureItem& item);
};
