// The static and dynamic arrays: elements in one contiguous block in index order. The static
// kind holds at most its capacity; the dynamic kind grows by whole steps (f_dy_ar.cpp).
#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"

namespace {

f_stat_ar* stat(f_ar* ar) { return static_cast<f_stat_ar*>(ar); }

uint8_t* elementAt(f_stat_ar* ar, uint32_t index) {
  return static_cast<uint8_t*>(ar->data) + static_cast<size_t>(index) * ar->elemSize;
}

// Makes room for one element at position (clamped to the count) and returns its index, or a
// negative error code when the array cannot grow.
int64_t openSlot(f_stat_ar* ar, uint32_t position) {
  if (ar->count + 1 > ar->capacity || ar->count == UINT32_MAX) {
    const int32_t err = ar->glow->glow(ar, ar->count + 1);
    if (err != kFsOk) return err;
  }
  const uint32_t p = position < ar->count ? position : ar->count;
  if (p < ar->count) {
    PIBlockMove(elementAt(ar, p), elementAt(ar, p + 1), (ar->count - p) * ar->elemSize);
  }
  ar->count += 1;
  return p;
}

void initStatic(f_stat_ar* ar, const f_ar_glow_funcs* glow) {
  ar->funcs = &s_stat_array;
  ar->glow = glow;
  ar->capacity = 0;
  ar->data = nullptr;
  ar->owned = 0;
}

}  // namespace

const f_ar_funcs s_stat_array = {
    f_ar_dt,          f_stat_ar_insert, f_stat_ar_ensure,    f_stat_ar_erase, f_stat_ar_erase_2,
    f_stat_ar_free,   f_ar_clear,       f_stat_ar_format,    f_stat_ar_at,    f_stat_ar_begin,
    f_stat_ar_get_array, f_stat_ar_seek, f_stat_ar_at_2,
};

const f_ar_glow_funcs s_static_array = {f_stat_ar_glow};

int32_t f_stat_ar_ct(f_stat_ar* ar, uint32_t elemSize, uint32_t capacity) {
  const int32_t err = f_ar_ct(ar, elemSize);
  initStatic(ar, &s_static_array);
  if (err != kFsOk) return err;
  if (capacity == 0) return kFsOk;
  const uint64_t bytes = static_cast<uint64_t>(capacity) * elemSize;
  if (bytes > UINT32_MAX) return kFsNoMemory;
  ar->data = PIAlloc(static_cast<uint32_t>(bytes));
  if (ar->data == nullptr) return kFsNoMemory;
  ar->capacity = capacity;
  ar->owned = 1;
  return kFsOk;
}

int32_t f_stat_ar_ct_2(f_stat_ar* ar, uint32_t elemSize, uint32_t capacity, void* block) {
  const int32_t err = f_ar_ct(ar, elemSize);
  initStatic(ar, &s_static_array);
  ar->data = block;
  ar->capacity = capacity;
  return err;
}

int32_t f_stat_ar_ct_3(f_stat_ar* ar, uint32_t elemSize, void* block, uint32_t n) {
  const int32_t err = f_stat_ar_ct_2(ar, elemSize, n, block);
  ar->count = n;
  return err;
}

int32_t f_stat_ar_insert(f_ar* base, uint32_t position, const void* element, f_ar_it* itOut) {
  f_stat_ar* ar = stat(base);
  // An element of this very array would move with the shift, or go with the block a growth
  // gives back: it is taken into the scratch element first.
  const auto* bytes = static_cast<const uint8_t*>(element);
  const auto* block = static_cast<const uint8_t*>(ar->data);
  if (bytes != nullptr && block != nullptr && bytes >= block &&
      bytes < block + static_cast<size_t>(ar->count) * ar->elemSize) {
    if (ar->scratch == nullptr) return kFsNoMemory;
    PIBlockMove(element, ar->scratch, ar->elemSize);
    element = ar->scratch;
  }
  const int64_t p = openSlot(ar, position);
  if (p < 0) return static_cast<int32_t>(p);
  if (element != nullptr) PIBlockMove(element, elementAt(ar, static_cast<uint32_t>(p)), ar->elemSize);
  if (itOut != nullptr) {
    itOut->array = ar;
    itOut->index = static_cast<uint32_t>(p);
  }
  return kFsOk;
}

void* f_stat_ar_ensure(f_ar* base, uint32_t position) {
  f_stat_ar* ar = stat(base);
  const int64_t p = openSlot(ar, position);
  return p < 0 ? nullptr : elementAt(ar, static_cast<uint32_t>(p));
}

void f_stat_ar_erase(f_ar* base, uint32_t index, f_ar_it* itOut) {
  f_stat_ar* ar = stat(base);
  if (index >= ar->count) return;
  PIBlockMove(elementAt(ar, index + 1), elementAt(ar, index), (ar->count - index - 1) * ar->elemSize);
  ar->count -= 1;
  if (itOut != nullptr) {
    itOut->array = ar;
    itOut->index = index;
  }
}

void f_stat_ar_erase_2(f_ar* ar, f_ar_it* it) { f_stat_ar_erase(ar, it->index, nullptr); }

void f_stat_ar_free(f_ar* base) {
  f_stat_ar* ar = stat(base);
  if (ar->owned) PIFree(ar->data);
  ar->data = nullptr;
  ar->capacity = 0;
  ar->owned = 0;
  f_ar_free(ar);
}

int32_t f_stat_ar_format(f_ar* base, uint32_t elemSize) {
  f_stat_ar* ar = stat(base);
  const uint64_t bytes = static_cast<uint64_t>(ar->elemSize) * ar->capacity;
  const int32_t err = f_ar_format(ar, elemSize);
  ar->capacity = elemSize != 0 ? static_cast<uint32_t>(bytes / elemSize) : 0;
  return err;
}

int32_t f_stat_ar_at(f_ar* base, uint32_t index, void* dst) {
  f_stat_ar* ar = stat(base);
  if (index >= ar->count) return kFsRefused;
  PIBlockMove(elementAt(ar, index), dst, ar->elemSize);
  return kFsOk;
}

void f_stat_ar_begin(f_ar* ar, f_ar_it* it) {
  it->array = ar;
  it->index = 0;
}

void* f_stat_ar_get_array(f_ar* ar) { return stat(ar)->data; }

void f_stat_ar_seek(f_ar*, f_ar_it* it, int32_t n) { it->index += static_cast<uint32_t>(n); }

void* f_stat_ar_at_2(f_ar* base, f_ar_it* it) { return elementAt(stat(base), it->index); }

int32_t f_stat_ar_glow(f_ar*, uint32_t) { return kFsRefused; }
