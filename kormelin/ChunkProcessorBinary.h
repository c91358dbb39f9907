// kormelin::ChunkProcessorBinary: the binary object stream, the format of every data file.
// One stream carries one ObjectDatabase: a 16-byte header (magic "KORX", or "XROK" when the
// stream is big-endian, two version words, the body length and the body's CRC-32), then
// meta texts, the database name, the libraries and classes it was written with (each class
// with its fields by name and storage size), export and import symbols and one record per
// object, padded with zeros to a multiple of 32 bytes. The reader maps the stored fields onto
// today's classes by name, so fields added to or removed from a class since the stream was
// written are tolerated.
#pragma once

#include <cstdint>

#include "kormelin/ChunkProcessor.h"
#include "kormelin/Crc.h"
#include "kormelin/Extensible.h"
#include "kormelin/PrimitiveOperatorBinary.h"
#include "kormelin/Stream.h"

namespace kormelin {

class ClassObject;
class FieldObject;
class MemoryStream;
class Object;

class ChunkProcessorBinary : public ChunkProcessor {
public:
  // How a write orders its bytes; reading follows the stream's magic.
  enum BYTEORDER_MODE : uint32_t {
    kBYTE_ORDER_AUTO = 0,  // little-endian
    kBYTE_ORDER_LITTLE = 1,
    kBYTE_ORDER_BIG = 2,
  };

  // The first four bytes of a stream taken as a little-endian word: "KORX" and "XROK".
  static constexpr uint32_t kMagic = 0x58524F4Bu;
  static constexpr uint32_t kMagicSwapped = 0x4B4F5258u;
  static constexpr uint32_t kHeaderSize = 16;
  static constexpr uint32_t kPadding = 32;

  // One class entry of the stream being read; tag 0 is a sentinel without class.
  struct ClassTag {
    const ClassObject* cls;  // null when the program has no class of that name
    int32_t firstField;      // index into the field tag table
    int32_t fieldCount;
    int32_t parent;  // index into the class tag table, 0 for none
  };

  // The kinds of field the stream can carry.
  enum FIELD_KIND : int32_t {
    kKIND_NONE = 0,  // no field of today's class, or a kind the stream cannot carry
    kKIND_PRIMITIVE,
    kKIND_OBJECT,
    kKIND_ARRAY,
    kKIND_OBJECT_ARRAY,
  };

  // One field entry of the stream's class table.
  struct FieldTag {
    const FieldObject* field;  // null when today's class has no field of that name
    int32_t storedSize;        // 0: each value is preceded by its length
    int32_t kind;              // the field's FIELD_KIND, found once in the header
    bool bounded;              // read within its stored bytes, the rest passed over
    // A value field's PrimitiveOperator::PLAIN_FORM, found once in the header: a value of a
    // plain form whose bytes are lent is taken from them without the calls of restore.
    int32_t plainForm;
  };

  // The reader's view of the stream: it counts the bytes it hands out and stops at a limit
  // (the end of the current record or value), so that no count read from the stream can
  // make a read run past what it belongs to. Where the inner stream can tell the bytes it has
  // left (memory, files: Stream::getBytesLeft) the window knows where the data ends;
  // elsewhere (an expander) it can fetch bytes ahead into memory to learn that they are
  // there before a count is trusted.
  class Window : public Stream {
  public:
    static constexpr uint64_t kUnlimited = ~uint64_t(0);

    Window() = default;
    ~Window() override;

