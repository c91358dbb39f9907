// The vertex arrays: sizing and copying a block of plain records, the field of the member
// "array", and the companions of the 113 classes. The base's registration record is defined
// first and then the formats' in table order, so that the framework's start (which runs the
// newest record first) registers S4x4 first and the base's record, last, finds it done.
#include "engine/database/zirn_vertex_array.h"

#include <cstring>

#include "platform/Platform.h"

namespace _sSerial {

namespace {

// A block for count elements of size bytes, or null: for a count that is not positive as a
// signed 32-bit number, for one whose block would not fit the 32-bit size of the heap, and
// when the heap is out. The product is taken in 64 bits, so it cannot wrap to a small block.
void* allocateBlock(uint32_t count, uint32_t size) {
  if (static_cast<int32_t>(count) <= 0) return nullptr;
  const uint64_t bytes = static_cast<uint64_t>(count) * size;
  if (bytes > UINT32_MAX) return nullptr;
  return zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes));
}

// Releases the block, then gives the vector count fresh elements, neither cleared nor
// constructed (the records are plain); a count that gets no block leaves it empty.
template <class V>
void resizeBlock(kormelin::Vector<V>& v, uint32_t count) {
  zuvo::Platform::raw_free(v._pData);
  v._pData = nullptr;
  v._size = 0;
  void* block = allocateBlock(count, V::kSize);
  if (block == nullptr) return;
  v._pData = static_cast<V*>(block);
  v._size = static_cast<int32_t>(count);
}

// Makes to a byte copy of from in a block of its own. The count is read before to changes;
// a copy onto itself changes nothing.
template <class V>
void copyBlock(kormelin::Vector<V>& to, const kormelin::Vector<V>& from) {
  if (&to == &from) return;
  const int32_t count = from._size;
  resizeBlock(to, static_cast<uint32_t>(count));
  if (to._size <= 0) return;
  std::memcpy(to._pData, from._pData, static_cast<size_t>(count) * V::kSize);
}

}  // namespace

_sVertexArray::~_sVertexArray() = default;

// ---------------------------------------------------------------------------------------------
// Every format

template <class SELF, class V>
_sVertexArrayOf<SELF, V>::~_sVertexArrayOf() {
  resizeBlock(array, 0);
}

template <class SELF, class V>
void* _sVertexArrayOf<SELF, V>::getBuffer() {
  return array._pData;
}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::setVertexNumber(unsigned long n) {
  resizeBlock(array, static_cast<uint32_t>(n));
}

template <class SELF, class V>
unsigned long _sVertexArrayOf<SELF, V>::getVertexNumber() const {
  return static_cast<uint32_t>(array._size);
}

// ---------------------------------------------------------------------------------------------
// The field "array"

namespace {

template <class SELF, class V>
kormelin::Vector<V>& member(kormelin::Object* obj) {
  return static_cast<_sVertexArrayOf<SELF, V>*>(obj)->array;
}

template <class SELF, class V>
const kormelin::Vector<V>& member(const kormelin::Object* obj) {
  return static_cast<const _sVertexArrayOf<SELF, V>*>(obj)->array;
}

}  // namespace

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::arrayField::postCreate() {
  kormelin::ArrayField<V>::postCreate();
  this->setFieldName(kMemberName);
  this->setTypeName("kormelin::Vector");
  this->setArgTypeName(V::kName);
}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::arrayField::cultivate(kormelin::Object*) const {}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::arrayField::uncultivate(kormelin::Object*) const {}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::arrayField::shallowCopy(kormelin::Object* dst, const kormelin::Object* src) const {
  copyBlock(member<SELF, V>(dst), member<SELF, V>(src));
}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::arrayField::deepCopy(kormelin::Object* dst, const kormelin::Object* src) const {
  copyBlock(member<SELF, V>(dst), member<SELF, V>(src));
}

template <class SELF, class V>
int _sVertexArrayOf<SELF, V>::arrayField::getArraySize(const kormelin::Object* obj) const {
  return member<SELF, V>(obj)._size;
}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::arrayField::setArraySize(kormelin::Object* obj, int n) const {
  resizeBlock(member<SELF, V>(obj), static_cast<uint32_t>(n));
}

template <class SELF, class V>
const V& _sVertexArrayOf<SELF, V>::arrayField::getByIndex(const kormelin::Object* obj, int i) const {
  return member<SELF, V>(obj)._pData[i];
}

template <class SELF, class V>
V& _sVertexArrayOf<SELF, V>::arrayField::getByIndex(kormelin::Object* obj, int i) const {
  return member<SELF, V>(obj)._pData[i];
}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::arrayField::setByIndex(kormelin::Object* obj, int i, const V& value) const {
  kormelin::Vector<V>& v = member<SELF, V>(obj);
  if (i < 0 || i >= v._size) return;
  v._pData[i] = value;
}

}  // namespace _sSerial

// ---------------------------------------------------------------------------------------------
// The companions, base first, then the formats in table order.

KORMELIN_DEFINE_ABSTRACT_CLASS(_sSerial, _sVertexArray, _sSerial::Lib_sSerial)

#define ZIRN_VERTEX_ARRAY_DEFINE_(code, ...)                                                      \
  template class _sSerial::_sVertexArrayOf<_sSerial::_sVertexArray##code, _sSerial::_sVertex##code>; \
  template class kormelin::MemberFieldClass<_sSerial::_sVertexArray##code::arrayField>;           \
  KORMELIN_DEFINE_CLASS(_sSerial, _sVertexArray##code, _sSerial::Lib_sSerial)
ZIRN_VERTEX_FORMATS(ZIRN_VERTEX_ARRAY_DEFINE_)
#undef ZIRN_VERTEX_ARRAY_DEFINE_
