// Builds small TrueType font images for the tests and the fuzz corpus, written from the table
// formats alone: the offset table and table directory, 'head', 'hhea', 'maxp', 'hmtx', 'loca'
// (short or long), 'glyf' with simple and composite glyphs, 'cmap' (format 4 or 12) and a
// 'name' table. Tests damage the result through the table layout it reports.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ttftest {

struct Point {
  int x, y;
  bool on = true;
};

struct Component {
  uint16_t glyph;
  int dx = 0, dy = 0;        // offsets (ARGS_ARE_XY_VALUES), or point numbers when matching
  bool matchPoints = false;  // dx, dy are parent and component point numbers
  double scale = 1.0;        // a uniform scale (WE_HAVE_A_SCALE) when not 1
  bool useMyMetrics = false;
};

struct Glyph {
  std::vector<std::vector<Point>> contours;  // a simple glyph
  std::vector<Component> components;         // a composite glyph when not empty
  std::vector<uint8_t> raw;                  // the glyph's bytes as given, when not empty
  uint16_t advance = 500;
};

struct FontSpec {
  uint16_t unitsPerEm = 1000;
  int16_t ascender = 800;
  int16_t descender = -200;
  bool longLoca = false;
  int cmapFormat = 4;  // 4 or 12
  std::string name = "Test Sans";
  std::vector<Glyph> glyphs;            // glyph 0 is the missing glyph
  std::map<uint32_t, uint16_t> cmap;    // code -> glyph
  uint16_t numberOfHMetrics = 0;        // 0: one per glyph
};

struct Table {
  uint32_t record = 0;  // offset of the table's directory record
  uint32_t offset = 0;
  uint32_t length = 0;
};

struct Layout {
  std::map<std::string, Table> tables;
  std::vector<uint32_t> glyphOffsets;  // of each glyph inside 'glyf'
};

std::vector<uint8_t> buildFont(const FontSpec& spec, Layout* layout = nullptr);

void putBE16(std::vector<uint8_t>& image, size_t offset, uint16_t value);
void putBE32(std::vector<uint8_t>& image, size_t offset, uint32_t value);
uint16_t getBE16(const std::vector<uint8_t>& image, size_t offset);
uint32_t getBE32(const std::vector<uint8_t>& image, size_t offset);

// A square (glyph 1, 'A'), a square with a square hole (glyph 2, 'B'), a curve-only circle of
// off-curve points (glyph 3, 'C'), a composite of glyph 1 moved right and glyph 2 scaled
// (glyph 4, 'D'), an empty glyph (glyph 5, space) and a kanji-range code (U+6F22 -> glyph 2).
FontSpec sampleFont();

}  // namespace ttftest
