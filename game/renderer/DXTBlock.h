// cDXTBlock: one 4 x 4 block of 32-bit RGBA pixels compressed into a 16-byte DXT5 (S3TC, BC3)
// block in one pass, from the bounding box of its colours (inset by a sixteenth of the range,
// no iteration): fast enough to compress a whole texture at run time.
//
// The input block holds 16 pixels of 4 bytes (red, green, blue, alpha), pixel i at row i / 4
// and column i mod 4, rows bottom first as a GL image stores them. The output is the standard
// layout: bytes 0 and 1 the alpha endpoints, 2 to 7 the sixteen 3-bit alpha indices, 8 to 11
// the two RGB565 colour endpoints (little-endian), 12 to 15 the sixteen 2-bit colour indices;
// its rows run top first, so output row r is input row 3 - r.
#pragma once

#include <cstdint>

class cDXTBlock {
public:
  cDXTBlock() = default;
  ~cDXTBlock() = default;

  // The block with top-left corner (x, y), counted from the top of an image of width x
  // height 32-bit pixels stored bottom row first: block row k is image memory row
  // (height - y - 4 + k) from column x. Only pixels inside the image are read; the others of
  // the block are left as they were. pixels must hold width x height words.
  void stream(const uint32_t* pixels, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
  // Sets the input block directly: 16 pixels, 4 bytes each (red, green, blue, alpha).
  void setPixels(const uint8_t (&pixels)[16][4]);
  const uint8_t (&getPixels() const)[16][4] { return input; }

  // The 16 output bytes, owned by the block.
  const uint8_t* compress();
  const uint8_t* getOutput() const { return output; }

  // The inset bounding box, as words red lowest, then green, blue, alpha.
  void getBoundColor(uint32_t* minimum, uint32_t* maximum) const;
  // The 2-bit indices of the input pixels (input order, pixel i at bits 2i) against the
  // palette of the 8-bit endpoints.
  uint32_t getColorIndices(uint32_t maximum, uint32_t minimum) const;
  // The 3-bit indices (input order, pixel i at bits 3i of the 48-bit little-endian field).
  void getAlphaIndices(uint8_t alphaMaximum, uint8_t alphaMinimum, uint8_t (&out)[6]) const;

  // RGB565 of a colour word (red lowest).
  static uint16_t toRGB565(uint32_t colour);

private:
  uint8_t input[16][4] = {};
  uint8_t output[16] = {};
};
