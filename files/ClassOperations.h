// The class operations every class of the file library offers (create, createArray, destroy,
// destroyArray), written once: objects on the platform heap, and arrays of n objects behind a
// 32-bit count. Each class's own static members forward here.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/Platform.h"

namespace gorlan::classops {

// The count sits in the 4 bytes right in front of the first object; the block starts 16 bytes
// before it so that the objects keep the platform's 16-byte alignment.
constexpr unsigned kArrayHeader = 16;
constexpr unsigned kCountOffset = kArrayHeader - 4;

// One object, or null when the heap has no room.
template <class T>
T* create() {
  void* p = zuvo::Platform::raw_malloc(sizeof(T));
  return p == nullptr ? nullptr : new (p) T;
}

// Deletes through the virtual destructor; nothing for null.
template <class T>
void destroy(T* object) {
  if (object == nullptr) return;
  object->~T();
  zuvo::Platform::raw_free(object);
}

// n constructed objects in one block, the first returned; null when the block cannot be had.
template <class T>
T* createArray(unsigned n) {
  const uint64_t bytes = kArrayHeader + static_cast<uint64_t>(n) * sizeof(T);
  if (bytes > UINT32_MAX) return nullptr;
  auto* block = static_cast<unsigned char*>(zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes)));
  if (block == nullptr) return nullptr;
  auto* first = reinterpret_cast<T*>(block + kArrayHeader);
  std::memcpy(block + kCountOffset, &n, 4);
  for (unsigned i = 0; i < n; ++i) new (first + i) T;
  return first;
}

// Destroys the objects of a createArray block from the last to the first, then frees the
// block; nothing for null.
template <class T>
void destroyArray(T* first) {
  if (first == nullptr) return;
  unsigned char* block = reinterpret_cast<unsigned char*>(first) - kArrayHeader;
  unsigned n = 0;
  std::memcpy(&n, block + kCountOffset, 4);
  while (n > 0) first[--n].~T();
  zuvo::Platform::raw_free(block);
}

}  // namespace gorlan::classops
