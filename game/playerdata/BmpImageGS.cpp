// The grey canvas: drawing, the FON reader and the error-diffusion export.
#include "game/playerdata/BmpImageGS.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/RegularFile.h"

// Keeps a canvas of one grey byte per pixel, draws lines, bitmaps and font text onto it, and
// exports it as packed bits. Drawing clips each pixel to the canvas, so positions may lie partly
// or wholly outside. Text needs an open font: DrawString turns bytes into glyph numbers with
// glyphIndex and has readGlyph load each glyph from the file into one shared buffer. ExportAsBW
// leaves the canvas unchanged and sets a bit for values above 127, passing the grey of unset
// pixels on to their neighbours. Negative sizes become an empty canvas.
cBmpImageGS::cBmpImageGS(int width, int height)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0)),
      m_Pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), 0) {}

cBmpImageGS::~cBmpImageGS() { CloseFont(); }

void cBmpImageGS::Clear() { std::fill(m_Pixels.begin(), m_Pixels.end(), 0); }

// Runs along x at a fixed y, while DrawLineH runs down along y. The length cap keeps the loop
// within the canvas width for any argument.
void cBmpImageGS::DrawLineW(int x, int y, int length) {
  if (y < 0 || y >= m_Height) return;
  length = std::min(length, m_Width);
  for (int i = 0; i < length; ++i) {
    const int px = x + i;
    if (px >= 0 && px < m_Width) m_Pixels[static_cast<size_t>(y) * m_Width + px] = 255;
  }
}

void cBmpImageGS::DrawLineH(int x, int y, int length) {
  if (x < 0 || x >= m_Width) return;
  length = std::min(length, m_Height);
  for (int i = 0; i < length; ++i) {
    const int py = y + i;
    if (py >= 0 && py < m_Height) m_Pixels[static_cast<size_t>(py) * m_Width + x] = 255;
  }
}

// Copies every value, zeros included, so the bitmap replaces what was under it.
void cBmpImageGS::DrawBitmapGS(const uint8_t* pixels, int width, int height, int x, int y) {
  if (pixels == nullptr) return;
  for (int r = 0; r < height; ++r) {
    const int py = y + r;
    if (py < 0 || py >= m_Height) continue;
    for (int c = 0; c < width; ++c) {
      const int px = x + c;
      if (px < 0 || px >= m_Width) continue;
      m_Pixels[static_cast<size_t>(py) * m_Width + px] = pixels[static_cast<size_t>(r) * width + c];
    }
  }
}

// Only set bits draw; clear bits leave the canvas as it was. Rows are padded to whole bytes with
// the leftmost pixel in the high bit: for width 10 a row has 2 bytes, and column 9 is bit 0x40 of
// the second.
void cBmpImageGS::DrawBitmapBW(const uint8_t* bits, int width, int height, int x, int y) {
  if (bits == nullptr) return;
  const int pitch = (width + 7) / 8;
  for (int r = 0; r < height; ++r) {
    const int py = y + r;
    if (py < 0 || py >= m_Height) continue;
    for (int c = 0; c < width; ++c) {
      const int px = x + c;
      if (px < 0 || px >= m_Width) continue;
      if ((bits[static_cast<size_t>(r) * pitch + c / 8] & (0x80 >> (c % 8))) != 0)
        m_Pixels[static_cast<size_t>(py) * m_Width + px] = 255;
    }
  }
}

// Font ---------------------------------------------------------------------------------------

