#include "game/devviewers/ClipFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "game/util/LittleEndian.h"
#include "platform/RegularFile.h"

namespace clip_file {

namespace {

// The frame count, or -1 when the bytes hold no clip of the layout (0: one of no frames).
int32_t frameCount(const uint8_t* data, size_t size, const Layout& layout) {
  if (data == nullptr || size < layout.headerBytes) {
    std::fprintf(stderr, "ERROR: %s of %zu bytes has no header\n", layout.what, size);
    return -1;
  }
  const int32_t frames = static_cast<int32_t>(le::get32(data));
  if (frames < 0) {
    std::fprintf(stderr, "ERROR: %s claims %d frames\n", layout.what, frames);
    return -1;
  }
  const uint64_t needed = uint64_t{layout.headerBytes} + uint64_t{layout.frameBytes} * static_cast<uint64_t>(frames);
  if (static_cast<uint64_t>(size) < needed) {
    std::fprintf(stderr, "ERROR: %s of %zu bytes is shorter than its %d frames\n", layout.what, size, frames);
    return -1;
  }
  return frames;
}

}  // namespace

bool load(const char* path, const Layout& layout, Image& out) {
  out = Image{};
  // The longest clip of the layout, the header and as many frames as its signed count can say,
  // as far as one block of the heap can hold it.
  const uint64_t longest = uint64_t{layout.headerBytes} + uint64_t{layout.frameBytes} * uint64_t{INT32_MAX};
  uint64_t length = 0;
  FILE* file = zuvo::openRegularFile(path, layout.what, std::min(longest, zuvo::kLargestWholeRead), &length);
  if (file == nullptr) return false;
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[length > 0 ? static_cast<size_t>(length) : 1u]);
  if (data == nullptr) {
    std::fclose(file);
    std::fprintf(stderr, "ERROR: %s %s of %llu bytes does not fit in memory\n", layout.what, path,
                 static_cast<unsigned long long>(length));
    return false;
  }
  const size_t size = std::fread(data.get(), 1, static_cast<size_t>(length), file);
  std::fclose(file);
  const int32_t frames = frameCount(data.get(), size, layout);
  if (frames <= 0) return false;
  out.data = std::move(data);
  out.frames = frames;
  return true;
}

bool copy(const uint8_t* data, size_t size, const Layout& layout, Image& out) {
  out = Image{};
  const int32_t frames = frameCount(data, size, layout);
  if (frames <= 0) return false;
  out.data = std::make_unique<uint8_t[]>(size);
  std::memcpy(out.data.get(), data, size);
  out.frames = frames;
  return true;
}

}  // namespace clip_file
