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
// Sheets are 32-bit, bottom row first, black glyphs on white. The glyphs are our own: digits
// of seven thick segments; a kana cell shows its cell number, an area cell its area number and
// a sticker its cell number inside a frame, so every cell differs from every other.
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

Sheet numericSheet();
Sheet homeCitySheet();
Sheet stickerSheet();
// The uncompressed 32-bit TGA file of a sheet (bottom row first).
std::vector<uint8_t> tgaFile(const Sheet& sheet);
// The plate and sticker models, with one reference for the caller.
_sSerial::_sSceneDatabase* makePlateModel();
_sSerial::_sSceneDatabase* makeStickerModel();
// Every file above under carDirectory (its NUMBER_PLATE and MOT folders are made); false when
// one cannot be written.
bool writePlateFiles(const std::string& carDirectory);

}  // namespace mkscenedb
