// cFileEx: a stream opened through cFileUtil and closed on every way out of the scope that
// holds it, with the path and mode it was opened with.
#pragma once

#include <cstdio>
#include <string>

class cFileEx {
public:
  FILE* pFile = nullptr;
  std::string strPath;
  std::string strMode;

  cFileEx() = default;
  cFileEx(const char* path, const char* mode) { open(path, mode); }
  cFileEx(const cFileEx&) = delete;
  cFileEx& operator=(const cFileEx&) = delete;
  virtual ~cFileEx() { close(); }

  // Closes any open file first; false when the new one cannot be opened.
  bool open(const char* path, const char* mode);
  void close();
};
