// mkanimation DATA_DIR: writes the data tree's animation files (tools/mkanimation/QuadLitSpin.h, RivalSceneMotion.h)
// below DATA_DIR. Exit status: 0 written, 1 bad arguments, 3 a file cannot be written.
#include <cstdio>

#include "tools/mkanimation/QuadLitSpin.h"
#include "tools/mkanimation/RivalSceneMotion.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkanimation DATA_DIR\n");
    return 1;
  }
  if (!mkanimation::writeQuadLitSpin(argv[1]) || !mkanimation::writeRivalSceneMotion(argv[1])) {
    std::fprintf(stderr, "mkanimation: cannot write the animations below %s\n", argv[1]);
    return 3;
  }
  return 0;
}
