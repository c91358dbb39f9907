// The scaler's arrays of fixed-size elements. A record begins with a table of 13 operations
// that every caller goes through, so code written against an array works with any kind:
//   f_ar       the base kind: element size, count and a scratch element, no storage;
//   f_stat_ar  one contiguous block, allocated by the array or the caller's; cannot grow;
//   f_dy_ar    a static array whose block is allocated on first need and grows by whole steps.
// Positions are unsigned: any position at or past the count appends (callers pass -1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct f_ar;

struct f_ar_it {
  uint32_t index;
  f_ar* array;
};

struct f_ar_funcs {
  void (*dt)(f_ar* ar);
  int32_t (*insert)(f_ar* ar, uint32_t position, const void* element, f_ar_it* itOut);
  void* (*ensure)(f_ar* ar, uint32_t position);
  void (*erase)(f_ar* ar, uint32_t index, f_ar_it* itOut);
  void (*erase_2)(f_ar* ar, f_ar_it* it);
  void (*free)(f_ar* ar);
  void (*clear)(f_ar* ar);
  int32_t (*format)(f_ar* ar, uint32_t elemSize);
  int32_t (*at)(f_ar* ar, uint32_t index, void* dst);
  void (*begin)(f_ar* ar, f_ar_it* it);
  void* (*get_array)(f_ar* ar);
  void (*seek)(f_ar* ar, f_ar_it* it, int32_t n);
  void* (*at_2)(f_ar* ar, f_ar_it* it);
};

// The growth function of the static and dynamic kinds, called with the number of elements
// needed; 0 or an error code.
struct f_ar_glow_funcs {
  int32_t (*glow)(f_ar* ar, uint32_t needed);
};

constexpr uint32_t kArInlineScratch = 64;

struct f_ar {
  const f_ar_funcs* funcs;
  uint32_t elemSize;
  uint32_t count;
  void* scratch;  // one element of scratch space for sorts
  uint8_t inlineScratch[kArInlineScratch];
  int32_t error;  // -108 after a failed growth; set by no constructor
};

struct f_stat_ar : f_ar {
  const f_ar_glow_funcs* glow;
  uint32_t capacity;
  void* data;
  uint8_t owned;  // the array allocated the block and releases it
};

struct f_dy_ar : f_stat_ar {
  uint32_t initial;  // capacity of the first allocation
  uint32_t step;     // growth step in elements, at least 1
};

extern const f_ar_funcs s_array;       // the base kind
extern const f_ar_funcs s_stat_array;  // the static and dynamic kinds
extern const f_ar_glow_funcs s_static_array;
extern const f_ar_glow_funcs s_dynamic_array;

// Base kind.
int32_t f_ar_ct(f_ar* ar, uint32_t elemSize);
void f_ar_dt(f_ar* ar);
void f_ar_free(f_ar* ar);
void f_ar_clear(f_ar* ar);
int32_t f_ar_format(f_ar* ar, uint32_t elemSize);
f_ar_it* f_ar_begin(f_ar* ar, f_ar_it* it);

// Static kind.
int32_t f_stat_ar_ct(f_stat_ar* ar, uint32_t elemSize, uint32_t capacity);
int32_t f_stat_ar_ct_2(f_stat_ar* ar, uint32_t elemSize, uint32_t capacity, void* block);
int32_t f_stat_ar_ct_3(f_stat_ar* ar, uint32_t elemSize, void* block, uint32_t n);
int32_t f_stat_ar_insert(f_ar* ar, uint32_t position, const void* element, f_ar_it* itOut);
void* f_stat_ar_ensure(f_ar* ar, uint32_t position);
void f_stat_ar_erase(f_ar* ar, uint32_t index, f_ar_it* itOut);
void f_stat_ar_erase_2(f_ar* ar, f_ar_it* it);
void f_stat_ar_free(f_ar* ar);
int32_t f_stat_ar_format(f_ar* ar, uint32_t elemSize);
int32_t f_stat_ar_at(f_ar* ar, uint32_t index, void* dst);
void f_stat_ar_begin(f_ar* ar, f_ar_it* it);
void* f_stat_ar_get_array(f_ar* ar);
void f_stat_ar_seek(f_ar* ar, f_ar_it* it, int32_t n);
void* f_stat_ar_at_2(f_ar* ar, f_ar_it* it);
int32_t f_stat_ar_glow(f_ar* ar, uint32_t needed);

// Dynamic kind.
int32_t f_dy_ar_ct(f_dy_ar* ar, uint32_t elemSize, uint32_t initial, uint32_t step, uint8_t allocateNow);
int32_t f_dy_ar_glow(f_ar* ar, uint32_t needed);

// The slot an append to an array of the static or dynamic kind with room takes, counted
// already; null for an array of another kind or one without room. What ensure(ar, UINT32_MAX)
// gives such an array, without the call through its table.
inline void* f_ar_append_slot(f_ar* ar) {
  if (ar->funcs != &s_stat_array) return nullptr;
  auto* st = static_cast<f_stat_ar*>(ar);
  if (st->count >= st->capacity) return nullptr;
  return static_cast<uint8_t*>(st->data) + static_cast<size_t>(st->count++) * st->elemSize;
}

// Inserts as ar->funcs->insert(ar, position, element, nullptr) does. Readers that append point
// after point to arrays of the static and dynamic kinds do it here without a call: an append
// (a position at or past the count) of an element to such an array of elements of its type with
// room is a copy of the element's bytes.
template <class T>
inline int32_t f_ar_insert_quick(f_ar* ar, uint32_t position, const T* element) {
  if (element != nullptr && ar->elemSize == sizeof(T) && position >= ar->count) {
    // A move: the element may lie anywhere, the array's block too.
    if (void* slot = f_ar_append_slot(ar)) {
      std::memmove(slot, element, sizeof(T));
      return 0;  // kFsOk
    }
  }
  return ar->funcs->insert(ar, position, element, nullptr);
}
