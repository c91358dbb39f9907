// Helpers of the tests that touch files: whole files read and written as byte vectors, and a
// private temporary folder that goes with everything in it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace kormelin_test {

// Writes bytes to path; fails the test when the file cannot be made or takes fewer bytes.
inline void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) {
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size()) << path;
  }
  std::fclose(f);
}

// The bytes of the file at path; none when it cannot be opened.
inline std::vector<unsigned char> readFile(const std::string& path) {
  std::vector<unsigned char> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return bytes;
}

// A new folder below the test framework's temporary folder, named after prefix; it is
// removed, with everything in it, when the object goes.
class TempDir {
public:
  explicit TempDir(const std::string& prefix) {
    std::string pattern = ::testing::TempDir() + prefix + "XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) _dir = pattern + "/";
  }
  ~TempDir() {
    if (!_dir.empty()) std::filesystem::remove_all(_dir);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // False when the folder could not be made.
  bool made() const { return !_dir.empty(); }
  // The folder, ending in '/'.
  const std::string& dir() const { return _dir; }
  std::string path(const std::string& name) const { return _dir + name; }

private:
  std::string _dir;
};

}  // namespace kormelin_test
