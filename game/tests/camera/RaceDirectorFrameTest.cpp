// The race director's frame over a scripted race with two scripted cars on a loop course with
// corners, edge paths and a hand-made set: the first shot, the modes by race state, the finish,
// the candidate set by the corner ahead, the hold near a hand-made window, the hand-made shot,
// the focus slot without a car, the paused frame and the live camera's swap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "game/camera/LiveCamera.h"
#include "game/tests/camera/DirectorFixture.h"

namespace {

using namespace director_test;

constexpr int kPoints = 400;

class RaceDirectorFrame : public ::testing::Test {
protected:
  explicit RaceDirectorFrame(std::vector<coursewriter::Corner> corners = {{0, 200, 240, 220}},
                             std::vector<Window> windows = {{300.0f, 40.0f, 0u}})
      : world(kPoints, course_names::kCodeName[0], corners, windows) {}
  ~RaceDirectorFrame() override { SP::_pCourseDef = nullptr; }

  void start(int32_t focus = 0, bool secondCar = true) {
    a.placeAt(world.course.path, 20.0f);
    b.placeAt(world.course.path, 60.0f);
    director->initialize(&world.course, &a.actor, secondCar ? &b.actor : nullptr, "replay_cam", focus);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) frame(*director, world.scene);
  }

  DirectorWorld world;
  ScriptedCar a{0}, b{1};
  std::unique_ptr<ScriptedDirector> director = std::make_unique<ScriptedDirector>();
};

TEST_F(RaceDirectorFrame, InitializeLoadsTheCourseAndStartsARearShot) {
  start();
  EXPECT_EQ(SP::kPATH_REAR_00, director->getCurrentMode());
  EXPECT_EQ(SP::kPATH_REAR_00, director->getRequestedMode());
  EXPECT_EQ(2u, director->getCarCount());
  ASSERT_NE(nullptr, SP::_pCourseDef);
  EXPECT_EQ(0, SP::_pCourseDef->slCourse);
  // The stored direction: left is the outer loop (SidePathL), right the inner one.
  ASSERT_NE(nullptr, director->getLeftPath());
  EXPECT_EQ(kPoints, director->getLeftPath()->getCount());
  const Vec centre = world.course.path.getPoint(0);
  EXPECT_GT(std::fabs(director->getLeftPath()->getPoint(0).z), std::fabs(centre.z));
  EXPECT_LT(std::fabs(director->getRightPath()->getPoint(0).z), std::fabs(centre.z));
  ASSERT_NE(nullptr, director->getManualMode().getExecutor());
  EXPECT_EQ(1u, director->getManualMode().getExecutor()->getCameraCount());
  EXPECT_EQ(4u, director->getLooseBoxes().size() + director->getWideBoxes().size());
  // The first shot stands behind the car, 1.5 up.
  EXPECT_NEAR(1.5f, director->v3Position.y, 1e-3f);
  // Set up again without a second car and with a use that has no file: rebuilt, empty set.
  director->initialize(&world.course, &a.actor, nullptr, "ending_cam", 0);
  EXPECT_EQ(1u, director->getCarCount());
  EXPECT_EQ(0u, director->getManualMode().getExecutor()->getCameraCount());
  EXPECT_EQ(1u, director->getLooseBoxes().size());
  director->terminate();
  EXPECT_EQ(nullptr, director->getLeftPath());
  EXPECT_EQ(nullptr, director->getCurrentCorner());
}

TEST_F(RaceDirectorFrame, ReverseCourseSwapsTheEdgePaths) {
  world.course.key = kReverse;
  start();
  EXPECT_EQ(-1, director->getCourseDirection());
  EXPECT_LT(std::fabs(director->getLeftPath()->getPoint(0).z), std::fabs(world.course.path.getPoint(0).z));
  // No set of the reverse direction was written: the set stays empty.
  EXPECT_EQ(0u, director->getManualMode().getExecutor()->getCameraCount());
}

