// The kit's text table: its library, the records' and the variant's stream forms and field
// kinds, and the table's operations.
#include "kit2d/DastelTextTable.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "kormelin/EnumTag.h"
#include "kormelin/PrimitiveOperator.h"
#include "kormelin/SerializeHandler.h"
#include "kormelin/Serializer.h"

namespace _sFontDef {

// Streams, copies and frees the records of the text table, and registers their field kinds. Texts
// copy themselves through String, but a default value of the string type holds a bare buffer, so
// the code that stores, copies or drops one goes through copyText, copyValue and releaseValue. A
// table that was read passes through postDeserialize, which gives it the maps setUserData files
// into, and preDestroy later frees the maps and buffers. The nested field class keeps the same
// ownership rules when the framework copies, resizes or sets the array by reflection.
const kormelin::EnumTag __enumVariantTypeID[] = {
    {kTYPE_SIGNED_INTEGER, "kTYPE_SIGNED_INTEGER"},
    {kTYPE_UNSIGNED_INTEGER, "kTYPE_UNSIGNED_INTEGER"},
    {kTYPE_FLOAT, "kTYPE_FLOAT"},
    {kTYPE_STRING, "kTYPE_STRING"},
    {kTYPE_MAX, "kTYPE_MAX"},
    {0, nullptr},
};

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const VariantTypeID& type) {
  // The table is passed without a count; its last row, the one with a null name, marks the end and
  // must stay last.
  return op.writeEnum(__enumVariantTypeID, static_cast<int>(type));
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, VariantTypeID& type) {
  // Starts at 0 so that type gets a defined value even when readEnum stores nothing.
  int value = 0;
  op.readEnum(__enumVariantTypeID, value);
  type = static_cast<VariantTypeID>(value);
  return op;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const Variant& value) {
  // The type goes first because the reader needs it to know which form of value follows.
  op << value.typeId;
  switch (value.typeId) {
    case kTYPE_SIGNED_INTEGER:
    case kTYPE_UNSIGNED_INTEGER: {
      const int word = value.uValue.i;  // an unsigned value goes through the same signed form
      return op << word;
    }
    case kTYPE_FLOAT:
      return op << value.uValue.f;
    case kTYPE_STRING:
      return op << kormelin::String(value.uValue.s);
    // The type is already in the stream at this point. An error set earlier is kept, so the first
    // failure is the one the caller sees.
    default:
      // No stored form: the stream is refused rather than written so.
      if (op._error == kormelin::PrimitiveOperator::kERROR_NONE) op._error = kormelin::PrimitiveOperator::kERROR_TOO_LONG;
      return op;
  }
}

// Reads the type, then only what that type stores. The value word is overwritten without freeing a
// string it held, so pass a value that owns none.
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, Variant& value) {
  op >> value.typeId;
  switch (value.typeId) {
    case kTYPE_SIGNED_INTEGER:
    case kTYPE_UNSIGNED_INTEGER: {
      int word = 0;
      op >> word;
      // The same 32 bits serve both integer types: an unsigned 4294967295 is written as -1 and
      // reads back through the unsigned member as 4294967295.
      value.uValue.i = word;
      return op;
    }
    case kTYPE_FLOAT: {
      float f = 0.0f;
      op >> f;
      value.uValue.f = f;
      return op;
    }
    case kTYPE_STRING: {
      kormelin::String text;
      op >> text;
      // text is a local and its buffer goes at the end of this block, so the value needs a buffer
      // of its own. It comes from new[], which is what releaseValue expects.
      value.uValue.s = dastel_text_table_kormelin::DastelTextTable::copyText(text.getText(), text.getLength());
      return op;
    }
    default:
      // An unknown type takes nothing more from the stream, so whatever follows is read from right
      // after the type.
      value.uValue.u = 0;
      return op;
  }
}

}  // namespace _sFontDef

