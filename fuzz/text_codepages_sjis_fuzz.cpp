// Fuzz target: Shift-JIS to UCS-2. Input: one capacity byte, then the text.
// Checks: the result and the output obey the capacity rules at every size, a smaller size
// gives a prefix of the full conversion, counting without a destination gives the whole
// size, and every character produced converts back to a code that decodes to it.
#include "fuzz/text_codepages_fuzz.h"
#include "text/CodeUtils.h"

using dastel::CodeUtils;
using textfuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int capacity = textfuzz::capacityOf(data[0]);
  const std::vector<char> text = textfuzz::terminated(data + 1, size - 1);
  const int length = static_cast<int>(text.size()) - 1;

  // Every character takes at least one byte, so length + 1 units always hold the text.
  std::vector<unsigned short> full(static_cast<size_t>(length) + 1, 0xA5A5);
  const int all = CodeUtils::convertStrSJIStoUCS2(full.data(), text.data(), length + 1);
  require(all >= 0 && all <= length && full[static_cast<size_t>(all)] == 0);
  require(CodeUtils::convertStrSJIStoUCS2(nullptr, text.data(), length + 1) == all);

  std::vector<unsigned short> out(static_cast<size_t>(capacity > 0 ? capacity : 0) + 1, 0xA5A5);
  const int n = CodeUtils::convertStrSJIStoUCS2(out.data(), text.data(), capacity);
  require(out.back() == 0xA5A5);
  require(CodeUtils::convertStrSJIStoUCS2(nullptr, text.data(), capacity) == all);
  if (capacity <= 0) {
    require(n == -1 && out[0] == 0xA5A5);
  } else if (all <= capacity - 1) {
    require(n == all && std::memcmp(out.data(), full.data(), (static_cast<size_t>(all) + 1) * 2) == 0);
  } else {
    require(n == -1 && out[static_cast<size_t>(capacity) - 1] == 0);
    require(std::memcmp(out.data(), full.data(), (static_cast<size_t>(capacity) - 1) * 2) == 0);
  }

  for (int i = 0; i < all; ++i) {
    const unsigned short unit = full[static_cast<size_t>(i)];
    if (unit == 0) continue;
    const unsigned short one[2] = {unit, 0};
    unsigned char back[3] = {0, 0, 0};
    const int bytes = CodeUtils::convertStrUCS2toSJIS(reinterpret_cast<char*>(back), one, 3);
    require(bytes == 1 || bytes == 2);
    const unsigned code = bytes == 1 ? back[0] : (back[0] << 8 | back[1]);
    require(CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(code)) == unit);
  }
  return 0;
}
