// kormelin::ObjectFieldAbstract: the registered base of the reference field kinds.
#include "kormelin/ObjectField.h"

#include "kormelin/Libkormelin.h"

KORMELIN_DEFINE_CLASS(kormelin, ObjectFieldAbstract, kormelin::Libkormelin)

namespace kormelin {

ObjectFieldAbstract::ObjectFieldAbstract() { cultivateLayer(__pClassObject, this); }

ObjectFieldAbstract::~ObjectFieldAbstract() { uncultivateLayer(__pClassObject, this); }

void ObjectFieldAbstract::postCreate() {
  FieldObject::postCreate();
  _pFieldClass = nullptr;
}

bool ObjectFieldAbstract::isTypeSafe(const ClassObject* c) const {
  return c != nullptr && ClassObject::isUsable(_pFieldClass) && c->isSubClassOf(_pFieldClass);
}

bool ObjectFieldAbstract::isTypeSafe(const Object* o) const { return o != nullptr && isTypeSafe(o->_pRTTI); }

}  // namespace kormelin
