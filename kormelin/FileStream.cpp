// kormelin::FileStream: a stdio file opened for reading or writing.
#include "kormelin/FileStream.h"

namespace kormelin {

namespace {

// The offset of the end of a file just opened, which is left at its start; -1 for a file
// that cannot seek.
int64_t measureEnd(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  if (std::fseek(file, 0, SEEK_SET) != 0 || end < 0) return -1;
  return end;
}

}  // namespace

FileStream::~FileStream() { close(); }

bool FileStream::open(const char* path, STREAM_MODE mode) {
  close();
  if (path == nullptr) {
    _state = kSTREAM_STATE_ERROR;
    return false;
  }
  switch (mode) {
    case kSTREAM_MODE_READ:
      _pFile = zuvo::Platform::fopen(path, "rb");
      _size = static_cast<uint32_t>(zuvo::Platform::getFileSize(path));
      break;
    case kSTREAM_MODE_WRITE:
      _pFile = zuvo::Platform::fopen(path, "wb");
      break;
    default:
      _state = kSTREAM_STATE_ERROR;
      return false;
  }
  _mode = mode;
  if (_pFile == nullptr) {
    _state = kSTREAM_STATE_ERROR;
    return false;
  }
  _state = kSTREAM_STATE_OK;
  if (mode == kSTREAM_MODE_READ) _end = measureEnd(_pFile);
  return true;
}

void FileStream::close() {
  if (_pFile != nullptr) std::fclose(_pFile);
  _pFile = nullptr;
  _size = 0;
  _end = -1;
  _mode = kSTREAM_MODE_NONE;
  _state = kSTREAM_STATE_NONE;
}

bool FileStream::isTerminated() const {
  if (!isAvailable() || _pFile == nullptr) return true;
  return std::feof(_pFile) != 0;
}

uint32_t FileStream::getStreamSize() const { return _size; }

uint64_t FileStream::_getBytesLeft() const {
  if (_pFile == nullptr || _mode != kSTREAM_MODE_READ) return 0;
  if (_end < 0) return kUNKNOWN_SIZE;
  const long at = std::ftell(_pFile);
  if (at < 0) return kUNKNOWN_SIZE;
  return _end > at ? static_cast<uint64_t>(_end - at) : 0;
}

unsigned FileStream::_read(unsigned char* data, unsigned len) {
  if (_pFile == nullptr || len == 0) return 0;
  return static_cast<unsigned>(std::fread(data, 1, len, _pFile));
}

unsigned FileStream::_write(const unsigned char* data, unsigned len) {
  if (_pFile == nullptr || len == 0) return 0;
  return static_cast<unsigned>(std::fwrite(data, 1, len, _pFile));
}

void FileStream::_flush() {
  if (_pFile != nullptr) std::fflush(_pFile);
}

}  // namespace kormelin
