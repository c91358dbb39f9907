// The render containers' deferred deletion: one global list, emptied after each frame's
// drawing.
#include <new>

#include "kit2d/render/xol_env.h"
#include "platform/Platform.h"

XolContainer** XolContainer::_ppDestroyList = nullptr;
uint32_t XolContainer::_deleteListSize = 0;

XolContainer::XolContainer(void*) {}

XolContainer::~XolContainer() = default;

namespace {

// A list of twice the slots holding the listed objects where they were, the new slots empty;
// false (the list kept) when the slots do not fit the 32-bit size or cannot be had.
bool growList() {
  const uint64_t slots = static_cast<uint64_t>(XolContainer::_deleteListSize) * 2;
  const uint64_t bytes = slots * sizeof(XolContainer*);
  if (slots > UINT32_MAX || bytes > UINT32_MAX) return false;
  auto* list = static_cast<XolContainer**>(zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes)));
  if (list == nullptr) return false;
  for (uint32_t i = 0; i < XolContainer::_deleteListSize; ++i) list[i] = XolContainer::_ppDestroyList[i];
  for (uint64_t i = XolContainer::_deleteListSize; i < slots; ++i) list[i] = nullptr;
  zuvo::Platform::raw_free(XolContainer::_ppDestroyList);
  XolContainer::_ppDestroyList = list;
  XolContainer::_deleteListSize = static_cast<uint32_t>(slots);
  return true;
}

}  // namespace

int XolContainer::Destroy() {
  if (_deleteListSize == 0) return 1;
  for (uint32_t i = 0; i < _deleteListSize; ++i) {
    if (_ppDestroyList[i] != nullptr) continue;
    _ppDestroyList[i] = this;
    return 1;
  }
  // Full: the objects listed this frame may still be drawn from, so none goes early; the list
  // grows instead, and this object takes the first new slot.
  const uint32_t first = _deleteListSize;
  if (growList()) _ppDestroyList[first] = this;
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
