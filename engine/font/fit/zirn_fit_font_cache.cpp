// The glyph cache: lookups, rasterising a missing glyph, shelf packing with the generated
// outline, and the page list.
#include "engine/font/fit/zirn_fit_font_cache.h"

#include <cstdio>
#include <new>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"

namespace {

// matches compares just the low 16 style bits. kSTYLE_FALLBACK and kSTYLE_FIXED lie above them and
// are weighed by lookup itself.
constexpr uint32_t kLowStyle = 0xFFFF;


// Keeps a sum inside four bits: 9 + 9 gives 18, which becomes 15 instead of spilling into the next
// nibble.
uint16_t satNibble(uint32_t v) { return static_cast<uint16_t>(v > 15 ? 15 : v); }

// Bold weight, outline width and outline colour count only when the entry's style has the matching
// bit, so two plain requests that differ just in bold weight share one entry. The style test has
// to come first: once it passes, the entry's bits also speak for the request. height must already
// be resolved, because createGlyphCache stores the width in place of a height of 0.
bool matches(const _sFiTFontCache::GlyphItem& e, uint32_t width, uint32_t height, uint32_t style, int32_t bold,
             uint32_t outline, const _sSerial::_sColor8& outlineColor) {
  if ((e.ulStyle & kLowStyle) != (style & kLowStyle)) return false;
  if (e.ulWidth != width || e.ulHeight != height) return false;
  if ((e.ulStyle & _sFiTFontCache::kSTYLE_BOLD) != 0 && e.slBold != bold) return false;
  if ((e.ulStyle & _sFiTFontCache::kSTYLE_OUTLINE) != 0 &&
      (e.ulOutline != outline || e.outlineColor.ulColor != outlineColor.ulColor)) {
    return false;
  }
  return true;
}

// The bits are tested in order and the first one set wins: a style with both kSTYLE_ITALIC0 and
// kSTYLE_ITALIC2 gets kItalic10.
int italicOf(uint32_t style) {
  if ((style & _sFiTFontCache::kSTYLE_ITALIC0) != 0) return dastel::fit::Rasterizer::kItalic10;
  if ((style & _sFiTFontCache::kSTYLE_ITALIC1) != 0) return dastel::fit::Rasterizer::kItalic12;
  if ((style & _sFiTFontCache::kSTYLE_ITALIC2) != 0) return dastel::fit::Rasterizer::kItalic15;
  return dastel::fit::Rasterizer::kItalicNone;
}

}  // namespace

// Each product is formed before the division, so the integer result is cut only once: a = 5, c = 7
// gives 7 * 10 / 15 = 4. Both indices must stay within 0 to 15, which the clamped coverage and the
// nibble masks in packGlyph see to.
const uint16_t _sFiTFontCache::_invSrcAlphaTable[256] = {
#define ROW(a)                                                                                                   \
  0 * (15 - a) / 15, 1 * (15 - a) / 15, 2 * (15 - a) / 15, 3 * (15 - a) / 15, 4 * (15 - a) / 15, 5 * (15 - a) / 15, \
      6 * (15 - a) / 15, 7 * (15 - a) / 15, 8 * (15 - a) / 15, 9 * (15 - a) / 15, 10 * (15 - a) / 15,            \
      11 * (15 - a) / 15, 12 * (15 - a) / 15, 13 * (15 - a) / 15, 14 * (15 - a) / 15, 15 * (15 - a) / 15
    ROW(0), ROW(1), ROW(2),  ROW(3),  ROW(4),  ROW(5),  ROW(6),  ROW(7),
    ROW(8), ROW(9), ROW(10), ROW(11), ROW(12), ROW(13), ROW(14), ROW(15),
#undef ROW
};

_sFiTFontCache::_sFiTFontCache() {
  // createTextureItem never goes past kMaxPages, so the vector does not reallocate and TextureItem
  // pointers stay valid while pages are added.
  textureItemList.reserve(kMaxPages);
  for (auto& r : pRasterizer) r = new dastel::fit::Rasterizer;
}

_sFiTFontCache::~_sFiTFontCache() {
  destroyGlyphMap();
  destroyTextureItemList();
  for (auto& r : pRasterizer) {
    delete r;
    r = nullptr;
  }
}

