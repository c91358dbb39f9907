// kormelin::ChunkProcessorBinary: reading a binary object stream. Every count, length and
// number comes from outside bytes and is checked before it is used; reads go through the
// window, which stops at the end of the record or value being read.
#include "kormelin/ChunkProcessorBinary.h"

#include <cstdio>
#include <cstring>

#include "kormelin/ArrayField.h"
#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/LibraryBase.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectAddressSet.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/ObjectField.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/PrimitiveField.h"
#include "kormelin/PrimitiveOperatorBE.h"
#include "kormelin/PrimitiveOperatorLE.h"
#include "kormelin/String.h"

namespace kormelin {

bool ChunkProcessorBinary::_verifyClass = false;
bool ChunkProcessorBinary::_verifyCRC = false;
bool ChunkProcessorBinary::_strictFieldSize = true;

namespace {

// The body is fetched in steps of this size, so that a damaged length costs no more memory
// than the bytes the stream really holds.
constexpr uint32_t kBodyStep = 64 * 1024;

const char* nameOf(const ClassObject* c) { return c != nullptr && c->_pName != nullptr ? c->_pName : ""; }

const char* fieldNameOf(const FieldObject* f) { return f->_pFieldName != nullptr ? f->_pFieldName : ""; }

// Every element of an array takes at least elementBytes of its record: a count beyond the
// bytes left is damage (reported), and must not size the array.
bool countFits(const FieldObject* field, int count, uint64_t elementBytes, uint64_t remaining) {
  if (count >= 0 && static_cast<uint64_t>(count) * elementBytes <= remaining) return true;
  Platform::diagnosis(zuvo::ERROR, "in class [%s] : field [%s] : count %d does not fit %u bytes.\n",
                      nameOf(field->_pOwnerClass), fieldNameOf(field), count, static_cast<unsigned>(remaining));
  return false;
}

PrimitiveOperatorBinary& binary(PrimitiveOperator* op) { return *static_cast<PrimitiveOperatorBinary*>(op); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and tags

ChunkProcessorBinary::ChunkProcessorBinary(uint32_t byteOrder) : _byteOrder(byteOrder) {}

ChunkProcessorBinary::~ChunkProcessorBinary() { _releaseReader(); }

void ChunkProcessorBinary::_releaseReader() {
  // The window takes back what it lent the reader before the reader goes.
  _window.lendTo(nullptr);
  delete _pOperator;
  _pOperator = nullptr;
  _window.detach();
  delete _pBodyStream;
  _pBodyStream = nullptr;
  if (_pBodyBuffer != nullptr) raw_free(_pBodyBuffer);
  _pBodyBuffer = nullptr;
}

void ChunkProcessorBinary::addClassTag(int index, const ClassObject* c) {
  if (index < 0) return;
  ClassTag& tag = _classTags[static_cast<uint32_t>(index)];
  tag.cls = c;
  tag.firstField = static_cast<int32_t>(_fieldTags.getSize());
  tag.fieldCount = 0;
  tag.parent = 0;
}

void ChunkProcessorBinary::addFieldToClassTag(int index, const FieldObject* field, unsigned storedSize) {
  if (index < 0 || static_cast<uint32_t>(index) >= _classTags.getSize()) return;
  // A value of today's size is read like any other; one framed by a length word, or of
  // another size, or of a field today's class lacks, is held to its stored bytes.
  const bool bounded = storedSize == 0 || field == nullptr || field->getStorageSize() != static_cast<int>(storedSize);
  const int32_t kind = _kindOf(field);
  const int32_t plainForm = kind == kKIND_PRIMITIVE ? static_cast<const PrimitiveFieldAbstract*>(field)->getPlainForm()
                                                    : PrimitiveOperator::kPLAIN_NONE;
  _fieldTags.append(FieldTag{field, static_cast<int32_t>(storedSize), kind, bounded, plainForm});
  ++_classTags[static_cast<uint32_t>(index)].fieldCount;
}

int32_t ChunkProcessorBinary::_kindOf(const FieldObject* field) {
  // Tested in this order: a field class may descend from more than one kind.
  if (field == nullptr) return kKIND_NONE;
  if (PrimitiveFieldAbstract::dynamicCast(field) != nullptr) return kKIND_PRIMITIVE;
  if (ObjectFieldAbstract::dynamicCast(field) != nullptr) return kKIND_OBJECT;
  if (ArrayFieldAbstract::dynamicCast(field) != nullptr) return kKIND_ARRAY;
  if (ObjectArrayFieldAbstract::dynamicCast(field) != nullptr) return kKIND_OBJECT_ARRAY;
  return kKIND_NONE;
}

bool ChunkProcessorBinary::isMagicNumber(unsigned value) { return value == kMagic || value == kMagicSwapped; }

// ---------------------------------------------------------------------------------------------
// Reading

bool ChunkProcessorBinary::_reportReadFailure(const char* where) const {
  switch (_pOperator->getError()) {
    case PrimitiveOperator::kERROR_NONE:
      return false;
    case PrimitiveOperator::kERROR_SHORT_READ:
      Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : stream ends inside the %s.\n", where);
      return true;
    case PrimitiveOperator::kERROR_BAD_LENGTH:
      Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : bad length in the %s.\n", where);
      return true;
    default:
      Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : damaged %s.\n", where);
      return true;
  }
}

void ChunkProcessorBinary::preParsing() {
  _releaseReader();
  _classTags.trunc();
  _fieldTags.trunc();
  unsigned char bytes[4] = {};
  unsigned got = 0;
  while (got < 4 && _pStream != nullptr) {
    const unsigned n = _pStream->read(bytes + got, 4 - got);
    if (n == 0) break;
    got += n;
  }
  const uint32_t magic = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  if (magic == kMagic) {
    _pOperator = new PrimitiveOperatorLE;
  } else if (magic == kMagicSwapped) {
    _pOperator = new PrimitiveOperatorBE;
  } else {
    Platform::diagnosis(zuvo::ERROR, "Invalid magic-number 0x%08x.\nThis stream is not acceptable.\n", magic);
    return;
  }
  _window.attach(_pStream, nullptr);
  _pOperator->setStream(&_window);
  _window.lendTo(_pOperator);
  _pOperator->setDatabase(_pDatabase);
}

bool ChunkProcessorBinary::doParsing() {
  if (_pOperator == nullptr) return false;
  if (!processHeader()) return false;
  if (_bHeaderOnly) return true;
  return buildObjects();
}

void ChunkProcessorBinary::postParsing() { _releaseReader(); }

bool ChunkProcessorBinary::_readBody(uint32_t length, uint32_t crc) {
  // The body is read from the stream itself, after the header the window has given.
  _window.reclaim();
  unsigned char* buffer = nullptr;
  uint32_t capacity = 0;
  uint32_t got = 0;
  while (got < length) {
    // The block grows by doubling as the bytes arrive: never far beyond what the stream held.
    if (got == capacity) {
      const uint64_t wanted = capacity == 0 ? kBodyStep : uint64_t(capacity) * 2;
      const uint32_t next = wanted < length ? static_cast<uint32_t>(wanted) : length;
      void* grown = raw_realloc(buffer, next);
      if (grown == nullptr) break;
      buffer = static_cast<unsigned char*>(grown);
      capacity = next;
    }
    const uint32_t step = capacity - got < kBodyStep ? capacity - got : kBodyStep;
    uint32_t part = 0;
    while (part < step) {
      const unsigned n = _pStream->read(buffer + got + part, step - part);
      if (n == 0) break;
      part += n;
    }
    got += part;
    if (part != step) break;
  }
  if (got != length) {
    if (buffer != nullptr) raw_free(buffer);
    Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : body length %u passes the end of the stream (%u bytes).\n",
                        length, got);
    return false;
  }
  if (calc_crc(buffer, length) != crc) {
    if (buffer != nullptr) raw_free(buffer);
    Platform::diagnosis(zuvo::ERROR, "Broken CRC\n");
    return false;
  }
  _pBodyBuffer = buffer;
  _pBodyStream = new MemoryStream;
  _pBodyStream->initializeReadBuffer(buffer, length);
  _window.attach(_pBodyStream, _pBodyStream);
  return true;
}

bool ChunkProcessorBinary::processHeader() {
  PrimitiveOperator& in = *_pOperator;
  if (!_bContinuation) {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint32_t bodyLength = 0;
    uint32_t crc = 0;
    in >> major >> minor >> bodyLength >> crc;
    if (_readFailed("header")) return false;
    if (_verifyCRC && !_readBody(bodyLength, crc)) return false;

    unsigned char key = 0;
    in >> key;
    String text;
    while (key != 0) {
      binary(&in).readRawString(text, false);
      if (_readFailed("meta entries")) return false;
      // A key outside the seven is read with its text and dropped.
      if (key < ObjectDatabase::kMETA_COUNT) {
        _pDatabase->setMetaInfo(static_cast<ObjectDatabase::METAINFO>(key), text.getText());
      }
      in >> key;
    }
    if (_readFailed("meta entries")) return false;

    binary(&in).readRawString(text, true);
    if (_readFailed("database name")) return false;
    _pDatabase->setName(text.getText());
    if (_bHeaderOnly) return true;
  }
  return _readLibraries() && _readClasses() && _readSymbols();
}

bool ChunkProcessorBinary::_readLibraries() {
  PrimitiveOperator& in = *_pOperator;
  ObjectSystem* system = Object::getObjectSystem();
  String name;
  for (;;) {
    const int length = binary(&in).readRawString(name, true);
    if (_readFailed("library table")) return false;
    if (length == 0) return true;
    int version = 0;
    in >> version;
    if (_readFailed("library table")) return false;
    if (!_verifyClass) continue;
    LibraryBase* library = system != nullptr ? system->getLibraryByName(name.getText()) : nullptr;
    if (library == nullptr) {
      Platform::diagnosis(zuvo::ERROR, "library not found <%s> \n", name.getText());
      return false;
    }
    if (!library->testVersion(version)) {
      Platform::diagnosis(zuvo::ERROR, "library <%s> rejects version %d \n", name.getText(), version);
      return false;
    }
    _pDatabase->addLibrary(library);
    _pDatabase->setLocalLibraryVersion(library, version);
  }
}

bool ChunkProcessorBinary::_readClasses() {
  PrimitiveOperator& in = *_pOperator;
  ObjectSystem* system = Object::getObjectSystem();
  _classTags.trunc();
  _fieldTags.trunc();
  addClassTag(0, nullptr);
  String name;
  String fieldName;
  for (int i = 1;; ++i) {
    const int length = binary(&in).readRawString(name, true);
    if (_readFailed("class table")) return false;
    if (length == 0) return true;
    const ClassObject* c = system != nullptr ? system->getClassByName(name.getText()) : nullptr;
    unsigned char flags = 0;
    in >> flags;
    if (_readFailed("class table")) return false;
    if (c == nullptr && (flags & 1) != 0) {
      Platform::diagnosis(zuvo::ERROR, "missing required class [%s].\n", name.getText());
      return false;
    }
    addClassTag(i, c);

    short parent = 0;
    in >> parent;
    if (_readFailed("class table")) return false;
    if (parent < 0 || parent >= i) {
      Platform::diagnosis(zuvo::ERROR, "class dependency has a probrem.\n");
      return false;
    }
    if (parent != 0) {
      const ClassObject* pc = _classTags[static_cast<uint32_t>(parent)].cls;
      // A class listed as its own parent would have its fields read twice into one object.
      if (c != nullptr && pc != nullptr && (c == pc || !c->isSubClassOf(pc))) {
        Platform::diagnosis(zuvo::ERROR, "class hierarchy not match between [%s] and [%s].\n", nameOf(c), nameOf(pc));
        return false;
      }
      _classTags[static_cast<uint32_t>(i)].parent = parent;
    }

    for (;;) {
      const int fieldLength = binary(&in).readRawString(fieldName, true);
      if (_readFailed("class table")) return false;
      if (fieldLength == 0) break;
      unsigned char fieldFlags = 0;
      short stored = 0;
      in >> fieldFlags >> stored;
      if (_readFailed("class table")) return false;
      if (stored < 0) {
        Platform::diagnosis(zuvo::ERROR, "in class [%s] : field [%s] has storage size %d.\n", name.getText(),
                            fieldName.getText(), stored);
        return false;
      }
      const FieldObject* field = c != nullptr ? c->getFieldByName(fieldName.getText()) : nullptr;
      if (field != nullptr) {
        // A field listed twice is read once; the second entry is passed over.
        const ClassTag& tag = _classTags[static_cast<uint32_t>(i)];
        for (int32_t k = 0; k < tag.fieldCount; ++k) {
          if (_fieldTags[static_cast<uint32_t>(tag.firstField + k)].field != field) continue;
          Platform::diagnosis(zuvo::WARNING, "in class [%s] : field [%s] listed twice.\n", name.getText(),
                              fieldName.getText());
          field = nullptr;
          break;
        }
      }
      if (field != nullptr && field->getStorageSize() != stored) {
        const char* kind = nameOf(field->_pRTTI);
        if (_strictFieldSize) {
          Platform::diagnosis(zuvo::ERROR, "in class [%s] : storage size not match.\nfield [%s] : %d != %d.\n",
                              name.getText(), kind, field->getStorageSize(), stored);
          return false;
        }
        Platform::diagnosis(zuvo::WARNING, "in class [%s] : storage size not match.\nfield [%s] : %d != %d.\n",
                            name.getText(), kind, field->getStorageSize(), stored);
      }
      if (c != nullptr && field == nullptr && (fieldFlags & 1) != 0 &&
          c->getFieldByName(fieldName.getText()) == nullptr) {
        Platform::diagnosis(zuvo::ERROR, "in class [%s] : required field [%s] missing.\n", name.getText(),
                            fieldName.getText());
        return false;
      }
      addFieldToClassTag(i, field, static_cast<unsigned>(stored));
    }
  }
}

bool ChunkProcessorBinary::_readSymbols() {
  PrimitiveOperator& in = *_pOperator;
  String name;
  for (;;) {
    const int length = binary(&in).readRawString(name, true);
    if (_readFailed("export table")) return false;
    if (length == 0) break;
    short id = 0;
    in >> id;
    if (_readFailed("export table")) return false;
    appendExportSymbol(name.getText(), id - kLocalIdBase);
  }
  for (int j = 0;; ++j) {
    const int length = binary(&in).readRawString(name, true);
    if (_readFailed("import table")) return false;
    if (length == 0) break;
    appendImportSymbol(name.getText(), j);
  }
  short count = 0;
  in >> count;
  if (_readFailed("object count")) return false;
  if (count < 0 || count > kMaxStreamObjects) {
    Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : object count %d out of range.\n", count);
    return false;
  }
  allocLocalObjectList(count);
  return count == 0 || getNumLocalObjects() == count;
}

bool ChunkProcessorBinary::buildObjects() {
  PrimitiveOperator& in = *_pOperator;
  // A database that starts empty and imports nothing holds, during the parse, only the
  // objects the parse made: those are told apart by the set, and added without a search.
  const bool fresh = _pDatabase->getNumObjects() == 0 && _pDatabase->getNumImportSymbols() == 0;
  // The objects made during the parse: a class that hands out an object it made before (the
  // database lists it already) is told from one that makes a new object without a search.
  ObjectAddressSet made(fresh ? static_cast<uint32_t>(getNumLocalObjects()) : 0);
  if (fresh) _pDatabase->reserveObjects(getNumLocalObjects());
  for (int32_t i = 0; i < getNumLocalObjects(); ++i) {
    char where[48];
    auto record = [&where, i]() {
      std::snprintf(where, sizeof where, "record of object #%d", i);
      return where;
    };
    // While the window lends its bytes, the loan reaches its limit: what the window may
    // still give is what is left of the loan, and a record inside it is read from it.
    const bool lentAll = _window._bLent && in._pInput != nullptr;
    short number = 0;
    uint32_t length = 0;
    if (lentAll && in._inputLeft >= 6) {
      const unsigned char* p = in._pInput;
      in._pInput += 6;
      in._inputLeft -= 6;
      if (in._bBigEndian) {
        number = static_cast<short>(p[0] << 8 | p[1]);
        length = static_cast<uint32_t>(p[2]) << 24 | p[3] << 16 | p[4] << 8 | p[5];
      } else {
        number = static_cast<short>(p[1] << 8 | p[0]);
        length = static_cast<uint32_t>(p[5]) << 24 | p[4] << 16 | p[3] << 8 | p[2];
      }
    } else {
      in >> number >> length;
    }
    if (in.getError() != PrimitiveOperator::kERROR_NONE && _readFailed(record())) return false;

    if (length > (lentAll ? in._inputLeft : _window.getRemaining())) {
      Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : stream ends inside the %s.\n", record());
      return false;
    }

    const ClassTag* tag = number > 0 && static_cast<uint32_t>(number) < _classTags.getSize()
                              ? &_classTags[static_cast<uint32_t>(number)]
                              : nullptr;
    if (tag == nullptr || tag->cls == nullptr) {
      // Only a body in memory can pass over the record of a class the program lacks.
      if (_pBodyStream == nullptr) {
        Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : the %s is of no class of this program (number %d).\n",
                            record(), number);
        return false;
      }
      if (!_window.skip(length)) {
        Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : stream ends inside the %s.\n", record());
        return false;
      }
      continue;
    }

    Object* object = tag->cls->_create();
    if (object == nullptr) {
      Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : class [%s] makes no objects.\n", nameOf(tag->cls));
      return false;
    }
    if (!setLocalObject(i, object)) {
      object->unlink();
      return false;
    }
    if (fresh ? made.add(object) && _pDatabase->appendNewObject(object) : _pDatabase->addObjectOne(object)) {
      object->unlink();
    }

    if (_window._bLent && in._pInput != nullptr && in._inputLeft >= length) {
      // The record in place, field by field, without moving the window: the loan shrinks to
      // the record while it is read (both its lengths, so that the bytes the window counts
      // as taken stay right), and then moves past it, over what today's fields did not take.
      const unsigned char* const recordEnd = in._pInput + length;
      const uint32_t after = in._inputLeft - length;
      in._inputLeft -= after;
      in._inputLent -= after;
      const bool ok = _processFieldLent(object, tag);
      in._inputLent += after;
      if (!ok) {
        // The read stops where it failed.
        in._inputLeft += after;
        return false;
      }
      in._pInput = recordEnd;
      in._inputLeft = after;
      continue;
    }

    const uint64_t outer = _window.getLimit();
    const uint64_t end = _window.getPosition() + length;
    _window.setLimit(end < outer ? end : outer);
    bool ok = processField(object, tag);
    // A record may carry more than today's fields took; its length says where the next begins.
    if (ok && (!_window.skip(_window.getRemaining()) || end > outer)) {
      Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : stream ends inside the %s.\n", record());
      ok = false;
    }
    _window.setLimit(outer);
    if (!ok) return false;
  }

