// The developers' cameras fed with synthetic key and mouse events through the engine's input
// service: the path camera, the mouse-steered and multi-view cameras, the viewer and orbit
// cameras, and the recorded camera clip.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/Interface.h"
#include "game/camera/CameraMath.h"
#include "game/camera/PathCamera.h"
#include "game/camera/ViewerCamera.h"
#include "game/camera/XsiCamera.h"
#include "game/devviewers/AdvCameraClip.h"
#include "game/tests/camera/CameraFixtures.h"
#include "game/tests/camera/CarFixtures.h"
#include "game/util/ActionParam.h"
#include "game/util/LittleEndian.h"

namespace {

using camera_test::near;
using camera_test::pose;
using camera_test::sameMatrix;
using camera_test::Vec;
using namespace camera_math;

constexpr float kPi = 3.1415927f;

// Key and mouse events as the X event loop hands them on, one engine frame at a time.
class Input {
public:
  // The input service is static, so state left by an earlier test would leak in. Placing the
  // pointer at the start position and running one frame makes the first frame() measure its
  // movement from there.
  Input() {
    _sInterface::resetForTest();
    _sInterface::onMouseMove(x_, y_);
    _sInterface::execute();
  }
  ~Input() { _sInterface::resetForTest(); }
  void key(unsigned long keysym, bool down) {
    // X keycodes start at 8, so the low byte of the keysym plus 8 gives a plausible code: B (0x42)
    // becomes 74. Keysyms sharing a low byte share a code: Home (0xff50) and P (0x50) both give
    // 88, so a test should not hold both at once.
    const unsigned int code = static_cast<unsigned int>(keysym & 0xff) + 8;
    if (down) {
      _sInterface::onKeyPress(code, keysym);
    } else {
      _sInterface::onKeyRelease(code, keysym);
    }
  }
  // 1 left, 2 middle, 3 right.
  void button(unsigned int b, bool down) { _sInterface::onMouseButton(b, down); }
  // The pointer moved by (dx, dy) and the wheel by steps (up positive) since the last frame.
  void frame(int dx = 0, int dy = 0, int wheel = 0) {
    // The service receives absolute pointer positions, so the moves are added up here and a test
    // passes only the difference.
    x_ += dx;
    y_ += dy;
    _sInterface::onMouseMove(x_, y_);
    // X reports the wheel as buttons 4 (up) and 5 (down), one press a step. With a negative count
    // the first loop does not run and the second does, and the other way round.
    for (int i = 0; i < wheel; ++i) _sInterface::onMouseButton(4, true);
    for (int i = 0; i < -wheel; ++i) _sInterface::onMouseButton(5, true);
    // Runs last, so that keys, buttons and movement queued since the previous call all count for
    // this one frame. A key() or button() with no frame() after it is not yet seen by a camera's
    // update.
    _sInterface::execute();
  }

private:
  int x_ = 400, y_ = 300;
};

// ---- Path camera -----------------------------------------------------------------------------

class DevCameraPath : public clock_test::ClockFixture {
protected:
  void SetUp() override {
    ClockFixture::SetUp();
    // Ten points 10 apart along z, so path position p lies at z = 10p and the last point is number
    // 9.
    std::vector<coursewriter::PathPoint> points;
    for (int i = 0; i < 10; ++i) points.push_back({0, 0, 10.0f * static_cast<float>(i), 0});
    path_ = files_.writePath(points);
  }
  camera_test::RoadFiles files_;
  std::string path_;
};

// Covers how the position advances by speed times elapsed seconds and what happens at either end
// of the path.
TEST_F(DevCameraPath, SpeedAndWrapOfThePathPosition) {
  Input input;
  cPathCamera cam(path_.c_str());
  EXPECT_EQ(cam.slKind, 0);
  EXPECT_EQ(cam.fSpeed, 1.0f);
  struct Case {
    const char* what;
    float start, speed;
    uint32_t ms;
    float expected;
  };
  // The wrap goes by the truncated integer part, not the floor. 9.5 + 0.6 = 10.1 lies past point 9
  // and restarts at 0. 0 - 1.2 truncates to -1 and goes to 9, while 0 - 0.4 truncates to 0 and is
  // left slightly negative.
  const Case cases[] = {
      {"a point a second", 2.0f, 1.0f, 1000, 3.0f},
      {"past the last point: back to 0", 9.5f, 1.0f, 600, 0.0f},
      {"below 0 by a whole point: the last point", 0.0f, -1.0f, 1200, 9.0f},
      {"-0.4 has the integer part 0 and stays", 0.0f, -1.0f, 400, -0.4f},
  };
  for (const Case& k : cases) {
    cam.fPathPosition = k.start;
    cam.fSpeed = k.speed;
    // Two different frames: the fixture's advances the clock that scales the speed, the input's
    // latches keys and mouse. Both come before the update that uses them.
    frame(k.ms);
    input.frame();
    cam.update(false);
    EXPECT_NEAR(cam.fPathPosition, k.expected, 1e-4f) << k.what;
  }
  // The eye rides 1 above the path, looking five points ahead.
  cam.fPathPosition = 1.0f;
  // With speed 0 the 16 ms do not move the position, so the eye stays exactly at point 1 (z = 10)
  // and the interest at point 6 (z = 60).
  cam.fSpeed = 0.0f;
  frame(16);
  input.frame();
  cam.update(false);
  EXPECT_TRUE(near(cam.v3Position, Vec{0, 1, 10}, 1e-4f));
  EXPECT_TRUE(near(cam.v3Interest, Vec{0, 0, 60}, 1e-4f));
}

TEST_F(DevCameraPath, KeysSpeedTurnAndReset) {
  Input input;
  cPathCamera cam(path_.c_str());
  // "B" runs at 20, with Shift at -20.
  input.key(0x42, true);
  input.frame();
  // No time passes, so the run speed of 20 can be checked without the camera travelling along the
  // path.
  frame(0);
  cam.update(false);
  EXPECT_EQ(cam.fSpeed, 20.0f);
  input.key(XK_Shift_L, true);
  input.frame();
  cam.update(false);
  EXPECT_EQ(cam.fSpeed, -20.0f);
  input.key(0x42, false);
  input.key(XK_Shift_L, false);
  // Home stops.
  input.key(XK_Home, true);
  // One frame delivers the release of B and Shift together with the press of Home, so no run key
  // competes with the stop.
  input.frame();
  cam.update(false);
  EXPECT_EQ(cam.fSpeed, 0.0f);
  input.key(XK_Home, false);
  // "A" turns at a radian a second; yaw wraps, pitch is clamped.
  input.key(0x41, true);
  input.frame();
  frame(250);
  // 250 ms at one radian a second gives a yaw of 0.25.
  cam.update(false);
  EXPECT_NEAR(cam.fYaw, 0.25f, 1e-5f);
  input.key(0x41, false);
  input.frame();
  // Set by hand only after the release of A has been latched, so no turn is added. 3.2 is just
  // over pi and wraps to about -3.083; a pitch of 2.0 is cut to a quarter turn, about 1.571.
  cam.fYaw = 3.2f;
  cam.fPitch = 2.0f;
  cam.update(false);
  EXPECT_NEAR(cam.fYaw, 3.2f - 2.0f * kPi, 1e-5f);
  EXPECT_NEAR(cam.fPitch, kPi / 2.0f, 1e-6f);

  // Ctrl with the middle button pulls back by the vertical movement.
  input.key(XK_Control_L, true);
  input.button(2, true);
  input.frame(0, 7);
  cam.update(false);
  EXPECT_EQ(cam.fPullBack, 7.0f);
  input.button(2, false);
  input.key(XK_Control_L, false);
  // Space with Shift looks back; Space alone straight ahead, no pull-back.
  input.key(XK_space, true);
  input.key(XK_Shift_L, true);
  input.frame();
  cam.update(false);
  EXPECT_NEAR(cam.fYaw, kPi, 1e-6f);
  EXPECT_EQ(cam.fPullBack, 0.0f);
  // Row 2 of the view matrix is the axis pointing out of the back of the camera. The straight view
  // drops 1 over 50 units, so its z is about 0.9998 rather than 1, hence the wide tolerance.
  EXPECT_NEAR(row(cam.mtxView, 2).z, 1.0f, 1e-3f) << "the back axis now points ahead along the path";
  // Space stays down, so the next frame is the case of Space alone.
  input.key(XK_Shift_L, false);
  input.frame();
  cam.update(false);
  EXPECT_EQ(cam.fYaw, 0.0f);
  EXPECT_EQ(cam.fPitch, 0.0f);
}

// One update produces two views: the static sCamera keeps the plain look along the path, while the
// camera's own view takes the yaw and pull-back.
TEST_F(DevCameraPath, TheStraightAheadViewAndThePulledBackEye) {
  Input input;
  cPathCamera cam(path_.c_str());
  cam.fSpeed = 0.0f;
  cam.fPathPosition = 2.0f;
  cam.fYaw = 0.5f;
  cam.fPullBack = 2.0f;
  input.frame();
  cam.update(false);
  // A reference built by hand from path position 2: the eye 1 above point 2 and the interest at
  // point 7, five points on.
  cCamera straight;
  straight.v3Position = {0, 1, 20};
  straight.v3Interest = {0, 0, 70};
  straight.update(false);
  EXPECT_TRUE(sameMatrix(cPathCamera::sCamera.mtxView, straight.mtxView, 1e-5f));
  EXPECT_TRUE(near(cPathCamera::sCamera.v3Position, Vec{0, 1, 20}, 1e-5f));
  EXPECT_FALSE(sameMatrix(cam.mtxView, straight.mtxView)) << "turned";
  // The eye of the turned view moved back along the turned back axis by the pull-back.
  const Vec back = row(cam.mtxView, 2);
  // The pull-back runs along the already turned axis, so the expected eye uses the back row of the
  // final view. The interest is not moved with it.
  EXPECT_TRUE(near(cam.v3Position, add(Vec{0, 1, 20}, scale(back, 2.0f)), 1e-4f));
  EXPECT_TRUE(near(cam.v3Interest, Vec{0, 0, 70}, 1e-4f));
  cam.reset();
  EXPECT_EQ(cam.fYaw, 0.0f);
  EXPECT_EQ(cam.fPullBack, 0.0f);
  EXPECT_EQ(cam.fSpeed, 1.0f);
  EXPECT_TRUE(near(cam.v3Position, Vec{0, 0, 1}));
}

TEST_F(DevCameraPath, AnEmptyPathKeepsThePreviousView) {
  Input input;
  // The added suffix names a file that was not written, so the path has no points.
  cPathCamera cam((files_.writePath({}) + ".missing").c_str());
  // Copied before the update and compared with tolerance 0: the view must stay bit for bit the
  // same value, not merely close. The position also stays at 0 although 500 ms pass.
  const _sSerial::_sMatrix34 view = cam.mtxView;
  frame(500);
  input.frame();
  cam.update(false);
  EXPECT_TRUE(near(cam.v3Position, Vec{0, 0, 1}));
  EXPECT_TRUE(sameMatrix(cam.mtxView, view, 0.0f));
  EXPECT_EQ(cam.fPathPosition, 0.0f);
}

// ---- Mouse-steered ---------------------------------------------------------------------------

TEST(DevCameraXsi, LetterKeysWithTheMouse) {
  camera_test::SceneTen scene;  // window 800 x 600
  struct Case {
    const char* what;
    std::vector<unsigned long> keys;
    unsigned int button;
    int dx, dy;
    // A plain function pointer, which works because the lambdas below capture nothing. Each gets
    // the camera as it was before the drag and after it.
    void (*check)(const cXsiCamera& before, const cXsiCamera& after);
  };
  const Case cases[] = {
      {"O orbits",
       {0x4F},
       1,
       30,
       0,
       [](const cXsiCamera& b, const cXsiCamera& a) {
         // The distance of 10 is kept and the angle goes by 0.3 degrees a pixel: 30 pixels to the
         // right turn the eye by -9 degrees, about -0.157 radians.
         EXPECT_NEAR(length(sub(a.v3Position, a.v3Interest)), 10.0f, 1e-4f);
         EXPECT_NEAR(std::atan2(a.v3Position.x, a.v3Position.z), -30 * 0.017453292f * 0.3f, 1e-4f);
         EXPECT_TRUE(near(a.v3Interest, b.v3Interest));
       }},
      {"O and P both: orbit only",
       {0x4F, 0x50},
       1,
       30,
       0,
       [](const cXsiCamera&, const cXsiCamera& a) {
         // An unchanged distance shows that P's dolly did not run. The sideways shift of about 10
         // * sin(9 degrees) = 1.56 shows that the orbit did.
         EXPECT_NEAR(length(sub(a.v3Position, a.v3Interest)), 10.0f, 1e-4f);
         EXPECT_GT(std::fabs(a.v3Position.x), 1.0f);
       }},
      {"P dollies",
       {0x50},
       1,
       -100,
       0,
       [](const cXsiCamera&, const cXsiCamera& a) {
         // Dragging 100 pixels to the left brings the eye from 10 to 5 in front of the interest.
         EXPECT_TRUE(near(a.v3Position, Vec{0, 0, 5}, 1e-4f));
       }},
      {"Z with the left button pans, the interest under the pointer",
       {0x5A},
       1,
       40,
       20,
       [](const cXsiCamera& b, const cXsiCamera& a) {
         // k = z / ((H / 2) / tan(fov / 2)), z the interest's view depth (-10).
         const float k = -10.0f / (300.0f / std::tan(0.5f * b.fFovY));
         // k is world units per pixel at the interest's depth and is negative, so the interest
         // moves against the drag in x. If tan(fov / 2) were 0.5, k would be -10 / 600 and 40
         // pixels would shift x by about -0.67. Screen y grows downwards, hence the extra minus
         // sign.
         EXPECT_TRUE(near(a.v3Interest, Vec{40 * k, -k * 20, 0}, 1e-4f));
         // Eye and interest shift by the same amount, so a pan neither turns the view nor changes
         // the distance.
         EXPECT_TRUE(near(sub(a.v3Position, a.v3Interest), sub(b.v3Position, b.v3Interest), 1e-4f));
       }},
      {"Z with the right button zooms",
       {0x5A},
       3,
       50,
       0,
       [](const cXsiCamera& b, const cXsiCamera& a) {
         // A tenth of a degree a pixel: 50 pixels widen the view by 5 degrees, about 0.087
         // radians.
         EXPECT_NEAR(a.fFovY, b.fFovY + 50 * 0.017453292f * 0.1f, 1e-6f);
         EXPECT_TRUE(near(a.v3Position, b.v3Position));
       }},
      {"T turns the interest about the eye",
       {0x54},
       1,
       60,
       0,
       [](const cXsiCamera& b, const cXsiCamera& a) {
         // The mirror image of the orbit: here the eye is fixed and the interest swings around it
         // at the same distance of 10.
         EXPECT_TRUE(near(a.v3Position, b.v3Position));
         EXPECT_NEAR(length(sub(a.v3Interest, a.v3Position)), 10.0f, 1e-4f);
         EXPECT_GT(std::fabs(a.v3Interest.x), 1.0f);
       }},
      {"no key: nothing",
       {},
       1,
       60,
       60,
       [](const cXsiCamera& b, const cXsiCamera& a) {
         EXPECT_TRUE(near(a.v3Position, b.v3Position));
         EXPECT_TRUE(near(a.v3Interest, b.v3Interest));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new input for each case, because the keys and button pressed below are not released; its
    // destructor clears them before the next case.
    Input input;
    cXsiCamera cam;
    cam.v3Position = {0, 0, 10};
    cam.v3Interest = {0, 0, 0};
    // Builds the view matrix before the drag, so that the copy taken next is a complete camera and
    // the second update starts from a valid view.
    cam.update(false);
    cXsiCamera before = cam;
    for (unsigned long sym : k.keys) input.key(sym, true);
    input.button(k.button, true);
    input.frame(k.dx, k.dy);
    cam.update(false);
    k.check(before, cam);
  }
}

// ---- Multi-view ------------------------------------------------------------------------------

struct CountingFloat : cActFloatFix {
  // Shared by all instances, so a test sets it to 0 before the part it counts.
  static inline int destroyed = 0;
  ~CountingFloat() override { ++destroyed; }
};

// A camera following a car on a straight course. The camera holds plain pointers to the course and
// the car; it is declared after both, so it is destroyed before them.
class DevCameraMultiView : public clock_test::ClockFixture {
protected:
  void SetUp() override {
    ClockFixture::SetUp();
    std::vector<coursewriter::PathPoint> points;
    // Points 10 apart along x this time, so path position p lies at x = 10p.
    for (int i = 0; i < 10; ++i) points.push_back({10.0f * static_cast<float>(i), 0, 0, 0});
    course_ = files_.course(points, 1);
    cam_.pCourse = course_.get();
    cam_.pCarState = &car_;
    pose(car_, {5, 0, 5}, 0.4f);
  }
  // Each round advances the clock before updating the camera, since the chase modes depend on
  // time. step(10) with the default is 160 ms.
  void step(int n = 1, uint32_t ms = 16) {
    for (int i = 0; i < n; ++i) {
      frame(ms);
      cam_.update(false);
    }
  }
  camera_test::RoadFiles files_;
  std::unique_ptr<cCourse> course_;
  cCarState car_;
  cMultiViewCamera cam_;
};

TEST_F(DevCameraMultiView, Defaults) {
  cMultiViewCamera c;
  EXPECT_EQ(c.slKind, 1);
  EXPECT_EQ(c.slMode, 0);
  EXPECT_EQ(c.slPrevMode, 0);
  EXPECT_FALSE(c.bModeChanged);
  EXPECT_EQ(c.fClipStep, 1.0f);
  EXPECT_EQ(c.pCourse, nullptr);
  EXPECT_FALSE(c.clip.isLoaded());
}

TEST_F(DevCameraMultiView, SmoothedChaseKeepsFiveBehind) {
  cam_.slMode = cMultiViewCamera::kMODE_BACK_VIEW;
  step();
  // The first update in a mode starts at the ideal place, with no smoothing from where the camera
  // was: 5 behind and 1.3 above in the car's own axes.
  EXPECT_TRUE(near(cam_.v3Position, car_.matrix.transformPoint(Vec{0, 1.3f, -5})));
  EXPECT_TRUE(near(cam_.v3Interest, car_.matrix.transformPoint(Vec{0, 0.4f, 4})));
  EXPECT_FLOAT_EQ(cam_.fFovY, 0.9599311f);
  // The update that enters a mode also records it as the previous one and leaves the change flag
  // clear, so entry work runs once.
  EXPECT_EQ(cam_.slPrevMode, 2);
  EXPECT_FALSE(cam_.bModeChanged);
  for (int i = 0; i < 10; ++i) {
    pose(car_, {5.0f + 0.3f * static_cast<float>(i), 0.05f * static_cast<float>(i), 5.0f + static_cast<float>(i)},
         0.4f + 0.05f * static_cast<float>(i));
    step();
    // Column 2 of the body matrix is the car's forward axis. Smoothing may let the camera lag
    // sideways or in height while the car moves and turns, but its distance along this axis must
    // stay at -5.
    const Vec f = column(car_.matrix, 2);
    EXPECT_NEAR(dot(sub(cam_.v3Position, car_.position), f), -5.0f, 1e-4f) << i;
  }
}

TEST_F(DevCameraMultiView, GameChaseAndInCarModes) {
  frame(1000);  // the cleared records (time 0) are then older than 200 ms
  cam_.slMode = cMultiViewCamera::kMODE_GAME_BACK_VIEW;
  step();
  const float s = std::sin(0.4f), c = std::cos(0.4f);
  EXPECT_TRUE(near(cam_.v3Position, Vec{5 - 5 * s, 1.45f, 5 - 5 * c}, 1e-4f)) << "the current yaw on entry";
  EXPECT_TRUE(near(cam_.v3Interest, Vec{5, 1.25f, 5}));
  EXPECT_FLOAT_EQ(cam_.fFovY, 1.0035644f);
  // A turn reaches the view 200 ms later.
  step(10);
  pose(car_, {5, 0, 5}, 1.4f);
  // The ten steps before the turn fill the history with yaw 0.4. After 96 ms the view still shows
  // that yaw; ten more steps make 256 ms, past the 200 ms delay, and it shows 1.4.
  step(6);  // 96 ms
  const Vec back = sub(cam_.v3Position, cam_.v3Interest);
  // The vector runs from interest to eye, so both parts are negated to give the heading the camera
  // looks along.
  EXPECT_NEAR(std::atan2(-back.x, -back.z), 0.4f, 1e-4f);
  step(10);  // 256 ms
  const Vec later = sub(cam_.v3Position, cam_.v3Interest);
  EXPECT_NEAR(std::atan2(-later.x, -later.z), 1.4f, 1e-4f);

  cam_.slMode = cMultiViewCamera::kMODE_GAME_ONBOARD;
  cam_.fEyeForward = 3.0f;  // reset on entry
  step();
  // The eye sits 0.7 ahead of the car, which shows that the 3.0 set above was discarded on entry.
  // The interest is 1 ahead at the same height, so the view is level.
  EXPECT_TRUE(near(cam_.v3Position, Vec{5 + 0.7f * std::sin(1.4f), 0.6f, 5 + 0.7f * std::cos(1.4f)}, 1e-5f));
  EXPECT_TRUE(near(cam_.v3Interest, Vec{5 + std::sin(1.4f), 0.6f, 5 + std::cos(1.4f)}, 1e-5f));
  EXPECT_FLOAT_EQ(cam_.fFovY, 0.8726646f);

  // Without a car these modes only run the controllable camera's update.
  cam_.pCarState = nullptr;
  const Vec eye = cam_.v3Position;
  cam_.slMode = cMultiViewCamera::kMODE_GAME_BACK_VIEW;
  step();
  EXPECT_TRUE(near(cam_.v3Position, eye));
}

// The second argument of an attach call decides the fate of the operator being replaced: true
// destroys it and returns null, false returns it and the caller must delete it. The camera owns
// whatever is attached, so operators have to come from new.
TEST_F(DevCameraMultiView, OperatorsAndTheirOwnership) {
  auto* position = new cActVectorFix;
  position->vecValue = {1, 2, 3};
  auto* interest = new cActVectorFix;
  interest->vecValue = {0, 2, 0};
  auto* roll = new cActFloatFix;
  roll->fValue = 1.5707964f;
  // Null here because nothing was attached before, not because something was destroyed.
  EXPECT_EQ(cam_.attachPositionOperator(position, true), nullptr);
  EXPECT_EQ(cam_.attachInterestOperator(interest, true), nullptr);
  EXPECT_EQ(cam_.attachRollOperator(roll, true), nullptr);
  CountingFloat::destroyed = 0;
  auto* fov1 = new CountingFloat;
  fov1->fValue = 0.6f;
  cam_.attachFovOperator(fov1, true);
  auto* fov2 = new CountingFloat;
  fov2->fValue = 0.9f;
  EXPECT_EQ(cam_.attachFovOperator(fov2, true), nullptr) << "destroyed: null";
  EXPECT_EQ(CountingFloat::destroyed, 1);
  auto* fov3 = new CountingFloat;
  fov3->fValue = 0.9f;
  cActFloat* previous = cam_.attachFovOperator(fov3, false);
  EXPECT_EQ(previous, fov2) << "handed back to the caller";
  delete previous;

  cam_.slMode = cMultiViewCamera::kMODE_CUSTOM;
  // Cleared by hand so the later check proves that the field of view operator's update set it
  // again.
  cam_.bUpdateProjection = false;
  step();
  EXPECT_TRUE(near(cam_.v3Position, Vec{1, 2, 3}));
  EXPECT_TRUE(near(cam_.v3Interest, Vec{0, 2, 0}));
  EXPECT_FLOAT_EQ(cam_.fFovY, 0.9f);
  EXPECT_TRUE(cam_.bUpdateProjection);
  EXPECT_FLOAT_EQ(cam_.fRoll, 1.5707964f);
  // Attaching null with false detaches the roll operator and passes it back, so it is deleted here
  // and the camera no longer refers to it.
  delete cam_.attachRollOperator(nullptr, false);
  step();
  EXPECT_EQ(cam_.fRoll, 0.0f) << "no roll operator: roll 0";
  // Deleting the returned operator above has raised the count to 2, so it starts again from 0 for
  // the destructor check.
  CountingFloat::destroyed = 0;
  {
    cMultiViewCamera owner;
    owner.attachFovOperator(new CountingFloat, true);
  }
  EXPECT_EQ(CountingFloat::destroyed, 1) << "the camera destroys its operators";
}

TEST_F(DevCameraMultiView, FixedModesAndMoveOnPath) {
  // In these modes the update leaves eye and interest alone, so the view must equal that of a
  // plain camera given the same two points. The up vector is zeroed to show that the result does
  // not depend on it being filled in.
  for (int32_t mode : {0, 7, 100}) {
    cam_.slMode = mode;
    cam_.v3Position = {0, 5, 0};
    cam_.v3Interest = {0, 0, 3};
    cam_.v3Up = {0, 0, 0};
    step();
    cCamera plain;
    plain.v3Position = cam_.v3Position;
    plain.v3Interest = cam_.v3Interest;
    plain.update(false);
    EXPECT_TRUE(sameMatrix(cam_.mtxView, plain.mtxView)) << mode;
  }
  cam_.v3Position = {1, 2, 3};
  cam_.v3Interest = {0, 0, 0};
  struct Case {
    float p;
    bool moves;
  };
  // A move needs a following point: with points 0 to 9 the accepted range is 0 up to but not
  // including 9. Position 2.5 puts the interest at x = 25.
  for (const Case& k : {Case{-0.5f, false}, Case{9.0f, false}, Case{9.5f, false}, Case{2.5f, true}, Case{0.0f, true}}) {
    // Read again for each case, because an accepted move changes what the next one starts from.
    const Vec eye = cam_.v3Position, at = cam_.v3Interest;
    cam_.moveOnPath(k.p);
    if (k.moves) {
      EXPECT_TRUE(near(cam_.v3Interest, Vec{10 * k.p, 0, 0}, 1e-4f)) << k.p;
      // The eye is carried along with the interest, so the offset between them survives the move.
      EXPECT_TRUE(near(sub(cam_.v3Position, cam_.v3Interest), sub(eye, at), 1e-4f)) << k.p;
    } else {
      EXPECT_TRUE(near(cam_.v3Position, eye)) << k.p;
    }
  }
  cam_.pCourse = nullptr;
  const Vec eye = cam_.v3Position;
  cam_.moveOnPath(1.0f);
  EXPECT_TRUE(near(cam_.v3Position, eye));
}

// Builds a clip in memory: an 8-byte header with the frame count in its first four bytes, then 40
// bytes a frame. The count written and the number of frames stored are separate arguments so that
// they can disagree: clipBytes(10, 9) announces 10 frames but holds 368 bytes instead of 408.
std::vector<uint8_t> clipBytes(int32_t header, int32_t frames) {
  std::vector<uint8_t> b(8 + 40 * static_cast<size_t>(frames > 0 ? frames : 0));
  le::put32(b.data(), static_cast<uint32_t>(header));
  for (int32_t i = 0; i < frames; ++i) {
    const float f = static_cast<float>(i);
    // Ten floats a frame: position, interest, up vector and field of view. The x of position and
    // interest equals the frame number, so a sampled x tells which frame was used. Frame 3 gets an
    // all-zero up vector for the upright case.
    const float v[10] = {f, 1, 10, f, 0, 0, 0, i == 3 ? 0.0f : 1.0f, 0, 0.5f + 0.01f * f};
    for (int k = 0; k < 10; ++k) {
      uint32_t bits;
      // Copies the float's bits into an integer, which can then be stored in little-endian order
      // whatever the host's byte order.
      std::memcpy(&bits, &v[k], 4);
      le::put32(b.data() + 8 + 40 * static_cast<size_t>(i) + 4 * static_cast<size_t>(k), bits);
    }
  }
  return b;
}

TEST_F(DevCameraMultiView, ClipModeHoldsOnTheLastFrame) {
  const std::vector<uint8_t> bytes = clipBytes(100, 100);
  ASSERT_TRUE(cam_.clip.initializeFromMemory(bytes.data(), bytes.size()));
  cam_.slMode = cMultiViewCamera::kMODE_ANIMATION;
  // At one clip frame an update, 150 updates would run past the 100 frames; the position stops at
  // 99, the last index.
  step(150);
  EXPECT_EQ(cam_.fClipFrame, 99.0f);
  EXPECT_TRUE(near(cam_.v3Position, Vec{99, 1, 10}));
  cam_.fClipFrame = 10.0f;
  // Pausing stops only the advance: the clip is still sampled, so the camera jumps to the frame
  // set by hand.
  cam_.update(true);
  EXPECT_EQ(cam_.fClipFrame, 10.0f) << "paused: the frame does not advance";
  EXPECT_TRUE(near(cam_.v3Position, Vec{10, 1, 10}));
  cam_.clip.terminate();
  cam_.update(false);
  EXPECT_EQ(cam_.fClipFrame, 10.0f) << "no clip: nothing happens";
}

// ---- Recorded camera clip --------------------------------------------------------------------

TEST(DevCameraClip, SamplesBetweenFrames) {
  const std::vector<uint8_t> bytes = clipBytes(5, 5);
  cAdvCameraClip clip;
  ASSERT_TRUE(clip.initializeFromMemory(bytes.data(), bytes.size()));
  EXPECT_EQ(clip.getFrameCount(), 5);
  cCamera cam;
  cam.bUpdateProjection = false;
  // A quarter of the way from frame 1 to frame 2: x = 1.25 and a field of view of 0.51 + 0.25 *
  // 0.01 = 0.5125.
  clip.update(1.25f, &cam);
  EXPECT_TRUE(near(cam.v3Position, Vec{1.25f, 1, 10}));
  EXPECT_TRUE(near(cam.v3Interest, Vec{1.25f, 0, 0}));
  EXPECT_NEAR(cam.fFovY, 0.5125f, 1e-6f);
  EXPECT_TRUE(cam.bUpdateProjection);
  // Sampling must also rebuild the view matrix, so it is compared with a camera given the same eye
  // and interest and updated in the normal way.
  cCamera look;
  look.v3Position = cam.v3Position;
  look.v3Interest = cam.v3Interest;
  look.update(false);
  EXPECT_TRUE(sameMatrix(cam.mtxView, look.mtxView));
  clip.update(3.0f, &cam);
  EXPECT_TRUE(near(cam.v3Up, Vec{0, 1, 0})) << "a zero up is upright";
  // Frame 4 has no successor to blend with, so the half step past it is dropped.
  clip.update(4.5f, &cam);
  EXPECT_TRUE(near(cam.v3Position, Vec{4, 1, 10})) << "the last frame alone";
  clip.update(-1.0f, &cam);
  EXPECT_TRUE(near(cam.v3Position, Vec{0, 1, 10}));
  // 1e30 does not fit an integer, and converting such a float is undefined in C++. The expected
  // result is still the last frame.
  clip.update(1e30f, &cam);
  EXPECT_TRUE(near(cam.v3Position, Vec{4, 1, 10}));
  // No check follows; the call only has to return with no camera to write to.
  clip.update(2.0f, nullptr);
}

TEST(DevCameraClip, BadClipsGiveNoClipAndAnError) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> shortFile = clipBytes(10, 9);
  // 0x7fffffff frames of 40 bytes need 85899345880 bytes. In 32 bits that product wraps to -40,
  // which would pass as smaller than the 48 bytes present.
  std::vector<uint8_t> huge = clipBytes(0x7fffffff, 1);
  const Case cases[] = {{"negative count", clipBytes(-1, 0)},
                        {"shorter than its frames", shortFile},
                        {"a count whose size needs 64 bits", huge},
                        {"no header", {1, 2, 3}}};
  for (const Case& k : cases) {
    cAdvCameraClip clip;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(clip.initializeFromMemory(k.bytes.data(), k.bytes.size())) << k.what;
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("ERROR"), std::string::npos) << k.what;
    EXPECT_FALSE(clip.isLoaded()) << k.what;
    cCamera cam;
    clip.update(0.0f, &cam);
    // Updating without a clip must leave the camera at its initial position.
    EXPECT_TRUE(near(cam.v3Position, Vec{1, 1, 1})) << k.what;
  }
  const std::vector<uint8_t> empty = clipBytes(0, 0);
  cAdvCameraClip none;
  EXPECT_FALSE(none.initializeFromMemory(empty.data(), empty.size())) << "0 frames counts as no clip";
  EXPECT_EQ(none.getFrameCount(), 0);

  // A good clip stays until a bad one replaces it.
  const std::vector<uint8_t> good = clipBytes(3, 3);
  cAdvCameraClip clip;
  ASSERT_TRUE(clip.initializeFromMemory(good.data(), good.size()));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(clip.initializeFromMemory(shortFile.data(), shortFile.size()));
  ::testing::internal::GetCapturedStderr();
  // The failed load does not fall back to the three good frames: the clip ends up empty.
  EXPECT_FALSE(clip.isLoaded());
}

TEST(DevCameraClip, ReadsAFile) {
  camera_test::RoadFiles files;
  const std::vector<uint8_t> bytes = clipBytes(4, 4);
  const std::string path = files.write("clip.bin", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  cAdvCameraClip clip;
  ASSERT_TRUE(clip.initialize(path.c_str()));
  EXPECT_EQ(clip.getFrameCount(), 4);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(clip.initialize((path + ".none").c_str()));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("ERROR"), std::string::npos);
}

// ---- Viewer and orbit ------------------------------------------------------------------------

TEST(DevCameraViewer, DefaultsAndSetters) {
  cViewerCamera v;
  EXPECT_EQ(v.slKind, 6);
  EXPECT_EQ(v.fLength, 20.0f);
  EXPECT_TRUE(near(v.v3Position, Vec{0, 0, 20}));
  // The character viewer's settings.
  v.setMinLength(0.12f);
  v.setMoveScale(0.015f);
  v.setRollScale(0.00375f);
  v.setLength(3.0f);
  v.setRotation(0.2f, -0.3f);
  EXPECT_EQ(v.fMinLength, 0.12f);
  EXPECT_EQ(v.fMoveScale, 0.015f);
  EXPECT_EQ(v.fRollScale, 0.00375f);
  EXPECT_EQ(v.fLength, 3.0f);
  float p = 0, y = 0;
  v.getRotation(p, y);
  EXPECT_EQ(p, 0.2f);
  EXPECT_EQ(y, -0.3f);
  v.reset(Vec{1, 0, 0}, Vec{1, 0, 5}, 0.1f, 0.2f);
  // The length comes from the distance between the two points given, 5 here. Reset also puts the
  // minimum length back to 1, dropping the 0.12 set above.
  EXPECT_EQ(v.fLength, 5.0f);
  EXPECT_EQ(v.fPitch, 0.1f);
  EXPECT_EQ(v.fMinLength, 1.0f);
  const _sSerial::_sVector4d sphere{3, 4, 5, 1};
  v.fFovY = kPi / 4.0f;
  v.focus(&sphere);
  // The fourth component of the sphere is its radius. 1 / tan(45 degrees) = 1, whereas half the
  // angle would give about 2.41.
  EXPECT_NEAR(v.fLength, 1.0f, 1e-6f) << "radius / tan of the whole field of view";
  EXPECT_TRUE(near(v.v3Interest, Vec{3, 4, 5}));
  cOrbitCamera o;
  EXPECT_EQ(o.slKind, 6);
}

TEST(DevCameraViewer, ZoomMinimumAndRate) {
  Input input;
  cViewerCamera v;
  v.setLength(10.0f);
  v.setMoveScale(0.095f);
  input.frame();
  v.update(false);
  EXPECT_TRUE(near(v.v3Position, Vec{0, 0, 10}));
  input.key(XK_Control_L, true);
  input.button(3, true);
  // 60 + 40 pixels at 0.095 make 9.5, which would leave a length of 0.5. The length stops at 1 but
  // the eye still travels the full 9.5, so the interest is pushed on to z = -0.5.
  input.frame(60, 40);  // 9.5 closer: below the minimum of 1
  v.update(false);
  EXPECT_EQ(v.fLength, 1.0f);
  EXPECT_TRUE(near(v.v3Position, Vec{0, 0, 0.5f}, 1e-5f));
  EXPECT_TRUE(near(v.v3Interest, Vec{0, 0, -0.5f}, 1e-5f));

  struct Case {
    float length, expected;
  };
  // Control and the right button are still held from above. Ten pixels at the default 0.06 take
  // 0.6 off a length of 20, giving 19.4; at 200 the rate is four times as high and the result is
  // 197.6.
  for (const Case& k : {Case{20.0f, 20.0f - 0.06f * 10}, Case{200.0f, 200.0f - 4 * 0.06f * 10}}) {
    cViewerCamera r;
    r.setLength(k.length);
    input.frame(10, 0);
    r.update(false);
    EXPECT_NEAR(r.fLength, k.expected, 1e-4f) << k.length;
  }
}

TEST(DevCameraViewer, RotatePanRollAndCtrlEnd) {
  Input input;
  cViewerCamera v;
  input.frame();
  v.update(false);
  input.key(XK_Control_L, true);
  input.button(1, true);
  input.frame(10, 1000);
  v.update(false);
  // The limit is 88 degrees. Both drags go far beyond it, up and then down, so each end of the
  // range is reached.
  EXPECT_NEAR(v.fPitch, 1.5358897f, 1e-6f) << "clamped short of straight up";
  EXPECT_NEAR(v.fYaw, -10 * 0.015f, 1e-6f);
  input.frame(0, -3000);
  v.update(false);
  EXPECT_NEAR(v.fPitch, -1.5358897f, 1e-6f);
  input.button(1, false);
  // Control is still down but no button is, so the two wheel steps roll the camera: -0.06 a step,
  // -0.12 in all.
  input.frame(0, 0, 2);
  v.update(false);
  EXPECT_NEAR(v.fRoll, -4 * 0.015f * 2, 1e-6f);
  EXPECT_NEAR(v.v3Up.x, std::sin(v.fRoll), 1e-6f);

  // Pan along the previous view's axes.
  cViewerCamera pan;
  input.frame();
  // The pan below uses the axes of the view built here, so a new camera needs this update first.
  pan.update(false);
  input.button(2, true);
  input.frame(10, 5);
  pan.update(false);
  // 0.012 units a pixel: ten pixels right and five down move the interest by -0.12 in x and 0.06
  // in y.
  const float f = 0.2f * 0.06f;
  EXPECT_TRUE(near(pan.v3Interest, Vec{-10 * f, 5 * f, 0}, 1e-5f));
  input.button(2, false);

  // Ctrl with End released: interest 20 ahead of the unchanged eye, roll removed.
  v.setLength(7.0f);
  input.frame();
  // Applies the length of 7 before the eye is recorded, since the check is that the eye stays put
  // while the length returns to 20.
  v.update(false);
  const Vec eye = v.v3Position;
  const float pitch = v.fPitch;
  // Press and release go into separate frames because the reset acts on the release. The camera is
  // updated only in the frame that carries it.
  input.key(XK_End, true);
  input.frame();
  input.key(XK_End, false);
  input.frame();
  v.update(false);
  EXPECT_EQ(v.fLength, 20.0f);
  EXPECT_EQ(v.fRoll, 0.0f);
  EXPECT_EQ(v.fPitch, pitch);
  EXPECT_TRUE(near(v.v3Position, eye, 1e-4f));
  EXPECT_NEAR(length(sub(v.v3Interest, eye)), 20.0f, 1e-4f);
  input.key(XK_Control_L, false);
}

TEST(DevCameraOrbit, DefaultsRotYElevationFlickAndFocus) {
  Input input;
  cOrbitCamera o;
  EXPECT_EQ(o.fLength, 8.0f);
  EXPECT_FLOAT_EQ(o.fElevation, 0.5235988f);
  input.frame();
  o.update(false);
  // A length of 8 at 30 degrees of elevation gives a height of 8 * 0.5 = 4 and a horizontal
  // distance of 8 * 0.866 = 6.928. The quarter turn below swings that distance from z to x.
  EXPECT_TRUE(near(o.v3Position, Vec{0, 4, 6.928203f}, 1e-4f));
  o.setRotY(kPi / 2);
  o.update(false);
  EXPECT_TRUE(near(o.v3Position, Vec{6.928203f, 4, 0}, 1e-4f));
  o.setRotY(0.0f);

  // An elevation change that would land on 0 keeps the previous elevation.
  o.fElevation = 0.0075f;
  input.key(XK_Control_L, true);
  input.button(1, true);
  // One pixel changes the elevation by 0.0075, which would cancel the value set above exactly.
  input.frame(0, -1);
  o.update(false);
  EXPECT_FLOAT_EQ(o.fElevation, 0.0075f);
  // A flick keeps spinning after the button is let go.
  input.frame(-20, 0);
  o.update(false);
  // 0.05 degrees a pixel, so 20 pixels give a spin of one degree a frame.
  EXPECT_NEAR(o.fSpinSpeed, 20 * 0.0008726646f, 1e-7f);
  input.button(1, false);
  input.key(XK_Control_L, false);
  const float spin = o.fSpin;
  // The spin goes by updates and not by time, as no clock is advanced here: five updates add five
  // degrees.
  for (int i = 0; i < 5; ++i) {
    input.frame();
    o.update(false);
  }
  EXPECT_NEAR(o.fSpin, spin + 5 * 20 * 0.0008726646f, 1e-5f);

  o.v3PanOffset = {1, 2, 0};
  const _sSerial::_sVector4d sphere{0, 1, 0, 1};
  o.fFovY = kPi / 4.0f;
  o.focus(&sphere);
  EXPECT_NEAR(o.fLength, 1.0f, 1e-6f);
  // Focusing also clears the pan offset, so the interest lands on the centre of the sphere and not
  // beside it.
  EXPECT_TRUE(near(o.v3PanOffset, Vec{0, 0, 0}));
  EXPECT_TRUE(near(o.v3Interest, Vec{0, 1, 0}));
  // Through a viewer pointer the call binds to the viewer's version at compile time, even though
  // the object is an orbit camera. For this sphere the length comes out the same.
  cViewerCamera* asViewer = &o;
  asViewer->focus(&sphere);  // the viewer's own (not virtual there)
  EXPECT_NEAR(o.fLength, 1.0f, 1e-6f);
}

}  // namespace
