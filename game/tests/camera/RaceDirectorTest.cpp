// The race director's rules: mode names, the per-course table against the generated course
// table, the forbidden stretches of course 4, the random choice of a mode, the shuffle's use
// of rand() and the position clamp.
#include "game/camera/SuperPlayCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/camera/CourseCodeNames.h"
#include "game/tests/camera/CameraFixtures.h"
#include "game/renderer/Renderer.h"
#include "game/tests/fakes/RaceFakes.h"
#include "text/CodeUtils.h"
#include "tools/mkgamedata/GameTables.h"

namespace {

using SP = cSuperPlayCamera;

// UTF-8 to Shift-JIS through the project's converter.
std::string sjis(const std::string& utf8) {
  std::vector<unsigned short> ucs2(utf8.size() + 1, 0);
  dastel::CodeUtils::decodeStrUTF8toUCS2(ucs2.data(), utf8.c_str(), static_cast<int>(utf8.size()),
                                         static_cast<unsigned int>(utf8.size() * 2));
  std::vector<char> out(utf8.size() * 2 + 1, 0);
  const int n = dastel::CodeUtils::convertStrUCS2toSJIS(out.data(), ucs2.data(), static_cast<int>(out.size()));
  EXPECT_GE(n, 0) << utf8;
  return std::string(out.data(), n < 0 ? 0 : static_cast<size_t>(n));
}

// Each test selects its own course; none leaks into the next.
class RaceDirectorRules : public ::testing::Test {
protected:
  void TearDown() override { SP::_pCourseDef = nullptr; }
  SP camera;
};

TEST_F(RaceDirectorRules, ModeNamesAreTheShiftJisTexts) {
  const char* const utf8[SP::kMODE_MAX] = {
      "kFIX:クルマにぴったり固定のカメラ",
      "kFIX_LINEAR:車座標系で平行移動",
      "kFIX_AROUNDCAR:クルマの周りをぐるぐる",
      "kPATH_FRONT_00:パス沿い、クルマの前から",
      "kPATH_REAR_00:パス沿い、クルマの後から",
      "kPATH_EJECT:パス沿い、射出",
      "kCORNER_FIX_IN:コーナーカメラ、固定、IN側",
      "kCORNER_FIX_OUT:コーナーカメラ、固定、OUT側",
      "kCORNER_IN2OUT:コーナーカメラ、inに陣取りクルマが通り過ぎたらoutに移動",
      "kCORNER_ONPATH:コーナーカメラ、左右パス上をゆっくり走り、クルマに抜かれる",
      "kMANUAL:手動モード",
  };
  for (int32_t m = 0; m < SP::kMODE_MAX; ++m) EXPECT_EQ(sjis(utf8[m]), camera.getModeName(m)) << m;
  for (int32_t m : {-1, 11, 1000}) EXPECT_STREQ("unknown", camera.getModeName(m)) << m;
  EXPECT_EQ(cCamera::kKIND_SUPER_PLAY, camera.slKind);
}

// A mode with only the required operations, so the base's defaults show.
class PlainMode : public SP::cMode {
public:
  explicit PlainMode(unsigned long subModes) : cMode(subModes) {}
  void init(cRinCamera*) override {}
  void term() override {}
  void update(cRinCamera*, bool) override {}
  bool createInitially(unsigned long, cRinCamera*, bool&) const override { return false; }
};

TEST_F(RaceDirectorRules, ModeBaseDefaults) {
  struct Case {
    unsigned long count, from, next;
  };
  for (const Case c : {Case{1, 0, 0}, Case{4, 0, 1}, Case{4, 3, 0}, Case{4, 9, 2}, Case{0, 5, 0}}) {
    PlainMode mode(c.count);
    EXPECT_EQ(c.count, mode.getSubModeNumber());
    EXPECT_EQ(c.next, mode.getNextSubMode(c.from)) << c.count << " " << c.from;
  }
  PlainMode mode(4);
  EXPECT_EQ(0u, mode.getSubMode());
  mode.setSubMode(3);
  EXPECT_EQ(3u, mode.getSubMode());
  EXPECT_FALSE(mode.isNearFix());
  EXPECT_FALSE(mode.isChanged());
  EXPECT_EQ(nullptr, mode.getOwner());
  mode.setOwner(&camera);
  EXPECT_EQ(&camera, mode.getOwner());
  EXPECT_FLOAT_EQ(30.0f, mode.createFovY() * 180.0f / 3.14159265f);
  EXPECT_EQ(0.0f, mode.createRoll(&camera));
  _sSerial::_sVector3d v{1.0f, 2.0f, 3.0f};
  mode.createPosition(v);
  mode.createInterest(v);
  EXPECT_EQ(1.0f, v.x);
  EXPECT_EQ(3.0f, v.z);
}

TEST_F(RaceDirectorRules, CandidateSets) {
  EXPECT_EQ((std::set<int32_t>{1, 3, 4}), camera.getOpenRoadSet());
  EXPECT_EQ((std::set<int32_t>{6, 7, 8, 9}), camera.getCornerSet());
  EXPECT_EQ((std::set<int32_t>{6, 7, 9}), camera.getLongCornerSet());
  camera.fillCandidateSets();
  EXPECT_EQ(3u, camera.getOpenRoadSet().size());
  EXPECT_EQ(4u, camera.getCornerSet().size());
}

// The course table's [ CourseOrder ] section: course number (its key) to identifier.
std::map<int, std::string> courseOrder(const std::string& table) {
  std::map<int, std::string> order;
  std::istringstream in(table);
  std::string line;
  bool inOrder = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      inOrder = line == "[ CourseOrder ]";
      continue;
    }
    const size_t eq = line.find(" = ");
    if (!inOrder || eq == std::string::npos) continue;
    order[std::stoi(line.substr(0, eq))] = line.substr(eq + 3);
  }
  return order;
}

