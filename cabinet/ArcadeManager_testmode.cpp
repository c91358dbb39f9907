// The hand-over to the platform's own test mode: an empty marker file that the boot program
// looks for after the game has exited. The marker's directory sits below a world-writable
// directory (/tmp), so nothing here follows a symlink or trusts a directory another user made.
#include "cabinet/ArcadeManager.h"

#include "platform/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace arcade {

namespace {

class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

bool refuse(const char* what, const char* path) {
  zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: test-mode marker: %s %s (%s)\n", what, path,
                            std::strerror(errno));
  return false;
}

}  // namespace

bool _sArcadeManager::prepareJumpToTestMode() {
  const std::string root = settings().testModeRoot;
  if (root.empty()) return false;
  // The root itself is our own setting, so it may be a symlink (as /tmp is on some systems).
  if (::mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) return refuse("cannot create", root.c_str());
  const Fd rootFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (rootFd.get() < 0) return refuse("cannot open", root.c_str());

  const std::string dirPath = root + "/torvboot";
  if (::mkdirat(rootFd.get(), "torvboot", 0755) != 0 && errno != EEXIST) {
    return refuse("cannot create", dirPath.c_str());
  }
  // O_NOFOLLOW: a symlink planted in place of the directory fails here instead of redirecting
  // the marker.
  const Fd dirFd(::openat(rootFd.get(), "torvboot", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dirFd.get() < 0) return refuse("not a real directory:", dirPath.c_str());
  struct stat st {};
  if (::fstat(dirFd.get(), &st) != 0 || !S_ISDIR(st.st_mode)) return refuse("cannot check", dirPath.c_str());
  if (st.st_uid != ::geteuid()) {
    errno = EPERM;
    return refuse("owned by another user:", dirPath.c_str());
  }
  // Our own directory, but writable by others: close it before trusting its contents.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
      ::fchmod(dirFd.get(), st.st_mode & 07755 & ~static_cast<mode_t>(S_IWGRP | S_IWOTH)) != 0) {
    return refuse("cannot restrict", dirPath.c_str());
  }

  const std::string markerPath = dirPath + "/test";
  // unlinkat removes a symlink itself, never its target; a directory in the way fails.
  if (::unlinkat(dirFd.get(), "test", 0) != 0 && errno != ENOENT) return refuse("cannot remove", markerPath.c_str());
  const Fd marker(::openat(dirFd.get(), "test", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (marker.get() < 0) return refuse("cannot create", markerPath.c_str());
  ::fsync(marker.get());
  ::fsync(dirFd.get());
  return true;
}

}  // namespace arcade
