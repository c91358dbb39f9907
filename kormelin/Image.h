// kormelin::Image: an opaque block of bytes carried as one field value. An Image owns its
// platform-heap block; copying one duplicates the bytes.
#pragma once

#include <cstdint>

#include "kormelin/Core.h"

namespace kormelin {

class Image {
public:
  uint32_t size = 0;
  void* data = nullptr;

  Image() = default;
  Image(const Image& other);
  Image& operator=(const Image& other);
  ~Image();

  // Frees the block: size 0, data null.
  void clear();
  // Replaces the contents by a copy of n bytes; false (and empty) when no block can be had.
  bool assign(const void* bytes, uint32_t n);
  // Takes over a platform-heap block of n bytes (null for none), freeing the old one.
  void adopt(void* block, uint32_t n);

  bool operator==(const Image& other) const;
  bool operator!=(const Image& other) const { return !(*this == other); }
};

}  // namespace kormelin
