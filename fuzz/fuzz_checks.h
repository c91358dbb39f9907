// Checks a fuzz target makes on what a reader left behind: a failed one aborts, so the fuzzer
// keeps the input that broke it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fuzzcheck {

inline void check(bool condition) {
  if (!condition) std::abort();
}

// The text field holds a terminator somewhere inside it.
template <size_t N>
void checkEnded(const char (&text)[N]) {
  check(std::memchr(text, '\0', N) != nullptr);
}

// Little-endian fields taken one after another from the fuzzer's bytes; past the end they
// read as 0. `at` is where the unread bytes start.
struct ByteReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint32_t take(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(at < size ? data[at++] : 0) << (8 * i);
    return v;
  }
};

}  // namespace fuzzcheck
