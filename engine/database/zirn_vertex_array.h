// The vertex arrays: one serialisable class per vertex element format, _sSerial::_sVertexArrayPNCT
// and so on, each holding the vertices of one piece of geometry as a count and one packed
// block of its format's records. The block lies exactly as a GL vertex buffer wants it (the
// element size is the stride), so code that does not know the format reaches it through the
// abstract _sSerial::_sVertexArray: getBuffer, getVertexNumber, setVertexNumber.
//
// The family is generated from ZIRN_VERTEX_FORMATS (engine/scene/zirn_vertex.h): the storage,
// the three operations and the streamed member "array" are written once, in _sVertexArrayOf,
// and every format class is that template under its own name. A format's companions are the
// framework's (kormelin/ClassObjectOf.h): _sVertexArrayPNCT::__pClassObject, the class object
// class _sVertexArrayPNCTClass, the registration record _sVertexArrayPNCTRegister with its
// static __g_sVertexArrayPNCTRegister; the member's field class is _sVertexArrayPNCT::arrayField
// and its class object _sVertexArrayPNCT::arrayFieldClass, named "_sSerial::arrayField" for
// every format (reach it through the field or getClassObject, never by name).
//
// Create a vertex array through its class object, size it, write the elements through
// getBuffer:
//
//   auto* v = static_cast<_sSerial::_sVertexArrayPNCT*>(_sSerial::_sVertexArrayPNCT::getClassObject()->_create());
//   v->setVertexNumber(n);
//   auto* e = static_cast<_sSerial::_sVertexPNCT*>(v->getBuffer());   // n elements, not cleared
//
// Sizing keeps nothing and clears nothing: the old block goes, a new one of count × element
// size bytes comes (16-byte aligned, from the platform heap). A count that is negative as a
// signed 32-bit number, a block that would not fit 32 bits, or a heap that is out leave the
// array empty (count 0, no block).
#pragma once

#include <cstdint>

#include "engine/scene/Lib_sSerial.h"
#include "engine/scene/zirn_vertex.h"
#include "kormelin/ArrayField.h"
#include "kormelin/ClassObjectOf.h"
#include "kormelin/MemberField.h"
#include "kormelin/Object.h"
#include "kormelin/Vector.h"

namespace _sSerial {

// The base of every vertex array: no member, no instances of its own.
class _sVertexArray : public kormelin::Object {
  KORMELIN_CLASS(_sVertexArray, kormelin::Object)

public:
  ~_sVertexArray() override;

  // The first element; null when the array has no block. Count × element size bytes may be
  // read and written through it.
  virtual void* getBuffer() = 0;
  // Gives the array n elements with undefined contents; n is taken as 32 bits.
  virtual void setVertexNumber(unsigned long n) = 0;
  // The vertex count.
  virtual unsigned long getVertexNumber() const = 0;
};

// What every format is, written once: SELF is the format class, V its element record.
template <class SELF, class V>
class _sVertexArrayOf : public _sVertexArray {
public:
  using Element = V;

  // The count and the block; nothing else of the object is streamed.
  kormelin::Vector<V> array;

  ~_sVertexArrayOf() override;

  void* getBuffer() override;
  void setVertexNumber(unsigned long n) override;
  unsigned long getVertexNumber() const override;

  // The field of the member "array". It keeps nothing of any vertex array: each operation
  // works on the array it is given, which is one of this format. Sizing and copies follow
  // the array's own rules (one allocation, no clearing, no carrying over); elements are
  // streamed one by one through the element kind's dumpByIndex and restoreByIndex.
  class arrayField final : public kormelin::MemberFieldBase<arrayField, kormelin::ArrayField<V>> {
  public:
    using Owner = SELF;
    static constexpr const char* kMemberName = "array";
    static constexpr int kRequirement = 0;

    // Named "array", of type "Vector" with elements "_sVertex<fmt>".
    void postCreate() override;
    // A vertex array's members are made by its constructor and released by its destructor.
    void cultivate(kormelin::Object* obj) const override;
    void uncultivate(kormelin::Object* obj) const override;
    // Both copies give the destination a block of its own, byte-equal to the source's.
    void shallowCopy(kormelin::Object* dst, const kormelin::Object* src) const override;
    void deepCopy(kormelin::Object* dst, const kormelin::Object* src) const override;
    int getArraySize(const kormelin::Object* obj) const override;
    // The same as setVertexNumber(n) on obj.
    void setArraySize(kormelin::Object* obj, int n) const override;
    // Element i, with no test of i (the framework's loops stay below the count).
    const V& getByIndex(const kormelin::Object* obj, int i) const override;
    V& getByIndex(kormelin::Object* obj, int i) const override;
    // Copies value into element i; an index outside the array changes nothing.
    void setByIndex(kormelin::Object* obj, int i, const V& value) const override;
  };
  using arrayFieldClass = kormelin::MemberFieldClass<arrayField>;
};

// The 112 format classes, compiled once in zirn_vertex_array.cpp.
#define ZIRN_VERTEX_ARRAY_DECLARE_(code, ...)                                                          \
  class _sVertexArray##code;                                                                           \
  extern template class _sVertexArrayOf<_sVertexArray##code, _sVertex##code>;                          \
  class _sVertexArray##code final : public _sVertexArrayOf<_sVertexArray##code, _sVertex##code> {      \
    KORMELIN_CLASS(_sVertexArray##code, _sVertexArray)                                                 \
    KORMELIN_FIELDS((FIELD, array))                                                                    \
  };
ZIRN_VERTEX_FORMATS(ZIRN_VERTEX_ARRAY_DECLARE_)
#undef ZIRN_VERTEX_ARRAY_DECLARE_

}  // namespace _sSerial

#define ZIRN_VERTEX_ARRAY_EXTERN_FIELD_CLASS_(code, ...) \
  extern template class kormelin::MemberFieldClass<_sSerial::_sVertexArray##code::arrayField>;
ZIRN_VERTEX_FORMATS(ZIRN_VERTEX_ARRAY_EXTERN_FIELD_CLASS_)
#undef ZIRN_VERTEX_ARRAY_EXTERN_FIELD_CLASS_
