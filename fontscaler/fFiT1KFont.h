// FiT1K fonts (files beginning "FWJ1"): the font object over a byte accessor. Construct it on
// an accessor standing at the start of the file, parse, then use the table's slots; the glyph
// store (fF1cChar.h) does the glyph work.
#pragma once

#include <cstdint>

#include "fontscaler/fFiTFamily.h"
#include "fontscaler/ffFont.h"

struct tagCfFiT1KFont : tagCfFont {
  // The file header: its first four words in host order, name and notice of a Unicode font
  // in host-order UCS-2.
  uint8_t header[kFiTHeaderSize];
};

extern const tagCfFontFuncs sfFiT1KFont;

int32_t fFiT1KFont_ct(tagCfFiT1KFont* font, tagCfAccessor* ac);
int32_t fFiT1KFontParse(tagCfFiT1KFont* font, tagCfAccessor* ac);
bool fFiT1KFontHasEncoding(const tagCfFont* font, int32_t id);
uint16_t fFiT1KFontGetGlyphIndex(tagCfFont* font, uint16_t code, int32_t id);
int32_t fFiT1KFontGetCodes(tagCfFont* font, uint32_t glyphIndex, int32_t id, tagCfCodes* codes);
int32_t fFiT1KFontGet_2(tagCfFont* font, int32_t id, uint16_t code, tagSfOutGlDatGlyphInfo* info,
                        tagCgOutline* outline);
tagCfEncodingRun* fFiT1KFontGetEncodingRun(tagCfFont* font, int32_t id);
