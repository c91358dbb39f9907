// kormelin::ValueKind and kormelin::ValueKindClass: what the two typed value kinds,
// PrimitiveField<T> and ArrayField<T>, share, written once. A typed kind has one class object,
// kept in the static pointer of a small holder template (PrimitiveField_<T>, ArrayField_<T>);
// it is abstract, named after the value type, owned by the type's library and registered once
// below the kind's abstract parent (PrimitiveFieldAbstract, ArrayFieldAbstract).
#pragma once

#include "kormelin/ClassObject.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectSystem.h"

namespace kormelin {

class LibraryBase;

// The static side of the typed kind KIND, whose class object HOLDER keeps and whose parent
// kind is PARENT.
template <class KIND, class HOLDER, class PARENT>
struct ValueKind {
  // The object itself when it is of the kind's class or a class below it, else null.
  static KIND* dynamicCast(Object* obj) {
    const ClassObject* c = HOLDER::__pClassObject;
    return obj != nullptr && ClassObject::isUsable(c) && obj->isKindOf(c) ? static_cast<KIND*>(obj) : nullptr;
  }

  static const KIND* dynamicCast(const Object* obj) {
    const ClassObject* c = HOLDER::__pClassObject;
    return obj != nullptr && ClassObject::isUsable(c) && obj->isKindOf(c) ? static_cast<const KIND*>(obj) : nullptr;
  }

  // The parent kind first; then, once, the class object CLASS is made, stored and entered
  // under the parent. Gives the kind's class object.
  template <class CLASS>
  static ClassObject* registerClass() {
    PARENT::registerClass();
    if (HOLDER::__pClassObject != nullptr) return HOLDER::__pClassObject;
    ObjectSystem* system = Object::getObjectSystem();
    if (system == nullptr) return nullptr;
    ClassObject* c = new CLASS;
    if (c == nullptr) return nullptr;
    HOLDER::__pClassObject = c;
    ClassObject* parent = PARENT::__pClassObject;
    system->registerClass(c, ClassObject::isUsable(parent) ? parent : nullptr);
    return c;
  }
};

// The class object of the typed kind KIND: abstract, never instantiated; its casts are the
// kind's, and its destructor clears the holder's pointer.
template <class KIND, class HOLDER>
class ValueKindClass : public ClassObject {
public:
  // Named "<templateName><argumentName>", owned by the library that library() gives.
  ValueKindClass(const char* templateName, const char* argumentName, LibraryBase* (*library)()) {
    setTemplateClassName(templateName, argumentName);
    _pOwnerLibrary = library();
  }

  bool isConcrete() const override { return false; }
  Object* dynamicCast(Object* obj) const override { return KIND::dynamicCast(obj); }
  const Object* dynamicCast(const Object* obj) const override { return KIND::dynamicCast(obj); }
  Object* _create() const override { return nullptr; }
  Object* _create(const char*, int) const override { return nullptr; }
  void destroy(Object*) const override {}

  ~ValueKindClass() override {
    if (HOLDER::__pClassObject == this) HOLDER::__pClassObject = nullptr;
  }
};

}  // namespace kormelin
