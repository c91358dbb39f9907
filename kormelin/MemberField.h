// The field classes of a serialisable class's members, generated from one list in the class
// body. After KORMELIN_CLASS, a class lists its streamed members, in stream order:
//
//   KORMELIN_FIELDS(
//     (VALUE, fTime, "f32", 1, 0.5f),          // a value: type name, requirement, default
//     (VALUE, name, "kormelin::String", 0),    // no default: a value-initialised T
//     (ARRAY, keys, "u16", 0),                 // a kormelin::Vector<T>: element type name
//     (REF, pTarget, 1),                       // T*, holding a reference on its target
//     (WEAK_REF, pOwner, 0),                   // T*, only pointing
//     (REF_ARRAY, children, 0),                // a kormelin::ObjectVector<T, STRONG>
//     (FIELD, array))                          // the hand-written field class arrayField
//
// Each entry declares the member's field class X::<member>Field (derived from its kind:
// PrimitiveField<T>, ArrayField<T>, ObjectFieldAbstract or ObjectArrayFieldAbstract) and its
// field class object X::<member>FieldClass, named "<namespace>::<member>Field" in the class's
// library; X's class object registers them in the listed order when X registers.
//
// A value's default in the list is what every new object holds: creation assigns it after
// the C++ constructor, so a member listed without one starts at zero (or empty) whatever its
// C++ initializer says. Give the default in the list.
#pragma once

#include <cstdio>
#include <type_traits>

#include "kormelin/ArrayField.h"
#include "kormelin/ClassObject.h"
#include "kormelin/ClassObjectOf.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectField.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/PrimitiveField.h"
#include "kormelin/Vector.h"

namespace kormelin {

// The field class object of one member: concrete, it creates the member's one field object.
// It is made on first use, named after the member and kept until the object system deletes it.
template <class F>
class MemberFieldClass final : public ClassObject {
public:
  bool isConcrete() const override { return true; }

  Object* dynamicCast(Object* obj) const override { return obj != nullptr && obj->isKindOf(this) ? obj : nullptr; }

  const Object* dynamicCast(const Object* obj) const override {
    return obj != nullptr && obj->isKindOf(this) ? obj : nullptr;
  }

  // The field's layers (FieldObject, its kind) are made by its constructors; this class has
  // no fields of its own to cultivate.
  Object* _create() const override {
    F* f = new F;
    if (f == nullptr) return nullptr;
    cultivate(f);
    setRTTI(f);
    f->postCreate();
    return f;
  }

  Object* _create(const char*, int) const override { return _create(); }

  void destroy(Object* obj) const override {
    if (obj == nullptr) return;
    obj->preDestroy();
    delete obj;
  }

  ~MemberFieldClass() override {
    if (_pInstance == this) _pInstance = nullptr;
  }

  // The member's field class object, made on first use; not registered by this call. Null
  // while the framework is down: a class object made then would outlive the next teardown
  // with nobody to delete it and a library that has gone.
  static ClassObject* getInstance() {
    if (_pInstance != nullptr) return _pInstance;
    if (Object::getObjectSystem() == nullptr) return nullptr;
    MemberFieldClass* c = new MemberFieldClass;
    if (c == nullptr) return nullptr;
    char name[kTemplateNameLimit + 1];
    std::snprintf(name, sizeof name, "%s::%sField", F::Owner::kormelinNamespace(), F::kMemberName);
    c->setClassName(name);
    c->_pOwnerLibrary = F::Owner::kormelinLibrary();
    _pInstance = c;
    return c;
  }

  static ClassObject* getExisting() { return _pInstance; }

private:
  static inline MemberFieldClass* _pInstance = nullptr;
};

// What every member field adds to its kind: its class object, its kind's registration and its
// last layer. A hand-written field class (a member with storage of its own, say a count and a
// block) derives from MemberFieldBase<itself, kind>, names Owner, kMemberName and
// kRequirement, supplies the kind's operations and is listed as (FIELD, member).
template <class F, class KIND>
class MemberFieldBase : public KIND {
public:
  static ClassObject* getClassObject() { return MemberFieldClass<F>::getInstance(); }
  static void registerKind() { KIND::registerClass(); }
  static ClassObject* kindClassObject() { return KIND::getClassObject(); }

  int getFieldRequirement() const override { return F::kRequirement; }

  ~MemberFieldBase() override {
    if (const ClassObject* c = MemberFieldClass<F>::getExisting()) c->uncultivate(this);
  }
};

// A value member of type T.
template <class F, class OWNER, class T>
class ValueMemberField : public MemberFieldBase<F, PrimitiveField<T>> {
public:
  using Owner = OWNER;
  using Value = T;