// Map and pages go together because the entries hold page numbers and positions. ulTextureSize and
// fTexelSize are separate fields and neither is derived from the other here, so an owner that
// changes the size must set both before this call.
bool _sFiTFontCache::create() {
  destroyGlyphMap();
  destroyTextureItemList();
  return createTextureItem() != nullptr;
}

// Of the style, only kSTYLE_HINT has a say here. setupPair relies on that when it decides whether
// a set-up can be reused, so another style bit read here must be compared there too.
uint32_t _sFiTFontCache::rasterizerFlags(uint32_t style) const {
  uint32_t flags = dastel::fit::Rasterizer::kFlagHints;
  if (ulTextureFormat == 2) flags |= dastel::fit::Rasterizer::kFlagGrey16;
  if ((style & kSTYLE_HINT) != 0) flags |= dastel::fit::Rasterizer::kFlagStrong;
  return flags;
}

// A null argument leaves that position's font and rasteriser as they were. The cache keeps the
// pointers but does not delete the fonts, so they must outlive their use here.
bool _sFiTFontCache::setFont(dastel::fit::Font* main, dastel::fit::Font* fixed, dastel::fit::Font* mainFallback,
                             dastel::fit::Font* fixedFallback, uint32_t width, uint32_t height, uint32_t style) {
  dastel::fit::Font* given[4] = {main, fixed, mainFallback, fixedFallback};
  for (int i = 0; i < 4; ++i) {
    if (given[i] == nullptr) continue;
    pFont[i] = given[i];
    // Positions 0 and 2 are the main font and its fall-back, 1 and 3 the fixed-pitch font and its
    // fall-back. Each pair shares one record.
    Setup& record = (i == 0 || i == 2) ? mainSetup : fixedSetup;
    record = Setup{style, width, height};
    pRasterizer[i]->setup(given[i], width, height, rasterizerFlags(style), -1);
  }
  return true;
}

// Searches the entries of one character code without creating anything. The result points into the
// multimap, whose nodes do not move on insertion, so it stays valid until the map is cleared.
_sFiTFontCache::GlyphItem* _sFiTFontCache::lookup(uint16_t code, uint32_t width, uint32_t height, uint32_t style,
                                                  int32_t bold, uint32_t outline,
                                                  const _sSerial::_sColor8& outlineColor) {
  const uint32_t h = height == 0 ? width : height;
  auto range = glyphMap.equal_range(code);
  if ((style & kSTYLE_FIXED) == 0) {
    for (auto it = range.first; it != range.second; ++it) {
      if ((it->second.ulStyle & kSTYLE_FIXED) != 0) continue;
      if (matches(it->second, width, h, style, bold, outline, outlineColor)) return &it->second;
    }
    return nullptr;
  }
  // A fixed-pitch request first passes over entries marked kSTYLE_FALLBACK and takes one of those
  // only when the second loop finds nothing better.
  for (auto it = range.first; it != range.second; ++it) {
    if ((it->second.ulStyle & kSTYLE_FALLBACK) != 0) continue;
    if (matches(it->second, width, h, style, bold, outline, outlineColor)) return &it->second;
  }
  for (auto it = range.first; it != range.second; ++it) {
    if (matches(it->second, width, h, style, bold, outline, outlineColor)) return &it->second;
  }
  return nullptr;
}

// With create false this is a pure probe. A failed creation leaves no entry behind, so the same
// request is tried afresh next time.
_sFiTFontCache::GlyphItem* _sFiTFontCache::getGlyph(uint16_t code, uint32_t width, uint32_t height, uint32_t style,
                                                    int32_t bold, uint32_t outline,
                                                    const _sSerial::_sColor8& outlineColor, bool create) {
  GlyphItem* found = lookup(code, width, height, style, bold, outline, outlineColor);
  if (found != nullptr || !create) return found;
  return createGlyphCache(code, width, height, style, bold, outline, outlineColor);
}

bool _sFiTFontCache::cacheByCode(uint16_t code, uint32_t width, uint32_t height, uint32_t style, int32_t bold,
                                 uint32_t outline, const _sSerial::_sColor8& outlineColor) {
  return getGlyph(code, width, height, style, bold, outline, outlineColor, true) != nullptr;
}

