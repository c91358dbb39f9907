// The engine's file storage over stdio streams.
#include "engine/system/Storage.h"

#include <cstring>

#include "platform/Platform.h"

namespace {
char g_strPrefix[_sStorage::kPathSize] = {};
}

void _sStorage::openFile(const char* path, _sFileInfo* info) {
  if (info == nullptr) return;
  info->fp = nullptr;
  if (path == nullptr) return;
  char name[kPathSize];
  // No separator is added, so the prefix must bring its own slash: "data" and "a.txt" give
  // "dataa.txt".
  const int n = std::snprintf(name, sizeof name, "%s%s", g_strPrefix, path);
  // A cut name would open some other file.
  if (n < 0 || static_cast<size_t>(n) >= sizeof name) return;
  info->fp = zuvo::Platform::fopen(name, "r");
}

int32_t _sStorage::getFileSize(_sFileInfo* info) {
  if (info == nullptr || info->fp == nullptr) return -1;
  FILE* fp = info->fp;
  const long position = std::ftell(fp);
  if (position < 0 || std::fseek(fp, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(fp);
  std::fseek(fp, position, SEEK_SET);
  // Where long has 64 bits, a file of 2147483648 bytes gives -1 here instead of wrapping in the
  // cast.
  if (size < 0 || size > INT32_MAX) return -1;
  return static_cast<int32_t>(size);
}

unsigned long _sStorage::readFile(_sFileInfo* info, void* buffer, unsigned long n) {
  if (info == nullptr || info->fp == nullptr || buffer == nullptr || n == 0) return 0;
  const size_t got = std::fread(buffer, 1, n, info->fp);
  // A short read still moves the position and fills part of the buffer: asking for 100 bytes with
  // 60 left returns 0.
  return got == n ? n : 0;
}

int _sStorage::closeFile(_sFileInfo* info) {
  if (info == nullptr || info->fp == nullptr) return EOF;
  const int result = std::fclose(info->fp);
  // With the stream null, a second close returns EOF and does not touch the closed stream.
  info->fp = nullptr;
  return result;
}

bool _sStorage::setCurrentDirectory(const char* prefix) {
  if (prefix == nullptr) prefix = "";
  const size_t length = std::strlen(prefix);
  // The terminator needs a byte too, so the longest prefix is 4095 characters.
  if (length >= sizeof g_strPrefix) return false;
  std::memcpy(g_strPrefix, prefix, length + 1);
  return true;
}

// This is the live buffer, so a later setCurrentDirectory changes the text behind the pointer.
const char* _sStorage::getCurrentDirectory() { return g_strPrefix; }
