// The file blob, its stream form and its field kinds.
#include "engine/database/zirn_file.h"

#include <cstring>

#include "engine/system/Storage.h"
#include "kormelin/PrimitiveOperator.h"
#include "platform/Platform.h"

namespace _sSerial {

// Keeps one heap block and its size together while the contents are copied, loaded, attached or
// streamed. Loads and copies build the new block first and call destroy once it is complete, so a
// failure there leaves the old contents in place. attach and adoptStreamed take over a finished
// block, which must come from the platform heap because destroy gives it back there.
_sFile::_sFile(const _sFile& other) { copy(other); }

_sFile& _sFile::operator=(const _sFile& other) {
  // Without this test, destroy would free the very bytes that copy is about to read.
  if (this == &other) return *this;
  destroy();
  copy(other);
  return *this;
}

_sFile::~_sFile() { destroy(); }

void _sFile::copy(const _sFile& other) {
  if (this == &other || other._fileSize == 0 || other._pBuffer == nullptr) return;
  if (!_replaceWithCopy(other._pBuffer, other._fileSize)) return;
  _fileName = other._fileName;
}

void _sFile::destroy() {
  if (_pBuffer != nullptr) zuvo::Platform::raw_free(_pBuffer);
  _pBuffer = nullptr;
  _fileSize = 0;
}

void _sFile::attach(unsigned char* bytes, unsigned long size) {
  // Attaching the block already held just updates the size; going on to destroy would free the
  // block being kept.
  if (bytes == _pBuffer) {
    _fileSize = static_cast<uint32_t>(size);
    return;
  }
  destroy();
  _pBuffer = bytes;
  _fileSize = static_cast<uint32_t>(size);
}

bool _sFile::_replaceWithCopy(const void* bytes, uint32_t n) {
  void* block = nullptr;
  if (n != 0) {
    block = zuvo::Platform::raw_malloc(n);
    if (block == nullptr) return false;
    // Copying before destroy lets bytes point into the held buffer.
    std::memcpy(block, bytes, n);
  }
  destroy();
  _pBuffer = static_cast<unsigned char*>(block);
  _fileSize = n;
  return true;
}

bool _sFile::readFileFromMemory(const void* bytes, unsigned long size) {
  if (bytes == nullptr || size > UINT32_MAX) return false;
  // Size 0 with a non-null pointer succeeds and leaves the blob empty.
  return _replaceWithCopy(bytes, static_cast<uint32_t>(size));
}

bool _sFile::readFile(const char* path) {
  if (path == nullptr) return false;
  // The path as given must name a file; its bytes come through the storage.
  FILE* probe = zuvo::Platform::fopen(path, "r");
  if (probe == nullptr) return false;
  std::fclose(probe);
  _sFileInfo info;
  _sStorage::openFile(path, &info);
  if (info.fp == nullptr) return false;
  const int32_t size = _sStorage::getFileSize(&info);
  void* block = size > 0 ? zuvo::Platform::raw_malloc(static_cast<unsigned>(size)) : nullptr;
  // An empty file counts as read, with no block; a short read, say 60 of 100 bytes, fails and the
  // block is freed below.
  bool read = size == 0 || (block != nullptr && _sStorage::readFile(&info, block, static_cast<unsigned long>(size)) ==
                                                     static_cast<unsigned long>(size));
  if (size < 0) read = false;
  _sStorage::closeFile(&info);
  if (!read) {
    if (block != nullptr) zuvo::Platform::raw_free(block);
    return false;
  }
  destroy();
  _pBuffer = static_cast<unsigned char*>(block);
  _fileSize = static_cast<uint32_t>(size);
  return true;
}

void _sFile::adoptStreamed(void* block, uint32_t size) {
  destroy();
  _pBuffer = static_cast<unsigned char*>(block);
  // A null block forces the size to 0, so no length is left without bytes.
  _fileSize = block != nullptr ? size : 0;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sFile& file) {
  const void* bytes = file.getBuffer();
  // A null buffer is written as length 0, even if setFileSize stored another size.
  return op.writeRawData(bytes, bytes != nullptr ? static_cast<unsigned>(file.getFileSize()) : 0);
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sFile& file) {
  unsigned int size = 0;
  void* block = op.readRawData(size);
  file.adoptStreamed(block, size);
  return op;
}

}  // namespace _sSerial

KORMELIN_FIELD_KINDS(_sSerial::_sFile)