namespace dastel_text_table_kormelin {

const char* Libdastel_text_table_kormelin::getLibraryName() const { return "dastel_text_table_kormelin"; }

int Libdastel_text_table_kormelin::getVersion() const { return kVersion; }

bool Libdastel_text_table_kormelin::testVersion(int version) const { return version == kVersion; }

Libdastel_text_table_kormelin::~Libdastel_text_table_kormelin() = default;

const kormelin::SerializeHandler* Libdastel_text_table_kormelin::getFileHandler() {
  // A function static, so registering and unregistering see the same address.
  static kormelin::SerializeHandlerBinary handler;
  return &handler;
}

void Libdastel_text_table_kormelin::registerExtensions(bool unregister) {
  // Only withdrawal happens here; a call with false does nothing, as the ZuvoVelostraSystem
  // constructor does the registering.
  if (unregister) kormelin::Serializer::unregisterHandler(getFileHandler());
}

static Libdastel_text_table_kormelinRegister __gLibdastel_text_table_kormelinRegister;

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const DastelText& text) {
  // The id passes through an unsigned int here and in the reader, so both use the same stream
  // operator whatever type uint32_t stands for on the platform.
  const unsigned int id = text.ulId;
  return op << id << text.strText;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, DastelText& text) {
  unsigned int id = 0;
  op >> id >> text.strText;
  text.ulId = id;
  return op;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const DefaultData& data) {
  const unsigned int id = data.ulId;
  return op << id << data.vValue;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, DefaultData& data) {
  unsigned int id = 0;
  op >> id;
  data.ulId = id;
  return op >> data.vValue;
}

bool DastelTextTable::_bDeserialize = false;

// A text of 5 bytes takes 6, the last for the terminator. With n 0 the text pointer is not read
// and the result is an empty string. Null comes back when memory runs out; releaseValue and
// copyValue both accept a string value that holds null.
char* DastelTextTable::copyText(const char* text, uint32_t n) {
  char* copy = new (std::nothrow) char[static_cast<size_t>(n) + 1];
  if (copy == nullptr) return nullptr;
  if (n != 0) std::memcpy(copy, text, n);
  copy[n] = '\0';
  return copy;
}

void DastelTextTable::releaseValue(Variant& value) {
  // For the other types the word is a number, and deleting it as a pointer would corrupt the heap.
  if (value.typeId != _sFontDef::kTYPE_STRING) return;
  delete[] value.uValue.s;
  // Cleared so that a second release finds nothing: the destructor runs the same releases again
  // after preDestroy.
  value.uValue.s = nullptr;
}

// The old content of dst is overwritten, not freed, so callers release it first or pass a fresh
// Variant. The plain assignment shares the pointer of src for a moment; the copy below then
// replaces it.
void DastelTextTable::copyValue(Variant& dst, const Variant& src) {
  dst = src;
  if (src.typeId == _sFontDef::kTYPE_STRING && src.uValue.s != nullptr) {
    dst.uValue.s = copyText(src.uValue.s, static_cast<uint32_t>(std::strlen(src.uValue.s)));
  }
}

DastelTextTable::~DastelTextTable() {
  // A table is released through its class (preDestroy first); these find nothing left then.
  _releaseMaps();
  _releaseStrings();
}

// Only the maps go. The value arrays they point to belong to whoever called setUserData. Deleting
// a null map is harmless, so this may run more than once.
void DastelTextTable::_releaseMaps() {
  delete _pUserData;
  delete _pUserDataNum;
  _pUserData = nullptr;
  _pUserDataNum = nullptr;
}

// The entries stay in the vector, and a string entry keeps its type with a null pointer until it
// is overwritten.
void DastelTextTable::_releaseStrings() {
  for (int32_t i = 0; i < _vecDefaultData._size; ++i) releaseValue(_vecDefaultData._pData[i].vValue);
}

bool DastelTextTable::postDeserialize(int version) {
  (void)version;
  _bDeserialize = true;
  // An existing map is kept with its entries. If an allocation fails the pointer stays null, and
  // setUserData then skips that map.
  if (_pUserData == nullptr) _pUserData = new (std::nothrow) UserDataMap;
  if (_pUserDataNum == nullptr) _pUserDataNum = new (std::nothrow) UserDataNumMap;
  return true;
}

