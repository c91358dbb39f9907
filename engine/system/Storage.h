// _sStorage: the engine's file storage. Opens files named by a current-directory prefix
// followed by a path, reads them whole or in exact pieces, and closes them. _sFileInfo carries
// the open stream between the calls. The prefix is empty by default, so paths are relative to
// the working directory.
#pragma once

#include <cstdint>
#include <cstdio>

struct _sFileInfo {
  FILE* fp = nullptr;  // null when the file could not be opened
};

class _sStorage {
public:
  static constexpr uint32_t kPathSize = 4096;

  // Opens prefix + path for reading in text mode ("r"); info->fp is null on failure.
  static void openFile(const char* path, _sFileInfo* info);
  // Size in bytes, the read position left where it was; -1 without an open stream or for a
  // file that a signed 32-bit size cannot hold.
  static int32_t getFileSize(_sFileInfo* info);
  // n when all n bytes were read, otherwise 0.
  static unsigned long readFile(_sFileInfo* info, void* buffer, unsigned long n);
  // Closes the stream, sets it null and returns the close result (EOF without a stream).
  static int closeFile(_sFileInfo* info);

  // The current-directory prefix; false (prefix unchanged) when it does not fit.
  static bool setCurrentDirectory(const char* prefix);
  static const char* getCurrentDirectory();
};
