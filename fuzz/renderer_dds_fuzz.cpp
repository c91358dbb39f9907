// Fuzzes the DDS file with any bytes, as a file: the header alone, the whole image (which
// must be as long as the header says and no longer than the file past its header), a copy
// of the top-left tile into a small 32-bit image on disk, and the BMP rewrite of the file
// (only a 32-bit RGB one may change, and then only its first 54 bytes).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/renderer_fuzz_files.h"
#include "game/renderer/DDSFile.h"

namespace {

std::vector<uint8_t> readAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) std::abort();
  uint8_t buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = renderer_fuzz::asFile("input.dds", data, size);

  cDDSFile header;
  header.initialize(path.c_str());
  const bool hasHeader = header.loadHeader();
  if (hasHeader != (header.getHeader() != nullptr)) std::abort();

  cDDSFile image;
  image.initialize(path.c_str());
  if (image.loadImage()) {
    if (!hasHeader || image.getImage() == nullptr) std::abort();
    const uint64_t bytes = cDDSFile::getImageBytes(*image.getHeader());
    if (image.getImageByteCount() != bytes || bytes + 128 > size) std::abort();
    unsigned sum = 0;
    if (bytes > 0) sum = image.getImage()[0] + image.getImage()[bytes - 1];
    if (sum == 0xFFFFFFFFu) std::abort();  // keeps the reads

    const std::string tilePath = renderer_fuzz::scratch().file("tile.dds");
    cDDSFile tile;
    tile.initialize(tilePath.c_str());
    cDDSFile::sSurfaceFormatHeader h;
    cDDSFile::createHeaderARGB(&h, 8, 8);
    tile.setHeader(h);
    if (!tile.save(tilePath.c_str())) std::abort();  // zeros on disk: the copy goes to the file
    const uint32_t w = image.getHeader()->ulWidth < 8 ? image.getHeader()->ulWidth : 8;
    const uint32_t hgt = image.getHeader()->ulHeight < 8 ? image.getHeader()->ulHeight : 8;
    tile.copy(0, 0, w, hgt, image, 0, 0);
    if (readAll(tilePath).size() != 128 + 8 * 8 * 4) std::abort();
  }

  const bool rewritten = cDDSFile::toBmp(path.c_str());
  const std::vector<uint8_t> after = readAll(path);
  if (after.size() != size) std::abort();
  const size_t kept = rewritten ? 54 : 0;
  if (size > kept && std::memcmp(after.data() + kept, data + kept, size - kept) != 0) std::abort();
  if (rewritten && (after[0] != 'B' || after[1] != 'M')) std::abort();
  return 0;
}
