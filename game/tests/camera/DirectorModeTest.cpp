// The race director's shot modes, each driven by hand on a straight course with edge paths 5
// units to either side: the bolted camera's rows and life, the rising camera, the circling
// camera, the path cameras' interest and roll, the ejected camera's steps, the corner cameras'
// interest, stands, in-to-out travel and run along the edge, the sphere fit and the hand-made
// set's nearest window end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/camera/CameraMath.h"
#include "game/tests/camera/DirectorFixture.h"

namespace {

using namespace director_test;
using camera_test::near;
using camera_math::length;
using camera_math::sub;

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

std::vector<coursewriter::PathPoint> line(int n, float x) {
  std::vector<coursewriter::PathPoint> points = race_fakes::FakeCourse::straightPoints(n);
  for (coursewriter::PathPoint& p : points) p.x = x;
  return points;
}

// A straight course along +z, points 2 apart, the left edge at x = -5 and the right at +5, one
// car (or two) standing on it facing +z.
class DirectorMode : public ::testing::Test {
protected:
  DirectorMode() : a(0), b(1) {
    course.loadPoints(race_fakes::FakeCourse::straightPoints(300));
    course.type = 1;
    course.key = 0;
    left.loadFromMemory(coursewriter::pointPath(line(300, -5.0f)).data(), coursewriter::pointPath(line(300, -5.0f)).size());
    const coursewriter::Bytes r = coursewriter::pointPath(line(300, 5.0f));
    right.loadFromMemory(r.data(), r.size());
    director.setCourse(&course);
    director.setEdgePaths(&left, &right);
    placeCar(a, {0.0f, 0.0f, 0.0f});
    placeCar(b, {0.0f, 0.0f, 40.0f});
    director.setCars(&a.actor, nullptr);
  }
  ~DirectorMode() override { SP::_pCourseDef = nullptr; }
  static void placeCar(ScriptedCar& car, const Vec& at, float speed = 0.0f) {
    car.actor.carState.matrix = _sSerial::_sMatrix34::unit;
    car.actor.carState.matrix.m[0][3] = at.x;
    car.actor.carState.matrix.m[1][3] = at.y;
    car.actor.carState.matrix.m[2][3] = at.z;
    car.actor.carState.position = at;
    car.actor.carState.speed = speed;
  }
  template <class M>
  M& mode(int32_t m) {
    M* object = dynamic_cast<M*>(director.mode(m));
    EXPECT_NE(nullptr, object);
    return *object;
  }
  // The scene camera looking from eye toward interest with a 30-degree lens.
  void sceneLooks(const Vec& eye, const Vec& interest) {
    cCamera::buildLookAt(world.engine.mtxView, eye, interest, {0.0f, 0.0f, 0.0f});
    world.engine.setPerspective(30.0f * kDeg, 800.0f / 600.0f, 0.1f, 1000.0f);
  }

