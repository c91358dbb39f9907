// mkshaders <base dir>: writes the default shader sources below <base dir>/shader/Cg.
#include <cstdio>

#include "tools/mkshaders/ShaderSources.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkshaders <base dir>\n");
    return 2;
  }
  return mkshaders::writeShaderTree(argv[1]) ? 0 : 1;
}