// Readies both rasterisers of a pair, since one record describes the two and the next glyph may
// come from the other font. first must have a font; second may lack one. The record itself is
// written by the caller after the glyph has been rasterised.
void _sFiTFontCache::setupPair(Setup& record, int first, int second, uint32_t width, uint32_t height,
                               uint32_t style) {
  // Bold, italic and outline changes need no new set-up: after 32 by 32 with hinting, a bold 32 by
  // 32 request with hinting returns here, while 24 by 32 goes on.
  if (record.ulWidth == width && record.ulHeight == height && (record.ulStyle & kSTYLE_HINT) == (style & kSTYLE_HINT)) {
    return;
  }
  const uint32_t flags = rasterizerFlags(style);
  pRasterizer[first]->setup(pFont[first], width, height, flags, -1);
  if (pFont[second] != nullptr) pRasterizer[second]->setup(pFont[second], width, height, flags, -1);
}

bool _sFiTFontCache::rasterize(int index, uint16_t glyphIndex, uint32_t style, int32_t bold) {
  dastel::fit::Rasterizer* r = pRasterizer[index];
  // The scaler emboldens TrueType outlines the other way round.
  r->slBoldWeight = pFont[index]->getFontType() == dastel::fit::Font::kTypeTrueType ? -bold : bold;
  return r->rasterizeByGlyphIndex(glyphIndex, (style & kSTYLE_BOLD) != 0, italicOf(style));
}

// Picks a font that holds the code, rasterises with it and hands the result to putTexture. It does
// not look for an existing entry; getGlyph does that first, because the multimap would accept a
// second equal one.
_sFiTFontCache::GlyphItem* _sFiTFontCache::createGlyphCache(uint16_t code, uint32_t width, uint32_t height,
                                                            uint32_t style, int32_t bold, uint32_t outline,
                                                            const _sSerial::_sColor8& outlineColor) {
  if (pFont[0] == nullptr) return nullptr;  // no main font set
  const uint32_t h = height == 0 ? width : height;
  GlyphItem entry;
  entry.usCode = code;
  entry.ulStyle = style;
  entry.ulWidth = width;
  entry.ulHeight = h;
  entry.slBold = bold;
  entry.ulOutline = outline;
  entry.outlineColor = outlineColor;

  int used = -1;
  // The fixed-pitch font is asked first, then its fall-back; index 0xFFFF is taken as "no such
  // glyph". used stays -1 when neither has the code or rasterising fails, and the main pair then
  // gets its turn.
  if ((style & kSTYLE_FIXED) != 0 && pFont[1] != nullptr) {
    unsigned short index = pFont[1]->getGlyphIndexByUNICODE(code);
    int r = -1;
    if (index != 0xFFFF) {
      setupPair(fixedSetup, 1, 3, width, h, style);
      r = 1;
    } else if (pFont[3] != nullptr && (index = pFont[3]->getGlyphIndexByUNICODE(code)) != 0xFFFF) {
      setupPair(fixedSetup, 3, 1, width, h, style);
      r = 3;
    }
    if (r >= 0 && rasterize(r, index, style, bold)) {
      fixedSetup = Setup{style, width, h};
      entry.ulStyle &= ~kSTYLE_FALLBACK;
      used = r;
    }
  }
  if (used < 0) {
    unsigned short index = pFont[0]->getGlyphIndexByUNICODE(code);
    int r = 0;
    if (index != 0xFFFF) {
      setupPair(mainSetup, 0, 2, width, h, style);
    } else if (pFont[2] != nullptr && (index = pFont[2]->getGlyphIndexByUNICODE(code)) != 0xFFFF) {
      setupPair(mainSetup, 2, 0, width, h, style);
      r = 2;
    } else {
      return nullptr;
    }
    if (!rasterize(r, index, style, bold)) return nullptr;
    mainSetup = Setup{style, width, h};
    used = r;
  }
  return putTexture(pRasterizer[used], &entry);
}

