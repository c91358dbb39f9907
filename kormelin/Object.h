// kormelin::Object: the base of every framework object. An object carries a reference count
// (1 for its creator) and its class object; it lives on the platform heap and is handed back
// to its class object for destruction when the last reference goes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kormelin/NonCopyable.h"

namespace kormelin {

class ClassObject;
class ObjectSystem;

class Object : public NonCopyable {
public:
  int32_t _nRefCount = 1;
  ClassObject* _pRTTI = nullptr;

  Object() = default;

  // Life-cycle hooks, in slot order.
  virtual void postCreate();
  virtual void preDestroy();
  // Called with the version that a stream recorded for the library of the object's class;
  // false rejects the object and the stream.
  virtual bool postDeserialize(int version);
  virtual void preSerialize();
  // Called on a copy after clone, deepCopy or shallowCopy has copied every field.
  virtual void userCopy(const Object* source);
  virtual ~Object();

  // Objects live on the platform heap. Exhaustion gives a null object, not an exception.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // Reference counting: the hook chain of the object system sees every operation.
  void link();
  void unlink();
  // Hands the object to its class object at once, whatever its count.
  void destroy();

  int32_t getRefCount() const { return _nRefCount; }
  ClassObject* getRTTI() const { return _pRTTI; }
  // Whether the object's class is c or derives from it; false for a null class.
  bool isKindOf(const ClassObject* c) const;

  // The root class, "kormelin::Object".
  static Object* _create();
  static Object* _create(const char* text, int number);
  // Registers the root class once; gives its class object.
  static ClassObject* registerClass();
  static void unregisterClass();
  static ClassObject* getClassObject();

  // The one object system, null while the framework is down.
  static ObjectSystem* getObjectSystem() { return __pObjectSystem; }
  static void initializeObjectSystem();
  static void terminateObjectSystem();

  static ObjectSystem* __pObjectSystem;
  static ClassObject* __pClassObject;
};

}  // namespace kormelin
