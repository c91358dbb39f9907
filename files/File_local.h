// What the file handle's units (File.cpp, File_request.cpp) and the file manager's request
// execution share: heap blocks sized from a file's attributes, and the alignment of the
// buffers cut from them.
#pragma once

#include <atomic>
#include <cstdint>

#include "files/File.h"
#include "platform/Platform.h"

namespace gorlan::filemem {

// A block from the platform heap; null for an empty size or one that does not fit 32 bits.
inline void* allocate(uint64_t bytes) {
  if (bytes == 0 || bytes > UINT32_MAX) return nullptr;
  return zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes));
}

// The first address at or after p on the handles' buffer alignment.
inline unsigned char* alignUp(void* p) {
  const uintptr_t a = File::_nAlignmentSize;
  return reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(p) + a - 1) & ~(a - 1));
}

}  // namespace gorlan::filemem

namespace gorlan::filelist {

// A number for a new request queue or callback wait list, never 0 and never given twice.
inline uint64_t nextSerial() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Request handles holding the accessor their open made (File::_pKeptAccessor), process-wide.
inline std::atomic<int32_t>& keptAccessors() {
  static std::atomic<int32_t> count{0};
  return count;
}

}  // namespace gorlan::filelist