// Must run before r renders another glyph, as both the metrics and the image are read from its
// current state. The metrics are written into the caller's glyph; the page position goes only into
// the copy that packGlyph inserts.
_sFiTFontCache::GlyphItem* _sFiTFontCache::putTexture(dastel::fit::Rasterizer* r, GlyphItem* glyph) {
  if (r == nullptr || glyph == nullptr) return nullptr;
  glyph->slAscent = r->getAscent();
  glyph->slAdvance = r->getAdvance();
  glyph->slFixedAdvance = r->getEmHeight();
  glyph->slCellWidth = r->getEmWidth();
  glyph->slCellHeight = r->getEmHeight();
  glyph->slOffsetX = r->getBlackBoxOffsetX();
  glyph->slOffsetY = r->getBlackBoxOffsetY();
  const int32_t w = r->getBlackBoxWidth();
  const int32_t h = r->getBlackBoxHeight();
  const uint8_t* first = w > 0 ? r->getImageRow(r->getBlackBoxTop()) : nullptr;
  // The distance between the first two image rows gives a signed pitch, negative when rows are
  // stored bottom up. With a single row the pitch is only ever multiplied by 0.
  const uint8_t* second = w > 0 && h > 1 ? r->getImageRow(r->getBlackBoxTop() + 1) : nullptr;
  // Rows are a pitch apart in either storage order; the image's rows go top to bottom.
  const int32_t pitch = second != nullptr ? static_cast<int32_t>(second - first) : r->getPitch();
  return packGlyph(first != nullptr ? first + r->getBlackBoxLeft() : nullptr, pitch, w, h, glyph);
}

