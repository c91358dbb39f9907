#include "game/util/NGWordChecker.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/util/FileUtil.h"

// The tables in Shift-JIS; characters are matched by their position.
// あいうえお ... ぱぴぷぺぽ (80 characters)
const char cNGWordChecker::s_szHiragana[] =
    "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9\x82\xAB\x82\xAD\x82\xAF\x82\xB1\x82\xB3\x82\xB5\x82\xB7\x82\xB9\x82\xBB\x82\xBD"
    "\x82\xBF\x82\xC2\x82\xC4\x82\xC6\x82\xC8\x82\xC9\x82\xCA\x82\xCB\x82\xCC\x82\xCD\x82\xD0\x82\xD3\x82\xD6\x82\xD9\x82\xDC\x82\xDD"
    "\x82\xDE\x82\xDF\x82\xE0\x82\xE2\x82\xE4\x82\xE6\x82\xE7\x82\xE8\x82\xE9\x82\xEA\x82\xEB\x82\xED\x82\xF0\x82\xF1\x82\x9F\x82\xA1"
    "\x82\xA3\x82\xA5\x82\xA7\x82\xE1\x82\xE3\x82\xE5\x82\xC1\x82\xAA\x82\xAC\x82\xAE\x82\xB0\x82\xB2\x82\xB4\x82\xB6\x82\xB8\x82\xBA"
    "\x82\xBC\x82\xBE\x82\xC0\x82\xC3\x82\xC5\x82\xC7\x82\xCE\x82\xD1\x82\xD4\x82\xD7\x82\xDA\x82\xCF\x82\xD2\x82\xD5\x82\xD8\x82\xDB";
// アイウエオ ... パピプペポ, the katakana of the hiragana in the same order, then ヴ (81)
const char cNGWordChecker::s_szKatakana[] =
    "\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49\x83\x4A\x83\x4C\x83\x4E\x83\x50\x83\x52\x83\x54\x83\x56\x83\x58\x83\x5A\x83\x5C\x83\x5E"
    "\x83\x60\x83\x63\x83\x65\x83\x67\x83\x69\x83\x6A\x83\x6B\x83\x6C\x83\x6D\x83\x6E\x83\x71\x83\x74\x83\x77\x83\x7A\x83\x7D\x83\x7E"
    "\x83\x80\x83\x81\x83\x82\x83\x84\x83\x86\x83\x88\x83\x89\x83\x8A\x83\x8B\x83\x8C\x83\x8D\x83\x8F\x83\x92\x83\x93\x83\x40\x83\x42"
    "\x83\x44\x83\x46\x83\x48\x83\x83\x83\x85\x83\x87\x83\x62\x83\x4B\x83\x4D\x83\x4F\x83\x51\x83\x53\x83\x55\x83\x57\x83\x59\x83\x5B"
    "\x83\x5D\x83\x5F\x83\x61\x83\x64\x83\x66\x83\x68\x83\x6F\x83\x72\x83\x75\x83\x78\x83\x7B\x83\x70\x83\x73\x83\x76\x83\x79\x83\x7C"
    "\x83\x94";
// ＡＢＣ ... ＺＯ０１ ... ９
const char cNGWordChecker::s_szUppercaseLetter[] =
    "\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65\x82\x66\x82\x67\x82\x68\x82\x69\x82\x6A\x82\x6B\x82\x6C\x82\x6D\x82\x6E\x82\x6F"
    "\x82\x70\x82\x71\x82\x72\x82\x73\x82\x74\x82\x75\x82\x76\x82\x77\x82\x78\x82\x79\x82\x4F\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54"
    "\x82\x55\x82\x56\x82\x57\x82\x58";
// ａｂｃ ... ｚ０１ ... ９
const char cNGWordChecker::s_szLowercaseLetter[] =
    "\x82\x81\x82\x82\x82\x83\x82\x84\x82\x85\x82\x86\x82\x87\x82\x88\x82\x89\x82\x8A\x82\x8B\x82\x8C\x82\x8D\x82\x8E\x82\x8F\x82\x90"
    "\x82\x91\x82\x92\x82\x93\x82\x94\x82\x95\x82\x96\x82\x97\x82\x98\x82\x99\x82\x9A\x82\x4F\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54"
    "\x82\x55\x82\x56\x82\x57\x82\x58";
