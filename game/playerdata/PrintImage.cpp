// The card-face setters and areas.
#include "game/playerdata/PrintImage.h"

#include "game/playerdata/CourseDB.h"
#include "game/playerdata/PrintBitmaps.h"
#include "game/util/Config.h"
#include "game/util/System.h"
#include "game/util/Utility.h"

#include <cstdio>
#include <cstring>
#include <new>

// Positions on the 556 x 400 canvas, with kind equal to the index plus 1. The setters below carry
// their own coordinates, so moving a field means changing both. Entry 8 matches the 181 x 256
// avatar, entry 9 the remaining-plays mark.
const sPrintArea cPrintImage::_active_area[10] = {
    {1, 90, 16, 228, 38},   {2, 440, 24, 66, 22},   {3, 90, 80, 466, 24},  {4, 88, 136, 242, 24},
    {5, 30, 264, 88, 40},   {6, 14, 326, 198, 24},  {7, 184, 240, 144, 128}, {8, 148, 347, 32, 20},
    {9, 331, 128, 181, 256}, {10, 225, 174, 96, 40},
};
const sPrintArea cPrintImage::_interim_area = {0, 88, 16, 232, 40};
const sPrintArea cPrintImage::_void_area = {0, 44, 133, 160, 88};
const char cPrintImage::kFont22[] = "./data/FONT/TORVGOTHIC.22.FON";
const char cPrintImage::kFont38[] = "./data/FONT/TORVGOTHIC.38.FON";

namespace {

// Shared by all card images. File names are appended directly, so the folder must end with a
// slash.
std::string g_fontFolder = "./data/FONT/";

bool isChinese() {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr && config->bChinese;
}

// The port of the player-database game server, which tells the editions apart.
int gameServerPort() {
  // Without a configuration the port is 0, which matches neither port tested in setClass, so the
  // card gets "DUR U2S".
  const cConfig* config = cSystem::getConfig();
  return config != nullptr ? config->usUserDbServerPortTcp : 0;
}

}  // namespace

cPrintImage::cPrintImage() : _image(kWidth, kHeight) {}

void cPrintImage::setFontFolder(const char* folder) { g_fontFolder = folder != nullptr ? folder : "./data/FONT/"; }

// Opens and closes the font around a single string. Returns -1 with nothing drawn when the font
// cannot be opened; the setters ignore the result, so the field then simply stays empty.
int cPrintImage::drawText(bool big, const char* text, int x, int y, int limit) {
  const std::string path = g_fontFolder + (big ? "TORVGOTHIC.38.FON" : "TORVGOTHIC.22.FON");
  if (_image.OpenFont(path.c_str()) != 0) return -1;
  const int width = _image.DrawString(text, x, y, limit, false);
  _image.CloseFont();
  return width;
}

void cPrintImage::setUserName(const char* text) { drawText(true, text, 94, 17, 228); }
void cPrintImage::setIssuer(const char* text) { drawText(false, text, 90, 81, 462); }
void cPrintImage::setLicenseID(const char* text) { drawText(false, text, 88, 136, 170); }

void cPrintImage::setHomeArea(const char* text) {
  if (text == nullptr) return;
  char cut[8] = {};
  // Copies 7 bytes at most, so the zeroed eighth byte keeps the string terminated.
  std::strncpy(cut, text, 7);
  // Shift-JIS takes two bytes per kanji, so bytes 4 and 5 are the third character: 京都府 is cut to
  // 京都, while 北海道 stays whole. The casts matter because a signed char would never equal 0x8C.
  const auto b4 = static_cast<uint8_t>(cut[4]), b5 = static_cast<uint8_t>(cut[5]);
  // The prefecture suffixes: 県, 都, 府.
  if ((b4 == 0x8C && b5 == 0xA7) || (b4 == 0x93 && b5 == 0x73) || (b4 == 0x95 && b5 == 0x7B)) cut[4] = '\0';
  drawText(false, cut, 440, 25, 66);
}

void cPrintImage::setClass(int c) {
  // A class outside 1 to 16 draws no emblem, but the edition text below is printed all the same.
  if (c >= 1 && c <= 16) {
    const sGSBitmap& b = _class_mat_tbl[c];
    _image.DrawBitmapGS(b.pixels, b.width, b.height, 30, 264);
  }
  const int port = gameServerPort();
  if (port == 11976)
    drawText(false, "DUR U2", 18, 325, 126);
  else if (port == 21976)
    drawText(false, "DUR U2C", 18, 325, 146);
  else
    drawText(false, "DUR U2S", 18, 325, 146);
}

