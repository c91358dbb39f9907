// kormelin::PrimitiveOperatorBinary: the part of the binary operators that does not depend
// on the byte order: raw data blocks and raw strings, written through the order's own
// integer writers.
#pragma once

#include <cstring>

#include "kormelin/PrimitiveOperator.h"

namespace kormelin {

class PrimitiveOperatorBinary : public PrimitiveOperator {
public:
  // Longest String and long raw string on the stream (terminator included), and longest
  // short raw string: the limits of their signed length fields.
  static constexpr int32_t kMaxLongLength = 32767;
  static constexpr int32_t kMaxShortLength = 127;

  PrimitiveOperatorBinary() = default;
  ~PrimitiveOperatorBinary() override = default;

  PrimitiveOperator& writeRawData(const void* data, unsigned int size) override;
  void* readRawData(unsigned int& size) override;

  // Writes the length of text with its terminator (0 for null) as a signed char when
  // shortLength, else as a short, then the bytes.
  PrimitiveOperatorBinary& writeRawString(const char* text, bool shortLength);
  // Reads a raw string into text; answers the length read.
  int readRawString(String& text, bool shortLength);

protected:
  // The byte-order work shared by the two concrete operators: numbers of 1, 2 or 4 bytes
  // (bits in the low bytes of value), most significant byte first when bigEndian.
  void _putNumber(uint32_t value, unsigned width, bool bigEndian) {
    // Straight into the output: a value is too small for a copy call to pay.
    const uint32_t at = _output._used;
    _output._grow(uint64_t(at) + width);
    if (_output._reserve < at + width) return;
    unsigned char* const p = _output._pData + at;
    for (unsigned i = 0; i < width; ++i) p[i] = static_cast<unsigned char>(value >> (8 * (bigEndian ? width - 1 - i : i)));
    _output._used = at + width;
  }
  // Reads a number of width bytes; a short read gives 0 for the missing bytes and records
  // kERROR_SHORT_READ.
  uint32_t _getNumber(unsigned width, bool bigEndian) {
    unsigned char bytes[4];
    if (_pInput != nullptr && _inputLeft >= width) {
      std::memcpy(bytes, _pInput, width);
      _pInput += width;
      _inputLeft -= width;
    } else {
      _get(bytes, width);
    }
    uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * (bigEndian ? width - 1 - i : i));
    return value;
  }
  // Appends size bytes to the output.
  void _put(const void* data, unsigned size);
  // Reads exactly size bytes from the stream; a short read zero-fills the rest, records
  // kERROR_SHORT_READ and answers false.
  bool _get(void* data, unsigned size);
  // The String form, shared by both orders: a 16-bit count, then the bytes.
  void _putString(const String& value, bool bigEndian);
  void _getString(String& value, bool bigEndian);
  // Reads count bytes (read from the stream, so possibly damaged) into text and leaves text
  // terminated whatever the stream held.
  void _readStringBytes(String& text, int32_t count);
};

}  // namespace kormelin
