// Shared helpers of the code-page fuzz targets: exact heap copies of the input (so that the
// sanitizers see a read one byte too far) and a check that stops the run on a broken rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace textfuzz {

// Stops the run: libFuzzer keeps the input as a crash.
inline void require(bool condition) {
  if (!condition) __builtin_trap();
}

// The bytes up to the first zero, or all of them, in a block of exactly that many bytes and
// a terminator.
inline std::vector<char> terminated(const uint8_t* data, size_t size) {
  const void* zero = std::memchr(data, 0, size);
  const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : size;
  std::vector<char> text(data, data + length);
  text.push_back(0);
  return text;
}

// A capacity from one byte: -8..247, so that sizes without room for a terminator come up.
inline int capacityOf(uint8_t b) { return static_cast<int>(b) - 8; }

inline bool isSjisLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace textfuzz
