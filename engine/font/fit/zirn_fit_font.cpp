// The outline-font text object: construction, attributes, byte-string conversion, the glyph
// cache operations and the measuring of strings.
#include "engine/font/fit/zirn_fit_font.h"

#include <new>

#include "engine/font/fit/zirn_fit_font_string_parser.h"
#include "text/CodeUtils.h"

// Byte strings are converted to 16-bit units, the units go to a markup parser together with a
// snapshot of the text's attributes, and each character the parser yields is looked up in a slot's
// glyph cache, either to fill it ahead of drawing or to measure the string. The manager is looked
// up again for each request, so a text object may exist before its slot does; until then caching
// and glyph queries report false and measuring skips the characters. The encoding and the escape
// code are static and so apply to all text objects at once.
_sFontDef::EncodingID _sFiTFont::_nEncodingID = _sFontDef::kENCODING_EUC;
uint16_t _sFiTFont::_escapeCh = 0x0024;

namespace {

constexpr unsigned short kNarrowLast = 0x02FF;  // codes up to here are centred in vertical text

// Attributes are copied, but the text, the colours and the variant table are passed by pointer, so
// the font and the text must outlive the parser. Caching passes the variant table; measuring does
// not.
_sFiTFontStringParser::ParseObj requestOf(const _sFiTFont& f, const unsigned short* text, int32_t length,
                                          bool withTable) {
  _sFiTFontStringParser::ParseObj r;
  r.pText = text;
  r.slLength = length;
  r.ulSlot = f.usSlot;
  r.ulStyle = f.ulStyle;
  r.ulWidth = f.ulWidth;
  r.ulHeight = f.ulHeight;
  r.slOffsetX = f.slOffsetX;
  r.slOffsetY = f.slOffsetY;
  r.pColor = f.uColor;
  r.slBold = f.slBold;
  r.ulOutline = f.ulOutlineWidth;
  r.outlineColor = f.uOutlineColor;
  r.slSpacing = f.slSpacing;
  r.pVariant = withTable ? f.pVariantTable : nullptr;
  r.ulVariantCount = withTable ? f.ulVariantCount : 0;
  r.ulEncoding = static_cast<uint32_t>(_sFiTFont::_nEncodingID);
  r.ulEscape = _sFiTFont::_escapeCh;
  return r;
}

}  // namespace

_sFiTFont::_sFiTFont(unsigned short slot) : usSlot(slot) {
  for (auto& c : uColor) c = _sSerial::_sColor8::white;
  for (auto& c : uShadowColor) c = _sSerial::_sColor8::black;
  uOutlineColor = _sSerial::_sColor8::black;
  mtxTransform = _sSerial::_sMatrix34::unit;
  // This object owns the pool. Copying is deleted in the class, so no second object can release
  // it.
  pPutCmd = new PutCmd[kCommandPool];
}

// The command map holds plain pointers, and clearing it does not follow them, so it may be cleared
// after the pool has gone.
_sFiTFont::~_sFiTFont() {
  delete[] pPutCmd;
  putCmdMap.clear();
  drawCountMap.clear();
}

void _sFiTFont::setAttribute(uint32_t style, uint32_t width, uint32_t height, int32_t offsetX, int32_t offsetY,
                             int32_t bold, uint32_t outlineWidth, const _sSerial::_sColor8& outlineColor) {
  ulStyle = style;
  ulWidth = width;
  // A height of 0 asks for a square glyph: width 24 with height 0 gives 24 by 24.
  ulHeight = height == 0 ? width : height;
  slOffsetX = offsetX;
  slOffsetY = offsetY;
  slBold = bold;
  ulOutlineWidth = outlineWidth;
  uOutlineColor = outlineColor;
  // The style word has just been replaced whole, so the vertical bit is put back from bVertical:
  // style 0x1 becomes 0x20001. Changing bVertical later does not alter ulStyle until the next
  // call.
  if (bVertical) ulStyle |= kSTYLE_VERTICAL;
}

void _sFiTFont::setClipRect(const _sSerial::_sRect* rect) {
  if (rect == nullptr) {
    bClip = false;
    return;
  }
  clipRect = *rect;
  bClip = true;
}

// Null means there is no manager or the slot is not set up; callers must test for it before using
// the cache.
_sFiTFontCache* _sFiTFont::cacheOf(uint32_t slot) const {
  _sFiTFontManager* m = _sFiTFontManager::_pInstance;
  if (m == nullptr || !m->isSlotSetup(slot)) return nullptr;
  return m->getCache(static_cast<uint16_t>(slot));
}

