// arcade::crc32: the CRC of the platform's record and region headers. CRC-32 as Ethernet and
// zip use it (reflected polynomial 0xEDB88320, start and final XOR 0xFFFFFFFF); the check
// value of "123456789" is 0xCBF43926.
#pragma once

#include <cstddef>
#include <cstdint>

namespace arcade {

uint32_t crc32(const void* data, size_t length);

// The same CRC as a running step without the start value or the final inversion: each byte
// folds into crc through the table. Callers that keep records ending in their own CRC start
// from 0xFFFFFFFF and test the whole record for 0.
uint32_t crc32Step(uint32_t crc, const void* data, size_t length);

// The 256-entry table of the reflected polynomial behind both (built on first use).
const uint32_t* crc32Table();

}  // namespace arcade
