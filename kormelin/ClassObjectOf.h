// kormelin::ClassObjectOf<X> and kormelin::SelfRegisterOf<X>: the registration pattern of a
// serialisable class, written once. A class declares its companions with KORMELIN_CLASS in its
// body and defines them with KORMELIN_DEFINE_CLASS in its unit:
//
//   // header                                      // unit
//   namespace LibRepCam {                          KORMELIN_DEFINE_CLASS(LibRepCam, cCam, LibRepCam::Lib)
//   class cCam : public kormelin::Object {
//     KORMELIN_CLASS(cCam, kormelin::Object)
//   public:
//     float fTime = 0;
//     KORMELIN_FIELDS((VALUE, fTime, "f32", 1))   // kormelin/MemberField.h
//   };
//   }
//
// This gives cCam::__pClassObject, cCam::registerClass, cCam::getClassObject, the class-object
// class LibRepCam::cCamClass, the record class LibRepCam::cCamRegister and its one static
// record LibRepCam::__gcCamRegister, with the class named "LibRepCam::cCam" in library
// LibRepCam::Lib (any class with a static getLibrary()).
//
// Instances are made only by the class object: the C++ constructors build the members, then
// each class layer from the root down cultivates its own fields (their declared defaults),
// the object is stamped and its postCreate runs. Destruction runs preDestroy, uncultivates
// the layers from the most derived up and deletes the object.
#pragma once

#include <type_traits>

#include "kormelin/ClassObject.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/SelfRegister.h"

namespace kormelin {

class LibraryBase;

// Selects the field registration of exactly one class (a derived class does not inherit it).
template <class X>
struct ClassTag {};

template <class X, bool ABSTRACT = std::is_abstract_v<X>>
class ClassObjectOf : public ClassObject {
public:
  ClassObjectOf() = default;

  bool isConcrete() const override { return !ABSTRACT; }

  Object* dynamicCast(Object* obj) const override {
    return obj != nullptr && obj->isKindOf(this) ? obj : nullptr;
  }

  const Object* dynamicCast(const Object* obj) const override {
    return obj != nullptr && obj->isKindOf(this) ? obj : nullptr;
  }

  Object* _create() const override {
    if constexpr (ABSTRACT) {
      return nullptr;
    } else {
      X* obj = new X;
      if (obj == nullptr) return nullptr;
      cultivateLayers(obj);
      setRTTI(obj);
      obj->postCreate();
      return obj;
    }
  }

  Object* _create(const char*, int) const override { return _create(); }

  void destroy(Object* obj) const override {
    if constexpr (ABSTRACT) {
      (void)obj;
    } else {
      if (obj == nullptr) return;
      obj->preDestroy();
      // The object's own layers, also when it is of a class derived from X.
      const ClassObject* layers = isUsable(obj->_pRTTI) ? obj->_pRTTI : this;
      layers->uncultivateLayers(obj);
      delete obj;
    }
  }

  void registerFields() override {
    if constexpr (requires(ClassObject* c) { X::kormelinRegisterFields(c, ClassTag<X>{}); }) {
      X::kormelinRegisterFields(this, ClassTag<X>{});
    }
  }

  ~ClassObjectOf() override {
    if (X::__pClassObject == this) X::__pClassObject = nullptr;
  }

