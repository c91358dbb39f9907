// The section-time packing of the player-database record messages: the three section times of
// slot n as three 24-bit big-endian numbers in the 9 bytes that start 9 x n bytes into a blob.
// Writing drops the top byte of each 32-bit time; reading gives times whose top byte is 0.
// Both check that the slot lies inside the blob's size: a slot outside (or a negative one, or a
// null pointer) gives false and touches neither the blob nor the times.
#pragma once

#include <cstddef>
#include <cstdint>

namespace section_blob {
constexpr int32_t kSlotSize = 9;
constexpr int32_t kTimes = 3;
}  // namespace section_blob

bool setSection_Into_Blob(int32_t n, const uint32_t* times, uint8_t* blob, size_t blobSize);
bool getSection_From_Blob(int32_t n, uint32_t* times, const uint8_t* blob, size_t blobSize);
