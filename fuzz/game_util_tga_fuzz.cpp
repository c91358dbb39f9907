// Fuzzes the TGA reader from memory: any bytes through initialize(bytes, count). An image that
// reads holds exactly the parts its header announces, and writing it gives back the input's
// first bytes; one that does not is empty.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/util/TGAImage.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const vantortest::TempDir dir("game-util-tga-fuzz-");
  static const std::string file = dir.file("out.tga");
  std::vector<unsigned char> input(data, data + size);  // exactly size bytes on the heap
  cTGAImage image;
  image.initialize(input.empty() ? nullptr : input.data(), static_cast<unsigned long>(input.size()));
  const cTGAImage::TGA_HEADER& h = image.getFileHeader();
  if (image.getImageDataBuffer() == nullptr && image.getImageIDBuffer() == nullptr &&
      image.getColorMapDataBuffer() == nullptr && h.usWidth == 0 && h.ubIDLength == 0 && h.ubColorMapType == 0) {
    return 0;  // refused, or an image of nothing
  }
  const uint64_t parts = 18u + h.ubIDLength + image.getColorMapDataBufferBytes() + image.getImageDataBufferBytes();
  check(parts <= size);
  check((image.getImageIDBuffer() != nullptr) == (h.ubIDLength != 0));
  FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) return 0;
  const bool written = image.write(f);
  std::fclose(f);
  if (!written) return 0;
  f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return 0;
  std::vector<unsigned char> back(static_cast<size_t>(parts) + 1);
  const size_t got = std::fread(back.data(), 1, back.size(), f);
  std::fclose(f);
  check(got == parts);
  check(std::memcmp(back.data(), data, got) == 0);
  return 0;
}
