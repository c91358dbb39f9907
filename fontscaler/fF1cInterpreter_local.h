// The FiT1K interpreter's nibble stream, shared with its tests.
#pragma once

#include <cstdint>

// Reads nibbles, high nibble of each byte first. A read past the end gives 0 and marks the
// stream as overrun; the interpreter reports it at its next check.
struct F1cNibbleStream {
  const uint8_t* bytes;
  int64_t limit;  // nibbles in the program
  int64_t pos = 0;
  bool overrun = false;

  // The nibble at p, which lies inside the program.
  int32_t at(int64_t p) const {
    const auto u = static_cast<uint64_t>(p);
    return (bytes[u >> 1] >> ((~u & 1) << 2)) & 15;
  }

  int32_t nibble() {
    if (pos >= limit) {
      overrun = true;
      ++pos;
      return 0;
    }
    return at(pos++);
  }

  // Two nibbles, unsigned.
  int32_t count() {
    const int32_t hi = nibble();
    return hi << 4 | nibble();
  }

  // Two nibbles holding a 7-bit two's-complement number, or three holding an 11-bit one
  // (the top bit of the first nibble tells). A number that runs past the end reads as 0.
  // Away from the end every nibble a number can take lies inside, and none is checked.
  int32_t number() {
    if (pos + 3 > limit) return numberNearTheEnd();
    const int32_t first = at(pos);
    if ((first & 8) == 0) {
      const int32_t field = (first << 4 | at(pos + 1)) & 0x7F;
      pos += 2;
      return (field & 0x40) != 0 ? field - 0x80 : field;
    }
    const int32_t field = (first << 8 | at(pos + 1) << 4 | at(pos + 2)) & 0x7FF;
    pos += 3;
    return (field & 0x400) != 0 ? field - 0x800 : field;
  }

  // A number read nibble by nibble, each checked against the end.
  int32_t numberNearTheEnd() {
    const int32_t first = nibble();
    if ((first & 8) == 0) {
      const int32_t field = (first << 4 | nibble()) & 0x7F;
      if (pos > limit) return 0;
      return (field & 0x40) != 0 ? field - 0x80 : field;
    }
    const int32_t a = nibble();
    const int32_t b = nibble();
    const int32_t field = (first << 8 | a << 4 | b) & 0x7FF;
    if (pos > limit) return 0;
    return (field & 0x400) != 0 ? field - 0x800 : field;
  }
};
