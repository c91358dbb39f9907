// gorlan::Manifest: reading the data tree's list, and the process's list that the readers of
// the tree's files ask.
#include "files/Manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "kormelin/Crc.h"
#include "platform/RegularFile.h"

namespace gorlan {

namespace fs = std::filesystem;

namespace {

// The process's list and the data folder its paths are relative to (absolute, lexically
// normal), set at the start before the readers run and only read after that.
std::unique_ptr<Manifest> g_list;
// Empty while no list is installed. Otherwise keyOf takes it off the front of an absolute path to
// get an entry's key.
fs::path g_root;

// The CRC of a block of any length (the CRC's own lengths are 32-bit).
uint32_t crcUpdate(uint32_t state, const unsigned char* data, size_t size) {
  // Steps of 1 GiB fit the 32-bit length of update_crc. The state carries over from step to step,
  // so the split does not change the result: 2.5 GiB takes three calls.
  constexpr size_t kStep = size_t{1} << 30;
  while (size > 0) {
    const size_t n = size < kStep ? size : kStep;
    state = kormelin::update_crc(state, data, static_cast<unsigned>(n));
    data += n;
    size -= n;
  }
  return state;
}

// The digit's value, 0 to 15, or -1 for any other character; upper and lower case count alike.
int hexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly 8 hex digits.
bool parseCrc(const std::string& text, uint32_t& out) {
  // With the length fixed at 8, the shifts below fill exactly 32 bits and lose none. "0000001f"
  // gives 31. out stays untouched on failure.
  if (text.size() != 8) return false;
  uint32_t v = 0;
  for (unsigned char c : text) {
    const int d = hexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  out = v;
  return true;
}

// 1 to 10 decimal digits of a value that fits 32 bits.
bool parseCount(const std::string& text, uint32_t& out) {
  // Ten digits reach at most 9,999,999,999, so the 64-bit sum cannot wrap and the range test after
  // the loop is exact: "4294967295" passes, "4294967296" does not.
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (unsigned char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > UINT32_MAX) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

// A relative path of parts joined by "/", none empty, "." or "..".
bool relativePath(const std::string& path) {
  if (path.empty()) return false;
  size_t start = 0;
  // The bound includes path.size() so that a trailing slash is caught: for "a/" the second round
  // starts at 2, the length, and finds an empty part. A leading slash fails the same way in the
  // first round.
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

// What is wrong with an entry's path, or null.
const char* pathProblem(const std::string& path) {
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7F) return "its path holds a control character";
  }
  // One colon parts an archive from its member, and each side must hold up as a relative path:
  // "a/b.bin:c" passes, "b.bin:" fails on its empty member.
  const size_t colon = path.find(':');
  if (colon == std::string::npos) return relativePath(path) ? nullptr : "its path is not a relative path of the tree";
  if (path.find(':', colon + 1) != std::string::npos) return "its path holds more than one \":\"";
  if (!relativePath(path.substr(0, colon)) || !relativePath(path.substr(colon + 1))) {
    return "its archive or its member is not a relative path";
  }
  return nullptr;
}

std::string hex8(uint32_t v) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(v));
  return text;
}

}  // namespace

