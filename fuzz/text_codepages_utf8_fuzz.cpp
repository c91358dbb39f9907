// Fuzz target: UTF-8 to UCS-2. Input: two bytes of output limit (little-endian), then the
// source, given by length only (no terminator after it, so a read past length is caught).
// Checks: a smaller limit gives a prefix of the full decoding, nothing is written past the
// limit, counting without a destination agrees, and the result is even and within bounds.
#include "fuzz/text_codepages_fuzz.h"
#include "text/CodeUtils.h"

using dastel::CodeUtils;
using textfuzz::require;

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
  // The output ends with a 0 unit exactly when the source has a zero byte and all fitted.
  if (std::memchr(source, 0, text.size()) != nullptr) require(all >= 2 && full[static_cast<size_t>(all / 2) - 1] == 0);

  const size_t units = outBytes / 2;
  std::vector<unsigned short> out(units + 1, 0xA5A5);
  const int n = CodeUtils::decodeStrUTF8toUCS2(out.data(), source, length, outBytes);
  require(out.back() == 0xA5A5);
  const int expected = all < static_cast<int>(units * 2) ? all : static_cast<int>(units * 2);
  require(n == expected);
  require(std::memcmp(out.data(), full.data(), static_cast<size_t>(n)) == 0);
  if (static_cast<size_t>(n / 2) < units) require(out[static_cast<size_t>(n / 2)] == 0xA5A5);
  require(CodeUtils::decodeStrUTF8toUCS2(nullptr, source, length, outBytes) == n);
  return 0;
}
