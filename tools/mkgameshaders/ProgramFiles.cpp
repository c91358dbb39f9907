/*
 * Writes a whole file through stdio and sets a file's dates, each function returning false on
 * failure and filling *error unless that pointer is null.
 */
#include "tools/mkgameshaders/ProgramFiles.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mkgameshaders {

bool writeFile(const std::string& path, const std::string& bytes, std::string* error) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (fp == nullptr) {
    if (error != nullptr) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
  // Buffered bytes may reach the file only on closing, so a full disk can show first here; fclose
  // runs after a short write too, which releases the stream.
  const bool closed = std::fclose(fp) == 0;
  if (!written || !closed) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool setTime(const std::string& path, time_t seconds, std::string* error) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) == 0) return true;
  if (error != nullptr) *error = "cannot date " + path + ": " + std::strerror(errno);
  return false;
}

}  // namespace mkgameshaders
