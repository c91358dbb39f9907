// Fuzzes the frame calendar reader with the bytes as a year's file, in a buffer of exactly that
// size, for every kind and month (and one of each outside the ranges), and the draw among the
// ids read. Checked: no crash, no read outside the bytes, and every id drawn is one the reader
// gave (or 0).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/sequence/aftergame/FrameCalendar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<char> bytes(data, data + size);
  const char* p = bytes.empty() ? nullptr : bytes.data();
  uint32_t random = size > 0 ? data[0] * 2654435761u : 0u;
  for (int32_t kind = -1; kind <= framecalendar::kKinds; ++kind) {
    for (int32_t month = 0; month <= framecalendar::kMonths + 1; ++month) {
      const std::vector<uint8_t> ids = framecalendar::candidates(p, bytes.size(), month, kind);
      const bool inRange = kind >= 0 && kind < framecalendar::kKinds && month >= 1 && month <= framecalendar::kMonths;
      if (!inRange && !ids.empty()) std::abort();
      const uint8_t id = framecalendar::pick(ids, random);
      if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) std::abort();
      random = random * 1664525u + 1013904223u;
    }
  }
  return 0;
}
