// The part replay editor with its course, cars and control window: a recording replayed on the
// data tree's circuit through the driving model (the same pass twice, its poses pinned by a
// hash), the camera key, the window's path and offset buttons and their edge cases, course and
// car loading, the cars' drawing order and night shading, the wire-frame clip cars and the
// export trail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/System.h"
#include "game/camera/XsiCamera.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/devtests/SeqPartReplayEdit.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/app/AppModules.h"
#include "game/tests/devtests/ReplayEditFixture.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/playerdata/DatabaseFixture.h"
#include "game/util/PathUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

using Edit = seqPartReplayEdit;

// Runs the editor frame by frame with scripted pedals, keys and button presses and compares its
// state with worked values. The fixture owns what an editor refers to: the Ui, one car record and
// one spec. A test calls created() first, then hands over a course, then cars, because car() reads
// the editor's clock. Window buttons need open() once and then press() followed by updateGui().
// Driving goes through frame(), which ticks and updates the editor in that order. The drawing
// tests at the end call static helpers and need no editor.
class ScriptUi : public cUi {
protected:
  // Reports neutral input, so the only pedals, keys and steering in play are those that frame()
  // writes into the Ui's fields.
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

class PartReplaySequence : public DatabaseFixture {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    cUi::pInstance = &ui_;
    record_.pSoftParam = std::make_unique<float[]>(cCarData::kSoftParamCount);
    // These are the first nine soft parameters; make_unique value-initialises the array, so the
    // rest stay 0.
    const float soft[9] = {0.75f, 0.74f, 1.3f, 1.25f, 0.0f, 0.85f, 2.1f, 2.05f, 1.24f};
    for (int i = 0; i < 9; ++i) record_.pSoftParam[i] = soft[i];
    spec_ = cCarSpec{};
    spec_.nCarID = 0;
  }
  // The editor goes first because its cars hold the addresses of spec_ and record_ and its frames
  // read the Ui. The road, the Ui pointer and the database are taken down only after it.
  void TearDown() override {
    edit_.reset();
    cClearCurrentRoad();
    cUi::pInstance = nullptr;
    DatabaseFixture::TearDown();
  }

  // The circuit of the course writer as course 6 (its reference path under data/PATH), made by
  // hand: centre path and road, no course table.
  cCourse* circuit() {
    // Both files have to be written before they are loaded, the road by the call below and the
    // reference path by its name under data/PATH.
    const coursewriter::Circuit c = coursewriter::makeCircuit();
    const coursewriter::Bytes path = coursewriter::referencePath(c.forward);
    write("data/PATH/Ringwood_F.dat", std::string(path.begin(), path.end()));
    const coursewriter::Bytes road = coursewriter::roadFile(c.mesh);
    write("collision.bin", std::string(road.begin(), road.end()));
    auto* course = new cCourse;
    course->ulID = 6;
    auto* collision = new cCourseCollision;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a pointer.
    EXPECT_TRUE(collision->load("collision.bin", "", ""));
    collision->setRoadDirection(2);
    course->pCollision = collision;
    const coursewriter::Bytes centre = coursewriter::pointPath(c.center);
    course->pCenterPath = new cPathUtil;
    course->pCenterPath->loadFromMemory(centre.data(), centre.size());
    return course;
  }
  // A ring course of n path points without road.
  static cCourse* ring(int32_t n, uint32_t word = 0) {
    // release() passes the path from its unique_ptr to the course's raw pointer. An n of 0 is
    // allowed and gives a course without path points, which startReplay refuses.
    auto* course = new cCourse;
    course->ulID = word;
    course->pCenterPath = replayedit_test::ringPath(n).release();
    return course;
  }
  // A second call replaces the editor, so references taken from the first one are dead afterwards.
  // The new window is minimised again and needs its own open().
  Edit& created() {
    edit_ = std::make_unique<Edit>();
    edit_->onCreate(nullptr);
    return *edit_;
  }
  // Needs created() first, since it reads the editor's clock. The car gets pointers to the
  // fixture's spec and record, so all cars of a test share them.
  Edit::cCar* car(cCourse* course, long slot) {
    auto* c = new Edit::cCar;
    c->initialize(course, &spec_, &record_, "TEST", slot, edit_->getClock(), kCAR_DRIVE_MODE_PLAYER);
    return c;
  }
  // One frame of the editor: tick (after its wait) and update.
  void frame(uint8_t accel, int8_t steer, uint32_t pressed = 0, uint8_t brake = 0) {
    // The fields are set before the tick so that this same frame uses them. While recording they
    // end up in the node; during a replay the node's values overwrite them.
    ui_.ucAccel = accel;
    ui_.ucBrake = brake;
    ui_.scSteer = steer;
    ui_.ulTrg = pressed;
    edit_->tickFrame();
    edit_->onUpdate(nullptr);
  }
  // A new window starts minimised, and while it is, updateGui() acts on no button.
  void open() { edit_->getGui().pTab->minimize(false); }
  // Only queues the release; the button acts in a later updateGui(). Several presses before one
  // update therefore count as one frame.
  void press(const iUIControl* control) { edit_->queueRelease(control); }

