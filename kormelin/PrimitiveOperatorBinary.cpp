// kormelin::PrimitiveOperatorBinary: raw blocks, raw strings and the byte-order helpers of
// the binary operators. The readers take their lengths from outside bytes: a negative or
// oversized length, or a stream that ends early, never makes them allocate without bound,
// read past a buffer or leave a String unterminated.
#include "kormelin/PrimitiveOperatorBinary.h"

#include <cstring>

#include "kormelin/Stream.h"
#include "kormelin/String.h"

namespace kormelin {

namespace {
// A raw block is read in steps of this size, so that a damaged count costs no more memory
// than the bytes that the stream really holds (plus one step).
constexpr uint32_t kRawReadStep = 64 * 1024;
}  // namespace

void PrimitiveOperatorBinary::_put(const void* data, unsigned size) {
  if (size == 0) return;
  _output.append(static_cast<const unsigned char*>(data), size);
}

bool PrimitiveOperatorBinary::_get(void* data, unsigned size) {
  if (size == 0) return true;
  unsigned got = 0;
  if (_pInput != nullptr) {
    // Lent input: the stream stands behind it, so nothing more may come from there.
    got = size < _inputLeft ? size : _inputLeft;
    std::memcpy(data, _pInput, got);
    _pInput += got;
    _inputLeft -= got;
  } else if (_pStream != nullptr) {
    // Streams may deliver fewer bytes per call than asked (adapters): go on until the stream
    // gives nothing more.
    while (got < size) {
      const unsigned n = _pStream->read(static_cast<unsigned char*>(data) + got, size - got);
      if (n == 0) break;
      got += n;
    }
  }
  if (got == size) return true;
  std::memset(static_cast<unsigned char*>(data) + got, 0, size - got);
  _error = kERROR_SHORT_READ;
  return false;
}

PrimitiveOperator& PrimitiveOperatorBinary::writeRawData(const void* data, unsigned int size) {
  // A count that the signed field cannot hold would read back negative: store nothing.
  if (size > static_cast<unsigned>(INT32_MAX)) {
    _error = kERROR_TOO_LONG;
    size = 0;
  }
  if (data == nullptr) size = 0;
  *this << static_cast<int>(size);
  _put(data, size);
  return *this;
}

void* PrimitiveOperatorBinary::readRawData(unsigned int& size) {
  int count = 0;
  *this >> count;
  size = 0;
  if (count == 0) return nullptr;
  if (count < 0) {
    _error = kERROR_BAD_LENGTH;
    return nullptr;
  }
  // Grow the block as the bytes arrive rather than trusting the count up front.
  const uint32_t total = static_cast<uint32_t>(count);
  unsigned char* block = nullptr;
  uint32_t got = 0;
  while (got < total) {
    const uint32_t step = total - got < kRawReadStep ? total - got : kRawReadStep;
    void* grown = raw_realloc(block, got + step);
    if (grown == nullptr) break;
    block = static_cast<unsigned char*>(grown);
    if (!_get(block + got, step)) break;
    got += step;
  }
  if (got != total) {
    if (block != nullptr) raw_free(block);
    if (_error == kERROR_NONE) _error = kERROR_SHORT_READ;
    return nullptr;
  }
  size = total;
  return block;
}

PrimitiveOperatorBinary& PrimitiveOperatorBinary::writeRawString(const char* text, bool shortLength) {
  const int32_t limit = shortLength ? kMaxShortLength : kMaxLongLength;
  uint32_t length = text != nullptr ? static_cast<uint32_t>(std::strlen(text)) + 1 : 0;
  bool cut = false;
  if (length > static_cast<uint32_t>(limit)) {
    // Keep the stream readable: store the longest text that fits, terminated.
    length = static_cast<uint32_t>(limit);
    cut = true;
    _error = kERROR_TOO_LONG;
  }
  if (shortLength) {
    *this << static_cast<signed char>(length);
  } else {
    *this << static_cast<short>(length);
  }
  if (length == 0) return *this;
  if (cut) {
    _put(text, length - 1);
    const unsigned char zero = 0;
    _put(&zero, 1);
  } else {
    _put(text, length);
  }
  return *this;
}

int PrimitiveOperatorBinary::readRawString(String& text, bool shortLength) {
  int32_t length = 0;
  if (shortLength) {
    signed char n = 0;
    *this >> n;
    length = n;
  } else {
    short n = 0;
    *this >> n;
    length = n;
  }
  _readStringBytes(text, length);
  return length;
}

void PrimitiveOperatorBinary::_putString(const String& value, bool bigEndian) {
  uint32_t count = value.getSize();
  const bool cut = count > static_cast<uint32_t>(kMaxLongLength);
  if (cut) {
    count = static_cast<uint32_t>(kMaxLongLength);
    _error = kERROR_TOO_LONG;
  }
  _putNumber(count, 2, bigEndian);
  if (count == 0) return;
  if (cut) {
    _put(value._pData, count - 1);
    const unsigned char zero = 0;
    _put(&zero, 1);
  } else {
    _put(value._pData, count);
  }
}

void PrimitiveOperatorBinary::_getString(String& value, bool bigEndian) {
  const int32_t count = static_cast<int16_t>(_getNumber(2, bigEndian));
  _readStringBytes(value, count);
}

bool PrimitiveOperatorBinary::_putPlainString(const String& value) {
  // As _putString writes it, where the count fits its field.
  const uint32_t count = value.getSize();
  if (count > static_cast<uint32_t>(kMaxLongLength)) return false;
  _putNumber(count, 2, _bBigEndian);
  if (count == 0) return true;
  // A text's few bytes straight into the output, without the copy calls of append.
  const uint32_t at = _output._used;
  _output._grow(uint64_t(at) + count);
  if (_output._reserve < at + count) return true;  // the heap failed, and said so
  std::memcpy(_output._pData + at, value._pData, count);
  _output._used = at + count;
  return true;
}

void PrimitiveOperatorBinary::_readStringBytes(String& text, int32_t count) {
  if (count < 0) {
    _error = kERROR_BAD_LENGTH;
    text.setSize(0);
    return;
  }
  // The count comes from a signed 16-bit field, so the block stays below 32 KiB.
  text.setSize(static_cast<uint32_t>(count));
  if (count == 0) return;
  _get(text._pData, static_cast<unsigned>(count));
  // The String trusts its terminator; a damaged or short stream may not have supplied it.
  text._pData[count - 1] = 0;
}

}  // namespace kormelin
