// The markup parser: reading with the inserted text first, the command letters, their
// arguments and the table variables.
#include "engine/font/fit/zirn_fit_font_string_parser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/CodeUtils.h"

namespace {

// The terminator sets handed to getString: kEndOnly for the last argument of a command, kNextOrEnd
// where another may follow after a colon.
constexpr uint16_t kEndOnly[] = {']'};
constexpr uint16_t kNextOrEnd[] = {':', ']'};

// "RRGGBBAA" as the engine's 0xAARRGGBB.
_sSerial::_sColor8 colourOf(uint32_t rrggbbaa) { return _sSerial::_sColor8{(rrggbbaa >> 8) | (rrggbbaa << 24)}; }

// Reads leading spaces, a sign and digits, and stops at the first character that is no digit in
// the base; without digits the result is 0. A minus sign gives the two's complement, so "-5"
// becomes 0xFFFFFFFB and the callers' cast to int32_t brings back -5.
uint32_t toNumber(const char* s, uint32_t base) {
  while (*s == ' ') ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') {
    negative = *s == '-';
    ++s;
  }
  if (base == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s += 2;
  uint32_t v = 0;
  for (;; ++s) {
    uint32_t d;
    if (*s >= '0' && *s <= '9') {
      d = static_cast<uint32_t>(*s - '0');
    } else if (base == 16 && *s >= 'a' && *s <= 'f') {
      d = static_cast<uint32_t>(*s - 'a' + 10);
    } else if (base == 16 && *s >= 'A' && *s <= 'F') {
      d = static_cast<uint32_t>(*s - 'A' + 10);
    } else {
      break;
    }
    if (d >= base) break;
    v = v * base + d;  // wraps modulo 2^32
  }
  return negative ? 0u - v : v;
}

uint16_t upperCase(uint16_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint16_t>(c - 32) : c; }

}  // namespace

_sFiTFontStringParser::_sFiTFontStringParser(const ParseObj* request) {
  // These defaults last only when the request is null, because setWideString then returns before
  // it sets anything.
  for (auto& c : current.color) c = _sSerial::_sColor8::white;
  initial = current;
  setWideString(request);
}

_sFiTFontStringParser::~_sFiTFontStringParser() = default;

// Restarts the parser on a new text and drops any inserted text that was still being read. False
// for a null request, a null text or a length of 0.
bool _sFiTFontStringParser::setWideString(const ParseObj* request) {
  if (request == nullptr) return false;
  // The text and the variant table are used in place, not copied, so they must stay alive and
  // unchanged while getNext is being called.
  pMain = request->pText;
  slMainRemain = request->pText != nullptr && request->slLength > 0 ? request->slLength : 0;
  pInsert = nullptr;
  slInsertRemain = -1;
  pVariant = request->pVariant;
  ulVariantCount = request->ulVariantCount;
  ulEncoding = request->ulEncoding;
  ulEscape = request->ulEscape & 0xFFFFu;
  Attributes a;
  a.ulStyle = request->ulStyle;
  a.ulSlot = request->ulSlot & 0xFFFFu;
  a.ulWidth = request->ulWidth;
  a.ulHeight = request->ulHeight;
  a.slOffsetX = request->slOffsetX;
  a.slOffsetY = request->slOffsetY;
  for (int i = 0; i < 4; ++i) a.color[i] = request->pColor != nullptr ? request->pColor[i] : _sSerial::_sColor8::white;
  a.slBold = request->slBold;
  a.ulOutline = request->ulOutline;
  a.outlineColor = request->outlineColor;
  a.slSpacing = request->slSpacing;
  current = a;
  // The starting values are kept apart from the current ones because several commands given
  // without an argument, such as P, F or T, return to them.
  initial = a;
  return request->pText != nullptr && request->slLength != 0;
}

