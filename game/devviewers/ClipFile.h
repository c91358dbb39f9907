// What the recorded clips (the car clip cAdvClip, the camera clip cAdvCameraClip) share of
// their files: the whole file read into one buffer with one read, and the header's frame count
// (signed 32-bit, little-endian, at 0) checked against the bytes there are, the frames' size
// taken in 64 bits. What is refused is reported as an ERROR on stderr naming the kind of clip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace clip_file {

// A clip file's layout: its header's size, its frames' size and the kind's name for reports.
struct Layout {
  size_t headerBytes;
  size_t frameBytes;
  const char* what;
};

// A whole clip file and its frame count.
struct Image {
  std::unique_ptr<uint8_t[]> data;
  int32_t frames = 0;
};

// The whole file; false (the image empty) when it does not open, is no regular file or is
// longer than the layout's largest frame count can make it or one block of memory can hold
// (each said with the file's name), or its header is missing, its count negative, its frames longer than the file, or it holds none.
bool load(const char* path, const Layout& layout, Image& out);
// The same over the bytes of a whole file, copied.
bool copy(const uint8_t* data, size_t size, const Layout& layout, Image& out);

}  // namespace clip_file
