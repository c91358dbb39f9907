// The game servers' key table: its file form, its checks and the one load before the clients
// are made.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "cabinet/ArcadeManager.h"
#include "game/network/NetworkSettings.h"
#include "game/network/VLONG.h"
#include "game/network/VyntCrypt.h"

namespace {

constexpr size_t kMaxFileSize = 64 * 1024;
constexpr const char kDefaultFileName[] = "gameserver.keys";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The fields of one line.
std::vector<std::string> fields(const char* line, size_t length) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < length) {
    while (i < length && isBlank(line[i])) ++i;
    const size_t start = i;
    while (i < length && !isBlank(line[i])) ++i;
    if (i > start) out.emplace_back(line + start, i - start);
  }
  return out;
}

bool parseWord(const std::string& text, uint32_t* value) {
  if (text.empty() || text.size() > 12) return false;
  const char* s = text.c_str();
  int base = 10;
  if (text.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s += 2;
  }
  for (const char* p = s; *p != 0; ++p) {
    const bool ok = base == 16 ? std::strchr("0123456789abcdefABCDEF", *p) != nullptr : (*p >= '0' && *p <= '9');
    if (!ok) return false;
  }
  errno = 0;
  const unsigned long long v = std::strtoull(s, nullptr, base);
  if (errno != 0 || v > 0xFFFFFFFFull) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

// 1 to 155 decimal digits; below 2^512 when bounded (the modulus and the exponent).
bool parseNumber(const std::string& text, char* out, bool bounded, uint32_t minimum) {
  if (text.empty() || text.size() > sRSAKeySet::kDigits) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  VLONG v;
  if (!v.setFromCharDEC(text.c_str())) return false;
  if (bounded && v.getLeftFlag() >= 512) return false;
  if (v.getLength() == 1 && v.getLimb(0) < minimum) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

bool fail(std::string* reason, sRSAKeyTable* table, int line, const char* what) {
  if (reason != nullptr) *reason = "line " + std::to_string(line) + ": " + what;
  table->bValid = false;
  return false;
}

}  // namespace

bool parseRSAKeyTable(const char* text, size_t length, sRSAKeyTable* table, std::string* reason) {
  if (table == nullptr) return false;
  std::memset(table, 0, sizeof *table);
  if (text == nullptr) return fail(reason, table, 0, "no text");
  bool haveW = false, haveE = false, haveT = false;
  bool haveSet[sRSAKeyTable::kSets] = {};
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < length) {
    size_t end = pos;
    while (end < length && text[end] != '\n') ++end;
    ++lineNumber;
    const std::vector<std::string> f = fields(text + pos, end - pos);
    pos = end + 1;
    if (f.empty() || f[0][0] == '#') continue;
    for (const std::string& s : f)
      if (s.find('\0') != std::string::npos) return fail(reason, table, lineNumber, "a NUL byte");
    if (f[0] == "W" || f[0] == "E") {
      bool& have = f[0] == "W" ? haveW : haveE;
      if (have || f.size() != 2) return fail(reason, table, lineNumber, "a hash constant given twice or malformed");
      if (!parseWord(f[1], f[0] == "W" ? &table->uW : &table->uE))
        return fail(reason, table, lineNumber, "a hash constant that is no 32-bit number");
      have = true;
    } else if (f[0] == "T") {
      if (haveT || f.size() != 17) return fail(reason, table, lineNumber, "the hash table given twice or not of 16 words");
      for (int i = 0; i < 16; ++i)
        if (!parseWord(f[1 + i], &table->uE2[i]))
          return fail(reason, table, lineNumber, "a hash table word that is no 32-bit number");
      haveT = true;
    } else if (f[0] == "SET") {
      uint32_t index = 0;
      if (f.size() != 6 || !parseWord(f[1], &index) || index >= sRSAKeyTable::kSets)
        return fail(reason, table, lineNumber, "a key set line that is not SET <0-9> and four numbers");
      if (haveSet[index]) return fail(reason, table, lineNumber, "a key set given twice");
      sRSAKeySet& set = table->set[index];
      if (!parseNumber(f[2], set.modulus, true, 2))
        return fail(reason, table, lineNumber, "a modulus that is not 1 to 155 digits between 2 and 2^512");
      if (!parseNumber(f[3], set.exponent, true, 0))
        return fail(reason, table, lineNumber, "an exponent that is not 1 to 155 digits below 2^512");
      if (!parseNumber(f[4], set.publicExponent, false, 0))
        return fail(reason, table, lineNumber, "a third number that is not 1 to 155 digits");
      if (!parseWord(f[5], &set.word)) return fail(reason, table, lineNumber, "a set word that is no 32-bit number");
      haveSet[index] = true;
    } else {
      return fail(reason, table, lineNumber, "an unknown line");
    }
  }
  if (!haveW || !haveE || !haveT) return fail(reason, table, lineNumber, "the hash constants W, E and T are not all given");
  for (int i = 0; i < sRSAKeyTable::kSets; ++i)
    if (!haveSet[i]) return fail(reason, table, lineNumber, "not all ten key sets are given");
  table->bValid = true;
  return true;
}