void DastelTextTable::preDestroy() {
  // Each table's own maps: one made in code has none, whatever other tables were read.
  _releaseMaps();
  _releaseStrings();
}

void DastelTextTable::getDastelText(unsigned int index, DastelText& out) const {
  const DastelText& e = _vecText[static_cast<int32_t>(index)];
  out.ulId = e.ulId;
  out.strText = e.strText;
}

void DastelTextTable::setDastelText(unsigned int index, const DastelText& in) {
  DastelText& e = _vecText[static_cast<int32_t>(index)];
  e.ulId = in.ulId;
  e.strText = in.strText;
}

// A string in out is the table's own buffer. The caller must not release it, or the table would
// free it a second time.
void DastelTextTable::getDefaultData(int index, DefaultData& out) const { out = _vecDefaultData[index]; }

void DastelTextTable::setDefaultData(int index, const DefaultData& in) {
  DefaultData& e = _vecDefaultData[index];
  Variant value;
  copyValue(value, in.vValue);  // before the old string goes: in may be this very entry
  releaseValue(e.vValue);
  e.ulId = in.ulId;
  // The new buffer passes to the entry here; the local Variant frees nothing when it goes out of
  // scope.
  e.vValue = value;
}

_sFontDef::VariantTypeID DastelTextTable::getDefaultDataType(const char* name) {
  if (name == nullptr) return _sFontDef::kTYPE_MAX;
  if (std::strcmp(name, "int") == 0) return _sFontDef::kTYPE_SIGNED_INTEGER;
  if (std::strcmp(name, "uint") == 0) return _sFontDef::kTYPE_UNSIGNED_INTEGER;
  if (std::strcmp(name, "float") == 0) return _sFontDef::kTYPE_FLOAT;
  if (std::strcmp(name, "string") == 0) return _sFontDef::kTYPE_STRING;
  // The stream writer refuses this type, so an unknown name has to be caught before its type is
  // stored in an entry.
  return _sFontDef::kTYPE_MAX;
}

void DastelTextTable::setVectorSize(unsigned int n) {
  // Larger sizes would turn negative in the casts below: 2147483648 would become -2147483648.
  if (n > static_cast<unsigned int>(INT32_MAX)) return;
  kormelin::Vector<DastelText> resized;
  resized.setArraySize(static_cast<int32_t>(n));
  // The size is the only sign of a failed allocation. Nothing in the table has been touched yet,
  // so returning here loses nothing.
  if (resized._size != static_cast<int32_t>(n)) return;
  // Going from 5 entries to 3 keeps 3; going from 2 to 4 keeps 2 and leaves entries 2 and 3 as new
  // ones.
  const int32_t kept = std::min(resized._size, _vecText._size);
  for (int32_t i = 0; i < kept; ++i) {
    resized._pData[i].ulId = _vecText._pData[i].ulId;
    resized._pData[i].strText = _vecText._pData[i].strText;
  }
  // The table takes the new array and resized takes the old one, which goes with it on return.
  std::swap(resized._size, _vecText._size);
  std::swap(resized._pData, _vecText._pData);
}

void DastelTextTable::setDefaultDataVectorSize(unsigned int n) {
  if (n > static_cast<unsigned int>(INT32_MAX)) return;
  kormelin::Vector<DefaultData> resized;
  resized.setArraySize(static_cast<int32_t>(n));
  // This test has to come before any string is released, otherwise a failed resize would leave the
  // old entries without their texts.
  if (resized._size != static_cast<int32_t>(n)) return;
  const int32_t kept = std::min(resized._size, _vecDefaultData._size);
  // The kept entries move with their strings; the dropped ones release theirs.
  for (int32_t i = 0; i < kept; ++i) resized._pData[i] = _vecDefaultData._pData[i];
  // DefaultData has no destructor that frees its string, so dropped entries must be released by
  // hand. Going from 5 entries to 3 moves 0 to 2 by pointer and releases 3 and 4. For the same
  // reason the old array can go without harming the strings that moved.
  for (int32_t i = kept; i < _vecDefaultData._size; ++i) releaseValue(_vecDefaultData._pData[i].vValue);
  std::swap(resized._size, _vecDefaultData._size);
  std::swap(resized._pData, _vecDefaultData._pData);
}