  ScriptUi ui_;
  cCarData record_;
  cCarSpec spec_{};
  std::unique_ptr<Edit> edit_;
};

// Mixes one value into the hash in the manner of FNV-1a: xor a byte, then multiply. The bytes come
// from shifts, lowest first, so the result doesn't depend on the host's byte order, and the
// unsigned multiplication wraps modulo 2^64.
uint64_t fnv(uint64_t h, int64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    h *= 1099511628211ull;
  }
  return h;
}

// Drives and records 960 frames, then lets the editor replay them twice. Equal passes show that
// the restart resets everything the driving model depends on; the hash then ties the poses to one
// known result.
TEST_F(PartReplaySequence, AReplayedPassOnTheCircuitRepeatsItselfAndMatchesItsPinnedHash) {
  Edit& edit = created();
  cCourse* course = circuit();
  edit.setCourse(course);
  edit.setCar(0, car(course, 0));
  ASSERT_NE(edit.getCar(0), nullptr);
  EXPECT_EQ(edit.getCamera()->pCarState, &edit.getCar(0)->getState()) << "the camera follows car 0";
  // On the circuit's back straight (points 64 to 96), along it.
  edit.getGui().pInitialVelocity->setValue(30.0f);
  // The start takes its heading from a point 16 further on, so in the "+" direction it uses points
  // 66 and 82, both on the straight. Index and speed have to be set before startReplay(), which
  // copies them into the header.
  edit.setReplayPathIndex(66);
  edit.startReplay();
  ASSERT_EQ(edit.getReplayState(), Edit::kREPLAY_RECORDING);
  EXPECT_EQ(edit.getHeader().ulSeed, Edit::kSeed);
  EXPECT_FLOAT_EQ(edit.getHeader().fSpeed, 30.0f);
  EXPECT_EQ(edit.getCamera()->slMode, cMultiViewCamera::kMODE_GAME_ONBOARD);
  EXPECT_TRUE(edit.getGui().apControl[0]->isChecked());
  // Two seconds of throttle with a slight weave, then the brakes until the car stands.
  const auto steer = [](int32_t f) { return static_cast<int8_t>(8.0 * std::sin(f / 20.0)); };
  for (int32_t f = 0; f < Edit::kFrames; ++f) {
    // Checked before every frame, so a recording that ends early fails at the frame where it
    // happened.
    ASSERT_EQ(edit.getReplayState(), Edit::kREPLAY_RECORDING) << f;
    frame(f < 120 ? 200 : 0, steer(f), 0, f >= 120 ? 255 : 0);
  }
  ASSERT_EQ(edit.getReplayState(), Edit::kREPLAY_RECORDED) << "exactly 960 recorded frames";
  EXPECT_EQ(edit.getFrameCounter(), 0);
  const _sSerial::_sVector3d start{edit.getHeader().afStart[0], edit.getHeader().afStart[1], edit.getHeader().afStart[2]};
  const cCarState& state = edit.getCar(0)->getState();
  // Compares squared distances and so needs no root: more than 10 m away means a sum above 100.
  // Height is left out.
  const float awayX = state.position.x - start.x;
  const float awayZ = state.position.z - start.z;
  EXPECT_GT(awayX * awayX + awayZ * awayZ, 10.0f * 10.0f) << "the car drove off during the recording";
  // Plays one pass and returns its poses, 12 floats a frame and 11520 in all. The state is held by
  // reference, so each read sees the car as the frame just run left it.
  const auto pass = [&]() {
    std::vector<float> poses;
    for (int32_t f = 0; f < Edit::kFrames; ++f) {
      frame(0, 0);  // the replay writes the inputs over these
      for (const auto& row : state.matrix.m) poses.insert(poses.end(), std::begin(row), std::end(row));
      if (f == 0) {
        const float dx = state.position.x - start.x;
        const float dz = state.position.z - start.z;
        EXPECT_LT(dx * dx + dz * dz, 1.0f) << "the 961st tick restarts car 0 at the header's start";
      }
    }
    return poses;
  };
  // Nothing is reset between the two passes. After the last node the counter is 0 again, so the
  // second pass starts by itself where the first one ended.
  const std::vector<float> first = pass();
  const std::vector<float> second = pass();
  ASSERT_EQ(first.size(), second.size());
  // Compares bits, which is stricter than comparing floats: 0.0 and -0.0 would count as different.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0) << "two passes alike bit for bit";
  // Translations sit at 3, 7 and 11 of each frame's twelve floats.
  const float moved = std::hypot(first[12 * 200 + 3] - first[3], first[12 * 200 + 11] - first[11]);
  EXPECT_GT(moved, 10.0f) << "the replayed car drives";
  uint64_t h = 1469598103934665603ull;
  // All twelve matrix elements go in, rounded to hundredths: 1.234 becomes 123. A change to the
  // inputs above, the circuit, the soft parameters or the driving model moves the poses and with
  // them the pinned number.
  for (float v : first) h = fnv(h, std::llround(static_cast<double>(v) * 100.0));
  EXPECT_EQ(h, 15533088681914392332ull) << "the pass's poses (to 1 cm) against the pinned hash";
}

