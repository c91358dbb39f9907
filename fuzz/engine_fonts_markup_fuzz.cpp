// Fuzzes the outline-font markup parser: a text and a small variable table from the input go
// through _sFiTFontStringParser::getNext until it reports the end. Input: one byte of options
// (encoding in bits 0-1, escape character "$" or "%" by bit 2, the text read as UTF-16LE by
// bit 3, else one unit per byte), then the text and the string entries separated by 0x01
// bytes; three number entries follow the strings in the table. Every item must be sound and
// the pass must end within a bounded number of calls (a variable expands at most once per
// marker of the caller's text).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/font/fit/zirn_fit_font_string_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  std::vector<std::string> parts(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0x01) {
      if (parts.size() >= 8) break;
      parts.emplace_back();
    } else {
      parts.back().push_back(static_cast<char>(data[i]));
    }
  }
  std::vector<uint16_t> text;
  const std::string& t = parts[0];
  if ((options & 8) != 0) {
    for (size_t i = 0; i + 1 < t.size(); i += 2)
      text.push_back(static_cast<uint16_t>(static_cast<uint8_t>(t[i]) | (static_cast<uint8_t>(t[i + 1]) << 8)));
  } else {
    for (char c : t) text.push_back(static_cast<uint8_t>(c));
  }
  std::vector<_sFontDef::Variant> table;
  for (size_t i = 1; i < parts.size(); ++i) table.push_back(_sFontDef::Variant::ofString(parts[i].c_str()));
  table.push_back(_sFontDef::Variant::ofSigned(-123456));
  table.push_back(_sFontDef::Variant::ofUnsigned(4000000000u));
  table.push_back(_sFontDef::Variant::ofFloat(1.5f));

  const _sSerial::_sColor8 colours[4] = {{0xFFFFFFFFu}, {0xFF00FF00u}, {0x80FF0000u}, {0}};
  _sFiTFontStringParser::ParseObj r;
  r.pText = text.data();
  r.slLength = static_cast<int32_t>(text.size());
  r.ulStyle = 1;
  r.ulWidth = 32;
  r.ulHeight = 32;
  r.pColor = colours;
  r.pVariant = table.data();
  r.ulVariantCount = static_cast<uint32_t>(table.size());
  r.ulEncoding = options & 3;
  r.ulEscape = (options & 4) != 0 ? '%' : '$';
  _sFiTFontStringParser parser(&r);
  _sFiTFontStringParser::CmdInfo c;
  const uint64_t bound = (static_cast<uint64_t>(text.size()) + 1) * (_sFiTFontStringParser::kInsertedUnits + 1);
  uint64_t calls = 0;
  while (parser.getNext(c)) {
    if (++calls > bound) std::abort();  // an expansion that never ends
    if (c.ulKind > _sFiTFontStringParser::kKIND_SPRITE) std::abort();
    if (std::memchr(c.name, 0, sizeof c.name) == nullptr) std::abort();
    if (c.ulKind == _sFiTFontStringParser::kKIND_COLOR && c.pColor == nullptr) std::abort();
  }
  if (parser.getNext(c)) std::abort();  // the end stays the end
  return 0;
}
