// kormelin::FileStream: a stdio file opened for reading or writing.
#include "kormelin/FileStream.h"

namespace kormelin {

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
  return true;
}

void FileStream::close() {
  if (_pFile != nullptr) std::fclose(_pFile);
  _pFile = nullptr;
  _size = 0;
  _mode = kSTREAM_MODE_NONE;
  _state = kSTREAM_STATE_NONE;
}

bool FileStream::isTerminated() const {
  if (!isAvailable() || _pFile == nullptr) return true;
  return std::feof(_pFile) != 0;
}

uint32_t FileStream::getStreamSize() const { return _size; }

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
