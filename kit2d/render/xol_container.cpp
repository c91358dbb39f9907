// The render containers' deferred deletion: one global list, emptied after each frame's
// drawing.
#include <new>

#include "kit2d/render/xol_env.h"
#include "platform/Platform.h"

XolContainer** XolContainer::_ppDestroyList = nullptr;
uint32_t XolContainer::_deleteListSize = 0;

XolContainer::XolContainer(void*) {}

XolContainer::~XolContainer() = default;

int XolContainer::Destroy() {
  for (uint32_t i = 0; i < _deleteListSize; ++i) {
    if (_ppDestroyList[i] != nullptr) continue;
    _ppDestroyList[i] = this;
    break;
  }
  return 1;
}

void XolContainer::Init(unsigned long n) {
  if (_ppDestroyList != nullptr) {
    DeleteAll();
    zuvo::Platform::raw_free(_ppDestroyList);
    _ppDestroyList = nullptr;
    _deleteListSize = 0;
  }
  // A slot count that does not fit the 32-bit size, or a list that cannot be had, gives no
  // list: Destroy then lists nothing.
  const uint64_t bytes = static_cast<uint64_t>(static_cast<uint32_t>(n)) * sizeof(XolContainer*);
  if (n == 0 || n > UINT32_MAX || bytes > UINT32_MAX) return;
  auto* list = static_cast<XolContainer**>(zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes)));
  if (list == nullptr) return;
  for (unsigned long i = 0; i < n; ++i) list[i] = nullptr;
  _ppDestroyList = list;
  _deleteListSize = static_cast<uint32_t>(n);
}

void XolContainer::DeleteCheck() {
  for (uint32_t i = 0; i < _deleteListSize; ++i) {
    XolContainer* object = _ppDestroyList[i];
    if (object == nullptr) continue;
    if (object->_deleteDelay <= 0) {
      _ppDestroyList[i] = nullptr;
      delete object;
    } else {
      --object->_deleteDelay;
    }
  }
}

void XolContainer::DeleteAll() {
  for (uint32_t i = 0; i < _deleteListSize; ++i) {
    XolContainer* object = _ppDestroyList[i];
    _ppDestroyList[i] = nullptr;
    delete object;
  }
}
