// kormelin::ObjectArrayFieldAbstract: the registered base of the reference-array field kinds.
#include "kormelin/ObjectArrayField.h"

#include "kormelin/Libkormelin.h"

// Manages what describes the elements of a reference array: an owned copy of the element class's
// name, and the class pointer that both type checks use. Those checks answer false for a null
// argument and while no usable element class is set.
KORMELIN_DEFINE_CLASS(kormelin, ObjectArrayFieldAbstract, kormelin::Libkormelin)

namespace kormelin {

ObjectArrayFieldAbstract::ObjectArrayFieldAbstract() { cultivateLayer(__pClassObject, this); }

ObjectArrayFieldAbstract::~ObjectArrayFieldAbstract() {
  uncultivateLayer(__pClassObject, this);
  raw_free(_pArgTypeName);  // normally freed by preDestroy already
}

void ObjectArrayFieldAbstract::postCreate() {
  FieldObject::postCreate();
  raw_free(_pArgTypeName);
  _pArgTypeName = nullptr;
  _pArgClass = nullptr;
}

void ObjectArrayFieldAbstract::preDestroy() {
  raw_free(_pArgTypeName);
  // Nulled because the destructor frees the same pointer again, and a later setArgTypeName would
  // free it too.
  _pArgTypeName = nullptr;
  FieldObject::preDestroy();
}

void ObjectArrayFieldAbstract::setArgTypeName(const char* name) {
  raw_free(_pArgTypeName);
  _pArgTypeName = copyName(name);
}

bool ObjectArrayFieldAbstract::isTypeSafe(const ClassObject* c) const {
  return c != nullptr && ClassObject::isUsable(_pArgClass) && c->isSubClassOf(_pArgClass);
}

bool ObjectArrayFieldAbstract::isTypeSafe(const Object* o) const { return o != nullptr && isTypeSafe(o->_pRTTI); }

}  // namespace kormelin
