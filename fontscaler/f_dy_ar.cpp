// The dynamic array's construction and growth: the first block holds `initial` elements, and
// every growth adds whole steps (one step more than strictly needed when the shortfall is a
// multiple of the step).
#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"

const f_ar_glow_funcs s_dynamic_array = {f_dy_ar_glow};

int32_t f_dy_ar_ct(f_dy_ar* ar, uint32_t elemSize, uint32_t initial, uint32_t step, uint8_t allocateNow) {
  const int32_t err = f_stat_ar_ct(ar, elemSize, 0);
  ar->glow = &s_dynamic_array;
  ar->initial = initial;
  ar->step = step != 0 ? step : 1;
  if (err != kFsOk) return err;
  if (allocateNow == 0) return kFsOk;
  return f_dy_ar_glow(ar, 1);
}

int32_t f_dy_ar_glow(f_ar* base, uint32_t needed) {
  auto* ar = static_cast<f_dy_ar*>(base);
  const uint64_t step = ar->step;
  uint64_t capacity;
  if (ar->capacity == 0) {
    capacity = ar->initial;
    if (needed >= ar->initial) capacity = ar->initial + step * ((needed - ar->initial + step) / step);
  } else {
    const uint64_t have = ar->capacity;
    const uint64_t shortfall = needed > have ? needed - have : 0;
    capacity = have + step * ((shortfall + step) / step);
  }
  // A block whose size cannot be expressed is as unobtainable as one the heap refuses.
  const uint64_t bytes = capacity * ar->elemSize;
  void* block = nullptr;
  // A capacity of 0 can still come with a block of our own: `format` to a larger element
  // size rounds a small block down to no whole element. That block is resized, not lost.
  const bool holdsBlock = ar->data != nullptr && ar->owned;
  if (capacity <= UINT32_MAX && bytes <= UINT32_MAX) {
    block = ar->capacity == 0 && !holdsBlock ? PIAlloc(static_cast<uint32_t>(bytes))
                                             : PIRealloc(static_cast<uint32_t>(bytes), ar->data);
  }
  if (block == nullptr) {
    ar->error = kFsNoMemory;
    return kFsNoMemory;
  }
  ar->data = block;
  ar->capacity = static_cast<uint32_t>(capacity);
  ar->owned = 1;
  return kFsOk;
}
