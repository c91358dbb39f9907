// The two readers of the settings format: load (a file, line by line in pieces of 510
// characters) and loadFromMemory (a block that needs no terminator). Their rules differ on
// purpose (see SettingFile.h); neither looks past the piece or the block it was given.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "game/util/SettingFile.h"
#include "game/util/SettingFile_local.h"
#include "platform/RegularFile.h"

namespace {

// A line is read in pieces of at most this many characters.
constexpr size_t kPieceSize = 510;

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

// The pieces of a file as fgets would give them into a buffer of kPieceSize + 1 characters:
// up to and including the next line feed, at most kPieceSize characters, the last piece ending
// with the file. The file is read in large blocks, which saves the per-line work of the C
// library's stream on tables of many thousand lines.
class PieceReader {
public:
  explicit PieceReader(FILE* file) : file_(file), block_(new (std::nothrow) char[kBlockSize]) {}

  // The next piece, copied into line and terminated; false when the file has nothing more.
  bool next(char (&line)[kPieceSize + 1]) {
    // Without a block (the heap is out) the C library's own reading gives the same pieces.
    if (block_ == nullptr) return std::fgets(line, sizeof line, file_) != nullptr;
    size_t length = 0;
    for (;;) {
      const size_t held = end_ - at_;
      const size_t window = held < kPieceSize ? held : kPieceSize;
      const void* feed = std::memchr(block_.get() + at_, '\n', window);
      if (feed != nullptr) {
        length = static_cast<size_t>(static_cast<const char*>(feed) - (block_.get() + at_)) + 1;
        break;
      }
      if (held >= kPieceSize || (ended_ && held != 0)) {
        length = window;
        break;
      }
      if (ended_) return false;
      refill();
    }
    std::memcpy(line, block_.get() + at_, length);
    line[length] = '\0';
    at_ += length;
    return true;
  }

private:
  static constexpr size_t kBlockSize = 64 * 1024;
  static_assert(kBlockSize > kPieceSize);

  // Keeps the bytes not yet handed out at the front and reads behind them.
  void refill() {
    const size_t held = end_ - at_;
    std::memmove(block_.get(), block_.get() + at_, held);
    at_ = 0;
    end_ = held;
    const size_t room = kBlockSize - end_;
    const size_t got = std::fread(block_.get() + end_, 1, room, file_);
    end_ += got;
    if (got < room) ended_ = true;  // the end of the file, or a read that failed
  }

  FILE* const file_;
  const std::unique_ptr<char[]> block_;
  size_t at_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace

bool cSettingFile::load(const char* path, std::string* why) {
  // The entries keep 32-bit offsets into the texts: a longer file is no settings file (and a
  // device or a FIFO would be read for ever, or wait for ever).
  uint64_t bytes = 0;
  errno = 0;
  FILE* file = zuvo::openRegularFile(path, "settings file", zuvo::kLargestWholeRead, &bytes, zuvo::MissingFile::kQuiet);
  if (file == nullptr) {
    // An open that failed sets errno; a file refused after its open leaves it clear (the
    // opener has said why).
    if (why != nullptr) {
      *why = errno != 0 ? std::string("it cannot be opened (") + std::strerror(errno) + ")"
                        : "it is no regular file of a settings file's size";
    }
    return false;
  }
  cSettingFileBuilder builder;
  if (bytes > 0) builder.expect(static_cast<size_t>(bytes));
  PieceReader pieces(file);
  char line[kPieceSize + 1];
  while (pieces.next(line)) {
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
