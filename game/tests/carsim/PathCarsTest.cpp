// The path cars on the data tree's circuit and on small record paths of their own: standing on
// a sloped road with its pitch, facing lower indices on a reverse course, the wrap on closed and
// open paths, the debug buttons, the same race time twice, the other car's start, ramp, bend
// and roll-out, its speed slider with and without a debugger, and courses without a usable
// path.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/carmodel/CarState.h"
#include "game/carsim/PathCars.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/input/Ui.h"
#include "game/tests/carsim/GhostFixture.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "game/util/PathUtil.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

namespace ghost_test {
namespace {

// Publishes itself as the cUi instance for as long as it lives and clears the pointer when
// destroyed, so two of them must not overlap in a test. Tests write ulSts directly to hold
// buttons; getKey reports nothing pressed and centred controls.
class HeldButtons : public cUi {
public:
  HeldButtons() { pInstance = this; }
  ~HeldButtons() override { pInstance = nullptr; }

protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0, accel = brake = 0, steer = 0;
  }
};

// All cars bound in one test write the same state_, so an expectation on state_ speaks of
// whichever car ticked last.
class PathCars : public CircuitCourseFixture {
protected:
  void SetUp() override {
    CircuitCourseFixture::SetUp();
    course_.create(0, false);
  }
  // Binds a car to the circuit (or to a course of the given record path, without a road).
  void bind(cCarProgram& car, cCourse& course) {
    // Must run before init, which reads the course's path. The car keeps plain pointers to slot_
    // and the course, so a course declared in a test has to stand before its car and so be
    // destroyed after it.
    car.ppCarState = &slot_;
    car.pCourse = &course;
    car.pCarSpec = &spec_;
  }
  // Replaces the course's record path with one loaded from the given points. An empty list may
  // fail to load without failing the test, which leaves a path object with no points for the
  // courses that need one.
  static void usePath(cCourse& course, const std::vector<coursewriter::PathPoint>& points, uint32_t id = 0) {
    course.ulID = id;
    delete course.pRecordPath;
    course.pRecordPath = new cPathUtil;
    const coursewriter::Bytes bytes = coursewriter::pointPath(points);
    ASSERT_TRUE(course.pRecordPath->loadFromMemory(bytes.data(), bytes.size()) || points.empty());
  }
  // A straight open path along +z, 2 m a point.
  static std::vector<coursewriter::PathPoint> line(int n) {
    std::vector<coursewriter::PathPoint> p;
    for (int i = 0; i < n; ++i) p.push_back({0.0f, 0.0f, 2.0f * static_cast<float>(i), 0.0f});
    return p;
  }