// ァィゥェォッャュョ and アイウエオツヤユヨ
const char cNGWordChecker::s_szSmallKana[] = "\x83\x40\x83\x42\x83\x44\x83\x46\x83\x48\x83\x62\x83\x83\x83\x85\x83\x87";
const char cNGWordChecker::s_szLargeKana[] = "\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49\x83\x63\x83\x84\x83\x86\x83\x88";
// ０ ... ９, ！＃＄％＆’（）＝～｜‘｛｝［］；：，．／￥？, the full-width space, Ａ ... Ｚ, ａ ... ｚ
const char cNGWordChecker::s_szFullWidth[] =
    "\x82\x4F\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54\x82\x55\x82\x56\x82\x57\x82\x58\x81\x49\x81\x94\x81\x90\x81\x93\x81\x95\x81\x66"
    "\x81\x69\x81\x6A\x81\x81\x81\x60\x81\x62\x81\x65\x81\x6F\x81\x70\x81\x6D\x81\x6E\x81\x47\x81\x46\x81\x43\x81\x44\x81\x5E\x81\x8F"
    "\x81\x48\x81\x40\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65\x82\x66\x82\x67\x82\x68\x82\x69\x82\x6A\x82\x6B\x82\x6C\x82\x6D"
    "\x82\x6E\x82\x6F\x82\x70\x82\x71\x82\x72\x82\x73\x82\x74\x82\x75\x82\x76\x82\x77\x82\x78\x82\x79\x82\x81\x82\x82\x82\x83\x82\x84"
    "\x82\x85\x82\x86\x82\x87\x82\x88\x82\x89\x82\x8A\x82\x8B\x82\x8C\x82\x8D\x82\x8E\x82\x8F\x82\x90\x82\x91\x82\x92\x82\x93\x82\x94"
    "\x82\x95\x82\x96\x82\x97\x82\x98\x82\x99\x82\x9A";
// The yen sign becomes the backslash.
const char cNGWordChecker::s_szHalfWidth[] =
    "0123456789!#$%&'()=~|`{}[];:,./\\? ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

namespace {

constexpr uint16_t kFullWidthSpace = 0x8140;

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }

// Bytes of the character at p: 2 for a lead byte with its trail, 1 for a one-byte character,
// 0 at the terminator and for a lead byte right before it (the text ends there).
int charBytes(const char* p) {
  const unsigned char b = static_cast<unsigned char>(*p);
  if (b == 0) return 0;
  if (!isLeadByte(b)) return 1;
  return p[1] == '\0' ? 0 : 2;
}

uint16_t codeAt(const char* p) {
  return static_cast<uint16_t>(static_cast<unsigned char>(p[0]) << 8 | static_cast<unsigned char>(p[1]));
}

// The character position of a two-byte code in a table; -1 when absent.
int positionOf(const char* table, uint16_t code) {
  int position = 0;
  for (const char* p = table; int n = charBytes(p); p += n, ++position) {
    if (n == 2 && codeAt(p) == code) return position;
  }
  return -1;
}

// The character at a position of a table; null past its end.
const char* characterAt(const char* table, int position) {
  const char* p = table;
  for (int n = charBytes(p); n != 0; n = charBytes(p)) {
    if (position-- == 0) return p;
    p += n;
  }
  return nullptr;
}

// One word of a list: at most 31 bytes of a line, the rest of a longer line skipped, the
// trailing control characters and a lone lead byte at the end removed. False at the end of
// the file.
bool readWord(FILE* file, char (&word)[cNGWordChecker::kLineBytes + 1]) {
  int c = std::getc(file);
  if (c == EOF) return false;
  int length = 0;
  while (c != EOF && c != '\n') {
    if (length < cNGWordChecker::kLineBytes) word[length++] = static_cast<char>(c);
    c = std::getc(file);
  }
  if (c == '\n' && length < cNGWordChecker::kLineBytes) word[length++] = '\n';  // as a line read whole keeps it
  word[length] = '\0';
  cNGWordChecker::removeControlCode(word);
  // A line cut inside a two-byte character keeps a lone lead byte: it is no character.
  char* p = word;
  while (int n = charBytes(p)) p += n;
  *p = '\0';
  return true;
}

}  // namespace

bool cNGWordChecker::isValidCharacter(uint16_t code) {
  if (code == kFullWidthSpace) return true;
  return positionOf(s_szHiragana, code) >= 0 || positionOf(s_szKatakana, code) >= 0 ||
         positionOf(s_szUppercaseLetter, code) >= 0 || positionOf(s_szLowercaseLetter, code) >= 0;
}

