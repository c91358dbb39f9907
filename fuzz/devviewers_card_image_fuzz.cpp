// Fuzzes the card viewer's editor: the bytes as the viewer's record file (a shorter file fills
// only its bytes of the image, a longer one only the image), then every row formatted with its
// display type at every column and edited by +1 and -1. A text always ends inside the viewer's
// buffer, and an edit changes only bytes of the image (and the header copies), never beyond.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/devviewers/CardViewRows.h"

using fuzzcheck::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint32_t kImage = 1334;
  // The image with guard bytes on both sides, which no edit may reach.
  std::vector<uint8_t> buffer(kImage + 64, 0xA5);
  uint8_t* image = buffer.data() + 32;
  std::memset(image, 0, kImage);
  std::memcpy(image, data, size < kImage ? size : kImage);
  uint32_t misc = size >= 4 ? static_cast<uint32_t>(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3] : 0;
  uint32_t stamp = ~misc, generation = misc ^ 0x5A5A5A5Au;
  cardview::sTarget target;
  target.image = image;
  target.size = kImage;
  target.miscflags = &misc;
  target.updatestamp = &stamp;
  target.generation = &generation;
  char text[cardview::kTextSize + 16];
  std::memset(text, 0x7E, sizeof text);
  for (const cardview::sRow& row : cardview::dv()) {
    for (int32_t i = -1; i <= row.count; ++i) {
      const bool shown = cardview::format(row, i, target, text);
      check(text[cardview::kTextSize - 1] == '\0');
      check(text[cardview::kTextSize] == 0x7E);
      check(shown || text[0] == '\0');
      if (i < 0 || i >= row.count) check(!shown);
      cardview::edit(row, i, 1, target);
      cardview::edit(row, i, -1, target);
      cardview::edit(row, i, 256, target);
    }
  }
  for (size_t k = 0; k < 32; ++k) {
    check(buffer[k] == 0xA5);
    check(buffer[32 + kImage + k] == 0xA5);
  }
  return 0;
}