TEST_F(RaceDirectorFrame, ModesByRaceState) {
  struct Case {
    int32_t state;
    int32_t mode;
  };
  const Case cases[] = {{0, SP::kFIX}, {1, SP::kFIX}, {2, SP::kPATH_FRONT_00}, {3, SP::kPATH_FRONT_00}, {7, SP::kFIX}};
  for (const Case& c : cases) {
    start();
    world.setState(c.state);
    std::srand(5);
    _sRandom::initRandMT(5);
    run(1);
    EXPECT_EQ(c.mode, director->getCurrentMode()) << c.state;
    EXPECT_EQ(c.mode, director->getRequestedMode()) << c.state;
    EXPECT_TRUE(director->isShotChanged()) << c.state;
    EXPECT_EQ(0, director->getFramesInShot()) << c.state;
    run(1);
    EXPECT_EQ(1, director->getFramesInShot()) << c.state;
  }
  // The depth of field is switched on and focused on the car every frame.
  EXPECT_TRUE(world.renderer.bEnableDOF);
  EXPECT_EQ(0.00066f, world.renderer.fDOFBlur);
}

// A frame that switches shots raises the renderer's camera cut; a frame that holds the shot
// leaves it as it is.
TEST_F(RaceDirectorFrame, AShotSwitchRaisesTheRenderersCameraCut) {
  start();
  world.setState(2);
  world.renderer.bCameraCut = false;
  run(1);
  ASSERT_TRUE(director->isShotChanged()) << "the rear shot gives way to the front path";
  EXPECT_TRUE(world.renderer.bCameraCut);
  world.renderer.bCameraCut = false;
  run(1);
  ASSERT_FALSE(director->isShotChanged());
  EXPECT_FALSE(world.renderer.bCameraCut) << "no switch, no cut";
  world.renderer.bCameraCut = true;
  run(1);
  EXPECT_TRUE(world.renderer.bCameraCut) << "held until the replay clears it";
}

TEST_F(RaceDirectorFrame, DistanceToGoOnlyAfterTheCountdownAndTheFinish) {
  start();
  world.setState(2);
  run(3);
  EXPECT_EQ(-1, director->getPathIndexToGo());
  world.setState(3);
  run(1);
  EXPECT_EQ(2 * kPoints, director->getPathIndexToGo());
  world.setState(4);
  a.placeAt(world.course.path, 25.0f);
  run(1);
  EXPECT_EQ(2 * kPoints - 5, director->getPathIndexToGo());
  // At the finish the director circles the car and draws nothing more.
  director->setPathIndexToGo(0);
  std::srand(11);
  run(1);
  const int next = std::rand();
  std::srand(11);
  EXPECT_EQ(std::rand(), next);
  EXPECT_EQ(SP::kFIX_AROUNDCAR, director->getCurrentMode());
  run(200);
  EXPECT_EQ(SP::kFIX_AROUNDCAR, director->getCurrentMode());
}

TEST(RaceDirectorChoice, CandidateSetByTheCornerAhead) {
  struct Case {
    const char* what;
    std::vector<coursewriter::Corner> corners;
    float position;
    std::set<int32_t> allowed;
  };
  const std::set<int32_t> open{1, 3, 4}, corner{6, 7, 8, 9}, longCorner{6, 7, 9};
  const Case cases[] = {
      {"12 before a corner of 40 points", {{0, 200, 240, 220}}, 188.0f, longCorner},
      {"12 before a corner of 30 points", {{0, 200, 230, 215}}, 188.0f, corner},
      {"25 before the corner", {{0, 200, 240, 220}}, 175.0f, open},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DirectorWorld local(kPoints, course_names::kCodeName[0], c.corners, {});
    std::set<int32_t> drawn;
    for (unsigned seed = 1; seed <= 40; ++seed) {
      ScriptedDirector d;
      ScriptedCar car(0);
      car.placeAt(local.course.path, c.position);
      d.initialize(&local.course, &car.actor, nullptr, "replay_cam", 0);
      local.setState(4);
      d.setPathIndexToGo(500);
      d.requestCut();
      std::srand(seed);
      _sRandom::initRandMT(seed);
      frame(d, local.scene);
      EXPECT_FALSE(d.isCutRequested());
      const std::set<int32_t>* from = d.getDrawnFromSet();
      EXPECT_EQ(c.allowed, *from);
      drawn.insert(d.getRequestedMode());
    }
    for (int32_t m : drawn) EXPECT_EQ(1u, c.allowed.count(m)) << m;
    EXPECT_GE(drawn.size(), 2u);
  }
  SP::_pCourseDef = nullptr;
}

