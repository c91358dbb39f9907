// kormelin::calc_crc: the checksum of a binary object stream's body. CRC-32 with polynomial
// 0x04C11DB7 taken most significant bit first (no reflection), initial value 0xFFFFFFFF and
// a final complement; "123456789" gives 0xFC891918 and no bytes give 0.
#pragma once

#include <cstdint>

namespace kormelin {

uint32_t calc_crc(const unsigned char* data, unsigned size);

// Continues a CRC over more bytes: state starts at kCrcInitial, and the checksum is
// state ^ kCrcInitial once every byte has been taken.
constexpr uint32_t kCrcInitial = 0xFFFFFFFFu;
uint32_t update_crc(uint32_t state, const unsigned char* data, unsigned size);

}  // namespace kormelin