    // Reads from inner; memory is the same stream when it is the in-memory body.
    void attach(Stream* inner, MemoryStream* memory);
    void detach();
    uint64_t getPosition() const { return _position + _lentTaken(); }
    uint64_t getLimit() const { return _limit; }
    void setLimit(uint64_t limit) {
      _reclaim();
      _limit = limit;
      _relend();
    }
    // Whether the end of the data is known.
    bool knowsEnd() const { return _end != kUnlimited; }
    // The bytes that reads may still take: up to the limit, and up to the end when known.
    uint64_t getRemaining() const;
    // Passes over n bytes; false when fewer were there.
    bool skip(uint64_t n);
    // Makes sure that the next n bytes exist, reading them ahead into memory where the end
    // is not known; false when fewer are there.
    bool prefetch(uint64_t n);
    // The bytes from the position up to the limit, when all of them lie in memory (read
    // ahead, or in a memory stream underneath) and can be read in place; null otherwise.
    const unsigned char* lend(uint64_t& length);
    // Moves the position over n of the bytes that lend gave, read in place.
    void consume(uint64_t n);
    // The value reader that the window lends its bytes to: where the inner stream holds them
    // in memory, the bytes up to the limit are lent to it (PrimitiveOperator::lendInput), so
    // that each value is taken from memory and not through the stream calls. The window takes
    // the loan back (counting what was read) before anything else moves it; null ends it.
    void lendTo(PrimitiveOperator* reader);
    // Takes the loan back: the position and the inner stream stand after the bytes read
    // from it. Whoever reads the inner stream past the window calls this first.
    void reclaim() { _reclaim(); }

    bool isTerminated() const override;
    // Up to the limit and the end where the end is known; unknown otherwise.
    uint64_t _getBytesLeft() const override;
    unsigned _read(unsigned char* data, unsigned len) override;
    unsigned _write(const unsigned char* data, unsigned len) override;
    void _flush() override;

    Stream* _pInner = nullptr;
    MemoryStream* _pMemory = nullptr;
    uint64_t _position = 0;
    uint64_t _limit = kUnlimited;
    uint64_t _end = kUnlimited;  // position of the end of the data, when known
    // Bytes read ahead from the inner stream: positions _aheadBegin to _aheadBegin + _aheadSize.
    unsigned char* _pAhead = nullptr;
    uint32_t _aheadCapacity = 0;
    uint32_t _aheadSize = 0;
    uint64_t _aheadBegin = 0;
    // The inner stream's bytes in memory, from the window's position 0; null where it cannot
    // lend them (not in memory).
    const unsigned char* _pView = nullptr;
    PrimitiveOperator* _pReader = nullptr;
    bool _bLent = false;  // the reader holds a loan of the window's bytes

  private:
    uint64_t _lentTaken() const { return _bLent ? _pReader->_inputLent - _pReader->_inputLeft : 0; }
    void _reclaim();
    void _relend();
    bool _skip(uint64_t n);
  };

  explicit ChunkProcessorBinary(uint32_t byteOrder = kBYTE_ORDER_AUTO);
  ~ChunkProcessorBinary() override;

  void preParsing() override;
  bool doParsing() override;
  void postParsing() override;
  void preWriting() override;
  void postWriting() override;
  void writeObjectBegin(int id) override;
  void writeObjectEnd() override;
  void writeFieldBegin() override;
  void writeFieldEnd() override;
  void writePrimitiveValue() override;
  void writeObjectValue() override;
  void writePrimitiveArray() override;
  void writeObjectArray() override;

  // Reads the header, meta entries and name (and, unless only the header is wanted, the
  // library, class and symbol tables and the object count).
  bool processHeader();
  // Reads every object record, resolves references, runs postDeserialize, registers exports.
  bool buildObjects();
  // Reads the field values of one object, starting at the given class tag.
  bool processField(Object* object, const ClassTag* tag);
  void addClassTag(int index, const ClassObject* c);
  void addFieldToClassTag(int index, const FieldObject* field, unsigned storedSize);
  static bool isMagicNumber(unsigned value);

  // Process-wide reading switches, set at framework start.
  static bool _verifyClass;
  static bool _verifyCRC;
  static bool _strictFieldSize;

