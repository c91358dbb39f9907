// kormelin::PrimitiveFieldAbstract and kormelin::PrimitiveField<T>: the field kind of a member
// that holds one value. PrimitiveField<T> gives every member of type T its stream form
// (FieldType<T>) and a registered kind class, "kormelin::PrimitiveField<name of T>", below
// "kormelin::PrimitiveFieldAbstract"; each member's own field class derives from it and
// supplies the accessors.
#pragma once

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
