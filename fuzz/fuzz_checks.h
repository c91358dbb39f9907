// Checks a fuzz target makes on what a reader left behind: a failed one aborts, so the fuzzer
// keeps the input that broke it.
#pragma once

#include <cstddef>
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

}  // namespace fuzzcheck