  void postCreate() override {
    PrimitiveField<T>::postCreate();
    this->setFieldName(F::kMemberName);
    this->setTypeName(F::kTypeName);
  }

  void cultivate(Object* obj) const override { F::setDefault(member(obj)); }
  void uncultivate(Object*) const override {}

  void shallowCopy(Object* dst, const Object* src) const override {
    if (dst != src) member(dst) = member(src);
  }

  void deepCopy(Object* dst, const Object* src) const override { shallowCopy(dst, src); }

  // The member is read and written as FieldType<T> does, and so is its plain form: neither
  // may change below, or the two ways to the member would part.
  bool dump(const Object* obj, PrimitiveOperator& op) const final { return PrimitiveField<T>::dump(obj, op); }
  bool restore(Object* obj, PrimitiveOperator& op) const final { return PrimitiveField<T>::restore(obj, op); }
  int32_t getPlainForm() const final { return PrimitiveFieldAbstract::plainFormOf<T>(); }
  void* getPlainValue(Object* obj) const final {
    if constexpr (PrimitiveFieldAbstract::plainFormOf<T>() == PrimitiveOperator::kPLAIN_NONE) {
      (void)obj;
      return nullptr;
    } else {
      return &member(obj);
    }
  }
  const void* getPlainValue(const Object* obj) const final {
    if constexpr (PrimitiveFieldAbstract::plainFormOf<T>() == PrimitiveOperator::kPLAIN_NONE) {
      (void)obj;
      return nullptr;
    } else {
      return &member(obj);
    }
  }

  const T& get(const Object* obj) const final { return member(obj); }
  T& get(Object* obj) const final { return member(obj); }
  void set(Object* obj, const T& value) const override { member(obj) = value; }

private:
  static T& member(Object* obj) { return F::member(static_cast<OWNER*>(obj)); }
  static const T& member(const Object* obj) { return F::member(static_cast<const OWNER*>(obj)); }
};

template <class V>
struct VectorElement;
template <class T>
struct VectorElement<Vector<T>> {
  using type = T;
};

// A member of type kormelin::Vector<T>. The vector is built and destroyed with the object.
template <class F, class OWNER, class V>
class ArrayMemberField : public MemberFieldBase<F, ArrayField<typename VectorElement<V>::type>> {
public:
  using Owner = OWNER;
  using Element = typename VectorElement<V>::type;

  void postCreate() override {
    ArrayField<Element>::postCreate();
    this->setFieldName(F::kMemberName);
    this->setTypeName("kormelin::Vector");
    this->setArgTypeName(F::kTypeName);
  }

  void cultivate(Object*) const override {}
  void uncultivate(Object*) const override {}

  void shallowCopy(Object* dst, const Object* src) const override {
    if (dst == src) return;
    const V& from = member(src);
    V& to = member(dst);
    to.setArraySize(from._size);
    for (int32_t i = 0; i < to._size; ++i) to._pData[i] = from._pData[i];
  }

  void deepCopy(Object* dst, const Object* src) const override { shallowCopy(dst, src); }

  int getArraySize(const Object* obj) const override { return member(obj)._size; }
  void setArraySize(Object* obj, int n) const override { member(obj).setArraySize(n); }

  const Element& getByIndex(const Object* obj, int i) const override { return member(obj)[i]; }
  Element& getByIndex(Object* obj, int i) const override { return member(obj)[i]; }

  void setByIndex(Object* obj, int i, const Element& value) const override {
    V& v = member(obj);
    if (i < 0 || i >= v._size) return;
    v._pData[i] = value;
  }

private:
  static V& member(Object* obj) { return F::member(static_cast<OWNER*>(obj)); }
  static const V& member(const Object* obj) { return F::member(static_cast<const OWNER*>(obj)); }
};

// A member T* that refers to one object of class T (or of a class derived from it).
template <class F, class OWNER, class P, bool STRONG>
class ReferenceMemberField : public MemberFieldBase<F, ObjectFieldAbstract> {
public:
  using Owner = OWNER;
  using Target = std::remove_pointer_t<P>;
  static_assert(std::is_pointer_v<P>, "a reference member is a pointer to an Object");

