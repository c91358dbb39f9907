// Fuzzes the bad-word checker: the input is a name, a zero byte, the full list, a zero byte and
// the partial list (missing pieces are empty). The lists go to files and the name through
// hasNGWord; the name's normalisation also runs step by step on a buffer of exactly its size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/util/NGWordChecker.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool whole = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const vantortest::TempDir dir("game-util-ngword-fuzz-");
  static const std::string full = dir.file("full.txt");
  static const std::string partial = dir.file("partial.txt");
  const uint8_t* end = data + size;
  const uint8_t* nameEnd = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  if (nameEnd == nullptr) nameEnd = end;
  const uint8_t* fullStart = nameEnd < end ? nameEnd + 1 : end;
  const uint8_t* fullEnd = static_cast<const uint8_t*>(std::memchr(fullStart, 0, static_cast<size_t>(end - fullStart)));
  if (fullEnd == nullptr) fullEnd = end;
  const uint8_t* partialStart = fullEnd < end ? fullEnd + 1 : end;
  if (!writeFile(full, fullStart, static_cast<size_t>(fullEnd - fullStart))) return 0;
  if (!writeFile(partial, partialStart, static_cast<size_t>(end - partialStart))) return 0;

  const std::string name(reinterpret_cast<const char*>(data), static_cast<size_t>(nameEnd - data));
  (void)cNGWordChecker::hasNGWord(full.c_str(), partial.c_str(), name.c_str());

  const int32_t count = cNGWordChecker::getValidCharacterNumber(name.c_str());
  check(count >= 0 && static_cast<size_t>(count) * 2 <= name.size());
  std::vector<char> buffer(static_cast<size_t>(count) * 2 + 1);
  cNGWordChecker::getValidCharacter(name.c_str(), buffer.data());
  check(std::strlen(buffer.data()) == static_cast<size_t>(count) * 2);
  cNGWordChecker::replace(cNGWordChecker::s_szHiragana, cNGWordChecker::s_szKatakana, buffer.data());
  cNGWordChecker::replace(cNGWordChecker::s_szSmallKana, cNGWordChecker::s_szLargeKana, buffer.data());
  cNGWordChecker::replace(cNGWordChecker::s_szUppercaseLetter, cNGWordChecker::s_szLowercaseLetter, buffer.data());
  check(std::strlen(buffer.data()) == static_cast<size_t>(count) * 2);
  cNGWordChecker::encodeToHalf(buffer.data());
  check(std::strlen(buffer.data()) <= static_cast<size_t>(count) * 2);
  (void)cNGWordChecker::removePartialMatching(partial.c_str(), buffer.data());
  (void)cNGWordChecker::hasFullMatching(full.c_str(), buffer.data());
  // The raw name too, through the walks that take any text.
  std::vector<char> raw(name.begin(), name.end());
  raw.push_back('\0');
  cNGWordChecker::encodeToHalf(raw.data());
  cNGWordChecker::removeControlCode(raw.data());
  (void)cNGWordChecker::findString(raw.data(), buffer.data());
  return 0;
}
