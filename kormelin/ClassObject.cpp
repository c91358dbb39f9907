// kormelin::ClassObject: naming, the class tree, the field list, layered creation and
// copying of instances.
#include "kormelin/ClassObject.h"

#include <cstdio>
#include <cstring>

#include "kormelin/FieldObject.h"
#include "kormelin/Libkormelin.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectSystem.h"

namespace kormelin {

namespace {

// A platform-heap copy of text, or null for null text (or an exhausted heap).
char* copyText(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  if (length >= UINT32_MAX) return nullptr;
  char* copy = static_cast<char*>(Platform::raw_malloc(static_cast<unsigned>(length + 1)));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

ClassObject::ClassObject() : _pName(copyText("kormelin::Object")), _pOwnerLibrary(Libkormelin::getLibrary()) {}

ClassObject::~ClassObject() {
  // The teardown detaches a class before deleting it; a class object deleted directly must
  // not leave the registry keyed on its freed name, nor its parent, subclasses or fields
  // pointing at it.
  if (ObjectSystem* system = Object::getObjectSystem()) system->forgetClass(this);
  if (_pSuperClass != nullptr) dissociateClass(_pSuperClass, this);
  while (ClassObject* sub = _pSubClass) {
    _pSubClass = sub->_pSibling;
    sub->_pSuperClass = nullptr;
    sub->_pSibling = nullptr;
  }
  while (FieldObject* f = _pFieldList) {
    _pFieldList = f->_pNextField;
    f->_pOwnerClass = nullptr;
    f->_pNextField = nullptr;
  }
  raw_free(_pName);
  _pName = nullptr;
  // Only the root's own class object may clear the root's pointer: any other class object
  // going away (a duplicate, a field class) must leave the root registered.
  if (Object::__pClassObject == this) Object::unregisterClass();
}

void* ClassObject::operator new(std::size_t size) noexcept {
  if (size > UINT32_MAX) return nullptr;
  return raw_malloc(static_cast<unsigned>(size));
}

void ClassObject::operator delete(void* block) noexcept { raw_free(block); }

int ClassObject::getClassRequirement() const { return 1; }

bool ClassObject::isConcrete() const { return true; }

Object* ClassObject::dynamicCast(Object* obj) const { return obj; }

const Object* ClassObject::dynamicCast(const Object* obj) const { return obj; }

Object* ClassObject::_create() const {
  Object* obj = new Object;
  if (obj == nullptr) return nullptr;
  setRTTI(obj);
  return obj;
}

Object* ClassObject::_create(const char*, int) const { return _create(); }

void ClassObject::destroy(Object* obj) const {
  if (obj == nullptr) return;
  obj->preDestroy();
  delete obj;
}

void ClassObject::cultivate(Object* obj) const {
  for (const FieldObject* f = _pFieldList; f != nullptr; f = f->_pNextField) f->cultivate(obj);
}

void ClassObject::uncultivate(Object* obj) const {
  for (const FieldObject* f = _pFieldList; f != nullptr; f = f->_pNextField) f->uncultivate(obj);
}

void ClassObject::registerFields() {}

void ClassObject::setClassName(const char* name) {
  // The registry keys on the name text itself: a registered class keeps its name.
  if (_nClassId != 0) {
    diagnosis(zuvo::ERROR, "ClassObject : the registered class [%s] cannot be renamed\n",
              _pName != nullptr ? _pName : "");
    return;
  }
  raw_free(_pName);
  _pName = copyText(name);
}

void ClassObject::setTemplateClassName(const char* base, const char* arg) {
  char composed[kTemplateNameLimit + 1];
  std::snprintf(composed, sizeof composed, "%s<%s>", base != nullptr ? base : "", arg != nullptr ? arg : "");
  setClassName(composed);
}

void ClassObject::setRTTI(Object* obj) const {
  if (obj != nullptr) obj->_pRTTI = const_cast<ClassObject*>(this);
}

bool ClassObject::isSubClassOf(const ClassObject* c) const {
  if (c == nullptr) return false;
  for (const ClassObject* k = this; k != nullptr; k = k->_pSuperClass) {
    if (k == c) return true;
  }
  return false;
}

bool ClassObject::isSuperClassOf(const ClassObject* c) const {
  if (c == nullptr) return false;
  for (const ClassObject* k = c->_pSuperClass; k != nullptr; k = k->_pSuperClass) {
    if (k == this) return true;
  }
  return false;
}

void ClassObject::associateClass(ClassObject* parent, ClassObject* child) {
  if (parent == nullptr || child == nullptr) return;
  // A class linked a second time would point at itself as its own sibling and ring the
  // list: under the same parent it stays where it is, under another it moves.
  if (child->_pSuperClass == parent) {
    for (const ClassObject* k = parent->_pSubClass; k != nullptr; k = k->_pSibling) {
      if (k == child) return;
    }
  } else if (child->_pSuperClass != nullptr) {
    dissociateClass(child->_pSuperClass, child);
  }
  child->_pSuperClass = parent;
  child->_pSibling = parent->_pSubClass;
  parent->_pSubClass = child;
}

void ClassObject::dissociateClass(ClassObject* parent, ClassObject* child) {
  if (parent == nullptr || child == nullptr) return;
  for (ClassObject** link = &parent->_pSubClass; *link != nullptr; link = &(*link)->_pSibling) {
    if (*link != child) continue;
    *link = child->_pSibling;
    child->_pSuperClass = nullptr;
    child->_pSibling = nullptr;
    return;
  }
}

void ClassObject::registerField(FieldObject* f) {
  if (f == nullptr) return;
  f->_pOwnerClass = this;
  FieldObject** link = &_pFieldList;
  while (*link != nullptr) {
    if (*link == f) return;  // already listed: appending again would close the list in a ring
    link = &(*link)->_pNextField;
  }
  *link = f;
}

void ClassObject::unregisterField(FieldObject* f) {
  if (f == nullptr) return;
  for (FieldObject** link = &_pFieldList; *link != nullptr; link = &(*link)->_pNextField) {
    if (*link != f) continue;
    *link = f->_pNextField;
    f->_pNextField = nullptr;
    return;
  }
}

FieldObject* ClassObject::getFieldByName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (FieldObject* f = _pFieldList; f != nullptr; f = f->_pNextField) {
    if (f->_pFieldName != nullptr && std::strcmp(f->_pFieldName, name) == 0) return f;
  }
  return nullptr;
}

void ClassObject::unregisterFields() {
  ObjectSystem* system = Object::getObjectSystem();
  FieldObject* f = _pFieldList;
  while (f != nullptr) {
    FieldObject* next = f->_pNextField;
    ClassObject* fieldClass = f->_pRTTI;
    // The class's reference is normally the last: the field's preDestroy takes it off the list.
    f->unlink();
    if (system != nullptr && fieldClass != nullptr) system->unregisterClass(fieldClass);
    f = next;
  }
}

void ClassObject::unregisterFieldsRecursive() {
  ClassObject* sub = _pSubClass;
  while (sub != nullptr) {
    sub->unregisterFieldsRecursive();
    sub = sub->_pSibling;
  }
  unregisterFields();
}

void ClassObject::cultivateLayers(Object* obj) const {
  if (_pSuperClass != nullptr) _pSuperClass->cultivateLayers(obj);
  cultivate(obj);
}

void ClassObject::uncultivateLayers(Object* obj) const {
  for (const ClassObject* c = this; c != nullptr; c = c->_pSuperClass) c->uncultivate(obj);
}

void ClassObject::_copyFields(Object* dst, const Object* src, bool deep) {
  for (const ClassObject* c = src->_pRTTI; c != nullptr; c = c->_pSuperClass) {
    for (const FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
      if (deep) {
        f->deepCopy(dst, src);
      } else {
        f->shallowCopy(dst, src);
      }
    }
  }
  dst->userCopy(src);
}

Object* ClassObject::clone(const Object* src, bool deep) {
  if (src == nullptr || src->_pRTTI == nullptr) return nullptr;
  Object* copy = src->_pRTTI->_create();
  if (copy == nullptr) return nullptr;
  _copyFields(copy, src, deep);
  return copy;
}

void ClassObject::deepCopy(Object* dst, const Object* src) {
  if (dst == nullptr || src == nullptr || src->_pRTTI == nullptr) return;
  _copyFields(dst, src, true);
}

void ClassObject::shallowCopy(Object* dst, const Object* src) {
  if (dst == nullptr || src == nullptr || src->_pRTTI == nullptr) return;
  _copyFields(dst, src, false);
}

}  // namespace kormelin
