// The 24-bit section times of the server messages.
#include "game/playerdata/SectionBlob.h"

namespace {
// Packs times by shifting single bytes, so the layout does not depend on the processor's byte
// order.
constexpr int32_t kSlotBytes = 9;
}

void setSection_Into_Blob(int32_t n, const uint32_t* times, uint8_t* blob) {
  // Slot 2 starts at byte 18.
  uint8_t* p = blob + kSlotBytes * n;
  for (int i = 0; i < 3; ++i, p += 3) {
    p[0] = static_cast<uint8_t>(times[i] >> 16);
    p[1] = static_cast<uint8_t>(times[i] >> 8);
    p[2] = static_cast<uint8_t>(times[i]);
  }
}

void getSection_From_Blob(int32_t n, uint32_t* times, const uint8_t* blob) {
  const uint8_t* p = blob + kSlotBytes * n;
  for (int i = 0; i < 3; ++i, p += 3) {
    // Bytes 01 E2 40 give 0x0001E240, which is 123456.
    times[i] = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
}
