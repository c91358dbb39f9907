// kormelin::ObjectArrayFieldAbstract: the field kind of a member that holds an array of
// references (a kormelin::ObjectVector). The stream frames the array, writes the count and
// then one object id per element.
#pragma once

#include "kormelin/FieldObject.h"

namespace kormelin {

class ObjectArrayFieldAbstract : public FieldObject {
  KORMELIN_CLASS(ObjectArrayFieldAbstract, FieldObject)

public:
  char* _pArgTypeName = nullptr;     // the element class's name, kept whole
  ClassObject* _pArgClass = nullptr;  // the class that elements must be of, or derive from

  ObjectArrayFieldAbstract();
  ~ObjectArrayFieldAbstract() override;

  // The field's postCreate, then no element class name and no element class.
  void postCreate() override;
  // Frees the element class name, then the field's preDestroy.
  void preDestroy() override;
  int getStorageSize() const override { return 0; }

  virtual bool isStrongLink() const = 0;
  virtual Object* getByIndex(Object* obj, int i) const = 0;
  virtual const Object* getByIndex(const Object* obj, int i) const = 0;
  virtual void setByIndex(Object* obj, int i, Object* target) const = 0;
  virtual int getArraySize(const Object* obj) const = 0;
  // n null elements; the old elements are released.
  virtual void setArraySize(Object* obj, int n) const = 0;
  virtual Object** getFieldPointerByIndex(Object* obj, int i) const = 0;

  void setArgTypeName(const char* name);
  const char* getArgTypeName() const { return _pArgTypeName; }
  ClassObject* getArgClass() const { return _pArgClass; }
  bool isTypeSafe(const ClassObject* c) const;
  bool isTypeSafe(const Object* o) const;
};

}  // namespace kormelin