TEST_F(RaceDirectorRules, CourseTableMatchesTheGeneratedCourses) {
  std::string table;
  for (const auto& [path, bytes] : mkgamedata::gameTables())
    if (path == "COURSE/COURSE_DATA.ini") table = bytes;
  ASSERT_FALSE(table.empty());
  const std::map<int, std::string> order = courseOrder(table);
  ASSERT_EQ(static_cast<size_t>(course_names::kCourseCount), order.size());

  struct Row {
    float a, b;
    bool forbidden;
  };
  const Row rows[8] = {{2.0f, 0.0f, false},  {1.75f, 0.0f, false}, {1.25f, 0.0f, false}, {2.0f, 0.25f, false},
                       {0.5f, 0.0f, true},   {1.25f, 0.0f, false}, {1.25f, 0.0f, false}, {1.25f, 0.0f, false}};
  for (int course = 0; course < 8; ++course) {
    SCOPED_TRACE(course);
    const std::string& name = order.at(course);
    EXPECT_NE(std::string::npos, table.find("[ " + name + " ]"));
    const SP::sCourseDef* def = SP::findCourseDef(name.c_str());
    ASSERT_NE(nullptr, def);
    EXPECT_EQ(course, def->slCourse);
    EXPECT_EQ(rows[course].a, def->fA);
    EXPECT_EQ(rows[course].b, def->fB);
    EXPECT_EQ(rows[course].forbidden, def->pForbidden != nullptr);
  }
}

TEST_F(RaceDirectorRules, UnknownCourseGetsTheEndEntryAndNothingForbidden) {
  camera.selectCourse("NoSuchCourse", 1);
  EXPECT_EQ(nullptr, SP::_pCourseDef);
  EXPECT_EQ(1.5f, SP::getCourseDef().fA);
  EXPECT_EQ(0.0f, SP::getCourseDef().fB);
  EXPECT_EQ(nullptr, SP::getCourseDef().pForbidden);
  EXPECT_FALSE(camera.isForbidden(SP::kCORNER_FIX_IN, 1653, -1));
  EXPECT_EQ(nullptr, SP::findCourseDef(nullptr));
  // The end entry is never selected, not even by an empty name.
  EXPECT_EQ(nullptr, SP::findCourseDef(""));
}

struct ForbiddenCase {
  int32_t mode, first, last;
  bool forbidden;
};