  camera_test::SceneTen world;
  race_fakes::FakeCourse course;
  cPathUtil left, right;
  ScriptedDirector director;
  ScriptedCar a, b;
  cRinCamera camera;
};

using Fix = SP::cFixMode;

TEST_F(DirectorMode, FixRowsLifeAndSubModes) {
  Fix& fix = mode<Fix>(SP::kFIX);
  EXPECT_EQ(4u, fix.getSubModeNumber());
  EXPECT_EQ(120, fix.slLife);
  EXPECT_TRUE(near(Fix::defTbl[0].v3Position, fix.v3PositionOffset, 0.0f));
  EXPECT_EQ(480, Fix::initialLife);
  struct Next {
    unsigned long from, to;
  };
  for (const Next n : {Next{0, 3}, Next{1, 2}, Next{2, 0}, Next{3, 1}, Next{7, 3}})
    EXPECT_EQ(n.to, fix.getNextSubMode(n.from)) << n.from;
  fix.setSubMode(1);
  EXPECT_EQ(1u, fix.getSubMode());
  EXPECT_EQ(480, fix.slLife);
  EXPECT_TRUE(near(Fix::defTbl[0].v3Position, fix.v3PositionOffset, 0.0f));

  for (uint32_t seed : {1u, 2u, 3u, 4u, 9u}) {
    _sRandom::initRandMT(seed);
    const uint32_t row = _sRandom::getRandMT_U32() & 3u;
    _sRandom::initRandMT(seed);
    fix.slLife = 0;
    camera.fFovY = 1.0f;
    camera.bUpdateProjection = false;
    fix.update(&camera, false);
    EXPECT_EQ(row, fix.getSubMode()) << seed;
    EXPECT_EQ(480, fix.slLife);
    EXPECT_TRUE(near(Fix::defTbl[row].v3Interest, fix.v3InterestOffset, 0.0f));
    EXPECT_FLOAT_EQ(30.0f * kDeg, camera.fFovY);
    EXPECT_TRUE(camera.bUpdateProjection);
    EXPECT_EQ(Fix::defTbl[row].fRoll, camera.fRoll);
    EXPECT_TRUE(near(Fix::defTbl[row].v3Position, camera.v3Position));  // the car stands at the origin
    // Without a new life the row stays and the life counts down.
    fix.update(&camera, false);
    EXPECT_EQ(479, fix.slLife);
    EXPECT_EQ(row, fix.getSubMode());
  }
}

TEST_F(DirectorMode, FixTrialDrawsItsRowButLeavesTheModeAlone) {
  Fix& fix = mode<Fix>(SP::kFIX);
  fix.slLife = 77;
  _sRandom::initRandMT(12);
  const uint32_t row = _sRandom::getRandMT_U32() & 3u;
  const uint32_t second = _sRandom::getRandMT_U32();
  _sRandom::initRandMT(12);
  bool nearSet = true;
  ASSERT_TRUE(fix.createInitially(2, &camera, nearSet));
  EXPECT_FALSE(nearSet);
  EXPECT_EQ(77, fix.slLife);
  EXPECT_EQ(0u, fix.getSubMode());
  EXPECT_TRUE(near(Fix::defTbl[row].v3Position, camera.v3Position));
  EXPECT_EQ(second, _sRandom::getRandMT_U32());  // one draw, by the copy
}

TEST_F(DirectorMode, FixLinearRisesAQuarterIn100Frames) {
  for (uint32_t seed : {5u, 6u}) {
    SP::cFixLinearMode& linear = mode<SP::cFixLinearMode>(SP::kFIX_LINEAR);
    _sRandom::initRandMT(seed);
    linear.init(&camera);
    const Vec start = camera.v3Position;
    const unsigned long row = linear.getSubMode();
    EXPECT_TRUE(near(Fix::defTbl[row].v3Position, start));  // no rise on the frame of the draw
    for (int i = 0; i < 100; ++i) linear.update(&camera, false);
    Vec expected = Fix::defTbl[row].v3Position;
    expected.y += 0.25f;
    EXPECT_TRUE(near(expected, camera.v3Position, 1e-4f)) << seed;
    Vec interest = Fix::defTbl[row].v3Interest;
    interest.y += 0.25f;
    EXPECT_TRUE(near(interest, camera.v3Interest, 1e-4f)) << seed;
  }
}

TEST_F(DirectorMode, AroundCarTurnsAQuarterIn450Frames) {
  SP::cFixAroundCarMode& around = mode<SP::cFixAroundCarMode>(SP::kFIX_AROUNDCAR);
  EXPECT_TRUE(near(Vec{0.0f, 1.8f, 5.0f}, around.v3PositionOffset, 0.0f));
  around.init(&camera);
  EXPECT_FLOAT_EQ(50.0f * kDeg, camera.fFovY);
  EXPECT_EQ(0.0f, camera.fRoll);
  around.update(&camera, false);
  EXPECT_TRUE(near(Vec{0.0f, 1.5f, 4.0f}, camera.v3Position));
  for (int i = 1; i < 450; ++i) around.update(&camera, false);
  EXPECT_NEAR(kPi / 2.0f, around.fAngle, 1e-4f);
  around.update(&camera, false);
  EXPECT_TRUE(near(Vec{4.0f, 1.5f, 0.0f}, camera.v3Position, 1e-3f));
  // The next shot carries on from the angle the last one left.
  around.init(&camera);
  EXPECT_GT(around.fAngle, kPi / 2.0f);
}

TEST_F(DirectorMode, PathInterestLeansToTheOtherCar) {
  struct Case {
    const char* what;
    int32_t mode;
    bool twoCars;
    int32_t focus;
    float gap;       // the other car this far ahead along +z
    float fraction;  // of the way from the focus car's point to the other's
    float k;         // the points' forward offset
  };
  const Case cases[] = {
      {"front, one car, focus 1: slot 0", SP::kPATH_FRONT_00, false, 1, 8.0f, 0.0f, 1.5f},
      {"front, 20 apart", SP::kPATH_FRONT_00, true, 0, 20.0f, 0.0f, 1.5f},
      {"front, 16 apart", SP::kPATH_FRONT_00, true, 0, 16.0f, 0.0f, 1.5f},
      {"front, 8 apart", SP::kPATH_FRONT_00, true, 0, 8.0f, 0.25f, 1.5f},
      {"front, together", SP::kPATH_FRONT_00, true, 0, 0.0f, 0.5f, 1.5f},
      {"rear, 8 apart", SP::kPATH_REAR_00, true, 0, 8.0f, 0.1f, 2.0f},
      {"rear, 12 apart", SP::kPATH_REAR_00, true, 0, 12.0f, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    placeCar(b, {0.0f, 0.0f, c.gap});
    director.setCars(&a.actor, c.twoCars ? &b.actor : nullptr);
    director.setFocus(c.focus);
    Vec interest{};
    director.mode(c.mode)->createInterest(interest);
    EXPECT_TRUE(near(Vec{0.0f, 0.3f, c.k + c.fraction * c.gap}, interest, 1e-5f)) << c.what;
  }
}

TEST_F(DirectorMode, PathPlacementAndEasing) {
  director.setPathPosition(0, 10.0f);
  SP::cMode* front = director.mode(SP::kPATH_FRONT_00);
  SP::cMode* rear = director.mode(SP::kPATH_REAR_00);
  front->init(&camera);
  EXPECT_TRUE(near(Vec{0.0f, 1.5f, 20.0f + 10.25f}, camera.v3Position, 1e-4f));
  EXPECT_FLOAT_EQ(30.0f * kDeg, camera.fFovY);
  rear->init(&camera);
  EXPECT_TRUE(near(Vec{0.0f, 1.5f, 20.0f - 7.75f}, camera.v3Position, 1e-4f));
  // The eased step: 0.7 of the way across, 0.2 up.
  camera.v3Position = {10.0f, 11.5f, 14.25f};
  rear->update(&camera, false);
  EXPECT_TRUE(near(Vec{3.0f, 9.5f, 12.85f}, camera.v3Position, 1e-4f));
  bool nearSet = true;
  cRinCamera trial;
  EXPECT_TRUE(front->createInitially(0, &trial, nearSet));
  EXPECT_FALSE(nearSet);
}

TEST_F(DirectorMode, PathRollLeansTowardTheCar) {
  camera.v3Position = {0.0f, 0.0f, -10.0f};
  camera.v3Interest = {0.0f, 0.0f, 0.0f};
  camera.fFovY = 30.0f * kDeg;
  const float edge = std::tan(15.0f * kDeg) * (4.0f / 3.0f) * 10.0f;  // X = 1 at this |x|
  struct Case {
    float x;  // the car's world x; the camera's right is -x here
    float roll;
  };
  const Case cases[] = {{0.0f, 0.0f}, {-edge, -20.0f * kDeg}, {-3.0f * edge, -20.0f * kDeg},
                        {edge, 20.0f * kDeg}, {-0.5f * edge, -10.0f * kDeg}};
  for (const Case& c : cases) {
    placeCar(a, {c.x, 0.0f, 0.0f});
    EXPECT_NEAR(c.roll, director.mode(SP::kPATH_FRONT_00)->createRoll(&camera), 1e-4f) << c.x;
  }
  // A car in the camera's plane gives no picture position: no roll.
  placeCar(a, {3.0f, 0.0f, -10.0f});
  EXPECT_EQ(0.0f, director.mode(SP::kPATH_REAR_00)->createRoll(&camera));
}

TEST_F(DirectorMode, EjectSteps) {
  SP::cPathEjectMode& eject = mode<SP::cPathEjectMode>(SP::kPATH_EJECT);
  struct Case {
    float speed;
    std::vector<float> steps;
  };
  const Case cases[] = {{0.0f, {0.015f, 0.030f, 0.045f, 0.060f}}, {100.0f, {1.0f, 1.0f, 1.0f}}};
  for (const Case& c : cases) {
    placeCar(a, {0.0f, 0.0f, 0.0f}, c.speed);
    eject.init(&camera);
    EXPECT_TRUE(near(Vec{0.0f, 0.3f, 64.25f}, eject.v3Target, 1e-4f));
    EXPECT_TRUE(near(Vec{0.0f, 1.8f, 8.25f}, camera.v3Position, 1e-4f));
    EXPECT_FLOAT_EQ(25.0f * kDeg, camera.fFovY);
    for (float step : c.steps) {
      const Vec before = camera.v3Position;
      eject.update(&camera, false);
      EXPECT_NEAR(step, length(sub(camera.v3Position, before)), 1e-5f) << c.speed;
    }
  }
  // Within 10 units the camera closes 5 % of the gap.
  camera.v3Position = {0.0f, 0.3f, 56.25f};
  eject.update(&camera, false);
  EXPECT_NEAR(56.65f, camera.v3Position.z, 1e-4f);
}

TEST_F(DirectorMode, CornerInterestBySideAndItsEasing) {
  struct Case {
    int side;  // -1: no corner
    float x;
  };
  cCornerSegment::CORNER corners[2] = {{0, 20, 80, 50}, {1, 20, 80, 50}};
  for (const Case c : {Case{0, -1.5f}, Case{1, 1.5f}, Case{-1, 0.0f}}) {
    director.setCurrentCorner(c.side < 0 ? nullptr : &corners[c.side]);
    Vec interest{};
    director.mode(SP::kCORNER_FIX_IN)->createInterest(interest);
    EXPECT_TRUE(near(Vec{c.x, 0.3f, 2.0f}, interest)) << c.side;
  }
  director.setCurrentCorner(&corners[1]);
  director.setCornerChanged(false);
  auto& corner = mode<SP::cCornerFixInMode>(SP::kCORNER_FIX_IN);
  struct Ease {
    float gap, factor;
  };
  for (const Ease e : {Ease{55.0f, 0.26f}, Ease{4.0f, 0.16f}, Ease{30.0f, 0.21f}, Ease{200.0f, 0.26f}}) {
    camera.v3Interest = {1.5f + e.gap, 0.3f, 2.0f};
    corner.updateInterest(&camera, false);
    EXPECT_NEAR(1.5f + e.gap * (1.0f - e.factor), camera.v3Interest.x, 1e-3f) << e.gap;
    camera.v3Interest = {1.5f + e.gap, 0.3f, 2.0f};
    corner.updateInterest(&camera, true);  // snap: straight to the target
    EXPECT_NEAR(1.5f, camera.v3Interest.x, 1e-5f);
  }
}

TEST_F(DirectorMode, FixedCornerStandsByCourseAndDirection) {
  struct Case {
    const char* what;
    int course;
    int32_t direction;
    float position;
    int stand;  // 0 apex, 1 start, 2 end
  };
  const Case cases[] = {
      {"course 0: span 60 within 64, apex whatever the car", 0, 1, 30.0f, 0},
      {"course 0 at 70", 0, 1, 70.0f, 0},
      {"course 1 forward at 30", 1, 1, 30.0f, 1},
      {"course 1 forward at 40", 1, 1, 40.0f, 0},
      {"course 1 forward at 70", 1, 1, 70.0f, 2},
      {"course 1 reverse at 70", 1, -1, 70.0f, 2},
      {"course 1 reverse at 40", 1, -1, 40.0f, 0},
      {"course 1 reverse at 30", 1, -1, 30.0f, 1},
  };
  const cCornerSegment::CORNER corner{0, 20, 80, 50};
  const int index[3] = {50, 20, 80};
  for (const Case& c : cases) {
    director.selectCourse(course_names::kCodeName[c.course], c.direction);
    const float a = SP::getCourseDef().fA;
    director.setCurrentCorner(&corner);
    director.setCornerChanged(false);
    SP::cCornerFixInMode in;
    in.setOwner(&director);
    // Placed at the apex first, then the car moves.
    director.setPathPosition(0, 50.0f);
    in.updatePosition(&camera, true);
    EXPECT_TRUE(in.isChanged());
    director.setPathPosition(0, c.position);
    in.updatePosition(&camera, false);
    // The inside of a left-hand corner is the left edge: a units in from x = -5, 1.8 up.
    const Vec expected{-5.0f + a, 1.8f, 2.0f * static_cast<float>(index[c.stand])};
    EXPECT_TRUE(near(expected, camera.v3Position, 1e-4f)) << c.what;
  }
  // The outside camera stands on the other edge.
  director.selectCourse(course_names::kCodeName[3], 1);
  director.setPathPosition(0, 50.0f);
  SP::cCornerFixOutMode out;
  out.setOwner(&director);
  out.updatePosition(&camera, true);
  EXPECT_TRUE(near(Vec{5.0f - 2.0f, 1.8f + 0.25f, 100.0f}, camera.v3Position, 1e-4f));
  // Without a corner nothing moves, and the trial fails.
  director.setCurrentCorner(nullptr);
  camera.v3Position = {1.0f, 2.0f, 3.0f};
  out.updatePosition(&camera, true);
  EXPECT_TRUE(near(Vec{1.0f, 2.0f, 3.0f}, camera.v3Position, 0.0f));
  bool nearSet = false;
  EXPECT_FALSE(out.createInitially(0, &camera, nearSet));
}

TEST_F(DirectorMode, CourseWithoutAnEntryUsesTheEndValuesAndTheLastRows) {
  director.selectCourse("Nowhere", 1);
  EXPECT_EQ(1.5f, SP::getCourseDef().fA);
  EXPECT_EQ(40, SP::cCornerFixBaseMode::getParam().slShort);
  EXPECT_EQ(56, SP::cCornerFixBaseMode::getParam().slLong);
  struct Row {
    int course;
    int32_t s, l;
  };
  for (const Row r : {Row{0, 64, 96}, Row{1, 32, 48}, Row{3, 32, 48}, Row{4, 28, 48}, Row{7, 40, 56}}) {
    director.selectCourse(course_names::kCodeName[r.course], 1);
    EXPECT_EQ(r.s, SP::cCornerFixBaseMode::getParam().slShort) << r.course;
    EXPECT_EQ(r.l, SP::cCornerFixBaseMode::getParam().slLong) << r.course;
  }
}

TEST_F(DirectorMode, InToOutOver120Frames) {
  director.selectCourse(course_names::kCodeName[0], 1);
  const cCornerSegment::CORNER corner{0, 20, 80, 50};
  director.setCurrentCorner(&corner);
  director.setCornerChanged(false);
  SP::cCornerIn2OutMode& mode = this->mode<SP::cCornerIn2OutMode>(SP::kCORNER_IN2OUT);
  director.setPathPosition(0, 40.0f);
  mode.updatePosition(&camera, true);
  const Vec in{-3.0f, 1.8f, 100.0f}, out{3.0f, 5.0f, 100.0f};
  EXPECT_TRUE(near(in, camera.v3Position, 1e-4f));
  mode.updatePosition(&camera, false);
  EXPECT_TRUE(near(in, camera.v3Position, 1e-4f));  // still before the apex
  director.setPathPosition(0, 50.0f);
  mode.updatePosition(&camera, false);
  EXPECT_NEAR(-3.0f + 6.0f / 120.0f, camera.v3Position.x, 1e-4f);  // moving from the first frame at the apex
  for (int i = 1; i < 119; ++i) mode.updatePosition(&camera, false);
  EXPECT_LT(camera.v3Position.x, 3.0f - 1e-3f);
  mode.updatePosition(&camera, false);
  EXPECT_TRUE(near(out, camera.v3Position, 1e-4f));
  mode.updatePosition(&camera, false);
  EXPECT_TRUE(near(out, camera.v3Position, 1e-4f));
  director.setPathPosition(0, 45.0f);
  mode.updatePosition(&camera, false);
  EXPECT_TRUE(near(in, camera.v3Position, 1e-4f));
}

TEST_F(DirectorMode, OnPathRunsAheadOfTheCarAndStops) {
  director.selectCourse(course_names::kCodeName[0], 1);
  struct Case {
    int32_t direction;
    float position, speed, pathPosition;
  };
  const Case cases[] = {
      {1, 90.0f, 100.0f, 108.0f},   {1, 140.0f, 100.0f, 152.0f}, {1, 60.0f, 100.0f, 100.0f},
      {1, 90.0f, 0.0f, 100.0f},     {1, 95.0f, 0.0f, 105.0f},    {-1, 170.0f, 100.0f, 152.0f},
      {-1, 120.0f, 100.0f, 108.0f}, {-1, 200.0f, 100.0f, 160.0f},
  };
  const cCornerSegment::CORNER corner{0, 100, 160, 130};
  for (const Case& c : cases) {
    director.selectCourse(course_names::kCodeName[0], c.direction);
    director.setCurrentCorner(&corner);
    director.setCornerChanged(false);
    placeCar(a, {0.0f, 0.0f, 0.0f}, c.speed);
    SP::cCornerOnPathMode onPath;
    onPath.setOwner(&director);
    onPath.initPath(&corner);
    director.setPathPosition(0, c.position);
    onPath.updatePosition(&camera, false);
    EXPECT_FLOAT_EQ(c.pathPosition, onPath.fPathPosition) << c.direction << " " << c.position << " " << c.speed;
    EXPECT_TRUE(onPath.isChanged());  // fresh: the camera jumps
    EXPECT_FALSE(onPath.bFresh);
    // On the chosen edge, 2 units in, 1.3 up.
    EXPECT_NEAR(2.0f * c.pathPosition, camera.v3Position.z, 1e-3f);
    EXPECT_NEAR(3.0f, std::fabs(camera.v3Position.x), 1e-4f);
    EXPECT_NEAR(1.3f, camera.v3Position.y, 1e-4f);
  }
  // Without a corner the first side is the left path from the car's place.
  SP::cCornerOnPathMode bare;
  bare.setOwner(&director);
  director.setPathPosition(0, 33.0f);
  bare.initPath(nullptr);
  EXPECT_EQ(&left, bare.pCameraPath);
  EXPECT_EQ(33.0f, bare.fPathPosition);
}

TEST_F(DirectorMode, SphereFitStaysWithinOneAnd170Degrees) {
  sceneLooks({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
  const SP::cMode* mode = director.mode(SP::kPATH_EJECT);
  // A unit sphere 10 ahead: its rim is seen at atan(1 / 10) from the axis.
  EXPECT_NEAR(2.0f * std::atan(0.1f), mode->getSphereFitFov({0.0f, 0.0f, -10.0f}, 1.0f), 1e-4f);
  EXPECT_NEAR(1.0f * kDeg, mode->getSphereFitFov({0.0f, 0.0f, -1000.0f}, 0.001f), 1e-6f);
  EXPECT_NEAR(170.0f * kDeg, mode->getSphereFitFov({0.0f, 0.0f, -1.0f}, 100.0f), 1e-5f);
  EXPECT_NEAR(170.0f * kDeg, mode->getSphereFitFov({0.0f, 0.0f, 0.0f}, 1.0f), 1e-5f);
  // The eject and corner lenses never open wider than 30 degrees.
  placeCar(a, {0.0f, 0.0f, -3.0f});
  EXPECT_FLOAT_EQ(30.0f * kDeg, mode->createFovY());
  placeCar(a, {0.0f, 0.0f, -100.0f});
  EXPECT_NEAR(2.0f * std::atan(0.025f), director.mode(SP::kCORNER_ONPATH)->createFovY(), 1e-4f);
}

TEST_F(DirectorMode, CornerRollFollowsTheHeadingInThePicture) {
  const cCornerSegment::CORNER corner{0, 20, 80, 50};
  director.setCurrentCorner(&corner);
  SP::cMode* mode = director.mode(SP::kCORNER_FIX_OUT);
  camera.v3Position = {0.0f, 0.0f, -10.0f};
  camera.v3Interest = {0.0f, 0.0f, 0.0f};
  camera.cCamera::update(false);
  camera.fRoll = 0.125f;
  // The car's forward axis seen through the view: straight away from the camera it gives no
  // direction on the picture, so the roll stays; turned to the side it is held at 20 degrees.
  placeCar(a, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(0.125f, mode->createRoll(&camera));
  a.actor.carState.matrix.m[0][2] = 1.0f;
  a.actor.carState.matrix.m[2][2] = 0.0f;
  EXPECT_NEAR(20.0f * kDeg, std::fabs(mode->createRoll(&camera)), 1e-5f);
}

TEST_F(DirectorMode, ManualNearestEndAndFlags) {
  DirectorWorld disk(1000, course_names::kCodeName[0], {}, {{950.0f, 100.0f, 0u}, {300.0f, 20.0f, 1u}});
  ScriptedDirector d;
  ScriptedCar car(0);
  car.placeAt(disk.course.path, 10.0f);
  d.initialize(&disk.course, &car.actor, nullptr, "replay_cam", 0);
  SP::cManualMode& manual = d.getManualMode();
  ASSERT_EQ(2u, manual.getExecutor()->getCameraCount());
  struct Case {
    float position, count, nearest;
  };
  const Case cases[] = {
      {40.0f, 1000.0f, 50.0f},    // 950 + 100 reduced to 50
      {960.0f, 1000.0f, 950.0f},  // the start
      {310.0f, 1000.0f, 300.0f},  // ties go to the start
      {322.0f, 1000.0f, 320.0f},
      {40.0f, 0.0f, 300.0f},       // no count: nothing reduced
      {40.0f, 500.0f, 50.0f},      // 950 reduced once (450), its end 550 to 50
      {1e30f, 1000.0f, 950.0f},    // far away: still one of the ends, no endless loop
      {40.0f, NAN, 300.0f},        // a count that is not a number reduces nothing
      {40.0f, INFINITY, 300.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.nearest, manual.getNearestEnd(c.position, c.count)) << c.position;
  bool nearSet = true;
  EXPECT_FALSE(manual.createInitially(0, &d, nearSet));
  EXPECT_FALSE(manual.isNearFix());  // no current track yet
  d.setPathPosition(0, 305.0f);
  car.placeAt(disk.course.path, 305.0f);
  EXPECT_TRUE(manual.execute());
  EXPECT_TRUE(manual.isNearFix());  // that track brings its own near clip
  d.setPathPosition(0, 100.0f);
  EXPECT_FALSE(manual.execute());
  // A set handed over from memory is shared: the mode's release leaves the giver's reference.
  LibRepCam::cExecutor* given = manual.getExecutor();
  given->link();
  manual.destroy();
  manual.destroy();
  EXPECT_EQ(-1.0f, manual.getNearestEnd(1.0f, 100.0f));
  EXPECT_FALSE(manual.execute());
  manual.setExecutor(given);
  given->unlink();
  EXPECT_FLOAT_EQ(50.0f, manual.getNearestEnd(40.0f, 1000.0f));
  manual.setExecutor(nullptr);
  EXPECT_EQ(nullptr, manual.getExecutor());
}

}  // namespace
