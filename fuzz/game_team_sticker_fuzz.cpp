// Fuzzes the team sticker readers. The first byte chooses what the rest is:
//   0  a sticker text file, read through cUserTeamStickerData::read;
//   1  a 152-byte description (zero-padded), expanded with get and drawn by cStickerRender
//      with a test font in every slot;
//   2  an outline font file, drawn with a fixed three-line description in every decoration.
// Checked: no crash, leak or access outside the image, the cell or the line buffer; raised
// font failures stay inside render.
#include "fontscaler/tests/FontBuilder.h"
#include "game/playerdata/StickerRender.h"
#include "game/playerdata/TeamSticker.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string writeTemp(const char* name, const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    char pattern[] = "/tmp/vantor-fuzz-sticker-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  const std::string path = dir + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

const std::string& testFont() {
  static const std::string path = [] {
    const std::vector<uint8_t> font = fonttest::buildFont(fonttest::sampleFiT1K(0));
    return writeTemp("test.fit", font.data(), font.size());
  }();
  return path;
}

void draw(const sStickerConfig& source, const std::string& font) {
  sStickerConfig cfg = source;
  cStickerRender r;
  for (int i = 0; i < cStickerRender::kFontSlots; ++i) r.setFontFile(i, font.c_str());
  r.render(cfg);
  if (r.getColorCount() < 1 || r.getColorCount() > 256) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  data += 1;
  size -= 1;
  cUserTeamStickerData d;
  if (mode == 0) {
    const std::string path = writeTemp("sticker.txt", data, size);
    const bool has = d.read(path.c_str());
    if (has != (d.layout != 0)) std::abort();
    sStickerConfig cfg;
    d.get(cfg);
    draw(cfg, testFont());
  } else if (mode == 1) {
    uint8_t bytes[cUserTeamStickerData::kStoredSize] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    d.decode(bytes);
    uint8_t back[cUserTeamStickerData::kStoredSize];
    d.encode(back);
    if (std::memcmp(bytes, back, sizeof bytes) != 0) std::abort();
    sStickerConfig cfg;
    d.get(cfg);
    draw(cfg, testFont());
  } else {
    const std::string font = writeTemp("fuzzed.fit", data, size);
    sStickerConfig cfg{};
    cfg.bgType = 3;
    for (int layout : {1, 4}) {
      cfg.layout = layout;
      for (int k = 0; k < 3; ++k) {
        cfg.line[k].enabled = 1;
        cfg.line[k].font = k;
        cfg.line[k].decoration = k;
        cfg.line[k].italic = static_cast<uint8_t>(k == 1);
        cfg.line[k].bold = static_cast<uint8_t>(k == 2);
        std::strcpy(cfg.line[k].text, "AB\x81\x40H D");
      }
      draw(cfg, font);
    }
  }
  return 0;
}
