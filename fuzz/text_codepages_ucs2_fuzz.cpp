// Fuzz target: UCS-2 to Shift-JIS. Input: one capacity byte, then UCS-2 units in host byte
// order (an odd last byte is ignored) up to the first 0 unit.
// Checks: the capacity rules at every size, a cut keeps whole characters and is terminated,
// counting without a destination gives the whole size, and every code produced decodes to a
// character.
#include "fuzz/text_codepages_fuzz.h"
#include "text/CodeUtils.h"

using dastel::CodeUtils;
using textfuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int capacity = textfuzz::capacityOf(data[0]);
  std::vector<unsigned short> text;
  for (size_t i = 1; i + 1 < size; i += 2) {
    unsigned short unit;
    std::memcpy(&unit, data + i, 2);
    if (unit == 0) break;
    text.push_back(unit);
  }
  text.push_back(0);
  const int length = static_cast<int>(text.size()) - 1;

  // At most two bytes per character, and the terminator.
  std::vector<unsigned char> full(static_cast<size_t>(length) * 2 + 1, 0x5A);
  char* fullOut = reinterpret_cast<char*>(full.data());
  const int all = CodeUtils::convertStrUCS2toSJIS(fullOut, text.data(), length * 2 + 1);
  require(all >= length && all <= length * 2 && full[static_cast<size_t>(all)] == 0);
  require(CodeUtils::convertStrUCS2toSJIS(nullptr, text.data(), length * 2 + 1) == all);

  // Walk the result along the source: each unit gave one or two bytes.
  std::vector<int> ends;
  int at = 0;
  for (int i = 0; i < length; ++i) {
    const unsigned b = full[static_cast<size_t>(at)];
    if (textfuzz::isSjisLead(b)) {
      require(at + 1 < all);
      require(CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(b << 8 | full[static_cast<size_t>(at) + 1])) != 0);
      at += 2;
    } else {
      require(b < 0x80 || (b >= 0xA1 && b <= 0xDF));
      if (b != 0) require(CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(b)) != 0);
      at += 1;
    }
    ends.push_back(at);
  }
  require(at == all);

  std::vector<char> out(static_cast<size_t>(capacity > 0 ? capacity : 0) + 1, 0x5A);
  const int n = CodeUtils::convertStrUCS2toSJIS(out.data(), text.data(), capacity);
  require(out.back() == 0x5A);
  require(CodeUtils::convertStrUCS2toSJIS(nullptr, text.data(), capacity) == all);
  if (capacity <= 0) {
    require(n == -1 && out[0] == 0x5A);
  } else if (all < capacity) {
    require(n == all && std::memcmp(out.data(), fullOut, static_cast<size_t>(all) + 1) == 0);
  } else {
    // A character may not bring the output to capacity bytes.
    int kept = 0;
    for (int end : ends) {
      if (end >= capacity) break;
      kept = end;
    }
    require(n == -1 && out[static_cast<size_t>(kept)] == 0);
    require(std::memcmp(out.data(), fullOut, static_cast<size_t>(kept)) == 0);
  }
  return 0;
}
