// Fuzz target: EUC-JP to Shift-JIS. Input: one capacity byte, then the text.
// Checks: the limit rules at every size, a smaller size gives a prefix of the full
// conversion cut at a character boundary, counting without a destination gives the whole
// size, and every two-byte code produced is a Shift-JIS code with a mapping.
#include "fuzz/text_codepages_fuzz.h"
#include "text/CodeUtils.h"

using dastel::CodeUtils;
using textfuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int capacity = textfuzz::capacityOf(data[0]);
  const std::vector<char> text = textfuzz::terminated(data + 1, size - 1);
  const int length = static_cast<int>(text.size()) - 1;

  // Shift-JIS is never longer than EUC-JP.
  std::vector<unsigned char> full(static_cast<size_t>(length) + 1, 0x5A);
  char* fullOut = reinterpret_cast<char*>(full.data());
  const int all = CodeUtils::convertStrEUCtoSJIS(fullOut, text.data(), length + 1);
  require(all >= 0 && all <= length && full[static_cast<size_t>(all)] == 0);
  require(CodeUtils::convertStrEUCtoSJIS(nullptr, text.data(), length + 1) == all);

  // Character boundaries of the result; every two-byte code decodes to a character.
  std::vector<bool> boundary(static_cast<size_t>(all) + 1, false);
  for (int i = 0; i < all;) {
    boundary[static_cast<size_t>(i)] = true;
    const unsigned b = full[static_cast<size_t>(i)];
    if (!textfuzz::isSjisLead(b)) {
      require(b < 0x80 || (b >= 0xA1 && b <= 0xDF));
      ++i;
      continue;
    }
    require(i + 1 < all);
    require(CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(b << 8 | full[static_cast<size_t>(i) + 1])) != 0);
    i += 2;
  }
  boundary[static_cast<size_t>(all)] = true;

  std::vector<char> out(static_cast<size_t>(capacity > 0 ? capacity : 0) + 1, 0x5A);
  const int n = CodeUtils::convertStrEUCtoSJIS(out.data(), text.data(), capacity);
  require(out.back() == 0x5A);
  require(CodeUtils::convertStrEUCtoSJIS(nullptr, text.data(), capacity) == all);
  if (capacity <= 0) {
    require(n == -1 && out[0] == 0x5A);
  } else if (all <= capacity - 1) {
    require(n == all && std::memcmp(out.data(), fullOut, static_cast<size_t>(all) + 1) == 0);
  } else {
    // Cut: the longest run of whole characters that leaves room for the terminator.
    int kept = capacity - 1;
    while (!boundary[static_cast<size_t>(kept)]) --kept;
    require(n == -1 && out[static_cast<size_t>(kept)] == 0);
    require(std::memcmp(out.data(), fullOut, static_cast<size_t>(kept)) == 0);
  }
  return 0;
}