  uint32_t _byteOrder = kBYTE_ORDER_AUTO;
  Extensible<ClassTag, 64> _classTags;
  Extensible<FieldTag, 64> _fieldTags;
  MemoryStream* _pBodyStream = nullptr;   // owned, while a CRC-checked read runs
  unsigned char* _pBodyBuffer = nullptr;  // owned, the whole body
  int32_t _headerPosition = 0;
  int32_t _recordPosition = 0;
  int32_t _fieldPosition = 0;
  Window _window;
  bool _bBigEndian = false;  // the order of the stream being written
  // The object id the last reference written went to: references often go to the next one
  // (an array of the objects written after its owner), found then without a search.
  int32_t _lastReferenced = -1;
  // The object id of the record being written: where a graph was numbered depth first (as
  // ObjectDatabase::addObjectRecursive numbers it), an object's first reference to an object
  // not met before goes to the one after it.
  int32_t _writingId = -1;
  // The class of the object written last and its number on the stream.
  const ClassObject* _pLastWrittenClass = nullptr;
  short _lastWrittenClassNumber = 0;

private:
  // Reports a failed read of the named part of the stream; true when there was one.
  bool _readFailed(const char* where) const {
    return _pOperator->getError() != PrimitiveOperator::kERROR_NONE && _reportReadFailure(where);
  }
  bool _reportReadFailure(const char* where) const;
  // A 16-bit value of the record being read in place: from the loan where it holds two
  // bytes, else through the value reader (which then records the short read).
  static int16_t _readShortLent(PrimitiveOperator& in) {
    if (in._pInput != nullptr && in._inputLeft >= 2) {
      const unsigned char* p = in._pInput;
      in._pInput += 2;
      in._inputLeft -= 2;
      return static_cast<int16_t>(in._bBigEndian ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
    }
    short value = 0;
    in >> value;
    return value;
  }
  // The same for a 32-bit value.
  static uint32_t _readWordLent(PrimitiveOperator& in) {
    if (in._pInput != nullptr && in._inputLeft >= 4) {
      const unsigned char* p = in._pInput;
      in._pInput += 4;
      in._inputLeft -= 4;
      return in._bBigEndian ? static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]
                            : static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
    }
    unsigned value = 0;
    in >> value;
    return value;
  }
  bool _readBody(uint32_t length, uint32_t crc);
  bool _readLibraries();
  bool _readClasses();
  bool _readSymbols();
  // Reads one value; lent: the record's bytes are lent to the reader and the loan's end is
  // the limit (processFieldLent), not the window's.
  bool _readValue(Object* object, const FieldTag& tag, bool lent);
  bool _processFieldLent(Object* object, const ClassTag* tag);
  // How one value of a record read in place went in _takeInPlace.
  enum IN_PLACE : int32_t {
    kIN_PLACE_DECLINED = 0,  // not taken, nothing changed: the general steps read it
    kIN_PLACE_TAKEN,         // read, and the loan stands after it
    kIN_PLACE_REFUSED,       // its reference or count was refused (reported), the read fails
  };
  // Reads one value of a record whose bytes are lent (its length word too, where it has one)
  // straight from the loan: a value of a plain form, a reference, a reference array, or the
  // bytes of a field that today's class lacks. Declines, with nothing changed, whatever is
  // damaged, cut or of another kind, which the general steps then read and report.
  int32_t _takeInPlace(Object* object, const FieldTag& tag, PrimitiveOperatorBinary& in);
  static int32_t _kindOf(const FieldObject* field);
  // Drops forward references whose target is not of the class the field expects.
  void _checkReferenceTypes();
  void _releaseReader();
  void _writeReference(const Object* target);
  // Overwrites the length word at position in the buffer being written, in the stream's order.
  void _patch32(int32_t position, uint32_t value) {
    unsigned char* p = _pOperator->_output._pData + position;
    for (unsigned i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * (_bBigEndian ? 3 - i : i)));
  }
  // Gives the finished stream to the stream being written by handing it the block, where
  // that stream is an empty memory stream; false where the bytes must be written.
  bool _handOver(Extensible<unsigned char, 64>& output);
};

}  // namespace kormelin
