// kormelin::ObjectVector<T, true>: the member type of a serialisable array of object
// references, a signed count and a platform-heap array of that many pointers. The strong form
// (the only one in use) holds one reference (link) on every non-null element and releases it
// (unlink) when the element is replaced or the array is resized or destroyed.
#pragma once

#include <cstdint>

#include "kormelin/Core.h"

namespace kormelin {

template <class T, bool STRONG = true>
class ObjectVector {
public:
  int32_t _size = 0;
  T** _pData = nullptr;

  ObjectVector() = default;

  ObjectVector(const ObjectVector& other) { *this = other; }

  // Copies the references; the strong form takes one more reference on each.
  ObjectVector& operator=(const ObjectVector& other) {
    if (this == &other) return *this;
    setArraySize(other._size);
    for (int32_t i = 0; i < _size; ++i) set(i, other._pData[i]);
    return *this;
  }

  ~ObjectVector() { setArraySize(0); }

  // Releases every element and frees the array, then makes n null references. A count of 0 or
  // less, or one whose array the 32-bit heap interface cannot express, leaves it empty.
  void setArraySize(int32_t n) {
    if (_pData != nullptr) {
      // The references go before the array does, so an element's destruction never sees a
      // half-made array.
      for (int32_t i = 0; i < _size; ++i) {
        T* element = _pData[i];
        _pData[i] = nullptr;
        if (element != nullptr) _release(element);
      }
      Platform::raw_free(_pData);
      _pData = nullptr;
    }
    _size = 0;
    if (n <= 0) return;
    const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(T*);
    if (bytes > UINT32_MAX) return;
    void* block = Platform::raw_malloc(static_cast<unsigned>(bytes));
    if (block == nullptr) return;
    _pData = static_cast<T**>(block);
    for (int32_t i = 0; i < n; ++i) _pData[i] = nullptr;
    _size = n;
  }

  int32_t getSize() const { return _size; }

  // Grows the array by one and stores p at the end; the vector takes over the caller's
  // reference (none is added). False, and the vector as it was, when the array cannot grow.
  bool append(T* p) {
    const int32_t n = _size;
    if (n < 0 || n == INT32_MAX) return false;
    const uint64_t bytes = static_cast<uint64_t>(n + 1) * sizeof(T*);
    if (bytes > UINT32_MAX) return false;
    void* block = Platform::raw_malloc(static_cast<unsigned>(bytes));
    if (block == nullptr) return false;
    T** data = static_cast<T**>(block);
    for (int32_t i = 0; i < n; ++i) data[i] = _pData[i];
    data[n] = p;
    if (_pData != nullptr) Platform::raw_free(_pData);
    _pData = data;
    _size = n + 1;
    return true;
  }

  T* operator[](int32_t index) const {
    ZUVO_ASSERT(index>=0 && index<_size);
    return _pData[index];
  }

  // Stores p at index: links p, then unlinks the element it replaces (in that order, so that
  // storing the element already there keeps it alive).
  void set(int32_t index, T* p) {
    ZUVO_ASSERT(index>=0 && index<_size);
    if (index < 0 || index >= _size) return;
    if constexpr (STRONG) {
      if (p != nullptr) p->link();
    }
    T* old = _pData[index];
    _pData[index] = p;
    if (old != nullptr) _release(old);
  }

private:
  static void _release(T* p) {
    if constexpr (STRONG) p->unlink();
  }
};

}  // namespace kormelin
