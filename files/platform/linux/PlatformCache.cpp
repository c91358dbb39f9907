// The cache hooks on Linux: there is no disc cache, so every hook reports success.
#include "files/platform/PlatformCache.h"

namespace gorlan::platform {

bool enableCache(const char*, const char*, uint32_t) { return true; }

void disableCache() {}

bool reloadCache() { return true; }

}  // namespace gorlan::platform
