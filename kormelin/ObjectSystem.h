// kormelin::ObjectSystem: the one registry of the running framework: every class object by
// name, every library with the version it reported, and the chain of reference-count hooks.
// Its destruction tears the classes and libraries down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kormelin/Extensible.h"
#include "kormelin/Tree.h"

namespace kormelin {

class ClassObject;
class LibraryBase;
class Object;
class SystemHookInterface;

class ObjectSystem {
public:
  // The operation that a hook is told about.
  enum OpeType : int32_t {
    kOPE_UNLINK = 0,
    kOPE_LINK = 1,
  };

  // Class names in strcmp order; a null name sorts first.
  using Comp = _ClassNameCompare;

  // The library entry of an unregistered library.
  static constexpr int kUnregistered = -1;

  _Tree<const char*, ClassObject*, const char*, Comp> _classTree;
  _Tree<LibraryBase*, int> _libraryTree;
  SystemHookInterface* _pHookChain = nullptr;

  ObjectSystem() = default;
  ObjectSystem(const ObjectSystem&) = delete;
  ObjectSystem& operator=(const ObjectSystem&) = delete;
  // Tears down every class (fields first, leaves before parents) and every library.
  ~ObjectSystem();

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // Links c under parent (when given) and enters it by name; a name already entered keeps
  // its first class, and the newcomer stays only linked under its parent (false).
  bool registerClass(ClassObject* c, ClassObject* parent);
  ClassObject* getClassByName(const char* name) const;
  // Releases c's fields and those of its subclasses, unregisters the subclasses, detaches c
  // from its parent and deletes it.
  void unregisterClass(ClassObject* c);
  int32_t getClassCount() const { return _classTree.getCount(); }
  // Takes c's entry out of use when c is the class entered under its name (a class object
  // that goes away); nothing otherwise.
  void forgetClass(ClassObject* c) { _retireName(c); }

  void registerLibrary(LibraryBase* lib);
  // Deletes a registered library (1; 0 when there was none to delete); its entry stays with
  // the version kUnregistered.
  int unregisterLibrary(LibraryBase* lib);
  LibraryBase* getLibraryByName(const char* name) const;
  // The version recorded for lib, or kUnregistered when it is not registered.
  int getLibraryVersion(const LibraryBase* lib) const;
  int32_t getLibraryCount() const { return _libraryTree.getCount(); }

  bool addSystemHook(SystemHookInterface* h);
  bool removeSystemHook(SystemHookInterface* h);
  void callSystemHook(const Object* obj, OpeType op) const;

  // Prints the class hierarchy (a debugging aid).
  void dump() const;

private:
  void _dumpClass(const ClassObject* c, int depth) const;
  // Gives the name entry of a class that goes away a name of the registry's own, so that the
  // tree never keys on freed text.
  void _retireName(ClassObject* c);

  // Names kept for entries whose class objects were deleted.
  Extensible<char*, 16> _retiredNames;
};

}  // namespace kormelin