TEST_F(PartReplaySequence, TheCameraKeyCyclesTheCarViewsOnly) {
  Edit& edit = created();
  cMultiViewCamera* camera = edit.getCamera();
  struct Case {
    int32_t from, to;
  };
  // Modes 2, 3 and 4 form the cycle, with 4 going back to 2. From any other mode in the table the
  // key does nothing.
  const Case cases[] = {{2, 3}, {3, 4}, {4, 2}, {0, 0}, {1, 1}, {5, 5}, {6, 6}};
  for (const Case& c : cases) {
    camera->slMode = c.from;
    // Cleared before the key, so a true value afterwards can only come from this frame.
    camera->bModeChanged = false;
    frame(0, 0, 0x2u);
    EXPECT_EQ(camera->slMode, c.to) << "from " << c.from;
    EXPECT_EQ(camera->bModeChanged, c.from != c.to) << "from " << c.from;
  }
}

// Each step supplies one more of the things a recording needs, so every refusal has exactly one
// new reason. The state stays empty throughout.
TEST_F(PartReplaySequence, ARecordingNeedsACoursePathAndCarZero) {
  Edit& edit = created();
  edit.startReplay();
  EXPECT_EQ(edit.getReplayState(), Edit::kREPLAY_EMPTY) << "no course";
  edit.setCourse(ring(0));
  edit.startReplay();
  EXPECT_EQ(edit.getReplayState(), Edit::kREPLAY_EMPTY) << "a course without path points";
  edit.setCourse(ring(200));
  edit.startReplay();
  EXPECT_EQ(edit.getReplayState(), Edit::kREPLAY_EMPTY) << "no car 0";
  edit.loadCar(0);
  EXPECT_EQ(edit.getCar(0), nullptr) << "a rival without a car record is refused";
  EXPECT_STREQ(edit.lastMessage(), "クルマが見つかりません");
  // With the course gone, loading a car reports the missing course and not a missing car, so the
  // two messages can be told apart.
  edit.setCourse(nullptr);
  edit.loadCar(1);
  EXPECT_STREQ(edit.lastMessage(), "クルマより先にコースをロードしてください");
}