// Hands out inserted units before the main text continues. slInsertRemain is one less than the
// units left, so 0 still means one unit and -1 means none.
bool _sFiTFontStringParser::read(uint16_t* c) {
  if (slInsertRemain >= 0) {
    *c = *pInsert++;
    --slInsertRemain;
    bLastFromInsert = true;
    return true;
  }
  if (slMainRemain > 0) {
    *c = *pMain++;
    --slMainRemain;
    bLastFromInsert = false;
    return true;
  }
  return false;
}

// Takes back the last successful read, and only that one: bLastFromInsert remembers a single
// source. After the last inserted unit slInsertRemain goes from -1 to 0, which makes that unit
// readable again.
void _sFiTFontStringParser::unread() {
  if (bLastFromInsert) {
    --pInsert;
    ++slInsertRemain;
  } else {
    --pMain;
    ++slMainRemain;
  }
}

// Consumes the next unit only when it is '['. Anything else is put back, so the text after a
// command without an argument is not lost.
bool _sFiTFontStringParser::openArgument() {
  uint16_t c;
  if (!read(&c)) return false;
  if (c == '[') return true;
  unread();
  return false;
}

// Collects an argument and returns the terminator that ended it, or 0 when the text or a zero byte
// ended it. Callers test the result for ':' to see whether another argument follows. Only the low
// byte of each unit is kept and compared.
uint16_t _sFiTFontStringParser::getString(const uint16_t* terminators, uint32_t count, char* buffer, uint32_t size) {
  uint32_t n = 0;
  uint16_t found = 0;
  uint16_t c;
  while (read(&c)) {
    const char b = static_cast<char>(c & 0xFF);
    if (b == 0) break;
    bool stop = false;
    for (uint32_t i = 0; i < count && terminators != nullptr; ++i) {
      if (static_cast<char>(terminators[i] & 0xFF) == b) {
        found = terminators[i];
        stop = true;
        break;
      }
    }
    if (stop) break;
    // An argument too long for the buffer is cut, but reading goes on to the terminator, so the
    // surplus does not appear as text.
    if (size > 0 && n + 1 < size) buffer[n++] = b;
  }
  if (size > 0) buffer[n] = 0;
  return found;
}

// Copies only the characters of a decimal number into clean and lets strtof read that. An empty
// argument sets *out to 0, not to the default the caller put there; callers keep a default by not
// calling at all.
uint16_t _sFiTFontStringParser::getFloat(const uint16_t* terminators, uint32_t count, float* out) {
  char buffer[kArgumentBytes];
  const uint16_t t = getString(terminators, count, buffer, sizeof buffer);
  // Decimal fractions with an optional exponent only: no hexadecimal, infinities or NaNs.
  const char* s = buffer;
  while (*s == ' ') ++s;
  char clean[kArgumentBytes];
  uint32_t n = 0;
  if (*s == '+' || *s == '-') clean[n++] = *s++;
  while ((*s >= '0' && *s <= '9') || *s == '.') clean[n++] = *s++;
  // An incomplete exponent does no harm to the value: strtof ignores it, so "2e" gives 2.
  if ((*s == 'e' || *s == 'E') && n > 0) {
    clean[n++] = *s++;
    if (*s == '+' || *s == '-') clean[n++] = *s++;
    while (*s >= '0' && *s <= '9') clean[n++] = *s++;
  }
  clean[n] = 0;
  if (out != nullptr) *out = std::strtof(clean, nullptr);
  return t;
}

uint16_t _sFiTFontStringParser::getNumber(const uint16_t* terminators, uint32_t count, uint32_t base, uint32_t* out) {
  char buffer[kArgumentBytes];
  const uint16_t t = getString(terminators, count, buffer, sizeof buffer);
  if (out != nullptr) *out = toNumber(buffer, base == 16 ? 16 : 10);
  return t;
}

