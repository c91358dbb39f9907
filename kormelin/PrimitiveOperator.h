// kormelin::PrimitiveOperator: turns typed values into the bytes of an object stream and
// back. Writers append to the operator's own output buffer; readers pull bytes from _pStream.
// Every operation is abstract here; the byte orders live in the concrete operators.
#pragma once

#include <cstdint>

#include "kormelin/Extensible.h"
#include "kormelin/NonCopyable.h"

namespace kormelin {

class ObjectDatabase;
class Stream;
class String;
struct EnumTag;

class PrimitiveOperator : public NonCopyable {
public:
  // Values of _error. The operators set it only for damaged input that they can tell (a
  // length that is negative or a stream that ends inside a value) and for a value that its
  // stored form cannot hold; a valid stream never sets it.
  enum : int32_t {
    kERROR_NONE = 0,
    kERROR_SHORT_READ = 1,
    kERROR_BAD_LENGTH = 2,
    kERROR_TOO_LONG = 3,
  };

  // The stored forms of the framework's number types and String, which a reader or writer
  // of bytes in memory can take and give itself (PrimitiveOperatorBinary::decodePlain and
  // putPlain) for a field that names its member's form (PrimitiveFieldAbstract::getPlainForm).
  enum PLAIN_FORM : int32_t {
    kPLAIN_NONE = 0,  // only the field's restore and dump know the form
    kPLAIN_BOOL,      // one byte, 0xFF for true; any other non-zero byte reads as true
    kPLAIN_8,         // u8, s8
    kPLAIN_16,        // u16, s16
    kPLAIN_32,        // u32, s32, the bit pattern of a float
    kPLAIN_LONG,      // a long, stored as s32
    kPLAIN_ULONG,     // an unsigned long, stored as u32
    kPLAIN_STRING,    // a String: a 16-bit count with the terminator, then the bytes
  };

  PrimitiveOperator() = default;

  virtual PrimitiveOperator& writeEnum(const EnumTag* tag, int value) = 0;
  virtual PrimitiveOperator& readEnum(const EnumTag* tag, int& value) = 0;
  // Writes size as an int, then the bytes.
  virtual PrimitiveOperator& writeRawData(const void* data, unsigned int size) = 0;
  // Reads a block written by writeRawData into a new platform-heap block that the caller
  // releases with raw_free; null (size 0) for an empty or damaged block.
  virtual void* readRawData(unsigned int& size) = 0;
  virtual PrimitiveOperator& operator<<(const int& value) = 0;
  virtual PrimitiveOperator& operator>>(int& value) = 0;
  virtual PrimitiveOperator& operator<<(const unsigned int& value) = 0;
  virtual PrimitiveOperator& operator>>(unsigned int& value) = 0;
  virtual PrimitiveOperator& operator<<(const short& value) = 0;
  virtual PrimitiveOperator& operator>>(short& value) = 0;
  virtual PrimitiveOperator& operator<<(const unsigned short& value) = 0;
  virtual PrimitiveOperator& operator>>(unsigned short& value) = 0;
  virtual PrimitiveOperator& operator<<(const signed char& value) = 0;
  virtual PrimitiveOperator& operator>>(signed char& value) = 0;
  virtual PrimitiveOperator& operator<<(const unsigned char& value) = 0;
  virtual PrimitiveOperator& operator>>(unsigned char& value) = 0;
  virtual PrimitiveOperator& operator<<(const float& value) = 0;
  virtual PrimitiveOperator& operator>>(float& value) = 0;
  virtual PrimitiveOperator& operator<<(const bool& value) = 0;
  virtual PrimitiveOperator& operator>>(bool& value) = 0;
  virtual PrimitiveOperator& operator<<(const String& value) = 0;
  virtual PrimitiveOperator& operator>>(String& value) = 0;
  virtual ~PrimitiveOperator() = default;

  // Stored values are 32 bits wide whatever the width of long in this build: a long is
  // written and read as an int, an unsigned long as an unsigned int.
  PrimitiveOperator& operator<<(const long& value) { return *this << static_cast<int>(value); }
  PrimitiveOperator& operator<<(const unsigned long& value) { return *this << static_cast<unsigned int>(value); }
  PrimitiveOperator& operator>>(long& value) {
    int stored = 0;
    *this >> stored;
    value = stored;
    return *this;
  }
  PrimitiveOperator& operator>>(unsigned long& value) {
    unsigned int stored = 0;
    *this >> stored;
    value = stored;
    return *this;
  }

  // Lent input: bytes of the stream being read that lie in memory, lent by the reader for a
  // run of values (the elements of an array). While they are lent every read takes its bytes
  // from them and not from the stream, which stands behind them; a read past their end is a
  // short read. A reader of fixed-size records may take a whole record at once (takeInput)
  // and convert its numbers from the stored order itself, with no call per number.
  void lendInput(const unsigned char* data, uint32_t size) {
    _pInput = data;
    _inputLeft = data != nullptr ? size : 0;
    _inputLent = _inputLeft;
  }
  // Ends the loan; answers the bytes taken from it.
  uint32_t returnInput() {
    const uint32_t taken = _inputLent - _inputLeft;
    _pInput = nullptr;
    _inputLeft = 0;
    _inputLent = 0;
    return taken;
  }
  // The next n bytes of the lent input, passed over; null when nothing is lent or fewer than
  // n are left (the caller then reads value by value).
  const unsigned char* takeInput(uint32_t n) {
    if (_pInput == nullptr || _inputLeft < n) return nullptr;
    const unsigned char* p = _pInput;
    _pInput += n;
    _inputLeft -= n;
    return p;
  }
  // Whether the stored numbers are most significant byte first.
  bool isBigEndian() const { return _bBigEndian; }

  int32_t getError() const { return _error; }
  void setStream(Stream* stream) { _pStream = stream; }
  Stream* getStream() const { return _pStream; }
  void setDatabase(ObjectDatabase* database) { _pDatabase = database; }
  ObjectDatabase* getDatabase() const { return _pDatabase; }
  // The bytes written so far.
  const unsigned char* getOutputData() const { return _output._pData; }
  uint32_t getOutputSize() const { return _output.getSize(); }

  int32_t _error = kERROR_NONE;
  Stream* _pStream = nullptr;          // read from by >>; null in a writing operator
  ObjectDatabase* _pDatabase = nullptr;  // filled while reading; not used by the operators
  Extensible<unsigned char, 64> _output;
  bool _bBigEndian = false;                 // set by the operators of that order
  const unsigned char* _pInput = nullptr;  // the lent input still to read, or null
  uint32_t _inputLeft = 0;
  uint32_t _inputLent = 0;
};

}  // namespace kormelin
