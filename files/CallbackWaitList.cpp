// The callback wait list: appending at the tail and unlinking anywhere.
#include "files/CallbackWaitList.h"

#include "files/File.h"
#include "files/File_local.h"

namespace gorlan {

CallbackWaitList::CallbackWaitList(File* sentinel)
    : _pHead(sentinel), _pTail(sentinel), _nCount(0), _nSerial(filelist::nextSerial()) {
  _pHead->_pNext = nullptr;
  _pHead->_pPrev = nullptr;
}

CallbackWaitList::~CallbackWaitList() { File::destroy(_pHead); }

File* CallbackWaitList::first() const { return _pHead->_pNext; }

bool CallbackWaitList::contains(const File* file) const { return file != nullptr && file->_nLinkedIn == _nSerial; }

void CallbackWaitList::append(File* file) {
  file->_pPrev = _pTail;
  file->_pNext = nullptr;
  _pTail->_pNext = file;
  _pTail = file;
  file->_nLinkedIn = _nSerial;
  ++_nCount;
}

void CallbackWaitList::unlink(File* file) {
  // Stale links of a handle that left the request queue are not taken for membership here.
  if (!contains(file)) return;
  file->_pPrev->_pNext = file->_pNext;
  if (file->_pNext != nullptr) file->_pNext->_pPrev = file->_pPrev;
  if (_pTail == file) _pTail = file->_pPrev;
  file->_pNext = nullptr;
  file->_pPrev = nullptr;
  file->_nLinkedIn = 0;
  --_nCount;
}

}  // namespace gorlan
