// The screenshot caption overlays.
#include "tools/mkgamedata/ScreenshotOverlays.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace mkgamedata {

namespace {

struct Texel {
  uint8_t b, g, r, a;
};

// The art in upright picture coordinates (x across, y up from the bottom) of a w x h picture.
Texel art(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  // The faint frame.
  if (x < 3 || y < 3 || x + 3 >= w || y + 3 >= h) return {255, 255, 255, 96};
  // The light rule above the band.
  if (y >= kOverlayBand && y < kOverlayBand + 2) return {240, 240, 255, 255};
  if (y < kOverlayBand) {
    // Caption blocks: a row of letter-sized cells in the middle of the band.
    const bool row = y >= 14 && y < 26;
    const bool cell = x >= 16 && x + 16 < w && (x - 16) % 12 < 8;
    if (row && cell) return {255, 255, 255, 230};
    return {40, 24, 16, kOverlayBandAlpha};
  }
  return {0, 0, 0, 0};
}

}  // namespace

std::vector<uint8_t> screenshotOverlay(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out(18 + static_cast<size_t>(width) * height * 4, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<uint8_t>(width);
  out[13] = static_cast<uint8_t>(width >> 8);
  out[14] = static_cast<uint8_t>(height);
  out[15] = static_cast<uint8_t>(height >> 8);
  out[16] = 32;
  out[17] = 8;  // eight alpha bits, bottom-left origin
  const bool portrait = width < height;
  for (uint32_t r = 0; r < height; ++r) {
    for (uint32_t c = 0; c < width; ++c) {
      // A landscape picture is turned upright by a quarter turn: its column c becomes the
      // upright row width - 1 - c, its row r the upright column r.
      const Texel t = portrait ? art(c, r, width, height) : art(r, width - 1 - c, height, width);
      uint8_t* p = &out[18 + (static_cast<size_t>(r) * width + c) * 4];
      p[0] = t.b;
      p[1] = t.g;
      p[2] = t.r;
      p[3] = t.a;
    }
  }
  return out;
}

bool writeScreenshotOverlays(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    uint32_t w, h;
  } files[] = {{"SCREENSHOT/ScreenShotText_V04.tga", kOverlayShort, kOverlayLong},
               {"SCREENSHOT/ScreenShotText_H04.tga", kOverlayLong, kOverlayShort}};
  for (const auto& f : files) {
    const std::vector<uint8_t> bytes = screenshotOverlay(f.w, f.h);
    const fs::path path = fs::path(dataDir) / f.name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) return false;
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !whole) return false;
    fs::rename(temp, path, ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace mkgamedata