void _sFiTFont::bearingOf(const _sFiTFontCache::GlyphItem* g, unsigned short code, int32_t boxW, int32_t boxH,
                          int32_t* x, int32_t* y) const {
  // Centring uses the box the caller passes, not the glyph's image, because measuring substitutes
  // a box for blank glyphs. A cell 32 wide and a box 11 wide give (32 - 11) >> 1 = 10; a box wider
  // than its cell gives a negative bearing.
  if (bVertical && code <= kNarrowLast) {
    *x = (g->slCellWidth - boxW) >> 1;
    *y = (g->slCellHeight - boxH) >> 1;
  } else {
    *x = g->slOffsetX;
    *y = g->slOffsetY;
  }
}

void _sFiTFont::fillInfo(const _sFiTFontCache::GlyphItem* g, GlyphInfo& out) const {
  out.usCode = g->usCode;
  out.ulStyle = g->ulStyle;
  out.ulWidth = g->ulWidth;
  out.ulHeight = g->ulHeight;
  out.slBitmapWidth = g->slImageWidth;
  out.slBitmapHeight = g->slImageHeight;
  bearingOf(g, g->usCode, g->slImageWidth, g->slImageHeight, &out.slBearingX, &out.slBearingY);
  out.slAscent = g->slAscent;
  out.slAdvance = bVertical ? g->slFixedAdvance : g->slAdvance;
}

// Size counts units including the terminator, while the returned length leaves it out. The output
// is made empty first, so null text or an encoding without a case gives length 0.
int32_t _sFiTFont::convertString(const char* text, unsigned short* out, uint32_t size) {
  if (size == 0) return 0;
  out[0] = 0;
  if (text == nullptr) return 0;
  switch (_nEncodingID) {
    case _sFontDef::kENCODING_UTF8: {
      // The decoder's room and result are in bytes, hence the doubling and halving: 6 bytes are 3
      // units. With size 3, that count is cut to 2 so the terminator still fits.
      const int b = dastel::CodeUtils::decodeStrUTF8toUCS2(out, text, dastel::CodeUtils::strlen(text) + 1, size * 2);
      uint32_t n = b > 0 ? static_cast<uint32_t>(b) / 2 : 0;
      if (n > size - 1) n = size - 1;
      out[n] = 0;  // the decoder leaves a cut text unterminated
      break;
    }
    case _sFontDef::kENCODING_SJIS:
      dastel::CodeUtils::convertStrSJIStoUCS2(out, text, static_cast<int>(size));  // -1: cut
      out[size - 1] = 0;
      break;
    // EUC goes by way of SJIS, in a temporary of size bytes where a double-byte character takes
    // two. If the temporary cannot be had, the output stays empty.
    case _sFontDef::kENCODING_EUC: {
      auto* sjis = new (std::nothrow) char[size];
      if (sjis == nullptr) return 0;
      sjis[0] = 0;
      dastel::CodeUtils::convertStrEUCtoSJIS(sjis, text, static_cast<int>(size));  // -1: cut
      sjis[size - 1] = 0;
      dastel::CodeUtils::convertStrSJIStoUCS2(out, sjis, static_cast<int>(size));
      out[size - 1] = 0;
      delete[] sjis;
      break;
    }
    default:
      break;
  }
  return dastel::CodeUtils::wstrlen(out);
}

bool _sFiTFont::cacheByUCS2(unsigned short code) {
  _sFiTFontCache* c = cacheOf(usSlot);
  return c != nullptr && c->cacheByCode(code, ulWidth, ulHeight, ulStyle, slBold, ulOutlineWidth, uOutlineColor);
}

bool _sFiTFont::cacheBySJIS(unsigned short sjis) {
  return cacheByUCS2(dastel::CodeUtils::convertCharSJIStoUCS2(sjis));
}

