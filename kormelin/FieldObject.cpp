// kormelin::FieldObject: names, the owner link and the layer steps of every field.
#include "kormelin/FieldObject.h"

#include <cstring>

#include "kormelin/ClassObject.h"
#include "kormelin/Libkormelin.h"

KORMELIN_DEFINE_CLASS(kormelin, FieldObject, kormelin::Libkormelin)

namespace kormelin {

FieldObject::FieldObject() { cultivateLayer(__pClassObject, this); }

FieldObject::~FieldObject() {
  uncultivateLayer(__pClassObject, this);
  // preDestroy has normally freed them; a field deleted without it must not leak them.
  raw_free(_pFieldName);
  raw_free(_pTypeName);
}

void FieldObject::postCreate() {
  raw_free(_pFieldName);
  raw_free(_pTypeName);
  _pFieldName = nullptr;
  _pTypeName = nullptr;
  _pOwnerClass = nullptr;
  _pNextField = nullptr;
}

void FieldObject::preDestroy() {
  if (_pOwnerClass != nullptr) _pOwnerClass->unregisterField(this);
  raw_free(_pFieldName);
  raw_free(_pTypeName);
  _pFieldName = nullptr;
  _pTypeName = nullptr;
}

void FieldObject::setFieldName(const char* name) {
  raw_free(_pFieldName);
  _pFieldName = copyName(name);
}

void FieldObject::setTypeName(const char* name) {
  raw_free(_pTypeName);
  _pTypeName = copyName(shortName(name));
}

char* FieldObject::copyName(const char* name) {
  if (name == nullptr) return nullptr;
  const size_t length = std::strlen(name);
  if (length >= UINT32_MAX) return nullptr;
  char* copy = static_cast<char*>(raw_malloc(static_cast<unsigned>(length + 1)));
  if (copy != nullptr) std::memcpy(copy, name, length + 1);
  return copy;
}

const char* FieldObject::shortName(const char* name) {
  if (name == nullptr) return nullptr;
  const char* colon = std::strrchr(name, ':');
  return colon != nullptr ? colon + 1 : name;
}

void FieldObject::cultivateLayer(const ClassObject* c, Object* obj) {
  if (ClassObject::isUsable(c)) c->cultivate(obj);
}

void FieldObject::uncultivateLayer(const ClassObject* c, Object* obj) {
  if (ClassObject::isUsable(c)) c->uncultivate(obj);
}

}  // namespace kormelin