// The pointer is filed as it is, not the values behind it, so the array must stay alive for as
// long as the map entry is used.
void DastelTextTable::setUserData(const _velkTrunkStatus* status, Variant* values, unsigned long count) {
  if (_pUserData != nullptr) _pUserData->emplace(status, values);  // an existing entry stays
  if (_pUserDataNum != nullptr) _pUserDataNum->emplace(status, count);
}

// ---- The default values' field ------------------------------------------------------------

void DastelTextTable::_vecDefaultDataField::registerKind() {
  kormelin::ArrayField<DefaultData>::registerClass();
  kormelin::PrimitiveField<DefaultData>::registerClass();
  kormelin::PrimitiveField<DastelText>::registerClass();
  kormelin::ArrayField<DastelText>::registerClass();
  kormelin::PrimitiveField<_sFontDef::Variant>::registerClass();
  kormelin::ArrayField<_sFontDef::Variant>::registerClass();
  kormelin::PrimitiveField<_sFontDef::VariantTypeID>::registerClass();
  kormelin::ArrayField<_sFontDef::VariantTypeID>::registerClass();
}

void DastelTextTable::_vecDefaultDataField::shallowCopy(kormelin::Object* dst, const kormelin::Object* src) const {
  // Without this test a table copied onto itself would free its strings before reading them.
  if (dst == src) return;
  auto* to = static_cast<DastelTextTable*>(dst);
  const auto* from = static_cast<const DastelTextTable*>(src);
  // Must come before the resize, which knows nothing of the buffers and would lose their pointers.
  to->_releaseStrings();
  to->_vecDefaultData.setArraySize(from->_vecDefaultData._size);
  for (int32_t i = 0; i < to->_vecDefaultData._size; ++i) {
    to->_vecDefaultData._pData[i].ulId = from->_vecDefaultData._pData[i].ulId;
    copyValue(to->_vecDefaultData._pData[i].vValue, from->_vecDefaultData._pData[i].vValue);
  }
}

// The records are plain values: a deep copy is the shallow one, each string its own.
void DastelTextTable::_vecDefaultDataField::deepCopy(kormelin::Object* dst, const kormelin::Object* src) const {
  shallowCopy(dst, src);
}

// Unlike setDefaultDataVectorSize, this frees the string of every entry, also of those below n. It
// suits a caller that fills the array anew afterwards.
void DastelTextTable::_vecDefaultDataField::setArraySize(kormelin::Object* obj, int n) const {
  auto* table = static_cast<DastelTextTable*>(obj);
  table->_releaseStrings();
  table->_vecDefaultData.setArraySize(n);
}

void DastelTextTable::_vecDefaultDataField::setByIndex(kormelin::Object* obj, int i, const DefaultData& value) const {
  auto* table = static_cast<DastelTextTable*>(obj);
  // setDefaultData checks no index, so the range is tested here, and an index outside it changes
  // nothing.
  if (i < 0 || i >= table->_vecDefaultData._size) return;
  table->setDefaultData(i, value);
}

}  // namespace dastel_text_table_kormelin

// These lines pair with the KORMELIN_EXTERN_FIELD_KINDS lines of the header; a type added there
// needs its line here too.
KORMELIN_FIELD_KINDS(dastel_text_table_kormelin::DastelText)
KORMELIN_FIELD_KINDS(dastel_text_table_kormelin::DefaultData)
KORMELIN_FIELD_KINDS(_sFontDef::Variant)
KORMELIN_FIELD_KINDS(_sFontDef::VariantTypeID)
KORMELIN_DEFINE_CLASS(dastel_text_table_kormelin, DastelTextTable, dastel_text_table_kormelin::Libdastel_text_table_kormelin)
