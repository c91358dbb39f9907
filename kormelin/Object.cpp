// kormelin::Object: reference counting, the root class and the holder of the object system.
#include "kormelin/Object.h"

#include "kormelin/ClassObject.h"
#include "kormelin/ObjectSystem.h"

namespace kormelin {

ObjectSystem* Object::__pObjectSystem = nullptr;
ClassObject* Object::__pClassObject = nullptr;

void Object::postCreate() {}
void Object::preDestroy() {}
bool Object::postDeserialize(int) { return true; }
void Object::preSerialize() {}
void Object::userCopy(const Object*) {}
Object::~Object() = default;

void* Object::operator new(std::size_t size) noexcept {
  if (size > UINT32_MAX) return nullptr;
  return raw_malloc(static_cast<unsigned>(size));
}

void Object::operator delete(void* block) noexcept { raw_free(block); }

void Object::link() {
  if (__pObjectSystem != nullptr) __pObjectSystem->callSystemHook(this, ObjectSystem::kOPE_LINK);
  ++_nRefCount;
}

void Object::unlink() {
  if (__pObjectSystem != nullptr) __pObjectSystem->callSystemHook(this, ObjectSystem::kOPE_UNLINK);
  if (--_nRefCount == 0) destroy();
}

void Object::destroy() {
  // An object without a class (never stamped) has nobody to destroy it but its own type.
  if (_pRTTI == nullptr) {
    preDestroy();
    delete this;
    return;
  }
  _pRTTI->destroy(this);
}

bool Object::isKindOf(const ClassObject* c) const {
  return _pRTTI != nullptr && c != nullptr && _pRTTI->isSubClassOf(c);
}

Object* Object::_create() {
  return ClassObject::isUsable(__pClassObject) ? __pClassObject->_create() : nullptr;
}

Object* Object::_create(const char* text, int number) {
  return ClassObject::isUsable(__pClassObject) ? __pClassObject->_create(text, number) : nullptr;
}

ClassObject* Object::registerClass() {
  if (__pClassObject != nullptr) return __pClassObject;
  ObjectSystem* system = __pObjectSystem;
  if (system == nullptr) return nullptr;  // nothing to register with while the framework is down
  __pClassObject = ClassObject::buildingMarker();
  // The constructor names it "kormelin::Object" and gives it the framework library.
  ClassObject* root = new ClassObject;
  __pClassObject = root;
  if (root != nullptr) system->registerClass(root, nullptr);
  return root;
}

void Object::unregisterClass() { __pClassObject = nullptr; }

ClassObject* Object::getClassObject() {
  if (__pClassObject == nullptr) _assert_fail("class not registrated ?", __FILE__, __LINE__);
  return __pClassObject;
}

void Object::initializeObjectSystem() {
  if (__pObjectSystem != nullptr) return;
  __pObjectSystem = new ObjectSystem;
}

void Object::terminateObjectSystem() {
  ObjectSystem* system = __pObjectSystem;
  if (system == nullptr) return;
  // The pointer stays set during the teardown: releasing fields links and unlinks.
  delete system;
  __pObjectSystem = nullptr;
}

}  // namespace kormelin