// Gives each command its own snapshot, so later markup does not change commands already handed
// out. Colours are not included; they travel as kKIND_COLOR commands.
void _sFiTFontStringParser::fillAttributes(CmdInfo& out) const {
  out.usSlot = static_cast<uint16_t>(current.ulSlot);
  out.ulStyle = current.ulStyle;
  out.ulWidth = current.ulWidth;
  out.ulHeight = current.ulHeight;
  out.slOffsetX = current.slOffsetX;
  out.slOffsetY = current.slOffsetY;
  out.slBold = current.slBold;
  out.ulOutline = current.ulOutline;
  out.outlineColor = current.outlineColor;
  out.slSpacing = current.slSpacing;
}

// Reads on through attribute changes until there is something to place, a colour change or a line
// break. Only the fields of that kind are written: after a newline or colour command the other
// fields of out keep what they held before.
bool _sFiTFontStringParser::getNext(CmdInfo& out) {
  for (;;) {
    uint16_t c;
    if (!read(&c)) return false;
    if (c != ulEscape) {
      // A zero or 0x1A ends the whole text, even inside an insert. Both counters are cleared so
      // that later calls return false as well.
      if (c == 0x0000 || c == 0x001A) {
        slMainRemain = 0;
        slInsertRemain = -1;
        return false;
      }
      if (c == 0x000A) {
        out.ulKind = kKIND_NEWLINE;
        return true;
      }
      if (c == 0x000D) {
        uint16_t next;
        // CR LF gives one line break. A lone CR also gives one, and the unit read after it is put
        // back.
        if (read(&next) && next != 0x000A) unread();
        out.ulKind = kKIND_NEWLINE;
        return true;
      }
      out.ulKind = kKIND_CHARACTER;
      out.usCode = c;
      fillAttributes(out);
      return true;
    }
    // Noted before the next read, which may already come from the main text: a command whose
    // escape character was the last inserted unit still counts as inserted.
    bCommandFromInsert = bLastFromInsert;
    uint16_t d;
    // An escape character at the very end of the text is dropped.
    if (!read(&d)) return false;
    if (d == ulEscape) {
      out.ulKind = kKIND_CHARACTER;
      out.usCode = static_cast<uint16_t>(ulEscape);
      fillAttributes(out);
      return true;
    }
    if (command(d, out)) return true;
  }
}

