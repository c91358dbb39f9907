// The player car's golden file: per scenario, the pose, speed, gear, engine speed and path
// record every 30 frames, one line each. A run is compared within 1e-3 m and m/s, 1e-4 rad,
// half an rpm and one path record, so another libm passes while any model change fails;
// VANTOR_REWRITE_GOLDEN=1 writes the file anew (the scenarios of the run replace theirs).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/RoadWriter.h"

#ifndef KELMCAR_GOLDEN_FILE
#error "the build names the golden file"
#endif

namespace golden {

struct Sample {
  int frame;
  float x, y, z, yaw, speed, rpm;
  int gear, path;
};
using Samples = std::map<std::string, std::vector<Sample>>;

// The data tree's first car (maker 0, car 0) with the generator's soft parameters.
class GoldenCarDB : public cCarDB {
public:
  GoldenCarDB() {
    static constexpr float kSoft[14] = {0.74f, 0.73f, 1.22f, 1.28f, 0.86f, 0.86f, 2.10f,
                                        2.05f, 0.31f, 0.31f, 0.12f, 0.10f, 0.08f, 0.08f};
    nMakerCount = 1;
    carCounts = {1};
    carLists.resize(1);
    carLists[0] = std::make_unique<cCarData[]>(1);
    cCarData& d = carLists[0][0];
    d.pDefaultSpec = std::make_unique<cCarSpec>();
    d.pDefaultSpec->nCarID = 0;
    d.pSoftParam = std::make_unique<float[]>(cCarData::kSoftParamCount);
    for (int32_t k = 0; k < cCarData::kSoftParamCount; ++k)
      d.pSoftParam[static_cast<size_t>(k)] = k < 14 ? kSoft[k] : 0.0f;
    nCarTotal = 1;
    publish();
  }
  int32_t prepare() override { return 0; }
};

// The data tree's circuit in a private folder that is the working folder while it lives: the
// reference path of the forward run under data/PATH/<pathName>.dat and the road collision
// loaded with both directions open (a course without direction codes).
class CircuitTree {
public:
  explicit CircuitTree(const std::string& pathName) : circuit(coursewriter::makeCircuit()) {
    if (!dir_.made()) return;
    const coursewriter::Bytes path = coursewriter::referencePath(circuit.forward);
    dir_.write("data/PATH/" + pathName + ".dat", std::vector<unsigned char>(path.begin(), path.end()));
    const coursewriter::Bytes road = coursewriter::roadFile(circuit.mesh);
    const std::string file = dir_.write("collision.bin", std::vector<unsigned char>(road.begin(), road.end()));
    if (!collision.load(file.c_str(), "", "")) return;
    collision.setRoadDirection(2);
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) return;
    cwd_ = here;
    ready = chdir(dir_.path().c_str()) == 0;
  }
  ~CircuitTree() {
    cClearCurrentRoad();
    if (ready) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
  }
  CircuitTree(const CircuitTree&) = delete;
  CircuitTree& operator=(const CircuitTree&) = delete;

  coursewriter::Circuit circuit;
  cCourseCollision collision;
  bool ready = false;

private:
  vantortest::TempDir dir_{"vantor-circuit-"};
  std::string cwd_;
};

inline bool rewrite() {
  const char* v = std::getenv("VANTOR_REWRITE_GOLDEN");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

inline Samples read() {
  Samples out;
  std::ifstream in(KELMCAR_GOLDEN_FILE);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    Sample s{};
    if (fields >> name >> s.frame >> s.x >> s.y >> s.z >> s.yaw >> s.speed >> s.rpm >> s.gear >> s.path) {
      out[name].push_back(s);
    }
  }
  return out;
}

inline void write(const Samples& written) {
  Samples all = read();
  for (const auto& [name, samples] : written) all[name] = samples;
  std::ofstream out(KELMCAR_GOLDEN_FILE);
  out << "# scenario frame x y z yaw speed rpm gear path: the player car's golden traces\n";
  for (const auto& [name, samples] : all) {
    for (const Sample& s : samples) {
      char line[256];
      std::snprintf(line, sizeof line, "%s %d %.6f %.6f %.6f %.7f %.6f %.3f %d %d\n", name.c_str(), s.frame, s.x, s.y,
                    s.z, s.yaw, s.speed, s.rpm, s.gear, s.path);
      out << line;
    }
  }
}

inline void compare(const std::string& name, const std::vector<Sample>& got) {
  const Samples expected = read();
  const auto it = expected.find(name);
  ASSERT_NE(it, expected.end()) << name << " is not in " << KELMCAR_GOLDEN_FILE
                                << " (VANTOR_REWRITE_GOLDEN=1 writes it)";
  ASSERT_EQ(it->second.size(), got.size()) << name;
  for (size_t i = 0; i < got.size(); ++i) {
    const Sample& g = it->second[i];
    const Sample& s = got[i];
    const std::string at = name + " frame " + std::to_string(s.frame);
    EXPECT_EQ(g.frame, s.frame) << at;
    EXPECT_NEAR(g.x, s.x, 1e-3f) << at;
    EXPECT_NEAR(g.y, s.y, 1e-3f) << at;
    EXPECT_NEAR(g.z, s.z, 1e-3f) << at;
    EXPECT_NEAR(g.yaw, s.yaw, 1e-4f) << at;
    EXPECT_NEAR(g.speed, s.speed, 1e-3f) << at;
    EXPECT_NEAR(g.rpm, s.rpm, 0.5f) << at;
    EXPECT_EQ(g.gear, s.gear) << at;
    EXPECT_NEAR(g.path, s.path, 1) << at;
  }
}

}  // namespace golden
