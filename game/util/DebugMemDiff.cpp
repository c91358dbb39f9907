/*
 * Detects changes in a memory block by comparing it with a private copy taken earlier.
 * Registration turns addresses into offsets from the block's start, and update() applies those
 * offsets to both the block and the copy. Buffers outside the block are found through the pointer
 * the block holds at that moment, and each has a copy of its own. Differences go to the derived
 * class's callbacks before the copies are refreshed, so initialize() has to come before
 * registration, and registration before update().
 */
#include "game/util/DebugMemDiff.h"

#include <cstring>
#include <utility>

cDebugMemDiff::~cDebugMemDiff() { terminate(); }

void cDebugMemDiff::initialize(const void* block, uint32_t size) {
  blockCopy.clear();
  pBlock = block;
  // A null block gets size 0, which turns update() and copy() into no-ops.
  ulSize = block != nullptr ? size : 0;
  const unsigned char* bytes = static_cast<const unsigned char*>(block);
  if (ulSize != 0) blockCopy.assign(bytes, bytes + ulSize);
}

bool cDebugMemDiff::contains(const void* address, uint32_t size) const {
  if (pBlock == nullptr || address == nullptr) return false;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(pBlock);
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  // Written with subtractions so that no sum can overflow; the offset is checked first, so ulSize
  // minus the offset cannot drop below zero. In a 16-byte block, a member at offset 12 passes with
  // size 4 and fails with size 5.
  return at >= begin && at - begin <= ulSize && size <= ulSize - (at - begin);
}

bool cDebugMemDiff::registerMember(const void* member, const char* name, int32_t userValue, uint32_t size) {
  if (size == 0 || !contains(member, size)) return false;
  MEMBERINFO info;
  info.name.set(name);
  info.slUserValue = userValue;
  info.ulOffset = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(member) - reinterpret_cast<uintptr_t>(pBlock));
  info.ulSize = size;
  members.push_back(info);
  return true;
}

const unsigned char* cDebugMemDiff::bufferOf(const void* block, const BUFFERINFO& info) {
  // The pointer is read out of the block's bytes: the member may sit at any offset.
  const void* pointer = nullptr;
  std::memcpy(&pointer, static_cast<const unsigned char*>(block) + info.ulOffset, sizeof pointer);
  return static_cast<const unsigned char*>(pointer);
}

bool cDebugMemDiff::registerBuffer(const void* pointerInBlock, uint32_t size, const char* name, int32_t userValue) {
  if (!contains(pointerInBlock, sizeof(void*))) return false;
  BUFFERINFO info;
  info.name.set(name);
  info.slUserValue = userValue;
  info.ulOffset =
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointerInBlock) - reinterpret_cast<uintptr_t>(pBlock));
  info.ulSize = size;
  const unsigned char* buffer = bufferOf(pBlock, info);
  // A null pointer still registers, with an empty copy that update() recognises by its size.
  if (buffer != nullptr && size != 0) info.copy.assign(buffer, buffer + size);
  buffers.push_back(std::move(info));
  return true;
}

bool cDebugMemDiff::update(const void* block) {
  if (block == nullptr || ulSize == 0) return false;
  const unsigned char* bytes = static_cast<const unsigned char*>(block);
  bool changed = false;
  for (const MEMBERINFO& info : members) {
    const unsigned char* now = bytes + info.ulOffset;
    const unsigned char* before = blockCopy.data() + info.ulOffset;
    if (std::memcmp(now, before, info.ulSize) == 0) continue;
    // The old bytes point into blockCopy, which is refreshed only after all callbacks, so they
    // hold the earlier state during the call.
    onMemberChanged(this, before, now, info.ulSize, info.name.getText(), info.slUserValue);
    changed = true;
  }
  for (BUFFERINFO& info : buffers) {
    const unsigned char* buffer = bufferOf(block, info);
    // A pointer that is null now keeps the old copy, so a buffer that comes back is compared with
    // what was last seen.
    if (buffer == nullptr || info.ulSize == 0) continue;
    if (info.copy.size() != info.ulSize) {
      // The pointer was null when the buffer was registered: the first sight is its copy.
      info.copy.assign(buffer, buffer + info.ulSize);
      continue;
    }
    for (uint32_t i = 0; i < info.ulSize; ++i) {
      if (buffer[i] == info.copy[i]) continue;
      onBufferChanged(this, i, &info.copy[i], &buffer[i], info.name.getText(), info.slUserValue);
      changed = true;
      // One report per buffer: if bytes 3 and 7 differ, only 3 is passed on, and the refresh below
      // means 7 is not reported next time either.
      break;
    }
    std::memcpy(info.copy.data(), buffer, info.ulSize);
  }
  copy(block);
  return changed;
}

// Reads ulSize bytes, so the block must be at least as large as the one given to initialize(). The
// buffer copies are not touched.
void cDebugMemDiff::copy(const void* block) {
  if (block == nullptr || ulSize == 0) return;
  std::memcpy(blockCopy.data(), block, ulSize);
}

void cDebugMemDiff::terminate() {
  blockCopy.clear();
  blockCopy.shrink_to_fit();
  ulSize = 0;
  pBlock = nullptr;
  members.clear();
  buffers.clear();
}

const void* cDebugMemDiff::getObjectMember(const void* block, const MEMBERINFO& info) {
  if (block == nullptr) return nullptr;
  return static_cast<const unsigned char*>(block) + info.ulOffset;
}

const void* cDebugMemDiff::getCopiedMember(const MEMBERINFO& info) const {
  // After terminate() the copy is empty, so a kept MEMBERINFO yields null.
  if (info.ulOffset + info.ulSize > blockCopy.size()) return nullptr;
  return blockCopy.data() + info.ulOffset;
}
