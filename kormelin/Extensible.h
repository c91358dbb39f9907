// kormelin::Extensible<T, RSVMIN>: the framework's growable array. Storage comes from the
// platform heap and grows to RSVMIN elements first, then by doubling; it never shrinks and is
// released only by the destructor. Elements are relocated byte for byte when the block is
// reallocated, so T must stay valid when moved in memory.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "kormelin/Core.h"

namespace kormelin {

template <class T, unsigned RSVMIN>
class Extensible : public Core {
  static_assert(RSVMIN > 0, "the minimum reserve must hold at least one element");

  // Plain elements are copied as bytes; others (Strings, records holding Strings) are copied
  // through their own copy operations so that no two elements share a block.
  static constexpr bool kPlainCopy = std::is_trivially_copyable_v<T>;

public:
  T* _pData = nullptr;
  uint32_t _reserve = 0;
  uint32_t _used = 0;

  Extensible() = default;

  Extensible(const Extensible& other) {
    if (other._used == 0) return;
    _grow(other._used);
    _copyConstruct(0, other._pData, other._used);
    _used = other._used;
  }

  Extensible& operator=(const Extensible& other) {
    if (this == &other) return *this;
    _assign(other._pData, other._used);
    return *this;
  }

  virtual ~Extensible() {
    _destruct(0, _used);
    if (_pData != nullptr) raw_free(_pData);
  }

  uint32_t getSize() const { return _used; }

  void setSize(uint32_t n) {
    _grow(n);
    if (n > _used) {
      _construct(_used, n);
    } else {
      _destruct(n, _used);
    }
    _used = n;
  }

  // Sets the capacity to exactly n when it is smaller; later growth doubles from there.
  void setReserve(uint32_t n) {
    if (n <= _reserve) return;
    _reallocate(n);
  }

  void trunc() {
    _destruct(0, _used);
    _used = 0;
  }

  void append(const T& v) {
    // v may be one of our own elements: find it again after the block has moved.
    const T* source = &v;
    const bool inside = _holds(source);
    const uint32_t at = inside ? static_cast<uint32_t>(source - _pData) : 0;
    _grow(static_cast<uint64_t>(_used) + 1);
    if (inside) source = _pData + at;
    ::new (static_cast<void*>(_pData + _used)) T(*source);
    ++_used;
  }

  void append(const T* p, uint32_t n) {
    if (n == 0) return;
    const bool inside = _holds(p);
    const uint32_t at = inside ? static_cast<uint32_t>(p - _pData) : 0;
    _grow(static_cast<uint64_t>(_used) + n);
    if (inside) p = _pData + at;
    _copyConstruct(_used, p, n);
    _used += n;
  }

  // Makes the array hold exactly the n elements at p.
  void copy(const T* p, uint32_t n) { _assign(p, n); }

  // Indexing at or past the end extends the array with default-constructed elements.
  T& operator[](uint32_t i) {
    if (i >= _used) {
      _grow(static_cast<uint64_t>(i) + 1);
      _construct(_used, i + 1);
      _used = i + 1;
    }
    return _pData[i];
  }

  const T& operator[](uint32_t i) const {
    ZUVO_ASSERT(i < _used);
    return _pData[i];
  }

  T* getPtr(uint32_t i = 0) { return i < _used ? _pData + i : nullptr; }
  const T* getPtr(uint32_t i = 0) const { return i < _used ? _pData + i : nullptr; }

  void _construct(uint32_t first, uint32_t last) {
    if constexpr (!std::is_trivially_default_constructible_v<T>) {
      for (uint32_t i = first; i < last; ++i) ::new (static_cast<void*>(_pData + i)) T;
    } else {
      (void)first;
      (void)last;
    }
  }

  void _destruct(uint32_t first, uint32_t last) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (uint32_t i = first; i < last; ++i) _pData[i].~T();
    } else {
      (void)first;
      (void)last;
    }
  }

  // The growth rule: nothing when n fits; else at least RSVMIN, doubled until n fits.
  void _grow(uint64_t n) {
    if (n <= _reserve) return;
    uint64_t capacity = _reserve < RSVMIN ? RSVMIN : _reserve;
    while (capacity < n) capacity *= 2;
    _reallocate(capacity);
  }

private:
  bool _holds(const T* p) const {
    const auto address = reinterpret_cast<uintptr_t>(p);
    const auto begin = reinterpret_cast<uintptr_t>(_pData);
    return _pData != nullptr && address >= begin && address < begin + uint64_t(_reserve) * sizeof(T);
  }

  // A size that the 32-bit heap interface cannot express, or an exhausted heap, would leave
  // the callers writing past the block: stop instead.
  void _reallocate(uint64_t capacity) {
    const uint64_t bytes = capacity * sizeof(T);
    if (capacity > UINT32_MAX || bytes > UINT32_MAX) {
      diagnosis(zuvo::FATAL, "Extensible : cannot hold %llu elements\n",
                static_cast<unsigned long long>(capacity));
      return;
    }
    void* block = raw_realloc(_pData, static_cast<unsigned>(bytes));
    if (block == nullptr) {
      diagnosis(zuvo::FATAL, "Extensible : out of memory for %llu bytes\n",
                static_cast<unsigned long long>(bytes));
      return;
    }
    _pData = static_cast<T*>(block);
    _reserve = static_cast<uint32_t>(capacity);
  }

  // Copies n elements from p into the raw slots from index at on (they hold no elements).
  void _copyConstruct(uint32_t at, const T* p, uint32_t n) {
    if constexpr (kPlainCopy) {
      fastMemCopy(_pData + at, p, n * static_cast<unsigned>(sizeof(T)));
    } else {
      for (uint32_t i = 0; i < n; ++i) ::new (static_cast<void*>(_pData + at + i)) T(p[i]);
    }
  }

  // Replaces the contents with the n elements at p, which may lie in this array.
  void _assign(const T* p, uint32_t n) {
    const bool inside = _holds(p);
    const uint32_t at = inside ? static_cast<uint32_t>(p - _pData) : 0;
    _grow(n);
    if (inside) p = _pData + at;
    if constexpr (kPlainCopy) {
      if (n != 0) {
        if (inside) {
          std::memmove(_pData, p, n * sizeof(T));
        } else {
          fastMemCopy(_pData, p, n * static_cast<unsigned>(sizeof(T)));
        }
      }
    } else {
      // A source inside the array starts at or after the front, so forward assignment reads
      // every element before it is overwritten.
      const uint32_t common = n < _used ? n : _used;
      for (uint32_t i = 0; i < common; ++i) _pData[i] = p[i];
      if (n > _used) {
        _copyConstruct(_used, p + _used, n - _used);
      } else {
        _destruct(n, _used);
      }
    }
    _used = n;
  }
};

}  // namespace kormelin