TEST_F(PartReplaySequence, StartIndicesYawAndSideOffset) {
  Edit& edit = created();
  const int32_t n = 200;
  edit.setCourse(ring(n));
  edit.setCar(0, car(edit.getCourse(), 0));
  const cPathUtil* path = edit.getCourse()->getCenterPath();
  struct Case {
    int32_t index;
    uint32_t direction;  // selected item: 0 "+", 1 "-"
    int32_t i0;
  };
  // "-" below 16 starts at point 1; "+" near the end n - 34.
  const Case cases[] = {{100, 0, 100}, {100, 1, 100}, {5, 1, 1}, {195, 0, n - 34}};
  for (const Case& c : cases) {
    edit.getGui().pInitialDir->setSelectedItemIndex(c.direction);
    edit.setReplayPathIndex(c.index);
    edit.startReplay();
    const _sSerial::_sVector3d p = path->getPoint(c.i0);
    EXPECT_NEAR(edit.getHeader().afStart[0], p.x, 1e-3f) << c.index;
    EXPECT_NEAR(edit.getHeader().afStart[2], p.z, 1e-3f) << c.index;
  }
  // Offset to the side: a point 1.0 off the path, across the direction of travel.
  open();
  // One press per frame, ten frames: the offset has to reach 1.0, so each press is worth 0.1.
  for (int k = 0; k < 10; ++k) {
    press(edit.getGui().pOfsPlus);
    edit.updateGui();
  }
  edit.getGui().pInitialDir->setSelectedItemIndex(0);
  edit.setReplayPathIndex(100);
  edit.startReplay();
  const _sSerial::_sVector3d p0 = path->getPoint(100);
  const _sSerial::_sVector3d p1 = path->getPoint(116);
  const float dx = edit.getHeader().afStart[0] - p0.x;
  const float dz = edit.getHeader().afStart[2] - p0.z;
  EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 1.0f, 1e-3f);
  // A dot product of 0 means a right angle, and with the length of 1.0 above this fixes the offset
  // as purely sideways. Only x and z count.
  EXPECT_NEAR(dx * (p1.x - p0.x) + dz * (p1.z - p0.z), 0.0f, 1e-2f) << "across the travel";
  // Yaw: the car heads from P0 towards P1.
  const float yaw = edit.getHeader().fYaw;
  // (sin yaw, cos yaw) is a unit vector, and its dot product with P0 - P1 equals that vector's
  // length only if both point the same way. P0 - P1 points backwards along the travel, so a yaw of
  // 0 belongs to driving toward negative z.
  const float hx = std::sin(yaw);
  const float hz = std::cos(yaw);
  const float tx = p0.x - p1.x;
  const float tz = p0.z - p1.z;
  EXPECT_NEAR(hx * tx + hz * tz, std::sqrt(tx * tx + tz * tz), 1e-3f);
}

TEST_F(PartReplaySequence, ReplayPathButtonsOnAThousandPoints) {
  struct Case {
    int32_t from;
    bool plus;
    int32_t to;
  };
  // With a step of 1: 995 + 1 = 996 is pulled back to 992, 8 short of the end; 999 + 1 = 1000
  // wraps to 0; 5 - 1 = 4 is lifted to 8. In the middle the index simply moves by one.
  const Case cases[] = {{995, true, 992}, {999, true, 0}, {5, false, 8}, {500, false, 499}, {500, true, 501}};
  for (const Case& c : cases) {
    // A new editor for each case, so no index, step or queued press carries over from the one
    // before.
    Edit& edit = created();
    edit.setCourse(ring(1000));
    open();
    edit.getGui().pReplayPathStep->setSelectedItemByParam(1);
    edit.setReplayPathIndex(c.from);
    press(c.plus ? edit.getGui().pPathPlus : edit.getGui().pPathMinus);
    edit.updateGui();
    EXPECT_EQ(edit.getReplayPathIndex(), c.to) << c.from;
    EXPECT_EQ(edit.getGui().pReplayPathText->getText(), "PATH: " + std::to_string(c.to));
  }
}

