// mkgameshaders <data dir>: writes the renderer's programs into <data dir>/V5SHADER.
#include <cstdio>
#include <string>

#include "tools/mkgameshaders/PostEffectPrograms.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkgameshaders <data dir>\n");
    return 2;
  }
  return mkgameshaders::writePostEffectPrograms(std::string(argv[1]) + "/V5SHADER") ? 0 : 1;
}
