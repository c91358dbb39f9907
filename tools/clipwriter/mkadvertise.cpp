// mkadvertise DATA_DIR: writes the demo clips of the data tree below DATA_DIR/ADVERTISE/
// (tools/clipwriter/AdvertiseData.h). Exit status: 0 written, 1 bad arguments, 3 a file cannot
// be written.
#include <cstdio>

#include "tools/clipwriter/AdvertiseData.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkadvertise DATA_DIR\n");
    return 1;
  }
  if (!clipwriter::writeAdvertise(argv[1])) {
    std::fprintf(stderr, "mkadvertise: cannot write below %s\n", argv[1]);
    return 3;
  }
  return 0;
}
