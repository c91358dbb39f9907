// kormelin::ArrayFieldAbstract and kormelin::ArrayField<T>: the field kind of a member that
// holds an array of values (a kormelin::Vector<T>, or storage of the class's own). The stream
// frames the whole array (storage size 0), writes the element count and then each element
// through dumpByIndex; ArrayField<T> gives the elements their stream form and a registered
// kind class, "kormelin::ArrayField<name of T>", below "kormelin::ArrayFieldAbstract".
#pragma once

#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/FieldType.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/ValueKind.h"

namespace kormelin {

class PrimitiveOperator;

class ArrayFieldAbstract : public FieldObject {
  KORMELIN_CLASS(ArrayFieldAbstract, FieldObject)

public:
  char* _pArgTypeName = nullptr;

  ArrayFieldAbstract();
  ~ArrayFieldAbstract() override;

  // The field's postCreate, then no element type name.
  void postCreate() override;
  // Frees the element type name, then the field's preDestroy.
  void preDestroy() override;
  int getStorageSize() const override { return 0; }

  virtual int getPrimitiveSize() const = 0;
  virtual int getArraySize(const Object* obj) const = 0;
  // n default elements; the old contents are not kept.
  virtual void setArraySize(Object* obj, int n) const = 0;
  virtual bool dumpByIndex(const Object* obj, int i, PrimitiveOperator& op) const = 0;
  virtual bool restoreByIndex(Object* obj, int i, PrimitiveOperator& op) const = 0;

  // Keeps the text after the last ':' ("kormelin::String" is stored as "String").
  void setArgTypeName(const char* name);
  const char* getArgTypeName() const { return _pArgTypeName; }
};

// The holder of the class object of ArrayField<T>.
template <class T>
struct ArrayField_ {
  static inline ClassObject* __pClassObject = nullptr;
};

template <class T>
class ArrayFieldClass;

template <class T>
class ArrayField : public ArrayFieldAbstract {
public:
  using Element = T;

  int getPrimitiveSize() const override { return FieldType<T>::kPrimitiveSize; }

  bool dumpByIndex(const Object* obj, int i, PrimitiveOperator& op) const override {
    FieldType<T>::write(op, getByIndex(obj, i));
    return op.getError() == 0;
  }

  bool restoreByIndex(Object* obj, int i, PrimitiveOperator& op) const override {
    FieldType<T>::read(op, getByIndex(obj, i));
    return op.getError() == 0;
  }

  virtual const T& getByIndex(const Object* obj, int i) const = 0;
  virtual T& getByIndex(Object* obj, int i) const = 0;
  virtual void setByIndex(Object* obj, int i, const T& value) const = 0;

  using ThisKind = ValueKind<ArrayField, ArrayField_<T>, ArrayFieldAbstract>;

  // Registers the kind once (its parent kind first); gives its class object.
  static ClassObject* registerClass() { return ThisKind::template registerClass<ArrayFieldClass<T>>(); }
  // Null before registerClass.
  static ClassObject* getClassObject() { return ArrayField_<T>::__pClassObject; }
  // Forgets the class object without destroying it.
  static void unregisterClass() { ArrayField_<T>::__pClassObject = nullptr; }
  static ArrayField* dynamicCast(Object* obj) { return ThisKind::dynamicCast(obj); }
  static const ArrayField* dynamicCast(const Object* obj) { return ThisKind::dynamicCast(obj); }
};

// The class object of the kind ArrayField<T>: abstract, never instantiated.
template <class T>
class ArrayFieldClass : public ValueKindClass<ArrayField<T>, ArrayField_<T>> {
public:
  ArrayFieldClass()
      : ValueKindClass<ArrayField<T>, ArrayField_<T>>("kormelin::ArrayField", FieldType<T>::kName,
                                                      &FieldType<T>::getLibrary) {}
};

}  // namespace kormelin
