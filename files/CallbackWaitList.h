// gorlan::CallbackWaitList: handles whose packed data is being expanded and whose completion
// callback is still due, in the order they finished reading. Intrusive through the handles'
// own links; open at its end.
#pragma once

#include <cstdint>

namespace gorlan {

class File;

class CallbackWaitList {
public:
  // Takes a default-constructed sentinel handle; destroys it at the end.
  explicit CallbackWaitList(File* sentinel);
  virtual ~CallbackWaitList();

  void append(File* file);
  // Takes a handle out of the list; nothing happens for a handle that is not in it.
  void unlink(File* file);
  bool contains(const File* file) const;
  File* first() const;

  File* _pHead;
  File* _pTail;
  uint32_t _nCount;
  // The number the waiting handles carry (File::_nLinkedIn).
  const uint64_t _nSerial;
};

}  // namespace gorlan
