// mkcharacter <data dir>: writes the driver characters below <data dir>/CHARACTER
// (tools/mkcharacter/CharacterMaker.h); mkdata.sh packs the folder into CHARACTER.xaf.
#include <cstdio>

#include "kormelin/System.h"
#include "tools/mkcharacter/CharacterMaker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkcharacter <data dir>\n");
    return 2;
  }
  kormelin::System::initializeSystem(0, nullptr);
  const bool ok = mkcharacter::writeCharacterTree(argv[1], mkcharacter::dataTreeCharacters());
  kormelin::System::terminateSystem();
  if (!ok) {
    std::fprintf(stderr, "mkcharacter: cannot write the characters below %s\n", argv[1]);
    return 1;
  }
  return 0;
}
