// kormelin::Vector<T>: the member type of a serialisable array of values, a signed count and
// one platform-heap block of that many elements. Resizing makes fresh elements: contents are
// not kept.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "kormelin/Core.h"

namespace kormelin {

template <class T>
class Vector {
public:
  int32_t _size = 0;
  T* _pData = nullptr;

  Vector() = default;

  Vector(const Vector& other) { *this = other; }

  // Replaces the elements by copies of the other vector's.
  Vector& operator=(const Vector& other) {
    if (this == &other) return *this;
    setArraySize(other._size);
    for (int32_t i = 0; i < _size; ++i) _pData[i] = other._pData[i];
    return *this;
  }

  ~Vector() { setArraySize(0); }

  // Destroys every element and frees the block, then makes n value-initialised elements.
  // A count of 0 or less, or one whose block the 32-bit heap interface cannot express, leaves
  // the vector empty.
  void setArraySize(int32_t n) {
    if (_pData != nullptr) {
      if constexpr (!std::is_trivially_destructible_v<T>) {
        for (int32_t i = 0; i < _size; ++i) _pData[i].~T();
      }
      Platform::raw_free(_pData);
      _pData = nullptr;
    }
    _size = 0;
    if (n <= 0) return;
    const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(T);
    if (bytes > UINT32_MAX) return;
    void* block = Platform::raw_malloc(static_cast<unsigned>(bytes));
    if (block == nullptr) return;
    _pData = static_cast<T*>(block);
    for (int32_t i = 0; i < n; ++i) ::new (static_cast<void*>(_pData + i)) T();
    _size = n;
  }

  int32_t getSize() const { return _size; }

  T& operator[](int32_t index) {
    ZUVO_ASSERT(index>=0 && index<_size);
    return _pData[index];
  }

  const T& operator[](int32_t index) const {
    ZUVO_ASSERT(index>=0 && index<_size);
    return _pData[index];
  }
};

}  // namespace kormelin
