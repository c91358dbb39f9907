// The number and time texts of the test pages' counters (namespace am). Every value is an
// unsigned 32-bit count or number of seconds; 0xFFFFFFFF means that there is no valid value.
//
// The splitting functions give 0 and return -1 for 0xFFFFFFFF, else 0. The text functions
// return -1 for a null buffer; otherwise they write "OVERFLOW" for 0xFFFFFFFF and the formatted
// value for any other, never past size bytes, and return -1 when the text did not fit (it is
// cut then), else 0. A format given to them is a program constant with "%lu" conversions, one
// per part, in the order of the default.
#pragma once

#include <cstddef>
#include <cstdint>

namespace am {

constexpr uint32_t kInvalid = 0xFFFFFFFFu;

int32_t Uint32Second2MS(uint32_t* minutes, uint32_t* seconds, uint32_t value);
int32_t Uint32Second2HMS(uint32_t* hours, uint32_t* minutes, uint32_t* seconds, uint32_t value);
int32_t Uint32Second2DHMS(uint32_t* days, uint32_t* hours, uint32_t* minutes, uint32_t* seconds, uint32_t value);

// "%lu".
int32_t Uint32Count2Str(char* buffer, size_t size, uint32_t count);
// Default "%luM%2luS".
int32_t Uint32Second2strMS(char* buffer, size_t size, uint32_t seconds, const char* format);
// Default "%luH%2luM%2luS".
int32_t Uint32Second2strHMS(char* buffer, size_t size, uint32_t seconds, const char* format);
// Default "%4luD%2luH%2luM%2luS".
int32_t Uint32Second2strDHMS(char* buffer, size_t size, uint32_t seconds, const char* format);

}  // namespace am
