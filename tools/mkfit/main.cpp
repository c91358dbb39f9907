// mkfit: writes the six team-sticker fonts of the data tree; see StickerFonts.h.
#include "tools/mkfit/StickerFonts.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkfit DATA\n");
    return 1;
  }
  std::string error;
  if (!mkfit::writeStickerFonts(argv[1], &error)) {
    std::fprintf(stderr, "mkfit: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
