// The request queue: appending, removing, stopping and the stable sort by priority.
#include "files/RequestQueue.h"

#include "files/File.h"
#include "files/File_local.h"

namespace gorlan {

namespace {

bool isRunning(const File* f) {
  const File::State s = f->getState();
  return s == File::kSTATE_READING || s == File::kSTATE_DECODING || s == File::kSTATE_CALLBACK;
}

}  // namespace

RequestQueue::RequestQueue(File* sentinel)
    : _pHead(sentinel), _nCount(0), _bUnsorted(false), _nSerial(filelist::nextSerial()) {
  _pHead->_nPriority = 0;
  _pHead->_pNext = _pHead;
  _pHead->_pPrev = _pHead;
}

RequestQueue::~RequestQueue() { File::destroy(_pHead); }

File* RequestQueue::head() const { return _nCount == 0 ? nullptr : _pHead->_pNext; }

bool RequestQueue::contains(const File* file) const { return file != nullptr && file->_nLinkedIn == _nSerial; }

void RequestQueue::addRequest(File* file) {
  File* last = _pHead->_pPrev;
  if (_nCount != 0 && !_bUnsorted && last->_nPriority > file->_nPriority) _bUnsorted = true;
  file->_pPrev = last;
  file->_pNext = _pHead;
  last->_pNext = file;
  _pHead->_pPrev = file;
  file->_nLinkedIn = _nSerial;
  ++_nCount;
}

File* RequestQueue::removeRequest() {
  if (_nCount == 0) return nullptr;
  File* first = _pHead->_pNext;
  _pHead->_pNext = first->_pNext;
  first->_pNext->_pPrev = _pHead;
  first->_nLinkedIn = 0;
  --_nCount;
  return first;
}

void RequestQueue::remove(File* file) {
  // Only a handle queued behind the head leaves.
  if (_nCount <= 1 || !contains(file) || file == _pHead->_pNext) return;
  file->_pPrev->_pNext = file->_pNext;
  file->_pNext->_pPrev = file->_pPrev;
  file->_pNext = nullptr;
  file->_pPrev = nullptr;
  file->_nLinkedIn = 0;
  --_nCount;
}

void RequestQueue::removeAllExceptHead() {
  if (_nCount <= 1) return;
  File* first = _pHead->_pNext;
  // The dropped handles keep their links to each other, but are no longer queued.
  File* f = first->_pNext;
  for (uint32_t i = 1; i < _nCount; ++i, f = f->_pNext) f->_nLinkedIn = 0;
  first->_pNext = _pHead;
  _pHead->_pPrev = first;
  _nCount = 1;
}

void RequestQueue::stopAll() {
  while (_nCount != 0) {
    File* first = _pHead->_pNext;
    first->stop();
    // A head that had not started stays queued when stopped: it leaves here.
    if (_nCount != 0 && _pHead->_pNext == first) removeRequest();
  }
}

void RequestQueue::stopAllExceptHead() {
  while (_nCount > 1) {
    File* second = _pHead->_pNext->_pNext;
    second->stop();
    if (_nCount > 1 && _pHead->_pNext->_pNext == second) remove(second);
  }
}

void RequestQueue::sortByPriority(File* end, File* start) {
  File* cur = start->_pNext;
  while (cur != end) {
    File* next = cur->_pNext;
    // The handles between start and cur are placed; find the first with a greater value.
    File* before = nullptr;
    for (File* p = start->_pNext; p != cur; p = p->_pNext) {
      if (p->_nPriority > cur->_nPriority) {
        before = p;
        break;
      }
    }
    if (before != nullptr) {
      cur->_pPrev->_pNext = next;
      next->_pPrev = cur->_pPrev;
      cur->_pPrev = before->_pPrev;
      cur->_pNext = before;
      before->_pPrev->_pNext = cur;
      before->_pPrev = cur;
    }
    cur = next;
  }
}

void RequestQueue::sort() {
  if (!_bUnsorted) return;
  if (_nCount > 1) {
    File* first = _pHead->_pNext;
    sortByPriority(_pHead, isRunning(first) ? first : _pHead);
  }
  _bUnsorted = false;
}

}  // namespace gorlan
