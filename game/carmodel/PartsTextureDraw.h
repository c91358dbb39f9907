// The drawing routines of the car's parts textures (number plate, inspection sticker) over a
// CPU texel buffer: texels are 0xAARRGGBB words stored as the bytes B, G, R, A, rows top to
// bottom, W x 4 bytes a row. Cells come from TGA sheets stored bottom row first.
//
// Every copy is clipped to the sheet and to the texture, so a cell or an area past either
// draws nothing there. A sheet counts only when it is uncompressed true colour of 24 or 32
// bits without a colour map and holds all its pixel bytes; any other sheet is missing and
// draws nothing. A 24-bit sheet gives its three colour bytes with alpha 255.
#pragma once

#include <cstdint>

class cTGAImage;

namespace partsdraw {

// How glyph cells lie on a sheet.
struct StorageInfo {
  uint32_t ulGapX;
  uint32_t ulGapY;
  uint32_t ulOriginX;
  uint32_t ulOriginY;
  uint32_t ulCellWidth;
  uint32_t ulCellHeight;
  uint32_t ulCellsPerLine;
  uint32_t ulRowMajor;  // 0: the sheet is filled column by column
};

// The usable view of a sheet (pixels null when it is missing).
struct sSheet {
  const uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerPixel = 0;
};
sSheet sheetOf(const cTGAImage* image);

// Top-left sheet texel of cell n; false for a negative cell or one whose place leaves 32 bits.
bool getCellOrigin(const StorageInfo& layout, int64_t n, int64_t& x, int64_t& y);

void clearTexture(uint8_t* dst, uint32_t width, uint32_t height, uint32_t colour);
// The w x h block from sheet texel (sx, sy) to (x, y), unchanged.
void copyToTexture(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y, const sSheet& sheet, int64_t sx,
                   int64_t sy, int64_t w, int64_t h);
// The same block tinted: white in the sheet gives the background, black the foreground.
void copyToTexture(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y, const sSheet& sheet, int64_t sx,
                   int64_t sy, int64_t w, int64_t h, uint32_t foreground, uint32_t background);
// Cell n of the layout, tinted, at (x, y).
void drawRectangle(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y, const sSheet& sheet,
                   const StorageInfo& layout, int64_t n, uint32_t foreground, uint32_t background);
// The digits of value, leading zeros included, at xs[0..digits-1]; each digit is value over
// its power of ten, both in single precision, modulo 10 (a negative digit is no cell).
void drawNumber(uint8_t* dst, uint32_t width, uint32_t height, const uint32_t* xs, int64_t y, const sSheet& sheet,
                const StorageInfo& layout, int32_t value, uint32_t digits, uint32_t foreground, uint32_t background);

}  // namespace partsdraw
