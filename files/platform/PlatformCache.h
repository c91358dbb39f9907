// gorlan::platform: the file library's hooks into a platform disc cache, and the platform
// record that the file manager accepts at creation. This machine has no disc cache.
#pragma once

#include <cstdint>

namespace gorlan::platform {

// Accepted by FileManager::create and not consulted on this machine.
struct InitParameter {
  uint32_t nReserved;
};

bool enableCache(const char* source, const char* cacheDirectory, uint32_t size);
void disableCache();
bool reloadCache();

}  // namespace gorlan::platform
