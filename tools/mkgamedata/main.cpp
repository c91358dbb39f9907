// mkgamedata <data dir>: writes the game databases' tables of the default data tree, the game
// setting table, the event name tables, every road's replay-camera sets, every course record's
// tone and shader-configuration files, the developer course viewer's test-scene shader
// configurations, the eight default replay ghosts (GHOST/*.gst, driven on the circuit by the
// ghost writer), the particle and race-light configurations (EFFECT/), the screenshot caption
// overlays (SCREENSHOT/), and the run folder's vantor.ini beside the data folder when it has
// none (or still the one an earlier writer left).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tools/mkgamedata/EventNames.h"
#include "tools/mkgamedata/GameSettings.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/mkgamedata/ScreenshotOverlays.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/ghostwriter/GhostWriter.h"
#include "tools/particlewriter/ParticleConfigWriter.h"
#include "tools/particlewriter/RaceLightWriter.h"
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
  // The screenshot caption overlays.
  if (!mkgamedata::writeScreenshotOverlays(argv[1])) {
    std::fprintf(stderr, "mkgamedata: cannot write the screenshot overlays below %s\n", argv[1]);
    return 1;
  }
  // Every road's replay-camera sets, beside its centre path.
  for (const std::string& id : mkgamedata::courseIdentifiers()) {
    const std::optional<coursewriter::Circuit> road = coursewriter::courseRoad(id);
    if (road && !repcamwriter::writeCourseSets(argv[1], id, mkgamedata::centerPath(id), road->center)) {
      std::fprintf(stderr, "mkgamedata: cannot write the replay-camera sets of %s below %s\n", id.c_str(), argv[1]);
      return 1;
    }
  }
  // Every course record's tone and shader-configuration files; a road's along its centre
  // path, the others along a path of a nominal length (a loaded course wraps them into its own).
  const float circuitPoints = static_cast<float>(coursewriter::makeCircuit().center.size());
  for (const mkgamedata::SceneryRecord& r : mkgamedata::sceneryRecords()) {
    const std::optional<coursewriter::Circuit> road = coursewriter::courseRoad(r.course);
    const float points = road ? static_cast<float>(road->center.size()) : 1000.0f;
    if (!scenerywriter::writeCourseScenery(argv[1], r.tone, r.shader, points, r.night)) {
      std::fprintf(stderr, "mkgamedata: cannot write the scenery files of %s %s below %s\n", r.course.c_str(),
                   r.environment.c_str(), argv[1]);
      return 1;
    }
  }
  // The shader configurations of the developer course viewer's test scene, one per time of day
  // and weather.
  for (const char* environment : {"day_dry", "day_ran", "ngt_dry", "ngt_ran"}) {
    const std::string path = std::string("./data/TEST/VIEWER/COURSE/") + environment + "/default_shader_config.kbo";
    if (!scenerywriter::writeShaderConfig(argv[1], path, circuitPoints)) {
      std::fprintf(stderr, "mkgamedata: cannot write %s below %s\n", path.c_str(), argv[1]);
      return 1;
    }
  }
  // The eight default replay ghosts, each driven on its own course's road.
  {
    const std::vector<std::string> ids = mkgamedata::courseIdentifiers();
    const auto at = std::find(ids.begin(), ids.end(), std::string(mkgamedata::kCircuitCourse));
    const uint32_t course = static_cast<uint32_t>(at - ids.begin());
    const std::string folder = std::string(argv[1]) + "/GHOST/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<ghostwriter::NamedGhost> ghosts = ghostwriter::defaultGhosts(ids, mkgamedata::kCircuitCourse);
    // The replay-camera editor's ghost of the older header form, named by the circuit's record
    // number (its order key, which is its index).
    ghosts.push_back(ghostwriter::replayEditGhost(course));
    for (const ghostwriter::NamedGhost& g : ghosts) {
      const std::optional<coursewriter::Circuit> road = coursewriter::courseRoad(g.course);
      if (!road) {
        std::fprintf(stderr, "mkgamedata: the ghost %s names %s, a course without a road\n", g.file.c_str(), g.course.c_str());
        return 1;
      }
      const ghostwriter::Bytes bytes = ghostwriter::ghostFile(*road, g.spec);
      std::ofstream out(folder + g.file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out.good()) {
        std::fprintf(stderr, "mkgamedata: cannot write %s%s\n", folder.c_str(), g.file.c_str());
        return 1;
      }
    }
  }
  // The particle configuration files of the race effects and the photo captor.
  if (!particlewriter::writeParticleConfigs(argv[1])) {
    std::fprintf(stderr, "mkgamedata: cannot write the particle configuration files below %s\n", argv[1]);
    return 1;
  }
  // The race-light configuration of the race lighter.
  if (!particlewriter::writeRaceLightConfig(argv[1])) {
    std::fprintf(stderr, "mkgamedata: cannot write %s below %s\n", particlewriter::kRaceLightFile, argv[1]);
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