int32_t cNGWordChecker::getValidCharacterNumber(const char* text) {
  if (text == nullptr) return 0;
  int32_t count = 0;
  for (const char* p = text; int n = charBytes(p); p += n) {
    if (n == 2 && isValidCharacter(codeAt(p))) ++count;
  }
  return count;
}

void cNGWordChecker::getValidCharacter(const char* text, char* out) {
  if (out == nullptr) return;
  char* o = out;
  if (text != nullptr) {
    for (const char* p = text; int n = charBytes(p); p += n) {
      if (n != 2 || !isValidCharacter(codeAt(p))) continue;
      *o++ = p[0];
      *o++ = p[1];
    }
  }
  *o = '\0';
}

char* cNGWordChecker::findString(char* text, const char* word) {
  if (text == nullptr || word == nullptr || word[0] == '\0') return nullptr;
  const size_t length = std::strlen(word);
  size_t remaining = std::strlen(text);
  for (char* p = text; int n = charBytes(p); p += n, remaining -= static_cast<size_t>(n)) {
    if (remaining >= length && std::memcmp(p, word, length) == 0) return p;
  }
  return nullptr;
}

void cNGWordChecker::replace(const char* from, const char* to, char* text) {
  if (from == nullptr || to == nullptr || text == nullptr) return;
  for (char* p = text; int n = charBytes(p); p += n) {
    if (n != 2) continue;
    const int position = positionOf(from, codeAt(p));
    if (position < 0) continue;
    const char* c = characterAt(to, position);
    if (c == nullptr || charBytes(c) != 2) continue;  // keeps the length
    p[0] = c[0];
    p[1] = c[1];
  }
}

void cNGWordChecker::encodeToHalf(char* text) {
  if (text == nullptr) return;
  for (char* p = text; int n = charBytes(p); ) {
    const int position = n == 2 ? positionOf(s_szFullWidth, codeAt(p)) : -1;
    if (position < 0) {
      p += n;
      continue;
    }
    p[0] = s_szHalfWidth[position];
    std::memmove(p + 1, p + 2, std::strlen(p + 2) + 1);
    p += 1;
  }
}

void cNGWordChecker::removeControlCode(char* text) {
  if (text == nullptr) return;
  size_t length = std::strlen(text);
  while (length > 0 && static_cast<unsigned char>(text[length - 1]) < 32) text[--length] = '\0';
}

bool cNGWordChecker::hasFullMatching(const char* listFile, const char* text) {
  if (text == nullptr) return false;
  FILE* file = cFileUtil::fopen(listFile, "r");
  if (file == nullptr) return false;
  bool found = false;
  char word[kLineBytes + 1];
  while (!found && readWord(file, word)) {
    if (word[0] != '\0' && std::strcmp(word, text) == 0) found = true;
  }
  std::fclose(file);
  return found;
}

bool cNGWordChecker::removePartialMatching(const char* listFile, char* text) {
  if (text == nullptr) return false;
  FILE* file = cFileUtil::fopen(listFile, "r");
  if (file == nullptr) return false;
  bool found = false;
  char word[kLineBytes + 1];
  while (readWord(file, word)) {
    if (word[0] == '\0') continue;
    char* at = findString(text, word);
    if (at == nullptr) continue;
    const size_t length = std::strlen(word);
    std::memmove(at, at + length, std::strlen(at + length) + 1);
    found = true;
  }
  std::fclose(file);
  return found;
}

bool cNGWordChecker::hasNGWord(const char* fullListFile, const char* partialListFile, const char* name) {
  const int32_t count = getValidCharacterNumber(name);
  std::vector<char> buffer(static_cast<size_t>(count) * 2 + 1);
  getValidCharacter(name, buffer.data());
  replace(s_szHiragana, s_szKatakana, buffer.data());
  replace(s_szSmallKana, s_szLargeKana, buffer.data());
  replace(s_szUppercaseLetter, s_szLowercaseLetter, buffer.data());
  encodeToHalf(buffer.data());
  if (removePartialMatching(partialListFile, buffer.data())) return true;
  return hasFullMatching(fullListFile, buffer.data());
}

void cNGWordChecker::dumpHexCode(const char* /*text*/) {}
