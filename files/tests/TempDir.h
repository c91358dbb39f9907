// The file tests' private folder, and the numbers and bytes their files are made of.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/tests/TempDir.h"

namespace gorlan::test {

// A folder of its own for one test, named after this library.
class TempDir : public vantortest::TempDir {
public:
  TempDir() : vantortest::TempDir("gorlan_test") {}
  void remove(const std::string& name) const { std::remove(file(name).c_str()); }
};

// prefix followed by the decimal number i.
std::string numbered(const char* prefix, long i);

// Bytes that depend on their position and a seed, so that misplaced data shows.
std::vector<unsigned char> patternBytes(size_t n, uint32_t seed);

}  // namespace gorlan::test