namespace {

bool readU16(FILE* f, uint16_t* v) {
  uint8_t b[2];
  if (std::fread(b, 1, 2, f) != 2) return false;
  *v = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

}  // namespace

int cBmpImageGS::OpenFont(const char* path) {
  CloseFont();
  if (path == nullptr) return -1;
  FILE* f = zuvo::openRegularFile(path, "bitmap font", UINT64_MAX, nullptr, zuvo::MissingFile::kQuiet);
  if (f == nullptr) return -1;
  return OpenFont(f);
}

// Takes ownership of the file: it is closed on failure here, or later by CloseFont. The layout is
// three 16-bit values (glyph count, largest record, height) followed by one 32-bit entry per
// glyph, so 100 glyphs need at least 406 bytes.
int cBmpImageGS::OpenFont(FILE* file) {
  CloseFont();
  if (file == nullptr) return -1;
  m_pFont = file;
  uint16_t count = 0, recordMax = 0, height = 0;
  if (std::fseek(file, 0, SEEK_END) != 0 || (m_FontSize = std::ftell(file)) < 6 || std::fseek(file, 0, SEEK_SET) != 0 ||
      !readU16(file, &count) || !readU16(file, &recordMax) || !readU16(file, &height) ||
      m_FontSize < 6 + 4L * count) {
    CloseFont();
    return -1;
  }
  try {
    m_GlyphTable.resize(count);
    m_GlyphBuffer.resize(recordMax);
  } catch (const std::bad_alloc&) {
    CloseFont();
    return -1;
  }
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t b[4];
    if (std::fread(b, 1, 4, file) != 4) {
      CloseFont();
      return -1;
    }
    m_GlyphTable[i] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                      static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  }
  // Set only once the whole table has been read, so a font that fails to load leaves no usable
  // glyph count.
  m_GlyphCount = count;
  m_RecordMax = recordMax;
  m_GlyphHeight = height;
  return 0;
}

void cBmpImageGS::CloseFont() {
  if (m_pFont != nullptr) std::fclose(m_pFont);
  m_pFont = nullptr;
  m_FontSize = 0;
  m_GlyphCount = m_GlyphHeight = m_RecordMax = 0;
  m_GlyphBuffer.clear();
  m_GlyphBuffer.shrink_to_fit();
  m_GlyphTable.clear();
  m_GlyphTable.shrink_to_fit();
}

// Maps the next character to its glyph and moves text past it; -1 leaves text in place and ends
// the string, as the terminator and control codes do. Single bytes give 0 to 96 and 98 to 161.
// Two-byte Shift-JIS codes follow from 162, with 188 glyphs per lead byte: 0x82 0xA0 gives 162 +
// 188 * 1 + 95 = 445.
int cBmpImageGS::glyphIndex(const uint8_t*& text) {
  const uint8_t b = *text;
  if (b >= 0x20 && b <= 0x80) {
    ++text;
    return b - 32;
  }
  if (b >= 0xA0 && b <= 0xDF) {
    ++text;
    return b - 62;
  }
  int f;
  if (b >= 0x81 && b <= 0x9F)
    f = b - 0x81;
  else if (b >= 0xE0 && b <= 0xEF)
    f = b - 0xC1;
  else
    return -1;
  // For a string cut after its lead byte this is the terminator, which falls through to -1.
  const uint8_t trail = text[1];
  int t;
  if (trail >= 0x40 && trail <= 0x7E)
    t = trail - 0x40;
  else if (trail >= 0x80 && trail <= 0xFC)
    t = trail - 0x41;
  else
    return -1;
  text += 2;
  return 162 + 188 * f + t;
}

int cBmpImageGS::readGlyph(int index, int* columns) {
  *columns = 0;
  // The only -1. A glyph whose record cannot be read still returns its width with no columns, so
  // it leaves a gap.
  if (index < 0 || index >= m_GlyphCount) return -1;
  const uint32_t entry = m_GlyphTable[static_cast<size_t>(index)];
  // The entry packs the file offset in the low 24 bits and the width in the high 8.
  const long offset = static_cast<long>(entry & 0xFFFFFF);
  const int width = static_cast<int>(entry >> 24);
  if (offset + 2 > m_FontSize || std::fseek(m_pFont, offset, SEEK_SET) != 0) return width;
  uint16_t length = 0;
  if (!readU16(m_pFont, &length)) return width;
  // Limited to the size of the glyph buffer, whatever length the record states.
  const size_t want = std::min<size_t>(length, m_RecordMax);
  const size_t got = std::fread(m_GlyphBuffer.data(), 1, want, m_pFont);
  // Glyphs are stored column by column, one byte per pixel, so only complete columns count. At
  // height 16, 100 bytes read give 6 columns.
  if (m_GlyphHeight > 0) *columns = std::min(width, static_cast<int>(got / m_GlyphHeight));
  return width;
}

