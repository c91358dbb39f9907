// _sFiTFont: the text object of outline-font text. It holds one text's attributes (font slot,
// glyph size, style word, colours, drop shadow, outline, spacing, line pitch, position,
// transform, clip rectangle, draw order), measures and pre-caches marked-up strings, and lays
// them out into glyph commands grouped by texture, whose quads it writes into the manager's
// vertex area with one draw item per texture page (and one for the page's shadows). A text is
// put again every frame it is shown.
//
// Style word: 0x1 anti-aliased, 0x2 outline, 0x4/0x8/0x10 italic kinds, 0x20 bold, 0x20000
// vertical glyph forms (the slot's fonts [1] and [3]), 0x40000 drop shadow (handled here).
//
// The manager's slots and room are checked before every use: a slot the markup names that is
// not set up, and a key whose quads no longer fit the slot's vertex area, are skipped; a put
// that runs out of its 1024 commands stops there with done false.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "engine/font/fit/zirn_fit_font_cache.h"
#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/font/zirn_font_def.h"
#include "engine/math/zirn_color.h"
#include "engine/math/zirn_math.h"
#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector4d.h"

class _sFiTFont {
public:
  static constexpr uint32_t kCommandPool = 1024;
  static constexpr uint32_t kStringUnits = 1024;
  static constexpr uint32_t kSTYLE_VERTICAL = 0x20000;
  static constexpr uint32_t kSTYLE_SHADOW = 0x40000;
  static constexpr uint32_t kSTYLE_MASK = 0x3FFFF;
  // Sprite keys: bit 63 with the texture's address, after every glyph key (below 2^32).
  static constexpr uint64_t kSPRITE_KEY = 1ull << 63;

  struct GlyphInfo {
    uint16_t usCode = 0;
    uint32_t ulStyle = 0;
    uint32_t ulWidth = 0;
    uint32_t ulHeight = 0;
    int32_t slBitmapWidth = 0;
    int32_t slBitmapHeight = 0;
    int32_t slBearingX = 0;
    int32_t slBearingY = 0;
    int32_t slAscent = 0;
    int32_t slAdvance = 0;
  };

  struct TextureInfo {
    _sFiTFontCache::TextureItem* pTextureItem = nullptr;
    int32_t slLeft = 0;
    int32_t slTop = 0;
    int32_t slRight = 0;
    int32_t slBottom = 0;
    GlyphInfo glyph;
  };

  struct PutCmd {
    uint64_t key = 0;
    uint16_t usSortGroup = 0;
    _sFiTFontCache::GlyphItem* pGlyph = nullptr;
    _sFiTFontManager::EmbeddedSprite* pSprite = nullptr;
    uint32_t ulStyle = 0;
    float fX = 0, fY = 0;
    float fWidth = 0, fHeight = 0;
    float fCutLeft = 0, fCutRight = 0, fCutTop = 0, fCutBottom = 0;
    _sSerial::_sVector4d uv = {0, 0, 0, 0};
    _sSerial::_sColor8 uColor[4] = {};
    float fScaleX = 1, fScaleY = 1;
  };

  struct DrawCount {
    uint32_t ulCount = 0;
    uint32_t ulShadowCount = 0;
  };

  static _sFontDef::EncodingID _nEncodingID;
  static uint16_t _escapeCh;

  explicit _sFiTFont(unsigned short slot);
  virtual ~_sFiTFont();
  _sFiTFont(const _sFiTFont&) = delete;
  _sFiTFont& operator=(const _sFiTFont&) = delete;

  void setAttribute(uint32_t style, uint32_t width, uint32_t height, int32_t offsetX, int32_t offsetY, int32_t bold,
                    uint32_t outlineWidth, const _sSerial::_sColor8& outlineColor);
  void setClipRect(const _sSerial::_sRect* rect);

  bool cacheByUCS2(unsigned short code);
  bool cacheBySJIS(unsigned short sjis);
  bool cacheByWideString(const unsigned short* text, uint32_t length);
  bool cacheByString(const char* text, uint32_t length);
  void clearCache();
  bool getGlyphInfoByUCS2(unsigned short code, GlyphInfo& out);
  bool getGlyphInfoBySJIS(unsigned short sjis, GlyphInfo& out);
  bool getGlyphTextureInfo(unsigned short code, TextureInfo& out);

  bool getBoundingInfoByWideString(const unsigned short* text, int32_t& width, int32_t& height, int32_t& top,
                                   int32_t& left);
  bool getBoundingInfoByString(const char* text, int32_t& width, int32_t& height, int32_t& top, int32_t& left);

  int32_t putByString(const char* text, int32_t maxChars, bool* done);
  int32_t putByWideString(const unsigned short* text, int32_t maxChars, bool* done);
  int32_t putByUCS2(unsigned short code, GlyphInfo* info);
  int32_t putBySJIS(unsigned short sjis, GlyphInfo* info);
  int32_t registerCharacter2D(unsigned short code, GlyphInfo* info);
  int32_t registerCharacter3D(unsigned short code, GlyphInfo* info);
  void registerDrawCommandList2D();
  void registerDrawCommandList3D();

  uint16_t usSlot;
  uint32_t ulStyle = 1;
  uint32_t ulWidth = 32;
  uint32_t ulHeight = 32;
  int32_t slOffsetX = 0;
  int32_t slOffsetY = 0;
  _sSerial::_sColor8 uColor[4];
  _sSerial::_sColor8 uShadowColor[4];
  float fPosX = 0, fPosY = 0, fPosZ = 0;
  float fShadowOffsetX = 2.0f, fShadowOffsetY = 2.0f;
  bool bVertical = false;
  std::multimap<uint64_t, PutCmd*> putCmdMap;
  std::map<uint64_t, DrawCount> drawCountMap;
  PutCmd* pPutCmd = nullptr;
  _sFiTFontManager::DrawItem drawItem;
  _sSerial::_sMatrix34 mtxTransform;
  int32_t slBold = -1;
  uint32_t ulOutlineWidth = 2;
  _sSerial::_sColor8 uOutlineColor;
  int32_t slLinePitch = 32;
  int32_t slSpacing = 0;
  bool bClip = false;
  _sSerial::_sRect clipRect = {0, 0, 0, 0};
  const _sFontDef::Variant* pVariantTable = nullptr;
  uint32_t ulVariantCount = 0;

private:
  _sFiTFontCache* cacheOf(uint32_t slot) const;
  // The bearing of a glyph: centred in its cell for narrow codes in vertical text.
  void bearingOf(const _sFiTFontCache::GlyphItem* g, unsigned short code, int32_t boxW, int32_t boxH, int32_t* x,
                 int32_t* y) const;
  void fillInfo(const _sFiTFontCache::GlyphItem* g, GlyphInfo& out) const;
  void registerDrawCommandList(bool threeD);
  int32_t registerCharacter(unsigned short code, GlyphInfo* info, bool threeD);
  // Converts a byte string by _nEncodingID into units (at most size, terminated); its length.
  static int32_t convertString(const char* text, unsigned short* out, uint32_t size);
};
