// kormelin::Stream: the look-ahead byte and the plain accessors shared by every stream.
#include "kormelin/Stream.h"

namespace kormelin {

// Puts a one-byte look-ahead before the concrete kind's transfers and supplies defaults for kinds
// that cannot tell their size or lend memory. peek keeps a byte taken from _read in _peekByte;
// read, getBytesLeft and getBytesInPlace reckon with it, so the data stay in order.
bool Stream::isAvailable() const { return _mode != kSTREAM_MODE_NONE && _state == kSTREAM_STATE_OK; }

Stream::STREAM_MODE Stream::getStreamMode() const { return _mode; }

void Stream::setStreamMode(STREAM_MODE mode) { _mode = mode; }

Stream::STREAM_STATE Stream::getStreamState() const { return _state; }

void Stream::setStreamState(STREAM_STATE state) { _state = state; }

uint32_t Stream::getStreamSize() const { return 0; }

uint64_t Stream::_getBytesLeft() const { return kUNKNOWN_SIZE; }

uint64_t Stream::getBytesLeft() const {
  const uint64_t left = _getBytesLeft();
  // Without this test a pending byte would wrap the all-ones mark to 0, which reads as nothing
  // left.
  if (left == kUNKNOWN_SIZE) return kUNKNOWN_SIZE;
  return left + (_peekByte >= 0 ? 1 : 0);
}

const unsigned char* Stream::_getBytesInPlace(uint64_t& n) const {
  n = 0;
  return nullptr;
}

void Stream::_passBytesInPlace(uint64_t) {}

const unsigned char* Stream::getBytesInPlace(uint64_t& n) const {
  n = 0;
  // The pending byte comes first but is not part of the lent memory, so the caller must read it
  // before working in place.
  if (_peekByte >= 0) return nullptr;
  const unsigned char* bytes = _getBytesInPlace(n);
  if (bytes == nullptr) n = 0;
  return n != 0 ? bytes : nullptr;
}

void Stream::passBytesInPlace(uint64_t n) {
  if (n != 0 && _peekByte < 0) _passBytesInPlace(n);
}

Stream::~Stream() = default;

unsigned Stream::read(unsigned char* data, unsigned len) {
  if (len == 0) return 0;
  if (_peekByte >= 0) {
    data[0] = static_cast<unsigned char>(_peekByte);
    _peekByte = -1;
    // With a byte pending, len 4 asks _read for 3 and answers at most 4.
    return 1 + _read(data + 1, len - 1);
  }
  return _read(data, len);
}

unsigned Stream::write(const unsigned char* data, unsigned len) { return _write(data, len); }

void Stream::flush() {
  _flush();
  _peekByte = -1;
}

int32_t Stream::peek() {
  // A second peek must not overwrite the byte that the first one took from the stream.
  if (_peekByte >= 0) return _peekByte;
  unsigned char byte = 0;
  if (_read(&byte, 1) == 1) _peekByte = byte;
  return _peekByte;
}

}  // namespace kormelin