// Takes a header line, then entries, then one end line carrying their count and CRC. The list is
// accepted whole or not at all: each refusal goes through refuse, which empties entries_, so no
// partial list is left behind.
bool Manifest::parse(const unsigned char* data, size_t size, std::string* why) {
  entries_.clear();
  const auto refuse = [&](size_t line, const std::string& what) {
    entries_.clear();
    if (why != nullptr) *why = line == 0 ? what : "line " + std::to_string(line) + ": " + what;
    return false;
  };
  if (data == nullptr || size == 0) return refuse(0, "it is empty");
  if (size > kMaxFileBytes) return refuse(0, "it is longer than any list of a data tree");

  size_t at = 0;
  size_t line = 0;
  bool ended = false;
  while (at < size) {
    ++line;
    if (ended) return refuse(line, "something follows the end line");
    const void* newline = std::memchr(data + at, '\n', size - at);
    if (newline == nullptr) return refuse(line, "the list is cut short: its last line has no end");
    const size_t end = static_cast<size_t>(static_cast<const unsigned char*>(newline) - data);
    if (end - at > kMaxLineBytes) return refuse(line, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
    const std::string text(reinterpret_cast<const char*>(data + at), end - at);
    // at moves on to the next line before this one is examined, so the start is kept for the end
    // line's CRC.
    const size_t lineStart = at;
    at = end + 1;
    if (line == 1) {
      if (text != kHeaderLine) return refuse(line, std::string("it does not begin with \"") + kHeaderLine + "\"");
      continue;
    }
    // No entry can be mistaken for the end line, since entries begin with hex digits and "N" is
    // none.
    if (text.rfind("END ", 0) == 0) {
      // In "END 2 0000001f" the search from 4 finds the space at 5, so the count is "2" and the
      // CRC text starts at 6.
      const size_t space = text.find(' ', 4);
      uint32_t count = 0;
      uint32_t crc = 0;
      if (space == std::string::npos || !parseCount(text.substr(4, space - 4), count) ||
          !parseCrc(text.substr(space + 1), crc)) {
        return refuse(line, "the end line is not \"END <count> <8 hex digits>\"");
      }
      if (count != entries_.size()) {
        return refuse(line, "the end line counts " + std::to_string(count) + " entries, the list holds " +
                                std::to_string(entries_.size()));
      }
      // The CRC covers every byte before the end line, the header and the last entry's newline
      // included.
      if (crcOf(data, lineStart) != crc) {
        return refuse(line, "the list's check value does not match its lines");
      }
      ended = true;
      continue;
    }
    // <crc> <size> <path>
    if (text.size() < 12 || text[8] != ' ') return refuse(line, "the entry is not \"<8 hex digits> <size> <path>\"");
    uint32_t crc = 0;
    if (!parseCrc(text.substr(0, 8), crc)) return refuse(line, "the entry's check value is not 8 hex digits");
    // In "0000001f 42 a/b" this space is at 11, which leaves "42" as the size and "a/b" as the
    // path. The path runs to the line's end, so it may hold spaces itself.
    const size_t space = text.find(' ', 9);
    uint32_t bytes = 0;
    if (space == std::string::npos || !parseCount(text.substr(9, space - 9), bytes)) {
      return refuse(line, "the entry's size is not a number of at most 10 digits below 2^32");
    }
    const std::string path = text.substr(space + 1);
    if (const char* problem = pathProblem(path)) return refuse(line, problem);
    // emplace keeps the first entry and reports false for a repeated path, which refuses the list
    // instead of picking one of the two.
    if (!entries_.emplace(path, Entry{bytes, crc}).second) return refuse(line, "the path " + path + " is listed twice");
  }
  if (!ended) return refuse(0, "the list is cut short: it has no end line");
  return true;
}

// The closing XOR uses the starting value, so an empty block gives 0. checkFile repeats these
// steps block by block and must stay in line with them.
uint32_t Manifest::crcOf(const void* data, size_t size) {
  return crcUpdate(kormelin::kCrcInitial, static_cast<const unsigned char*>(data), size) ^ kormelin::kCrcInitial;
}

// The result points into this list and must not be used after the list is parsed again or
// replaced; null means the path is not listed.
const Manifest::Entry* Manifest::find(const std::string& path) const {
  const auto it = entries_.find(path);
  return it != entries_.end() ? &it->second : nullptr;
}

bool Manifest::load(const char* dataDir) {
  // The previous list goes first, so a failed load leaves none installed.
  install(nullptr, dataDir);
  const std::string file = std::string(dataDir != nullptr ? dataDir : ".") + "/" + kFileName;
  std::string why;
  uint64_t length = 0;
  // Cleared so that a null handle with errno still 0 can be told from a failed system call.
  errno = 0;
  FILE* f = zuvo::openRegularFile(file.c_str(), "data tree list", kMaxFileBytes, &length, zuvo::MissingFile::kQuiet);
  std::vector<unsigned char> bytes;
  if (f == nullptr) {
    why = errno != 0 ? std::string("it cannot be opened (") + std::strerror(errno) + ")"
                     : "it is no regular file of a list's size";
  } else {
    bytes.resize(static_cast<size_t>(length));
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) why = "it cannot be read to its end";
    std::fclose(f);
  }
  auto list = std::make_unique<Manifest>();
  // From here on a non-empty why is the sign of failure, whether from opening, reading or parsing.
  if (why.empty() && !list->parse(bytes.data(), bytes.size(), &why)) list.reset();
  if (!why.empty()) {
    std::fprintf(stderr, "WARNING: data tree list %s cannot be used: %s; the tree's files are taken without a check\n",
                 file.c_str(), why.c_str());
    return false;
  }
  install(std::move(list), dataDir);
  return true;
}

