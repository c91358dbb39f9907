// mkngword <folder>: writes NGWORD_FULL.txt (names refused as a whole) and NGWORD_PARTIAL.txt
// (words refused anywhere in a name) into the folder. The words are placeholders of this
// project: a cabinet's operator replaces the files with the lists of the region. They are
// written in the form the checker normalises names to: katakana with large kana only, and
// lower-case ASCII letters and digits, one a line, in Shift-JIS.
#include <cstdio>
#include <string>
#include <vector>

#include "text/CodeUtils.h"

namespace {

// No long-vowel marks: the checker drops them from names, so a word holding one never matches.
const std::vector<const char*> kFullWords = {"アドミン", "ゲスト", "admin", "guest", "player1"};
const std::vector<const char*> kPartialWords = {"ダメダメ", "キンシ", "ngword", "forbidden"};

// UTF-8 to Shift-JIS through UCS-2; empty when a character has no Shift-JIS code.
std::string toShiftJis(const char* utf8) {
  const std::string in(utf8);
  std::vector<unsigned short> ucs2(in.size() + 1, 0);
  dastel::CodeUtils::decodeStrUTF8toUCS2(ucs2.data(), in.c_str(), static_cast<int>(in.size()),
                                         static_cast<unsigned int>(ucs2.size() * 2 - 2));
  std::vector<char> sjis(in.size() * 2 + 1, 0);
  const int n = dastel::CodeUtils::convertStrUCS2toSJIS(sjis.data(), ucs2.data(), static_cast<int>(sjis.size()));
  if (n < 0) return std::string();
  return std::string(sjis.data(), static_cast<size_t>(n));
}

bool writeList(const std::string& path, const std::vector<const char*>& words) {
  std::string text;
  for (const char* w : words) {
    const std::string line = toShiftJis(w);
    if (line.empty() || line.size() > 31) {
      std::fprintf(stderr, "mkngword: the word \"%s\" has no Shift-JIS form of at most 31 bytes\n", w);
      return false;
    }
    text += line + "\n";
  }
  const std::string temporary = path + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "mkngword: cannot write %s\n", temporary.c_str());
    return false;
  }
  const bool whole = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !whole || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "mkngword: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkngword <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  if (!writeList(folder + "/NGWORD_FULL.txt", kFullWords)) return 1;
  if (!writeList(folder + "/NGWORD_PARTIAL.txt", kPartialWords)) return 1;
  return 0;
}
