// FiT fonts (files beginning "FWJM"): the font object over a byte accessor. Construct it on
// an accessor standing at the start of the file, parse, then use the table's slots; the glyph
// store (fFcChar.h) does the glyph work.
#pragma once

#include <cstdint>

#include "fontscaler/fFiTFamily.h"
#include "fontscaler/ffFont.h"

struct tagCfFiTFont : tagCfFont {
  // The file header: its first four words in host order, name and notice of a Unicode font
  // in host-order UCS-2.
  uint8_t header[kFiTHeaderSize];
};

extern const tagCfFontFuncs sfFiTFont;

int32_t fFiTFont_ct(tagCfFiTFont* font, tagCfAccessor* ac);
int32_t fFiTFontParse(tagCfFiTFont* font, tagCfAccessor* ac);
bool fFiTFontHasEncoding(const tagCfFont* font, int32_t id);
uint16_t fFiTFontGetGlyphIndex(tagCfFont* font, uint16_t code, int32_t id);
int32_t fFiTFontGetCodes(tagCfFont* font, uint32_t glyphIndex, int32_t id, tagCfCodes* codes);
int32_t fFiTFontGet_2(tagCfFont* font, int32_t id, uint16_t code, tagSfOutGlDatGlyphInfo* info,
                        tagCgOutline* outline);
tagCfEncodingRun* fFiTFontGetEncodingRun(tagCfFont* font, int32_t id);
