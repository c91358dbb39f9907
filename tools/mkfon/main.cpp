// mkfon: writes a card-face bitmap font (FON) from an outline font; see FonWriter.h.
#include "tools/mkfon/FonWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Collects the options and three plain arguments, then hands them to writeFon, which does the
// checking and fills the message printed here. Exit status is 1 for wrong usage, 2 for a failed
// conversion.
int main(int argc, char** argv) {
  std::vector<std::string> files;
  int first = 0, count = mkfon::kGlyphCount;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--first" || a == "--count") && i + 1 < argc) {
      (a == "--first" ? first : count) = std::atoi(argv[++i]);
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 3) {
    std::fprintf(stderr, "usage: mkfon [--first N] [--count N] FONT HEIGHT OUTPUT\n");
    return 1;
  }
  std::string error;
  // Text that is not a number becomes height 0, which writeFon refuses.
  if (!mkfon::writeFon(files[0], std::atoi(files[1].c_str()), files[2], &error, first, count)) {
    std::fprintf(stderr, "mkfon: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