  void postCreate() override {
    // Checked here, where the target class is complete (a class may refer to itself).
    static_assert(std::is_base_of_v<Object, Target>, "a reference member is a pointer to an Object");
    ObjectFieldAbstract::postCreate();
    Target::registerClass();
    this->setFieldName(F::kMemberName);
    this->setTypeName("ObjectId");
    ClassObject* c = Target::__pClassObject;
    this->_pFieldClass = ClassObject::isUsable(c) ? c : nullptr;
  }

  bool isStrongLink() const override { return STRONG; }

  void cultivate(Object* obj) const override { member(obj) = nullptr; }

  void uncultivate(Object* obj) const override {
    Target*& slot = member(obj);
    Target* old = slot;
    slot = nullptr;
    if constexpr (STRONG) {
      if (old != nullptr) old->unlink();
    } else {
      (void)old;
    }
  }

  Object* get(const Object* obj) const override { return member(obj); }

  // A target of an unrelated class would break every typed use of the member: refused.
  void set(Object* obj, Object* target) const override {
    if (target != nullptr && !this->isTypeSafe(target)) {
      Platform::diagnosis(zuvo::WARNING, "field [%s] : object of class [%s] refused\n",
                          this->_pFieldName != nullptr ? this->_pFieldName : "",
                          target->_pRTTI != nullptr && target->_pRTTI->_pName != nullptr ? target->_pRTTI->_pName : "");
      return;
    }
    _store(obj, static_cast<Target*>(target));
  }

  Object** getFieldPointer(Object* obj) const override {
    return reinterpret_cast<Object**>(&member(obj));
  }

  void shallowCopy(Object* dst, const Object* src) const override {
    if (dst != src) _store(dst, member(src));
  }

  void deepCopy(Object* dst, const Object* src) const override {
    if (dst == src) return;
    if constexpr (STRONG) {
      Target* source = member(src);
      Target* copy = static_cast<Target*>(ClassObject::clone(source, true));
      Target*& slot = member(dst);
      Target* old = slot;
      slot = copy;  // the clone's own reference is the member's
      if (old != nullptr) old->unlink();
    } else {
      member(dst) = member(src);
    }
  }

private:
  static Target*& member(Object* obj) { return F::member(static_cast<OWNER*>(obj)); }
  static Target* member(const Object* obj) { return F::member(static_cast<const OWNER*>(obj)); }

  // Links the new target before the old one goes, so that storing the same target is safe.
  static void _store(Object* obj, Target* target) {
    Target*& slot = member(obj);
    if constexpr (STRONG) {
      if (target != nullptr) target->link();
      Target* old = slot;
      slot = target;
      if (old != nullptr) old->unlink();
    } else {
      slot = target;
    }
  }
};

template <class V>
struct ObjectVectorTraits;
template <class T, bool STRONG>
struct ObjectVectorTraits<ObjectVector<T, STRONG>> {
  using Element = T;
  static constexpr bool kStrong = STRONG;
};

// A member of type kormelin::ObjectVector<T, STRONG>. The vector releases its elements when
// the object is destroyed.
template <class F, class OWNER, class V>
class ReferenceArrayMemberField : public MemberFieldBase<F, ObjectArrayFieldAbstract> {
public:
  using Owner = OWNER;
  using Target = typename ObjectVectorTraits<V>::Element;
  static constexpr bool kStrong = ObjectVectorTraits<V>::kStrong;

  void postCreate() override {
    static_assert(std::is_base_of_v<Object, Target>, "a reference array holds Objects");
    ObjectArrayFieldAbstract::postCreate();
    Target::registerClass();
    this->setFieldName(F::kMemberName);
    this->setTypeName("kormelin::ObjectVector");
    ClassObject* c = Target::__pClassObject;
    if (!ClassObject::isUsable(c)) return;
    this->setArgTypeName(FieldObject::shortName(c->_pName));
    this->_pArgClass = c;
  }

  bool isStrongLink() const override { return kStrong; }

  void cultivate(Object*) const override {}
  void uncultivate(Object*) const override {}

  Object* getByIndex(Object* obj, int i) const override {
    V& v = member(obj);
    return i >= 0 && i < v._size ? v._pData[i] : nullptr;
  }

  const Object* getByIndex(const Object* obj, int i) const override {
    const V& v = member(obj);
    return i >= 0 && i < v._size ? v._pData[i] : nullptr;
  }

  void setByIndex(Object* obj, int i, Object* target) const override {
    V& v = member(obj);
    if (i < 0 || i >= v._size) return;
    if (target != nullptr && !this->isTypeSafe(target)) {
      Platform::diagnosis(zuvo::WARNING, "field [%s] : object of class [%s] refused\n",
                          this->_pFieldName != nullptr ? this->_pFieldName : "",
                          target->_pRTTI != nullptr && target->_pRTTI->_pName != nullptr ? target->_pRTTI->_pName : "");
      return;
    }
    v.set(i, static_cast<Target*>(target));
  }

