// mkgamedata <data dir>: writes the game databases' tables of the default data tree, the game
// setting table, the event name tables, the circuit's replay-camera sets, every course record's
// tone and shader-configuration files, and the run folder's vantor.ini beside the data folder
// when it has none.
#include <cstdio>

#include "tools/mkgamedata/EventNames.h"
#include "tools/mkgamedata/GameSettings.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/repcamwriter/RepCamWriter.h"
#include "tools/scenerywriter/SceneryWriter.h"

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
  // Every course record's tone and shader-configuration files; the circuit's along its centre
  // path, the others along a path of a nominal length (a loaded course wraps them into its own).
  const float circuitPoints = static_cast<float>(coursewriter::makeCircuit().center.size());
  for (const mkgamedata::SceneryRecord& r : mkgamedata::sceneryRecords()) {
    const float points = r.course == mkgamedata::kCircuitCourse ? circuitPoints : 1000.0f;
    if (!scenerywriter::writeCourseScenery(argv[1], r.tone, r.shader, points, r.night)) {
      std::fprintf(stderr, "mkgamedata: cannot write the scenery files of %s %s below %s\n", r.course.c_str(),
                   r.environment.c_str(), argv[1]);
      return 1;
    }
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
