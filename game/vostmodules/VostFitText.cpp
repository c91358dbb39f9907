// The outline-font text modules' shared steps.
#include "game/vostmodules/VostFitText.h"

#include <cstring>
#include <vector>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/util/Utility.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/VostModule.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "text/CodeUtils.h"

using dastel_text_table_kormelin::DastelText;
using dastel_text_table_kormelin::DastelTextTable;

// The font tag must match before the cast, because the resource arrives as an untyped pointer. The
// table returned is the font object's own field and can be passed on unchecked, since
// vostFetchText tests for null.
const DastelTextTable* vostLeafTextTable(const _velkLeafStatus* leaf) {
  uint32_t type = 0;
  void* object = vostLeafResource(leaf, 0, &type);
  if (object == nullptr || type != kVelkResourceFont) return nullptr;
  return static_cast<const XolDastelFont*>(object)->_pTextTable;
}

bool vostFetchText(const DastelTextTable* table, long n, DastelText& out) {
  // The range is tested while n is still signed: after the cast below, -1 would be a huge positive
  // index.
  if (table == nullptr || n < 0 || n >= table->_vecText.getSize()) return false;
  table->getDastelText(static_cast<unsigned int>(n), out);
  return true;
}

uint32_t vostFitStyle(int32_t bold, int32_t italic, int32_t outline, int32_t shadow) {
  // Bold needs exactly 1, while outline and shadow take any nonzero value. Bold 1, italic 2 and
  // outline 1 give 0x1 + 0x20 + 0x8 + 0x2 = 0x2B.
  uint32_t style = 0x1;
  if (bold == 1) style |= 0x20;
  if (italic == 1) style |= 0x4;
  if (italic == 2) style |= 0x8;
  if (italic == 3) style |= 0x10;
  if (outline != 0) style |= 0x2;
  if (shadow != 0) style |= 0x40000;
  return style;
}

void vostFitAlign(int32_t code, int32_t w, int32_t h, float* x, float* y) {
  *x = 0.0f;
  *y = 0.0f;
  if (code < 0 || code > 8) return;
  // Code 5 is column 1, row 2, so a text of 101 x 20 gets (-50.5, 20): the half is taken in float
  // and keeps its fraction.
  const int32_t column = code / 3;
  const int32_t row = code % 3;
  const auto fw = static_cast<float>(w);
  const auto fh = static_cast<float>(h);
  if (column == 1) *x = -fw / 2.0f;
  if (column == 2) *x = -fw;
  if (row == 1) *y = fh / 2.0f;
  if (row == 2) *y = fh;
}

// Mode 1 takes the cursor to the text's right edge and mode 2 to its left edge, wherever the
// alignment put them. For w = 100 in column 1 the text spans -50 to 50, so the modes give 50 and
// -50; in column 2 it spans -100 to 0, so they give 0 and -100.
int32_t vostFitAdvance(int32_t code, int32_t mode, int32_t w) {
  const int32_t half = w / 2;
  if (code >= 0 && code <= 2) return mode == 2 ? 0 : w;
  if (code >= 3 && code <= 5) return mode == 2 ? -half : half;
  if (code >= 6 && code <= 8) {
    if (mode == 1) return 0;
    if (mode == 2) return -w;
    return w;
  }
  return w;
}

float vostSnap(float v) { return static_cast<float>(QetTruncToInt32(v)); }

void vostFitOffset(int32_t code, int32_t w, int32_t h, int32_t ascent, float addX, float addY, bool snap, float* x,
                   float* y) {
  vostFitAlign(code, w, h, x, y);
  // Replaced before the additions, so that addY still counts on top of the ascent.
  if (ascent != 0) *y = static_cast<float>(ascent);
  *x += addX;
  *y += addY;
  // The finished sum is truncated, not its parts: -50.5 + 0.2 becomes -50.
  if (snap) {
    *x = vostSnap(*x);
    *y = vostSnap(*y);
  }
}

