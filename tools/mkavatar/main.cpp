// mkavatar: writes the data tree's avatar and frame files; see AvatarWriter.h.
#include "tools/mkavatar/AvatarWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkavatar DATA\n");
    return 1;
  }
  std::string error;
  if (!mkavatar::writeTree(argv[1], &error)) {
    std::fprintf(stderr, "mkavatar: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