bool loadRSAKeyTable(const char* path, sRSAKeyTable* table, std::string* reason) {
  if (table == nullptr) return false;
  std::memset(table, 0, sizeof *table);
  auto refuse = [&](const std::string& why) {
    if (reason != nullptr) *reason = why;
    return false;
  };
  if (path == nullptr || *path == '\0') return refuse("no key file named");
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return refuse(std::string("cannot open the key file: ") + std::strerror(errno));
  struct stat st {};
  if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(file);
    return refuse("the key file is not a regular file");
  }
  // The private exponents are secrets: only the owner may read the file.
  if ((st.st_mode & 077) != 0) {
    std::fclose(file);
    return refuse("the key file is open to group or others (it must be mode 0600 or 0400)");
  }
  if (static_cast<size_t>(st.st_size) > kMaxFileSize) {
    std::fclose(file);
    return refuse("the key file is larger than 64 KiB");
  }
  std::vector<char> text(static_cast<size_t>(st.st_size) + 1);
  const size_t n = std::fread(text.data(), 1, text.size(), file);
  std::fclose(file);
  if (n > kMaxFileSize) return refuse("the key file is larger than 64 KiB");
  const bool ok = parseRSAKeyTable(text.data(), n, table, reason);
  std::memset(text.data(), 0, text.size());
  return ok;
}

bool loadGameServerKeys() {
  static std::once_flag once;
  static bool result = false;
  std::call_once(once, [] {
    std::string path = network::networkSettings().keyTablePath;
    if (path.empty()) path = arcade::_sArcadeManager::settings().stateDir + "/" + kDefaultFileName;
    std::string reason;
    result = loadRSAKeyTable(path.c_str(), &rsa_all_data, &reason);
    if (!result)
      std::fprintf(stderr, "game servers: no usable key table at %s (%s); every certification will fail\n",
                   path.c_str(), reason.c_str());
  });
  return result;
}

std::string formatRSAKeyTable(const sRSAKeyTable& table) {
  std::string out = "# The game servers' key sets: SET <n> <modulus> <private exponent> <public exponent> <word>\n";
  char word[16];
  std::snprintf(word, sizeof word, "0x%08x", table.uW);
  out += std::string("W ") + word + "\n";
  std::snprintf(word, sizeof word, "0x%08x", table.uE);
  out += std::string("E ") + word + "\nT";
  for (uint32_t t : table.uE2) {
    std::snprintf(word, sizeof word, " 0x%08x", t);
    out += word;
  }
  out += "\n";
  for (int i = 0; i < sRSAKeyTable::kSets; ++i) {
    const sRSAKeySet& s = table.set[i];
    std::snprintf(word, sizeof word, "0x%08x", s.word);
    out += "SET " + std::to_string(i) + " " + s.modulus + " " + s.exponent + " " + s.publicExponent + " " + word + "\n";
  }
  return out;
}
