// The card face's bitmap fonts (FON files) from an outline font, through the text library's
// glyph rasteriser as mkfontdb uses it. A FON font holds one glyph per glyph index of the card
// face's Shift-JIS text (ASCII, half-width kana and the double-byte lead ranges 0x81-0x9F and
// 0xE0-0xEF), each a column-major record of dots, H dots per column.
//
//   mkfon [--first N] [--count N] FONT HEIGHT OUTPUT
//     HEIGHT   the glyph height H in dots (the em is about H pixels)
//     --first, --count  a range of glyph indices (default: all 8,998); others are empty
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkfon {

constexpr int kGlyphCount = 162 + 188 * 47;  // 8,998

// The Shift-JIS code of a glyph index (one byte codes below 0x100), or 0 for none.
uint16_t sjisOfIndex(int index);

struct Glyph {
  uint8_t width = 0;           // columns
  std::vector<uint8_t> dots;   // width x height, column by column, top down
};

// A FON file of the glyphs (index = position), all of height dots per column.
std::vector<uint8_t> encodeFon(const std::vector<Glyph>& glyphs, uint16_t height);

// Rasterises the glyph indices first .. first + count - 1 of font at the given height (the
// others empty) and writes the FON file. False with a message in error.
bool writeFon(const std::string& font, int height, const std::string& output, std::string* error, int first = 0,
              int count = kGlyphCount);

}  // namespace mkfon
