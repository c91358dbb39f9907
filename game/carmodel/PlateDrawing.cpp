/*
 * Lays out the number plate and the sticker: tables say where glyph cells lie on the sheets and
 * where they go on the texture, and the drawing functions feed them to partsdraw. The tables
 * mirror the artwork, so a change to a sheet needs the matching change here. Nothing is kept
 * between calls; each drawing starts by clearing the whole buffer.
 */
#include "game/carmodel/PlateDrawing.h"

#include <cstring>

#include "game/carmodel/NumberPlate.h"

namespace platedraw {

// The values are gap x and y, origin x and y, cell width and height, cells a line, and the fill
// order. Digit 7 is in column 2, row 1, at x = 2 x 40 = 80, y = 72.
const partsdraw::StorageInfo kLargeNumber = {2, 2, 0, 0, 38, 70, 5, 1};
const partsdraw::StorageInfo kSmallNumber2 = {0, 0, 0, 192, 30, 38, 10, 1};
const partsdraw::StorageInfo kSmallNumber3 = {2, 0, 0, 144, 22, 38, 10, 1};
const partsdraw::StorageInfo kHyphen = {0, 0, 200, 0, 21, 70, 1, 1};
// Filled by columns of 16: the 73 kana take five columns, 160 texels, and so end before the area
// names, which start at x = 192.
const partsdraw::StorageInfo kKana = {0, 0, 0, 0, 32, 32, 16, 0};
const partsdraw::StorageInfo kPlace = {0, 0, 192, 0, 96, 32, 16, 0};

// From 79 to 138 is 59 texels: 38 for the second digit and 21 for the hyphen cell.
const uint32_t kLargeX[5] = {41, 79, 138, 176, 214};
const uint32_t kSmall2X[2] = {142, 172};
const uint32_t kSmall3X[3] = {142, 164, 186};
// Column and row of the sticker's cell, indexed by the line from the car's flags and then by the
// class number's low two bits.
const int32_t kSticker[4][4][2] = {
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
    {{2, 1}, {3, 1}, {0, 1}, {1, 1}},
    {{0, 2}, {1, 2}, {2, 2}, {3, 2}},
    {{0, 3}, {0, 3}, {0, 3}, {0, 3}},
};

namespace {

// The home-city sheet's kana cells in order, two Shift-JIS bytes each; cells 46 and 47 are
// blank full-width spaces.
const char kKanaOrder[] =
    "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9\x82\xAB\x82\xAD\x82\xAF\x82\xB1\x82\xB3\x82\xB5\x82\xB7\x82\xB9"
    "\x82\xBB\x82\xBD\x82\xBF\x82\xC2\x82\xC4\x82\xC6\x82\xC8\x82\xC9\x82\xCA\x82\xCB\x82\xCC\x82\xCD\x82\xD0\x82\xD3"
    "\x82\xD6\x82\xD9\x82\xDC\x82\xDD\x82\xDE\x82\xDF\x82\xE0\x82\xE2\x82\xE4\x82\xE6\x82\xE7\x82\xE8\x82\xE9\x82\xEA"
    "\x82\xEB\x82\xED\x82\xF0\x82\xF1\x81\x40\x81\x40\x82\xAA\x82\xAC\x82\xAE\x82\xB0\x82\xB2\x82\xB4\x82\xB6\x82\xB8"
    "\x82\xBA\x82\xBC\x82\xBE\x82\xC0\x82\xC3\x82\xC5\x82\xC7\x82\xCE\x82\xD1\x82\xD4\x82\xD7\x82\xDA\x82\xCF\x82\xD2"
    "\x82\xD5\x82\xD8\x82\xDB";
// Two bytes a cell plus the string's terminator; a kana added or dropped without changing
// kKanaCells stops the build.
static_assert(sizeof(kKanaOrder) == 2 * kKanaCells + 1);

}  // namespace

// Matches by text, so the plate table and the sheet may order their kana differently: bytes 82 AA
// give cell 48. An index outside the table, or a kana not on the sheet, falls back to cell 0,
// which is itself a kana.
int32_t getKanaCell(int32_t kanaIndex) {
  if (kanaIndex < 0 || kanaIndex >= cNumberPlateData::KANA_LETTER_MAX) return 0;
  const char* kana = cNumberPlateData::_kanaData[kanaIndex];
  if (kana == nullptr || std::strlen(kana) < 2) return 0;
  for (int32_t cell = 0; cell < kKanaCells; ++cell) {
    if (kKanaOrder[2 * cell] == kana[0] && kKanaOrder[2 * cell + 1] == kana[1]) return cell;
  }
  return 0;
}

std::string getKanaCellText(int32_t cell) {
  if (cell < 0 || cell >= kKanaCells) return std::string();
  return std::string(kKanaOrder + 2 * cell, 2);
}

void getStickerCell(uint32_t carFlags, int32_t classNumber, int32_t& column, int32_t& row) {
  int32_t line = 0;
  if ((carFlags & 0x1000u) != 0) {
    line = (carFlags & 0x2000u) != 0 ? 1 : 0;
  } else {
    line = (carFlags & 0x2000u) != 0 ? 2 : 3;
  }
  // The class number's low two bits, negative numbers included.
  const int32_t place = static_cast<int32_t>(static_cast<uint32_t>(classNumber) & 3u);
  column = kSticker[line][place][0];
  row = kSticker[line][place][1];
}

void drawNumberPlate(uint8_t* dst, uint32_t width, uint32_t height, const partsdraw::sSheet& homeCity,
                     const partsdraw::sSheet& numeric, const cNumberPlate& plate, uint32_t carFlags) {
  // All bits of the mask must be set, not just one of them.
  const bool light = (carFlags & kFLAG_LIGHT_CAR) == kFLAG_LIGHT_CAR;
  const uint32_t bg = light ? kKeiBG : kNormalBG;
  const uint32_t fg = light ? kKeiFG : kNormalFG;
  partsdraw::clearTexture(dst, width, height, bg);
  partsdraw::drawNumber(dst, width, height, kLargeX, kLargeY, numeric, kLargeNumber, plate.nLrgNumber, 5, fg, bg);
  partsdraw::drawRectangle(dst, width, height, kHyphenX, kHyphenY, numeric, kHyphen, 0, fg, bg);
  const int16_t classNumber = plate.nSmlNumber;
  // 55 takes the two wide digits, 330 the three narrow ones. Negative numbers also go to the
  // three-digit layout, where drawNumber leaves out negative digits.
  if (classNumber >= 0 && classNumber <= 99) {
    partsdraw::drawNumber(dst, width, height, kSmall2X, kSmallY, numeric, kSmallNumber2, classNumber, 2, fg, bg);
  } else {
    partsdraw::drawNumber(dst, width, height, kSmall3X, kSmallY, numeric, kSmallNumber3, classNumber, 3, fg, bg);
  }
  partsdraw::drawRectangle(dst, width, height, kKanaX, kKanaY, homeCity, kKana, getKanaCell(plate.idKana), fg, bg);
  // The area index is the cell number itself: 106 is column 6, row 10, at x = 768, y = 320. A cell
  // past the sheet's edge leaves the background.
  partsdraw::drawRectangle(dst, width, height, kPlaceX, kPlaceY, homeCity, kPlace, plate.idArea, fg, bg);
}

void drawSticker(uint8_t* dst, uint32_t width, uint32_t height, const partsdraw::sSheet& sheet, const cNumberPlate& plate,
                 uint32_t carFlags) {
  // Zero is fully transparent, and so stays any texel the sticker's cell does not cover.
  partsdraw::clearTexture(dst, width, height, 0);
  int32_t column = 0, row = 0;
  getStickerCell(carFlags, plate.nSmlNumber, column, row);
  partsdraw::copyToTexture(dst, width, height, 0, 0, sheet, static_cast<int64_t>(column) * kStickerSize,
                           static_cast<int64_t>(row) * kStickerSize, kStickerSize, kStickerSize);
}

}  // namespace platedraw