TEST_F(RaceDirectorRules, CourseFourStretchesInBothDirections) {
  const ForbiddenCase cases[] = {
      {SP::kCORNER_FIX_IN, 1660, 1700, true},   // starts inside 1653 ... 1675
      {SP::kCORNER_FIX_IN, 1600, 1653, false},  // ends on the stretch's first point, not past it
      {SP::kCORNER_FIX_IN, 1600, 1654, true},   // reaches past it
      {SP::kCORNER_FIX_IN, 1653, -1, true},     // a point place on the first point
      {SP::kCORNER_FIX_IN, 1891, -1, true},     // the last stretch's last point
      {SP::kCORNER_FIX_IN, 1892, -1, false},
      {SP::kCORNER_FIX_IN, 1818, -1, false},  // the gap between two stretches
      {SP::kCORNER_FIX_IN, 1652, -1, false},
      {SP::kCORNER_FIX_OUT, 1660, 1700, false},  // only the IN side is forbidden
      {SP::kFIX_LINEAR, 1653, -1, false},
  };
  for (int32_t direction : {1, -1}) {
    camera.selectCourse(course_names::kCodeName[4], direction);
    ASSERT_NE(nullptr, SP::_pCourseDef);
    for (const ForbiddenCase& c : cases)
      EXPECT_EQ(c.forbidden, camera.isForbidden(c.mode, c.first, c.last))
          << direction << ": " << c.mode << " " << c.first << " " << c.last;
  }
  camera.selectCourse(course_names::kCodeName[0], 1);
  EXPECT_FALSE(camera.isForbidden(SP::kCORNER_FIX_IN, 1660, 1700));
}

TEST_F(RaceDirectorRules, FindNextModeStartsAtTheRandomMemberAndSkipsForbidden) {
  const std::set<int32_t> corner = {6, 7, 8, 9};
  camera.selectCourse(course_names::kCodeName[4], 1);
  std::set<int32_t> drawnOutside, drawnInside;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::srand(seed);
    const int k = (std::rand() & 0x7FFF) % 4;
    std::srand(seed);
    const int32_t outside = camera.findNextMode(corner, 1600, 1653);
    EXPECT_EQ(6 + k, outside) << seed;
    drawnOutside.insert(outside);
    std::srand(seed);
    const int32_t inside = camera.findNextMode(corner, 1660, 1700);
    // The forbidden member passes on to the next one in order.
    EXPECT_EQ(k == 0 ? 7 : 6 + k, inside) << seed;
    drawnInside.insert(inside);
  }
  EXPECT_EQ(corner, drawnOutside);
  EXPECT_EQ((std::set<int32_t>{7, 8, 9}), drawnInside);
}

TEST_F(RaceDirectorRules, FindNextModeFallsBackToFixLinear) {
  camera.selectCourse(course_names::kCodeName[4], -1);
  std::srand(7);
  EXPECT_EQ(SP::kCORNER_FIX_IN, camera.findNextMode({SP::kCORNER_FIX_IN}, 1000, 1100));
  EXPECT_EQ(SP::kFIX_LINEAR, camera.findNextMode({SP::kCORNER_FIX_IN}, 1660, 1700));
  EXPECT_EQ(SP::kFIX_LINEAR, camera.findNextMode({SP::kCORNER_FIX_IN}, 1653, -1));
  EXPECT_EQ(SP::kFIX_LINEAR, camera.findNextMode({}, 0, -1));
}

TEST_F(RaceDirectorRules, ShuffleDrawsOncePerPositionButTheLast) {
  struct Case {
    size_t n;
    int draws;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{5, 4}}) {
    std::vector<int32_t> modes;
    for (size_t i = 0; i < c.n; ++i) modes.push_back(static_cast<int32_t>(i));
    std::srand(99);
    camera.shuffle(modes);
    const int after = std::rand();
    std::srand(99);
    for (int i = 0; i < c.draws; ++i) std::rand();
    EXPECT_EQ(std::rand(), after) << c.n;
    std::vector<int32_t> sorted = modes;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < c.n; ++i) EXPECT_EQ(static_cast<int32_t>(i), sorted[i]);
    // Every position is exchanged with a later one: no element stays where it was.
    if (c.n >= 2) {
      for (size_t i = 0; i < c.n; ++i) EXPECT_NE(static_cast<int32_t>(i), modes[i]) << c.n;
    }
  }
}

