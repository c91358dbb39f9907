// The file manager's instance and the hooks that need no request machinery: the path hook and
// the platform cache.
#include "files/FileManager.h"

namespace gorlan {

FileManager* FileManager::_pInstance = nullptr;

void FileManager::fixFilePath(char*, int32_t) {}

bool FileManager::enableCache(const char* source, const char* cacheDirectory, uint32_t size) {
  return platform::enableCache(source, cacheDirectory, size);
}

void FileManager::disableCache() { platform::disableCache(); }

bool FileManager::reloadCache() { return platform::reloadCache(); }

}  // namespace gorlan
