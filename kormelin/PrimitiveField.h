// kormelin::PrimitiveFieldAbstract and kormelin::PrimitiveField<T>: the field kind of a member
// that holds one value. PrimitiveField<T> gives every member of type T its stream form
// (FieldType<T>) and a registered kind class, "kormelin::PrimitiveField<name of T>", below
// "kormelin::PrimitiveFieldAbstract"; each member's own field class derives from it and
// supplies the accessors.
#pragma once

#include <cstdint>
#include <type_traits>

#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/FieldType.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/ValueKind.h"

namespace kormelin {

class PrimitiveOperator;

class PrimitiveFieldAbstract : public FieldObject {
  KORMELIN_CLASS(PrimitiveFieldAbstract, FieldObject)

public:
  // The layers of a new value field: FieldObject's, then this kind's.
  PrimitiveFieldAbstract();
  ~PrimitiveFieldAbstract() override;

  // Writes the member of obj; true while the operator reports no error.
  virtual bool dump(const Object* obj, PrimitiveOperator& op) const = 0;
  // Reads the member of obj; false when reading failed.
  virtual bool restore(Object* obj, PrimitiveOperator& op) const = 0;
  // The member's plain form (PrimitiveOperator::PLAIN_FORM): a member of a plain form may be
  // read and written straight from and into the bytes of a stream in memory, without the
  // calls of restore and dump, to the same values and the same bytes. kPLAIN_NONE where
  // restore and dump are the only way.
  virtual int32_t getPlainForm() const { return PrimitiveOperator::kPLAIN_NONE; }
  // The member of obj itself, of the type its plain form names; null for kPLAIN_NONE.
  virtual void* getPlainValue(Object* obj) const {
    (void)obj;
    return nullptr;
  }
  virtual const void* getPlainValue(const Object* obj) const {
    (void)obj;
    return nullptr;
  }

  // The plain form of a member of type T, as FieldType<T> stores it.
  template <class T>
  static constexpr int32_t plainFormOf() {
    using P = PrimitiveOperator;
    if constexpr (std::is_same_v<T, bool>) {
      return P::kPLAIN_BOOL;
    } else if constexpr (std::is_same_v<T, unsigned char> || std::is_same_v<T, signed char>) {
      return P::kPLAIN_8;
    } else if constexpr (std::is_same_v<T, unsigned short> || std::is_same_v<T, short>) {
      return P::kPLAIN_16;
    } else if constexpr (std::is_same_v<T, unsigned int> || std::is_same_v<T, int> || std::is_same_v<T, float>) {
      return P::kPLAIN_32;
    } else if constexpr (std::is_same_v<T, long>) {
      return P::kPLAIN_LONG;
    } else if constexpr (std::is_same_v<T, unsigned long>) {
      return P::kPLAIN_ULONG;
    } else if constexpr (std::is_same_v<T, String>) {
      return P::kPLAIN_STRING;
    } else {
      return P::kPLAIN_NONE;
    }
  }
};

// The holder of the class object of PrimitiveField<T>.
template <class T>
struct PrimitiveField_ {
  static inline ClassObject* __pClassObject = nullptr;
};

template <class T>
class PrimitiveFieldClass;

template <class T>
class PrimitiveField : public PrimitiveFieldAbstract {
public:
  using Value = T;

  int getStorageSize() const override { return FieldType<T>::kStoredSize; }

  bool dump(const Object* obj, PrimitiveOperator& op) const override {
    FieldType<T>::write(op, get(obj));
    return op.getError() == 0;
  }

  bool restore(Object* obj, PrimitiveOperator& op) const override {
    FieldType<T>::read(op, get(obj));
    return op.getError() == 0;
  }

  virtual const T& get(const Object* obj) const = 0;
  virtual T& get(Object* obj) const = 0;
  virtual void set(Object* obj, const T& value) const = 0;

  using ThisKind = ValueKind<PrimitiveField, PrimitiveField_<T>, PrimitiveFieldAbstract>;

  // Registers the kind once (its parent kind first); gives its class object.
  static ClassObject* registerClass() { return ThisKind::template registerClass<PrimitiveFieldClass<T>>(); }
  // Null before registerClass.
  static ClassObject* getClassObject() { return PrimitiveField_<T>::__pClassObject; }
  // Forgets the class object without destroying it.
  static void unregisterClass() { PrimitiveField_<T>::__pClassObject = nullptr; }
  static PrimitiveField* dynamicCast(Object* obj) { return ThisKind::dynamicCast(obj); }
  static const PrimitiveField* dynamicCast(const Object* obj) { return ThisKind::dynamicCast(obj); }
};

// The class object of the kind PrimitiveField<T>: abstract, never instantiated.
template <class T>
class PrimitiveFieldClass : public ValueKindClass<PrimitiveField<T>, PrimitiveField_<T>> {
public:
  PrimitiveFieldClass()
      : ValueKindClass<PrimitiveField<T>, PrimitiveField_<T>>("kormelin::PrimitiveField", FieldType<T>::kName,
                                                              &FieldType<T>::getLibrary) {}
};

}  // namespace kormelin
