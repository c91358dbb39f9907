// Handle reservations shared by the cue sheets: a reservation marks free voices of a sheet
// so that the free-handle searches pass them by until they are given back.
#pragma once

#include <cstdint>

namespace sound_reservations {

// Marks up to n unreserved handles of the sheet's count and writes them to out; the rest of
// out's n slots become null. Returns how many were marked (0 without an out array).
template <class H>
int reserveFrom(H** handles, int32_t count, int n, H** out) {
  if (out == nullptr) return 0;
  int given = 0;
  for (int32_t i = 0; i < count && given < n; ++i) {
    if (handles[i]->reserved != 0) continue;
    handles[i]->reserved = 1;
    out[given++] = handles[i];
  }
  for (int i = given; i < n; ++i) out[i] = nullptr;
  return given;
}

// Clears the mark of the n handles given (nulls and unmarked handles are passed over).
// Returns how many marks were cleared.
template <class H>
int unreserve(int n, H** handles) {
  if (handles == nullptr) return 0;
  int cleared = 0;
  for (int i = 0; i < n; ++i) {
    if (handles[i] == nullptr || handles[i]->reserved == 0) continue;
    handles[i]->reserved = 0;
    ++cleared;
  }
  return cleared;
}

}  // namespace sound_reservations