  // X::registerClass: the parent first; then, once, the class object CLASS is made, named,
  // given X's library, stored, filled with X's fields and entered under the parent.
  template <class CLASS>
  static void registerClassAs(const char* qualifiedName) {
    static_assert(std::is_same_v<typename X::KormelinSelf, X>, "the class lacks KORMELIN_CLASS");
    using Parent = typename X::KormelinParent;
    static_assert(std::is_base_of_v<Parent, X> && !std::is_same_v<Parent, X>,
                  "KORMELIN_CLASS names a parent that is not a base of the class");
    Parent::registerClass();
    if (X::__pClassObject != nullptr) return;  // registered, or its registration is running
    ObjectSystem* system = Object::getObjectSystem();
    if (system == nullptr) return;  // the records run again when the framework starts
    X::__pClassObject = buildingMarker();
    CLASS* c = new CLASS;
    if (c == nullptr) {
      X::__pClassObject = nullptr;
      return;
    }
    c->setClassName(qualifiedName);
    c->_pOwnerLibrary = X::kormelinLibrary();
    X::__pClassObject = c;
    c->registerFields();
    ClassObject* parent = Parent::__pClassObject;
    system->registerClass(c, isUsable(parent) ? parent : nullptr);
  }
};

// The registration record of X: runs X::registerClass when the framework starts, or at once
// when it already runs. At exit it forgets X's class object while the framework still owns it.
template <class X>
class SelfRegisterOf : public SelfRegister {
public:
  SelfRegisterOf() {
    if (Object::getObjectSystem() != nullptr) X::registerClass();
  }

  ~SelfRegisterOf() override {
    if (Object::getObjectSystem() != nullptr && X::__pClassObject != nullptr) X::__pClassObject = nullptr;
  }

  void doRegister() override { X::registerClass(); }
};

}  // namespace kormelin

// Declares the statics of a serialisable class X derived from PARENT. Ends in private:.
#define KORMELIN_CLASS(X, PARENT)                                                           \
public:                                                                                     \
  using KormelinSelf = X;                                                                   \
  using KormelinParent = PARENT;                                                            \
  static inline ::kormelin::ClassObject* __pClassObject = nullptr;                          \
  static void registerClass();                                                              \
  static void unregisterClass() { __pClassObject = nullptr; }                               \
  static ::kormelin::ClassObject* getClassObject() {                                        \
    if (__pClassObject == nullptr) ::zuvo::Platform::_assert_fail("class not registrated ?", __FILE__, __LINE__); \
    return __pClassObject;                                                                  \
  }                                                                                         \
  static X* dynamicCast(::kormelin::Object* obj) {                                          \
    return obj != nullptr && ::kormelin::ClassObject::isUsable(__pClassObject) && obj->isKindOf(__pClassObject) \
               ? static_cast<X*>(obj)                                                       \
               : nullptr;                                                                   \
  }                                                                                         \
  static const X* dynamicCast(const ::kormelin::Object* obj) {                              \
    return obj != nullptr && ::kormelin::ClassObject::isUsable(__pClassObject) && obj->isKindOf(__pClassObject) \
               ? static_cast<const X*>(obj)                                                 \
               : nullptr;                                                                   \
  }                                                                                         \
  static ::kormelin::LibraryBase* kormelinLibrary();                                        \
  static const char* kormelinNamespace();                                                   \
                                                                                            \
private:

#define KORMELIN_DEFINE_CLASS_WITH_(NS, X, LIBRARY, ABSTRACT)                              \
  namespace NS {                                                                            \
  class X##Class final : public ::kormelin::ClassObjectOf<X, ABSTRACT> {};                  \
  class X##Register final : public ::kormelin::SelfRegisterOf<X> {};                        \
  static X##Register __g##X##Register;                                                      \
  void X::registerClass() { ::kormelin::ClassObjectOf<X, ABSTRACT>::registerClassAs<X##Class>(#NS "::" #X); } \
  ::kormelin::LibraryBase* X::kormelinLibrary() { return LIBRARY::getLibrary(); }           \
  const char* X::kormelinNamespace() { return #NS; }                                        \
  }

// Defines the companions of NS::X in its unit, at global scope. A class with pure virtual
// operations is abstract (no instances); KORMELIN_DEFINE_ABSTRACT_CLASS makes any class so.
#define KORMELIN_DEFINE_CLASS(NS, X, LIBRARY) KORMELIN_DEFINE_CLASS_WITH_(NS, X, LIBRARY, std::is_abstract_v<X>)
#define KORMELIN_DEFINE_ABSTRACT_CLASS(NS, X, LIBRARY) KORMELIN_DEFINE_CLASS_WITH_(NS, X, LIBRARY, true)
