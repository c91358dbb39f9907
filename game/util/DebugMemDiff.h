// cDebugMemDiff: a developer aid that watches a block of memory (typically an object) and tells
// a derived watcher which registered members and which registered heap buffers changed between
// two checks. Members are registered by their address inside the block; a buffer by the member
// of the block that points to it. update() compares, notifies and takes fresh copies.
#pragma once

#include <cstdint>
#include <vector>

#include "kormelin/String.h"

class cDebugMemDiff {
public:
  // One registered member of the block.
  struct MEMBERINFO {
    kormelin::String name;
    int32_t slUserValue = 0;
    uint32_t ulOffset = 0;  // within the block
    uint32_t ulSize = 0;    // bytes
  };
  // One registered buffer: reached through the pointer stored at ulOffset in the block.
  struct BUFFERINFO {
    kormelin::String name;
    int32_t slUserValue = 0;
    uint32_t ulOffset = 0;                       // of the pointer within the block
    uint32_t ulPointerSize = sizeof(void*);      // the pointer's own size
    std::vector<unsigned char> copy;             // the buffer as last seen
    uint32_t ulSize = 0;                         // bytes of the buffer
  };

  cDebugMemDiff() = default;
  virtual ~cDebugMemDiff();
  cDebugMemDiff(const cDebugMemDiff&) = delete;
  cDebugMemDiff& operator=(const cDebugMemDiff&) = delete;

  // Called once per changed member: the old bytes (in the copy), the new bytes (in the block).
  virtual void onMemberChanged(cDebugMemDiff* self, const void* oldBytes, const void* newBytes, uint32_t size,
                               const char* name, int32_t userValue) = 0;
  // Called once per changed buffer, at its first differing byte.
  virtual void onBufferChanged(cDebugMemDiff* self, uint32_t index, const unsigned char* oldByte,
                               const unsigned char* newByte, const char* name, int32_t userValue) = 0;

  // Drops any earlier copy, remembers the block and its size and copies it.
  void initialize(const void* block, uint32_t size);
  // False (nothing registered) when the member does not lie wholly inside the block.
  bool registerMember(const void* member, const char* name, int32_t userValue, uint32_t size);
  // pointerInBlock is the address of a pointer member of the block; the buffer it points to
  // (size bytes) is copied now. False when the pointer member is not inside the block.
  bool registerBuffer(const void* pointerInBlock, uint32_t size, const char* name, int32_t userValue);
  // Compares the block (and the buffers its pointers lead to) with the copies, notifies each
  // change, refreshes the copies; true when anything changed.
  bool update(const void* block);
  // Refreshes the block copy without comparing.
  void copy(const void* block);
  void terminate();

  // A member's address in a block, or in the copy.
  static const void* getObjectMember(const void* block, const MEMBERINFO& info);
  const void* getCopiedMember(const MEMBERINFO& info) const;

  uint32_t getSize() const { return ulSize; }
  const std::vector<MEMBERINFO>& getMembers() const { return members; }
  const std::vector<BUFFERINFO>& getBuffers() const { return buffers; }

private:
  bool contains(const void* address, uint32_t size) const;
  static const unsigned char* bufferOf(const void* block, const BUFFERINFO& info);

  const void* pBlock = nullptr;
  std::vector<unsigned char> blockCopy;
  uint32_t ulSize = 0;
  std::vector<MEMBERINFO> members;
  std::vector<BUFFERINFO> buffers;
};
