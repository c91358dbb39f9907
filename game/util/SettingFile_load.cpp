// The two readers of the settings format: load (a file, line by line in pieces of 510
// characters) and loadFromMemory (a block that needs no terminator). Their rules differ on
// purpose (see SettingFile.h); neither looks past the piece or the block it was given.
#include <cstdio>
#include <cstring>

#include "game/util/FileUtil.h"
#include "game/util/SettingFile.h"
#include "game/util/SettingFile_local.h"

namespace {

// A line is read in pieces of at most this many characters.
constexpr int kPieceSize = 510;

// White space that ends a word of load's lines.
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

const char* skipBlanks(const char* p) {
  while (*p != '\0' && isBlank(static_cast<unsigned char>(*p))) ++p;
  return p;
}

size_t wordLength(const char* p) {
  size_t n = 0;
  while (p[n] != '\0' && !isBlank(static_cast<unsigned char>(p[n]))) ++n;
  return n;
}

}  // namespace

bool cSettingFile::load(const char* path) {
  FILE* file = cFileUtil::fopen(path, "r");
  if (file == nullptr) return false;
  cSettingFileBuilder builder;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long bytes = std::ftell(file);
    if (bytes > 0) builder.expect(static_cast<size_t>(bytes));
    std::rewind(file);
  }
  char line[kPieceSize + 1];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (line[0] == '\r' || line[0] == '\n') continue;
    const char* start = line;
    while (*start == ' ') ++start;
    if (start[0] == ';' && start[1] == ';') continue;
    if (start[0] == '[') {
      const char* name = skipBlanks(start + 1);
      const size_t length = wordLength(name);
      if (length != 0) builder.setCategory(name, length);
      continue;
    }
    const char* key = skipBlanks(start);
    const size_t keyLength = wordLength(key);
    if (keyLength == 0) continue;
    // The "=" is looked for behind the whole key word (not the key as cut to 255), so a key
    // word that holds an "=" itself ("Width=800") makes no entry, however long it is.
    const char* equals = std::strchr(key + keyLength, '=');
    if (equals == nullptr) continue;
    const char* value = equals + 1;
    while (*value == ' ' || *value == '\t') ++value;
    size_t valueLength = std::strlen(value);
    while (valueLength != 0 && (value[valueLength - 1] == '\r' || value[valueLength - 1] == '\n')) --valueLength;
    builder.add(key, keyLength, value, valueLength);
  }
  std::fclose(file);
  builder.finish(*this);
  return true;
}

namespace {

// One line of a memory block: [begin, end) holds no line end.
struct Line {
  const unsigned char* begin;
  const unsigned char* end;
  size_t size() const { return static_cast<size_t>(end - begin); }
};

const unsigned char* skipAtMost32(const unsigned char* p, const unsigned char* end) {
  while (p < end && *p <= 32) ++p;
  return p;
}

const unsigned char* skipAbove32(const unsigned char* p, const unsigned char* end) {
  while (p < end && *p > 32) ++p;
  return p;
}

}  // namespace

bool cSettingFile::loadFromMemory(const void* data, size_t size) {
  cSettingFileBuilder builder;
  builder.expect(size);
  const unsigned char* p = static_cast<const unsigned char*>(data);
  const unsigned char* const blockEnd = p != nullptr ? p + size : p;
  while (p < blockEnd) {
    while (p < blockEnd && *p < 32) ++p;
    if (p == blockEnd) break;
    Line line{p, p};
    while (line.end < blockEnd && *line.end != '\r' && *line.end != '\n') ++line.end;
    p = line.end;
    if (line.size() < 2) continue;
    if (line.begin[0] == ';' && line.begin[1] == ';') continue;
    if (line.begin[0] == '[') {
      // An empty category (no "]", or nothing but blanks inside) means "Default".
      builder.setCategory(szDefaultCategory, std::strlen(szDefaultCategory));
      const unsigned char* open = line.begin + 1;
      const unsigned char* close = static_cast<const unsigned char*>(std::memchr(open, ']', line.end - open));
      if (close == nullptr) continue;
      while (open < close && *open == ' ') ++open;
      while (close > open && close[-1] == ' ') --close;
      // A NUL inside the brackets ends the name, as it ends any stored text.
      const unsigned char* nul = static_cast<const unsigned char*>(std::memchr(open, '\0', close - open));
      if (nul != nullptr) close = nul;
      if (close != open) builder.setCategory(reinterpret_cast<const char*>(open), static_cast<size_t>(close - open));
      continue;
    }
    const unsigned char* key = skipAtMost32(line.begin, line.end);
    const unsigned char* keyEnd = skipAbove32(key, line.end);
    if (keyEnd == key) continue;
    const unsigned char* equals = static_cast<const unsigned char*>(std::memchr(keyEnd, '=', line.end - keyEnd));
    if (equals == nullptr) continue;
    const unsigned char* value = skipAtMost32(equals + 1, line.end);
    const unsigned char* valueEnd = skipAbove32(value, line.end);
    if (valueEnd == value) continue;
    builder.add(reinterpret_cast<const char*>(key), static_cast<size_t>(keyEnd - key),
                reinterpret_cast<const char*>(value), static_cast<size_t>(valueEnd - value));
  }
  builder.finish(*this);
  return true;
}
