// gorlan::RequestQueue: the file manager's asynchronous requests, an intrusive ring of file
// handles ordered by priority (lower values first, equal priorities in the order added). Only
// the head is ever read; a head that is reading, decoding or waiting for its callback keeps
// its place whatever the priorities behind it.
#pragma once

#include <cstdint>

namespace gorlan {

class File;

class RequestQueue {
public:
  // Takes the sentinel handle (priority 0) that closes the ring; destroys it at the end.
  explicit RequestQueue(File* sentinel);
  virtual ~RequestQueue();

  void addRequest(File* file);
  File* removeRequest();
  void remove(File* file);
  void removeAllExceptHead();
  void stopAll();
  void stopAllExceptHead();
  void sort();
  void sortByPriority(File* end, File* start);

  // The first queued handle, or null.
  File* head() const;
  bool contains(const File* file) const;
  bool isEmpty() const { return _nCount == 0; }

  File* _pHead;
  uint32_t _nCount;
  bool _bUnsorted;
  // The number the queued handles carry (File::_nLinkedIn).
  const uint64_t _nSerial;
};

}  // namespace gorlan