TEST_F(PartReplaySequence, TheWindowsEdgeCases) {
  Edit& edit = created();
  const Edit::sGui& gui = edit.getGui();
  EXPECT_EQ(gui.pOffsetText->getText(), "OFFSET: +0.00");
  EXPECT_EQ(gui.pReplayPathText->getText(), "PATH: 100");
  // Minimised at creation: nothing reacts.
  press(gui.pExit);
  // This press must be dropped and not kept for later. Were it still queued after open(), "Exit"
  // would end the next frame's handling and "Set 255" below would never act.
  edit.updateGui();
  EXPECT_FALSE(edit.isExitRequested());
  open();
  // No course: the path and replay buttons do nothing; the graph page still acts.
  edit.quickLoadReplayFromSlot(0);
  edit.setCaret(3, 5);
  press(gui.pPathPlus);
  press(gui.pRecord);
  press(gui.apSet[1]);
  edit.updateGui();
  EXPECT_EQ(edit.getReplayPathIndex(), 100);
  EXPECT_FALSE(edit.isRecordRequested());
  EXPECT_EQ(edit.getReplay(Edit::kCURVE_ACCEL, 4), 255) << "\"Set 255\"";
  // A path of fewer than 16 points: "Path+" and "Path-" stay.
  edit.setCourse(ring(10));
  press(gui.pPathPlus);
  press(gui.pPathMinus);
  edit.updateGui();
  EXPECT_EQ(edit.getReplayPathIndex(), 100);
  // Both offset buttons in one frame: up and down again, the text without its sign.
  edit.setCourse(ring(200));
  press(gui.pOfsPlus);
  press(gui.pOfsMinus);
  edit.updateGui();
  EXPECT_FLOAT_EQ(edit.getStartOffset(), 0.0f);
  EXPECT_EQ(gui.pOffsetText->getText(), "OFFSET: 0.00");
  // The same button that did nothing without a course now sets the request. No car is loaded here:
  // the request does not ask for one, though startReplay() does.
  press(gui.pRecord);
  edit.updateGui();
  EXPECT_TRUE(edit.isRecordRequested());
  // Several in one frame act in order; "Exit" ends the frame's handling first.
  press(gui.pExit);
  press(gui.apSet[0]);
  edit.updateGui();
  EXPECT_TRUE(edit.isExitRequested());
  // Frame 4 still holds the 255 written by apSet[1], which shows that apSet[0], queued behind
  // "Exit", was not handled.
  EXPECT_EQ(edit.getReplay(Edit::kCURVE_ACCEL, 4), 255) << "nothing after \"Exit\"";
  // The Win32-only buttons leave a message only.
  Edit& other = created();
  open();
  other.setCourse(ring(200));
  press(other.getGui().pSvSlt);
  press(other.getGui().pExport);
  press(other.getGui().apWireLoad[1]);
  other.updateGui();
  EXPECT_EQ(other.messageCount(), 3);
  EXPECT_STREQ(other.lastMessage(), "Win32限定機能です");
}

