// The debug-text overlay's drawer: its font (the file's or the built-in ASCII font) and the
// frame's drawing of the queued lines.
#include "engine/system/Fix.h"

bool _sFix::initialize(bool useFile, const char* dir) {
  (void)useFile;
  (void)dir;
  setEnable(true);
  return true;
}

void _sFix::execute() {}

void _sFix::terminateDraw() {}
