// Fuzz target: UTF-8 to UCS-2. Input: two bytes of output limit (little-endian), then the
// source, given by length only (no terminator after it, so a read past length is caught).
// Checks: the full decoding equals a plain byte-by-byte reference decoder (which has none of
// the fast paths), a smaller limit gives a prefix of it, nothing is written past the limit,
// counting without a destination gives the whole size, and the result is even and within
// bounds.
#include "fuzz/text_codepages_fuzz.h"
#include "text/CodeUtils.h"

using dastel::CodeUtils;
using textfuzz::require;

namespace {

// Well-formed UTF-8 by code point: a sequence of n bytes must carry at least the smallest
// value of that length, no surrogate and nothing above U+10FFFF. A malformed sequence gives
// one 0 for its longest start that could still have become well-formed.
std::vector<unsigned short> reference(const unsigned char* p, int length) {
  std::vector<unsigned short> units;
  int i = 0;
  while (i < length) {
    const unsigned b = p[i];
    if (b < 0x80) {
      units.push_back(static_cast<unsigned short>(b));
      if (b == 0) break;
      ++i;
      continue;
    }
    const int need = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    if (need == 0) {
      units.push_back(0);
      ++i;
      continue;
    }
    static const unsigned smallest[] = {0, 0x80, 0x800, 0x10000};
    unsigned value = b & (0x3Fu >> need);
    int j = 1;
    bool malformed = false;
    for (; j <= need; ++j) {
      if (i + j >= length) return units;  // cut by the end: dropped
      const unsigned c = p[i + j];
      if (c == 0) break;  // cut by the terminator: dropped
      if ((c & 0xC0) != 0x80) {
        malformed = true;
        break;
      }
      const unsigned next = value << 6 | (c & 0x3F);
      // Could any completion of this start still be well-formed?
      const int rest = need - j;
      const unsigned low = next << (6 * rest);
      const unsigned high = low | ((1u << (6 * rest)) - 1);
      const bool possible = high >= smallest[need] && low <= 0x10FFFF && !(low >= 0xD800 && high <= 0xDFFF);
      if (!possible) {
        malformed = true;
        break;
      }
      value = next;
    }
    if (j <= need && !malformed) {  // dropped at the terminator
      i += j;
      continue;
    }
    if (malformed) {
      units.push_back(0);
      i += j;
      continue;
    }
    units.push_back(need == 3 ? 0 : static_cast<unsigned short>(value));
    i += need + 1;
  }
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const unsigned outBytes = data[0] | data[1] << 8;
  const std::vector<char> text(data + 2, data + size);
  const int length = static_cast<int>(text.size());
  const char* source = text.empty() ? "" : text.data();

  // At most one unit per source byte.
  std::vector<unsigned short> full(static_cast<size_t>(length) + 1, 0xA5A5);
  const int all = CodeUtils::decodeStrUTF8toUCS2(full.data(), source, length, static_cast<unsigned>(full.size() * 2));
  require(all >= 0 && all % 2 == 0 && all / 2 <= length);
  require(CodeUtils::decodeStrUTF8toUCS2(nullptr, source, length, static_cast<unsigned>(full.size() * 2)) == all);
  const std::vector<unsigned short> expected = reference(reinterpret_cast<const unsigned char*>(source), length);
  require(static_cast<size_t>(all / 2) == expected.size());
  require(expected.empty() || std::memcmp(full.data(), expected.data(), expected.size() * 2) == 0);
  // The output ends with a 0 unit exactly when the source has a zero byte and all fitted.
  if (std::memchr(source, 0, text.size()) != nullptr) require(all >= 2 && full[static_cast<size_t>(all / 2) - 1] == 0);

  const size_t units = outBytes / 2;
  std::vector<unsigned short> out(units + 1, 0xA5A5);
  const int n = CodeUtils::decodeStrUTF8toUCS2(out.data(), source, length, outBytes);
  require(out.back() == 0xA5A5);
  require(n == (all < static_cast<int>(units * 2) ? all : static_cast<int>(units * 2)));
  require(std::memcmp(out.data(), full.data(), static_cast<size_t>(n)) == 0);
  if (static_cast<size_t>(n / 2) < units) require(out[static_cast<size_t>(n / 2)] == 0xA5A5);
  require(CodeUtils::decodeStrUTF8toUCS2(nullptr, source, length, outBytes) == all);
  return 0;
}
