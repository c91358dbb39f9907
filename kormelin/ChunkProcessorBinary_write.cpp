// kormelin::ChunkProcessorBinary: writing a binary object stream. The whole stream is built
// in the value writer's growing buffer, so that the length words are filled in afterwards
// without seeking, and it reaches the stream in one write.
#include "kormelin/ChunkProcessorBinary.h"

#include <typeinfo>
#include <utility>

#include "kormelin/ArrayField.h"
#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/LibraryBase.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/ObjectField.h"
#include "kormelin/PrimitiveField.h"
#include "kormelin/PrimitiveOperatorBE.h"
#include "kormelin/PrimitiveOperatorLE.h"
#include "kormelin/Stream.h"
#include "kormelin/StreamAdapter.h"

namespace kormelin {

namespace {

const char* textOf(const char* text) { return text != nullptr ? text : ""; }

PrimitiveOperatorBinary& binary(PrimitiveOperator* op) { return *static_cast<PrimitiveOperatorBinary*>(op); }

}  // namespace

bool ChunkProcessorBinary::_handOver(Extensible<unsigned char, 64>& output) {
  // Only a plain memory stream, whose write appends and answers the bytes it took, and only
  // one that holds nothing yet: then its bytes after taking the block are what the copy
  // would have left there.
  MemoryStream* memory = dynamic_cast<MemoryStream*>(_pStream);
  if (memory == nullptr || typeid(*memory) != typeid(MemoryStream) || memory->getWriteSize() != 0) return false;
  Extensible<unsigned char, 64>& buffer = memory->_writeBuffer;
  std::swap(buffer._pData, output._pData);
  std::swap(buffer._reserve, output._reserve);
  std::swap(buffer._used, output._used);
  return true;
}

void ChunkProcessorBinary::preWriting() {
  delete _pOperator;
  _bBigEndian = _byteOrder == kBYTE_ORDER_BIG;
  if (_bBigEndian) {
    _pOperator = new PrimitiveOperatorBE;
  } else {
    _pOperator = new PrimitiveOperatorLE;
  }
  PrimitiveOperator& out = *_pOperator;
  const ObjectDatabase& db = *_pDatabase;
  _lastReferenced = -1;
  _writingId = -1;
  _pLastWrittenClass = nullptr;
  _lastWrittenClassNumber = 0;

  out << kMagic << static_cast<unsigned short>(1) << static_cast<unsigned short>(0);
  _headerPosition = static_cast<int32_t>(out.getOutputSize());
  out << 0u << 0u;

  for (int32_t k = ObjectDatabase::kMETA_COPYRIGHT; k < ObjectDatabase::kMETA_COUNT; ++k) {
    const String& text = db.getMetaInfo(static_cast<ObjectDatabase::METAINFO>(k));
    if (text.getLength() == 0) continue;
    out << static_cast<unsigned char>(k);
    binary(&out).writeRawString(text.getText(), false);
  }
  out << static_cast<unsigned char>(0);

  binary(&out).writeRawString(db.getName().getText(), true);

  for (int32_t i = 0; i < db.getNumLibraries(); ++i) {
    const LibraryBase* library = db.getLibrary(i);
    binary(&out).writeRawString(textOf(library->getLibraryName()), true);
    out << static_cast<int>(library->getVersion());
  }
  out << static_cast<unsigned char>(0);

  for (int32_t i = 0; i < db.getNumClasses(); ++i) {
    const ClassObject* c = db.getClassObject(i);
    binary(&out).writeRawString(textOf(c->_pName), true);
    out << static_cast<unsigned char>(1);
    const short parent = c->_pSuperClass != nullptr ? static_cast<short>(db.getClassId(c->_pSuperClass) + 1) : 0;
    out << parent;
    for (const FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
      binary(&out).writeRawString(textOf(f->_pFieldName), true);
      out << static_cast<unsigned char>(f->getFieldRequirement() != 0 ? 1 : 0);
      out << static_cast<short>(f->getStorageSize());
    }
    out << static_cast<unsigned char>(0);
  }
  out << static_cast<unsigned char>(0);

  for (int32_t i = 0; i < db.getNumExportSymbols(); ++i) {
    const int16_t id =
        static_cast<int16_t>(static_cast<uint16_t>(db.getObjectId(db.getExportObject(i)) + kLocalIdBase));
    if (id < 0) _overflow();
    binary(&out).writeRawString(db.getExportSymbol(i), true);
    out << static_cast<short>(id);
  }
  out << static_cast<unsigned char>(0);

  for (int32_t i = 0; i < db.getNumImportSymbols(); ++i) binary(&out).writeRawString(db.getImportSymbol(i), true);
  out << static_cast<unsigned char>(0);

  out << static_cast<short>(db.getNumObjects());
}

void ChunkProcessorBinary::postWriting() {
  PrimitiveOperator& out = *_pOperator;
  const unsigned char zero = 0;
  while (out.getOutputSize() % kPadding != 0) out << zero;
  const uint32_t size = out.getOutputSize();
  _patch32(_headerPosition, size - kHeaderSize);
  _patch32(_headerPosition + 4, calc_crc(out.getOutputData() + kHeaderSize, size - kHeaderSize));
  if (out.getError() != PrimitiveOperator::kERROR_NONE) {
    // A name or value that its stored form cannot hold would not read back.
    Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : a name or value is too long for the stream.\n");
    _bWriteFailed = true;
  } else if (!_pStream->isAvailable()) {
    Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : the stream cannot be written.\n");
    _bWriteFailed = true;
  } else if (_handOver(out._output)) {
    // The whole stream went into an empty memory stream by taking over the block.
  } else {
    const unsigned written = _pStream->write(out.getOutputData(), size);
    // Plain streams answer the bytes they took; an adapter answers what it passed on, which
    // says nothing about the bytes it took.
    const StreamAdapter* adapter = dynamic_cast<const StreamAdapter*>(_pStream);
    if (adapter != nullptr ? adapter->isBroken() || !adapter->isAvailable() : written != size) {
      Platform::diagnosis(zuvo::ERROR, "ChunkProcessorBinary : the stream took %u of %u bytes.\n", written, size);
      _bWriteFailed = true;
    }
  }
  delete _pOperator;
  _pOperator = nullptr;
}

void ChunkProcessorBinary::writeObjectBegin(int id) {
  PrimitiveOperatorBinary& out = binary(_pOperator);
  _writingId = id - kLocalIdBase;
  // Objects come in runs of one class: its number is looked up once for the run.
  const ClassObject* c = _pCurrentObject->_pRTTI;
  if (c != _pLastWrittenClass || _pLastWrittenClass == nullptr) {
    _pLastWrittenClass = c;
    _lastWrittenClassNumber = static_cast<short>(_pDatabase->getClassId(c) + 1);
  }
  out.put16(static_cast<uint16_t>(_lastWrittenClassNumber));
  _recordPosition = static_cast<int32_t>(out.getOutputSize());
  out.put32(0);
}

void ChunkProcessorBinary::writeObjectEnd() {
  const uint32_t size = _pOperator->getOutputSize();
  _patch32(_recordPosition, size - static_cast<uint32_t>(_recordPosition) - 4);
}

void ChunkProcessorBinary::writeFieldBegin() {
  if (_currentStorageSize != 0) return;
  _fieldPosition = static_cast<int32_t>(_pOperator->getOutputSize());
  binary(_pOperator).put32(0);
}

void ChunkProcessorBinary::writeFieldEnd() {
  if (_currentStorageSize != 0) return;
  const uint32_t size = _pOperator->getOutputSize();
  _patch32(_fieldPosition, size - static_cast<uint32_t>(_fieldPosition) - 4);
}

// ChunkProcessor::write calls each value writer only for a field of its kind, the field's plain
// form in _currentPlainForm.
void ChunkProcessorBinary::writePrimitiveValue() {
  // A member of a plain form goes into the buffer as dump would put it there.
  const auto* field = static_cast<const PrimitiveFieldAbstract*>(_pCurrentField);
  const Object* object = _pCurrentObject;
  const int32_t form = _currentPlainForm;
  if (form != PrimitiveOperator::kPLAIN_NONE && binary(_pOperator).putPlain(form, field->getPlainValue(object))) return;
  field->dump(object, *_pOperator);
}

void ChunkProcessorBinary::_writeReference(const Object* target) {
  // No import is null: a null reference is 0 without a search.
  PrimitiveOperatorBinary& out = binary(_pOperator);
  if (target == nullptr) {
    out.put16(0);
    return;
  }
  const int32_t import = _pDatabase->getNumImportSymbols() != 0 ? _pDatabase->getImportObjectId(target) : -1;
  if (import >= 0) {
    if (import > 32767) _overflow();
    out.put16(static_cast<uint16_t>(-1 - import));
    return;
  }
  // The object after the last one referenced, then the one after the record's own: found
  // there, the target's id needs no search by address.
  for (const int32_t guess : {_lastReferenced + 1, _writingId + 1}) {
    if (_pDatabase->getObject(guess) != target) continue;
    _lastReferenced = guess;
    const int16_t value = static_cast<int16_t>(static_cast<uint16_t>(guess + kLocalIdBase));
    if (value < 0) _overflow();
    out.put16(static_cast<uint16_t>(value));
    return;
  }
  const int id = getGlobalId(target);
  _lastReferenced = id - kLocalIdBase;
  out.put16(static_cast<uint16_t>(id));
}

void ChunkProcessorBinary::writeObjectValue() {
  _writeReference(static_cast<const ObjectFieldAbstract*>(_pCurrentField)->get(_pCurrentObject));
}

void ChunkProcessorBinary::writePrimitiveArray() {
  const auto* field = static_cast<const ArrayFieldAbstract*>(_pCurrentField);
  const int n = field->getArraySize(_pCurrentObject);
  *_pOperator << n;
  for (int k = 0; k < n; ++k) field->dumpByIndex(_pCurrentObject, k, *_pOperator);
}

void ChunkProcessorBinary::writeObjectArray() {
  const auto* field = static_cast<const ObjectArrayFieldAbstract*>(_pCurrentField);
  const int n = field->getArraySize(_pCurrentObject);
  binary(_pOperator).put32(static_cast<uint32_t>(n));
  for (int k = 0; k < n; ++k) _writeReference(field->getByIndex(_pCurrentObject, k));
}

}  // namespace kormelin
