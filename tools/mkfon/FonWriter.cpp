// FON encoding and the rasterisation of its glyphs.
#include "tools/mkfon/FonWriter.h"

#include "text/CodeUtils.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"

#include <algorithm>
#include <cstdio>

namespace mkfon {

// Turns an outline font into dot glyphs and saves them. writeFon takes each glyph index to a
// Shift-JIS code through sjisOfIndex, then to Unicode, rasterises it and thresholds the grey
// pixels; encodeFon packs the list into bytes. A glyph's position in the list is its index
// throughout, so a skipped glyph keeps an empty slot. Double-byte codes come in rows of 188 trails
// that step over 0x7F: index 162 gives 0x8140, index 225 gives 0x8180.
uint16_t sjisOfIndex(int index) {
  if (index >= 0 && index <= 96) return static_cast<uint16_t>(index + 32);
  if (index >= 98 && index <= 161) return static_cast<uint16_t>(index + 62);
  if (index < 162 || index >= kGlyphCount) return 0;
  const int f = (index - 162) / 188, t = (index - 162) % 188;
  const int lead = f <= 30 ? 0x81 + f : 0xC1 + f;
  const int trail = t <= 62 ? 0x40 + t : 0x41 + t;
  return static_cast<uint16_t>(lead << 8 | trail);
}

std::vector<uint8_t> encodeFon(const std::vector<Glyph>& glyphs, uint16_t height) {
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  size_t largest = 0;
  for (const Glyph& g : glyphs) largest = std::max(largest, g.dots.size());
  put16(static_cast<uint32_t>(glyphs.size()));
  put16(static_cast<uint32_t>(largest));
  put16(height);
  const size_t table = out.size();
  // Reserves four bytes per glyph right after the six header bytes; the entries are filled in
  // later, once each record's offset is known.
  out.resize(table + 4 * glyphs.size());
  // One shared empty record for the glyphs without dots.
  const uint32_t empty = static_cast<uint32_t>(out.size());
  put16(0);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    uint32_t offset = empty;
    if (!g.dots.empty()) {
      offset = static_cast<uint32_t>(out.size());
      put16(static_cast<uint32_t>(g.dots.size()));
      out.insert(out.end(), g.dots.begin(), g.dots.end());
    }
    // Low 24 bits hold the record's offset from the start of the file, the top byte the width,
    // stored low byte first. Width 8 at offset 0x1234 becomes 34 12 00 08.
    const uint32_t entry = (offset & 0xFFFFFF) | static_cast<uint32_t>(g.width) << 24;
    for (int b = 0; b < 4; ++b) out[table + 4 * i + b] = static_cast<uint8_t>(entry >> (8 * b));
  }
  return out;
}

bool writeFon(const std::string& fontPath, int height, const std::string& output, std::string* error, int first,
              int count) {
  // With height and width both at most 255, a glyph has at most 65,025 dots, which fits the 16-bit
  // sizes encodeFon writes.
  if (height < 4 || height > 255) {
    *error = "the height must be 4 to 255 dots";
    return false;
  }
  dastel::fit::Font font;
  dastel::fit::Rasterizer r;
  if (!font.loadFromFile(fontPath.c_str(), false)) {
    *error = "cannot read the font " + fontPath;
    return false;
  }
  // The rasteriser takes points at 96 dots per inch.
  const uint32_t points = static_cast<uint32_t>(std::max(1, height * 72 / 96));
  if (!r.setup(&font, points, points, dastel::fit::Rasterizer::kFlagHints | dastel::fit::Rasterizer::kFlagStrong, 0)) {
    *error = "the rasteriser does not take the font";
    return false;
  }
  std::vector<Glyph> glyphs(kGlyphCount);
  const int last = std::min(kGlyphCount, first + count);
  for (int i = std::max(first, 0); i < last; ++i) {
    const uint16_t sjis = sjisOfIndex(i);
    if (sjis == 0) continue;
    const uint16_t code = dastel::CodeUtils::convertCharSJIStoUCS2(sjis);
    if (code == 0) continue;
    const unsigned short index = font.getGlyphIndexByUNICODE(code);
    if (index == 0xFFFF || !r.rasterizeByGlyphIndex(index, false, dastel::fit::Rasterizer::kItalicNone)) continue;
    Glyph& g = glyphs[static_cast<size_t>(i)];
    g.width = static_cast<uint8_t>(std::clamp(r.getAdvance(), 0, 255));
    // A zero advance leaves the dots empty, so the glyph shares the empty record. A blank glyph
    // with an advance still gets its own record of zeros.
    if (g.width == 0) continue;
    g.dots.assign(static_cast<size_t>(g.width) * height, 0);
    const int32_t w = r.getBlackBoxWidth(), h = r.getBlackBoxHeight();
    // The offsets are from the pen at the ascender line, rows growing downwards; the cell's
    // top row is that line.
    const int32_t top = r.getBlackBoxOffsetY();
    const int32_t left = r.getBlackBoxOffsetX();
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* row = r.getImageRow(r.getBlackBoxTop() + y) + r.getBlackBoxLeft();
      const int32_t dy = top + y;
      if (dy < 0 || dy >= height) continue;
      for (int32_t x = 0; x < w; ++x) {
        const int32_t dx = left + x;
        if (dx < 0 || dx >= g.width) continue;
        // Columns are stored one after another: at height 16, column 2, row 5 is dot 37. Ink
        // outside the cell was dropped above, which keeps this index in bounds.
        if (row[x] >= 96) g.dots[static_cast<size_t>(dx) * height + dy] = 1;
      }
    }
  }
  const std::vector<uint8_t> bytes = encodeFon(glyphs, static_cast<uint16_t>(height));
  const std::string temporary = output + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) {
    *error = "cannot write " + output;
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first so the file is closed even after a short write, and because buffered data
  // can still fail there. The rename happens only after both succeed, so a failed write leaves an
  // earlier output untouched.
  if (std::fclose(f) != 0 || !ok || std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::remove(temporary.c_str());
    *error = "cannot write " + output;
    return false;
  }
  return true;
}

}  // namespace mkfon
