// kormelin::PrimitiveOperatorBinary: the part of the binary operators that does not depend
// on the byte order: raw data blocks and raw strings, written through the order's own
// integer writers.
#pragma once

#include <cstring>

#include "kormelin/PrimitiveOperator.h"
#include "kormelin/String.h"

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

  // 16- and 32-bit numbers in the operator's order, as << writes shorts and ints, without
  // the call through the operator's table.
  void put16(uint16_t value) { _putNumber(value, 2, _bBigEndian); }
  void put32(uint32_t value) { _putNumber(value, 4, _bBigEndian); }

  // A value of a plain form (PLAIN_FORM) into the member at value, taken from the n bytes
  // at p as the operators read it (most significant byte first when big): answers the bytes
  // the value took, or kDeclined, with nothing changed, where they do not hold the whole
  // value (it is then read the general way, which reports what is wrong).
  static constexpr uint32_t kDeclined = ~uint32_t(0);
  static uint32_t decodePlain(int32_t form, const unsigned char* p, uint32_t n, bool big, void* value) {
    switch (form) {
      case kPLAIN_BOOL:
        if (n < 1) return kDeclined;
        *static_cast<bool*>(value) = p[0] != 0;
        return 1;
      case kPLAIN_8:
        if (n < 1) return kDeclined;
        *static_cast<unsigned char*>(value) = p[0];
        return 1;
      case kPLAIN_16: {
        if (n < 2) return kDeclined;
        const uint16_t v = read16(p, big);
        std::memcpy(value, &v, 2);
        return 2;
      }
      case kPLAIN_32:
      case kPLAIN_LONG:
      case kPLAIN_ULONG: {
        if (n < 4) return kDeclined;
        const uint32_t v = read32(p, big);
        if (form == kPLAIN_32) {
          std::memcpy(value, &v, 4);
        } else if (form == kPLAIN_LONG) {
          *static_cast<long*>(value) = static_cast<int32_t>(v);
        } else {
          *static_cast<unsigned long*>(value) = v;
        }
        return 4;
      }
      case kPLAIN_STRING: {
        // As _getString reads it, where the bytes hold the count and every byte it counts.
        if (n < 2) return kDeclined;
        const int32_t count = static_cast<int16_t>(read16(p, big));
        if (count < 0 || static_cast<uint32_t>(count) > n - 2) return kDeclined;
        String& text = *static_cast<String*>(value);
        text.setSize(static_cast<uint32_t>(count));
        if (count != 0) {
          std::memcpy(text._pData, p + 2, static_cast<size_t>(count));
          text._pData[count - 1] = 0;
        }
        return 2 + static_cast<uint32_t>(count);
      }
      default:
        return kDeclined;
    }
  }
  // Numbers of 2 and 4 bytes at p, most significant byte first when big.
  static uint16_t read16(const unsigned char* p, bool big) {
    return static_cast<uint16_t>(big ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
  }
  static uint32_t read32(const unsigned char* p, bool big) {
    return big ? static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]
               : static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
  }
  // A value of a plain form from the member at value, appended to the output as the
  // operators write it; false, with nothing written, where the general way must write it
  // (a String too long for its count, which that way cuts and reports).
  bool putPlain(int32_t form, const void* value) {
    switch (form) {
      case kPLAIN_BOOL:
        _putNumber(*static_cast<const bool*>(value) ? 0xFFu : 0x00u, 1, _bBigEndian);
        return true;
      case kPLAIN_8:
        _putNumber(*static_cast<const unsigned char*>(value), 1, _bBigEndian);
        return true;
      case kPLAIN_16: {
        uint16_t v = 0;
        std::memcpy(&v, value, 2);
        _putNumber(v, 2, _bBigEndian);
        return true;
      }
      case kPLAIN_32: {
        uint32_t v = 0;
        std::memcpy(&v, value, 4);
        _putNumber(v, 4, _bBigEndian);
        return true;
      }
      case kPLAIN_LONG:
        _putNumber(static_cast<uint32_t>(static_cast<int32_t>(*static_cast<const long*>(value))), 4, _bBigEndian);
        return true;
      case kPLAIN_ULONG:
        _putNumber(static_cast<uint32_t>(*static_cast<const unsigned long*>(value)), 4, _bBigEndian);
        return true;
      case kPLAIN_STRING:
        return _putPlainString(*static_cast<const String*>(value));
      default:
        return false;
    }
  }

protected:
  bool _putPlainString(const String& value);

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
