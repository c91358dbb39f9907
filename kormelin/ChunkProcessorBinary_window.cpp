// kormelin::ChunkProcessorBinary::Window: the reader's bounded view of the stream.
#include <cstring>

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/MemoryStream.h"

namespace kormelin {

ChunkProcessorBinary::Window::~Window() { detach(); }

void ChunkProcessorBinary::Window::lendTo(PrimitiveOperator* reader) {
  _reclaim();
  _pReader = reader;
  _relend();
}

void ChunkProcessorBinary::Window::_reclaim() {
  if (!_bLent) return;
  const uint64_t taken = _lentTaken();
  _pReader->returnInput();
  _bLent = false;
  if (taken == 0) return;
  _position += taken;
  _pInner->passBytesInPlace(taken);
}

void ChunkProcessorBinary::Window::_relend() {
  // Not over a loan of the reader's own (the elements of an array, lent by its caller), nor
  // past a look-ahead byte or bytes read ahead.
  if (_bLent || _pReader == nullptr || _pView == nullptr || _pReader->_pInput != nullptr) return;
  if (_peekByte >= 0 || _aheadSize != 0) return;
  const uint64_t n = getRemaining();
  if (n > 0xFFFFFFFFu) return;
  _pReader->lendInput(_pView + _position, static_cast<uint32_t>(n));
  _bLent = true;
}

void ChunkProcessorBinary::Window::attach(Stream* inner, MemoryStream* memory) {
  detach();
  _pInner = inner;
  _pMemory = memory;
  _position = 0;
  _limit = kUnlimited;
  // Each stream says what it has left (memory and files can tell, an expander cannot).
  _end = 0;
  if (inner != nullptr) {
    const uint64_t left = inner->getBytesLeft();
    _end = left == kUNKNOWN_SIZE ? kUnlimited : left;
  }
  _peekByte = -1;
  _mode = kSTREAM_MODE_READ;
  _state = inner != nullptr ? kSTREAM_STATE_OK : kSTREAM_STATE_NONE;
  // A stream whose whole rest lies in memory can be read in place.
  _pView = nullptr;
  if (inner != nullptr && _end != kUnlimited) {
    uint64_t there = 0;
    const unsigned char* bytes = inner->getBytesInPlace(there);
    if (bytes != nullptr && there == _end) _pView = bytes;
  }
  _relend();
}

void ChunkProcessorBinary::Window::detach() {
  _reclaim();
  _pView = nullptr;
  if (_pAhead != nullptr) raw_free(_pAhead);
  _pAhead = nullptr;
  _aheadCapacity = 0;
  _aheadSize = 0;
  _aheadBegin = 0;
  _pInner = nullptr;
  _pMemory = nullptr;
  _end = kUnlimited;
  _mode = kSTREAM_MODE_NONE;
  _state = kSTREAM_STATE_NONE;
}

uint64_t ChunkProcessorBinary::Window::getRemaining() const {
  const uint64_t stop = _limit < _end ? _limit : _end;
  const uint64_t position = getPosition();
  return stop > position ? stop - position : 0;
}

bool ChunkProcessorBinary::Window::skip(uint64_t n) {
  _reclaim();
  const bool passed = _skip(n);
  _relend();
  return passed;
}

bool ChunkProcessorBinary::Window::_skip(uint64_t n) {
  if (n > getRemaining()) return false;
  if (_pView != nullptr && _peekByte < 0 && _aheadSize == 0) {
    // In memory: passed over in place.
    _position += n;
    _pInner->passBytesInPlace(n);
    return true;
  }
  if (_pMemory != nullptr) {
    uint64_t left = n;
    while (left != 0) {
      const uint32_t step = left > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(left);
      const uint32_t passed = _pMemory->skip(step);
      _position += passed;
      left -= passed;
      if (passed != step) return false;
    }
    return true;
  }
  unsigned char scratch[512];
  while (n != 0) {
    const unsigned step = n > sizeof scratch ? static_cast<unsigned>(sizeof scratch) : static_cast<unsigned>(n);
    const unsigned got = read(scratch, step);
    if (got == 0) return false;
    n -= got;
  }
  return true;
}

bool ChunkProcessorBinary::Window::prefetch(uint64_t n) {
  if (n > getRemaining()) return false;
  if (knowsEnd()) return true;
  _reclaim();
  const uint64_t aheadEnd = _aheadBegin + _aheadSize;
  const uint64_t have = _aheadSize != 0 && _position >= _aheadBegin && _position < aheadEnd ? aheadEnd - _position : 0;
  if (have >= n) return true;
  // Only where the end is not known: no bytes are lent then.
  // What is left of the bytes read ahead moves to the front of the block.
  if (have != 0 && _position != _aheadBegin) std::memmove(_pAhead, _pAhead + (_position - _aheadBegin), have);
  _aheadBegin = _position;
  _aheadSize = static_cast<uint32_t>(have);
  if (n > 0xFFFFFFFFu) return false;
  while (_aheadSize < n) {
    // The block grows as the bytes arrive, so a count that lies costs no more memory than
    // the stream holds.
    if (_aheadSize == _aheadCapacity) {
      const uint64_t doubled = _aheadCapacity == 0 ? 4096 : uint64_t(_aheadCapacity) * 2;
      const uint32_t capacity = static_cast<uint32_t>(doubled < n ? doubled : n);
      void* grown = raw_realloc(_pAhead, capacity);
      if (grown == nullptr) return false;
      _pAhead = static_cast<unsigned char*>(grown);
      _aheadCapacity = capacity;
    }
    const unsigned got = _pInner->read(_pAhead + _aheadSize, _aheadCapacity - _aheadSize);
    if (got == 0) return false;
    _aheadSize += got;
  }
  return true;
}

const unsigned char* ChunkProcessorBinary::Window::lend(uint64_t& length) {
  // The caller lends these bytes to the reader itself.
  _reclaim();
  length = 0;
  const uint64_t wanted = getRemaining();
  if (_pInner == nullptr || _peekByte >= 0 || wanted == 0 || wanted > 0xFFFFFFFFu) return nullptr;
  if (_aheadSize != 0) {
    // Read ahead: the inner stream stands after these bytes.
    const uint64_t aheadEnd = _aheadBegin + _aheadSize;
    if (_position < _aheadBegin || _position >= aheadEnd || aheadEnd - _position < wanted) return nullptr;
    length = wanted;
    return _pAhead + (_position - _aheadBegin);
  }
  uint64_t there = 0;
  const unsigned char* bytes = _pInner->getBytesInPlace(there);
  if (bytes == nullptr || there < wanted) return nullptr;
  length = wanted;
  return bytes;
}

void ChunkProcessorBinary::Window::consume(uint64_t n) {
  _reclaim();
  if (n != 0) {
    _position += n;
    if (_aheadSize != 0) {
      if (_position >= _aheadBegin + _aheadSize) _aheadSize = 0;
    } else {
      _pInner->passBytesInPlace(n);
    }
  }
  _relend();
}

uint64_t ChunkProcessorBinary::Window::_getBytesLeft() const { return knowsEnd() ? getRemaining() : kUNKNOWN_SIZE; }

bool ChunkProcessorBinary::Window::isTerminated() const {
  // Bytes still lent lie before the limit and the end: the inner stream has them too.
  if (_pInner == nullptr || getRemaining() == 0) return true;
  if (_lentTaken() != 0) return false;
  return _aheadSize == 0 && _pInner->isTerminated();
}

unsigned ChunkProcessorBinary::Window::_read(unsigned char* data, unsigned len) {
  if (_pInner == nullptr) return 0;
  _reclaim();
  const uint64_t room = getRemaining();
  if (len > room) len = static_cast<unsigned>(room);
  unsigned done = 0;
  // Bytes read ahead come first: the inner stream stands after them.
  if (_aheadSize != 0) {
    const uint64_t aheadEnd = _aheadBegin + _aheadSize;
    if (_position >= _aheadBegin && _position < aheadEnd) {
      const uint64_t left = aheadEnd - _position;
      const unsigned n = left < len ? static_cast<unsigned>(left) : len;
      std::memcpy(data, _pAhead + (_position - _aheadBegin), n);
      _position += n;
      done = n;
    }
    if (_position >= aheadEnd) _aheadSize = 0;
  }
  if (done < len) {
    const unsigned got = _pInner->read(data + done, len - done);
    _position += got;
    done += got;
  }
  return done;
}

unsigned ChunkProcessorBinary::Window::_write(const unsigned char*, unsigned) { return 0; }

void ChunkProcessorBinary::Window::_flush() {}

}  // namespace kormelin
