// The media kit's file system over POSIX files: handles, ranges, positions and the reads that
// ADXM_ExecMain or the server thread carry forward.
#include "platform/media/ADXF.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/media/ADXF_local.h"

namespace media::detail {

Server& server() {
  static Server s;
  return s;
}

Server::~Server() {
  if (thread.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      quit = true;
    }
    wake.notify_all();
    thread.join();
  }
  for (AdxfHandle* h : spare) delete h;
  closeBatch(&closing);
}

void takeClosingLocked(Server& s, CloseBatch* out) {
  // Only the waiting descriptors are copied: a processing step with none (most of them) copies
  // nothing.
  std::copy_n(s.closing.fds.begin(), s.closing.count, out->fds.begin());
  out->count = s.closing.count;
  s.closing.count = 0;
}

void closeBatch(CloseBatch* batch) {
  if (batch->count == 0) return;
  int* const first = batch->fds.data();
  int* const last = first + batch->count;
  std::sort(first, last);
  // Every number in a run of consecutive ones is a closed handle's descriptor, so one call
  // releases the run and nothing else. A system without the call closes them one by one, and
  // so does the ThreadSanitizer build: that sanitizer does not see close_range, takes the
  // descriptors as still open and reports the next thread given one of their numbers as racing
  // with this thread's open.
#if defined(__SANITIZE_THREAD__)
  static std::atomic<bool> noCloseRange{true};
#else
  static std::atomic<bool> noCloseRange{false};
#endif
  for (int* run = first; run != last;) {
    int* end = run + 1;
    while (end != last && *end == end[-1] + 1) ++end;
    if (noCloseRange.load(std::memory_order_relaxed) ||
        ::close_range(static_cast<unsigned>(*run), static_cast<unsigned>(end[-1]), 0) != 0) {
      noCloseRange.store(true, std::memory_order_relaxed);
      for (int* fd = run; fd != end; ++fd) ::close(*fd);
    }
    run = end;
  }
  batch->count = 0;
}

void unlinkPendingLocked(Server& s, AdxfHandle* h) {
  if (!h->pending) return;
  auto it = std::find(s.pending.begin(), s.pending.end(), h);
  if (it != s.pending.end()) s.pending.erase(it);
  h->pending = false;
}

namespace {

// Moves one step of a pending read; returns true when the read has ended.
bool serveOne(Server& s, AdxfHandle* h) {
  if (h->stopRequested) {
    h->status = ADXF_STATUS_IDLE;
    return true;
  }
  if (!h->served) {
    h->served = true;
    if (s.injectedErrors > 0) {
      --s.injectedErrors;
      h->status = ADXF_STATUS_FAILED;
      return true;
    }
  }
  const int32_t wanted = std::min({s.sectorsPerStep, h->requested - h->readSectors, h->sectorCount - h->position});
  if (wanted <= 0) {
    h->status = ADXF_STATUS_DONE;
    return true;
  }
  unsigned char* dst = h->buffer + static_cast<size_t>(h->readSectors) * ADXF_SECTOR_SIZE;
  const size_t want = static_cast<size_t>(wanted) * ADXF_SECTOR_SIZE;
  const int64_t offset = h->firstByte + static_cast<int64_t>(h->position) * ADXF_SECTOR_SIZE;
  // Bytes of the file left inside the range: a read never goes past the range's last byte.
  const int64_t inRange = static_cast<int64_t>(h->byteSize) - static_cast<int64_t>(h->position) * ADXF_SECTOR_SIZE;
  const size_t ask = static_cast<size_t>(std::clamp<int64_t>(inRange, 0, static_cast<int64_t>(want)));
  size_t got = 0;
  while (got < ask) {
    const ssize_t n = ::pread(h->fd, dst + got, ask - got, offset + static_cast<int64_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      h->status = ADXF_STATUS_FAILED;
      return true;
    }
    if (n == 0) break;  // the file is shorter than when it was opened
    got += static_cast<size_t>(n);
  }
  const int32_t sectors = static_cast<int32_t>((got + ADXF_SECTOR_SIZE - 1) / ADXF_SECTOR_SIZE);
  std::memset(dst + got, 0, static_cast<size_t>(sectors) * ADXF_SECTOR_SIZE - got);
  h->position += sectors;
  h->readSectors += sectors;
  if (sectors < wanted || h->readSectors >= h->requested || h->position >= h->sectorCount) {
    h->status = ADXF_STATUS_DONE;
    return true;
  }
  return false;
}

}  // namespace