TEST_F(PartReplaySequence, CameraPathButtonsWrapAndMoveTheCamera) {
  Edit& edit = created();
  edit.setCourse(ring(300));
  open();
  const Edit::sGui& gui = edit.getGui();
  // Starting from 0, minus 100 gives -100, which wraps over the 300 points to 200. The camera's
  // point of interest follows to that path point.
  gui.pCamPathStep->setSelectedItemByParam(100);
  press(gui.pPathCamMinus);
  edit.updateGui();
  EXPECT_EQ(edit.getCameraPathIndex(), 200);
  EXPECT_EQ(gui.pCamPathText->getText(), "PATH: 200");
  const _sSerial::_sVector3d p = edit.getCourse()->getCenterPath()->getPoint(200);
  EXPECT_NEAR(edit.getCamera()->v3Interest.x, p.x, 1e-3f);
  EXPECT_NEAR(edit.getCamera()->v3Interest.z, p.z, 1e-3f);
  // Two presses queued in one frame move the index once. Acting twice would end at 100 and not at
  // 0.
  press(gui.pPathCamPlus);
  press(gui.pPathCamPlus);
  edit.updateGui();
  EXPECT_EQ(edit.getCameraPathIndex(), 0) << "plus acts once per frame: 200 + 100 wraps to 0";
}

TEST_F(PartReplaySequence, ACourseFromTheTableAndItsHeadlights) {
  // The table has to be on disk before loadCourses() and loaded before created(), since the list
  // of courses is already filled when the editor exists.
  write("data/COURSE/COURSE_DATA.ini", "[ CourseOrder ]\n1 = Ringwood\n2 = Harbour\n"
                                       "[ Ringwood ]\nCourseType = 1\n[ Harbour ]\nCourseType = 2\n");
  loadCourses();
  Edit& edit = created();
  open();
  const Edit::sGui& gui = edit.getGui();
  ASSERT_EQ(gui.pSelCourse->getItemNumber(), 2u);
  // Positions depend on the number of courses: with two, the direction box sits at (2 + 2) * 16 =
  // 64 and the load button at (2 + 11) * 16 = 208. A longer table pushes both down.
  EXPECT_FLOAT_EQ(gui.pDirection->getPosition().y, (2 + 2) * 16.0f);
  EXPECT_FLOAT_EQ(gui.pCourseLoad->getPosition().y, (2 + 11) * 16.0f);
  gui.pSelCourse->setSelectedItemIndex(1);
  gui.pDayNight->setSelectedItemByParam(1);
  gui.pWeather->setSelectedItemByParam(1);
  gui.pDirection->setSelectedItemByParam(1);
  press(gui.pCourseLoad);
  ::testing::internal::CaptureStderr();
  edit.updateGui();
  ::testing::internal::GetCapturedStderr();
  ASSERT_NE(edit.getCourse(), nullptr);
  // Shifts bind tighter than |, so the key is 0x11120001.
  EXPECT_EQ(edit.getCourse()->getCourseKey(), 1u | 2u << 16 | 1u << 20 | 1u << 24 | 1u << 28);
  EXPECT_TRUE(edit.getHeadlight(0));
  EXPECT_TRUE(edit.getHeadlight(1));
  EXPECT_EQ(edit.getCamera()->pCourse, edit.getCourse());
  // Only day and night change before the second load, so the headlights going off can have no
  // other cause.
  gui.pDayNight->setSelectedItemByParam(0);
  press(gui.pCourseLoad);
  ::testing::internal::CaptureStderr();
  edit.updateGui();
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(edit.getHeadlight(0)) << "a day course turns them off";
  EXPECT_FALSE(edit.getHeadlight(1));
}

TEST_F(PartReplaySequence, LoadingCarZeroAgainRepointsTheCameraAndCarOneLeavesIt) {
  Edit& edit = created();
  edit.setCourse(ring(200));
  edit.setCar(0, car(edit.getCourse(), 0));
  const cCarState* first = &edit.getCar(0)->getState();
  EXPECT_EQ(edit.getCamera()->pCarState, first);
  // The camera holds a raw pointer into car 0's state, so replacing that car must point it at the
  // new one. The old address is not used again.
  edit.setCar(0, car(edit.getCourse(), 0));
  EXPECT_EQ(edit.getCamera()->pCarState, &edit.getCar(0)->getState());
  edit.setCar(1, car(edit.getCourse(), 1));
  EXPECT_EQ(edit.getCamera()->pCarState, &edit.getCar(0)->getState());
  EXPECT_STREQ(edit.getCar(1)->getName(), "TEST");
}

