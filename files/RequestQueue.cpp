// The request queue: appending, removing, stopping and the stable sort by priority.
#include "files/RequestQueue.h"

#include "files/File.h"

namespace gorlan {

namespace {

bool isRunning(const File* f) {
  const File::State s = f->getState();
  return s == File::kSTATE_READING || s == File::kSTATE_DECODING || s == File::kSTATE_CALLBACK;
}

}  // namespace

RequestQueue::RequestQueue(File* sentinel) : _pHead(sentinel), _nCount(0), _bUnsorted(false) {
  _pHead->_nPriority = 0;
  _pHead->_pNext = _pHead;
  _pHead->_pPrev = _pHead;
}

RequestQueue::~RequestQueue() { File::destroy(_pHead); }

File* RequestQueue::head() const { return _nCount == 0 ? nullptr : _pHead->_pNext; }

bool RequestQueue::contains(const File* file) const {
  if (file == nullptr) return false;
  for (const File* f = _pHead->_pNext; f != _pHead; f = f->_pNext) {
    if (f == file) return true;
  }
  return false;
}

void RequestQueue::addRequest(File* file) {
  File* last = _pHead->_pPrev;
  if (_nCount != 0 && !_bUnsorted && last->_nPriority > file->_nPriority) _bUnsorted = true;
  file->_pPrev = last;
  file->_pNext = _pHead;
  last->_pNext = file;
  _pHead->_pPrev = file;
  ++_nCount;
}

File* RequestQueue::removeRequest() {
  if (_nCount == 0) return nullptr;
  File* first = _pHead->_pNext;
  _pHead->_pNext = first->_pNext;
  first->_pNext->_pPrev = _pHead;
  --_nCount;
  return first;
}

void RequestQueue::remove(File* file) {
  if (_nCount <= 1) return;
  for (File* f = _pHead->_pNext->_pNext; f != _pHead; f = f->_pNext) {
    if (f != file) continue;
    f->_pPrev->_pNext = f->_pNext;
    f->_pNext->_pPrev = f->_pPrev;
    f->_pNext = nullptr;
    f->_pPrev = nullptr;
    --_nCount;
    return;
  }
}

void RequestQueue::removeAllExceptHead() {
  if (_nCount <= 1) return;
  File* first = _pHead->_pNext;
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
