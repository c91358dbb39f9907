// The text box: members, the line-breaking tables, and the markup expansion with its
// variable insertion.
#include "engine/font/zirn_font_textbox.h"

#include <cstdio>
#include <cstring>

#include "engine/math/zirn_color.h"
#include "text/CodeUtils.h"

// Turns marked-up text into a table of lines and passes it to the horizontal or vertical drawing
// routine. putText decodes the bytes by the current encoding into 16-bit units, and putTextCore
// has expandMarkup rewrite them in one pass through a Writer, which stops at the ends of its fixed
// buffers. Commands begin with this shared escape unit, "$" by default; the insertion command
// calls formatVariable, which prints one of the box's variables. The two kinsoku tables serve the
// line-breaking tests and take no part in the expansion.
uint16_t _sFontTextBox::_escapeCh = 0x0024;

// Entries must stay in ascending order, because inList halves the range by comparison; a unit
// added out of order could be missed, or hide others.
const uint16_t _sFontTextBox::tb_kinsoku_line_head[45] = {
    0x0029, 0x002C, 0x002E, 0x2019, 0x201D, 0x2025, 0x2026, 0x226B, 0x3001, 0x3002, 0x3009, 0x300B,
    0x300D, 0x300F, 0x3011, 0x3015, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
    0x3087, 0x309B, 0x309C, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7,
    0x30FC, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF5E,
};

const uint16_t _sFontTextBox::tb_kinsoku_line_end[14] = {
    0x0025, 0x0028, 0x2018, 0x201C, 0x226A, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0xFF08, 0xFF3B, 0xFF5B,
};

