/*
 * Makes repeatable test data: names, cut to 127 characters by the fixed buffer, and bytes from a
 * seeded generator mixed with each byte's own index.
 */
#include "files/tests/TempDir.h"

#include <cstdio>

namespace gorlan::test {

std::string numbered(const char* prefix, long i) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s%ld", prefix, i);
  return buf;
}

std::vector<unsigned char> patternBytes(size_t n, uint32_t seed) {
  std::vector<unsigned char> v(n);
  uint32_t x = seed * 2654435761u + 12345u;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    v[i] = static_cast<unsigned char>((x >> 16) ^ i);
  }
  return v;
}

}  // namespace gorlan::test
