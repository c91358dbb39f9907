#include "tools/mkscenedb/PlateDatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

namespace {

constexpr uint32_t kInk = 0xFF000000u;
constexpr uint32_t kPaper = 0xFFFFFFFFu;

Sheet blank(uint32_t width, uint32_t height) {
  Sheet s;
  s.width = width;
  s.height = height;
  s.texels.assign(static_cast<size_t>(width) * height, kPaper);
  return s;
}

void fill(Sheet& s, int64_t x, int64_t y, int64_t w, int64_t h) {
  for (int64_t j = y; j < y + h; ++j) {
    for (int64_t i = x; i < x + w; ++i) {
      if (i >= 0 && j >= 0 && i < s.width && j < s.height) s.texels[static_cast<size_t>(j) * s.width + i] = kInk;
    }
  }
}

// The segments a b c d e f g of each digit (bit 0 = a, the top bar, then clockwise; g the middle).
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// A digit of seven segments filling the box (x, y, w, h) less a small border.
void digit(Sheet& s, int64_t x, int64_t y, int64_t w, int64_t h, int d) {
  const int64_t b = std::max<int64_t>(1, w / 10);  // border
  const int64_t t = std::max<int64_t>(2, w / 6);   // stroke
  const int64_t l = x + b, r = x + w - b, top = y + b, bottom = y + h - b, mid = y + h / 2;
  const uint8_t on = kSegments[d % 10];
  if (on & 0x01) fill(s, l, top, r - l, t);
  if (on & 0x02) fill(s, r - t, top, t, mid - top);
  if (on & 0x04) fill(s, r - t, mid, t, bottom - mid);
  if (on & 0x08) fill(s, l, bottom - t, r - l, t);
  if (on & 0x10) fill(s, l, mid, t, bottom - mid);
  if (on & 0x20) fill(s, l, top, t, mid - top);
  if (on & 0x40) fill(s, l, mid - t / 2, r - l, t);
}

// The number with the given count of digits spread over the box.
void number(Sheet& s, int64_t x, int64_t y, int64_t w, int64_t h, int value, int digits) {
  const int64_t each = w / digits;
  int power = 1;
  for (int i = 1; i < digits; ++i) power *= 10;
  for (int i = 0; i < digits; ++i, power /= 10) digit(s, x + i * each, y, each, h, (value / power) % 10);
}

void frame(Sheet& s, int64_t x, int64_t y, int64_t w, int64_t h, int64_t t) {
  fill(s, x, y, w, t);
  fill(s, x, y + h - t, w, t);
  fill(s, x, y, t, h);
  fill(s, x + w - t, y, t, h);
}

Bytes ddsOf(uint32_t width, uint32_t height, uint32_t colour) {
  return ddswriter::bgra8File(ddswriter::bgra8(width, height, 1), [colour](uint32_t, uint32_t, uint32_t, uint32_t) { return colour; });
}

// The quad model with its one texture renamed, resized and on an image of its own name.
_sSerial::_sSceneDatabase* quadModel(const char* name, const char* textureName, const char* imageName, uint32_t width,
                                     uint32_t height) {
  _sSerial::_sSceneDatabase* db = makeQuad(false);
  db->setName(name);
  db->setFullName(name);
  _sSerial::_sTexture* texture = db->getTexture(0);
  texture->setName(textureName);
  texture->width = static_cast<unsigned short>(width);
  texture->height = static_cast<unsigned short>(height);
  _sSerial::_sTextureImage* image = db->getTextureImage(0);
  image->setName(imageName);
  image->setFileName(imageName);
  Bytes dds = ddsOf(width, height, kPaper);
  image->readFileFromMemory(dds.data(), dds.size());
  db->getState(0)->setName(name);
  return db;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

Sheet numericSheet() {
  Sheet s = blank(512, 256);
  for (int n = 0; n < 10; ++n) digit(s, (n % 5) * 40, (n / 5) * 72, 38, 70, n);  // large digits
  fill(s, 200 + 3, 35 - 4, 15, 8);                                                 // hyphen
  for (int n = 0; n < 10; ++n) digit(s, n * 24, 144, 22, 38, n);                   // three-digit class
  for (int n = 0; n < 10; ++n) digit(s, n * 30, 192, 30, 38, n);                   // two-digit class
  return s;
}

Sheet homeCitySheet() {
  Sheet s = blank(864, 512);
  for (int n = 0; n < 73; ++n) {
    if (n == 46 || n == 47) continue;  // the blank full-width spaces
    number(s, (n / 16) * 32, (n % 16) * 32, 32, 32, n, 2);
  }
  for (int n = 0; n < 107; ++n) number(s, 192 + (n / 16) * 96, (n % 16) * 32, 96, 32, n, 3);
  return s;
}

Sheet stickerSheet() {
  Sheet s = blank(256, 256);
  for (int n = 0; n < 16; ++n) {
    const int64_t x = (n % 4) * 64, y = (n / 4) * 64;
    frame(s, x + 2, y + 2, 60, 60, 3);
    number(s, x + 12, y + 14, 40, 36, n, 2);
  }
  return s;
}

std::vector<uint8_t> tgaFile(const Sheet& sheet) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<uint8_t>(sheet.width);
  out[13] = static_cast<uint8_t>(sheet.width >> 8);
  out[14] = static_cast<uint8_t>(sheet.height);
  out[15] = static_cast<uint8_t>(sheet.height >> 8);
  out[16] = 32;
  out[17] = 8;  // eight alpha bits, bottom row first
  out.reserve(out.size() + sheet.texels.size() * 4);
  for (uint32_t row = sheet.height; row-- > 0;) {
    for (uint32_t x = 0; x < sheet.width; ++x) {
      const uint32_t t = sheet.texels[static_cast<size_t>(row) * sheet.width + x];
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(t >> (8 * k)));  // B, G, R, A
    }
  }
  return out;
}

_sSerial::_sSceneDatabase* makePlateModel() { return quadModel("LicensePlate", "Tx_plate_dummy", "Tx_plate_dummy.dds", 256, 128); }

_sSerial::_sSceneDatabase* makeStickerModel() { return quadModel("MOT", "Tx_mot", "mot_all_k", 64, 64); }

bool writePlateFiles(const std::string& carDirectory) {
  const std::string plate = carDirectory + "/NUMBER_PLATE";
  const std::string mot = carDirectory + "/MOT";
  for (const std::string& dir : {carDirectory, plate, mot}) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 && ::mkdir(dir.c_str(), 0755) != 0) return false;
  }
  bool ok = writeDatabase(makePlateModel(), plate + "/LicensePlate.zfo");
  ok = writeBytes(plate + "/lp_numeric_k.tga", tgaFile(numericSheet())) && ok;
  ok = writeBytes(plate + "/lp_homecity_k.tga", tgaFile(homeCitySheet())) && ok;
  ok = writeDatabase(makeStickerModel(), mot + "/MOT.zfo") && ok;
  ok = writeBytes(mot + "/mot_all_k.tga", tgaFile(stickerSheet())) && ok;
  return ok;
}

}  // namespace mkscenedb