void serveLocked(Server& s) {
  for (size_t i = 0; i < s.pending.size();) {
    AdxfHandle* h = s.pending[i];
    if (serveOne(s, h)) {
      h->pending = false;
      h->buffer = nullptr;
      s.pending.erase(s.pending.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace media::detail

using media::detail::server;

namespace {

// Opens path for reading. Descriptors of closed handles still waiting for their release hold
// places in the process's table: when the table is full they are released and the open tried
// again, so that waiting never makes an open fail.
int openForReading(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0 || (errno != EMFILE && errno != ENFILE)) return fd;
  media::detail::CloseBatch waiting;
  {
    auto& s = server();
    std::lock_guard<std::mutex> lock(s.mutex);
    media::detail::takeClosingLocked(s, &waiting);
  }
  if (waiting.count == 0) return fd;
  media::detail::closeBatch(&waiting);
  return ::open(path, O_RDONLY | O_CLOEXEC);
}

ADXF openHandle(const char* path, bool ranged, int32_t firstSector, int32_t sectorCount) {
  if (path == nullptr || path[0] == '\0') return nullptr;
  const int fd = openForReading(path);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  const int64_t fileBytes = st.st_size;
  const int64_t fileSectors = (fileBytes + ADXF_SECTOR_SIZE - 1) / ADXF_SECTOR_SIZE;
  if (fileSectors > INT32_MAX || fileBytes > INT32_MAX) {
    ::close(fd);
    return nullptr;
  }
  int64_t first = 0;
  int64_t count = fileSectors;
  if (ranged) {
    first = firstSector;
    count = sectorCount;
    if (first < 0 || count < 0 || first + count > fileSectors) {
      ::close(fd);
      return nullptr;
    }
  }
  auto& s = server();
  AdxfHandle* h = nullptr;
  {
    // One pass under the lock: a spare record, if any, and the count of open handles.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.spare.empty()) {
      h = s.spare.back();
      s.spare.pop_back();
    }
    ++s.openHandles;
  }
  if (h == nullptr) h = new (std::nothrow) AdxfHandle;
  if (h == nullptr) {
    ::close(fd);
    std::lock_guard<std::mutex> lock(s.mutex);
    --s.openHandles;
    return nullptr;
  }
  *h = AdxfHandle{};
  h->fd = fd;
  h->device = static_cast<uint64_t>(st.st_dev);
  h->inode = static_cast<uint64_t>(st.st_ino);
  h->fileBytes = fileBytes;
  h->mode = static_cast<uint32_t>(st.st_mode);
  h->owner = static_cast<uint32_t>(st.st_uid);
  h->group = static_cast<uint32_t>(st.st_gid);
  h->firstByte = first * ADXF_SECTOR_SIZE;
  h->sectorCount = static_cast<int32_t>(count);
  h->byteSize = static_cast<int32_t>(std::clamp<int64_t>(fileBytes - h->firstByte, 0, count * ADXF_SECTOR_SIZE));
  return h;
}

}  // namespace

ADXF ADXF_Open(const char* path, void*) { return openHandle(path, false, 0, 0); }

ADXF ADXF_OpenRange(const char* path, void*, int32_t firstSector, int32_t sectorCount) {
  return openHandle(path, true, firstSector, sectorCount);
}

void ADXF_Close(ADXF handle) {
  if (handle == nullptr) return;
  auto& s = server();
  bool kept = false;
  media::detail::CloseBatch full;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    media::detail::unlinkPendingLocked(s, handle);
    --s.openHandles;
    s.closing.fds[s.closing.count++] = handle->fd;
    if (s.closing.full()) media::detail::takeClosingLocked(s, &full);
    handle->fd = -1;
    handle->buffer = nullptr;
    if (s.spare.size() < media::detail::Server::kSpareHandles) {
      if (s.spare.capacity() < media::detail::Server::kSpareHandles) s.spare.reserve(media::detail::Server::kSpareHandles);
      s.spare.push_back(handle);
      kept = true;
    }
  }
  media::detail::closeBatch(&full);
  if (!kept) delete handle;
}

bool ADXF_IsSameFile(ADXF handle, const char* path) {
  if (handle == nullptr || path == nullptr || path[0] == '\0') return false;
  struct stat st;
  if (::stat(path, &st) != 0) return false;
  return static_cast<uint64_t>(st.st_dev) == handle->device && static_cast<uint64_t>(st.st_ino) == handle->inode &&
         st.st_size == handle->fileBytes && static_cast<uint32_t>(st.st_mode) == handle->mode &&
         static_cast<uint32_t>(st.st_uid) == handle->owner && static_cast<uint32_t>(st.st_gid) == handle->group;
}

int32_t ADXF_GetFsizeSct(ADXF handle) { return handle == nullptr ? 0 : handle->sectorCount; }

int32_t ADXF_GetFsizeByte(ADXF handle) { return handle == nullptr ? 0 : handle->byteSize; }

int32_t ADXF_Seek(ADXF handle, int32_t sector, int32_t origin) {
  if (handle == nullptr) return -1;
  auto& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (handle->pending) return -1;
  int64_t target = sector;
  if (origin == 1) target += handle->position;
  else if (origin == 2) target += handle->sectorCount;
  handle->position = static_cast<int32_t>(std::clamp<int64_t>(target, 0, handle->sectorCount));
  return handle->position;
}

int32_t ADXF_Tell(ADXF handle) {
  if (handle == nullptr) return -1;
  auto& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  return handle->position;
}

int32_t ADXF_ReadNw(ADXF handle, int32_t sectors, void* buffer) {
  if (handle == nullptr || buffer == nullptr || sectors < 0) return -1;
  auto& s = server();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (handle->pending) return -1;
    handle->buffer = static_cast<unsigned char*>(buffer);
    handle->requested = sectors;
    handle->readSectors = 0;
    handle->served = false;
    handle->stopRequested = false;
    handle->status = ADXF_STATUS_READING;
    handle->pending = true;
    s.pending.push_back(handle);
  }
  // A server thread started later finds the read pending before it first waits.
  s.wake.notify_all();
  return sectors;
}

AdxfStatus ADXF_GetStat(ADXF handle) {
  if (handle == nullptr) return ADXF_STATUS_UNUSED;
  auto& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  return handle->status;
}

int32_t ADXF_GetNumReadSct(ADXF handle) {
  if (handle == nullptr) return 0;
  auto& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  return handle->readSectors;
}

void ADXF_Stop(ADXF handle) {
  if (handle == nullptr) return;
  auto& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  media::detail::unlinkPendingLocked(s, handle);
  handle->buffer = nullptr;
  handle->stopRequested = false;
  // Stopped, whatever the last read came to: the caller is told the handle is idle.
  handle->status = ADXF_STATUS_IDLE;
}

void ADXF_StopNw(ADXF handle) {
  if (handle == nullptr) return;
  auto& s = server();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (handle->pending) {
    handle->stopRequested = true;
  } else {
    handle->status = ADXF_STATUS_IDLE;
  }
}
