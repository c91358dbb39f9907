// arcade::crc32: the CRC of the platform's record and region headers. CRC-32 as Ethernet and
// zip use it (reflected polynomial 0xEDB88320, start and final XOR 0xFFFFFFFF); the check
// value of "123456789" is 0xCBF43926.
#pragma once

#include <cstddef>
#include <cstdint>

namespace arcade {

uint32_t crc32(const void* data, size_t length);

}  // namespace arcade