void vostCopyText(char* dst, uint32_t capacity, const char* src) {
  if (dst == nullptr || capacity == 0) return;
  if (src == nullptr) src = "";
  const size_t n = strnlen(src, capacity - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

void vostToUCS2(_sFontDef::EncodingID encoding, unsigned short* out, const char* in, uint32_t outUnits) {
  if (out == nullptr || outUnits == 0) return;
  if (in == nullptr) in = "";
  // The input's length with its terminator, so that the terminator is converted too.
  const size_t length = std::strlen(in) + 1;
  // The converters take int lengths, so both sizes are capped before narrowing.
  const int n = length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(length);
  const int units = outUnits > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(outUnits);
  switch (encoding) {
    case _sFontDef::kENCODING_SJIS:
      dastel::CodeUtils::convertStrSJIStoUCS2(out, in, units);
      break;
    case _sFontDef::kENCODING_EUC: {
      // The input's length is enough here, since a text takes no more bytes in Shift-JIS than in
      // EUC.
      std::vector<char> sjis(length, '\0');
      dastel::CodeUtils::convertStrEUCtoSJIS(sjis.data(), in, n);
      dastel::CodeUtils::convertStrSJIStoUCS2(out, sjis.data(), units);
      break;
    }
    case _sFontDef::kENCODING_UTF8: {
      // The decoder counts in bytes: 640 units are passed as 1280, and its result is halved back
      // to units.
      const int written = dastel::CodeUtils::decodeStrUTF8toUCS2(out, in, n, outUnits * 2u) / 2;
      // A cut output is not terminated by the decoder.
      if (written >= units) {
        out[units - 1] = 0;
      } else if (written <= 0 || out[written - 1] != 0) {
        // Here written is below units, so the index stays inside the buffer; a result of 0 or less
        // leaves an empty text.
        out[written < 0 ? 0 : written] = 0;
      }
      break;
    }
    default:
      break;
  }
}

sVostFitAttr vostFitBlockAttr(const cVostBlock& b, uint32_t width, uint32_t height, int32_t spacing) {
  sVostFitAttr a;
  a.ulWidth = width;
  a.ulHeight = height;
  a.slSpacing = spacing;
  a.slAlign = b.s32(0x24);
  a.slVertical = b.s32(0x28);
  a.slBold = b.s32(0x2C);
  a.slBoldStrength = b.s32(0x30);
  a.slItalic = b.s32(0x34);
  a.slOutline = b.s32(0x38);
  a.ulOutlineWidth = b.u32(0x3C);
  a.slShadow = b.s32(0x50);
  a.slAdvanceH = b.s32(0x70);
  a.slAdvanceV = b.s32(0x74);
  return a;
}

_sSerial::_sColor8 vostFitFill(const sVostFitLine& line, const XolColorReal& leaf) {
  const float r = line.bUseColor ? line.fRed : leaf.r;
  const float g = line.bUseColor ? line.fGreen : leaf.g;
  const float b = line.bUseColor ? line.fBlue : leaf.b;
  // The line's alpha multiplies the leaf's instead of replacing it, so an overridden line still
  // fades with its leaf: 0.5 x 0.5 gives 0.25.
  const float a = line.bUseAlpha ? leaf.a * line.fAlpha : leaf.a;
  return vostColorLow8(r, g, b, a);
}

_sSerial::_sColor8 vostFitShadow(const cVostBlock& b) {
  const float k = b.f32(0x6C);
  // The brightness k scales the three colour channels but not the alpha.
  return vostColorLow8(b.f32(0x5C) * k, b.f32(0x60) * k, b.f32(0x64) * k, b.f32(0x68));
}

_sSerial::_sMatrix34 vostFitMatrix(const QetMatrix* working, const _sSerial::_sMatrix34& post, float x, float y) {
  _sSerial::_sMatrix34 m;
  m.setMul(_velmVostModule::matrix34Of(working), post);
  // The move goes through the matrix's own axes, so under a scale of 2 an x of 10 shifts the text
  // by 20.
  for (int r = 0; r < 3; ++r) m.m[r][3] += m.m[r][0] * x + m.m[r][1] * y;
  return m;
}

void vostFitColors(_sFiTFont* font, _sSerial::_sColor8 fill, _sSerial::_sColor8 shadow) {
  for (int k = 0; k < 4; ++k) {
    font->uColor[k] = fill;
    font->uShadowColor[k] = shadow;
  }
}

void vostFitMoveCursor(QetMatrix* working, int32_t column, float s) {
  if (working == nullptr) return;
  // The matrix is changed in place, so whatever uses it afterwards starts from the moved cursor.
  for (int r = 0; r < 4; ++r) working->m[r * 4 + 3] += s * working->m[r * 4 + column];
}

void vostFitMeasure(_sFiTFont* font, const unsigned short* text, int32_t* w, int32_t* h, int32_t* top,
                    int32_t* left) {
  *w = *h = *top = *left = 0;
  if (font == nullptr) return;
  if (!font->getBoundingInfoByWideString(text, *w, *h, *top, *left)) *w = *h = *top = *left = 0;
}

uint16_t vostFitSortGroup(int32_t group) {
  return group != 0 ? static_cast<uint16_t>(group) : vostEnvSortGroup();
}

// ---- One relaid text ----

sVostFitLine::~sVostFitLine() { delete pFont; }

void sVostFitLine::makeFont() {
  // Made once and kept until the destructor; before this call, applyAttributes, place and draw
  // return without doing anything.
  if (pFont == nullptr) pFont = new _sFiTFont(0);
  pFont->usSlot = usSlot;
}

void sVostFitLine::setText(_sFontDef::EncodingID e, const char* text) {
  encoding = e;
  // Cleared first, so an encoding that vostToUCS2 does not convert leaves an empty text, not the
  // previous one.
  std::memset(usText, 0, sizeof(usText));
  vostToUCS2(e, usText, text, kVostFitTextUnits);
  bRelayout = true;
}

void sVostFitLine::setSlot(uint16_t slot) {
  usSlot = slot;
  if (pFont != nullptr) pFont->usSlot = slot;
  bRelayout = true;
}

// Leaves bRelayout alone: changed attributes reach the stored size and offset at the next place()
// that finds the mark set.
void sVostFitLine::applyAttributes(const sVostFitAttr& a, const cVostBlock& b, int32_t linePitch) {
  if (pFont == nullptr) return;
  const uint32_t style = vostFitStyle(a.slBold, a.slItalic, a.slOutline, a.slShadow);
  const float k = b.f32(0x4C);
  const _sSerial::_sColor8 outline = vostColorClamped(b.f32(0x40) * k, b.f32(0x44) * k, b.f32(0x48) * k, 1.0f);
  pFont->setAttribute(style, a.ulWidth, a.ulHeight, 0, 0, a.slBoldStrength, a.ulOutlineWidth, outline);
  pFont->fShadowOffsetX = static_cast<float>(b.s32(0x54));
  pFont->fShadowOffsetY = static_cast<float>(b.s32(0x58));
  pFont->usSlot = usSlot;
  pFont->slSpacing = a.slSpacing;
  pFont->slLinePitch = linePitch;
  // The encoding is one static shared by the text objects, so it is set again for this line before
  // measuring.
  _sFiTFont::_nEncodingID = encoding;
  static const unsigned short kReference[] = {0x20, '$', '$', 0};
  int32_t w, top, left;
  vostFitMeasure(pFont, kReference, &w, &slRefHeight, &top, &left);
  // Stays 0 for a nonzero vertical placement or a failed glyph lookup, and vostFitOffset then
  // keeps the alignment's y.
  slAscent = 0;
  if (a.slVertical == 0) {
    _sFiTFont::GlyphInfo info;
    if (pFont->getGlyphInfoByUCS2('$', info)) slAscent = info.slAscent;
  }
}

void sVostFitLine::place(QetMatrix* working, const XolColorReal& leaf, const cVostBlock& b, const sVostFitAttr& a,
                         float px, float py, bool snap) {
  if (pFont == nullptr) return;
  vostFitColors(pFont, vostFitFill(*this, leaf), vostFitShadow(b));
  // px, py and snap are read only in this branch, so a change to them alone has no effect until
  // setText or setSlot raises the mark.
  if (bRelayout) {
    vostFitMeasure(pFont, usText, &slWidth, &slHeight, &slTop, &slLeft);
    vostFitOffset(a.slAlign, slWidth, slHeight, slAscent, px, py, snap, &fOffsetX, &fOffsetY);
    fOffsetZ = 0.0f;
    bRelayout = false;
  }
  // The gaps are added outside the stored offset and move the text without a relayout. The matrix
  // is taken before the cursor moves below, so the advance affects only what follows this text.
  pFont->mtxTransform = vostFitMatrix(working, mtxPost, fOffsetX + fGapX, fOffsetY + fGapY);
  pFont->drawItem.pSceneManager = g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr;
  if (a.slAdvanceH != 0) {
    vostFitMoveCursor(working, 0, static_cast<float>(vostFitAdvance(a.slAlign, a.slAdvanceH, slWidth)));
  }
  if (a.slAdvanceV != 0) {
    // The reference height is the minimum step, so an empty text still advances a line: heights 0
    // and 24 give -24, or 24 in mode 2.
    const int32_t s = slHeight > slRefHeight ? slHeight : slRefHeight;
    vostFitMoveCursor(working, 1, static_cast<float>(a.slAdvanceV == 2 ? s : -s));
  }
}

// Call after place(), which sets the matrix, colours and scene manager used here.
void sVostFitLine::draw(uint16_t sortGroup) {
  if (pFont == nullptr) return;
  pFont->drawItem.usSortGroup = sortGroup;
  pFont->putByWideString(usText, -1, nullptr);
}
