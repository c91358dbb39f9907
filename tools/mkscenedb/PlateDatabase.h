// The car tree's parts-texture files, written under data/CAR:
//
//   NUMBER_PLATE/LicensePlate.zfo     the plate model: a quad whose 256 x 128 texture
//                                     "Tx_plate_dummy" the program's plate replaces
//   NUMBER_PLATE/lp_numeric_k.tga     512 x 256: large digits (38 x 70, five a row, gap 2),
//                                     the hyphen at (200, 0), three-digit class numbers
//                                     (22 x 38 from y 144, gap 2) and two-digit ones (30 x 38
//                                     from y 192)
//   NUMBER_PLATE/lp_homecity_k.tga    864 x 512: the 73 kana cells (32 x 32, sixteen a
//                                     column, the two blanks left white) and the 107 area
//                                     names (96 x 32 from x 192, sixteen a column)
//   MOT/MOT.zfo                       the sticker model: a quad whose texture's image is
//                                     "mot_all_k" (64 x 64)
//   MOT/mot_all_k.tga                 256 x 256: sixteen 64 x 64 stickers
//
// Sheets are 32-bit, bottom row first, black glyphs on white. The glyphs are the outline
// font's (the gothic face the font databases are built from, rasterised by the project's own
// rasteriser, grey at the edges): each digit fills its cell, a kana cell holds its kana, an
// area cell its area name and a sticker its number inside a frame, so the plate reads as text.
// The kana and area texts are the game's plate tables (PlateTexts.h gives them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

// A sheet: width x height texels 0xAARRGGBB, rows from the top.
struct Sheet {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> texels;
};

// The texts of the home-city sheet, Shift-JIS: one kana a cell (a full-width space draws
// nothing) and the area names.
struct PlateTexts {
  std::vector<std::string> kanaCells;
  std::vector<std::string> areaNames;
};

// The outline font the sheets' glyphs come from: the first of the gothic faces the data tree's
// font databases use that is installed, "" when none is.
std::string defaultPlateFont();

// Draws texts with one outline font. Every text is scaled to fill its box less a margin: with
// stretch its width and height each (the plate's tall digits), else by one factor that fits
// both (at most squeezed to half its width), centred.
class GlyphPen {
public:
  explicit GlyphPen(const std::string& fontPath);
  ~GlyphPen();
  GlyphPen(const GlyphPen&) = delete;
  GlyphPen& operator=(const GlyphPen&) = delete;
  bool isOpen() const;
  // False when the font lacks a character of the text (nothing drawn then) or the text is empty.
  // A sizeBy text sets the scale in place of the text's own ink (the digits all at the size of
  // the widest and tallest, "8").
  bool draw(Sheet& sheet, int64_t x, int64_t y, int64_t w, int64_t h, const std::u16string& text, bool stretch,
            const std::u16string& sizeBy = std::u16string()) const;

private:
  struct Impl;
  Impl* impl;
};

// Shift-JIS to UCS-2, one code a character; a byte that is no character gives U+FFFD.
std::u16string ucs2OfShiftJis(const std::string& sjis);

// Empty sheets (width 0) when the pen cannot draw one of their glyphs.
Sheet numericSheet(const GlyphPen& pen);
Sheet homeCitySheet(const GlyphPen& pen, const PlateTexts& texts);
Sheet stickerSheet(const GlyphPen& pen);
// The uncompressed 32-bit TGA file of a sheet (bottom row first).
std::vector<uint8_t> tgaFile(const Sheet& sheet);
// The plate and sticker models, with one reference for the caller.
_sSerial::_sSceneDatabase* makePlateModel();
_sSerial::_sSceneDatabase* makeStickerModel();
// Every file above under carDirectory (its NUMBER_PLATE and MOT folders are made), the glyphs
// from fontPath; false when the font cannot be read or a file cannot be written.
bool writePlateFiles(const std::string& carDirectory, const PlateTexts& texts,
                     const std::string& fontPath = defaultPlateFont());

}  // namespace mkscenedb
