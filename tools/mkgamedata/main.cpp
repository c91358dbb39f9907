// mkgamedata <data dir>: writes the game databases' tables of the default data tree, the game
// setting table, the event name tables, the circuit's replay-camera sets, and the run folder's vantor.ini beside the data folder
// when it has none.
#include <cstdio>

#include "tools/mkgamedata/EventNames.h"
#include "tools/mkgamedata/GameSettings.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/repcamwriter/RepCamWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkgamedata <data dir>\n");
    return 2;
  }
  if (!mkgamedata::writeGameTables(argv[1])) {
    std::fprintf(stderr, "mkgamedata: cannot write the tables below %s\n", argv[1]);
    return 1;
  }
  // The circuit's replay-camera sets, beside its centre path.
  if (!repcamwriter::writeCourseSets(argv[1], mkgamedata::kCircuitCourse, mkgamedata::centerPath(mkgamedata::kCircuitCourse),
                                     coursewriter::makeCircuit().center)) {
    std::fprintf(stderr, "mkgamedata: cannot write the replay-camera sets below %s\n", argv[1]);
    return 1;
  }
  if (!mkgamedata::writeGameSettings(argv[1])) {
    std::fprintf(stderr, "mkgamedata: cannot write the settings files below %s\n", argv[1]);
    return 1;
  }
  if (!mkgamedata::writeEventNameTables(argv[1])) {
    std::fprintf(stderr, "mkgamedata: cannot write the event name tables below %s\n", argv[1]);
    return 1;
  }
  return 0;
}
