// Whole-file replacement through a flushed temporary file and a rename.
#include "cabinet/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace arcade {

namespace {

bool writeAll(int fd, const unsigned char* p, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // nothing written and no error named: the device took no more
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void removeStaleTemporaries(const std::string& path) {
  constexpr time_t kStaleSeconds = 10;
  const size_t slash = path.rfind('/');
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
  DIR* folder = ::opendir(folderOf(path).c_str());
  if (folder == nullptr) return;
  const int fd = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Our own is the writer's to replace; a live process (or one we may not signal) is writing.
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
      continue;
    }
    // Untouched for a while as well: a new writer that was given the dead one's process id
    // has just created (or truncated) it.
    if (st.st_mtime > ::time(nullptr) - kStaleSeconds) continue;
    ::unlinkat(fd, name.c_str(), 0);
  }
  ::closedir(folder);
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                         const std::function<void(int piece)>& beforePiece, AtomicWriteFailure* failure) {
  int current = kATOMIC_WRITE_TEMPORARY;
  auto piece = [&](int p) {
    current = p;
    if (beforePiece) beforePiece(p);
  };
  // The error is taken where the step failed: the clean-up after it may change errno.
  auto failed = [&](int error) {
    if (failure != nullptr) {
      failure->piece = current;
      failure->error = error;
    }
    return false;
  };
  // The temporary name is unique per process, so two writers never share one.
  const std::string temporary = path + ".tmp." + std::to_string(::getpid());
  removeStaleTemporaries(path);
  piece(kATOMIC_WRITE_TEMPORARY);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return failed(errno);
  int error = 0;
  bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size);
  if (!ok) error = errno;
  if (ok) {
    piece(kATOMIC_WRITE_FLUSH);
    ok = ::fsync(fd) == 0;
    if (!ok) error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) {
    piece(kATOMIC_WRITE_RENAME);
    ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return failed(error);
  }
  piece(kATOMIC_WRITE_FOLDER);
  const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return failed(errno);
  const bool flushed = ::fsync(dir) == 0;
  error = errno;
  ::close(dir);
  return flushed || failed(error);
}

}  // namespace arcade
