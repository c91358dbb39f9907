// The scoped file stream of the course objects' table files.
#include "game/course/FileEx.h"

#include "game/util/FileUtil.h"

bool cFileEx::open(const char* path, const char* mode) {
  close();
  strPath = path != nullptr ? path : "";
  strMode = mode != nullptr ? mode : "";
  pFile = cFileUtil::fopen(strPath.c_str(), strMode.c_str());
  return pFile != nullptr;
}

void cFileEx::close() {
  if (pFile != nullptr) std::fclose(pFile);
  pFile = nullptr;
  strPath.clear();
  strMode.clear();
}