// Places cells left to right on a shelf and opens the next shelf at ulBottom, the lowest edge so
// far. Only the last page takes new cells, so space left on earlier pages is not used again. The
// cell is the image plus the outline width on all four sides: 20 by 30 with outline 2 takes 24 by
// 34.
_sFiTFontCache::GlyphItem* _sFiTFontCache::packGlyph(const uint8_t* coverage, int32_t pitch, int32_t w, int32_t h,
                                                     GlyphItem* glyph) {
  if (glyph == nullptr) return nullptr;
  GlyphItem entry = *glyph;
  // A glyph without ink, such as a space, still gets an entry, so its advance is known and it is
  // not rasterised again. It takes no page room and needs no page to exist.
  if (w <= 0 || coverage == nullptr) {
    entry.usTextureIndex = 0;
    entry.ulX = 0;
    entry.ulY = 0;
    entry.uv = _sSerial::_sVector4d{0, 0, 0, 0};
    entry.fTexel = 0;
    entry.slOffsetX = 0;
    entry.slOffsetY = 0;
    entry.slImageWidth = 0;
    entry.slImageHeight = h;
    return &glyphMap.emplace(entry.usCode, entry)->second;
  }
  const bool outlined = (entry.ulStyle & kSTYLE_OUTLINE) != 0;
  const uint64_t n = outlined ? entry.ulOutline : 0;
  const uint64_t S = ulTextureSize;
  // Worked out in 64 bits so that a huge outline width cannot wrap round and pass the size test.
  const uint64_t W64 = static_cast<uint64_t>(w) + 2 * n;
  const uint64_t H64 = static_cast<uint64_t>(h) + 2 * n;
  // A cell that no empty page holds is refused before any cursor moves.
  if (W64 + 4 >= S || H64 + 4 >= S) return nullptr;
  const uint32_t W = static_cast<uint32_t>(W64), H = static_cast<uint32_t>(H64);

  if (textureItemList.empty() && createTextureItem() == nullptr) return nullptr;
  uint32_t page = static_cast<uint32_t>(textureItemList.size() - 1);
  if (textureItemList[page].ulY + H + 2 >= S) {
    if (createTextureItem() == nullptr) return nullptr;
    ++page;
  }
  if (textureItemList[page].ulX + W + 2 >= S) {
    TextureItem& t = textureItemList[page];
    // The current shelf is full to the right. The new one starts below the tallest cell so far,
    // and the height has to be tested again because the earlier test used the old ulY.
    t.ulX = 2;
    t.ulY = t.ulBottom;
    if (t.ulY + H + 2 >= S) {
      if (createTextureItem() == nullptr) return nullptr;
      ++page;
    }
  }
  TextureItem& t = textureItemList[page];
  const uint32_t x = t.ulX, y = t.ulY;
  uint16_t* px = t.pBuffer;
  auto cov = [&](int32_t i, int32_t j) -> uint32_t {
    // The row offset is signed and 64 bits wide, because pitch may be negative.
    const uint8_t v = coverage[static_cast<int64_t>(j) * pitch + i];
    return v > 15 ? 15 : v;
  };
  if (!outlined) {
    for (int32_t j = 0; j < h; ++j) {
      // Coverage goes into the alpha nibble over white: coverage 9 gives 0x9FFF.
      uint16_t* row = px + static_cast<size_t>(y + static_cast<uint32_t>(j)) * S + x;
      for (int32_t i = 0; i < w; ++i) row[i] = static_cast<uint16_t>((cov(i, j) << 12) | 0x0FFF);
    }
  } else {
    const uint32_t k = entry.outlineColor.ulColor;
    // Keeps the high nibble of each of the low three colour bytes: 0x00FF8040 becomes 0x0F84.
    // Alpha starts at 0 and is built up by the stamps.
    const uint16_t base = static_cast<uint16_t>((((k >> 20) & 0xF) << 8) | (((k >> 12) & 0xF) << 4) | ((k >> 4) & 0xF));
    // The cell and a border of two texels get the outline colour at alpha 0. The stamps add to the
    // alpha they find, so it must be 0 first, and the border keeps white from showing at the edge
    // of the sampled area.
    for (uint32_t j = 0; j < H + 4; ++j) {
      uint16_t* row = px + static_cast<size_t>(y - 2 + j) * S + (x - 2);
      for (uint32_t i = 0; i < W + 4; ++i) row[i] = base;
    }
    const int32_t nn = static_cast<int32_t>(n);
    // Adds the glyph's coverage, shifted by (dx, dy), to the alpha nibbles and leaves the colour
    // alone. Overlapping stamps saturate at 15.
    auto stamp = [&](int32_t dx, int32_t dy) {
      for (int32_t j = 0; j < h; ++j) {
        uint16_t* row = px + static_cast<size_t>(static_cast<int64_t>(y) + nn + dy + j) * S;
        for (int32_t i = 0; i < w; ++i) {
          uint16_t& texel = row[static_cast<int64_t>(x) + nn + dx + i];
          const uint32_t a = (texel >> 12) + cov(i, j);
          texel = static_cast<uint16_t>((satNibble(a) << 12) | (texel & 0x0FFF));
        }
      }
    };
    // The shifts run along the diamond |dx| + |dy| = nn, so width 1 makes 4 stamps and width 2
    // makes 8. At the two side tips rest is 0 and both calls would hit the same place, hence the
    // test; width 0 stamps once.
    for (int32_t dx = -nn; dx <= nn; ++dx) {
      const int32_t rest = nn - (dx < 0 ? -dx : dx);
      stamp(dx, rest);
      if (rest != 0) stamp(dx, -rest);
    }
    // Lays the white face over the finished outline, inset by the outline width. This must come
    // after all stamps, which would otherwise add to the face's alpha.
    for (int32_t j = 0; j < h; ++j) {
      uint16_t* row = px + static_cast<size_t>(y + n + static_cast<uint32_t>(j)) * S + x + n;
      for (int32_t i = 0; i < w; ++i) {
        const uint32_t a = cov(i, j);
        uint16_t v = 0;
        for (int shift = 0; shift < 16; shift += 4) {
          const uint32_t c = (row[i] >> shift) & 0xF;
          // Every nibble, alpha included, becomes a + c * (15 - a) / 15. With a = 5 and c = 9 that
          // is 5 + 6 = 11; full coverage gives 0xFFFF and none leaves the outline texel as it is.
          v = static_cast<uint16_t>(v | (satNibble(a + _invSrcAlphaTable[a * 16 + c]) << shift));
        }
        row[i] = v;
      }
    }
  }
  entry.usTextureIndex = static_cast<uint16_t>(page);
  entry.ulX = x;
  entry.ulY = y;
  entry.fTexel = fTexelSize;
  // Origin and size, not two corners, with one texel of margin on each side. A 20 by 30 cell at
  // (2, 2) on a 1024 page gives 1, 1, 22 and 32, each over 1024.
  entry.uv = _sSerial::_sVector4d{static_cast<float>(x - 1) * fTexelSize, static_cast<float>(y - 1) * fTexelSize,
                                  static_cast<float>(W + 2) * fTexelSize, static_cast<float>(H + 2) * fTexelSize};
  entry.slImageWidth = static_cast<int32_t>(W);
  entry.slImageHeight = static_cast<int32_t>(H);
  // The gap of four keeps neighbours apart: after a cell 20 wide at x = 2 the next starts at 26,
  // and its outline border from 24 on stays clear of the first cell's margin, which ends at 22.
  t.ulX += W + 4;
  // An outlined cell has two more rows of border below it, so the next shelf starts further down:
  // for y = 2 and H = 30 at 36 instead of 34.
  const uint32_t bottom = y + H + (outlined ? 4 : 2);
  if (bottom > t.ulBottom) t.ulBottom = bottom;
  t.bUpdate = true;
  return &glyphMap.emplace(entry.usCode, entry)->second;
}

