// kormelin::ObjectSystem: the class and library registry, the hook chain and the teardown.
#include "kormelin/ObjectSystem.h"

#include <cstring>

#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/LibraryBase.h"
#include "kormelin/Object.h"
#include "kormelin/SystemHookInterface.h"

namespace kormelin {

void* ObjectSystem::operator new(std::size_t size) noexcept {
  if (size > UINT32_MAX) return nullptr;
  return Platform::raw_malloc(static_cast<unsigned>(size));
}

void ObjectSystem::operator delete(void* block) noexcept { Platform::raw_free(block); }

ObjectSystem::~ObjectSystem() {
  // 1 to 3, as for any class: every field of every class goes first, so that no class object
  // is deleted while a field still names it as its class; then the classes below the root,
  // leaves before their parents; then the root itself, whose destructor clears
  // Object::__pClassObject.
  if (ClassObject* root = Object::__pClassObject; ClassObject::isUsable(root)) unregisterClass(root);
  // 4. The libraries still registered, in registration order.
  for (int32_t n = 0; n < _libraryTree.getCount(); ++n) {
    auto* node = _libraryTree.getNode(n);
    if (node == nullptr || node->_value == kUnregistered) continue;
    node->_value = kUnregistered;
    delete node->_key;
  }
  // 5. The trees free their own storage; the names kept for retired entries go here.
  for (uint32_t i = 0; i < _retiredNames.getSize(); ++i) Platform::raw_free(_retiredNames[i]);
}

bool ObjectSystem::registerClass(ClassObject* c, ClassObject* parent) {
  if (c == nullptr) return false;
  if (parent != nullptr) ClassObject::associateClass(parent, c);
  bool created = false;
  const int32_t n = _classTree.insert(c->_pName, c, &created);
  if (created) {
    c->_nClassId = _classTree.getCount();
    return true;
  }
  // An entry whose class went away (its name retired) is taken over by the newcomer.
  auto* node = _classTree.getNode(n);
  if (node != nullptr && node->_value == nullptr) {
    node->_key = c->_pName;
    node->_value = c;
    c->_nClassId = n + 1;
    return true;
  }
  return false;
}

ClassObject* ObjectSystem::getClassByName(const char* name) const {
  const int32_t n = _classTree.find(name);
  const auto* node = _classTree.getNode(n);
  return node != nullptr ? node->_value : nullptr;
}

void ObjectSystem::_retireName(ClassObject* c) {
  if (c->_nClassId == 0) return;  // never entered (a duplicate name)
  const int32_t n = _classTree.find(c->_pName);
  auto* node = _classTree.getNode(n);
  if (node == nullptr || node->_value != c) return;
  char* kept = nullptr;
  if (c->_pName != nullptr) {
    const size_t length = std::strlen(c->_pName);
    kept = static_cast<char*>(Platform::raw_malloc(static_cast<unsigned>(length + 1)));
    if (kept != nullptr) {
      std::memcpy(kept, c->_pName, length + 1);
      _retiredNames.append(kept);
    }
  }
  // The copy is the same text, so the entry keeps its place in the order.
  if (kept != nullptr) node->_key = kept;
  node->_value = nullptr;
  c->_nClassId = 0;
}

void ObjectSystem::unregisterClass(ClassObject* c) {
  if (c == nullptr) return;
  c->unregisterFieldsRecursive();
  ClassObject* sub = c->_pSubClass;
  while (sub != nullptr) {
    ClassObject* next = sub->_pSibling;
    unregisterClass(sub);
    sub = next;
  }
  if (c->_pSuperClass != nullptr) ClassObject::dissociateClass(c->_pSuperClass, c);
  _retireName(c);
  delete c;
}

void ObjectSystem::registerLibrary(LibraryBase* lib) {
  if (lib == nullptr) return;
  const int32_t n = _libraryTree.find(lib);
  if (n != decltype(_libraryTree)::kNone) {
    // The entry of a deleted library whose address the heap gave to this one: it is a new
    // library and takes the entry over.
    auto* node = _libraryTree.getNode(n);
    if (node->_value == kUnregistered) {
      lib->_nLibraryIndex = n;
      node->_value = lib->getVersion();
    }
    return;
  }
  lib->_nLibraryIndex = _libraryTree.getCount();
  _libraryTree.insert(lib, lib->getVersion());
}

int ObjectSystem::unregisterLibrary(LibraryBase* lib) {
  if (lib == nullptr) return 0;
  auto* node = _libraryTree.getNode(_libraryTree.find(lib));
  if (node == nullptr || node->_value == kUnregistered) return 0;
  node->_value = kUnregistered;
  delete lib;
  return 1;
}

LibraryBase* ObjectSystem::getLibraryByName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int32_t n = 0; n < _libraryTree.getCount(); ++n) {
    const auto* node = _libraryTree.getNode(n);
    if (node == nullptr || node->_value == kUnregistered) continue;
    const char* libraryName = node->_key->getLibraryName();
    if (libraryName != nullptr && std::strcmp(libraryName, name) == 0) return node->_key;
  }
  return nullptr;
}

int ObjectSystem::getLibraryVersion(const LibraryBase* lib) const {
  const auto* node = _libraryTree.getNode(_libraryTree.find(const_cast<LibraryBase*>(lib)));
  return node != nullptr ? node->_value : kUnregistered;
}

bool ObjectSystem::addSystemHook(SystemHookInterface* h) {
  if (h == nullptr) return false;
  h->setNextChain(_pHookChain);
  _pHookChain = h;
  return true;
}

bool ObjectSystem::removeSystemHook(SystemHookInterface* h) {
  if (h == nullptr) return false;
  for (SystemHookInterface** link = &_pHookChain; *link != nullptr; link = &(*link)->_pNextChain) {
    if (*link != h) continue;
    *link = h->getNextChain();
    h->setNextChain(nullptr);
    return true;
  }
  return false;
}

void ObjectSystem::callSystemHook(const Object* obj, OpeType op) const {
  for (SystemHookInterface* h = _pHookChain; h != nullptr; h = h->getNextChain()) h->onSystemHook(obj, op);
}

void ObjectSystem::dump() const {
  if (ClassObject::isUsable(Object::__pClassObject)) _dumpClass(Object::__pClassObject, 0);
}

void ObjectSystem::_dumpClass(const ClassObject* c, int depth) const {
  for (int i = 0; i < depth; ++i) Platform::printf("  ");
  Platform::printf("+ [ %s ] :", c->_pName != nullptr ? c->_pName : "");
  if (const LibraryBase* lib = c->_pOwnerLibrary) {
    Platform::printf(" <%s : ver.%d> :", lib->getLibraryName(), lib->getVersion());
  } else {
    Platform::printf(" ??? :");
  }
  for (const FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
    Platform::printf(" (%s %s)", f->_pFieldName != nullptr ? f->_pFieldName : "",
                     f->_pTypeName != nullptr ? f->_pTypeName : "");
  }
  Platform::printf("\n");
  for (const ClassObject* sub = c->_pSubClass; sub != nullptr; sub = sub->_pSibling) _dumpClass(sub, depth + 1);
}

}  // namespace kormelin
