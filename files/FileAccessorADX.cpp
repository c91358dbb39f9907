// The sector reader over the media kit's file system.
#include "files/FileAccessorADX.h"

#include <mutex>
#include <new>
#include <vector>

#include "platform/media/ADXM.h"

namespace gorlan {

namespace {

// Blocks of deleted accessors, all of sizeof(FileAccessorADX) (the class has no subclasses; a
// block of another size is not kept).
struct SpareAccessors {
  std::mutex mutex;
  std::vector<void*> blocks;
  ~SpareAccessors() {
    for (void* p : blocks) ::operator delete(p);
  }
};

SpareAccessors& spareAccessors() {
  static SpareAccessors spare;
  return spare;
}

}  // namespace

void* FileAccessorADX::operator new(size_t size) {
  if (size == sizeof(FileAccessorADX)) {
    SpareAccessors& s = spareAccessors();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.blocks.empty()) {
      void* p = s.blocks.back();
      s.blocks.pop_back();
      return p;
    }
  }
  return ::operator new(size);
}

void FileAccessorADX::operator delete(void* p, size_t size) {
  if (p == nullptr) return;
  if (size == sizeof(FileAccessorADX)) {
    SpareAccessors& s = spareAccessors();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.blocks.size() < kSpareCount) {
      if (s.blocks.capacity() < kSpareCount) s.blocks.reserve(kSpareCount);
      s.blocks.push_back(p);
      return;
    }
  }
  ::operator delete(p);
}

size_t FileAccessorADX::spareCount() {
  SpareAccessors& s = spareAccessors();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.blocks.size();
}

// Kit status 0 (no handle) and 4 are errors, 1 idle, 2 reading, 3 complete.
const int32_t sg_status_tbl[5] = {FileAccessor::kSTATUS_ERROR, FileAccessor::kSTATUS_IDLE, FileAccessor::kSTATUS_READING,
                                  FileAccessor::kSTATUS_COMPLETE, FileAccessor::kSTATUS_ERROR};

FileAccessorADX::FileAccessorADX() : _nStatus(0), _bOwnHandle(true), _nRangeStart(0), _nRangeCount(0), _hFile(nullptr) {}

FileAccessorADX::~FileAccessorADX() {
  if (_hFile != nullptr && _bOwnHandle) ADXF_Close(_hFile);
  _hFile = nullptr;
}

int32_t FileAccessorADX::refreshStatus() {
  const int32_t kit = ADXF_GetStat(_hFile);
  _nStatus = (kit >= 0 && kit <= 4) ? sg_status_tbl[kit] : kSTATUS_ERROR;
  return _nStatus;
}

bool FileAccessorADX::open(const char* path, OpenInfo* info, bool own) {
  close();
  ADXF handle = info != nullptr ? ADXF_OpenRange(path, nullptr, info->nStartSector, info->nSectorCount)
                                : ADXF_Open(path, nullptr);
  if (handle == nullptr) return false;
  _hFile = handle;
  _bOwnHandle = own;
  // The whole handle; a handle just opened already stands at its sector 0, so no seek.
  _nRangeStart = 0;
  _nRangeCount = ADXF_GetFsizeSct(handle);
  return true;
}

void FileAccessorADX::close() {
  if (_hFile == nullptr || !_bOwnHandle) return;
  ADXF_Close(_hFile);
  _hFile = nullptr;
}

int32_t FileAccessorADX::getSize() { return ADXF_GetFsizeSct(_hFile); }

int32_t FileAccessorADX::getRealSize() { return ADXF_GetFsizeByte(_hFile); }

int32_t FileAccessorADX::setRange(int32_t startSector, int32_t sectorCount) {
  _nRangeStart = startSector;
  _nRangeCount = sectorCount;
  return ADXF_Seek(_hFile, startSector, 0);
}

int32_t FileAccessorADX::seek(int32_t offset, SeekMethod method) {
  // 64-bit so that an offset near the limits cannot wrap past the clamp.
  const int64_t start = _nRangeStart;
  const int64_t end = start + _nRangeCount;
  int64_t target = 0;
  switch (method) {
    case kSEEK_BEGIN: target = start + offset; break;
    case kSEEK_CURRENT: target = static_cast<int64_t>(ADXF_Tell(_hFile)) + offset; break;
    case kSEEK_END: target = end + offset; break;
    default: target = 0; break;
  }
  if (target > end) target = end;
  if (target < start) target = start;
  return ADXF_Seek(_hFile, static_cast<int32_t>(target), 0) - _nRangeStart;
}

int32_t FileAccessorADX::tell() { return ADXF_Tell(_hFile) - _nRangeStart; }

int32_t FileAccessorADX::startRead(void* buffer, int32_t sectors) {
  // A read the kit took was running when it returned, whether or not its server has moved it on
  // since (the next poll sees that); one it refused leaves the status to the kit.
  if (ADXF_ReadNw(_hFile, sectors, buffer) >= 0) {
    _nStatus = kSTATUS_READING;
    return _nStatus;
  }
  return refreshStatus();
}

int32_t FileAccessorADX::readRequest(void* buffer, int32_t sectors) { return startRead(buffer, sectors); }

int32_t FileAccessorADX::read(void* buffer, int32_t sectors) {
  startRead(buffer, sectors);
  while (_nStatus == kSTATUS_READING) execute();
  return _nStatus == kSTATUS_COMPLETE ? ADXF_GetNumReadSct(_hFile) : -1;
}

bool FileAccessorADX::execute() {
  ADXM_ExecMain();
  refreshStatus();
  return true;
}

int32_t FileAccessorADX::getStatus() { return refreshStatus(); }

int32_t FileAccessorADX::stop() {
  ADXF_Stop(_hFile);
  return refreshStatus();
}

int32_t FileAccessorADX::stopRequest() {
  ADXF_StopNw(_hFile);
  return refreshStatus();
}

int32_t FileAccessorADX::getReadSectorCount() { return ADXF_GetNumReadSct(_hFile); }

}  // namespace gorlan
