#include "game/util/FileUtil.h"

FILE* cFileUtil::fopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  return std::fopen(path, mode);
}