// The cars' models made by the race's creator: here fakes that count their draws.
std::vector<race_fakes::FakeCarModel*> g_models;

TEST_F(PartReplaySequence, TheOnboardViewDrawsNeitherCar) {
  auto& creator = cAppModules::get().race.newCarModel;
  // The hook is global, so it is saved and then put back as soon as both cars exist. That comes
  // before the first ASSERT, which could leave the test early and let the fake creator reach other
  // tests.
  const auto saved = creator;
  g_models.clear();
  creator = [](const cCarSpec*) -> iCarModel* {
    g_models.push_back(new race_fakes::FakeCarModel());
    return g_models.back();
  };
  Edit& edit = created();
  edit.setCourse(ring(200));
  edit.setCar(0, car(edit.getCourse(), 0));
  edit.setCar(1, car(edit.getCourse(), 1));
  creator = saved;
  ASSERT_EQ(g_models.size(), 2u);
  struct Case {
    int32_t mode;
    int draws;
  };
  const Case cases[] = {{cMultiViewCamera::kMODE_GAME_ONBOARD, 0}, {cMultiViewCamera::kMODE_GAME_BACK_VIEW, 1},
                        {cMultiViewCamera::kMODE_CUSTOM, 1}};
  for (const Case& c : cases) {
    edit.getCamera()->slMode = c.mode;
    // The fakes' counts run on from case to case, so each case looks at the difference over one
    // onDraw().
    const int before0 = g_models[0]->draws;
    const int before1 = g_models[1]->draws;
    edit.onDraw(nullptr);
    EXPECT_EQ(g_models[0]->draws - before0, c.draws) << c.mode;
    EXPECT_EQ(g_models[1]->draws - before1, c.draws) << c.mode;
  }
}

TEST(PartReplayDrawing, SortGroupsByDepth) {
  struct Case {
    bool car0;
    float depth0;
    bool car1;
    float depth1;
    uint32_t g0, g1;
  };
  // The farther car gets group 0. A missing car counts as farther than a present one, and so does
  // a NaN depth, even against 1e7. Depths of 2e8 and 1.5e8 come out like a tie, as both lie past
  // the largest depth told apart, and a tie gives car 0 group 1.
  const Case cases[] = {
      {true, 10.0f, true, 20.0f, 1, 0},         {true, 20.0f, true, 10.0f, 0, 1},
      {false, 0.0f, true, 50.0f, 0, 1},         {true, 5.0f, false, 1.0f, 1, 0},
      {true, std::nanf(""), true, 1e7f, 0, 1},  {true, 2e8f, true, 1.5e8f, 1, 0},
      {true, 10.0f, true, 10.0f, 1, 0},
  };
  for (const Case& c : cases) {
    // 9 is no valid group, so an output that was not written would show.
    uint32_t g0 = 9;
    uint32_t g1 = 9;
    Edit::sortGroups(c.car0, c.depth0, c.car1, c.depth1, g0, g1);
    EXPECT_EQ(g0, c.g0) << c.depth0 << " " << c.depth1;
    EXPECT_EQ(g1, c.g1) << c.depth0 << " " << c.depth1;
  }
}

TEST(PartReplayDrawing, NightShadowGreenShrinksEveryFrame) {
  float k = 0.0f;
  uint8_t g = 255;
  // Each frame multiplies by 0.84 and truncates: 255 gives 214.2, 214 gives 179.76 and 179 gives
  // 150.36. The green is fed back in, so the fractions lost add up over the frames.
  const uint8_t expect[] = {214, 179, 150};
  for (uint8_t e : expect) {
    g = Edit::nightGreen0(g, k);
    EXPECT_EQ(g, e);
  }
  EXPECT_NEAR(k, 179.0f * 0.84f / 255.0f, 1e-5f) << "the factor of the green before the frame";
  EXPECT_EQ(Edit::nightGreen1(200, 0.0f), 168);
  // With a factor of 1 the sum gains 0.16 of full green: 168 + 40.8 = 208.8, which is cut to 208.
  EXPECT_EQ(Edit::nightGreen1(200, 1.0f), static_cast<uint8_t>((200 * 0.84f / 255.0f + 0.16f) * 255.0f));
}

