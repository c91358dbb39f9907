// kormelin::FieldObject: the description of one member of a serialisable class: its name and
// type name, the class that declares it, and the operations that need the member's real type
// (making, releasing and copying it inside an object). A class's fields form a singly linked
// list in stream order. The four kinds (value, value array, reference, reference array)
// derive from it.
#pragma once

#include "kormelin/ClassObjectOf.h"
#include "kormelin/Object.h"

namespace kormelin {

class ClassObject;

class FieldObject : public Object {
  KORMELIN_CLASS(FieldObject, Object)

public:
  char* _pFieldName = nullptr;
  char* _pTypeName = nullptr;
  ClassObject* _pOwnerClass = nullptr;
  FieldObject* _pNextField = nullptr;

  // The FieldObject layer of a new field: count 1, no class, this layer cultivated.
  FieldObject();

  // Clears the names, the owner and the next link.
  void postCreate() override;
  // Leaves the owner's list (when it has an owner), then frees the names.
  void preDestroy() override;
  ~FieldObject() override;

  // Non-zero when the member is required in a stream.
  virtual int getFieldRequirement() const = 0;
  // The bytes one value takes in a binary stream; 0 when values have no fixed size.
  virtual int getStorageSize() const = 0;
  virtual void cultivate(Object* obj) const = 0;
  virtual void uncultivate(Object* obj) const = 0;
  virtual void shallowCopy(Object* dst, const Object* src) const = 0;
  virtual void deepCopy(Object* dst, const Object* src) const = 0;

  void setFieldName(const char* name);
  // Keeps the text after the last ':' ("kormelin::Vector" is stored as "Vector").
  void setTypeName(const char* name);

  const char* getFieldName() const { return _pFieldName; }
  const char* getTypeName() const { return _pTypeName; }
  ClassObject* getOwnerClass() const { return _pOwnerClass; }
  FieldObject* getNextField() const { return _pNextField; }

  // Platform-heap copies of names, shared by the kinds.
  static char* copyName(const char* name);
  // The text after the last ':' of name.
  static const char* shortName(const char* name);
  // Runs c's cultivate or uncultivate when c names a usable class object.
  static void cultivateLayer(const ClassObject* c, Object* obj);
  static void uncultivateLayer(const ClassObject* c, Object* obj);
};

}  // namespace kormelin
