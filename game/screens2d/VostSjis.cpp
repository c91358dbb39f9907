#include "game/screens2d/VostSjis.h"

#include <cstring>
#include <vector>

#include "text/CodeUtils.h"

std::string vostSjis(const char* utf8) {
  if (utf8 == nullptr) return std::string();
  const int length = static_cast<int>(std::strlen(utf8));
  // A unit per byte at most, and the terminator.
  std::vector<unsigned short> units(static_cast<size_t>(length) + 1, 0);
  const int bytes =
      dastel::CodeUtils::decodeStrUTF8toUCS2(units.data(), utf8, length, static_cast<unsigned int>(2 * length));
  units[static_cast<size_t>(bytes > 0 ? bytes / 2 : 0)] = 0;
  // Two bytes a character at most, and the terminator.
  std::vector<char> sjis(2 * static_cast<size_t>(length) + 1, '\0');
  const int written = dastel::CodeUtils::convertStrUCS2toSJIS(sjis.data(), units.data(), static_cast<int>(sjis.size()));
  return std::string(sjis.data(), written > 0 ? static_cast<size_t>(written) : std::strlen(sjis.data()));
}
