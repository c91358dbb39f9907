// kormelin::ObjectFieldAbstract: the field kind of a member that refers to one framework
// object. A stream stores the reference as a 16-bit object id; a strong member holds a
// reference count on its target, a weak one only points at it.
#pragma once

#include "kormelin/FieldObject.h"

namespace kormelin {

class ObjectFieldAbstract : public FieldObject {
  KORMELIN_CLASS(ObjectFieldAbstract, FieldObject)

public:
  // The class that targets must be of, or derive from.
  ClassObject* _pFieldClass = nullptr;

  ObjectFieldAbstract();
  ~ObjectFieldAbstract() override;

  // The field's postCreate, then no target class.
  void postCreate() override;
  int getStorageSize() const override { return 2; }

  virtual bool isStrongLink() const = 0;
  virtual Object* get(const Object* obj) const = 0;
  // Makes obj's member refer to target (null allowed).
  virtual void set(Object* obj, Object* target) const = 0;
  // The address of obj's reference slot, for a reader that fills it in later.
  virtual Object** getFieldPointer(Object* obj) const = 0;

  ClassObject* getFieldClass() const { return _pFieldClass; }
  bool isTypeSafe(const ClassObject* c) const;
  bool isTypeSafe(const Object* o) const;
};

}  // namespace kormelin
