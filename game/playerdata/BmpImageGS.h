// cBmpImageGS: the 8-bit grey canvas under the card face (0 = no ink, more = more ink), with
// its own bitmap font reader (FON files) and the one-bit export the card unit prints.
//
// FON file, little-endian: u16 glyph count, u16 largest glyph record, u16 glyph height (dots
// per column); a u32 per glyph (bits 0-23 the record's file offset, 24-31 its width in
// columns); a record is a u16 length and the dots column by column, top to bottom, one byte
// each. Records are checked against the file and the header: a record reaching past the file
// draws nothing, one longer than the largest record is read up to that size, and a glyph
// draws only the columns its record holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

class cBmpImageGS {
public:
  cBmpImageGS(int width, int height);
  ~cBmpImageGS();
  cBmpImageGS(const cBmpImageGS&) = delete;
  cBmpImageGS& operator=(const cBmpImageGS&) = delete;

  void Clear();
  void DrawLineW(int x, int y, int length);
  void DrawLineH(int x, int y, int length);
  void DrawBitmapGS(const uint8_t* pixels, int width, int height, int x, int y);
  // One-bit source, rows on byte boundaries, bit 7 first; set dots become 255.
  void DrawBitmapBW(const uint8_t* bits, int width, int height, int x, int y);

  // 0, or -1 when the file or memory is missing (nothing left open).
  int OpenFont(const char* path);
  // The same over an open stream, which the canvas takes over (closed on failure too).
  int OpenFont(FILE* file);
  void CloseFont();
  bool isFontOpen() const { return m_pFont != nullptr; }
  // -1 without a font or text; else the total width of the glyphs (clipped or not).
  int DrawString(const char* text, int x, int y, int limit, bool inverted);
  // -1 when the work memory cannot be had, else 0. destination takes ((width + 7) / 8) x
  // height bytes.
  int ExportAsBW(uint8_t* destination) const;

  // The glyph index of the character at text (Shift-JIS), advancing text; -1 ends the string.
  static int glyphIndex(const uint8_t*& text);

  int getWidth() const { return m_Width; }
  int getHeight() const { return m_Height; }
  uint8_t* getPixels() { return m_Pixels.data(); }
  const uint8_t* getPixels() const { return m_Pixels.data(); }
  uint8_t pixel(int x, int y) const { return m_Pixels[static_cast<size_t>(y) * m_Width + x]; }
  uint16_t getGlyphHeight() const { return m_GlyphHeight; }
  uint16_t getGlyphCount() const { return m_GlyphCount; }

private:
  // The dots of glyph index into the glyph buffer; its width in columns, -1 when unreadable.
  int readGlyph(int index, int* columns);

  int m_Width;
  int m_Height;
  std::vector<uint8_t> m_Pixels;
  FILE* m_pFont = nullptr;
  long m_FontSize = 0;
  uint16_t m_GlyphHeight = 0;
  uint16_t m_GlyphCount = 0;
  uint16_t m_RecordMax = 0;
  std::vector<uint8_t> m_GlyphBuffer;
  std::vector<uint32_t> m_GlyphTable;
};
