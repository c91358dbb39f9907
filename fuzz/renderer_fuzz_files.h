// The renderer fuzz targets' inputs as files: each run's bytes written into a private folder
// of the target, removed at exit.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/tests/TempDir.h"

namespace renderer_fuzz {

inline const vantortest::TempDir& scratch() {
  static const vantortest::TempDir dir("vantor-fuzz-renderer-");
  return dir;
}

// The bytes as the file name in the folder; aborts when it cannot be written.
inline std::string asFile(const char* name, const uint8_t* data, size_t size) {
  const std::string path = scratch().write(name, std::vector<unsigned char>(data, data + size));
  if (path.empty()) std::abort();
  return path;
}

}  // namespace renderer_fuzz
