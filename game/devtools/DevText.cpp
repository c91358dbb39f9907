// UTF-8 texts into Shift-JIS or the overlay's encoding.
#include "game/devtools/DevText.h"

#include <cstring>
#include <vector>

#include "engine/system/Fix.h"
#include "text/CodeUtils.h"

namespace devtext {

namespace {

std::string toShiftJis(const char* utf8) {
  const int length = static_cast<int>(std::strlen(utf8));
  // A unit per byte at most, and the terminator.
  std::vector<unsigned short> units(static_cast<size_t>(length) + 1, 0);
  const int bytes = dastel::CodeUtils::decodeStrUTF8toUCS2(units.data(), utf8, length,
                                                           static_cast<unsigned int>(2 * length));
  units[static_cast<size_t>(bytes > 0 ? bytes / 2 : 0)] = 0;
  // Two bytes a character at most, and the terminator.
  std::vector<char> sjis(2 * static_cast<size_t>(length) + 1, '\0');
  dastel::CodeUtils::convertStrUCS2toSJIS(sjis.data(), units.data(), static_cast<int>(sjis.size()));
  return std::string(sjis.data());
}

// Shift-JIS into EUC-JP: two-byte codes through their JIS row and cell, half-width kana behind
// 0x8E; the code page's extension rows (lead bytes from 0xF0) have no EUC form and are dropped.
std::string shiftJisToEuc(const std::string& sjis) {
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto s1 = static_cast<unsigned char>(sjis[i]);
    if (s1 < 0x80) {
      out += static_cast<char>(s1);
      continue;
    }
    if (s1 >= 0xA1 && s1 <= 0xDF) {
      out += '\x8E';
      out += static_cast<char>(s1);
      continue;
    }
    if (i + 1 >= sjis.size()) break;
    const auto s2 = static_cast<unsigned char>(sjis[++i]);
    if (s1 >= 0xF0) continue;
    int row = s1 <= 0x9F ? (s1 - 0x70) * 2 - 1 : (s1 - 0xB0) * 2 - 1;
    int cell = 0;
    if (s2 >= 0x9F) {
      ++row;
      cell = s2 - 0x7E;
    } else {
      cell = s2 - (s2 > 0x7F ? 0x20 : 0x1F);
    }
    out += static_cast<char>(row | 0x80);
    out += static_cast<char>(cell | 0x80);
  }
  return out;
}

}  // namespace

std::string forControls(const char* utf8) { return utf8 != nullptr ? toShiftJis(utf8) : std::string(); }

std::string forOverlay(const char* utf8) {
  if (utf8 == nullptr) return {};
  switch (_sFix::getEncoding()) {
    case _sFix::kFIX_ENCODING_SJIS:
      return toShiftJis(utf8);
    case _sFix::kFIX_ENCODING_EUC:
      return shiftJisToEuc(toShiftJis(utf8));
    default:
      return utf8;
  }
}

}  // namespace devtext