TEST_F(RaceDirectorRules, ClampPoint) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float position, count;
    bool loop;
    float expected;
  };
  const Case cases[] = {
      {-3.0f, 100.0f, true, 97.0f}, {150.0f, 100.0f, false, 99.0f}, {250.5f, 100.0f, true, 50.5f},
      {100.0f, 100.0f, true, 0.0f}, {-100.0f, 100.0f, true, 0.0f}, {-5.0f, 100.0f, false, 0.0f},
      {42.0f, 100.0f, false, 42.0f}, {1.0e9f + 64.0f, 1000.0f, true, std::fmod(1.0e9f + 64.0f, 1000.0f)},
      {7.0f, 0.0f, true, 7.0f},     {7.0f, -4.0f, false, 7.0f},     {7.0f, inf, true, 7.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, camera.clampPoint(c.position, c.count, c.loop)) << c.position << " " << c.count;
  EXPECT_TRUE(std::isnan(camera.clampPoint(std::nanf(""), 100.0f, true)));
  EXPECT_EQ(inf, camera.clampPoint(inf, 100.0f, true));
  // A far value on a loop lands inside the range.
  const float far = camera.clampPoint(-3.0e7f, 997.0f, true);
  EXPECT_GE(far, 0.0f);
  EXPECT_LT(far, 997.0f);
}

// The director with its car positions and corner list in the test's hands.
class ScriptedDirector : public cSuperPlayCamera {
public:
  void setPathPosition(int slot, float position) { afPathPos[slot] = position; }
  void setFramesSinceCorner(int32_t frames) { slFramesSinceCorner = frames; }
  void loadCorners(const std::vector<coursewriter::Corner>& corners) {
    const coursewriter::Bytes bytes = coursewriter::cornerFile(corners);
    ASSERT_TRUE(cornerSegment.loadFromMemory(bytes.data(), bytes.size()));
  }
};

constexpr uint32_t kReverseKey = 0x10000000u;

class RaceDirectorCourse : public ::testing::Test {
protected:
  void lapCourse(int points, int laps, uint32_t key = 0) {
    course.loadPoints(race_fakes::FakeCourse::loopPoints(points));
    course.type = iRaceCourse::kCOURSE_TYPE_LAP;
    course.laps = laps;
    course.key = key;
    director->setCourse(&course);
  }
  // Moves the first car to each position in turn and counts.
  void drive(std::initializer_list<float> positions) {
    for (float p : positions) {
      director->setPathPosition(0, p);
      director->calcPathIndexToGo();
    }
  }
  race_fakes::FakeCourse course;
  std::unique_ptr<ScriptedDirector> director = std::make_unique<ScriptedDirector>();
};

TEST_F(RaceDirectorCourse, DistanceToGoOnALapCourse) {
  struct Case {
    const char* what;
    uint32_t key;
    std::vector<float> positions;
    int32_t toGo;
  };
  const Case cases[] = {
      {"first frame", 0, {10.5f}, 2000},
      {"forward steps", 0, {10.5f, 11.9f, 15.0f}, 1995},
      {"998 to 2 crosses the start: 4 points", 0, {998.0f, 2.0f}, 1996},
      {"998 to 3 is N - 5 back, not a crossing", 0, {998.0f, 3.0f}, 2995},
      {"2 to 998 crosses backwards", 0, {2.0f, 998.0f}, 2004},
      {"reverse direction counts the other way", kReverseKey, {500.0f, 490.0f}, 1990},
      {"reverse across the start", kReverseKey, {2.0f, 998.0f}, 1996},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    director = std::make_unique<ScriptedDirector>();
    lapCourse(1000, 2, c.key);
    EXPECT_EQ(c.key != 0 ? -1 : 1, director->getCourseDirection());
    EXPECT_EQ(-1, director->getPathIndexToGo());
    for (float p : c.positions) drive({p});
    EXPECT_EQ(c.toGo, director->getPathIndexToGo());
  }
}