  if (!resolveLocalObjectChain()) return false;
  if (_bChained) _checkReferenceTypes();

  // The version of a class's library, found once for a run of objects of one class.
  const ClassObject* versionOf = nullptr;
  bool haveVersion = false;
  int version = 0;
  for (int32_t i = 0; i < getNumLocalObjects(); ++i) {
    Object* object = _pLocalObjects[i].object;
    if (object == nullptr) continue;
    const ClassObject* c = object->_pRTTI;
    if (c != versionOf || !haveVersion) {
      versionOf = c;
      haveVersion = true;
      version = _pDatabase->getLocalLibraryVersion(c != nullptr ? c->_pOwnerLibrary : nullptr);
    }
    if (!object->postDeserialize(version)) {
      Platform::diagnosis(zuvo::ERROR, "postDeserialize rejected by %s.\n", nameOf(c));
      return false;
    }
  }
  return registExportList();
}

bool ChunkProcessorBinary::processField(Object* object, const ClassTag* tag) {
  PrimitiveOperator& in = *_pOperator;
  while (tag != nullptr && tag->cls != nullptr) {
    for (int32_t k = 0; k < tag->fieldCount; ++k) {
      const FieldTag& fieldTag = _fieldTags[static_cast<uint32_t>(tag->firstField + k)];
      uint32_t size = static_cast<uint32_t>(fieldTag.storedSize);
      if (size == 0) {
        in >> size;
        if (_readFailed("object record")) return false;
      }
      if (size > _window.getRemaining()) {
        Platform::diagnosis(zuvo::ERROR, "in class [%s] : value of %u bytes passes the end of its record.\n",
                            nameOf(tag->cls), size);
        return false;
      }
      if (!fieldTag.bounded) {
        if (!_readValue(object, fieldTag, false)) return false;
        continue;
      }
      const uint64_t outer = _window.getLimit();
      _window.setLimit(_window.getPosition() + size);
      // An array's count is trusted only as far as the bytes of its value exist.
      bool ok = true;
      if ((fieldTag.kind == kKIND_ARRAY || fieldTag.kind == kKIND_OBJECT_ARRAY) && !_window.prefetch(size)) {
        Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : stream ends inside the %s.\n", "object record");
        ok = false;
      }
      if (ok && fieldTag.kind != kKIND_NONE) ok = _readValue(object, fieldTag, false);
      // A field of the stream that today's class lacks, or the rest of one whose stored size
      // differs, is passed over.
      if (ok && !_window.skip(_window.getRemaining())) {
        Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : stream ends inside the %s.\n", "object record");
        ok = false;
      }
      _window.setLimit(outer);
      if (!ok) return false;
    }
    tag = tag->parent > 0 ? &_classTags[static_cast<uint32_t>(tag->parent)] : nullptr;
  }
  return true;
}

// Inlined into the loop of _processFieldLent: a call per value costs more than most values.
[[gnu::always_inline]] inline int32_t ChunkProcessorBinary::_takeInPlace(Object* object, const FieldTag& tag,
                                                                         PrimitiveOperatorBinary& in) {
  // The steps of _processFieldLent and _readValue for these values, where none of their
  // checks can fail: every length, count and value lies within the loan. A failure already
  // recorded is left to the general steps, which report it.
  if (in._error != PrimitiveOperator::kERROR_NONE) return kIN_PLACE_DECLINED;
  const bool big = in._bBigEndian;
  const unsigned char* const start = in._pInput;
  const uint32_t left = in._inputLeft;
  uint32_t frame = 0;
  uint32_t size = static_cast<uint32_t>(tag.storedSize);
  if (size == 0) {
    if (left < 4) return kIN_PLACE_DECLINED;
    size = PrimitiveOperatorBinary::read32(start, big);
    frame = 4;
  }
  if (size > left - frame) return kIN_PLACE_DECLINED;
  const unsigned char* const value = start + frame;
  // Where the loan stands after the value: a bounded value is passed over whole, another one
  // ends where its reading ended.
  uint32_t taken = size;
  // Moves the loan to n bytes after the length word.
  auto standAt = [&in, value, left, frame](uint32_t n) {
    in._pInput = value + n;
    in._inputLeft = left - frame - n;
  };
  switch (tag.kind) {
    case kKIND_PRIMITIVE: {
      if (tag.plainForm == PrimitiveOperator::kPLAIN_NONE) return kIN_PLACE_DECLINED;
      void* member = static_cast<const PrimitiveFieldAbstract*>(tag.field)->getPlainValue(object);
      const uint32_t n = PrimitiveOperatorBinary::decodePlain(tag.plainForm, value, size, big, member);
      if (n == PrimitiveOperatorBinary::kDeclined) return kIN_PLACE_DECLINED;
      if (!tag.bounded) taken = n;
      break;
    }
    case kKIND_OBJECT: {
      if (size < 2) return kIN_PLACE_DECLINED;
      const auto* of = static_cast<const ObjectFieldAbstract*>(tag.field);
      const short reference = static_cast<short>(PrimitiveOperatorBinary::read16(value, big));
      if (!tag.bounded) taken = 2;
      if (reference == 0) {
        // Null is stored at once, as resolveObjectField stores it.
        of->set(object, nullptr);
        break;
      }
      if (!resolveObjectField(object, of, reference)) {
        standAt(2);
        return kIN_PLACE_REFUSED;
      }
      break;
    }
    case kKIND_OBJECT_ARRAY: {
      if (!tag.bounded || size < 4) return kIN_PLACE_DECLINED;
      const auto* oaf = static_cast<const ObjectArrayFieldAbstract*>(tag.field);
      const int32_t count = static_cast<int32_t>(PrimitiveOperatorBinary::read32(value, big));
      // A count beyond the value's bytes is reported by the general steps.
      if (count < 0 || uint64_t(count) * 2 > size - 4) return kIN_PLACE_DECLINED;
      oaf->setArraySize(object, count);
      if (oaf->getArraySize(object) != count) {
        standAt(4);
        return kIN_PLACE_REFUSED;
      }
      const unsigned char* r = value + 4;
      for (int32_t k = 0; k < count; ++k, r += 2) {
        const short reference = static_cast<short>(PrimitiveOperatorBinary::read16(r, big));
        if (reference == 0) {
          oaf->setByIndex(object, k, nullptr);
          continue;
        }
        if (!resolveObjectField(object, oaf, k, reference)) {
          standAt(4 + 2 * static_cast<uint32_t>(k + 1));
          return kIN_PLACE_REFUSED;
        }
      }
      break;
    }
    case kKIND_NONE:
      // A field of the stream that today's class lacks: its bytes are passed over.
      if (!tag.bounded) return kIN_PLACE_DECLINED;
      break;
    default:
      return kIN_PLACE_DECLINED;
  }
  standAt(taken);
  return kIN_PLACE_TAKEN;
}

bool ChunkProcessorBinary::_processFieldLent(Object* object, const ClassTag* tag) {
  // processField's steps over a loan of the whole record: the window's limit at each step
  // is the end of the loan, which shrinks to a bounded value's bytes while it is read, and
  // passing over the rest of a value read is moving the loan past it. Both lengths of the loan
  // shrink together, so that the bytes the window counts as taken stay right throughout.
  PrimitiveOperatorBinary& in = binary(_pOperator);
  while (tag != nullptr && tag->cls != nullptr) {
    const FieldTag* const last = _fieldTags._pData + tag->firstField + tag->fieldCount;
    for (const FieldTag* fieldTag = _fieldTags._pData + tag->firstField; fieldTag != last; ++fieldTag) {
      // The common values straight from the loan; the steps below read every other one.
      const int32_t inPlace = _takeInPlace(object, *fieldTag, in);
      if (inPlace == kIN_PLACE_TAKEN) continue;
      if (inPlace == kIN_PLACE_REFUSED) return false;
      uint32_t size = static_cast<uint32_t>(fieldTag->storedSize);
      if (size == 0) {
        size = _readWordLent(in);
        if (_readFailed("object record")) return false;
      }
      if (size > in._inputLeft) {
        Platform::diagnosis(zuvo::ERROR, "in class [%s] : value of %u bytes passes the end of its record.\n",
                            nameOf(tag->cls), size);
        return false;
      }
      if (!fieldTag->bounded) {
        if (!_readValue(object, *fieldTag, true)) return false;
        continue;
      }
      const unsigned char* const valueEnd = in._pInput + size;
      const uint32_t after = in._inputLeft - size;
      in._inputLeft -= after;
      in._inputLent -= after;
      const bool ok = fieldTag->kind == kKIND_NONE || _readValue(object, *fieldTag, true);
      in._inputLent += after;
      if (!ok) {
        // The rest of a value that failed is not passed over: the read stops where it failed.
        in._inputLeft += after;
        return false;
      }
      in._pInput = valueEnd;
      in._inputLeft = after;
    }
    tag = tag->parent > 0 ? &_classTags[static_cast<uint32_t>(tag->parent)] : nullptr;
  }
  return true;
}

bool ChunkProcessorBinary::_readValue(Object* object, const FieldTag& tag, bool lent) {
  PrimitiveOperator& in = *_pOperator;
  const FieldObject* field = tag.field;
  if (tag.kind == kKIND_PRIMITIVE) {
    const auto* pf = static_cast<const PrimitiveFieldAbstract*>(field);
    if (pf->restore(object, in)) return true;
    Platform::diagnosis(zuvo::WARNING, "failed restoring from binary\n");
    return false;
  }
  if (tag.kind == kKIND_OBJECT) {
    const auto* of = static_cast<const ObjectFieldAbstract*>(field);
    short value = 0;
    if (lent) {
      value = _readShortLent(in);
    } else {
      in >> value;
    }
    if (_readFailed("object record")) return false;
    return resolveObjectField(object, of, value);
  }
  if (tag.kind == kKIND_ARRAY) {
    const auto* af = static_cast<const ArrayFieldAbstract*>(field);
    int count = 0;
    in >> count;
    if (_readFailed("object record")) return false;
    if (!countFits(field, count, 1, lent ? in._inputLeft : _window.getRemaining())) return false;
    af->setArraySize(object, count);
    if (af->getArraySize(object) != count) return false;
    // Where the value's bytes lie in memory the elements are read in place from them (on a
    // loan of the record they are read so already).
    uint64_t lendable = 0;
    const unsigned char* inPlace = lent ? nullptr : _window.lend(lendable);
    if (inPlace != nullptr) in.lendInput(inPlace, static_cast<uint32_t>(lendable));
    bool ok = true;
    for (int k = 0; k < count; ++k) {
      if (af->restoreByIndex(object, k, in)) continue;
      // Array elements report under this text, unlike single values: the users of the
      // array field kinds (the vertex arrays among them) match it.
      Platform::diagnosis(zuvo::WARNING, "failed restoring from text\n");
      ok = false;
      break;
    }
    if (inPlace != nullptr) _window.consume(in.returnInput());
    return ok;
  }
  if (tag.kind == kKIND_OBJECT_ARRAY) {
    const auto* oaf = static_cast<const ObjectArrayFieldAbstract*>(field);
    int count = 0;
    if (lent) {
      count = static_cast<int32_t>(_readWordLent(in));
    } else {
      in >> count;
    }
    if (_readFailed("object record")) return false;
    if (!countFits(field, count, 2, lent ? in._inputLeft : _window.getRemaining())) return false;  // 16 bits each
    oaf->setArraySize(object, count);
    if (oaf->getArraySize(object) != count) return false;
    for (int k = 0; k < count; ++k) {
      short value = 0;
      if (lent) {
        value = _readShortLent(in);
      } else {
        in >> value;
      }
      if (_readFailed("object record")) return false;
      if (!resolveObjectField(object, oaf, k, value)) return false;
    }
    return true;
  }
  return true;  // a kind the stream cannot hold: its bytes are passed over
}

void ChunkProcessorBinary::_checkReferenceTypes() {
  // Forward references were filled without the type test that set makes: make it now. The
  // reference kind of each field is found once for a run of objects of one class.
  enum : uint8_t { kNoReference, kSingle, kArray };
  // Where every wait was made with its owner known, only those owners (in the order of the
  // stream, as the objects) are looked at: every other reference went through set.
  const bool ownersKnown = _nOwnedChains == _nChains;
  const int32_t n = ownersKnown ? static_cast<int32_t>(_forwardOwners.getSize()) : getNumLocalObjects();
  const ClassObject* kindsOf = nullptr;
  Extensible<uint8_t, 16> kinds;
  for (int32_t i = 0; i < n; ++i) {
    Object* object = ownersKnown ? _forwardOwners._pData[i] : _pLocalObjects[i].object;
    if (object == nullptr) continue;
    if (kinds.getSize() == 0 || object->_pRTTI != kindsOf) {
      kinds.trunc();
      kindsOf = object->_pRTTI;
      for (const ClassObject* c = kindsOf; c != nullptr; c = c->_pSuperClass) {
        for (const FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
          uint8_t kind = kNoReference;
          if (ObjectFieldAbstract::dynamicCast(f) != nullptr) {
            kind = kSingle;
          } else if (ObjectArrayFieldAbstract::dynamicCast(f) != nullptr) {
            kind = kArray;
          }
          kinds.append(kind);
        }
      }
    }
    uint32_t index = 0;
    for (const ClassObject* c = object->_pRTTI; c != nullptr; c = c->_pSuperClass) {
      for (const FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
        const uint8_t kind = kinds[index++];
        if (kind == kSingle) {
          const auto* of = static_cast<const ObjectFieldAbstract*>(f);
          const Object* target = of->get(object);
          if (target == nullptr || !ClassObject::isUsable(of->getFieldClass()) || of->isTypeSafe(target)) continue;
          Platform::diagnosis(zuvo::WARNING, "field [%s] : object of class [%s] refused\n", fieldNameOf(f),
                              nameOf(target->_pRTTI));
          of->set(object, nullptr);
        } else if (kind == kArray) {
          const auto* af = static_cast<const ObjectArrayFieldAbstract*>(f);
          if (!ClassObject::isUsable(af->getArgClass())) continue;
          const int n = af->getArraySize(object);
          // The elements of an array are mostly of one class: one found safe is not tested again.
          const ClassObject* safe = nullptr;
          for (int k = 0; k < n; ++k) {
            const Object* target = af->getByIndex(static_cast<const Object*>(object), k);
            if (target == nullptr || (safe != nullptr && target->_pRTTI == safe)) continue;
            if (af->isTypeSafe(target)) {
              safe = target->_pRTTI;
              continue;
            }
            Platform::diagnosis(zuvo::WARNING, "field [%s] : object of class [%s] refused\n", fieldNameOf(f),
                                nameOf(target->_pRTTI));
            af->setByIndex(object, k, nullptr);
          }
        }
      }
    }
  }
}

}  // namespace kormelin
