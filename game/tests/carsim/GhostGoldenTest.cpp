// Golden traces of the replayed and path-driven cars over scripted runs on the data tree's
// circuit: a ghost of the ghost writer replayed by two ghost cars at the 60 Hz race clock, with
// a scene selector's jumps, and a path other car that starts, laps and rolls out after the goal.
// Every 60th frame one line: position, heading, speed, wheel spin and one more value. A run is
// compared within 1e-3; VANTOR_REWRITE_GOLDEN=1 writes the file anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/Timer.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostCar.h"
#include "game/carsim/GhostResource.h"
#include "game/carsim/GhostSelector.h"
#include "game/carsim/PathCars.h"
#include "game/course/Course.h"
#include "game/tests/carsim/GhostFixture.h"
#include "tools/ghostwriter/GhostWriter.h"

#ifndef GHOST_GOLDEN_FILE
#error "the build names the golden file"
#endif

namespace ghost_test {
namespace {

using Line = std::vector<double>;
using Trace = std::map<std::string, std::vector<Line>>;

Trace readGolden() {
  Trace out;
  std::ifstream in(GHOST_GOLDEN_FILE);
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    std::string name;
    fields >> name;
    Line line;
    double v = 0.0;
    while (fields >> v) line.push_back(v);
    out[name].push_back(line);
  }
  return out;
}

bool rewriting() {
  const char* v = std::getenv("VANTOR_REWRITE_GOLDEN");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

void compareOrWrite(const std::string& name, const std::vector<Line>& got) {
  Trace all = readGolden();
  if (rewriting()) {
    all[name] = got;
    std::ofstream out(GHOST_GOLDEN_FILE);
    out << "# scenario values...: golden traces of the ghost and path cars, every 60th frame\n";
    for (const auto& [n, lines] : all) {
      for (const Line& l : lines) {
        out << n;
        for (double v : l) {
          char b[32];
          std::snprintf(b, sizeof b, " %.6f", v);
          out << b;
        }
        out << "\n";
      }
    }
    return;
  }
  const auto it = all.find(name);
  ASSERT_NE(it, all.end()) << name << " is not in " << GHOST_GOLDEN_FILE << " (VANTOR_REWRITE_GOLDEN=1 writes it)";
  ASSERT_EQ(it->second.size(), got.size()) << name;
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(it->second[i].size(), got[i].size()) << name << " line " << i;
    for (size_t k = 0; k < got[i].size(); ++k) {
      EXPECT_NEAR(got[i][k], it->second[i][k], 1e-3 * std::max(1.0, std::fabs(it->second[i][k])))
          << name << " line " << i << " value " << k;
    }
  }
}

float heading(const cCarState& s) { return std::atan2(s.matrix.m[0][2], s.matrix.m[2][2]); }

class GhostGolden : public CircuitCourseFixture {
protected:
  void SetUp() override {
    CircuitCourseFixture::SetUp();
    savedPaused_ = cTimer::_bIsPaused;
    savedTime_ = cTimer::_nPauseTime;
    cTimer::_bIsPaused = true;
    course_.create(0, false);
  }
  void TearDown() override {
    cTimer::_bIsPaused = savedPaused_;
    cTimer::_nPauseTime = savedTime_;
    CircuitCourseFixture::TearDown();
  }

  SuspensionCarDB cars_;
  cCourse course_;
  bool savedPaused_ = false;
  int32_t savedTime_ = 0;
};

TEST_F(GhostGolden, TwoGhostCarsWithSceneJumps) {
  ghostwriter::GhostSpec spec = ghostwriter::defaultGhosts(0)[6].spec;
  spec.drivers[0].carId = spec.drivers[1].carId = SuspensionCarDB::kCarID;
  const ghostwriter::Bytes file = ghostwriter::ghostFile(circuit, spec);
  cGhostResource ghost;
  ASSERT_TRUE(ghost.loadFromMemory(file.data(), file.size()));
  cCarSpec carSpec;
  carSpec.nCarID = SuspensionCarDB::kCarID;
  cCarState states[2];
  cCarState* slots[2] = {&states[0], &states[1]};
  cGhostCar car0(&ghost, 0);
  cGhostCar car1(&ghost, 1);
  cGhostCar* cars[2] = {&car0, &car1};
  for (int c = 0; c < 2; ++c) {
    cars[c]->ppCarState = &slots[c];
    cars[c]->pCourse = &course_;
    cars[c]->pCarSpec = &carSpec;
    cars[c]->init(0);
  }
  // Two periods of the race, as the story ending shows them.
  cGhostPeriodSelector periods;
  periods.initialize(&ghost, {{3000, 6000}, {20000, 5000}});
  periods.analyze();
  std::vector<Line> trace;
  // The replay's clock runs 16 ms a frame from whatever time the selector last gave.
  int32_t clock = 0;
  for (int32_t frame = 0; frame < 900 && !periods.isEndRaceTime(clock); ++frame) {
    const int32_t shown = static_cast<int32_t>(periods.hookRaceTime(clock));
    cTimer::_nPauseTime = shown;
    for (cGhostCar* car : cars) car->customUpdate();
    if (frame % 60 == 0) {
      for (int c = 0; c < 2; ++c) {
        const cCarState& s = states[c];
        trace.push_back({static_cast<double>(shown), c * 1.0, s.position.x, s.position.z, heading(s), s.speed,
                         s.tireRotation[0], s.brakeHeat[0], s.collision[0].fHeight});
      }
    }
    clock = shown + 16;
  }
  ASSERT_GT(trace.size(), 10u);
  compareOrWrite("ghost_cars", trace);
}

TEST_F(GhostGolden, APathOtherCarRacesAndRollsOut) {
  cCarState state;
  cCarState* slot = &state;
  cCarSpec carSpec;
  cPathOtherCar car;
  car.ppCarState = &slot;
  car.pCourse = &course_;
  car.pCarSpec = &carSpec;
  state.position = {circuit.record[3].x, circuit.record[3].y, circuit.record[3].z};
  car.init(0);
  std::vector<Line> trace;
  for (int32_t frame = 0; frame <= 2400; ++frame) {
    const uint32_t time = static_cast<uint32_t>(ghostwriter::frameTime(frame));
    if (frame == 60) car.changeCondition(4);
    if (frame == 1800) car.changeCondition(5);
    car.tick(time);
    if (frame % 60 == 0) {
      trace.push_back({static_cast<double>(time), state.position.x, state.position.y, state.position.z,
                       state.rotation.y, state.speed, car._fPathPos, car._fBendFactor, state.brake});
    }
  }
  compareOrWrite("path_other_car", trace);
}

}  // namespace
}  // namespace ghost_test