// The hold near a hand-made window: whether the frame drew a new mode shows in rand().
class RaceDirectorHold : public RaceDirectorFrame {
protected:
  RaceDirectorHold() : RaceDirectorFrame({{0, 200, 240, 220}, {1, 320, 380, 350}}, {{300.0f, 40.0f, 0u}}) {}
  bool drewAfter(int32_t mode, float position, bool cornerChanged) {
    a.placeAt(world.course.path, position);
    director->initialize(&world.course, &a.actor, nullptr, "replay_cam", 0);
    world.setState(4);
    frame(*director, world.scene);
    director->setCurrentMode(mode);
    director->setPathIndexToGo(500);
    director->setFramesInShot(181);
    director->setFramesSinceCorner(cornerChanged ? 91 : 0);
    if (cornerChanged) {
      director->setCurrentCorner(nullptr);  // the search finds the corner as new
    }
    std::srand(21);
    frame(*director, world.scene);
    const int after = std::rand();
    std::srand(21);
    return std::rand() != after;
  }
};

TEST_F(RaceDirectorHold, ShotsHeldNearTheStartOfAWindow) {
  struct Case {
    const char* what;
    int32_t mode;
    float position;
    bool cornerChanged;
    bool drew;
  };
  const Case cases[] = {
      {"open road 8 before", SP::kFIX_AROUNDCAR, 292.0f, false, false},
      {"open road 11 before", SP::kFIX_AROUNDCAR, 289.0f, false, true},
      {"open road 10 after the end", SP::kPATH_FRONT_00, 350.0f, false, false},
      {"open road far away", SP::kPATH_FRONT_00, 100.0f, false, true},
      {"corner shot 4 before", SP::kCORNER_FIX_OUT, 296.0f, true, false},
      {"corner shot 5 before", SP::kCORNER_FIX_OUT, 295.0f, true, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.drew, drewAfter(c.mode, c.position, c.cornerChanged)) << c.what;
}

TEST_F(RaceDirectorFrame, HandMadeShotWhileItsWindowHoldsTheCar) {
  start();
  world.setState(4);
  a.placeAt(world.course.path, 310.0f);
  run(1);
  EXPECT_EQ(SP::kMANUAL, director->getCurrentMode());
  // The hand-made camera stands 12 above the path and brings its own lens.
  EXPECT_NEAR(12.0f, director->v3Position.y, 1.0f);
  EXPECT_NEAR(0.6f, director->fFovY, 1e-4f);
  // Out of the window the hand-made shot ends at once.
  a.placeAt(world.course.path, 360.0f);
  run(1);
  EXPECT_NE(SP::kMANUAL, director->getCurrentMode());
  EXPECT_TRUE(director->isShotChanged());
}

TEST_F(RaceDirectorFrame, FocusSlotWithoutACarFilmsSlotZero) {
  start(1, false);
  world.setState(0);
  _sRandom::initRandMT(3);
  run(1);
  ASSERT_EQ(SP::kFIX, director->getCurrentMode());
  // The bolted camera sits on car 0 (offsets of one of the rows: within 5 units).
  const Vec at = a.actor.carState.position;
  EXPECT_LT(std::fabs(director->v3Position.x - at.x) + std::fabs(director->v3Position.z - at.z), 10.0f);
  EXPECT_NEAR(director->getPathPosition(0), 20.0f, 0.05f);
  // The filmed car gets the tight box, so shots close to it are not refused.
  const SP::cBB& box = director->getFocusBoxes().at(0);
  EXPECT_NEAR(-1.2f, box.v3Min.x, 1e-5f);
  EXPECT_NEAR(1.2f, box.v3Max.z, 1e-5f);
}

TEST_F(RaceDirectorFrame, OnlyASecondCarIsFollowed) {
  b.placeAt(world.course.path, 60.0f);
  director->initialize(&world.course, nullptr, &b.actor, "replay_cam", 1);
  EXPECT_EQ(1u, director->getCarCount());
  world.setState(0);
  run(1);
  EXPECT_NEAR(60.0f, director->getPathPosition(1), 0.05f);
  b.placeAt(world.course.path, 75.5f);
  run(1);
  EXPECT_NEAR(75.5f, director->getPathPosition(1), 0.05f);
  const Vec at = b.actor.carState.position;
  EXPECT_LT(std::hypot(director->v3Position.x - at.x, director->v3Position.z - at.z), 5.0f);
}

TEST_F(RaceDirectorFrame, WithoutAnyCarOnlyTheViewIsRebuilt) {
  director->initialize(&world.course, nullptr, nullptr, "replay_cam", 0);
  world.setState(4);
  director->v3Position = {1.0f, 2.0f, 3.0f};
  director->v3Interest = {1.0f, 2.0f, 10.0f};
  world.renderer.bEnableDOF = false;
  run(3);
  EXPECT_EQ(SP::kPATH_REAR_00, director->getCurrentMode());
  EXPECT_EQ(0, director->getFramesInShot());
  EXPECT_FALSE(world.renderer.bEnableDOF);
  _sSerial::_sMatrix34 expected{};
  cCamera::buildLookAt(expected, director->v3Position, director->v3Interest, {0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(camera_test::sameMatrix(expected, director->mtxView, 1e-4f));
}

TEST_F(RaceDirectorFrame, PausedFramesChangeNothingButTheNearClip) {
  start();
  world.setState(4);
  run(30);
  const int32_t mode = director->getCurrentMode(), frames = director->getFramesInShot();
  const int32_t toGo = director->getPathIndexToGo();
  const float p0 = director->getPathPosition(0), p1 = director->getPathPosition(1);
  const Vec position = director->v3Position;
  a.placeAt(world.course.path, 120.0f);  // the car moves on while paused: not looked at
  director->fNear = 7.0f;
  for (int i = 0; i < 3; ++i) frame(*director, world.scene, true);
  EXPECT_EQ(mode, director->getCurrentMode());
  EXPECT_EQ(frames, director->getFramesInShot());
  EXPECT_EQ(toGo, director->getPathIndexToGo());
  EXPECT_EQ(p0, director->getPathPosition(0));
  EXPECT_EQ(p1, director->getPathPosition(1));
  EXPECT_TRUE(camera_test::near(position, director->v3Position, 0.0f));
  EXPECT_NE(7.0f, director->fNear);  // the ground clip under the car's new place
  EXPECT_GE(director->fNear, 0.1f);
}

class RaceDirectorLive : public RaceDirectorFrame {};

TEST_F(RaceDirectorLive, SwapWithOneCarOnlyClearsTheRequest) {
  cLiveCamera live;
  EXPECT_EQ(cCamera::kKIND_LIVE, live.slKind);
  a.placeAt(world.course.path, 20.0f);
  live.initialize(&world.course, &a.actor, nullptr, "replay_cam", 0);
  world.setState(4);
  frame(live, world.scene);
  const int32_t mode = live.getCurrentMode();
  live.requestSwap();
  frame(live, world.scene, true);  // a paused frame leaves the request standing
  EXPECT_TRUE(live.isSwapRequested());
  frame(live, world.scene);
  EXPECT_FALSE(live.isSwapRequested());
  EXPECT_FALSE(live.isCutRequested());
  EXPECT_EQ(mode, live.getCurrentMode());
  EXPECT_NEAR(20.0f, live.getPathPosition(0), 0.05f);
}

TEST_F(RaceDirectorLive, SwapWithTwoCarsFilmsTheOtherAndCuts) {
  cLiveCamera live;
  a.placeAt(world.course.path, 20.0f);
  b.placeAt(world.course.path, 100.0f);
  live.initialize(&world.course, &a.actor, &b.actor, "replay_cam", 0);
  world.setState(4);
  frame(live, world.scene);
  frame(live, world.scene);
  live.requestSwap();
  std::srand(2);
  _sRandom::initRandMT(2);
  frame(live, world.scene);
  const int after = std::rand();
  std::srand(2);
  EXPECT_NE(std::rand(), after);
  EXPECT_FALSE(live.isSwapRequested());
  EXPECT_NEAR(100.0f, live.getPathPosition(0), 0.05f);
  EXPECT_NEAR(20.0f, live.getPathPosition(1), 0.05f);
  // The decision of that frame ended the shot (a new mode was drawn above).
  EXPECT_FALSE(live.isCutRequested());
  // The camera now works round the car that was in slot 1.
  const Vec car = b.actor.carState.position;
  EXPECT_LT(std::hypot(live.v3Interest.x - car.x, live.v3Interest.z - car.z), 12.0f);
}

}  // namespace


namespace {

using namespace director_test;

// A car parked where the running shot's camera stands blocks the picture: the frame replaces
// the shot by a clear one of the open road, and the cut counts as a new shot.
TEST_F(RaceDirectorFrame, DirectorShotBlockedByACarIsReplaced) {
  a.placeAt(world.course.path, 20.0f);
  b.placeAt(world.course.path, 150.0f);
  director->initialize(&world.course, &a.actor, &b.actor, "replay_cam", 0);
  world.setState(4);
  run(20);
  ASSERT_EQ(SP::kPATH_REAR_00, director->getCurrentMode());
  ASSERT_FALSE(director->isShotChanged());
  // The second car stands on the camera, facing as the first.
  b.actor.carState = a.actor.carState;
  b.actor.carState.matrix.m[0][3] = director->v3Position.x;
  b.actor.carState.matrix.m[1][3] = director->v3Position.y;
  b.actor.carState.matrix.m[2][3] = director->v3Position.z;
  b.actor.carState.position = director->v3Position;
  std::srand(8);
  _sRandom::initRandMT(8);
  run(1);
  const int32_t now = director->getCurrentMode();
  EXPECT_TRUE(now == SP::kFIX_LINEAR || now == SP::kPATH_FRONT_00) << now;
  EXPECT_EQ(now, director->getRequestedMode());
  EXPECT_TRUE(director->isShotChanged());
  EXPECT_EQ(0, director->getFramesInShot());
  EXPECT_FALSE(director->isOverlapped(director->v3Position, director->mtxView, director->fNear,
                                      SP::getSceneAspect(), director->fFovY, director->getLooseBoxes()));
}

}  // namespace

namespace {

using namespace director_test;

// On course 4 the inside corner camera is forbidden on its stretches: a corner spanning 1660
// to 1700 ahead of the car never gets it, in either direction, while the other corner modes
// are drawn.
TEST(RaceDirectorChoice, CourseFourNeverDrawsTheInsideCameraOnItsStretch) {
  for (uint32_t direction : {0u, kReverse}) {
    DirectorWorld world(2000, course_names::kCodeName[4], {{0, 1660, 1700, 1680}}, {}, direction);
    const float place = direction == 0 ? 1650.0f : 1710.0f;
    std::set<int32_t> drawn;
    for (unsigned seed = 1; seed <= 30; ++seed) {
      ScriptedDirector d;
      ScriptedCar car(0);
      car.placeAt(world.course.path, place, direction == 0 ? 1 : -1);
      d.initialize(&world.course, &car.actor, nullptr, "replay_cam", 0);
      world.setState(4);
      d.setPathIndexToGo(50000);  // far from the finish (the first count subtracts the place)
      d.requestCut();
      std::srand(seed);
      _sRandom::initRandMT(seed);
      frame(d, world.scene);
      ASSERT_NE(nullptr, d.getCurrentCorner());
      EXPECT_EQ(&d.getLongCornerSet(), d.getDrawnFromSet()) << direction;
      drawn.insert(d.getRequestedMode());
    }
    EXPECT_EQ(0u, drawn.count(SP::kCORNER_FIX_IN)) << direction;
    EXPECT_EQ(1u, drawn.count(SP::kCORNER_FIX_OUT)) << direction;
    SP::_pCourseDef = nullptr;
  }
}

}  // namespace
