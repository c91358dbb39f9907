// cFileUtil: the game's one way to open plain files. Settings files, tables and sprite sheets
// are all opened here, so that where files come from is decided in one place.
#pragma once

#include <cstdio>

class cFileUtil {
public:
  // The standard fopen with the given mode ("r"/"w" for text, "rb"/"wb" for binary files);
  // the stream, or null. Safe from job threads (it only relies on the C library).
  static FILE* fopen(const char* path, const char* mode);
};
