// kormelin::SelfRegister: the queue of registration records waiting for the framework.
#include "kormelin/SelfRegister.h"

#include "kormelin/Object.h"

namespace kormelin {

SelfRegister* SelfRegister::_pRoot = nullptr;

SelfRegister::SelfRegister() {
  if (Object::getObjectSystem() != nullptr) return;
  _pNextRegister = _pRoot;
  _pRoot = this;
}

SelfRegister::~SelfRegister() {
  // Static records die newest first, so the record is normally at the head.
  for (SelfRegister** link = &_pRoot; *link != nullptr; link = &(*link)->_pNextRegister) {
    if (*link != this) continue;
    *link = _pNextRegister;
    _pNextRegister = nullptr;
    return;
  }
}

void SelfRegister::registerAll() {
  for (SelfRegister* r = _pRoot; r != nullptr; r = r->_pNextRegister) r->doRegister();
}

bool SelfRegister::isQueued() const {
  for (const SelfRegister* r = _pRoot; r != nullptr; r = r->_pNextRegister) {
    if (r == this) return true;
  }
  return false;
}

}  // namespace kormelin