// Stops at the first character that cannot be cached and returns false; those before it have
// already been handed to their caches.
bool _sFiTFont::cacheByWideString(const unsigned short* text, uint32_t length) {
  const _sFiTFontStringParser::ParseObj r =
      requestOf(*this, text, length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(length), true);
  _sFiTFontStringParser parser(&r);
  _sFiTFontStringParser::CmdInfo cmd;
  _sFiTFontManager* m = _sFiTFontManager::_pInstance;
  while (parser.getNext(cmd)) {
    if (cmd.ulKind != _sFiTFontStringParser::kKIND_CHARACTER && cmd.ulKind != _sFiTFontStringParser::kKIND_GAIJI) {
      continue;
    }
    if (cmd.ulKind == _sFiTFontStringParser::kKIND_GAIJI) cmd.usCode = m != nullptr ? m->getGaijiByName(cmd.name) : 0;
    // The slot comes from the command, not from usSlot, since markup can name another slot within
    // the string.
    _sFiTFontCache* c = cacheOf(cmd.usSlot);
    if (c == nullptr ||
        !c->cacheByCode(cmd.usCode, cmd.ulWidth, cmd.ulHeight, cmd.ulStyle, cmd.slBold, cmd.ulOutline, cmd.outlineColor)) {
      return false;
    }
  }
  return true;
}

bool _sFiTFont::cacheByString(const char* text, uint32_t length) {
  if (text == nullptr) return true;
  if (_nEncodingID != _sFontDef::kENCODING_UTF8 && _nEncodingID != _sFontDef::kENCODING_SJIS &&
      _nEncodingID != _sFontDef::kENCODING_EUC) {
    return true;
  }
  // The bound keeps the later size in bytes within a signed 32-bit number: at most 0x3FFFFFFF
  // units, or 0x7FFFFFFE bytes.
  if (length >= 0x3FFFFFFFu) return false;
  // The length only sizes the output; the text itself must be null-terminated. A length shorter
  // than the text can cut it.
  auto* units = new (std::nothrow) unsigned short[length + 1];
  if (units == nullptr) return false;
  const int32_t n = convertString(text, units, length + 1);
  const bool ok = cacheByWideString(units, static_cast<uint32_t>(n));
  delete[] units;
  return ok;
}

// Clearing goes by slot, so other texts that use the same slot are affected too.
void _sFiTFont::clearCache() {
  if (_sFiTFontManager::_pInstance != nullptr) _sFiTFontManager::_pInstance->clearCache(usSlot);
}

bool _sFiTFont::getGlyphInfoByUCS2(unsigned short code, GlyphInfo& out) {
  _sFiTFontCache* c = cacheOf(usSlot);
  if (c == nullptr) return false;
  const _sFiTFontCache::GlyphItem* g =
      c->getGlyph(code, ulWidth, ulHeight, ulStyle, slBold, ulOutlineWidth, uOutlineColor, true);
  if (g == nullptr) return false;
  fillInfo(g, out);
  return true;
}

bool _sFiTFont::getGlyphInfoBySJIS(unsigned short sjis, GlyphInfo& out) {
  return getGlyphInfoByUCS2(dastel::CodeUtils::convertCharSJIStoUCS2(sjis), out);
}

bool _sFiTFont::getGlyphTextureInfo(unsigned short code, TextureInfo& out) {
  _sFiTFontCache* c = cacheOf(usSlot);
  if (c == nullptr) return false;
  const _sFiTFontCache::GlyphItem* g =
      c->getGlyph(code, ulWidth, ulHeight, ulStyle, slBold, ulOutlineWidth, uOutlineColor, true);
  if (g == nullptr) return false;
  fillInfo(g, out.glyph);
  // The pointer leads into the cache's own list and must not be released or kept beyond a change
  // to that list. It is null when the index is out of range, even though the call returns true.
  out.pTextureItem = g->usTextureIndex < c->textureItemList.size() ? &c->textureItemList[g->usTextureIndex] : nullptr;
  out.slLeft = static_cast<int32_t>(g->ulX);
  out.slTop = static_cast<int32_t>(g->ulY);
  // Right and bottom are exclusive: left 40 and width 20 give right 60.
  out.slRight = out.slLeft + g->slImageWidth;
  out.slBottom = out.slTop + g->slImageHeight;
  return true;
}

