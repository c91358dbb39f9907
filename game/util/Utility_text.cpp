// Byte-text helpers: the Shift-JIS and EUC-JP conversions, comma lists, UTF-8 classes, URL
// coding and the console line.
#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "game/util/Utility.h"

namespace {

bool isSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isSjisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
bool isEucByte(unsigned char c) { return c >= 0xA1 && c <= 0xFE; }

// The JIS X 0208 row and cell bytes (0x21-0x7E) of a Shift-JIS pair; false for the lead bytes
// beyond the 94 rows (0xF0-0xFC), which have no EUC-JP form.
bool sjisToJis(unsigned char lead, unsigned char trail, unsigned char* row, unsigned char* cell) {
  const int base = lead <= 0x9F ? (lead - 0x81) * 2 : (lead - 0xC1) * 2;
  int j1;
  int j2;
  if (trail >= 0x9F) {
    j1 = base + 0x22;
    j2 = trail - 0x7E;
  } else {
    j1 = base + 0x21;
    j2 = trail - 0x1F - (trail >= 0x80 ? 1 : 0);
  }
  if (j1 > 0x7E) return false;
  *row = static_cast<unsigned char>(j1);
  *cell = static_cast<unsigned char>(j2);
  return true;
}

void jisToSjis(unsigned char row, unsigned char cell, unsigned char* lead, unsigned char* trail) {
  *lead = static_cast<unsigned char>(((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0));
  if ((row & 1) != 0) {
    *trail = static_cast<unsigned char>(cell + (cell <= 0x5F ? 0x1F : 0x20));
  } else {
    *trail = static_cast<unsigned char>(cell + 0x7E);
  }
}

// Conversions write at most as many bytes as they have read, so the source may be the
// destination itself.
struct InPlace {
  const unsigned char* in;
  unsigned char* out;
};

InPlace bytesOf(char* destination, const char* source) {
  unsigned char* out = reinterpret_cast<unsigned char*>(destination);
  const unsigned char* in = source != nullptr ? reinterpret_cast<const unsigned char*>(source) : out;
  return {in, out};
}

bool isUrlPlain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '@' || c == '_';
}

// A hexadecimal digit as the decoder reads it: digits count as their value, any other character
// as its lower-case code less 0x57 (so "a" to "f" in either case give 10 to 15).
unsigned hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
  return static_cast<unsigned>(c) - 0x57u;
}

}  // namespace

int sjis2euc(char* destination, const char* source) {
  if (destination == nullptr) return 0;
  const InPlace io = bytesOf(destination, source);
  size_t i = 0;
  size_t o = 0;
  while (io.in[i] != 0) {
    const unsigned char c = io.in[i];
    if (!isSjisLead(c)) {
      io.out[o++] = c;
      ++i;
      continue;
    }
    const unsigned char trail = io.in[i + 1];
    unsigned char row;
    unsigned char cell;
    if (isSjisTrail(trail) && sjisToJis(c, trail, &row, &cell)) {
      io.out[o++] = static_cast<unsigned char>(row | 0x80);
      io.out[o++] = static_cast<unsigned char>(cell | 0x80);
    } else {
      io.out[o++] = c;
      io.out[o++] = trail;
      if (trail == 0) return 0;  // the terminator has been copied
    }
    i += 2;
  }
  io.out[o] = 0;
  return 0;
}

int euc2sjis(char* destination, const char* source) {
  if (destination == nullptr) return 0;
  const InPlace io = bytesOf(destination, source);
  size_t i = 0;
  size_t o = 0;
  while (io.in[i] != 0) {
    const unsigned char c = io.in[i];
    if (c < 0x80) {
      io.out[o++] = c;
      ++i;
      continue;
    }
    if (!isEucByte(c)) {
      ++i;  // 0x80-0xA0 and 0xFF have no Shift-JIS form
      continue;
    }
    const unsigned char trail = io.in[i + 1];
    if (isEucByte(trail)) {
      unsigned char lead;
      unsigned char second;
      jisToSjis(static_cast<unsigned char>(c & 0x7F), static_cast<unsigned char>(trail & 0x7F), &lead, &second);
      io.out[o++] = lead;
      io.out[o++] = second;
    } else {
      io.out[o++] = c;
      io.out[o++] = trail;
      if (trail == 0) return 0;
    }
    i += 2;
  }
  io.out[o] = 0;
  return 0;
}

char* processCommaString(char** cursor, char separator) {
  if (cursor == nullptr || *cursor == nullptr) return nullptr;
  char* const piece = *cursor;
  for (char* p = piece;; ++p) {
    if (*p == separator && *p != '\0') {
      *p = '\0';
      *cursor = p + 1;
      return piece;
    }
    if (*p == '\0' || *p == '\n' || *p == '\r') {
      *p = '\0';
      *cursor = nullptr;
      return piece;
    }
  }
}

int checkBitPatternUTF8(unsigned char byte) {
  if (byte <= 0x7F) return 0;
  if (byte <= 0xBF) return -1;
  if (byte <= 0xDF) return 1;
  if (byte <= 0xEF) return 2;
  if (byte <= 0xF7) return 3;
  if (byte <= 0xFB) return 4;
  if (byte <= 0xFD) return 5;
  return -1;
}

bool isCodeUTF8(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

void urlEncode(char* destination, const char* source) {
  if (destination == nullptr) return;
  static const char kHex[] = "0123456789abcdef";
  char* out = destination;
  for (const unsigned char* in = reinterpret_cast<const unsigned char*>(source != nullptr ? source : ""); *in != 0;
       ++in) {
    if (isUrlPlain(*in)) {
      *out++ = static_cast<char>(*in);
    } else if (*in == ' ') {
      *out++ = '+';
    } else {
      *out++ = '%';
      *out++ = kHex[*in >> 4];
      *out++ = kHex[*in & 0x0F];
    }
  }
  *out = '\0';
}

int urlDecode(char* destination, const char* source) {
  if (destination == nullptr) return 0;
  const InPlace io = bytesOf(destination, source);
  size_t i = 0;
  size_t o = 0;
  while (io.in[i] != 0) {
    // A "%" needs two characters before the terminator; otherwise it stays as it is, and the
    // decoder never reads past the end.
    if (io.in[i] == '%' && io.in[i + 1] != 0 && io.in[i + 2] != 0) {
      io.out[o++] = static_cast<unsigned char>((hexValue(io.in[i + 1]) << 4) + hexValue(io.in[i + 2]));
      i += 3;
      continue;
    }
    io.out[o++] = io.in[i++];
  }
  io.out[o] = 0;
  return 0;
}

void strPutConsole(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::fprintf(stderr, "%s\n", buffer);
}