// Bit i of the mask stands for course i. Mode 0 draws just the courses whose bit is set, plain;
// any other mode draws all eight and strikes through those whose bit is set.
void cPrintImage::setOccupiedArea(unsigned long mask, int mode) {
  const sGSBitmap* set = isChinese() ? _area_mat_chn_tbl : _area_mat_ja_tbl;
  const cCourseDB* db = cCourseDB::_pInstance;
  for (int i = 0; i < 8; ++i) {
    // Without a course database the slots stand in course order.
    const int d = db != nullptr ? db->getDisplayOrder(i) : i;
    // A display position outside 0 to 7 would index past the 16 emblems, so that course is left
    // out.
    if (d < 0 || d > 7) continue;
    const bool bit = ((mask >> i) & 1) != 0;
    if (mode == 0 && !bit) continue;
    const sGSBitmap& b = set[2 * d + (mode != 0 && bit ? 1 : 0)];
    // Two rows of four, 36 dots apart. Position 5 lands at x = 184 + 36 * 1 = 220, y = 320, and
    // uses entry 10 plain or 11 struck.
    _image.DrawBitmapGS(b.pixels, b.width, b.height, 184 + 36 * (d & 3), d <= 3 ? 250 : 320);
  }
}

void cPrintImage::setAroundNum(int n) {
  if (n <= 0) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  // A single digit starts 10 dots further right. Zero and negative counts were dropped above and
  // leave the field empty.
  drawText(false, text, n < 10 ? 158 : 148, 347, 32);
}

// Expects 256 rows of 256 bytes and uses columns 38 to 218 only, 181 dots that land on canvas
// columns 331 to 511 and rows 128 to 383.
void cPrintImage::setAvatarImage(const uint8_t* pixels) {
  if (pixels == nullptr) return;
  uint8_t* canvas = _image.getPixels();
  for (int row = 0; row < 256; ++row) {
    for (int col = 38; col <= 218; ++col) {
      const int v = pixels[row * 256 + col];
      // Inverts and halves the grey: 0 becomes 128, 100 becomes 78 and 255 becomes 1.
      canvas[static_cast<size_t>(128 + row) * kWidth + (331 + col - 38)] = static_cast<uint8_t>((128 - v / 2) & 0xFF);
    }
  }
}

void cPrintImage::setExpireCount(int n) {
  if (n < 0 || n > 3) return;
  // English is tested before Chinese, so it wins when both are set. setVoidStamp uses the same
  // order.
  const sGSBitmap* set = isLanguageEnglish() ? _count_mat_en_tbl : isChinese() ? _count_mat_chn_tbl : _count_mat_ja_tbl;
  _image.DrawBitmapGS(set[n].pixels, set[n].width, set[n].height, 225, 174);
}

void cPrintImage::setVoidStamp() {
  const sGSBitmap& b = isLanguageEnglish() ? _void_stamp_en : isChinese() ? _void_stamp_chn : _void_stamp_ja;
  _image.DrawBitmapGS(b.pixels, b.width, b.height, 44, 138);
}

void cPrintImage::setInterimCard() { _image.DrawBitmapGS(_interim_mat.pixels, _interim_mat.width, _interim_mat.height, 90, 16); }

// Wipes whatever was drawn before. The grid runs to 396 and 552, the last multiples of 12 inside
// 400 and 556, and it remains even when the font cannot be opened.
void cPrintImage::setTestPattern() {
  _image.Clear();
  for (int y = 0; y <= 396; y += 12) _image.DrawLineW(0, y, 556);
  for (int x = 0; x <= 552; x += 12) _image.DrawLineH(x, 0, 400);
  const std::string path = g_fontFolder + "TORVGOTHIC.22.FON";
  if (_image.OpenFont(path.c_str()) != 0) return;
  _image.DrawString("[TEST]", 8, 8, 170, false);
  _image.DrawString("[TEST]", 8, 364, 170, false);
  _image.DrawString("[TEST]", 468, 8, 170, false);
  _image.DrawString("[TEST]", 468, 364, 170, false);
  _image.CloseFont();
}

int cPrintImage::getImageAreaKind(int i) { return i >= 0 && i < 10 ? _active_area[i].kind : 0; }
int cPrintImage::getImageAreaNum(bool with9) { return with9 ? 9 : 8; }

// Returns true for the closing area, so a loop that counts i up until it gets true must still use
// that result. With with9 that is entry 9, without it entry 8; a negative i gives the closing area
// too.
bool cPrintImage::getImageArea(int i, int& x, int& y, int& w, int& h, bool with9) {
  const int n = getImageAreaNum(with9);
  const bool last = i < 0 || i >= n;
  const sPrintArea& a = _active_area[last ? n : i];
  x = a.x;
  y = a.y;
  w = a.width;
  h = a.height;
  return last;
}

void cPrintImage::getInterimImageArea(int& x, int& y, int& w, int& h) {
  x = _interim_area.x;
  y = _interim_area.y;
  w = _interim_area.width;
  h = _interim_area.height;
}

void cPrintImage::getVoidImageArea(int& x, int& y, int& w, int& h) {
  x = _void_area.x;
  y = _void_area.y;
  w = _void_area.width;
  h = _void_area.height;
}

uint8_t* cPrintImage::exportImage() const {
  // The parentheses zero the buffer before the export fills it.
  auto* out = new (std::nothrow) uint8_t[kExportSize]();
  if (out == nullptr) return nullptr;
  // A non-zero result counts as failure: the buffer is freed here and the caller gets null, just
  // as when memory is short.
  if (_image.ExportAsBW(out) != 0) {
    delete[] out;
    return nullptr;
  }
  return out;
}