namespace {

// Lower bound, then an equality test.
bool inList(const uint16_t* list, uint32_t n, unsigned short c) {
  uint32_t lo = 0, hi = n;
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    if (list[mid] < c) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // For a unit above the last entry lo ends at n, so the bounds test has to come before the read.
  return lo < n && list[lo] == c;
}

// Returns -1 for a unit that is no hex digit. The terminator is one of those, so loops that test
// the result stop at the end of the text.
int hexValue(unsigned short c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isDigit(unsigned short c) { return c >= '0' && c <= '9'; }

unsigned short lower(unsigned short c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned short>(c + 32) : c; }

// The units of the expanded text and its line table, refusing at their ends: two units stay
// free for the closing line break and terminator.
struct Writer {
  _sFontTextBox::Expanded* out;
  uint32_t n = 0;
  // Once set it stays set: room then refuses everything, so a short item cannot slip in after a
  // longer one was refused.
  bool full = false;

  // The largest n this allows is kExpandedUnits - 2, so finish can write at n and n + 1 without a
  // check of its own.
  bool room(uint32_t units) const { return !full && n + units <= _sFontTextBox::kExpandedUnits - 2; }
  void put(unsigned short c) {
    if (!room(1)) {
      full = true;
      return;
    }
    out->text[n++] = c;
  }
  void lineBreak() {
    if (!room(1) || out->lineCount >= _sFontTextBox::kMaxLines) {
      full = true;
      return;
    }
    out->text[n++] = _sFontTextBox::kLINE_BREAK;
    out->lines[out->lineCount++] = out->text + n;
  }
  // The end of the text: a line break and the terminator, the last line counted.
  void finish() {
    out->text[n++] = _sFontTextBox::kLINE_BREAK;
    out->text[n] = 0;
  }
  // A character code 0 ends the text where it stands: the row in progress is not laid out.
  void cut() { out->text[n] = 0; }
};

// Formatted bytes in the current encoding into at most units units, terminated; the units
// before the terminator.
uint32_t bytesToUnits(const char* bytes, unsigned short* out, uint32_t units) {
  if (units == 0) return 0;
  out[0] = 0;
  switch (_sFont::_idEncoding) {
    case _sFontDef::kENCODING_UTF8: {
      // One unit is held back for the terminator written below, and the decoder takes its limit in
      // bytes, hence the doubling.
      const uint32_t limit = units - 1 < 512 ? units - 1 : 512;  // the decoder's 1024 bytes
      const int b = dastel::CodeUtils::decodeStrUTF8toUCS2(out, bytes, dastel::CodeUtils::strlen(bytes) + 1, limit * 2);
      uint32_t n = b > 0 ? static_cast<uint32_t>(b) / 2 : 0;
      // A terminator counted by the decoder is taken off again: 6 bytes for "AB" and its zero give
      // n = 3, then 2.
      if (n > 0 && out[n - 1] == 0) --n;
      out[n] = 0;
      return n;
    }
    case _sFontDef::kENCODING_SJIS:
      dastel::CodeUtils::convertStrSJIStoUCS2(out, bytes, static_cast<int>(units));
      break;
    case _sFontDef::kENCODING_EUC: {
      // EUC text takes two steps, through a Shift-JIS buffer, so its length is bounded by that
      // buffer as well as by units.
      char sjis[_sFontTextBox::kFormatBytes];
      sjis[0] = 0;
      dastel::CodeUtils::convertStrEUCtoSJIS(sjis, bytes, sizeof sjis);
      dastel::CodeUtils::convertStrSJIStoUCS2(out, sjis, static_cast<int>(units));
      break;
    }
    default:
      break;
  }
  return static_cast<uint32_t>(dastel::CodeUtils::wstrlen(out));
}

}  // namespace

// Whether the units after "%" are a format this layer takes: flags "-+ #0", a width and a
// precision of at most three digits each. Anything else ("*", "n", a length, a conversion)
// could read arguments that were never passed.
bool _sFontDef::formatOk(const char* f) {
  while (*f != 0 && std::strchr("-+ #0", *f) != nullptr) ++f;
  for (int i = 0; i < 3 && isDigit(static_cast<unsigned char>(*f)); ++i) ++f;
  if (*f == '.') {
    ++f;
    for (int i = 0; i < 3 && isDigit(static_cast<unsigned char>(*f)); ++i) ++f;
  }
  // Anything the steps above did not consume fails here: "1000" leaves its fourth digit over. An
  // empty format passes and gives a bare "%d" or the like.
  return *f == 0;
}

_sFontTextBox::_sFontTextBox() {
  for (auto& entry : ulColorPalette) {
    for (uint32_t& c : entry) c = _sSerial::_sColor8::white.ulColor;
  }
  mtxBox = _sSerial::_sMatrix34::unit;
}

_sFontTextBox::~_sFontTextBox() = default;

// The count is written out here as well as in the table's definition, so both must change
// together.
bool _sFontTextBox::isKinsokuLineHead(unsigned short c) { return inList(tb_kinsoku_line_head, 45, c); }

bool _sFontTextBox::isKinsokuLineEnd(unsigned short c) { return inList(tb_kinsoku_line_end, 14, c); }

// Prints one variable in stages: build the format, print to bytes, convert to units, group digits,
// change case and width, copy out. Returns the units before the terminator; a refused format, a
// null string or an unknown type gives 0 and an empty out.
uint32_t _sFontTextBox::formatVariable(uint64_t index, const unsigned short* format, uint32_t formatLength,
                                       const unsigned short* options, uint32_t optionLength, unsigned short* out,
                                       uint32_t outUnits) const {
  if (outUnits == 0) return 0;
  out[0] = 0;
  if (pVariable == nullptr || ulVariableNum == 0) return 0;
  // An index past the end takes the last variable.
  const _sFontDef::Variant& v = pVariable[index < ulVariableNum ? index : ulVariableNum - 1];
  char spec[24] = "%";
  uint32_t n = 1;
  // At most 14 format units are copied after the "%", so with the conversion letter and terminator
  // spec holds no more than 17 characters.
  for (uint32_t i = 0; i < formatLength && n < 15; ++i) spec[n++] = static_cast<char>(format[i]);
  spec[n] = 0;
  if (!_sFontDef::formatOk(spec + 1)) return 0;
  char bytes[kFormatBytes];
  int written = -1;
  // The conversion letter comes from the variable's own type and not from the text, so the format
  // agrees with the argument passed.
  switch (v.typeId) {
    case _sFontDef::kTYPE_SIGNED_INTEGER:
      spec[n++] = 'd';
      spec[n] = 0;
      written = std::snprintf(bytes, sizeof bytes, spec, v.uValue.i);
      break;
    case _sFontDef::kTYPE_UNSIGNED_INTEGER:
      spec[n++] = 'u';
      spec[n] = 0;
      written = std::snprintf(bytes, sizeof bytes, spec, v.uValue.u);
      break;
    case _sFontDef::kTYPE_FLOAT:
      spec[n++] = 'f';
      spec[n] = 0;
      written = std::snprintf(bytes, sizeof bytes, spec, static_cast<double>(v.uValue.f));
      break;
    case _sFontDef::kTYPE_STRING:
      if (v.uValue.s == nullptr) return 0;
      spec[n++] = 's';
      spec[n] = 0;
      written = std::snprintf(bytes, sizeof bytes, spec, v.uValue.s);
      break;
    default:
      return 0;
  }
  // Only a negative result is a failure. snprintf reports the untruncated length, which may exceed
  // the buffer, so the real length is taken from the converted units instead.
  if (written < 0) return 0;
  unsigned short units[kFormatBytes + 1];
  uint32_t length = bytesToUnits(bytes, units, kFormatBytes + 1);

  bool group = false, upper = false, low = false, wide = false;
  for (uint32_t i = 0; i < optionLength; ++i) {
    switch (lower(options[i])) {
      case 'c': group = true; break;
      case 'u': upper = true; break;
      case 'l': low = true; break;
      case 'z': wide = true; break;
      default: break;
    }
  }
  if (group && length > 3) {
    uint32_t start = 0;
    if (units[0] == ' ') {
      while (start < length && units[start] == ' ') ++start;
    } else if (units[0] == '+' || units[0] == '-') {
      start = 1;
    }
    // Only digits may follow the blanks or the sign: "1234.50" stays ungrouped because of its
    // point, and so does a number with both padding blanks and a sign.
    bool digits = start < length;
    for (uint32_t i = start; i < length; ++i) digits = digits && isDigit(units[i]);
    if (digits) {
      unsigned short grouped[kGroupedUnits];
      uint32_t g = 0;
      for (uint32_t i = 0; i < start && g < kGroupedUnits; ++i) grouped[g++] = units[i];
      const uint32_t count = length - start;
      for (uint32_t i = 0; i < count && g < kGroupedUnits; ++i) {
        // A comma goes in wherever a multiple of three digits remains. For 1234567 that is at i =
        // 1 (6 left) and i = 4 (3 left), giving 1,234,567.
        if (i > 0 && (count - i) % 3 == 0) {
          grouped[g++] = ',';
          if (g == kGroupedUnits) break;
        }
        grouped[g++] = units[start + i];
      }
      std::memcpy(units, grouped, g * sizeof(unsigned short));
      length = g;
      units[length] = 0;
    }
  }
  for (uint32_t i = 0; i < length; ++i) {
    unsigned short& c = units[i];
    if (upper && c >= 'a' && c <= 'z') c = static_cast<unsigned short>(c - 32);
    // Runs after the upper-case step, so with both options given the letters end up lower case.
    if (low && c >= 'A' && c <= 'Z') c = static_cast<unsigned short>(c + 32);
    if (wide && (isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == ',' || c == '-' ||
                 c == '.')) {
      // Shifts ASCII to its full-width form: "A", 0x41, becomes 0xFF21. It comes last because the
      // case steps know only ASCII letters, and after grouping so that the inserted commas widen
      // too.
      c = static_cast<unsigned short>(c + 0xFEE0);
    }
  }
  if (length >= outUnits) length = outUnits - 1;
  std::memcpy(out, units, length * sizeof(unsigned short));
  out[length] = 0;
  return length;
}

// Reads text once and fills out; when a buffer is full the rest is dropped without a report. The
// line table points into out->text, so the lines are valid only as long as that buffer.
void _sFontTextBox::expandMarkup(const unsigned short* text, Expanded* out) const {
  out->lineCount = 1;
  out->lines[0] = out->text;
  Writer w{out};
  const unsigned short e = _escapeCh;
  static const unsigned short kEmpty[1] = {0};
  const unsigned short* p = text != nullptr ? text : kEmpty;
  while (!w.full) {
    const unsigned short u = *p;
    if (u == 0) break;
    if (u != e) {
      if (u == 0x000D) {
        // CR LF counts as one break. A lone CR at the very end adds no line, since finish writes
        // the closing break anyway.
        if (p[1] == 0x000A) {
          w.lineBreak();
          p += 2;
        } else if (p[1] == 0) {
          break;
        } else {
          w.lineBreak();
          p += 1;
        }
      } else if (u == 0x000A) {
        w.lineBreak();
        ++p;
      } else {
        w.put(u);
        ++p;
      }
      continue;
    }
    const unsigned short d = p[1];
    if (d == 0) break;
    if (d == e) {
      w.put(e);
      p += 2;
      continue;
    }
    switch (lower(d)) {
      case 'n':
        w.lineBreak();
        p += 2;
        continue;
      case 'q':
        w.put(0x0022);
        p += 2;
        continue;
      case 'c': {
        // Room for both units is checked first, so a marker is never stored without its index.
        // Setting full ends the outer loop.
        if (!w.room(2)) {
          w.full = true;
          continue;
        }
        const unsigned short x = p[2];
        const int index = hexValue(x);
        w.put(kCOLOR_MARKER);
        // Index 0 is stored as a zero unit inside the text, so a reader must take the unit after
        // the marker as data and not as the terminator. "$cA" stores the marker and 10.
        w.put(static_cast<unsigned short>(index >= 0 ? index : 0));
        p += index >= 0 ? 3 : 2;  // another unit is read normally; at the end the text ends
        continue;
      }
      case 'u': {
        if (p[2] != '[') {
          p += p[2] == 0 ? 2 : 3;  // the unit after the letter goes with the command
          continue;
        }
        const unsigned short* q = p + 3;
        uint64_t value = 0;
        // Fifteen hex digits are 60 bits, so value cannot overflow. Only the low 16 bits are kept:
        // "$u[12345]" gives 0x2345.
        for (int i = 0; i < 15 && hexValue(*q) >= 0; ++i, ++q) value = value * 16 + static_cast<uint64_t>(hexValue(*q));
        const bool ended = *q == 0;
        const auto code = static_cast<unsigned short>(value & 0xFFFF);
        // Empty brackets and values such as 10000, whose low 16 bits are zero, also come here.
        // Returning skips finish, so the last line gets no closing break.
        if (code == 0) {
          w.cut();
          return;
        }
        w.put(code);
        // At the terminator p stays on it, so the outer loop sees the end and does not step past
        // it.
        p = ended ? q : q + 1;  // "]" or any other unit closes the command and is consumed
        continue;
      }
      case '_':
        w.put(kUNDERLINE_MARKER);
        p += 2;
        continue;
      case '[':
        break;
      default:
        p += 2;  // the escape and the letter are dropped
        continue;
    }

    // Variable insertion: "[" index ":" format ":" options "]".
    const unsigned short* q = p + 2;
    uint64_t index = 0;
    int digits = 0;
    // Fifteen decimal digits fit in 64 bits. After the fifteenth, the next unit closes the
    // command, even a colon.
    while (digits < 15 && isDigit(*q)) {
      index = index * 10 + (*q - '0');
      ++digits;
      ++q;
    }
    unsigned short format[14], options[15];
    uint32_t formatLength = 0, optionLength = 0;
    bool ended = false;  // the text ends inside the command
    if (*q == 0) {
      ended = true;
    } else if (*q == ':' && digits < 15) {
      ++q;
      for (;;) {
        const unsigned short c = *q;
        if (c == 0) {
          ended = true;
          break;
        }
        if (c > 0x7F || formatLength == 14 || c == ']') {
          ++q;  // consumed as the closing unit
          break;
        }
        // The second colon is left unread for the options loop. In "$[0:05:c]" the format becomes
        // "05" and the options ":c"; formatVariable ignores the colon, though it uses one of the
        // 15 places.
        if (c == ':') break;
        format[formatLength++] = c;
        ++q;
      }
      if (!ended && *q == ':') {
        for (;;) {
          const unsigned short c = *q;
          if (c == 0) {
            ended = true;
            break;
          }
          if (c == ']' || c > 0x7F || optionLength == 15) {
            ++q;
            break;
          }
          options[optionLength++] = c;
          ++q;
        }
      }
    } else {
      ++q;  // "]" or any other unit completes the command
    }
    // A command cut off by the end of the text inserts nothing, but finish still closes the line.
    if (ended) break;
    p = q;
    // A command without index digits inserts nothing.
    unsigned short inserted[kFormatBytes + 1];
    const uint32_t n = digits > 0 ? formatVariable(index, format, formatLength, options, optionLength, inserted,
                                                   kFormatBytes + 1)
                                  : 0;
    // Inserted text: line breaks, and the escape before n or N, start new lines; nothing else
    // is markup there.
    const unsigned short escape = _escapeCh;
    for (uint32_t i = 0; i < n && !w.full; ++i) {
      if (inserted[i] == 0x000A) {
        w.lineBreak();
      } else if (inserted[i] == escape && i + 1 < n && lower(inserted[i + 1]) == 'n') {
        w.lineBreak();
        ++i;
      } else {
        w.put(inserted[i]);
      }
    }
  }
  w.finish();
}

void _sFontTextBox::putText(const char* text) {
  unsigned short source[kSourceUnits];
  // Starting empty means an encoding without a case below draws an empty text and not stale stack
  // contents.
  source[0] = 0;
  switch (_idEncoding) {
    case _sFontDef::kENCODING_UTF8: {
      const int b = dastel::CodeUtils::decodeStrUTF8toUCS2(source, text, dastel::CodeUtils::strlen(text) + 1,
                                                           (kSourceUnits - 1) * 2);
      const uint32_t n = b > 0 ? static_cast<uint32_t>(b) / 2 : 0;
      source[n < kSourceUnits ? n : kSourceUnits - 1] = 0;  // the decoder leaves a cut text open
      break;
    }
    case _sFontDef::kENCODING_SJIS:
      dastel::CodeUtils::convertStrSJIStoUCS2(source, text, kSourceUnits);
      break;
    case _sFontDef::kENCODING_EUC: {
      char sjis[2048];
      sjis[0] = 0;
      dastel::CodeUtils::convertStrEUCtoSJIS(sjis, text, sizeof sjis);
      dastel::CodeUtils::convertStrSJIStoUCS2(source, sjis, kSourceUnits);
      break;
    }
    default:
      break;
  }
  putTextCore(source);
}

void _sFontTextBox::putTextCore(const unsigned short* text) {
  // The buffer lives on this stack frame, so the drawing routines must not keep the line pointers
  // after they return.
  Expanded expanded;
  expandMarkup(text, &expanded);
  if (bVertical) {
    drawText_Vertical(expanded.lines, expanded.lineCount);
  } else {
    drawText_Horizontal(expanded.lines, expanded.lineCount);
  }
}