TEST_F(RaceDirectorCourse, DistanceToGoOfAPointToPointCourseAndItsFinish) {
  course.loadPoints(race_fakes::FakeCourse::straightPoints(400));
  course.type = 1;
  course.key = 0;
  course.checkpoints = {20.7f, 150.0f, 330.9f};
  director->setCourse(&course);
  drive({21.0f});
  EXPECT_EQ(310, director->getPathIndexToGo());
  drive({100.0f, 331.0f});
  EXPECT_EQ(0, director->getPathIndexToGo());
  drive({340.0f});
  EXPECT_EQ(-9, director->getPathIndexToGo());
  // The set-up alone starts again from the current place.
  director->initPathIndexToGo();
  EXPECT_EQ(310, director->getPathIndexToGo());
}

TEST_F(RaceDirectorCourse, DistanceToGoWithoutACourseStaysUnset) {
  director->setPathPosition(0, 50.0f);
  director->calcPathIndexToGo();
  director->initPathIndexToGo();
  EXPECT_EQ(-1, director->getPathIndexToGo());
}

TEST_F(RaceDirectorCourse, CornerSearchSkipsShortCorners) {
  struct Case {
    const char* what;
    uint32_t key;
    std::vector<coursewriter::Corner> corners;
    float position;
    int16_t expectedStart;  // -1: no corner
  };
  // Seventeen corners of 15 points in a row, then a long one.
  std::vector<coursewriter::Corner> shortRun;
  for (int16_t i = 0; i < 17; ++i) shortRun.push_back({0, static_cast<int16_t>(100 + 20 * i), static_cast<int16_t>(115 + 20 * i), 0});
  shortRun.push_back({1, 500, 560, 530});
  const Case cases[] = {
      {"a corner of 16 points is taken", 0, {{0, 100, 115, 0}, {0, 200, 216, 0}}, 50.0f, 200},
      {"a corner of 15 points is skipped", 0, {{0, 100, 115, 0}, {0, 200, 240, 0}}, 50.0f, 200},
      {"after 16 skipped corners the next is taken however short", 0, shortRun, 50.0f, 420},
      {"a short corner ending at the path's end stops the search", 0, {{0, 100, 110, 0}, {0, 990, 999, 0}}, 50.0f, 990},
      {"nothing ahead", 0, {{0, 100, 140, 0}}, 300.0f, -1},
      {"reverse: the corner behind", kReverseKey, {{0, 100, 140, 0}, {0, 200, 210, 0}}, 250.0f, 100},
      {"reverse: a corner from point 0 stops the search", kReverseKey, {{0, 0, 5, 0}, {0, 100, 105, 0}}, 250.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    director = std::make_unique<ScriptedDirector>();
    lapCourse(1000, 1, c.key);
    director->loadCorners(c.corners);
    director->setPathPosition(0, c.position);
    director->trackCorner();
    const cCornerSegment::CORNER* corner = director->getCurrentCorner();
    if (c.expectedStart < 0) {
      EXPECT_EQ(nullptr, corner);
      EXPECT_FALSE(director->isCornerChanged());  // null before and after
    } else {
      ASSERT_NE(nullptr, corner);
      EXPECT_EQ(c.expectedStart, corner->ssStart);
      EXPECT_TRUE(director->isCornerChanged());
    }
  }
}

TEST_F(RaceDirectorCourse, CornerSearchPausesAfterAFindAndFollowsTheFocusCar) {
  lapCourse(1000, 1);
  director->loadCorners({{0, 100, 140, 0}, {1, 300, 340, 0}});
  cActor car0(nullptr, nullptr), car1(nullptr, nullptr);
  car0.pCurrentCarState = &car0.carState;
  car1.pCurrentCarState = &car1.carState;
  director->setCars(&car0, &car1);
  director->setPathPosition(0, 50.0f);
  director->setPathPosition(1, 200.0f);
  director->setFocus(1);
  director->trackCorner();
  ASSERT_NE(nullptr, director->getCurrentCorner());
  EXPECT_EQ(300, director->getCurrentCorner()->ssStart);
  EXPECT_TRUE(director->isCornerChanged());
  // The flag lives for one call; within 90 frames no search runs.
  director->setPathPosition(1, 350.0f);
  director->setFramesSinceCorner(90);
  director->trackCorner();
  EXPECT_FALSE(director->isCornerChanged());
  EXPECT_EQ(300, director->getCurrentCorner()->ssStart);
  director->setFramesSinceCorner(91);
  director->trackCorner();
  EXPECT_EQ(nullptr, director->getCurrentCorner());
  EXPECT_TRUE(director->isCornerChanged());
}

// A scripted car: its state's world translation at a centre-path point.
struct ScriptedCar {
  ScriptedCar() : actor(nullptr, nullptr) { actor.pCurrentCarState = &actor.carState; }
  void placeAt(const cPathUtil& path, float index) {
    _sSerial::_sVector3d p{};
    path.getPointByLerp(index, false, p);
    actor.carState.matrix = _sSerial::_sMatrix34::unit;
    actor.carState.matrix.m[0][3] = p.x;
    actor.carState.matrix.m[1][3] = p.y;
    actor.carState.matrix.m[2][3] = p.z;
  }
  cActor actor;
};

TEST_F(RaceDirectorCourse, CarPositionsAndTheFocusSlot) {
  course.loadPoints(race_fakes::FakeCourse::straightPoints(200));
  course.type = 1;
  course.key = 0;
  director->setCourse(&course);
  ScriptedCar a, b;
  a.placeAt(*course.getCenterPath(), 40.5f);
  b.placeAt(*course.getCenterPath(), 120.25f);

  director->setCars(&a.actor, &b.actor);
  EXPECT_EQ(2u, director->getCarCount());
  director->updateCarPositions();
  EXPECT_NEAR(40.5f, director->getPathPosition(0), 0.01f);
  EXPECT_NEAR(120.25f, director->getPathPosition(1), 0.01f);
  director->setFocus(1);
  EXPECT_EQ(1, director->getFocusSlot());

  // The focus slot without a car: the camera films slot 0's car.
  director->setCars(&a.actor, nullptr);
  EXPECT_EQ(1u, director->getCarCount());
  EXPECT_EQ(0, director->getFocusSlot());
  // A car whose state pointer is not set yet is not filmed and keeps its last position.
  b.actor.pCurrentCarState = nullptr;
  director->setCars(&b.actor, &a.actor);
  EXPECT_EQ(1, director->getFocusSlot());
  director->setFocus(0);
  EXPECT_EQ(-1, director->getFocusSlot());
  director->updateCarPositions();
  EXPECT_NEAR(40.5f, director->getPathPosition(0), 0.01f);
  director->setCars(nullptr, nullptr);
  EXPECT_EQ(0u, director->getCarCount());
  EXPECT_EQ(-1, director->getFocusSlot());
}

TEST_F(RaceDirectorCourse, GroundNearClipUnderTheFilmedCar) {
  camera_test::SceneTen scene;  // an 800 x 600 window for the frustum's corners
  ScriptedCar car;
  car.actor.carState.position = {0.0f, 0.0f, 0.0f};
  car.actor.carState.matrix = _sSerial::_sMatrix34::unit;
  cRinCamera camera;
  camera.fFovY = 0.5235988f;
  const auto lookFrom = [&camera](float height) {
    camera.v3Position = {0.0f, height, -20.0f};
    camera.v3Interest = {0.0f, height, 0.0f};
    camera.update(false);
    camera.bUpdateProjection = false;
    camera.fNear = 5.0f;
  };
  // Without a filmed car nothing changes.
  lookFrom(3.0f);
  director->trimNearClip(&camera);
  EXPECT_EQ(5.0f, camera.fNear);
  EXPECT_FALSE(camera.bUpdateProjection);

  director->setCars(&car.actor, nullptr);
  lookFrom(3.0f);
  director->trimNearClip(&camera);
  const float high = camera.fNear;
  EXPECT_TRUE(camera.bUpdateProjection);
  cCamera::sPlane ground{{0.0f, -0.2f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  EXPECT_FLOAT_EQ(0.25f * camera.calcNearClip(ground), high);
  // A lower camera meets the ground sooner; close to it the floor of 0.1 holds.
  lookFrom(1.0f);
  director->trimNearClip(&camera);
  EXPECT_LT(camera.fNear, high);
  lookFrom(-0.15f);
  director->trimNearClip(&camera);
  EXPECT_EQ(0.1f, camera.fNear);
  // A camera with no ground under its corners (looking up) would give no usable distance:
  // the floor holds rather than a value that is not a number.
  camera.v3Position = {0.0f, 3.0f, -20.0f};
  camera.v3Interest = {0.0f, 3.0f + 1.0e30f, 0.0f};
  camera.update(false);
  director->trimNearClip(&camera);
  EXPECT_TRUE(std::isfinite(camera.fNear));
  EXPECT_GE(camera.fNear, 0.1f);
  // Without a window the aspect is 0 / 0: the floor again, never a value that is not a number.
  _sSystem::ulWindowSizeX = 0;
  _sSystem::ulWindowSizeY = 0;
  lookFrom(3.0f);
  director->trimNearClip(&camera);
  EXPECT_EQ(0.1f, camera.fNear);
  _sSystem::ulWindowSizeX = 800;
  _sSystem::ulWindowSizeY = 600;
  // The plane follows the car's up axis: a car lifted by 2 lowers the clip of the 3-high camera.
  car.actor.carState.position.y = 2.0f;
  lookFrom(3.0f);
  director->trimNearClip(&camera);
  EXPECT_LT(camera.fNear, high);
}

TEST_F(RaceDirectorCourse, PathPointsInTheDrivingDirection) {
  // A straight path along +z, points 2 units apart: walking 2 x distance units moves distance
  // points.
  course.loadPoints(race_fakes::FakeCourse::straightPoints(100));
  course.type = 1;
  struct Case {
    uint32_t key;
    float position, distance, side, up, ahead;
    float x, y, z;
  };
  const Case cases[] = {
      {0, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20.25f},  // a quarter unit past the point
      {0, 10.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 26.25f},
      {0, 10.0f, 0.0f, 0.0f, 1.5f, 0.0f, 0.0f, 1.5f, 20.25f},  // up goes straight up
      {0, 10.0f, 0.0f, 2.0f, 0.0f, 1.0f, 2.0f, 0.0f, 21.25f},  // f = +z, s = up x f = +x
      {kReverseKey, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 19.75f},
      {kReverseKey, 10.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 13.75f},
      {kReverseKey, 10.0f, 0.0f, 2.0f, 0.0f, 1.0f, -2.0f, 0.0f, 18.75f},
  };
  for (const Case& c : cases) {
    course.key = c.key;
    director->setCourse(&course);
    _sSerial::_sVector3d out{};
    director->getPathPoint(c.position, c.distance, c.side, c.up, c.ahead, out);
    EXPECT_NEAR(c.x, out.x, 1e-4f) << c.key << " " << c.distance;
    EXPECT_NEAR(c.y, out.y, 1e-4f) << c.key << " " << c.distance;
    EXPECT_NEAR(c.z, out.z, 1e-4f) << c.key << " " << c.distance;
  }
  course.key = 0;
  director->setCourse(&course);
  _sSerial::_sVector3d at{};
  director->getPathPoint(10.0f, 0.0f, at);
  EXPECT_NEAR(20.0f, at.z, 1e-4f);
  director->getPathPoint(10.0f, -2.0f, at);
  EXPECT_NEAR(16.0f, at.z, 1e-4f);
  // Without a course path nothing is written.
  ScriptedDirector bare;
  _sSerial::_sVector3d untouched{7.0f, 8.0f, 9.0f};
  bare.getPathPoint(1.0f, 1.0f, untouched);
  bare.getPathPoint(1.0f, 1.0f, 0.0f, 1.0f, 0.0f, untouched);
  EXPECT_EQ(7.0f, untouched.x);
  EXPECT_EQ(9.0f, untouched.z);
}

// The thin-lens values for a focus distance s, in double precision.
struct Lens {
  double scale, offset;
};
Lens lensFor(double s, double nearClip, double fovY) {
  const double d = std::sqrt(0.001872), nc = 2.8 * d / 325.0;
  const double h = nearClip * std::tan(0.5 * fovY), w = 1.5000001 * h, q = std::sqrt(h * h + w * w);
  const double f1 = 0.5 * d / (0.5 * q / nearClip);
  const double f2 = 0.5 * (std::sqrt((4.0 * s + nc) * nc) - nc) + 0.01;
  const double g = std::max(f1, f2), g2 = g * g;
  const double dn = s * g2 / (g2 + nc * (s - g)), df = s * g2 / (g2 - nc * (s - g));
  const double r = 0.5 * (df - dn);
  return {r > 0.0 ? std::max(0.0, 0.06 / r) : 0.2, nearClip - 0.5 * (dn + df)};
}

class DirectorShotDepthOfField : public ::testing::Test {
protected:
  DirectorShotDepthOfField() {
    state.init();
    state.position = {0.0f, 0.0f, 0.0f};
    state.matrix = _sSerial::_sMatrix34::unit;  // forward axis +z
    cRenderer::_pInstance = &renderer;
  }
  ~DirectorShotDepthOfField() override { cRenderer::_pInstance = nullptr; }
  void expectUnchanged() {
    EXPECT_EQ(0.1f, renderer.fDOFFocus);
    EXPECT_EQ(-7.0f, renderer.fDOFFactor);
    EXPECT_EQ(0.003f, renderer.fDOFBlur);
  }
  cRenderer renderer;
  cCarState state;
  const float fov = 0.5235988f;
};

TEST_F(DirectorShotDepthOfField, FocusOnTheFrontSphere) {
  // 10 units ahead on the forward axis: the front sphere is met at 10 - 1.2 - 1 = 7.8.
  SP::setDOFParams(&state, {0.0f, 0.0f, 10.0f}, 0.1f, 1000.0f, fov);
  const Lens at78 = lensFor(7.8, 0.1, fov);
  const Lens at10 = lensFor(10.0, 0.1, fov);
  EXPECT_NEAR(at78.scale, renderer.fDOFFocus, 1e-4 * at78.scale);
  EXPECT_NEAR(at78.offset, renderer.fDOFFactor, 1e-3 * std::abs(at78.offset));
  EXPECT_GT(std::abs(at78.offset - at10.offset), 0.1);  // a different focus would show
  EXPECT_EQ(0.00066f, renderer.fDOFBlur);
  // Behind the car the rear sphere is met first, at the same distance.
  cRenderer::getInstance()->fDOFFactor = 0.0f;
  SP::setDOFParams(&state, {0.0f, 0.0f, -10.0f}, 0.1f, 1000.0f, fov);
  EXPECT_NEAR(at78.offset, renderer.fDOFFactor, 1e-3 * std::abs(at78.offset));
}

// The focal length is chosen so that the focus lies just inside its hyperfocal distance, so
// the far limit stays positive however far the car is; the scale follows the lens throughout.
TEST_F(DirectorShotDepthOfField, FarCarsKeepAPositiveFarLimit) {
  for (const float z : {20.0f, 100.0f, 1000.0f}) {
    SP::setDOFParams(&state, {0.0f, 0.0f, z}, 0.1f, 1000.0f, fov);
    const Lens lens = lensFor(z - 2.2, 0.1, fov);
    EXPECT_NE(0.2, lens.scale);
    EXPECT_NEAR(lens.scale, renderer.fDOFFocus, 1e-3 * lens.scale) << z;
    EXPECT_NEAR(lens.offset, renderer.fDOFFactor, 1e-3 * std::abs(lens.offset)) << z;
  }
}

TEST_F(DirectorShotDepthOfField, NothingWrittenWithoutAFocus) {
  SP::setDOFParams(&state, {0.0f, 0.0f, 0.0f}, 0.1f, 1000.0f, fov);  // the camera at the car
  expectUnchanged();
  SP::setDOFParams(nullptr, {0.0f, 0.0f, 10.0f}, 0.1f, 1000.0f, fov);
  expectUnchanged();
  cRenderer::_pInstance = nullptr;  // no renderer: nothing to write into
  SP::setDOFParams(&state, {0.0f, 0.0f, 10.0f}, 0.1f, 1000.0f, fov);
  expectUnchanged();
  cRenderer::_pInstance = &renderer;
  // Inside a sphere the ray still meets its far side ahead: only a camera with nothing ahead
  // misses, which no ray toward the car can; the car's centre sphere always holds the car.
  SP::setDOFParams(&state, {0.0f, 0.0f, 0.5f}, 0.1f, 1000.0f, fov);
  EXPECT_EQ(0.00066f, renderer.fDOFBlur);
}

}  // namespace
