// kormelin::Image: ownership and copying of the byte block.
#include "kormelin/Image.h"

#include <cstring>

namespace kormelin {

// The in-class initialisers have already made this image empty, so assign's clear() finds no old
// block.
Image::Image(const Image& other) { assign(other.data, other.size); }

Image& Image::operator=(const Image& other) {
  // Without this test, assign would free the block and then copy from it.
  if (this == &other) return *this;
  assign(other.data, other.size);
  return *this;
}

Image::~Image() { clear(); }

void Image::clear() {
  Platform::raw_free(data);
  data = nullptr;
  size = 0;
}

bool Image::assign(const void* bytes, uint32_t n) {
  clear();
  if (bytes == nullptr || n == 0) return true;
  void* block = Platform::raw_malloc(n);
  if (block == nullptr) return false;
  Platform::fastMemCopy(block, bytes, n);
  data = block;
  size = n;
  return true;
}

void Image::adopt(void* block, uint32_t n) {
  clear();
  if (block == nullptr || n == 0) {
    // Ownership passes even when n is 0, so an unused block is freed here.
    Platform::raw_free(block);
    return;
  }
  data = block;
  size = n;
}

bool Image::operator==(const Image& other) const {
  if (size != other.size) return false;
  // Two empty images are equal, and memcmp never sees their null pointers.
  if (size == 0) return true;
  return std::memcmp(data, other.data, size) == 0;
}

}  // namespace kormelin
