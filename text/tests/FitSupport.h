// Helpers of the outline-font tests: the Debian fonts they use, whole-file reads and the
// rasteriser's result in the oracle's terms.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "text/fit/Rasterizer.h"
#include "text/tests/FreeTypeGlyph.h"

namespace fittest {

// fonts-dejavu-core and fonts-ipafont-gothic.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

// The rasteriser's black box relative to the pen on the baseline, y up, as the oracle reports.
inline InkBox inkOf(const dastel::fit::Rasterizer& r) {
  InkBox box;
  box.ok = true;
  box.advance = r.getAdvance();
  if (r.getBlackBoxWidth() == 0) return box;
  box.empty = false;
  box.left = r.getBlackBoxOffsetX();
  box.top = r.getAscent() - r.getBlackBoxOffsetY();
  box.width = r.getBlackBoxWidth();
  box.height = r.getBlackBoxHeight();
  return box;
}

}  // namespace fittest
