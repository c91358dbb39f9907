// A directory of its own under /tmp for one test, removed with everything in it at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gorlan::test {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes `bytes` to `name` inside the directory and returns the full path.
  std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const;
  void remove(const std::string& name) const;

private:
  std::string path_;
};

// prefix followed by the decimal number i.
std::string numbered(const char* prefix, long i);

// Bytes that depend on their position and a seed, so that misplaced data shows.
std::vector<unsigned char> patternBytes(size_t n, uint32_t seed);

}  // namespace gorlan::test
