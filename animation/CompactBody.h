// The stored bodies of the compact keyed and sampled curves, written once for every element
// type: a u16 count and that many elements, each through its stream operator. The arrays are
// blocks of the platform heap.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "kormelin/PrimitiveOperator.h"
#include "platform/Platform.h"

namespace pelu::body {

template <class T>
void freeArray(int32_t& count, T*& array) {
  static_assert(std::is_trivially_destructible_v<T>);
  if (array != nullptr) zuvo::Platform::raw_free(array);
  array = nullptr;
  count = 0;
}

// A new array of n value-initialised elements in place of the old one; false (and empty) when
// memory runs out.
template <class T>
bool allocateArray(int32_t& count, T*& array, uint32_t n) {
  freeArray(count, array);
  if (n == 0) return true;
  const uint64_t bytes = uint64_t{n} * sizeof(T);
  if (bytes > 0x7FFFFFFFu) return false;
  void* block = zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes));
  if (block == nullptr) return false;
  array = static_cast<T*>(block);
  for (uint32_t i = 0; i < n; ++i) ::new (static_cast<void*>(array + i)) T();
  count = static_cast<int32_t>(n);
  return true;
}

// The array becomes a copy of n elements.
template <class T>
bool copyArray(int32_t& count, T*& array, const T* source, uint32_t n) {
  if (!allocateArray(count, array, n)) return false;
  for (uint32_t i = 0; i < n; ++i) array[i] = source[i];
  return true;
}

// Reads a u16 count and that many elements. A count of 0 leaves the array as it was; otherwise
// the old array goes first. Stops at the first element the operator fails on.
template <class T>
void read(kormelin::PrimitiveOperator& op, int32_t& count, T*& array) {
  unsigned short n = 0;
  op >> n;
  if (op.getError() != 0 || n == 0) return;
  if (!allocateArray(count, array, n)) {
    // An array that cannot be made fails the read as a stream that ended would.
    op._error = kormelin::PrimitiveOperator::kERROR_TOO_LONG;
    return;
  }
  for (uint32_t i = 0; i < n; ++i) {
    op >> array[i];
    if (op.getError() != 0) return;
  }
}

// Writes the count's low 16 bits and exactly that many elements.
template <class T>
void write(kormelin::PrimitiveOperator& op, int32_t count, const T* array) {
  const auto n = static_cast<unsigned short>(count > 0 ? count : 0);
  op << n;
  for (uint32_t i = 0; i < n; ++i) op << array[i];
}

}  // namespace pelu::body

namespace pelu::body {

// What the two compound kinds do alike with their owned components.
template <class BASE>
void releaseComponents(BASE** components, int n) {
  for (int c = 0; c < n; ++c) {
    if (components[c] != nullptr) components[c]->release();
    components[c] = nullptr;
  }
}

// Each component writes its float; a missing one gives 0.
template <class BASE>
void componentValues(const BASE* const* components, int n, float frame, float* out) {
  for (int c = 0; c < n; ++c) {
    if (components[c] != nullptr) {
      components[c]->calcValue(frame, out + c);
    } else {
      out[c] = 0.0f;
    }
  }
}

// Component c takes the curve when c is in range and the curve is of KEYED's or PLOTTED's kind.
template <class KEYED, class PLOTTED, class BASE>
bool takeComponent(BASE** components, int n, int c, BASE* component) {
  if (c < 0 || c >= n || component == nullptr) return false;
  const int kind = component->getTypeID();
  if (kind != KEYED::kTypeID && kind != PLOTTED::kTypeID) return false;
  if (components[c] != nullptr) components[c]->release();
  components[c] = component;
  return true;
}

// Reads the component entries of a compound curve into components (which must hold none): per
// component a u8 kind, then a keyed body when the kind is KEYED's identifier and a sampled one
// for any other value. Stops at the first failure.
template <class KEYED, class PLOTTED, class BASE>
void readComponents(kormelin::PrimitiveOperator& op, BASE** components, int n) {
  for (int c = 0; c < n; ++c) {
    unsigned char kind = 0;
    op >> kind;
    if (op.getError() != 0) return;
    if (kind == KEYED::kTypeID) {
      auto* curve = new (std::nothrow) KEYED;
      components[c] = curve;
      if (curve != nullptr) op >> *curve;
    } else {
      auto* curve = new (std::nothrow) PLOTTED;
      components[c] = curve;
      if (curve != nullptr) op >> *curve;
    }
    if (components[c] == nullptr) op._error = kormelin::PrimitiveOperator::kERROR_TOO_LONG;
    if (op.getError() != 0) return;
  }
}

// Writes each component's identifier and body; a missing component as an empty sampled one,
// which reads back as a component that gives 0, as the missing one does.
template <class KEYED, class PLOTTED, class BASE>
void writeComponents(kormelin::PrimitiveOperator& op, BASE* const* components, int n) {
  for (int c = 0; c < n; ++c) {
    const BASE* component = components[c];
    const int kind = component != nullptr ? component->getTypeID() : PLOTTED::kTypeID;
    op << static_cast<unsigned char>(kind);
    if (component == nullptr) {
      op << static_cast<unsigned short>(0);
    } else if (kind == KEYED::kTypeID) {
      op << static_cast<const KEYED&>(*component);
    } else {
      op << static_cast<const PLOTTED&>(*component);
    }
  }
}

}  // namespace pelu::body
