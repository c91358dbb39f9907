// The shared number and text conversions of the data tables.
#include "game/playerdata/TableValue.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tablevalue {

// Whitespace and the sign are consumed by hand, so strtoull sees only the magnitude and the range
// test works the same for both signs.
uint32_t toU32(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  // strtoull accepts a sign of its own, so "+-5" would otherwise be parsed there as a negative
  // number.
  if (*p == '+' || *p == '-') return 0;  // one sign only
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(p, &end, 0);
  if (end == p) return 0;
  if (errno == ERANGE || v > 0xFFFFFFFFull) return 0xFFFFFFFFu;  // either sign
  const uint32_t magnitude = static_cast<uint32_t>(v);
  // "-1" has magnitude 1 and returns 0xFFFFFFFF; "-0x10" returns 0xFFFFFFF0.
  return negative ? 0u - magnitude : magnitude;
}

int32_t toDecimal(const char* text) {
  if (text == nullptr) return 0;
  errno = 0;
  const long long v = std::strtoll(text, nullptr, 10);
  // strtoll clamps at 64 bits, so longer digit runs still land on the right limit: "3000000000"
  // gives 2147483647.
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

float toFloat(const char* text) {
  if (text == nullptr) return 0.0f;
  return static_cast<float>(std::strtod(text, nullptr));
}

OwnedText copyText(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t n = std::strlen(text);
  OwnedText copy(new char[n + 1]);
  std::memcpy(copy.get(), text, n + 1);
  return copy;
}

void cutText(char* field, size_t size, const char* text) {
  if (size == 0) return;
  size_t n = text != nullptr ? std::strlen(text) : 0;
  // A field of 4 bytes given "abcdef" keeps "abc"; size 0 has already returned, so size - 1 cannot
  // wrap.
  if (n > size - 1) n = size - 1;
  if (n > 0) std::memcpy(field, text, n);
  field[n] = '\0';
}

}  // namespace tablevalue