  int getArraySize(const Object* obj) const override { return member(obj)._size; }
  void setArraySize(Object* obj, int n) const override { member(obj).setArraySize(n); }

  Object** getFieldPointerByIndex(Object* obj, int i) const override {
    V& v = member(obj);
    return i >= 0 && i < v._size ? reinterpret_cast<Object**>(&v._pData[i]) : nullptr;
  }

  void shallowCopy(Object* dst, const Object* src) const override {
    if (dst == src) return;
    const V& from = member(src);
    V& to = member(dst);
    to.setArraySize(from._size);
    for (int32_t i = 0; i < to._size; ++i) to.set(i, from._pData[i]);
  }

  void deepCopy(Object* dst, const Object* src) const override {
    if (dst == src) return;
    const V& from = member(src);
    V& to = member(dst);
    to.setArraySize(from._size);
    for (int32_t i = 0; i < to._size; ++i) {
      if constexpr (kStrong) {
        // The clone's own reference is the slot's.
        to._pData[i] = static_cast<Target*>(ClassObject::clone(from._pData[i], true));
      } else {
        to._pData[i] = from._pData[i];
      }
    }
  }

private:
  static V& member(Object* obj) { return F::member(static_cast<OWNER*>(obj)); }
  static const V& member(const Object* obj) { return F::member(static_cast<const OWNER*>(obj)); }
};

// One step of a class's registerFields: the member's kind, its field class object under that
// kind, and the field object, appended to the owner's list (which keeps its one reference).
template <class F>
void registerMemberField(ClassObject* owner) {
  ObjectSystem* system = Object::getObjectSystem();
  if (system == nullptr || owner == nullptr) return;
  F::registerKind();
  ClassObject* fieldClass = F::getClassObject();
  if (fieldClass == nullptr) return;
  // A field class is linked under its kind once; linking it again would ring the list.
  if (fieldClass->_pSuperClass == nullptr) system->registerClass(fieldClass, F::kindClassObject());
  fieldClass->registerFields();
  Object* field = fieldClass->_create();
  if (field == nullptr) return;
  owner->registerField(static_cast<FieldObject*>(field));
}

}  // namespace kormelin

// The list machinery: one macro applied to each entry of a list (up to 256 entries).
#define KORMELIN_PARENS_ ()
#define KORMELIN_EXPAND_(...) KORMELIN_EXPAND4_(KORMELIN_EXPAND4_(KORMELIN_EXPAND4_(KORMELIN_EXPAND4_(__VA_ARGS__))))
#define KORMELIN_EXPAND4_(...) KORMELIN_EXPAND3_(KORMELIN_EXPAND3_(KORMELIN_EXPAND3_(KORMELIN_EXPAND3_(__VA_ARGS__))))
#define KORMELIN_EXPAND3_(...) KORMELIN_EXPAND2_(KORMELIN_EXPAND2_(KORMELIN_EXPAND2_(KORMELIN_EXPAND2_(__VA_ARGS__))))
#define KORMELIN_EXPAND2_(...) KORMELIN_EXPAND1_(KORMELIN_EXPAND1_(KORMELIN_EXPAND1_(KORMELIN_EXPAND1_(__VA_ARGS__))))
#define KORMELIN_EXPAND1_(...) __VA_ARGS__
#define KORMELIN_FOR_EACH_(macro, ...) __VA_OPT__(KORMELIN_EXPAND_(KORMELIN_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define KORMELIN_FOR_EACH_STEP_(macro, entry, ...) \
  macro(entry) __VA_OPT__(KORMELIN_FOR_EACH_AGAIN_ KORMELIN_PARENS_(macro, __VA_ARGS__))
#define KORMELIN_FOR_EACH_AGAIN_() KORMELIN_FOR_EACH_STEP_

#define KORMELIN_CAT_(a, b) KORMELIN_CAT2_(a, b)
#define KORMELIN_CAT2_(a, b) a##b
#define KORMELIN_ENTRY_KIND_(kind, ...) kind
#define KORMELIN_ENTRY_MEMBER_(kind, member, ...) member
#define KORMELIN_ENTRY_ARGS_(kind, ...) (__VA_ARGS__)
#define KORMELIN_APPLY_(macro, args) macro args

