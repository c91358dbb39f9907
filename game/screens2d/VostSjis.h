// Shift-JIS texts of the screens, made from UTF-8 literals by the code-page tables once, so
// that the program compares and shows the same bytes the cabinet's tables hold. Two-byte
// characters stay two bytes; a character without a Shift-JIS code becomes a 0 byte.
#pragma once

#include <string>

std::string vostSjis(const char* utf8);
