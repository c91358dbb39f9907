// kormelin::SystemHookInterface: an observer of reference-count operations. The object system
// calls every installed hook before each link and unlink; hooks form a singly linked chain.
#pragma once

#include "kormelin/ObjectSystem.h"

namespace kormelin {

class Object;

class SystemHookInterface {
public:
  SystemHookInterface() = default;
  SystemHookInterface(const SystemHookInterface&) = delete;
  SystemHookInterface& operator=(const SystemHookInterface&) = delete;
  virtual ~SystemHookInterface() = default;

  virtual void onSystemHook(const Object* obj, ObjectSystem::OpeType op) = 0;

  SystemHookInterface* getNextChain() const { return _pNextChain; }
  void setNextChain(SystemHookInterface* next) { _pNextChain = next; }

  SystemHookInterface* _pNextChain = nullptr;
};

}  // namespace kormelin
