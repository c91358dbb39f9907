// The six team-sticker fonts: one set of glyph designs (GlyphDesigns.h) swept by six pens.
//
//   0 sticker_light.fit     FiT    a thin round pen
//   1 sticker_display1.fit  FiT1K  a broad nib, wide: heavy uprights, thin horizontals
//   2 sticker_display2.fit  FiT1K  a heavy round pen, wide
//   3 sticker_display3.fit  FiT1K  a heavy flat pen, narrow
//   4 sticker_square.fit    FiT1K  a flat pen: square ends and mitred corners
//   5 sticker_round.fit     FiT1K  a round pen
//
// Every font is Unicode-coded (the sticker renderer looks its UCS-2 text up under the font's
// own encoding) and holds printable ASCII with the yen sign, the full-width forms of ASCII,
// hiragana and katakana with their voiced, semi-voiced and small forms, the half-width
// katakana, Japanese punctuation, a set of symbols, and the kanji of GlyphDesigns.cpp.
//
//   mkfit DATA   writes DATA/FONT/FiT_FONT/sticker_*.fit
#pragma once

#include "tools/mkfit/FitWriter.h"
#include "tools/mkfit/StrokeFont.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mkfit {

constexpr int kStickerFontCount = 6;

struct Face {
  const char* file;  // the file name in FONT/FiT_FONT/
  const char* name;  // the font name in the header
  bool fit1k;
  Style style;
};

const Face& stickerFace(int index);

// The codes every sticker font holds, ascending.
std::vector<uint16_t> stickerCodes();

// The contours of one glyph of a face in design units (the em is 100) and its advance in
// design units; false for a code the fonts do not hold.
bool glyphOutline(const Face& face, uint16_t code, std::vector<Contour>* contours, double* advance);

// The font's description for the writer; false with a message when a glyph does not fit the
// format.
bool stickerFontSpec(int index, fitwriter::FontSpec* spec, std::string* error);

// Writes the six fonts into dataDir/FONT/FiT_FONT/ (each under a temporary name first, so a
// half-written file never stands). False with a message in error.
bool writeStickerFonts(const std::string& dataDir, std::string* error);

}  // namespace mkfit