TEST(PartReplayDrawing, TheExportTrailStepsBackFourFramesAtATime) {
  struct Case {
    int32_t start, frames;
    std::vector<int32_t> first;
    int32_t count;
  };
  // From 10 the trail is 10, 6, 2, since -2 would lie before the recording. From 500 it stops at
  // 32 entries, the last being 500 - 31 * 4 = 376. A start outside the frames, such as 959 of 100
  // or -1, gives none.
  const Case cases[] = {{10, 960, {10, 6, 2}, 3}, {500, 960, {500, 496}, 32}, {959, 100, {}, 0}, {-1, 960, {}, 0}};
  for (const Case& c : cases) {
    int32_t out[64];
    const int32_t n = Edit::exportTrailFrames(c.start, c.frames, out);
    EXPECT_EQ(n, c.count) << c.start;
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(out[i], c.first[i]) << c.start;
  }
}

// A clip of n frames whose body stands at x = frame index.
std::vector<uint8_t> clipBytes(int32_t n) {
  replayedit_test::Bytes b(cAdvClip::kHeaderBytes + cAdvClip::kFrameBytes * static_cast<size_t>(n), 0);
  replayedit_test::put32(b, 0, static_cast<uint32_t>(n));
  for (int32_t f = 0; f < n; ++f) {
    const size_t at = cAdvClip::kHeaderBytes + cAdvClip::kFrameBytes * static_cast<size_t>(f);
    for (int k = 0; k < 5; ++k) {
      // A matrix is three rows of four floats, 48 bytes. Element (d, d) is float 4 * d + d, at
      // bytes 0, 20 and 40, so this writes an identity rotation for the body and the four wheels.
      for (int d = 0; d < 3; ++d) replayedit_test::putFloat(b, at + 48 * k + 4 * (4 * d + d), 1.0f);
    }
    // Byte 12 is the fourth float of the body's first row, its x translation, later read back as
    // m[0][3].
    replayedit_test::putFloat(b, at + 12, static_cast<float>(f));
  }
  return b;
}

TEST_F(PartReplaySequence, WireCarsHoldWithStepZeroAndPullAStartBackToTheLastFrame) {
  const std::vector<uint8_t> bytes = clipBytes(20);
  write("wire.clip", std::string(bytes.begin(), bytes.end()));
  Edit::cWireCar wire;
  wire.initialize();
  wire.update();
  EXPECT_FALSE(wire.isLoaded()) << "nothing without a clip";
  ASSERT_TRUE(wire.load("wire.clip"));
  struct Case {
    float start, step, afterThree, x;
  };
  // An update sets the pose first and steps afterwards: from 2.0 by 1.5 the three poses are at
  // 2.0, 3.5 and 5.0, and the position is left at 6.5. A start of 500 in a clip of 20 frames is
  // pulled back to 19.
  const Case cases[] = {{5.0f, 0.0f, 5.0f, 5.0f}, {500.0f, 0.0f, 19.0f, 19.0f}, {2.0f, 1.5f, 6.5f, 5.0f}};
  for (const Case& c : cases) {
    wire.fFramePos = c.start;
    wire.fFrameStep = c.step;
    for (int k = 0; k < 3; ++k) wire.update();
    EXPECT_FLOAT_EQ(wire.fFramePos, c.afterThree) << c.start;
    EXPECT_NEAR(wire.getState().matrix.m[0][3], c.x, 1e-4f) << c.start;
  }
  // A failed load also drops the clip that was loaded before.
  EXPECT_FALSE(wire.load("missing.clip"));
  EXPECT_FALSE(wire.isLoaded());
}

}  // namespace