int32_t _sFiTFontCache::update() {
  for (TextureItem& t : textureItemList) {
    if (!t.bUpdate) continue;
    uploadPage(t.pTexture, ulTextureSize, t.pBuffer);
    t.bUpdate = false;
  }
  return 0;
}

// Every GlyphItem pointer handed out before is dead after this. Fonts and rasteriser set-ups are
// kept, so glyphs can be made again at once.
void _sFiTFontCache::clear() {
  destroyGlyphMap();
  if (textureItemList.empty()) return;
  TextureItem& first = textureItemList[0];
  const size_t texels = static_cast<size_t>(ulTextureSize) * ulTextureSize;
  for (size_t i = 0; i < texels; ++i) first.pBuffer[i] = kEmptyTexel;
  // TextureItem has no destructor, so the buffers and textures must be released before resize
  // drops the items. Shrinking does not move page 0, and first stays valid.
  for (size_t i = 1; i < textureItemList.size(); ++i) releasePage(textureItemList[i]);
  textureItemList.resize(1);
  first.ulBottom = 2;
  first.ulX = 2;
  first.ulY = 2;
  first.bUpdate = true;
}

void _sFiTFontCache::destroy() {
  destroyGlyphMap();
  destroyTextureItemList();
}

void _sFiTFontCache::destroyGlyphMap() { glyphMap.clear(); }

void _sFiTFontCache::destroyTextureItemList() {
  for (TextureItem& t : textureItemList) releasePage(t);
  textureItemList.clear();
}

// The texture was given pBuffer as its lock buffer, so that pointer is cleared before the GL side
// is ended and the page's reference is given up last.
void _sFiTFontCache::releasePage(TextureItem& item) {
  delete[] item.pBuffer;
  item.pBuffer = nullptr;
  if (item.pTexture != nullptr) {
    item.pTexture->setLockBuffer(nullptr);
    terminatePageTexture(item.pTexture);
    item.pTexture->unlink();
    item.pTexture = nullptr;
  }
}

_sFiTFontCache::TextureItem* _sFiTFontCache::createTextureItem() {
  if (textureItemList.size() >= kMaxPages) return nullptr;
  const uint32_t S = ulTextureSize;
  // The texture's width and height are unsigned short, so a larger size would be cut off.
  if (S == 0 || S > 0xFFFF) return nullptr;
  kormelin::ClassObject* k = _sSerial::_sTexture::getClassObject();
  auto* texture = k != nullptr ? static_cast<_sSerial::_sTexture*>(k->_create()) : nullptr;
  if (texture == nullptr) return nullptr;
  texture->format = 2;
  texture->width = static_cast<unsigned short>(S);
  texture->height = static_cast<unsigned short>(S);
  const size_t texels = static_cast<size_t>(S) * S;
  auto* buffer = new (std::nothrow) uint16_t[texels];
  if (buffer == nullptr) {
    texture->unlink();
    return nullptr;
  }
  // White at alpha 0, so plain glyphs differ from their surroundings only in alpha.
  for (size_t i = 0; i < texels; ++i) buffer[i] = kEmptyTexel;
  createPageTexture(texture, S, buffer);
  TextureItem item;
  item.pTexture = texture;
  item.pBuffer = buffer;
  textureItemList.push_back(item);
  return &textureItemList.back();
}

// Returns the address of the rectangle's top left texel; its right and bottom are not looked at.
// Rows are a full page width apart, not the rectangle's width.
uint16_t* _sFiTFontCache::lockImage(TextureItem* item, const _sSerial::_sRect* rect) {
  if (item == nullptr || item->pBuffer == nullptr) return nullptr;
  if (rect == nullptr) return item->pBuffer;
  const uint32_t rowLength = item->pTexture != nullptr ? item->pTexture->width : ulTextureSize;
  return item->pBuffer + static_cast<size_t>(rect->top) * rowLength + static_cast<size_t>(rect->left);
}

void _sFiTFontCache::debugOut(const char* prefix) {
  char name[256];
  for (size_t n = 0; n < textureItemList.size(); ++n) {
    std::snprintf(name, sizeof name, "%s_%03d.dds", prefix != nullptr ? prefix : "fontcache", static_cast<int>(n));
  }
}
