// kormelin::MemoryStream: reading a borrowed buffer and collecting written bytes.
#include "kormelin/MemoryStream.h"

namespace kormelin {

void MemoryStream::initializeReadBuffer(const unsigned char* data, unsigned len) {
  flush();
  _mode = kSTREAM_MODE_READ;
  _state = kSTREAM_STATE_OK;
  // Only the pointer is kept, so the caller's buffer must outlive the reading.
  _pReadBuffer = data;
  // Without bytes there is nothing to read, whatever length the caller gave.
  _readSize = data != nullptr ? len : 0;
  _readPosition = 0;
}

void MemoryStream::initializeWriteBuffer(unsigned reserve) {
  flush();
  _mode = kSTREAM_MODE_WRITE;
  _state = kSTREAM_STATE_OK;
  _writeBuffer.trunc();
  _writeBuffer.setReserve(reserve);
}

bool MemoryStream::isTerminated() const {
  if (!isAvailable()) return true;
  if (_pReadBuffer == nullptr) return false;
  return _readPosition >= _readSize;
}

uint64_t MemoryStream::_getBytesLeft() const {
  if (_mode != kSTREAM_MODE_READ || _pReadBuffer == nullptr) return 0;
  // The comparison comes first because the unsigned difference would wrap.
  return _readPosition < _readSize ? _readSize - _readPosition : 0;
}

// Lends a pointer into the read buffer without moving the position; _passBytesInPlace then
// consumes what was used.
const unsigned char* MemoryStream::_getBytesInPlace(uint64_t& n) const {
  n = _getBytesLeft();
  return n != 0 ? _pReadBuffer + _readPosition : nullptr;
}

void MemoryStream::_passBytesInPlace(uint64_t n) {
  const uint64_t left = _getBytesLeft();
  // Clamped before narrowing: with 10 bytes left, an n of 2^32 moves 10, not 0.
  _readPosition += static_cast<uint32_t>(n < left ? n : left);
}

bool MemoryStream::seek(uint32_t position) {
  // The look-ahead byte belongs to the old position.
  _peekByte = -1;
  // The end itself is a valid target; anything past it stops at the end and returns false.
  if (position > _readSize) {
    _readPosition = _readSize;
    return false;
  }
  _readPosition = position;
  return true;
}

// Returns the bytes really passed: with a look-ahead byte pending and 3 bytes left, skip(5) gives
// 1 + 3 = 4.
uint32_t MemoryStream::skip(uint32_t count) {
  // A pending look-ahead byte is the first of the bytes passed over.
  uint32_t passed = 0;
  if (count != 0 && _peekByte >= 0) {
    _peekByte = -1;
    --count;
    passed = 1;
  }
  const uint32_t left = _readPosition < _readSize ? _readSize - _readPosition : 0;
  const uint32_t n = count < left ? count : left;
  _readPosition += n;
  return passed + n;
}

// Reads may be short: with 4 bytes left, a request for 10 copies 4, and the next returns 0.
unsigned MemoryStream::_read(unsigned char* data, unsigned len) {
  if (_pReadBuffer == nullptr || _readPosition >= _readSize) return 0;
  const uint32_t left = _readSize - _readPosition;
  const uint32_t count = len < left ? len : left;
  fastMemCopy(data, _pReadBuffer + _readPosition, count);
  _readPosition += count;
  return count;
}

unsigned MemoryStream::_write(const unsigned char* data, unsigned len) {
  _writeBuffer.append(data, len);
  return len;
}

// Written bytes stay in _writeBuffer, so there is nothing to pass on.
void MemoryStream::_flush() {}

}  // namespace kormelin