void Manifest::install(std::unique_ptr<Manifest> list, const char* dataDir) {
  g_list = std::move(list);
  std::error_code error;
  // Made absolute once, so a later change of the working directory does not move the root.
  g_root = g_list != nullptr ? fs::absolute(dataDir != nullptr ? dataDir : ".", error).lexically_normal() : fs::path();
  // Without a root no key can be formed, so the list is dropped as well.
  if (error) g_list.reset();
  // "/run/data/" and "/run/data" alike.
  if (!g_root.empty() && !g_root.has_filename()) g_root = g_root.parent_path();
}

const Manifest* Manifest::current() { return g_list.get(); }

// The name under which the list would hold a path, or "" when there is no list or the path lies
// outside the tree. With the root "/run/data", "/run/data/x/../p.bin:/m" becomes "p.bin:m".
std::string Manifest::keyOf(const char* path) {
  if (path == nullptr || g_list == nullptr) return "";
  const std::string text = path;
  const size_t colon = text.find(':');
  std::error_code error;
  const fs::path file = fs::absolute(text.substr(0, colon), error).lexically_normal();
  if (error) return "";
  // Works on the text of the paths alone, so symbolic links are not followed.
  const fs::path relative = file.lexically_relative(g_root);
  const std::string key = relative.generic_string();
  // "." is the root itself, and a leading ".." means the path climbs out of it.
  if (key.empty() || key == "." || key.rfind("..", 0) == 0) return "";
  if (colon == std::string::npos) return key;
  // Listed members have no leading slash, so one in the caller's path must go for the lookup to
  // match.
  size_t member = colon + 1;
  while (member < text.size() && text[member] == '/') ++member;
  return key + ":" + text.substr(member);
}

// The size is compared first, and crc matters only when the sizes agree; checkFile relies on this
// when it skips reading.
std::string Manifest::mismatch(const Entry& listed, uint64_t size, uint32_t crc) {
  if (size != listed.size) {
    return "its size does not match the data tree's list (" + std::to_string(size) + " bytes, the list says " +
           std::to_string(listed.size) + ")";
  }
  return "its check value does not match the data tree's list (CRC-32 " + hex8(crc) + ", the list says " +
         hex8(listed.crc) + ")";
}

// False means a listed file differs; an unlisted path passes. Without a list the key is empty, so
// g_list is not dereferenced.
bool Manifest::check(const char* path, const void* data, size_t size, std::string* why) {
  const std::string key = keyOf(path);
  const Entry* listed = key.empty() ? nullptr : g_list->find(key);
  if (listed == nullptr) return true;
  const uint32_t crc = crcOf(data, size);
  if (size == listed->size && crc == listed->crc) return true;
  if (why != nullptr) *why = mismatch(*listed, size, crc);
  return false;
}

// Like check, but reads the file itself in blocks instead of taking its bytes from the caller. A
// file that cannot be opened or is not regular passes.
bool Manifest::checkFile(const char* path, std::string* why) {
  const std::string key = keyOf(path);
  const Entry* listed = key.empty() ? nullptr : g_list->find(key);
  if (listed == nullptr) return true;
  // O_NONBLOCK keeps the open from waiting on a pipe without a writer; fstat then turns such files
  // away.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return true;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  // A different size already settles the answer, so the file is read only when the sizes agree.
  bool ok = size == listed->size;
  uint32_t state = kormelin::kCrcInitial;
  if (ok) {
    std::vector<unsigned char> block(256 * 1024);
    uint64_t got = 0;
    for (;;) {
      const ssize_t n = ::read(fd, block.data(), block.size());
      // A read interrupted by a signal is repeated; any other error ends the loop with got short
      // of size.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      state = crcUpdate(state, block.data(), static_cast<size_t>(n));
      got += static_cast<uint64_t>(n);
    }
    ::close(fd);
    // A read cut short is its reader's to name.
    if (got != size) return true;
    ok = (state ^ kormelin::kCrcInitial) == listed->crc;
  } else {
    ::close(fd);
  }
  if (!ok && why != nullptr) *why = mismatch(*listed, size, state ^ kormelin::kCrcInitial);
  return ok;
}

}  // namespace gorlan
