/*
 * Reduces a name to a bare file name and opens such a name for writing, emptying the file only
 * after the opened descriptor has passed its checks.
 */
#include "game/devtools/DeveloperFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace devfile {

std::string baseName(const std::string& name) {
  const size_t cut = name.find_last_of("/\\");
  std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
  if (last == "." || last == "..") last.clear();
  return last;
}

std::string textureFileName(const std::string& textureName) {
  const std::string last = baseName(textureName);
  if (last.empty()) return last;
  // "dir/wood" becomes "wood.dds", while "wood.dds" stays as it is.
  return last.find(".dds") != std::string::npos ? last : last + ".dds";
}

std::FILE* open(const std::string& fileName) {
  if (fileName.empty() || baseName(fileName) != fileName) return nullptr;
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Truncation comes last in the chain; O_TRUNC in the open call would empty a file before these
  // tests could refuse it.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "w");
  // A failed fdopen leaves the descriptor ours to close.
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace devfile
