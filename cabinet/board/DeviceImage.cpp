// The file-backed memory device of the base-board stand-in.
#include "cabinet/board/DeviceImage.h"

#include "cabinet/Crc32.h"
#include "platform/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace arcade::board {

namespace {

constexpr uint8_t kJournalMagic[4] = {'V', 'D', 'J', '1'};
constexpr uint32_t kJournalHeader = 12;  // magic, address, length; the bytes; CRC-32 of all before it
constexpr uint32_t kJournalOverhead = kJournalHeader + 4;

void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t getLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool writeAllAt(int fd, const unsigned char* p, size_t length, off_t at) {
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pwrite(fd, p + done, length - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

DeviceImage::~DeviceImage() { close(); }

bool DeviceImage::open(const char* path, uint32_t size) {
  close();
  if (path == nullptr || size == 0) return false;
  // A missing file is a new device; one found empty was cut and lost what it held.
  struct stat before {};
  const bool existed = ::stat(path, &before) == 0;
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
  const uint32_t held = static_cast<uint64_t>(st.st_size) < size ? static_cast<uint32_t>(st.st_size) : size;
  if (static_cast<uint64_t>(st.st_size) != size) {
    if (st.st_size != 0 && held < size) {
      zuvo::Platform::diagnosis(zuvo::WARNING,
                                "cabinet: %s has %lld bytes, the device %u; resized: its %u bytes are kept, the "
                                "records beyond them are lost\n",
                                path, static_cast<long long>(st.st_size), size, held);
    } else if (st.st_size != 0) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: %s has %lld bytes, the device %u; the bytes past %u dropped\n",
                                path, static_cast<long long>(st.st_size), size, size);
    } else if (existed) {
      zuvo::Platform::diagnosis(zuvo::WARNING,
                                "cabinet: %s is empty, the device %u; resized: every record it held is lost\n", path,
                                size);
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
  held_ = held;
  madeNew_ = !existed;
  path_ = path;
  journal_ = std::string(path) + ".journal";
  recoverJournal();
  return true;
}

std::vector<uint8_t> DeviceImage::encodeJournal(uint32_t address, const void* data, uint32_t length) {
  const size_t body = static_cast<size_t>(kJournalHeader) + length;
  std::vector<uint8_t> bytes(body + 4);
  std::memcpy(bytes.data(), kJournalMagic, 4);
  putLe32(bytes.data() + 4, address);
  putLe32(bytes.data() + 8, length);
  if (length != 0) std::memcpy(bytes.data() + kJournalHeader, data, length);
  putLe32(bytes.data() + body, crc32(bytes.data(), body));
  return bytes;
}

bool DeviceImage::decodeJournal(const uint8_t* bytes, size_t size, uint32_t deviceSize, uint32_t* address,
                                uint32_t* length) {
  if (bytes == nullptr || size < kJournalOverhead || std::memcmp(bytes, kJournalMagic, 4) != 0) return false;
  const uint32_t at = getLe32(bytes + 4);
  const uint32_t n = getLe32(bytes + 8);
  const size_t body = static_cast<size_t>(kJournalHeader) + n;
  if (size != body + 4 || static_cast<uint64_t>(at) + n > deviceSize) return false;
  if (crc32(bytes, body) != getLe32(bytes + body)) return false;
  if (address != nullptr) *address = at;
  if (length != nullptr) *length = n;
  return true;
}

void DeviceImage::recoverJournal() {
  const int jfd = ::open(journal_.c_str(), O_RDONLY | O_CLOEXEC);
  if (jfd < 0) return;
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  for (;;) {
    const ssize_t n = ::read(jfd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (bytes.size() > static_cast<size_t>(size_) + kJournalOverhead) break;  // longer than any write
  }
  ::close(jfd);
  if (bytes.empty()) return;
  uint32_t address = 0;
  uint32_t length = 0;
  if (decodeJournal(bytes.data(), bytes.size(), size_, &address, &length)) {
    if (!writeAllAt(fd_, bytes.data() + kJournalHeader, length, static_cast<off_t>(address)) || ::fdatasync(fd_) != 0) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: %s: cannot complete the interrupted write: %s\n",
                                journal_.c_str(), std::strerror(errno));
      return;  // kept for the next start
    }
    zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: %s: an interrupted write of %u bytes at %u completed\n",
                              journal_.c_str(), length, address);
  } else {
    zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: %s: a torn journal dropped (the write never began)\n",
                              journal_.c_str());
  }
  clearJournal();
}

void DeviceImage::clearJournal() {
  const int jfd = ::open(journal_.c_str(), O_WRONLY | O_CLOEXEC);
  if (jfd < 0) return;
  if (::ftruncate(jfd, 0) == 0) ::fdatasync(jfd);
  ::close(jfd);
}

bool DeviceImage::writeJournal(uint32_t address, const unsigned char* p, uint32_t length) {
  const std::vector<uint8_t> bytes = encodeJournal(address, p, length);
  const int jfd = ::open(journal_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (jfd < 0) return false;
  const bool ok = writeAllAt(jfd, bytes.data(), bytes.size(), 0) && ::fdatasync(jfd) == 0;
  ::close(jfd);
  return ok;
}

void DeviceImage::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  held_ = 0;
  madeNew_ = false;
  path_.clear();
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
  return writePieces(address, static_cast<const unsigned char*>(data), length);
}

bool DeviceImage::writeAtomically(uint32_t address, const void* data, uint32_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ < 0 || (data == nullptr && length != 0) || !rangeValid(address, length)) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  if (!writeJournal(address, p, length)) return false;
  if (!writePieces(address, p, length)) return false;  // the journal completes it at the next start
  clearJournal();
  return true;
}

bool DeviceImage::writePieces(uint32_t address, const unsigned char* p, uint32_t length) {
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