// The commands; false for those that only change attributes (the caller reads on). A letter
// that is no command yields the escape character and is read again by the next call.
bool _sFiTFontStringParser::command(uint16_t letter, CmdInfo& out) {
  uint32_t v = 0;
  switch (upperCase(letter)) {
    case 'A':
      current.ulStyle ^= kSTYLE_HINT;
      return false;
    case 'B':
      // With a number the style is switched on and the weight stored; without one only the style
      // bit flips and the last weight stays.
      if (openArgument()) {
        getNumber(kEndOnly, 1, 10, &v);
        current.ulStyle |= kSTYLE_BOLD;
        current.slBold = static_cast<int32_t>(v);
      } else {
        current.ulStyle ^= kSTYLE_BOLD;
      }
      return false;
    case 'C':
      if (openArgument()) {
        _sSerial::_sColor8 given[4];
        int n = 0;
        uint16_t t = ':';
        // Reads one to four colours. The fourth accepts only ']' as its end. All eight digits are
        // needed, since the value is taken as a number: "FF0000" becomes green 255 with alpha 0,
        // not red.
        while (n < 4 && t == ':') {
          t = getNumber(n < 3 ? kNextOrEnd : kEndOnly, n < 3 ? 2 : 1, 16, &v);
          given[n++] = colourOf(v);
        }
        // Corners not given take the first colour: two colours a and b give a, b, a, a.
        for (int i = 0; i < 4; ++i) current.color[i] = i < n ? given[i] : given[0];
        out.ulKind = kKIND_COLOR;
        // Points into the parser, not to a copy, so the receiver should take the colours before
        // the next C command changes them.
        out.pColor = current.color;
      } else {
        out.ulKind = kKIND_COLOR;
        out.pColor = initial.color;
      }
      return true;
    case 'E': {
      if (!openArgument()) return false;
      float sx = 1.0f, sy = 1.0f;
      uint16_t t = getString(kNextOrEnd, 2, out.name, sizeof out.name);
      // Scales left out stay 1: a name with ":2" doubles the width only, because the height does
      // not follow the width.
      if (t == ':') t = getFloat(kNextOrEnd, 2, &sx);
      if (t == ':') getFloat(kEndOnly, 1, &sy);
      out.ulKind = kKIND_SPRITE;
      out.usCode = 0;
      fillAttributes(out);
      out.fScaleX = sx;
      out.fScaleY = sy;
      return true;
    }
    case 'F':
      if (openArgument()) {
        getNumber(kEndOnly, 1, 10, &v);
        // Cut to 16 bits and not checked against the existing slots here; the layout skips
        // commands whose slot is not set up.
        current.ulSlot = v & 0xFFFFu;
      } else {
        current.ulSlot = initial.ulSlot;
      }
      return false;
    case 'G':
      if (!openArgument()) return false;
      getString(kEndOnly, 1, out.name, sizeof out.name);
      out.ulKind = kKIND_GAIJI;
      out.usCode = 0;
      fillAttributes(out);
      return true;
    case 'I':
      if (openArgument()) {
        getNumber(kEndOnly, 1, 10, &v);
        current.ulStyle |= v == 2 ? kSTYLE_ITALIC2 : kSTYLE_ITALIC0;
      } else {
        current.ulStyle &= ~(kSTYLE_ITALIC0 | kSTYLE_ITALIC1 | kSTYLE_ITALIC2);
      }
      return false;
    case 'M':
      if (openArgument()) {
        getNumber(kEndOnly, 1, 10, &v);
        current.slSpacing = static_cast<int32_t>(v);
      } else {
        current.slSpacing = initial.slSpacing;
      }
      return false;
    case 'N':
      out.ulKind = kKIND_NEWLINE;
      return true;
    case 'O':
      if (openArgument()) {
        // The width is decimal, the optional colour after ':' hexadecimal. Without the colour the
        // earlier outline colour stays.
        const uint16_t t = getNumber(kNextOrEnd, 2, 10, &v);
        current.ulStyle |= kSTYLE_OUTLINE;
        current.ulOutline = v;
        if (t == ':') {
          getNumber(kEndOnly, 1, 16, &v);
          current.outlineColor = colourOf(v);
        }
      } else {
        current.ulStyle ^= kSTYLE_OUTLINE;
      }
      return false;
    case 'P':
      if (openArgument()) {
        getNumber(kEndOnly, 1, 10, &v);
        current.ulWidth = v;
        current.ulHeight = v;
      } else {
        current.ulWidth = initial.ulWidth;
        current.ulHeight = initial.ulHeight;
      }
      return false;
    case 'S':
      current.ulStyle ^= kSTYLE_SHADOW;
      return false;
    case 'T':
      if (openArgument()) {
        const uint16_t t = getNumber(kNextOrEnd, 2, 10, &v);
        current.slOffsetX = static_cast<int32_t>(v);
        if (t == ':') {
          getNumber(kEndOnly, 1, 10, &v);
          current.slOffsetY = static_cast<int32_t>(v);
        } else {
          // With only x given, y goes back to its starting value instead of keeping that of an
          // earlier T.
          current.slOffsetY = initial.slOffsetY;
        }
      } else {
        current.slOffsetX = initial.slOffsetX;
        current.slOffsetY = initial.slOffsetY;
      }
      return false;
    case 'U':
      if (!openArgument()) return false;
      getNumber(kEndOnly, 1, 16, &v);
      out.ulKind = kKIND_CHARACTER;
      out.usCode = static_cast<uint16_t>(v & 0xFFFFu);
      fillAttributes(out);
      return true;
    case 'X':
      if (openArgument()) {
        getNumber(kEndOnly, 1, 10, &v);
        current.ulWidth = v;
      } else {
        current.ulWidth = initial.ulWidth;
      }
      return false;
    case 'Y':
      if (openArgument()) {
        getNumber(kEndOnly, 1, 10, &v);
        current.ulHeight = v;
      } else {
        current.ulHeight = initial.ulHeight;
      }
      return false;
    case '[':
      tableVariable();
      return false;
    default:
      unread();
      out.ulKind = kKIND_CHARACTER;
      out.usCode = static_cast<uint16_t>(ulEscape);
      fillAttributes(out);
      return true;
  }
}