#define KORMELIN_DECLARE_ENTRY_(entry) \
  KORMELIN_APPLY_(KORMELIN_CAT_(KORMELIN_DECLARE_, KORMELIN_ENTRY_KIND_ entry), KORMELIN_ENTRY_ARGS_ entry)
#define KORMELIN_REGISTER_ENTRY_(entry) \
  ::kormelin::registerMemberField<KORMELIN_CAT_(KORMELIN_ENTRY_MEMBER_ entry, Field)>(owner);

// Inside a field class, KormelinSelf names its kind: the owner is reached as Owner.
#define KORMELIN_MEMBER_ACCESS_(MEMBER)                                                       \
  static auto& member(Owner* obj) { return obj->MEMBER; }                                     \
  static const auto& member(const Owner* obj) { return obj->MEMBER; }                         \
  static constexpr const char* kMemberName = #MEMBER;

#define KORMELIN_DECLARE_VALUE(MEMBER, TYPENAME, REQUIRED, ...)                                        \
  struct MEMBER##Field final                                                                           \
      : ::kormelin::ValueMemberField<MEMBER##Field, KormelinSelf, decltype(KormelinSelf::MEMBER)> {    \
    KORMELIN_MEMBER_ACCESS_(MEMBER)                                                                    \
    static constexpr const char* kTypeName = TYPENAME;                                                 \
    static constexpr int kRequirement = REQUIRED;                                                      \
    static void setDefault(Value& value) { value = Value{__VA_ARGS__}; }                               \
  };                                                                                                   \
  using MEMBER##FieldClass = ::kormelin::MemberFieldClass<MEMBER##Field>;

#define KORMELIN_DECLARE_ARRAY(MEMBER, TYPENAME, REQUIRED)                                             \
  struct MEMBER##Field final                                                                           \
      : ::kormelin::ArrayMemberField<MEMBER##Field, KormelinSelf, decltype(KormelinSelf::MEMBER)> {    \
    KORMELIN_MEMBER_ACCESS_(MEMBER)                                                                    \
    static constexpr const char* kTypeName = TYPENAME;                                                 \
    static constexpr int kRequirement = REQUIRED;                                                      \
  };                                                                                                   \
  using MEMBER##FieldClass = ::kormelin::MemberFieldClass<MEMBER##Field>;

#define KORMELIN_DECLARE_REFERENCE_(MEMBER, REQUIRED, STRONG)                                          \
  struct MEMBER##Field final : ::kormelin::ReferenceMemberField<MEMBER##Field, KormelinSelf,           \
                                                                decltype(KormelinSelf::MEMBER), STRONG> { \
    KORMELIN_MEMBER_ACCESS_(MEMBER)                                                                    \
    static constexpr int kRequirement = REQUIRED;                                                      \
  };                                                                                                   \
  using MEMBER##FieldClass = ::kormelin::MemberFieldClass<MEMBER##Field>;

#define KORMELIN_DECLARE_REF(MEMBER, REQUIRED) KORMELIN_DECLARE_REFERENCE_(MEMBER, REQUIRED, true)
#define KORMELIN_DECLARE_WEAK_REF(MEMBER, REQUIRED) KORMELIN_DECLARE_REFERENCE_(MEMBER, REQUIRED, false)

// A field class written by hand as MEMBER##Field: only its place in the list.
#define KORMELIN_DECLARE_FIELD(MEMBER)

#define KORMELIN_DECLARE_REF_ARRAY(MEMBER, REQUIRED)                                                   \
  struct MEMBER##Field final                                                                           \
      : ::kormelin::ReferenceArrayMemberField<MEMBER##Field, KormelinSelf, decltype(KormelinSelf::MEMBER)> { \
    KORMELIN_MEMBER_ACCESS_(MEMBER)                                                                    \
    static constexpr int kRequirement = REQUIRED;                                                      \
  };                                                                                                   \
  using MEMBER##FieldClass = ::kormelin::MemberFieldClass<MEMBER##Field>;

// The streamed members of the class, in stream order (see the top of this header).
#define KORMELIN_FIELDS(...)                                                                   \
public:                                                                                        \
  KORMELIN_FOR_EACH_(KORMELIN_DECLARE_ENTRY_, __VA_ARGS__)                                     \
  static void kormelinRegisterFields(::kormelin::ClassObject* owner, ::kormelin::ClassTag<KormelinSelf>) { \
    KORMELIN_FOR_EACH_(KORMELIN_REGISTER_ENTRY_, __VA_ARGS__)                                  \
  }                                                                                            \
                                                                                               \
private:
