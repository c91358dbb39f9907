// The course built from course records of a private data tree: the checkpoint table with its
// wrap in both directions, the start places beside the centre path, the progress table, laps
// and the goal counted over the circuit of the course writer as the race calls them, the
// course model's seam, the lights, and records the course cannot count with (no checkpoints,
// more laps than the trip counter holds, missing files).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/Manifest.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/course/CourseLight.h"
#include "game/course/CourseProgress.h"
#include "game/course/RoadCollision.h"
#include "game/course/seam/CourseModel.h"
#include "game/tests/playerdata/DatabaseFixture.h"
#include "game/util/PathUtil.h"
#include "game/util/LittleEndian.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/mkmanifest/ManifestWriter.h"

namespace {

constexpr uint32_t kBackward = 1u << 28;
constexpr int kLoopPoints = 160;

// Course indices in the table below.
enum : uint32_t { kPoint = 0, kLoop = 1, kMany = 2, kBare = 3, kLost = 4, kNoLaps = 5, kFar = 6, kFarBack = 7 };

class FakeModel : public iCourseModel {
public:
  static inline FakeModel* last = nullptr;
  static inline int builtAfter = 2;

  FakeModel() { last = this; }
  ~FakeModel() override {
    if (last == this) last = nullptr;
  }
  void initialize(const cCourseData* r, const cPathUtil* path, uint32_t id, int32_t start, bool miniMap,
                  cCourseCollision* c) override {
    record = r, centre = path, courseId = id, startPoint = start, withMiniMap = miniMap, collision = c;
  }
  bool createPolling() override { return ++polls >= builtAfter; }
  void tick() override { ++ticks; }
  void update() override {}
  void draw() override {}
  void reset() override {}
  void loadShaderConfig(bool) override {}

  const cCourseData* record = nullptr;
  const cPathUtil* centre = nullptr;
  uint32_t courseId = 0;
  int32_t startPoint = -1;
  bool withMiniMap = false;
  cCourseCollision* collision = nullptr;
  int polls = 0;
  int ticks = 0;
};

class Course : public DatabaseFixture {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    const coursewriter::Circuit circuit = coursewriter::makeCircuit();
    bytes("data/COURSE/Loop/collision.bin", coursewriter::roadFile(circuit.mesh));
    bytes("data/COURSE/Loop/center.path", coursewriter::pointPath(circuit.center));
    bytes("data/COURSE/Loop/record.path", coursewriter::pointPath(circuit.record));
    bytes("data/COURSE/Loop/side_l.path", coursewriter::pointPath(circuit.sideL));
    bytes("data/COURSE/Loop/side_r.path", coursewriter::pointPath(circuit.sideR));
    bytes("data/COURSE/Loop/light.bin", coursewriter::lightsFile(circuit.lights));
    std::vector<coursewriter::PathPoint> line;
    for (int i = 0; i < 60; ++i) line.push_back({0.0f, 0.0f, -2.0f * static_cast<float>(i), 0.0f});
    bytes("data/COURSE/Point/center.path", coursewriter::pointPath(line));
    const std::string loopFiles =
        "CenterPath = ./data/COURSE/Loop/center.path\nRecordPath = ./data/COURSE/Loop/record.path\n"
        "Collision = ./data/COURSE/Loop/collision.bin\nSidePathL = ./data/COURSE/Loop/side_l.path\n"
        "SidePathR = ./data/COURSE/Loop/side_r.path\n";
    write("data/COURSE/COURSE_DATA.ini",
          "[ CourseOrder ]\n1 = Point\n2 = Loop\n3 = Many\n4 = Bare\n5 = Lost\n6 = NoLaps\n7 = Far\n8 = FarBack\n"
          "[ Point ]\nCourseType = 1\nCheckpoint0 = 10.0\nCheckpoint1 = 20.0\nCheckpoint2 = 30.0\n"
          "Checkpoint3 = 40.0\nNumLaps = 5\nCenterPath = ./data/COURSE/Point/center.path\n"
          "RecordPath = ./data/COURSE/Point/center.path\nCollision = ./data/COURSE/Loop/collision.bin\n"
          "[ Loop ]\nCourseType = 3\nNumLaps = 3\nCheckpoint0 = 4.0\nCheckpoint1 = 4.0\n"
          "LightSetting = ./data/COURSE/Loop/light.bin\n" +
              loopFiles +
              "[ Many ]\nCourseType = 3\nNumLaps = 9\nCheckpoint0 = 4.0\nCheckpoint1 = 4.0\n" + loopFiles +
              "LightSetting = ./data/COURSE/Loop/none.bin\n"
              "[ Bare ]\nCourseType = 3\nNumLaps = 2\nCheckpoint0 = 4.0\n" +
              loopFiles +
              "[ Lost ]\nCourseType = 1\nCheckpoint0 = 10.0\nCheckpoint1 = 40.0\n"
              "CenterPath = ./data/COURSE/Lost/center.path\nCollision = ./data/COURSE/Lost/collision.bin\n"
              "[ NoLaps ]\nCourseType = 3\nNumLaps = 0\nCheckpoint0 = 4.0\nCheckpoint1 = 4.0\n" + loopFiles +
              // Start lines at the ends of what a 32-bit path point holds.
              "[ Far ]\nCourseType = 1\nCheckpoint0 = -3000000000.0\nCheckpoint1 = 40.0\n"
              "CenterPath = ./data/COURSE/Point/center.path\n"
              "[ FarBack ]\nCourseType = 1\nCheckpoint0 = 10.0\nCheckpoint1 = 3000000000.0\n"
              "CenterPath = ./data/COURSE/Point/center.path\n");
    loadCourses();
  }
  void TearDown() override {
    iCourseModel::install(nullptr);
    cClearCurrentRoad();
    DatabaseFixture::TearDown();
  }
  void bytes(const std::string& path, const coursewriter::Bytes& b) { write(path, std::string(b.begin(), b.end())); }

  // A course created quietly; the messages it printed in err.
  std::unique_ptr<cCourse> make(uint32_t id, std::string* err = nullptr) {
    auto course = std::make_unique<cCourse>();
    ::testing::internal::CaptureStderr();
    course->create(id, true);
    const std::string text = ::testing::internal::GetCapturedStderr();
    if (err != nullptr) *err = text;
    return course;
  }
};

TEST_F(Course, TheCheckpointTableWrapsInRaceOrder) {
  const auto forward = make(kPoint);
  const auto backward = make(kPoint | kBackward);
  const float f[] = {10, 20, 30, 40, 10, 20, 30, 40, 10};
  const float b[] = {40, 30, 20, 10, 40, 30, 20, 10, 40};
  for (long n = 0; n < 9; ++n) {
    EXPECT_EQ(forward->getCheckpoint(n), f[n]) << n;
    EXPECT_EQ(backward->getCheckpoint(n), b[n]) << n;
  }
  EXPECT_EQ(forward->getCheckpoint(5), 20.0f) << "checkpoint 1";
  EXPECT_EQ(backward->getCheckpoint(5), 30.0f) << "checkpoint 2";
  EXPECT_EQ(forward->getCheckpoint(-1), 40.0f) << "a negative index counts back from the end";
  EXPECT_EQ(forward->getLapCount(), 0) << "laps only on lap courses";
  // A lap course never gives its repeated last entry forward, nor its first backward.
  const auto loop = make(kLoop);
  EXPECT_EQ(loop->getCheckpoint(0), 4.0f);
  EXPECT_EQ(loop->getCheckpoint(3), 4.0f);
  EXPECT_EQ(loop->getLapCount(), 3);
  EXPECT_EQ(loop->getPathLength(), kLoopPoints);
}

TEST_F(Course, TheStartPlacesStandMirroredBesideTheCentrePath) {
  for (uint32_t dir : {0u, kBackward}) {
    const auto course = make(kLoop | dir);
    _sSerial::_sVector3d p0, a0, p1, a1;
    const int32_t base = course->getStartPosition(0, p0, a0);
    EXPECT_EQ(course->getStartPosition(1, p1, a1), base);
    EXPECT_EQ(base, dir == 0 ? 3 : 5) << "one point behind the line in running direction";
    const _sSerial::_sVector3d c = course->getCenterPath()->getPoint(base);
    EXPECT_NEAR((p0.x + p1.x) / 2.0f, c.x, 1e-4f);
    EXPECT_NEAR((p0.z + p1.z) / 2.0f, c.z, 1e-4f);
    EXPECT_NEAR(std::hypot(p0.x - c.x, p0.z - c.z), 1.8f, 1e-4f);
    EXPECT_NEAR(std::hypot(p1.x - p0.x, p1.z - p0.z), 3.6f, 1e-4f);
    EXPECT_EQ(p0.y, c.y);
    // The loop's first straight runs along +x: the backward vector faces -x forward.
    EXPECT_NEAR(a0.y, dir == 0 ? -1.5707963f : 1.5707963f, 1e-5f);
    EXPECT_EQ(a0.x, 0.0f);
    EXPECT_EQ(a0.z, 0.0f);
    EXPECT_EQ(a1.y, a0.y);
    // Side 0 stands at +1.8 s, s = b x up: on the left of the running direction.
    EXPECT_NEAR(p0.z - c.z, dir == 0 ? -1.8f : 1.8f, 1e-4f);
    // Both stand on the road.
    cCrsColliResult r;
    EXPECT_TRUE(course->getCollision()->check(r, {p0.x, p0.y + 1.0f, p0.z}));
    EXPECT_NEAR(r.fHeight, 1.0f, 1e-3f);
  }
}

struct ProgressCase {
  uint32_t id;
  float p;
  long lap;
  float rate, distance;
};

TEST_F(Course, TheProgressTable) {
  const ProgressCase cases[] = {
      {kPoint, 5.0f, 0, 0.0f, 60.0f},   {kPoint, 10.0f, 0, 0.0f, 60.0f},  {kPoint, 25.0f, 0, 0.5f, 30.0f},
      {kPoint, 40.0f, 0, 1.0f, 0.0f},   {kPoint, 55.0f, 0, 1.0f, 0.0f},
      {kPoint | kBackward, 45.0f, 0, 0.0f, 60.0f},
      {kPoint | kBackward, 25.0f, 0, 0.5f, 30.0f},
      {kPoint | kBackward, 10.0f, 0, 1.0f, 0.0f},
      {kPoint | kBackward, 2.0f, 0, 1.0f, 0.0f},
      {kLoop, 80.0f, 0, 1.0f / 6.0f, 0.8333333f * 960.0f},
      {kLoop, 40.0f, 2, 0.75f, 240.0f},
      {kLoop, 0.0f, 3, 1.0f, 0.0f},
      {kLoop, 80.0f, 5, 11.0f / 6.0f, 0.0f},
      {kLoop, 80.0f, -1, 0.0f, 0.0f},
      {kNoLaps, 80.0f, 0, 0.0f, 0.0f},
      {kNoLaps, 80.0f, 2, 0.0f, 0.0f},
      {kLoop | kBackward, 40.0f, 0, 0.25f, 720.0f},
      {kLoop | kBackward, 40.0f, 1, 0.25f + 1.0f / 3.0f, (1.0f - 0.25f - 1.0f / 3.0f) * 960.0f},
  };
  for (const ProgressCase& c : cases) {
    const auto course = make(c.id);
    float rate = -1.0f, distance = -1.0f;
    course->getProgress(c.p, c.lap, rate, distance);
    EXPECT_NEAR(rate, c.rate, 1e-5f) << c.id << " at " << c.p << " lap " << c.lap;
    EXPECT_NEAR(distance, c.distance, 1e-2f) << c.id << " at " << c.p << " lap " << c.lap;
    EXPECT_EQ(course->getProgress(c.p, c.lap), rate);
  }
}

// Drives one racer as the race does: the checkpoint test, then the goal test on a crossing,
// then the new position into the record and the counter's tick. What each frame reported:
// 'C' a checkpoint, 'G' the goal, '.' nothing.
std::string race(cCourse& course, cCourseProgress& progress, const std::vector<float>& positions) {
  std::string out;
  for (float x : positions) {
    if (course.isCheckPointPassed(&progress)) {
      out += course.isGoalPassed(&progress) ? 'G' : 'C';
    } else {
      out += '.';
    }
    progress.fPrevPathIndex = progress.fPathIndex;
    progress.fPathIndex = x;
    progress.lapShot.tick(x);
  }
  return out;
}

std::vector<float> around(float from, float step, int frames) {
  std::vector<float> out;
  for (int i = 1; i <= frames; ++i) {
    float x = std::fmod(from + step * static_cast<float>(i), static_cast<float>(kLoopPoints));
    if (x < 0.0f) x += static_cast<float>(kLoopPoints);
    out.push_back(x);
  }
  return out;
}

TEST_F(Course, LapsAndTheGoalOnTheCircuitInBothDirections) {
  for (uint32_t dir : {0u, kBackward}) {
    const auto course = make(kLoop | dir);
    cCourseProgress progress;
    progress.lapShot.initialize(course.get());
    _sSerial::_sVector3d p, a;
    const float start = static_cast<float>(course->getStartPosition(0, p, a));
    progress.fPathIndex = start;
    progress.lapShot.start(start);
    // 3 laps and a bit at 2 points a frame.
    const std::string seen = race(*course, progress, around(start, dir == 0 ? 2.0f : -2.0f, 250));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 'C'), 2) << dir;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 'G'), 1) << dir;
    EXPECT_EQ(progress.slLap, 3) << dir;
    EXPECT_EQ(progress.slSection, 0) << "two checkpoints: every crossing a lap";
    EXPECT_GT(progress.fRaceRate, 1.0f) << "the race rate runs on past the goal";
    EXPECT_GT(progress.fTripDistance, 3.0f * 2.0f * kLoopPoints - 20.0f);
    // The line lies 3 points behind the start forward (boundary 157) and 5 points ahead of it
    // backward, where the first crossing of it is not counted (boundary -165): reported the
    // frame after the tick that crossed.
    EXPECT_EQ(seen.find('C'), dir == 0 ? size_t{79} : size_t{83}) << dir;
  }
}

TEST_F(Course, TheSectionRateRunsBetweenTheNextTwoBoundaries) {
  const auto course = make(kPoint);
  cCourseProgress progress;
  progress.lapShot.initialize(course.get());
  progress.lapShot.start(10.0f);
  EXPECT_EQ(race(*course, progress, {12.0f, 15.0f, 21.0f, 25.0f, 35.0f, 41.0f, 45.0f}), "...C.CG");
  EXPECT_FALSE(course->isCheckPointPassed(&progress)) << "nothing beyond the goal";
  EXPECT_EQ(progress.slSection, 3);
  EXPECT_EQ(progress.fSectionRate, 0.0f) << "past the goal both boundaries read -1";
  EXPECT_NEAR(progress.fRaceRate, 35.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(progress.fDistanceToGo, 10.0f, 1e-4f);
}

TEST_F(Course, TheModelIsMadeThroughItsSeamAndPolledUntilBuilt) {
  {
    // The course module installs the real model's maker; without one there is no model.
    iCourseModel::install(nullptr);
    const auto course = make(kLoop);
    EXPECT_EQ(course->pModel, nullptr) << "no model without a maker";
    EXPECT_TRUE(course->waitCreateAsyncModel());
    course->tickModel();
  }
  iCourseModel::install([]() -> iCourseModel* { return new FakeModel; });
  FakeModel::builtAfter = 2;
  for (uint32_t dir : {0u, kBackward}) {
    const auto course = make(kPoint | dir | 0x00100000u);
    ASSERT_NE(FakeModel::last, nullptr);
    FakeModel& model = *FakeModel::last;
    EXPECT_EQ(model.record, course->getData());
    EXPECT_EQ(model.centre, course->getCenterPath());
    EXPECT_EQ(model.courseId, kPoint | dir | 0x00100000u);
    EXPECT_EQ(model.startPoint, dir == 0 ? 10 : 40) << "the first checkpoint forward, the last backward";
    EXPECT_TRUE(model.withMiniMap);
    EXPECT_EQ(model.collision, course->getCollision());
    EXPECT_FALSE(course->waitCreateAsyncModel());
    EXPECT_TRUE(course->waitCreateAsyncModel());
    EXPECT_TRUE(course->waitCreateAsyncModel()) << "true for good once built";
    EXPECT_EQ(model.polls, 3);
    course->tickModel();
    EXPECT_EQ(model.ticks, 1);
  }
}

TEST_F(Course, TheLightsComeFromTheRecordsFile) {
  const auto course = make(kLoop);
  ASSERT_NE(course->getLight(), nullptr);
  EXPECT_EQ(course->getLight()->getLightNumber(), coursewriter::makeCircuit().lights.size());
  std::string err;
  const auto many = make(kMany, &err);
  EXPECT_EQ(many->getLight()->getLightNumber(), 0u);
  EXPECT_NE(err.find("none.bin"), std::string::npos) << err;
}

TEST_F(Course, RecordsTheCounterCannotHoldAreRunWithAMessage) {
  std::string err;
  const auto many = make(kMany, &err);
  EXPECT_NE(err.find("WARNING"), std::string::npos) << err;
  EXPECT_EQ(many->getLapCount(), 7);
  cCourseProgress progress;
  progress.lapShot.initialize(many.get());
  progress.lapShot.start(3.0f);
  EXPECT_EQ(progress.lapShot.slLastBoundary, 7);
  EXPECT_EQ(progress.lapShot.slGoal, -3 + 7 * kLoopPoints);

  const auto bare = make(kBare, &err);
  EXPECT_NE(err.find("ERROR"), std::string::npos) << "one checkpoint on a lap course: nothing to divide by";
  EXPECT_EQ(bare->getCheckpoint(0), 0.0f);
  EXPECT_EQ(bare->getCheckpoint(3), 0.0f);
}

TEST_F(Course, MissingFilesGiveAnEmptyRoadAndPathAndNeutralAnswers) {
  std::string err;
  const auto lost = make(kLost, &err);
  EXPECT_NE(err.find("./data/COURSE/Lost/collision.bin"), std::string::npos) << err;
  EXPECT_NE(err.find("./data/COURSE/Lost/center.path"), std::string::npos) << err;
  EXPECT_EQ(lost->getPathLength(), 0);
  _sSerial::_sVector3d p{9, 9, 9}, a{9, 9, 9};
  lost->getStartPosition(0, p, a);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(a.y, 0.0f);
  cCrsColliResult r;
  EXPECT_FALSE(lost->getCollision()->check(r, {0.0f, 1.0f, -3.0f}));
  EXPECT_EQ(lost->getProgress(25.0f, 0), 0.5f) << "a point-to-point course counts from its checkpoints";

  const auto none = make(0x77u, &err);
  EXPECT_NE(err.find("ERROR"), std::string::npos) << "a course beyond the table";
  EXPECT_EQ(none->getCheckpointCount(), 0);
  EXPECT_EQ(none->getCheckpoint(2), 0.0f);
}

// A file the race is run on that cannot be used (the road collision, the centre path, the
// record path: missing or refused by its reader) makes the course unraceable, and says so in
// one ERROR line naming the course, the file and why; a side path (it only marks the guard
// rails) or the lights leave the course raceable with a WARNING naming the file.
TEST_F(Course, AFileTheRaceNeedsThatCannotBeUsedIsNamedOnceAndTheCourseIsNotRaceable) {
  const std::string dir = "data/COURSE/Loop/";
  struct Case {
    const char* name;
    const char* file;            // in the Loop course's folder; damaged, then put back
    void (*spoil)(std::string&);  // null: the file removed
    const char* part;            // the part the course names as unusable; null: raceable
    const char* why;             // the reason its line gives
  };
  const auto cut = [](std::string& b) { b.resize(b.size() / 2); };
  const auto garbled = [](std::string& b) { b.replace(0, 4, "Pith"); };
  const auto kept = [](std::string&) {};
  constexpr const char* kMissing = "it cannot be opened (No such file or directory)";
  const Case cases[] = {
      {"every file whole", "collision.bin", kept, nullptr, ""},
      {"the road cut to half", "collision.bin", cut, cCourse::kUnusableRoad, "a table reaches beyond the end of the file"},
      {"the road missing", "collision.bin", nullptr, cCourse::kUnusableRoad, kMissing},
      {"the centre path cut", "center.path", cut, cCourse::kUnusableCentrePath, "its records reach beyond the end of the file"},
      {"the record path garbled", "record.path", garbled, cCourse::kUnusableRecordPath, "it is not a \"Path\" file"},
      {"a side path missing", "side_l.path", nullptr, nullptr, kMissing},
      {"the lights missing", "light.bin", nullptr, nullptr, kMissing},
  };
  for (const Case& c : cases) {
    const std::string path = dir + c.file;
    std::string whole;
    {
      std::ifstream in(path, std::ios::binary);
      whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(whole.empty()) << path;
    std::string damaged = whole;
    if (c.spoil != nullptr) {
      c.spoil(damaged);
      write(path, damaged);
    } else {
      ASSERT_EQ(std::remove(path.c_str()), 0) << path;
      damaged.clear();
    }
    std::string err;
    const auto course = make(kLoop, &err);
    write(path, whole);
    // This tree holds no mini-map icons (a file of the car data, which the course names in a
    // line of its own): only the course's own files are at stake here.
    const std::string icons = "ERROR: 3D model ./data/CAR/NaviIcon.zfo cannot be used: ";
    if (const size_t at = err.find(icons); at != std::string::npos) err.erase(at, err.find('\n', at) + 1 - at);
    const std::string named = "./" + path;
    const size_t lines = static_cast<size_t>(std::count(err.begin(), err.end(), '\n'));
    if (c.part == nullptr) {
      EXPECT_TRUE(course->isRaceable()) << c.name << ": " << course->getUnusablePart();
      EXPECT_EQ(err.find("ERROR"), std::string::npos) << c.name << ":\n" << err;
      if (damaged != whole) {
        const std::string warning = std::string(c.file) == "light.bin"
                                        ? "WARNING: course Loop: the lights file " + named + " cannot be used: " + c.why
                                        : "WARNING: side path " + named + " cannot be read: " + c.why;
        EXPECT_EQ(lines, 1u) << c.name << ":\n" << err;
        EXPECT_EQ(err.rfind(warning, 0), 0u) << c.name << ":\n" << err;
      } else {
        EXPECT_EQ(err, "") << c.name;
      }
      continue;
    }
    EXPECT_FALSE(course->isRaceable()) << c.name;
    EXPECT_STREQ(course->getUnusablePart(), c.part) << c.name;
    EXPECT_EQ(lines, 1u) << c.name << ": one line for the one file:\n" << err;
    EXPECT_EQ(err, std::string("ERROR: course Loop: the ") + c.part + " " + named + " cannot be used: " + c.why +
                       "; the course cannot be raced\n")
        << c.name;
  }
  // A course beyond the table is no course to race.
  std::string err;
  EXPECT_FALSE(make(0x77u, &err)->isRaceable());
  EXPECT_STREQ(make(kLost, &err)->getUnusablePart(), cCourse::kUnusableRoad) << "its first missing file";
}

// The data tree's list holds the road and the paths as they were written: bytes their formats
// take but the list does not hold (a vertex's unread words, a path point moved a metre) make
// the course unraceable as a cut file does, in its one line naming the file and the list; a
// side path so changed loses its guard-rail marks with its WARNING. A file the list does not
// name, and every file without a list, is taken as it is.
TEST_F(Course, FilesOtherThanTheDataTreesListHoldsAreRefusedAsCutOnes) {
  const std::string dir = "data/COURSE/Loop/";
  const auto readFile = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // The list of the tree as it is now.
  std::string why;
  const std::unique_ptr<gorlan::Manifest> list = manifestwriter::listOf("data", &why);
  ASSERT_NE(list, nullptr) << why;
  ASSERT_NE(list->find("COURSE/Loop/collision.bin"), nullptr);
  const gorlan::Manifest listed = *list;

  struct Case {
    const char* name;
    const char* file;
    size_t offset;      // of the changed byte: in the vertex table's first record's unread words, or a point's x
    const char* part;   // null: raceable
  };
  const uint32_t vertices = [&] {
    const std::string road = readFile(dir + "collision.bin");
    return le::get32(reinterpret_cast<const uint8_t*>(road.data()) + 12 + 8 * 1);
  }();
  const Case cases[] = {
      {"the road's unread vertex words", "collision.bin", vertices + 25, cCourse::kUnusableRoad},
      {"a centre path point moved", "center.path", 16 + 16 * 40 + 3, cCourse::kUnusableCentrePath},
      {"a record path point moved", "record.path", 16 + 16 * 7 + 3, cCourse::kUnusableRecordPath},
      {"a side path point moved", "side_l.path", 16 + 16 * 3 + 3, nullptr},
  };
  for (const bool withList : {true, false}) {
    for (const Case& c : cases) {
      gorlan::Manifest::install(withList ? std::make_unique<gorlan::Manifest>(listed) : nullptr, "./data");
      const std::string path = dir + c.file;
      const std::string whole = readFile(path);
      std::string damaged = whole;
      ASSERT_LT(c.offset, damaged.size()) << c.name;
      damaged[c.offset] = static_cast<char>(damaged[c.offset] ^ 0x01);
      write(path, damaged);
      std::string err;
      const auto course = make(kLoop, &err);
      write(path, whole);
      gorlan::Manifest::install(nullptr, nullptr);
      const std::string icons = "ERROR: 3D model ./data/CAR/NaviIcon.zfo cannot be used: ";
      if (const size_t at = err.find(icons); at != std::string::npos) err.erase(at, err.find('\n', at) + 1 - at);
      if (!withList) {
        EXPECT_TRUE(course->isRaceable()) << c.name << ": without a list the format's checks are all";
        EXPECT_EQ(err, "") << c.name;
        continue;
      }
      const std::string named = "./" + path;
      const std::string reason = "its check value does not match the data tree's list (CRC-32 ";
      if (c.part == nullptr) {
        EXPECT_TRUE(course->isRaceable()) << c.name;
        EXPECT_EQ(err.rfind("WARNING: side path " + named + " cannot be read: " + reason, 0), 0u) << c.name << ":\n" << err;
        continue;
      }
      EXPECT_FALSE(course->isRaceable()) << c.name;
      EXPECT_STREQ(course->getUnusablePart(), c.part) << c.name;
      EXPECT_EQ(err.rfind(std::string("ERROR: course Loop: the ") + c.part + " " + named + " cannot be used: " + reason, 0), 0u)
          << c.name << ":\n" << err;
      EXPECT_NE(err.find("; the course cannot be raced\n"), std::string::npos) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ":\n" << err;
    }
  }
  // Bytes as listed are raced.
  gorlan::Manifest::install(std::make_unique<gorlan::Manifest>(listed), "./data");
  std::string err;
  EXPECT_TRUE(make(kLoop, &err)->isRaceable()) << err;
  gorlan::Manifest::install(nullptr, nullptr);
}

TEST_F(Course, AStartLineAtTheEndOfThePointRangeGivesAStartPlace) {
  struct Case {
    uint32_t id;
    int32_t base;
  };
  for (const Case& c : {Case{kFar, INT32_MIN + 1}, Case{kFarBack | kBackward, INT32_MAX - 1}}) {
    const auto course = make(c.id);
    ASSERT_EQ(course->getPathLength(), 60) << c.id;
    _sSerial::_sVector3d p{}, a{};
    EXPECT_EQ(course->getStartPosition(0, p, a), c.base) << c.id;
    // The point wraps onto the 60-point line along -z; the car faces along it.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << c.id;
    EXPECT_NEAR(std::fabs(p.x), 1.8f, 1e-4f) << c.id;
  }
}

TEST_F(Course, TheRoadRunsInTheCoursesDirection) {
  const auto code = [&](uint32_t id) {
    const auto course = make(id);
    return _wallChkData;
  };
  EXPECT_EQ(code(kLoop), 0x40u);
  EXPECT_EQ(code(kLoop | kBackward), 0x50u);
  EXPECT_EQ(code(kLoop | 0x20000000u), 0x8000u);
  const auto course = make(kLoop);
  EXPECT_EQ(course->getCourseKey(), kLoop);
  EXPECT_TRUE(course->getCollision()->hasSidePaths());
  EXPECT_EQ(course->getRecordPath()->getCount(), kLoopPoints);
  cCrsColliResult r;
  r.slArea = 5;
  course->initResult(r);
  EXPECT_EQ(r.slArea, -1);
}

}  // namespace
