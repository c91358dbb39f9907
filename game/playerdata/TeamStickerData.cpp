// The team sticker description: its stored form, its expansion for the renderer and its text
// file.
#include "game/playerdata/TeamSticker.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

const int32_t cUserTeamStickerData::aNumOfEnabledItem[18] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1};
// Same indexing as the table above, giving -1, 0 or 1 per line. Layout 2 puts its two lines left
// and right; layout 4 puts its three left, centred and right.
const int32_t cUserTeamStickerData::aAlignTable[18] = {0, 0, 0, 0, 0, 0, -1, 1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0};

namespace {

uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// Going through the stored bytes copies exactly the stored fields, so pTexture keeps its null
// initialiser and the two descriptions never share a texture.
cUserTeamStickerData::cUserTeamStickerData(const cUserTeamStickerData& other) {
  uint8_t bytes[kStoredSize];
  other.encode(bytes);
  decode(bytes);
}

cUserTeamStickerData& cUserTeamStickerData::operator=(const cUserTeamStickerData& other) {
  if (this == &other) return *this;
  uint8_t bytes[kStoredSize];
  other.encode(bytes);
  decode(bytes);  // the texture pointer stays this description's own
  return *this;
}

void cUserTeamStickerData::clear() {
  std::memset(reserved, 0, sizeof reserved);
  layout = bgType = 0;
  std::memset(bgColor, 0, sizeof bgColor);
  std::memset(line, 0, sizeof line);
}

void cUserTeamStickerData::decode(const uint8_t b[kStoredSize]) {
  std::memcpy(reserved, b, 4);
  layout = static_cast<uint16_t>(b[4] | b[5] << 8);
  bgType = static_cast<uint16_t>(b[6] | b[7] << 8);
  for (int i = 0; i < 3; ++i) bgColor[i] = get32(b + 8 + 4 * i);
  for (int k = 0; k < 3; ++k) {
    const uint8_t* p = b + 20 + 44 * k;
    line[k].style = get32(p);
    line[k].fgColor = get32(p + 4);
    line[k].bgColor = get32(p + 8);
    std::memcpy(line[k].text, p + 12, kTextSize);
  }
}

void cUserTeamStickerData::encode(uint8_t b[kStoredSize]) const {
  std::memcpy(b, reserved, 4);
  b[4] = static_cast<uint8_t>(layout);
  b[5] = static_cast<uint8_t>(layout >> 8);
  b[6] = static_cast<uint8_t>(bgType);
  b[7] = static_cast<uint8_t>(bgType >> 8);
  for (int i = 0; i < 3; ++i) put32(b + 8 + 4 * i, bgColor[i]);
  for (int k = 0; k < 3; ++k) {
    uint8_t* p = b + 20 + 44 * k;
    put32(p, line[k].style);
    put32(p + 4, line[k].fgColor);
    put32(p + 8, line[k].bgColor);
    std::memcpy(p + 12, line[k].text, kTextSize);
  }
}

// cfg is zeroed before the layout is tested, so a false return still leaves a defined, empty
// configuration. The zeroing also supplies the defaults of disabled lines and the terminators of
// the texts.
bool cUserTeamStickerData::get(sStickerConfig& cfg) const {
  std::memset(&cfg, 0, sizeof cfg);
  if (layout == 0) return false;
  cfg.bgType = bgType;
  cfg.layout = layout;
  for (int i = 0; i < 3; ++i) cfg.bgColor[i] = bgColor[i];
  // Layouts past the tables' six rows enable no line.
  const int row = layout <= 5 ? layout : -1;
  for (int k = 0; k < 3; ++k) {
    sStickerConfig::Line& out = cfg.line[k];
    // A layout above 5 still passes on the background and returns true, but skips all three lines
    // instead of indexing past the tables.
    if (row < 0 || aNumOfEnabledItem[row * 3 + k] == 0) continue;
    const Line& in = line[k];
    out.enabled = 1;
    out.italic = (in.style >> 2) & 1;
    out.font = static_cast<int32_t>((in.style >> 3) & 7);
    out.align = aAlignTable[row * 3 + k];
    out.fgColor = in.fgColor;
    out.bgColor = in.bgColor;
    const uint32_t deco = in.style & 3;
    // Value 3 is not a decoration of its own but means bold with decoration 0. A style of 0x17
    // (binary 010111) therefore gives bold, italic and font 2.
    if (deco == 3) {
      out.decoration = 0;
      out.bold = 1;
    } else {
      out.decoration = static_cast<int32_t>(deco);
    }
    // The stored text has no terminator when it fills all 32 bytes, so the scan is bounded by the
    // field. The copy fits in the 64-byte target, whose remaining zeros end the string.
    size_t n = 0;
    while (n < static_cast<size_t>(kTextSize) && in.text[n] != '\0') ++n;
    std::memcpy(out.text, in.text, n);
  }
  return true;
}

// Text file ----------------------------------------------------------------------------------

namespace {

constexpr size_t kLineMax = 1023;
constexpr size_t kFieldMax = 255;

// The two ranges of Shift-JIS lead bytes, each starting a two-byte character.
bool isLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

const char* skipBlanksAndSign(const char* s, bool* negative) {
  while (*s == ' ' || *s == '\t') ++s;
  *negative = false;
  if (*s == '+' || *s == '-') *negative = *s++ == '-';
  return s;
}

// Stops at the first character that is not a digit and gives 0 when there is none. Larger values
// wrap modulo 2^32, and a minus sign negates the same way.
uint32_t decimal(const std::string& v) {
  bool negative;
  const char* s = skipBlanksAndSign(v.c_str(), &negative);
  uint32_t n = 0;
  for (; *s >= '0' && *s <= '9'; ++s) n = n * 10 + static_cast<uint32_t>(*s - '0');
  return negative ? 0u - n : n;
}

// The "0x" prefix is optional: "0xFF8000" and "ff8000" both give 0xFF8000. Reading ends at the
// first character that is not a hexadecimal digit.
uint32_t hexadecimal(const std::string& v) {
  bool negative;
  const char* s = skipBlanksAndSign(v.c_str(), &negative);
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s += 2;
  uint32_t n = 0;
  for (;; ++s) {
    int d;
    if (*s >= '0' && *s <= '9')
      d = *s - '0';
    else if (*s >= 'a' && *s <= 'f')
      d = *s - 'a' + 10;
    else if (*s >= 'A' && *s <= 'F')
      d = *s - 'A' + 10;
    else
      break;
    n = n * 16 + static_cast<uint32_t>(d);
  }
  return negative ? 0u - n : n;
}

}  // namespace

// Works line by line: the part before '=' yields a name and an index, the part after it the value,
// and the pair then sets one field. Unknown names are ignored, and a later line for the same
// colour, text, layout or background type replaces the earlier one.
bool cUserTeamStickerData::readText(const char* text, uint32_t length) {
  clear();
  if (text == nullptr) return false;
  uint32_t at = 0;
  while (at < length) {
    // One line of at most 1023 bytes; a longer one goes on as the next line.
    uint32_t end = at;
    while (end < length && end - at < kLineMax && text[end] != '\n') ++end;
    const bool newline = end < length && text[end] == '\n';
    const char* l = text + at;
    // The newline counts as part of the line, so at always moves past it and an empty line still
    // makes progress.
    const uint32_t n = end - at + (newline ? 1 : 0);
    at += n;
    if (n == 0) continue;
    const uint8_t first = static_cast<uint8_t>(l[0]);
    if (first == '\0' || first == '#' || first == ';') continue;

    // Key: spaces and tabs ignored, a digit sets the line index; both fields are cut at 255.
    std::string key, value;
    int index = -1;
    uint32_t i = 0;
    for (; i < n && l[i] != '='; ++i) {
      const char c = l[i];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      if (c >= '0' && c <= '9') {
        // Digits are taken out of the name, so "color1" is compared as "color" with index 1. With
        // several digits the last one counts.
        index = c - '0';
        continue;
      }
      if (key.size() < kFieldMax) key += c;
    }
    if (i < n) {
      for (++i; i < n; ++i) {
        const auto c = static_cast<uint8_t>(l[i]);
        if (c < 0x20) continue;
        // A two-byte character is taken whole or not at all, so the cut at 255 never splits one.
        // Its second byte also skips the control character test above.
        if (isLead(c) && i + 1 < n) {
          if (value.size() + 2 <= kFieldMax) {
            value += static_cast<char>(c);
            value += l[i + 1];
          }
          ++i;
          continue;
        }
        if (value.size() < kFieldMax) value += static_cast<char>(c);
      }
    }

    if (key == "layout") {
      layout = static_cast<uint16_t>(decimal(value));
      continue;
    }
    if (key == "bgtype") {
      bgType = static_cast<uint16_t>(decimal(value));
      continue;
    }
    // layout and bgtype were handled before this test because they need no index; every remaining
    // key applies to one of the three colours or lines.
    if (index < 0 || index > 2) continue;
    Line& ln = line[index];
    if (key == "color") {
      bgColor[index] = hexadecimal(value);
    } else if (key == "text") {
      // Zeroing first removes the tail of a longer earlier text. A value of 32 bytes or more fills
      // the field and leaves no terminator, as the stored form allows.
      std::memset(ln.text, 0, kTextSize);
      std::memcpy(ln.text, value.data(), std::min<size_t>(value.size(), kTextSize));
    } else if (key == "font") {
      // The style parts are OR-ed into separate bits, so font, italic and deco may come in any
      // order. This relies on the clear at the start: font 2, italic 1 and deco 1 build 0x10 | 4 |
      // 1 = 0x15.
      ln.style |= (decimal(value) & 7) << 3;
    } else if (key == "italic") {
      if (decimal(value) != 0) ln.style |= 4;
    } else if (key == "deco") {
      ln.style |= decimal(value) & 3;
    } else if (key == "fgcolor") {
      ln.fgColor = hexadecimal(value);
    } else if (key == "bgcolor") {
      ln.bgColor = hexadecimal(value);
    }
  }
  return layout != 0;
}

// Clears before opening, so a failed read never leaves the previous sticker behind. Contents past
// the size limit are dropped and the rest is still parsed.
bool cUserTeamStickerData::read(const char* path) {
  clear();
  if (path == nullptr) return false;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  std::vector<char> bytes;
  char buffer[4096];
  size_t got;
  // A sticker file is a few lines; anything past 1 MiB is not one.
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() < (1u << 20))
    bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(f);
  // An empty file gives length 0 and so a cleared description and false, whether or not data() is
  // null.
  return readText(bytes.data(), static_cast<uint32_t>(bytes.size()));
}