  cCourse course_;
  cCarSpec spec_;
  cCarState state_;
  cCarState* slot_ = &state_;
};

TEST_F(PathCars, StandingOnASlopedRoad) {
  // A record point on the slope of the second straight.
  const auto& rec = circuit.record;
  int32_t k = -1;
  // Takes the first step that rises more than 5 cm; the test on k ends the search. The bounds keep
  // two points on either side of the step, away from the ends of the record.
  for (int32_t i = 2; i + 2 < static_cast<int32_t>(rec.size()) && k < 0; ++i) {
    if (rec[static_cast<size_t>(i + 1)].y - rec[static_cast<size_t>(i)].y > 0.05f) k = i;
  }
  ASSERT_GE(k, 0);
  cPathPointCar car;
  bind(car, course_);
  car.init(0);
  EXPECT_EQ(car.slKind, cCarProgram::kKIND_PATH_POINT);
  EXPECT_EQ(car._nPointNum, static_cast<int32_t>(rec.size()));
  // Half-way between points k and k + 1, so slope and heading can both be worked out from the
  // straight line joining a and b.
  car.setPathPoint(static_cast<float>(k) + 0.5f);
  car.tick(16);
  const cCrsColliResult& road = state_.collision[0];
  ASSERT_TRUE(road.bHit);
  EXPECT_NEAR(state_.position.y, road.v3Point.y + 0.3f, 1e-3f) << "0.3 above the road";
  const auto& a = rec[static_cast<size_t>(k)];
  const auto& b = rec[static_cast<size_t>(k + 1)];
  const float slope = std::atan2(b.y - a.y, std::hypot(b.x - a.x, b.z - a.z));
  // Only the size of the pitch is compared; its sign is left open.
  EXPECT_NEAR(std::fabs(state_.rotation.x), slope, 0.03f) << "pitched with the road";
  EXPECT_NEAR(state_.rotation.z, 0.0f, 0.03f) << "no roll across a road that is level sideways";
  EXPECT_NEAR(state_.rotation.y, std::atan2(b.x - a.x, b.z - a.z), 0.05f) << "turned along the path";
  EXPECT_FLOAT_EQ(state_.tireSmoke[2], 1.0f);
  EXPECT_GT(state_.speed, 0.0f) << "moved from where the actor put it";
}

TEST_F(PathCars, AReverseCourseFacesLowerIndices) {
  cCourse reverse;
  // Both courses hold the same record points. With bit 28 set in the id, the car at point 40 must
  // look towards 39 instead of 41.
  usePath(reverse, circuit.record, 1u << 28);
  for (bool back : {false, true}) {
    cPathPointCar car;
    bind(car, back ? reverse : course_);
    if (!back) course_.ulID = 0;
    car.init(0);
    car.setPathPoint(40.0f);
    car.tick(16);
    const auto& here = circuit.record[40];
    const auto& next = circuit.record[back ? 39 : 41];
    EXPECT_NEAR(state_.rotation.y, std::atan2(next.x - here.x, next.z - here.z), 0.05f) << back;
  }
}

TEST_F(PathCars, TheWrapOfClosedAndOpenPaths) {
  struct Case {
    float pos;
    bool closed;
    float wrapped;
  };
  // With 100 points the limit is n - 3 = 97. A closed path subtracts n from 97 upwards (97.5 gives
  // -2.5) and adds n below -3 (-3.5 gives 96.5), while -3 itself stays. An open path jumps to 0
  // from 97 upwards and to 97 from 0 downwards, dropping the fraction.
  const int32_t n = 100;
  for (const Case& c : {Case{97.0f, true, -3.0f}, Case{97.5f, true, -2.5f}, Case{96.9f, true, 96.9f},
                        Case{-3.5f, true, 96.5f}, Case{-3.0f, true, -3.0f}, Case{97.0f, false, 0.0f},
                        Case{0.0f, false, 97.0f}, Case{-0.5f, false, 97.0f}, Case{0.1f, false, 0.1f}}) {
    EXPECT_FLOAT_EQ(cPathCarBase::wrap(c.pos, n, c.closed), c.wrapped) << c.pos << (c.closed ? " closed" : " open");
  }
  // The test car passing n - 3 on the closed circuit continues near -3.
  HeldButtons ui;
  cPathTraceCarTest car;
  bind(car, course_);
  car.init(0);
  EXPECT_EQ(car.slKind, cCarProgram::kKIND_PATH_TRACE_TEST);
  const float last = static_cast<float>(car._nPointNum - 3);
  // 10 points a second for 50 ms is 0.5, which takes the car to n - 3 + 0.3; less n that is -2.7,
  // so the overshoot survives the wrap on a closed path.
  car._fPathPos = last - 0.2f;
  car._fPathSpeed = 10.0f;
  car.tick(50);  // half a point on
  EXPECT_NEAR(car._fPathPos, -2.7f, 1e-4f);
  // On an open path it starts again at 0.
  cCourse open;
  usePath(open, line(30));
  cPathTraceCarTest openCar;
  bind(openCar, open);
  openCar.init(0);
  // Of 30 points the limit is 27. 26.8 + 0.5 = 27.3 passes it, and the open path restarts at
  // exactly 0, without the 0.3 left over.
  openCar._fPathPos = 26.8f;
  openCar._fPathSpeed = 10.0f;
  openCar.tick(50);
  EXPECT_FLOAT_EQ(openCar._fPathPos, 0.0f);
  EXPECT_NEAR(state_.position.z, 0.0f, 1e-4f);
}

TEST_F(PathCars, TheDebugButtonsAndTheYawOffset) {
  HeldButtons ui;
  cCourse open;
  usePath(open, line(40));
  cPathTraceCar car;
  bind(car, open);
  car.init(0);
  EXPECT_EQ(car.slKind, cCarProgram::kKIND_PATH_TRACE);
  ui.ulSts = cPathCarBase::kBTN_FASTER;
  // Five ticks, 100 ms apart, add 0.1 each; the one slower tick that follows takes 0.1 off again.
  for (int i = 1; i <= 5; ++i) car.tick(static_cast<unsigned long>(100 * i));
  EXPECT_NEAR(car._fPathSpeed, 0.5f, 1e-5f);
  ui.ulSts = cPathCarBase::kBTN_SLOWER;
  car.tick(600);
  EXPECT_NEAR(car._fPathSpeed, 0.4f, 1e-5f);
  ui.ulSts = cPathCarBase::kBTN_FASTER | cPathCarBase::kBTN_HALT;
  car.tick(700);
  EXPECT_FLOAT_EQ(car._fPathSpeed, 0.0f) << "halt is tested last";

  cPathTraceCarTest test;
  bind(test, open);
  test.init(0);
  test._fPathPos = 10.0f;
  ui.ulSts = cPathCarBase::kBTN_YAW_LEFT;
  // The race time stands still here, yet the offset grows by 0.01 each tick: it counts ticks, not
  // time. 150 ticks would reach 1.5 without the limit.
  for (int i = 0; i < 150; ++i) test.tick(1000);
  EXPECT_FLOAT_EQ(test._fYawOffset, 1.0f) << "held at 1";
  EXPECT_NEAR(state_.rotation.y, 1.0f, 1e-5f) << "the path's yaw (0 along +z) plus the offset";
  ui.ulSts = 0;
  // With no button held the offset shrinks by the same 0.01 a tick: 30 ticks take 1.0 to 0.7, and
  // the next 100 would reach -0.3 if it were not stopped at 0.
  for (int i = 0; i < 30; ++i) test.tick(1000);
  EXPECT_NEAR(test._fYawOffset, 0.7f, 1e-4f) << "back towards 0";
  for (int i = 0; i < 100; ++i) test.tick(1000);
  EXPECT_FLOAT_EQ(test._fYawOffset, 0.0f) << "never past 0";
  ui.ulSts = cPathCarBase::kBTN_YAW_RIGHT;
  test.tick(1000);
  EXPECT_NEAR(test._fYawOffset, -0.01f, 1e-6f);
}

TEST_F(PathCars, TheSameRaceTimeTwiceMovesNothing) {
  cCourse open;
  usePath(open, line(40));
  cPathTraceCar car;
  bind(car, open);
  car.init(0);
  car._fPathPos = 5.0f;
  car._fPathSpeed = 2.0f;  // 4 m/s
  car.tick(1000);
  // The first tick may already have turned the wheels, so the check below uses the difference:
  // 14.4 x 3.6 x 0.5 / 1.8 = 14.4.
  const float spun = state_.tireRotation[0];
  car.tick(1500);
  const float z = state_.position.z;
  const float speed = state_.speed;
  EXPECT_NEAR(speed, 4.0f * 3.6f, 1e-3f);
  const float spin = state_.tireRotation[0];
  EXPECT_NEAR(spin - spun, speed * 3.6f * 0.5f / 1.8f, 1e-3f) << "the wheels turn with the move";
  // The same time again makes dt 0, where distance over time has no value, so the tick has to keep
  // the last speed instead of working out a new one.
  car.tick(1500);
  EXPECT_FLOAT_EQ(state_.position.z, z);
  EXPECT_FLOAT_EQ(state_.speed, speed) << "the speed stays as it was";
  EXPECT_FLOAT_EQ(state_.tireRotation[0], spin);
}

TEST_F(PathCars, TheOtherCarStartsRampsAndRollsOut) {
  cCourse open;
  usePath(open, line(400));
  cPathOtherCar car;
  bind(car, open);
  // Set before init, which searches the path for the point nearest to this position: 20.4 m at 2 m
  // a point is 10.2.
  state_.position = {0.0f, 0.0f, 20.4f};
  car.init(100);
  EXPECT_EQ(car.slKind, cCarProgram::kKIND_PATH);
  EXPECT_NEAR(car._fPathPos, 10.2f, 1e-4f) << "the fractional point nearest to the car";
  EXPECT_FLOAT_EQ(car._fStepLength, 2.0f);
  EXPECT_FLOAT_EQ(car._fTargetSpeed, 100.0f);
  car.tick(1000);
  EXPECT_NEAR(car._fPathPos, 10.2f, 1e-4f) << "stands until the race starts";
  EXPECT_FLOAT_EQ(state_.brake, 1.0f);
  // Condition 4 starts the ramp at the last tick's time, 1000, and full speed comes 5000 ms later.
  // At 3500 the share is 2500 / 5000 = 0.5, or 13.89 m/s of 27.78.
  car.changeCondition(4);
  EXPECT_EQ(car._nFullSpeedTime, 6000);
  car.tick(3500);  // half-way up the ramp
  EXPECT_NEAR(car._fSpeed, 0.5f * 100.0f / 3.6f, 1e-4f);
  EXPECT_FLOAT_EQ(state_.brake, 0.0f) << "straight on";
  const float before = car._fPathPos;
  car.tick(6500);
  EXPECT_NEAR(car._fSpeed, 100.0f / 3.6f, 1e-4f);
  // The speed reached at this tick counts for the whole 3 s, with no averaging over the ramp:
  // 27.78 / 2 x 3 = 41.67 points.
  EXPECT_NEAR(car._fPathPos - before, 100.0f / 3.6f / 2.0f * 3.0f, 1e-3f) << "speed / step length x dt";
  car.changeCondition(5);
  car.tick(6516);
  EXPECT_NEAR(car._fSpeed, 100.0f / 3.6f * 0.94f, 1e-4f);
  // Multiplying by 0.94 alone would still leave about 0.0001 m/s after 200 ticks, so the exact 0
  // below also needs the car to cut a tiny speed off.
  for (int i = 0; i < 200; ++i) car.tick(static_cast<unsigned long>(6516 + 16 * i));
  EXPECT_FLOAT_EQ(car._fSpeed, 0.0f) << "rolled to a stop";
  car._fTargetSpeed = 50.0f;
  // customUpdate copies the slider's value into the target, so a value written straight to
  // _fTargetSpeed lasts only until the next call.
  car.customUpdate();
  EXPECT_FLOAT_EQ(car._fTargetSpeed, 100.0f) << "the slider holds the target";
}

// The other car's tab and slider: built either way, on the debugger's top control only when
// there is a debugger; the slider sets the target speed the car runs at; the car frees both.
TEST_F(PathCars, TheOtherCarsSpeedSlider) {
  cCourse open;
  usePath(open, line(400));
  for (const bool debugged : {false, true}) {
    SCOPED_TRACE(debugged ? "with a debugger" : "without a debugger");
    // Declared before the car so that it outlives it: the tab is taken off the debugger's top
    // control while the car is being destroyed.
    std::unique_ptr<debugger_fake::DebuggedRenderer> published;
    if (debugged) published = std::make_unique<debugger_fake::DebuggedRenderer>();
    auto car = std::make_unique<cPathOtherCar>();
    bind(*car, open);
    // Needed before init, which puts the index into the tab's name and its height on the screen: 2
    // x 128 + 160 = 416.
    car->slActorIndex = 2;
    state_.position = {0.0f, 0.0f, 20.0f};
    car->init(0);
    ASSERT_NE(car->_pTab, nullptr);
    ASSERT_NE(car->_pSlider, nullptr);
    EXPECT_EQ(car->_pTab->getName(), "path other car 2");
    EXPECT_FLOAT_EQ(car->_pTab->getPosition().x, 8.0f);
    EXPECT_FLOAT_EQ(car->_pTab->getPosition().y, 2.0f * 128.0f + 160.0f);
    EXPECT_FLOAT_EQ(car->_pTab->getSize().x, 320.0f);
    EXPECT_FLOAT_EQ(car->_pTab->getSize().y, 64.0f);
    ASSERT_EQ(car->_pTab->getChildNumber(), 1u);
    iUIControl* page = car->_pTab->getChild(0);
    EXPECT_EQ(page->getType(), "NullUI");
    EXPECT_EQ(page->getName(), "path other car");
    ASSERT_EQ(page->getChildNumber(), 1u);
    EXPECT_EQ(page->getChild(0), car->_pSlider);
    EXPECT_EQ(car->_pSlider->getText(), "OtherCar Speed(km/h)");
    EXPECT_FLOAT_EQ(car->_pSlider->getPosition().x, 8.0f);
    EXPECT_FLOAT_EQ(car->_pSlider->getPosition().y, 32.0f);
    EXPECT_FLOAT_EQ(car->_pSlider->getSize().x, 304.0f);
    EXPECT_FLOAT_EQ(car->_pSlider->getSize().y, 12.0f);
    float lo = -1.0f, hi = -1.0f;
    car->_pSlider->getRange(lo, hi);
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_FLOAT_EQ(hi, 256.0f);
    EXPECT_FLOAT_EQ(car->_pSlider->getValue(), 100.0f) << "at the target speed";
    if (debugged) {
      iUIControl& top = published->debugger.top;
      // The top control already holds the debugger's own tabs as child 0, so the car's tab comes
      // second.
      ASSERT_EQ(top.getChildNumber(), 2u);
      EXPECT_EQ(top.getChild(1), car->_pTab);
      EXPECT_EQ(car->_pTab->getParent(), &top);
    } else {
      EXPECT_EQ(car->_pTab->getParent(), nullptr) << "nowhere to show it";
    }

    car->_pSlider->setValue(180.0f);
    car->customUpdate();
    EXPECT_FLOAT_EQ(car->_fTargetSpeed, 180.0f);
    car->changeCondition(4);
    // Past the end of the ramp at 5000, so the target applies in full: 180 km/h is 50 m/s.
    car->tick(6000);
    car->customUpdate();
    car->tick(6016);
    EXPECT_NEAR(car->_fSpeed, 180.0f / 3.6f, 1e-3f) << "the car runs at the slider's speed";

    car.reset();  // the tab, page and slider go with it (the sanitizer build checks the frees)
    if (debugged) {
      ASSERT_EQ(published->debugger.top.getChildNumber(), 1u) << "the tab left the top control";
      EXPECT_EQ(published->debugger.top.getChild(0), &published->debugger.tabs);
    }
  }
}

TEST_F(PathCars, ANinetyDegreeBendQuartersTheSpeed) {
  // Points 0 to 10 run along z and 11 to 20 along x, which puts the corner at index 10.
  std::vector<coursewriter::PathPoint> bend = line(11);  // up to z = 20
  for (int i = 1; i <= 10; ++i) bend.push_back({2.0f * static_cast<float>(i), 0.0f, 20.0f, 0.0f});
  cCourse course;
  usePath(course, bend);
  cPathOtherCar car;
  bind(car, course);
  state_.position = {0.0f, 0.0f, 18.0f};  // point 9: one step before the corner
  car.init(0);
  ASSERT_FLOAT_EQ(car._fPathPos, 9.0f);
  car.changeCondition(4);
  car.tick(10000);  // full speed, but the bend factor of the start is 1; dt = 10 s moves it
  car._fPathPos = 9.0f;
  car.tick(10000);  // dt 0: it stays at 9 and finds the bend
  EXPECT_FLOAT_EQ(car._fBendFactor, 0.25f);
  EXPECT_FLOAT_EQ(state_.brake, 1.0f);
  // The tick before only found the bend; this one shows the factor acting on the speed, 27.78 x
  // 0.25 = 6.94 m/s.
  car.tick(10000);
  EXPECT_NEAR(car._fSpeed, 100.0f / 3.6f * 0.25f, 1e-4f) << "a quarter of the speed";
  EXPECT_FLOAT_EQ(state_.brake, 1.0f) << "with the brake on";
}

TEST_F(PathCars, CoursesWithoutAUsablePath) {
  cCourse none;
  none.ulID = 0;
  cCourse empty;
  usePath(empty, {});
  std::vector<coursewriter::PathPoint> still(5, coursewriter::PathPoint{1.0f, 0.0f, 1.0f, 0.0f});
  cCourse stuck;
  usePath(stuck, still);
  // One course was never given a path and the other has a path without points; each kind of car
  // must cope with both.
  for (cCourse* course : {&none, &empty}) {
    state_.position = {3.0f, 4.0f, 5.0f};
    cPathTraceCar trace;
    bind(trace, *course);
    trace._fPathSpeed = 5.0f;
    trace.init(0);
    trace.tick(1000);
    cPathPointCar point;
    bind(point, *course);
    point.init(0);
    point.tick(1000);
    cPathTraceCarTest test;
    bind(test, *course);
    test.init(0);
    test.tick(1000);
    cPathOtherCar other;
    bind(other, *course);
    other.init(0);
    // Started and ticked beyond the ramp, the car would be driving by now, so an unchanged
    // position is due to the path and not to waiting for the start.
    other.changeCondition(4);
    other.tick(9000);
    EXPECT_FLOAT_EQ(state_.position.x, 3.0f) << "left where the actor put it";
    EXPECT_FLOAT_EQ(state_.position.z, 5.0f);
  }
  // A path whose points coincide: a step length of 0 moves nothing.
  cPathOtherCar other;
  bind(other, stuck);
  other.init(0);
  EXPECT_FLOAT_EQ(other._fStepLength, 0.0f);
  const float pos = other._fPathPos;
  other.changeCondition(4);
  // Advancing divides the speed by the step length, which is 0 here; an unguarded division would
  // turn the path position, and then the car's, into infinity or NaN.
  other.tick(9000);
  EXPECT_FLOAT_EQ(other._fPathPos, pos);
  EXPECT_TRUE(std::isfinite(state_.position.x));
}

}  // namespace
}  // namespace ghost_test