// Returns the full width of the text: limit stops the drawing but not the pen, so a limit of 0
// measures without drawing.
int cBmpImageGS::DrawString(const char* text, int x, int y, int limit, bool inverted) {
  if (m_pFont == nullptr || text == nullptr) return -1;
  // 128 is just above the export threshold, so normal text always comes out as set bits; inverted
  // text clears pixels of a filled background.
  const uint8_t value = inverted ? 0 : 128;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  int pen = 0;
  for (;;) {
    const int index = glyphIndex(p);
    if (index < 0) break;
    int columns = 0;
    const int width = readGlyph(index, &columns);
    if (width < 0) continue;  // no such glyph: nothing drawn, no advance
    for (int c = 0; c < columns && pen + c < limit; ++c) {
      const int px = x + pen + c;
      if (px < 0 || px >= m_Width) continue;
      const uint8_t* column = m_GlyphBuffer.data() + static_cast<size_t>(c) * m_GlyphHeight;
      for (int r = 0; r < m_GlyphHeight; ++r) {
        const int py = y + r;
        if (py < 0 || py >= m_Height) continue;
        if (column[r] != 0) m_Pixels[static_cast<size_t>(py) * m_Width + px] = value;
      }
    }
    pen += width;
  }
  return pen;
}

// destination must hold (width + 7) / 8 bytes for each row. The leftmost pixel goes into the low
// bit, the reverse of what DrawBitmapBW reads.
int cBmpImageGS::ExportAsBW(uint8_t* destination) const {
  if (destination == nullptr) return -1;
  const int pitch = (m_Width + 7) / 8;
  std::vector<int16_t> current, next;
  try {
    current.assign(static_cast<size_t>(m_Width) + 1, 0);
    next.assign(static_cast<size_t>(m_Width) + 1, 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memset(destination, 0, static_cast<size_t>(pitch) * m_Height);
  for (int y = 0; y < m_Height; ++y) {
    const bool lastRow = y == m_Height - 1;
    const uint8_t* row = m_Pixels.data() + static_cast<size_t>(y) * m_Width;
    uint8_t* out = destination + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < m_Width; ++x) {
      const bool lastColumn = x == m_Width - 1;
      const int p = row[x];
      // Shares are stored in eighths. A row of 100s starts with 100, unset, which passes 300 to
      // the right; the next pixel becomes 100 + 300 / 8 = 137 and is set.
      const int v = p + current[static_cast<size_t>(x)] / 8;
      if (v > 127) {
        out[x / 8] = static_cast<uint8_t>(out[x / 8] | (1u << (x % 8)));
        // A set pixel passes nothing on. Only values up to 127 are spread, so the shares total at
        // most 8 * 127 = 1016: they fit 16 bits and can never set a pixel that is 0.
        continue;
      }
      if (!lastColumn) current[static_cast<size_t>(x) + 1] = static_cast<int16_t>(current[static_cast<size_t>(x) + 1] + 3 * p);
      if (!lastRow) {
        next[static_cast<size_t>(x)] = static_cast<int16_t>(next[static_cast<size_t>(x)] + 3 * p);
        if (!lastColumn) next[static_cast<size_t>(x) + 1] = static_cast<int16_t>(next[static_cast<size_t>(x) + 1] + 2 * p);
      }
    }
    // Cleared before the swap so that the following row starts collecting from zero.
    std::fill(current.begin(), current.end(), 0);
    current.swap(next);
  }
  return 0;
}
