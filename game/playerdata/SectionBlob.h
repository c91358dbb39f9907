// The section-time packing of the server messages: the three section times of slot n as three
// 24-bit big-endian numbers in the 9 bytes that start 9 x n bytes into a blob. Writing drops
// the top byte of each 32-bit time; read times have a top byte of 0. The caller sees to it that
// the blob holds slot n.
#pragma once

#include <cstdint>

void setSection_Into_Blob(int32_t n, const uint32_t* times, uint8_t* blob);
void getSection_From_Blob(int32_t n, uint32_t* times, const uint8_t* blob);
