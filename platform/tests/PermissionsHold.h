// Holds the calling thread to the permission bits of files while the object lives: the
// capabilities that let an administrator read or search past them are set aside from the
// thread's effective set and taken back at the end. Tests of what happens to a file that
// cannot be read need it when they run as root; for any other user it changes nothing.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vantortest {

class PermissionsHold {
public:
  PermissionsHold() {
    if (!get(data_)) return;
    __user_cap_data_struct lowered[2] = {data_[0], data_[1]};
    lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
    if (lowered[0].effective == data_[0].effective) return;
    // The raw call changes this thread's credentials alone; the C library's set-uid family
    // would change every thread's.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    lowered_ = ::syscall(SYS_capset, &header, lowered) == 0;
  }
  ~PermissionsHold() {
    if (!lowered_) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    ::syscall(SYS_capset, &header, data_);
  }
  PermissionsHold(const PermissionsHold&) = delete;
  PermissionsHold& operator=(const PermissionsHold&) = delete;

private:
  static bool get(__user_cap_data_struct* data) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
  }
  __user_cap_data_struct data_[2]{};
  bool lowered_ = false;
};

// Whether this thread cannot open path for reading (what it opens it closes again): the check
// that a test's file really is unreadable before it tests what follows from that.
inline bool cannotOpenForReading(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

}  // namespace vantortest
