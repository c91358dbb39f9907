// The file-backed memory device of the base-board stand-in.
#include "cabinet/board/DeviceImage.h"

#include "platform/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace arcade::board {

DeviceImage::~DeviceImage() { close(); }

bool DeviceImage::open(const char* path, uint32_t size) {
  close();
  if (path == nullptr || size == 0) return false;
  const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: cannot open %s: %s\n", path, std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: %s is not a regular file\n", path);
    ::close(fd);
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) != size) {
    if (st.st_size != 0) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: %s has %lld bytes, the device %u; resized\n", path,
                                static_cast<long long>(st.st_size), size);
    }
    if (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: cannot size %s: %s\n", path, std::strerror(errno));
      ::close(fd);
      return false;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  fd_ = fd;
  size_ = size;
  return true;
}

void DeviceImage::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool DeviceImage::rangeValid(uint32_t address, uint32_t length) const {
  // In 64 bits so that address + length cannot wrap.
  return static_cast<uint64_t>(address) + length <= size_;
}

bool DeviceImage::read(uint32_t address, void* out, uint32_t length) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ < 0 || (out == nullptr && length != 0) || !rangeValid(address, length)) return false;
  auto* p = static_cast<unsigned char*>(out);
  uint32_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd_, p + done, length - done, static_cast<off_t>(address) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // the file was cut behind our back: treat as a failed read
    done += static_cast<uint32_t>(n);
  }
  return true;
}

bool DeviceImage::write(uint32_t address, const void* data, uint32_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ < 0 || (data == nullptr && length != 0) || !rangeValid(address, length)) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  uint32_t done = 0;
  while (done < length) {
    if (hook_ != nullptr) hook_(hookUser_, address, done);
    const uint32_t piece = length - done < kWritePiece ? length - done : kWritePiece;
    const ssize_t n = ::pwrite(fd_, p + done, piece, static_cast<off_t>(address) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<uint32_t>(n);
  }
  // The caller's next copy must not reach the disk before this one.
  return ::fdatasync(fd_) == 0;
}

void DeviceImage::setWriteHook(WriteHook hook, void* user) {
  std::lock_guard<std::mutex> lock(mutex_);
  hook_ = hook;
  hookUser_ = user;
}

}  // namespace arcade::board
