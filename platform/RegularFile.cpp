#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zuvo {

FILE* openRegularFile(const char* path, const char* what, uint64_t maxBytes, uint64_t* bytes, MissingFile missing) {
  if (bytes != nullptr) *bytes = 0;
  if (what == nullptr) what = "file";
  if (path == nullptr) {
    if (missing == MissingFile::kReport) std::fprintf(stderr, "ERROR: %s without a name cannot be opened\n", what);
    return nullptr;
  }
  // Without O_NONBLOCK the open of a FIFO would wait for a writer before anything is checked.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (missing == MissingFile::kReport) {
      std::fprintf(stderr, "ERROR: %s %s cannot be opened (%s)\n", what, path, std::strerror(errno));
    }
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    std::fprintf(stderr, "ERROR: %s %s is not a regular file\n", what, path);
    return nullptr;
  }
  const auto size = static_cast<uint64_t>(st.st_size);
  if (st.st_size < 0 || size > maxBytes) {
    ::close(fd);
    std::fprintf(stderr, "ERROR: %s %s of %llu bytes is longer than the %llu bytes it can be\n", what, path,
                 static_cast<unsigned long long>(size), static_cast<unsigned long long>(maxBytes));
    return nullptr;
  }
  // A regular file reads the same either way; the stream is left blocking as fopen's would be.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    ::close(fd);
    std::fprintf(stderr, "ERROR: %s %s cannot be opened (%s)\n", what, path, std::strerror(errno));
    return nullptr;
  }
  if (bytes != nullptr) *bytes = size;
  return file;
}

}  // namespace zuvo
