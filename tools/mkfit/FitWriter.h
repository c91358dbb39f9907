// The writer of FiT and FiT1K outline-font images: the 1556-byte header, the glyph-data block
// (block header, stem-class table, group table, code lists) and the glyph programs, all
// big-endian. The program writers encode the two formats' nibble commands. mkfit writes the
// sticker fonts with it; the scaler's, text library's and game's tests build their small fonts
// and fuzz seeds with the same writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fitwriter {

// A stream of 4-bit nibbles, high nibble of each byte first.
class Nibbles {
public:
  void nibble(int v) { n_.push_back(static_cast<uint8_t>(v & 15)); }
  void byte(int v) {
    nibble(v >> 4);
    nibble(v);
  }
  size_t size() const { return n_.size(); }
  // Pads an odd count with a 0 nibble.
  std::vector<uint8_t> bytes() const;

private:
  std::vector<uint8_t> n_;
};

// A FiT1K glyph program: stem class, advance width, stem groups, then relative drawing.
class F1kProgram {
public:
  F1kProgram(int stemClass, int width);
  struct Stem {
    int edge;
    int selector;  // 0 to 14: the font's stem-width table; 15: explicit width
    int width;     // explicit width when selector is 15
  };
  F1kProgram& hstems(const std::vector<Stem>& stems);
  F1kProgram& vstems(const std::vector<Stem>& stems);
  F1kProgram& move(int dx, int dy);  // picks command 3, 4 or 7
  F1kProgram& line(int dx, int dy);  // picks command 5, 6 or 8
  F1kProgram& curve(int dx1, int dy1, int dx2, int dy2, int dx3, int dy3);  // command 11
  F1kProgram& curveVH(int a, int b, int c, int d);                          // command 9
  F1kProgram& curveHV(int a, int b, int c, int d);                          // command 10
  F1kProgram& mask(const std::vector<int>& onStems);                        // command 12
  F1kProgram& command(int c);
  F1kProgram& number(int v);  // two or three nibbles as the value needs
  F1kProgram& number3(int v);  // always three nibbles
  F1kProgram& end() { return command(2); }
  std::vector<uint8_t> bytes() const { return n_.bytes(); }
  int stems() const { return stems_; }

private:
  // A stem group: command 0 (horizontal) or 1 (vertical), the count, then the stems.
  F1kProgram& stemGroup(int command, const std::vector<Stem>& stems);
  Nibbles n_;
  int stems_ = 0;
};

// A FiT glyph program: advance width, stem groups, then absolute drawing. y values are given
// as stored (the interpreter subtracts the descent).
class FitProgram {
public:
  explicit FitProgram(int width);
  struct Stem {
    int edge;
    int selector;
    int width;
  };
  FitProgram& hstems(const std::vector<Stem>& stems);
  FitProgram& vstems(const std::vector<Stem>& stems);
  FitProgram& moveTo(int x, int y);  // command 7
  FitProgram& lineTo(int x, int y);  // command 8
  FitProgram& command(int c);
  FitProgram& value(int v);
  FitProgram& values(const std::vector<int>& v);
  FitProgram& packed(int command, int x, int y, const std::vector<int>& fields);  // 12 to 14
  FitProgram& mask(const std::vector<int>& onStems);                            // command 15
  FitProgram& end() { return command(2); }
  std::vector<uint8_t> bytes() const { return n_.bytes(); }

private:
  // A stem group: command 0 (horizontal) or 1 (vertical), the count, then the stems.
  FitProgram& stemGroup(int command, const std::vector<Stem>& stems);
  Nibbles n_;
  int stems_ = 0;
};

struct Glyph {
  uint16_t code;
  std::vector<uint8_t> program;
  // Index of a glyph whose program this code uses. The reader ends a program where the next
  // word of its group points, so only the last glyph of a group, or one whose successor's
  // program follows the shared one, can share.
  int sharesWith = -1;
  int stemClass = 0;    // FiT: bits 23 to 20 of the directory word
};

struct FontSpec {
  bool fit1k = true;
  uint32_t codeSet = 0;  // 0 Shift-JIS, 1 Unicode
  std::string name = "TestFace";
  std::string notice = "Test notice";
  uint32_t headerWord = 0x12345678;
  uint16_t unitsPerEm = 1000;
  int16_t ascender = 800;
  int32_t stemWidths[15] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
  std::vector<std::pair<int32_t, int32_t>> stemClasses;  // missing entries are (0, 0)
  std::vector<Glyph> glyphs;                             // any order; sorted by code when built
  uint32_t blockGap = 44;       // bytes between the header and the block
  int64_t largestOverride = -1;  // the header's largest-program field, when set
  uint32_t glyphCountOverride = 0xFFFFFFFF;
};

// Where the builder put things, for tests that damage them.
struct Layout {
  uint32_t block = 0;        // file offset of the glyph-data block
  uint32_t stemClasses = 0;  // offsets from the block
  uint32_t groupTable = 0;
  uint32_t codeLists = 0;
  uint32_t programs = 0;
};

// The font image; empty when the spec cannot be stored: two glyphs of one code, a program
// lying more than 2^20 - 1 bytes past its group's code list (the code-list words hold 20 bits),
// or a shared program the reader would cut at the wrong end.
std::vector<uint8_t> buildFont(const FontSpec& spec, Layout* layout = nullptr);

void putBE32(std::vector<uint8_t>& image, size_t offset, uint32_t value);
uint32_t getBE32(const std::vector<uint8_t>& image, size_t offset);

}  // namespace fitwriter
