// The bodies of _sSerial::_sVertexArrayOf<SELF, V>, the one implementation of every vertex
// array: the engine's 112 formats compile them once in zirn_vertex_array.cpp, and a vertex
// record declared outside the family (the game's outline vertices) compiles them for its own
// array class in its unit. V needs kSize, kName and the field kinds of
// kormelin::FieldType<V>.
#pragma once

#include <cstring>

#include "engine/database/zirn_vertex_array.h"
#include "platform/Platform.h"

namespace _sSerial {

namespace vertex_array_detail {

// A block for count elements of size bytes, or null: for a count that is not positive as a
// signed 32-bit number, for one whose block would not fit the 32-bit size of the heap, and
// when the heap is out. The product is taken in 64 bits, so it cannot wrap to a small block.
inline void* allocateBlock(uint32_t count, uint32_t size) {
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

template <class SELF, class V>
kormelin::Vector<V>& vertexArrayMember(kormelin::Object* obj) {
  return static_cast<_sVertexArrayOf<SELF, V>*>(obj)->array;
}

template <class SELF, class V>
const kormelin::Vector<V>& vertexArrayMember(const kormelin::Object* obj) {
  return static_cast<const _sVertexArrayOf<SELF, V>*>(obj)->array;
}

}  // namespace vertex_array_detail

// ---------------------------------------------------------------------------------------------
// Every format

template <class SELF, class V>
_sVertexArrayOf<SELF, V>::~_sVertexArrayOf() {
  vertex_array_detail::resizeBlock(array, 0);
}

template <class SELF, class V>
void* _sVertexArrayOf<SELF, V>::getBuffer() {
  return array._pData;
}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::setVertexNumber(unsigned long n) {
  vertex_array_detail::resizeBlock(array, static_cast<uint32_t>(n));
}

template <class SELF, class V>
unsigned long _sVertexArrayOf<SELF, V>::getVertexNumber() const {
  return static_cast<uint32_t>(array._size);
}

// ---------------------------------------------------------------------------------------------
// The field "array"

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
  vertex_array_detail::copyBlock(vertex_array_detail::vertexArrayMember<SELF, V>(dst),
                                 vertex_array_detail::vertexArrayMember<SELF, V>(src));
}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::arrayField::deepCopy(kormelin::Object* dst, const kormelin::Object* src) const {
  vertex_array_detail::copyBlock(vertex_array_detail::vertexArrayMember<SELF, V>(dst),
                                 vertex_array_detail::vertexArrayMember<SELF, V>(src));
}

template <class SELF, class V>
int _sVertexArrayOf<SELF, V>::arrayField::getArraySize(const kormelin::Object* obj) const {
  return vertex_array_detail::vertexArrayMember<SELF, V>(obj)._size;
}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::arrayField::setArraySize(kormelin::Object* obj, int n) const {
  vertex_array_detail::resizeBlock(vertex_array_detail::vertexArrayMember<SELF, V>(obj), static_cast<uint32_t>(n));
}

template <class SELF, class V>
const V& _sVertexArrayOf<SELF, V>::arrayField::getByIndex(const kormelin::Object* obj, int i) const {
  return vertex_array_detail::vertexArrayMember<SELF, V>(obj)._pData[i];
}

template <class SELF, class V>
V& _sVertexArrayOf<SELF, V>::arrayField::getByIndex(kormelin::Object* obj, int i) const {
  return vertex_array_detail::vertexArrayMember<SELF, V>(obj)._pData[i];
}

template <class SELF, class V>
void _sVertexArrayOf<SELF, V>::arrayField::setByIndex(kormelin::Object* obj, int i, const V& value) const {
  kormelin::Vector<V>& v = vertex_array_detail::vertexArrayMember<SELF, V>(obj);
  if (i < 0 || i >= v._size) return;
  v._pData[i] = value;
}

}  // namespace _sSerial

