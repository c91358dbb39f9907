// The numbers and texts of the game's data tables, read the same way for every table: integers
// as unsigned 32-bit numbers with base detection (decimal, "0x" hexadecimal, leading "0"
// octal; a value past 32 bits saturates at 0xFFFFFFFF, a leading '-' negates modulo 2^32,
// text without digits is 0), reals as doubles narrowed to floats, texts copied into owned
// strings or cut into fixed fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tablevalue {

using OwnedText = std::unique_ptr<char[]>;

uint32_t toU32(const char* text);
// Decimal, signed, saturating at the 32-bit range.
int32_t toDecimal(const char* text);
float toFloat(const char* text);
// An owned copy; null for a null text.
OwnedText copyText(const char* text);
// Copies at most size - 1 bytes and terminates; a null text gives the empty text.
void cutText(char* field, size_t size, const char* text);

}  // namespace tablevalue
