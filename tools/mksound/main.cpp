// mksound <data dir>: writes the sound banks, the ADX archive and the attract movies of the
// default data tree below <data dir>.
#include <cstdio>
#include <string>

#include "kormelin/System.h"
#include "tools/mksound/SoundDataMaker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mksound <data dir>\n");
    return 2;
  }
  kormelin::System::initializeSystem(0, nullptr);
  const bool ok = mksound::writeSoundTree(argv[1]);
  kormelin::System::terminateSystem();
  if (!ok) {
    std::fprintf(stderr, "mksound: cannot write the sound files below %s\n", argv[1]);
    return 1;
  }
  return 0;
}
