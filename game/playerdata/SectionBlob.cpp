// Section times packed as 24-bit big-endian numbers, nine bytes per slot.
#include "game/playerdata/SectionBlob.h"

namespace {

// The slot's first byte, or -1 when its nine bytes do not lie inside the blob.
int64_t slotOffset(int32_t n, size_t blobSize) {
  if (n < 0) return -1;
  const uint64_t start = static_cast<uint64_t>(n) * section_blob::kSlotSize;
  if (start + section_blob::kSlotSize > blobSize) return -1;
  return static_cast<int64_t>(start);
}

}  // namespace

bool setSection_Into_Blob(int32_t n, const uint32_t* times, uint8_t* blob, size_t blobSize) {
  if (times == nullptr || blob == nullptr) return false;
  const int64_t offset = slotOffset(n, blobSize);
  if (offset < 0) return false;
  uint8_t* p = blob + offset;
  for (int32_t i = 0; i < section_blob::kTimes; ++i, p += 3) {
    p[0] = static_cast<uint8_t>(times[i] >> 16);
    p[1] = static_cast<uint8_t>(times[i] >> 8);
    p[2] = static_cast<uint8_t>(times[i]);
  }
  return true;
}

bool getSection_From_Blob(int32_t n, uint32_t* times, const uint8_t* blob, size_t blobSize) {
  if (times == nullptr || blob == nullptr) return false;
  const int64_t offset = slotOffset(n, blobSize);
  if (offset < 0) return false;
  const uint8_t* p = blob + offset;
  for (int32_t i = 0; i < section_blob::kTimes; ++i, p += 3) {
    times[i] = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  return true;
}
