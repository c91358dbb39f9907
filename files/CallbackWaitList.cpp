// The callback wait list: appending at the tail and unlinking anywhere.
#include "files/CallbackWaitList.h"

#include "files/File.h"

namespace gorlan {

CallbackWaitList::CallbackWaitList(File* sentinel) : _pHead(sentinel), _pTail(sentinel), _nCount(0) {
  _pHead->_pNext = nullptr;
  _pHead->_pPrev = nullptr;
}

CallbackWaitList::~CallbackWaitList() { File::destroy(_pHead); }

File* CallbackWaitList::first() const { return _pHead->_pNext; }

bool CallbackWaitList::contains(const File* file) const {
  if (file == nullptr) return false;
  for (const File* f = _pHead->_pNext; f != nullptr; f = f->_pNext) {
    if (f == file) return true;
  }
  return false;
}

void CallbackWaitList::append(File* file) {
  file->_pPrev = _pTail;
  file->_pNext = nullptr;
  _pTail->_pNext = file;
  _pTail = file;
  ++_nCount;
}

void CallbackWaitList::unlink(File* file) {
  // Walking keeps stale links of a handle that left the request queue from being taken for
  // membership here.
  if (!contains(file)) return;
  file->_pPrev->_pNext = file->_pNext;
  if (file->_pNext != nullptr) file->_pNext->_pPrev = file->_pPrev;
  if (_pTail == file) _pTail = file->_pPrev;
  file->_pNext = nullptr;
  file->_pPrev = nullptr;
  --_nCount;
}

}  // namespace gorlan
