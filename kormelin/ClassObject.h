// kormelin::ClassObject: the run-time description of one serialisable class: its qualified
// name, its place in the class tree, its library and the fields it declares. It creates,
// destroys, copies and type-checks the instances of its class. A plain ClassObject is the
// class object of kormelin::Object itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kormelin/NonCopyable.h"

namespace kormelin {

class FieldObject;
class LibraryBase;
class Object;

class ClassObject : public NonCopyable {
public:
  char* _pName = nullptr;
  int32_t _nClassId = 0;
  LibraryBase* _pOwnerLibrary = nullptr;
  ClassObject* _pSuperClass = nullptr;
  ClassObject* _pSubClass = nullptr;
  ClassObject* _pSibling = nullptr;
  FieldObject* _pFieldList = nullptr;

  // The longest name that setTemplateClassName composes; longer ones are cut.
  static constexpr unsigned kTemplateNameLimit = 255;

  // Named "kormelin::Object" and owned by the framework library until told otherwise.
  ClassObject();

  virtual int getClassRequirement() const;
  virtual bool isConcrete() const;
  virtual Object* dynamicCast(Object* obj) const;
  virtual const Object* dynamicCast(const Object* obj) const;
  virtual Object* _create() const;
  virtual Object* _create(const char* text, int number) const;
  virtual void destroy(Object* obj) const;
  virtual void cultivate(Object* obj) const;
  virtual void uncultivate(Object* obj) const;
  virtual void registerFields();
  virtual ~ClassObject();

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // The value of a class's static class-object pointer while its registration runs.
  static ClassObject* buildingMarker() { return reinterpret_cast<ClassObject*>(~uintptr_t(0)); }
  // A pointer that names a usable class object: neither null nor the building marker.
  static bool isUsable(const ClassObject* c) { return c != nullptr && c != buildingMarker(); }

  const char* getClassName() const { return _pName; }
  int32_t getClassId() const { return _nClassId; }
  LibraryBase* getOwnerLibrary() const { return _pOwnerLibrary; }
  ClassObject* getSuperClass() const { return _pSuperClass; }
  FieldObject* getFieldList() const { return _pFieldList; }

  void setClassName(const char* name);
  // Names the class "base<arg>".
  void setTemplateClassName(const char* base, const char* arg);
  void setRTTI(Object* obj) const;

  // True when c is this class or one of its ancestors.
  bool isSubClassOf(const ClassObject* c) const;
  // True when this class is a strict ancestor of c.
  bool isSuperClassOf(const ClassObject* c) const;

  static void associateClass(ClassObject* parent, ClassObject* child);
  static void dissociateClass(ClassObject* parent, ClassObject* child);

  // The field list: registration order is stream order.
  void registerField(FieldObject* f);
  void unregisterField(FieldObject* f);
  FieldObject* getFieldByName(const char* name) const;
  // Releases the fields of this class and unregisters their class objects (teardown).
  void unregisterFields();
  // The same for every subclass, depth first, then for this class.
  void unregisterFieldsRecursive();

  // Runs cultivate of every class from the root down to this one, and uncultivate from this
  // one up to the root: the layer order in which an instance's members are made and released.
  void cultivateLayers(Object* obj) const;
  void uncultivateLayers(Object* obj) const;

  // A new object of src's class with every field copied, own class first, then each
  // ancestor; deep copies clone referenced objects, shallow ones share them.
  static Object* clone(const Object* src, bool deep);
  static void deepCopy(Object* dst, const Object* src);
  static void shallowCopy(Object* dst, const Object* src);

private:
  static void _copyFields(Object* dst, const Object* src, bool deep);
};

}  // namespace kormelin