bool _sFiTFont::getBoundingInfoByWideString(const unsigned short* text, int32_t& width, int32_t& height, int32_t& top,
                                            int32_t& left) {
  // The bounds start at the origin and only grow, so the box contains the origin: a lone glyph at
  // x 3, 10 wide, measures 13 with left 0.
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  int32_t pen = 0, line = 0;  // line: the line's y (horizontal) or the column's x (vertical)
  const _sFiTFontStringParser::ParseObj r = requestOf(*this, text, dastel::CodeUtils::wstrlen(text), false);
  _sFiTFontStringParser parser(&r);
  _sFiTFontStringParser::CmdInfo cmd;
  _sFiTFontManager* m = _sFiTFontManager::_pInstance;
  auto extend = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
    if (x < minX) minX = x;
    if (x + w > maxX) maxX = x + w;
    if (y < minY) minY = y;
    if (y + h > maxY) maxY = y + h;
  };
  while (text != nullptr && parser.getNext(cmd)) {
    switch (cmd.ulKind) {
      case _sFiTFontStringParser::kKIND_GAIJI:
        cmd.usCode = m != nullptr ? m->getGaijiByName(cmd.name) : 0;
        [[fallthrough]];
      case _sFiTFontStringParser::kKIND_CHARACTER: {
        _sFiTFontCache* c = cacheOf(cmd.usSlot);
        // The mask drops the shadow bit, so 0x40021 asks for the glyph of style 0x21. The drop
        // shadow adds nothing to the measured box.
        const _sFiTFontCache::GlyphItem* g =
            c != nullptr ? c->getGlyph(cmd.usCode, cmd.ulWidth, cmd.ulHeight, cmd.ulStyle & kSTYLE_MASK, cmd.slBold,
                                       cmd.ulOutline, cmd.outlineColor, true)
                         : nullptr;
        // A glyph that cannot be had takes no room: the pen stays where it is.
        if (g == nullptr) break;
        int32_t w = g->slImageWidth, h = g->slImageHeight;
        if (!bVertical) {
          // A glyph without an image, such as a space, is measured by its advances so that it
          // still widens the box.
          if (w == 0) {
            w = g->slAdvance;
            h = g->slFixedAdvance;
          }
          extend(cmd.slOffsetX + g->slOffsetX + pen, cmd.slOffsetY + g->slOffsetY + line, w, h);
          // Spacing moves the pen after the box has grown, so trailing spacing is not measured:
          // two glyphs 10 wide with advance 10, no offsets and spacing 2 measure 22, while the pen
          // ends at 24.
          pen += cmd.slSpacing + g->slAdvance;
        } else {
          if (h == 0) {
            w = g->slAdvance;
            h = g->slFixedAdvance;
          }
          int32_t bx, by;
          bearingOf(g, cmd.usCode, w, h, &bx, &by);
          extend(line + cmd.slOffsetX + bx, pen + cmd.slOffsetY + by, w, h);
          pen += cmd.slSpacing + g->slFixedAdvance;
        }
        break;
      }
      case _sFiTFontStringParser::kKIND_SPRITE: {
        const _sFiTFontManager::EmbeddedSprite* s = m != nullptr ? m->getEmbeddedSprite(cmd.name) : nullptr;
        if (s == nullptr) break;
        // The scaled size is cut to whole units: 15 at scale 1.5 gives 22.
        const int32_t w = static_cast<int32_t>(static_cast<float>(s->usWidth) * cmd.fScaleX);
        const int32_t h = static_cast<int32_t>(static_cast<float>(s->usHeight) * cmd.fScaleY);
        if (!bVertical) {
          extend(cmd.slOffsetX + pen, cmd.slOffsetY + line, w, h);
          pen += cmd.slSpacing + w;
        } else {
          extend(line + cmd.slOffsetX, pen + cmd.slOffsetY, w, h);
          pen += cmd.slSpacing + h;
        }
        break;
      }
      case _sFiTFontStringParser::kKIND_NEWLINE:
        // As drawn: the pen back to the line start, the next line down (the next column left).
        pen = 0;
        if (!bVertical) {
          line += slLinePitch;
          if (minY > line) {
            minY = line;
          } else if (maxY < line) {
            maxY = line;
          }
        } else {
          line -= slLinePitch;
          if (minX > line) {
            minX = line;
          } else if (maxX < line) {
            maxX = line;
          }
        }
        break;
      default:
        break;
    }
  }
  width = maxX - minX;
  height = maxY - minY;
  // Top and left are relative to the text's origin and are zero or negative.
  top = minY;
  left = minX;
  return true;
}

bool _sFiTFont::getBoundingInfoByString(const char* text, int32_t& width, int32_t& height, int32_t& top,
                                        int32_t& left) {
  // The fixed buffer limits measuring to 1023 units; text beyond that is not counted.
  unsigned short units[kStringUnits];
  convertString(text, units, kStringUnits);
  return getBoundingInfoByWideString(units, width, height, top, left);
}
