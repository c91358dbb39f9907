// mkvelostra DATA_DIR: writes the data tree's 2D kit screens (tools/mkvelostra/KitDemo.h and
// VelmKitParticles.h, VelmDrawBasic.h) below DATA_DIR. Exit status: 0 written, 1 bad arguments,
// 3 a file cannot be written.
#include <cstdio>

#include "kormelin/System.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/mkvelostra/VelmKitParticles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkvelostra DATA_DIR\n");
    return 1;
  }
  kormelin::System::initializeSystem(0, nullptr);
  const bool demo = mkvelostra::writeKitDemo(argv[1]);
  const bool particles = mkvelostra::writeVelmKitParticles(argv[1]);
  const bool draw = mkvelostra::writeVelmDrawBasic(argv[1]);
  const bool written = demo && particles && draw;
  kormelin::System::terminateSystem();
  if (!written) {
    std::fprintf(stderr, "mkvelostra: cannot write the kit's screens below %s\n", argv[1]);
    return 3;
  }
  return 0;
}
