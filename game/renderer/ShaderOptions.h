// The options map that model loads, arrangements and shader-driver attachments pass unchanged
// to a driver's updateMaterial: option key to value, both 32-bit words. A missing key counts
// as 0, and a null map is allowed wherever one is taken. Keys in use: 0 (value 1 marks the
// shader presets and their clones), 256 to 259 (car driver slots and wet look), 512 and 513
// (course driver night and rain versions).
#pragma once

#include <cstdint>
#include <map>

using tShaderOptions = std::map<uint32_t, uint32_t>;

// The value under key, 0 when the map is null or lacks it.
inline uint32_t getShaderOption(const tShaderOptions* options, uint32_t key) {
  if (options == nullptr) return 0;
  const auto it = options->find(key);
  return it != options->end() ? it->second : 0;
}