// Reads index, format and flags, all after the first optional; the '[' was already taken as the
// command letter. "1:03:c]" prints entry 1 with the format "%03" plus its type letter and the flag
// c.
void _sFiTFontStringParser::tableVariable() {
  uint32_t index = 0;
  // The two extra bytes leave room for the '%' in front and for the type letter that
  // embedTableVariable appends before the final zero.
  char format[kArgumentBytes + 2] = "%";
  char flags[kArgumentBytes] = {0};
  uint16_t t = getNumber(kNextOrEnd, 2, 10, &index);
  if (t == ':') t = getString(kNextOrEnd, 2, format + 1, kArgumentBytes);
  if (t == ':') getString(kEndOnly, 1, flags, sizeof flags);
  // Inside an inserted text a variable inserts nothing: its own markup would repeat forever.
  if (bCommandFromInsert) return;
  embedTableVariable(index, format, flags);
}

// Formats one table entry, converts it to UCS-2, applies the flags and makes it the text that read
// delivers next. False means that nothing is inserted and the main text simply goes on.
bool _sFiTFontStringParser::embedTableVariable(uint32_t index, char* format, const char* flags) {
  if (pVariant == nullptr || index >= ulVariantCount || format == nullptr || format[0] != '%') return false;
  // The format comes from the markup, so it is checked before snprintf gets it.
  if (!_sFontDef::formatOk(format + 1)) return false;
  const _sFontDef::Variant& entry = pVariant[index];
  const size_t end = std::strlen(format);
  char bytes[kFormatBytes];
  bytes[0] = 0;
  int written = -1;
  // The type letter comes from the entry, never from the markup, so that it matches the argument
  // passed. Signed 7 with "%03" becomes "%03d" and prints "007".
  switch (entry.typeId) {
    case _sFontDef::kTYPE_SIGNED_INTEGER:
      format[end] = 'd';
      format[end + 1] = 0;
      written = std::snprintf(bytes, sizeof bytes, format, entry.uValue.i);
      break;
    case _sFontDef::kTYPE_UNSIGNED_INTEGER:
      format[end] = 'u';
      format[end + 1] = 0;
      written = std::snprintf(bytes, sizeof bytes, format, entry.uValue.u);
      break;
    case _sFontDef::kTYPE_FLOAT:
      format[end] = 'f';
      format[end + 1] = 0;
      written = std::snprintf(bytes, sizeof bytes, format, static_cast<double>(entry.uValue.f));
      break;
    case _sFontDef::kTYPE_STRING:
      if (entry.uValue.s == nullptr) return false;
      format[end] = 's';
      format[end + 1] = 0;
      written = std::snprintf(bytes, sizeof bytes, format, entry.uValue.s);
      break;
    default:
      return false;  // an unknown type expands to nothing
  }
  if (written < 0) return false;

  // To UCS-2 by the encoding; the converters' cut output is terminated here.
  uint16_t units[kInsertedUnits];
  units[0] = 0;
  uint32_t length = 0;
  switch (ulEncoding) {
    case _sFontDef::kENCODING_UTF8: {
      const int b = dastel::CodeUtils::decodeStrUTF8toUCS2(units, bytes, dastel::CodeUtils::strlen(bytes) + 1,
                                                           kInsertedUnits);  // 1024 bytes: 511 characters
      length = b > 0 ? static_cast<uint32_t>(b) / 2 : 0;
      if (length > kInsertedUnits / 2 - 1) length = kInsertedUnits / 2 - 1;
      units[length] = 0;
      length = static_cast<uint32_t>(dastel::CodeUtils::wstrlen(units));
      break;
    }
    case _sFontDef::kENCODING_SJIS:
    case _sFontDef::kENCODING_EUC: {
      const char* sjis = bytes;
      char converted[kFormatBytes];
      // EUC goes through Shift-JIS first, so both encodings share the conversion to UCS-2 below.
      if (ulEncoding == _sFontDef::kENCODING_EUC) {
        converted[0] = 0;
        dastel::CodeUtils::convertStrEUCtoSJIS(converted, bytes, sizeof converted);  // -1: cut, terminated
        converted[sizeof converted - 1] = 0;
        sjis = converted;
      }
      dastel::CodeUtils::convertStrSJIStoUCS2(units, sjis, static_cast<int>(kInsertedUnits));  // -1: cut
      units[kInsertedUnits - 1] = 0;
      length = static_cast<uint32_t>(dastel::CodeUtils::wstrlen(units));
      break;
    }
    default:
      return false;  // an unknown encoding expands to nothing
  }

  bool group = false, upper = false, lower = false, wide = false;
  for (const char* f = flags; f != nullptr && *f != 0; ++f) {
    switch (*f) {
      case 'C': case 'c': group = true; break;
      case 'U': case 'u': upper = true; break;
      case 'L': case 'l': lower = true; break;
      case 'Z': case 'z': wide = true; break;
      default: break;
    }
  }

  uint32_t n = 0;
  if (group && length > 3) {
    uint32_t start = 0;
    while (start < length && units[start] == ' ') ++start;
    // Spaces and a sign are copied ahead of the grouping, so that no comma can land between the
    // sign and the first digit.
    if (start < length && (units[start] == '+' || units[start] == '-')) ++start;
    for (uint32_t i = 0; i < start; ++i) usInsert[n++] = units[i];
    if (start < length && units[start] >= '0' && units[start] <= '9') {
      const uint32_t rest = length - start;
      for (uint32_t i = 0; i < rest && n < kInsertedUnits - 1; ++i) {
        // A comma goes in wherever a multiple of three units is left. "1234567" has 7, so commas
        // come before i = 1 and i = 4: "1,234,567". For "-1234" the sign is already copied, which
        // gives "-1,234".
        if (i > 0 && (rest - i) % 3 == 0) {
          usInsert[n++] = ',';
          if (n >= kInsertedUnits - 1) break;
        }
        usInsert[n++] = units[start + i];
      }
    } else {
      for (uint32_t i = start; i < length && n < kInsertedUnits - 1; ++i) usInsert[n++] = units[i];
    }
  } else {
    for (uint32_t i = 0; i < length; ++i) usInsert[n++] = units[i];
  }
  // The order matters: the case changes look for ASCII letters, so they must come before the
  // full-width shift. With both U and L the letters end up lower case. Z moves '0' (0x30) to
  // 0xFF10.
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t& c = usInsert[i];
    if (upper && c >= 'a' && c <= 'z') c = static_cast<uint16_t>(c - 32);
    if (lower && c >= 'A' && c <= 'Z') c = static_cast<uint16_t>(c + 32);
    if (wide && (c == '+' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                 (c >= 'a' && c <= 'z'))) {
      c = static_cast<uint16_t>(c + 0xFEE0);
    }
  }
  usInsert[n] = 0;
  // An empty result must not be installed: the remaining count would be -1, which read takes to
  // mean no insert.
  if (n == 0) return false;
  // usInsert can be refilled here because read uses up an insert before it returns to the main
  // text, and tableVariable refuses commands that began inside one.
  pInsert = usInsert;
  slInsertRemain = static_cast<int32_t>(n) - 1;
  return true;
}
