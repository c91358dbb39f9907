// mkdemo <data dir> <archive dir>: writes the cut scenes and the rivals' story files below
// <data dir> and the pack folder below <archive dir> (tools/mkdemo/DemoTree.h); mkdata.sh packs
// the archive folder into DEMO/DEMO.xaf. mkdemo --balloon-chars prints the characters the
// balloons' font must hold, as mkfontdb's --chars takes them.
#include <cstdio>
#include <cstring>

#include "kormelin/System.h"
#include "tools/mkdemo/DemoTree.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--balloon-chars") == 0) {
    std::printf("%s\n", mkdemo::balloonCharacters().c_str());
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkdemo <data dir> <archive dir>\n");
    return 2;
  }
  kormelin::System::initializeSystem(0, nullptr);
  const bool ok = mkdemo::writeDemoTree(argv[1], argv[2]);
  kormelin::System::terminateSystem();
  if (!ok) {
    std::fprintf(stderr, "mkdemo: cannot write the cut scenes below %s\n", argv[1]);
    return 1;
  }
  return 0;
}
