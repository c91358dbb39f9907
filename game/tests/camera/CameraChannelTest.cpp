// The camera base, the channel and the camera interface: slots and the update list, cuts,
// removal, the copy into the engine camera, the projection, near-clip trimming, blends on the
// game clock, and the interface as the application's cameras entry.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/Sequence.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/InterpolateCamera.h"
#include "game/tests/camera/CameraFixtures.h"

namespace {

using camera_test::CountingCamera;
using camera_test::near;
using camera_test::placed;
using camera_test::sameMatrix;
using camera_test::SceneTen;
using camera_test::Vec;

// ---- Base camera -----------------------------------------------------------------------------

TEST(CameraBase, DefaultsAndLookAt) {
  // No update is called before the matrix checks, so the constructor itself must already build the
  // view matrix from its default pose.
  cCamera c;
  EXPECT_EQ(c.slKind, 0);
  EXPECT_TRUE(c.bEnable);
  EXPECT_TRUE(c.bUpdateProjection);
  EXPECT_FLOAT_EQ(c.fNear, 0.1f);
  EXPECT_FLOAT_EQ(c.fFar, 10000.0f);
  EXPECT_FLOAT_EQ(c.fFovY, 0.7853982f);
  // Eye (1, 1, 1) at the origin: back axis (1, 1, 1)/sqrt 3, right (1, 0, -1)/sqrt 2.
  const float r3 = 1.0f / std::sqrt(3.0f), r2 = 1.0f / std::sqrt(2.0f);
  // Row 2 of the view matrix is the back axis and row 0 the right axis. Column 3 holds minus each
  // axis dotted with the eye, which for the right axis is (1 - 1) / sqrt 2 = 0.
  EXPECT_TRUE(near(Vec{c.mtxView.m[2][0], c.mtxView.m[2][1], c.mtxView.m[2][2]}, Vec{r3, r3, r3}));
  EXPECT_TRUE(near(Vec{c.mtxView.m[0][0], c.mtxView.m[0][1], c.mtxView.m[0][2]}, Vec{r2, 0.0f, -r2}));
  EXPECT_NEAR(c.mtxView.m[2][3], -std::sqrt(3.0f), 1e-5f) << "minus the back axis . eye";
  EXPECT_NEAR(c.mtxView.m[0][3], 0.0f, 1e-6f);
  // The view matrix takes the eye to the origin and the interest onto -z.
  const Vec eye = c.mtxView.transformPoint(c.v3Position);
  EXPECT_TRUE(near(eye, Vec{0, 0, 0}));
  const Vec at = c.mtxView.transformPoint(c.v3Interest);
  EXPECT_TRUE(near(at, Vec{0, 0, -std::sqrt(3.0f)}));

  // Lens, projection request and position are all moved off their defaults, to show which of them
  // the reset puts back.
  c.fNear = 3.0f;
  c.fFovY = 1.0f;
  c.bUpdateProjection = false;
  c.v3Position = {5, 5, 5};
  c.setDefaultCameraSetting();
  EXPECT_FLOAT_EQ(c.fNear, 0.1f);
  EXPECT_FLOAT_EQ(c.fFovY, 0.7853982f);
  EXPECT_TRUE(c.bUpdateProjection);
  EXPECT_TRUE(near(c.v3Position, Vec{5, 5, 5})) << "the pose stays";
}

// An up vector of zero has no direction to build axes from, so the camera takes +y in its place.
// The tolerance of 0 asks for exactly the same matrix as an explicit +y.
TEST(CameraBase, ZeroUpIsPlusY) {
  cCamera a, b;
  a.v3Position = b.v3Position = {3, 2, -4};
  a.v3Interest = b.v3Interest = {0, 1, 0};
  a.v3Up = {0, 0, 0};
  b.v3Up = {0, 1, 0};
  a.update(false);
  b.update(false);
  EXPECT_TRUE(sameMatrix(a.mtxView, b.mtxView, 0.0f));
  b.v3Up = {1, 0, 0};
  b.update(false);
  EXPECT_FALSE(sameMatrix(a.mtxView, b.mtxView)) << "another up hint turns the view";
}

TEST(CameraBase, CalcLength) {
  // A plane is a point and a normal, a ray an origin and a direction.
  const cCamera::sPlane floor{{0, 2, 0}, {0, 2, 0}};
  float t = 42.0f;
  EXPECT_FALSE(cCamera::calcLength(floor, {{0, 5, 0}, {1, 0, 0}}, t)) << "parallel";
  EXPECT_EQ(t, 42.0f) << "t untouched";
  // The normal dotted with the direction is 2 x 1e-8 = 2e-8, below 2^-23 (about 1.2e-7), so the
  // ray counts as parallel although it is not exactly so.
  EXPECT_FALSE(cCamera::calcLength(floor, {{0, 5, 0}, {1, 1e-8f, 0}}, t)) << "within 2^-23";
  ASSERT_TRUE(cCamera::calcLength(floor, {{0, 5, 0}, {0, -2, 0}}, t));
  // t is in units of the direction's length: -6 / -4 = 1.5, and 5 - 1.5 x 2 = 2 lands on the
  // plane.
  EXPECT_FLOAT_EQ(t, 1.5f) << "the normal need not be unit: (2 . -3) / (2 . -2)";
}

// The scene has to exist first, because the aspect comes from its 800 x 600 window and not from
// the camera.
TEST(CameraBase, CalcNearClipUsesTheSineAndTheWindowAspect) {
  SceneTen scene;  // 800 x 600
  cCamera c;
  c.v3Position = {0, 2, 0};
  c.v3Interest = {0, 2, -10};
  c.fFovY = 1.5707964f;
  c.update(false);
  const cCamera::sPlane floor{{0, 0, 0}, {0, 1, 0}};
  // Hand computation: s = sin 45 degrees, aspect 4/3. Lower corner c = normalise(0, -s, -1) +
  // (+-s * 4/3, 0, 0); it meets y = 0 after t = 2 / |c.y|, and r = t * (f . c).
  const float s = std::sin(0.7853982f), a = 800.0f / 600.0f;
  const float len = std::sqrt(s * a * s * a + s * s + 1.0f);
  // The corner's length cancels out, and the aspect with it, which leaves 2 / sin 45 degrees,
  // about 2.83.
  const float expected = (2.0f / (s / len)) * (1.0f / len);
  EXPECT_NEAR(c.calcNearClip(floor), expected, 1e-4f);
  EXPECT_NEAR(expected, 2.0f / s, 1e-4f) << "equals 2 / sin(fov / 2)";
  // A plane parallel to the view's lower corners gives the first corner's 0.
  const cCamera::sPlane wall{{0, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(c.calcNearClip(wall), 0.0f);
}

// ---- Channel ---------------------------------------------------------------------------------

class CameraChannel : public ::testing::Test {
protected:
  void SetUp() override {
    // The counter is static and shared by the tests, so each one that reads it has to start from
    // 0.
    CountingCamera::destroyed = 0;
    // An aspect of 0 asks initialize() to take the window's.
    channel_ = std::make_unique<cCameraChannel>(10, 0.0f);
    channel_->initialize();
  }
  // Declared before the channel and so destroyed after it: the scene outlives the channel that
  // refers to it.
  SceneTen scene_;
  std::unique_ptr<cCameraChannel> channel_;
};

TEST_F(CameraChannel, FreshChannelSlotsAndAspect) {
  cCameraChannel& c = *channel_;
  EXPECT_EQ(c.slDefault, 0);
  EXPECT_EQ(c.slActive, 0);
  EXPECT_EQ(c.slPrevious, -1);
  EXPECT_EQ(c.getCamera(0), c.pDefaultCamera);
  // The table has 16 slots. The default camera takes the first and the blending camera the last,
  // which leaves 1 to 14 for others.
  EXPECT_EQ(c.slInterpolateSlot, 15);
  EXPECT_EQ(c.getCamera(15), c.pInterpolateCamera);
  EXPECT_EQ(c.getCamera(-1), nullptr);
  ASSERT_EQ(c.vpCamera.size(), 1u) << "the blending camera is not on the update list";
  EXPECT_FLOAT_EQ(c.fAspect, 800.0f / 600.0f);
  EXPECT_FALSE(c.bInterpolating);
  EXPECT_EQ(c.getInterpolateRate(), 0.0f);

  cCameraChannel given(10, 2.0f);
  given.initialize();
  EXPECT_FLOAT_EQ(given.fAspect, 2.0f) << "a given aspect stays";
}

TEST_F(CameraChannel, SlotScenarios) {
  cCameraChannel& c = *channel_;
  struct Step {
    const char* what;
    int remove;  // slot to remove first, -1 none
    int expected;
  };
  // The last row frees slot 1 and still expects 4: a freed slot is not used again until the search
  // has gone round the table.
  const Step steps[] = {
      {"first", -1, 1},
      {"second", -1, 2},
      {"third", -1, 3},
      {"after removing 1 the search goes on from the slot found last", 1, 4},
  };
  for (const Step& s : steps) {
    if (s.remove >= 0) {
      ASSERT_TRUE(c.remove(s.remove)) << s.what;
    }
    EXPECT_EQ(c.addCamera(new cCamera), s.expected) << s.what;
  }
  // Slots 5 to 14 fill; 15 is the blending camera's, so the search goes round to 1.
  for (int expected = 5; expected <= 14; ++expected) EXPECT_EQ(c.addCamera(new cCamera), expected);
  EXPECT_EQ(c.addCamera(new cCamera), 1) << "slot 15 skipped, slot 1 free again";
  EXPECT_EQ(c.addCamera(nullptr), -1);
  // The default camera plus slots 1 to 14. The removed camera has left the list, and the null one
  // never entered it.
  EXPECT_EQ(c.vpCamera.size(), 1u + 14u);

  EXPECT_FALSE(c.remove(-1));
  EXPECT_TRUE(c.remove(3));
  EXPECT_FALSE(c.remove(3)) << "empty now";
  EXPECT_EQ(c.vpCamera.size(), 14u);
}

TEST_F(CameraChannel, RemovingTheActiveCameraFallsBackToTheDefault) {
  cCameraChannel& c = *channel_;
  const int32_t a = c.addCamera(new cCamera);
  c.setActive(a);
  EXPECT_EQ(c.slActive, a);
  EXPECT_EQ(c.slPrevious, 0);
  // Cleared by hand so that the check below can see remove() request a new projection.
  c.bUpdateProjection = false;
  ASSERT_TRUE(c.remove(a));
  EXPECT_EQ(c.slActive, 0);
  // The previous slot names the one just emptied, so getCamera(slPrevious) can be null after a
  // removal.
  EXPECT_EQ(c.slPrevious, a);
  EXPECT_TRUE(c.bUpdateProjection);
}

TEST_F(CameraChannel, UpdateCopiesTheActiveCameraIntoTheEngineCamera) {
  cCameraChannel& c = *channel_;
  auto* cam = placed(Vec{0, 3, 10}, Vec{0, 1, 0});
  cam->fFovY = 1.0f;
  cam->fNear = 0.5f;
  cam->fFar = 500.0f;
  c.setActive(c.addCamera(cam));
  // A marker value: it survives only if the channel leaves the engine's up vector alone.
  scene_.engine.vUp = {7, 7, 7};
  c.update(false);
  const _sCamera& e = scene_.engine;
  EXPECT_TRUE(sameMatrix(e.mtxView, cam->mtxView, 0.0f));
  EXPECT_TRUE(near(e.vPosition, Vec{0, 3, 10}));
  EXPECT_TRUE(near(e.vInterest, Vec{0, 1, 0}));
  const float l = std::sqrt(4.0f + 100.0f);
  // The direction is interest minus position, (0, -2, -10), divided by its length sqrt 104.
  EXPECT_TRUE(near(e.vDirection, Vec{0, -2.0f / l, -10.0f / l}));
  EXPECT_TRUE(near(e.vUp, Vec{7, 7, 7})) << "the up vector is not copied";
  _sCamera reference;
  // Built by the engine's own routine from the camera's lens and the channel's 4/3 aspect, so the
  // channel must hand over the same four numbers.
  reference.setPerspective(1.0f, 800.0f / 600.0f, 0.5f, 500.0f);
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(e.mtxProjection.m[r][k], reference.mtxProjection.m[r][k]);
      EXPECT_FLOAT_EQ(c.mtxProjection.m[r][k], reference.mtxProjection.m[r][k]);
    }
  EXPECT_NEAR(e.mtxProjection.m[1][1], 1.0f / std::tan(0.5f), 1e-5f);
  EXPECT_EQ(e.projKind, _sCamera::kPERSPECTIVE);
  EXPECT_TRUE(cam->bUpdateProjection && c.bUpdateProjection) << "neither request is cleared";

  // The next frame rebuilds the projection again from the changed lens.
  cam->fFovY = 0.5f;
  // Nobody sets a request between the two updates. Because the flags stay set, a change to the
  // lens takes effect in the next frame.
  c.update(false);
  EXPECT_NEAR(e.mtxProjection.m[1][1], 1.0f / std::tan(0.25f), 1e-5f);
}

TEST_F(CameraChannel, DisabledCameraKeepsItsMatrixAndIsStillCopied) {
  cCameraChannel& c = *channel_;
  auto* cam = placed<CountingCamera>(Vec{0, 0, 5}, Vec{0, 0, 0});
  // Taken before the camera is moved, because the matrix of a disabled camera stays at its last
  // update.
  const _sSerial::_sMatrix34 before = cam->mtxView;
  cam->bEnable = false;
  cam->v3Position = {9, 9, 9};
  c.setActive(c.addCamera(cam));
  c.update(false);
  EXPECT_EQ(cam->updates, 0);
  EXPECT_TRUE(sameMatrix(cam->mtxView, before, 0.0f));
  EXPECT_TRUE(sameMatrix(scene_.engine.mtxView, before, 0.0f));
  // The position is copied straight from the field, so the engine camera now holds the new
  // position beside the old matrix.
  EXPECT_TRUE(near(scene_.engine.vPosition, Vec{9, 9, 9}));
}

TEST_F(CameraChannel, UpdatesEveryEnabledCameraInOrderAndOnesAddedDuringThePass) {
  cCameraChannel& c = *channel_;
  // Adds a second camera from inside its own update, once only; without the null check it would
  // add another in each pass.
  struct Adder : CountingCamera {
    cCameraChannel* channel = nullptr;
    CountingCamera* added = nullptr;
    void update(bool p) override {
      CountingCamera::update(p);
      if (added == nullptr) {
        added = new CountingCamera;
        // The push may reallocate the list, so the channel's walk must not hold iterators or an
        // end taken beforehand.
        channel->addCamera(added);  // grows the list being walked
      }
    }
  };
  auto* adder = new Adder;
  adder->channel = &c;
  c.addCamera(adder);
  c.update(true);
  ASSERT_NE(adder->added, nullptr);
  EXPECT_EQ(adder->updates, 1);
  EXPECT_TRUE(adder->paused);
  EXPECT_EQ(adder->added->updates, 1) << "updated in the same pass";
}

TEST_F(CameraChannel, OrthographicOverride) {
  cCameraChannel& c = *channel_;
  // The flag on the channel overrides the perspective lens of whichever camera is active.
  c.bOrtho = true;
  c.fOrthoLeft = -4;
  c.fOrthoRight = 4;
  c.fOrthoBottom = -2;
  c.fOrthoTop = 6;
  c.update(false);
  const _sSerial::_sMatrix44& p = scene_.engine.mtxProjection;
  EXPECT_EQ(scene_.engine.projKind, _sCamera::kORTHO);
  // 2 / (4 + 4) = 0.25 across and 2 / (6 + 2) = 0.25 up. The offset is -(6 - 2) / 8 = -0.5, as the
  // vertical range is not centred on 0.
  EXPECT_FLOAT_EQ(p.m[0][0], 0.25f);
  EXPECT_FLOAT_EQ(p.m[0][3], 0.0f);
  EXPECT_FLOAT_EQ(p.m[1][1], 0.25f);
  EXPECT_FLOAT_EQ(p.m[1][3], -0.5f);
  // The depth terms fit a near plane of 1 and a far plane of 10000: -2 / 9999 and -10001 / 9999.
  // The camera's default near of 0.1 would give about -1.00002 for the second.
  EXPECT_FLOAT_EQ(p.m[2][2], -0.00020002f);
  EXPECT_FLOAT_EQ(p.m[2][3], -1.0002f);
  EXPECT_FLOAT_EQ(p.m[3][3], 1.0f);
  EXPECT_FLOAT_EQ(c.mtxProjection.m[1][3], -0.5f);
}

TEST_F(CameraChannel, ActiveSlotWithoutCameraLeavesTheEngineCameraAlone) {
  cCameraChannel& c = *channel_;
  scene_.engine.setPerspective(0.3f, 1.0f, 1.0f, 2.0f);
  scene_.engine.vPosition = {4, 4, 4};
  // setActive() accepts an empty slot. The update then finds no camera there and must keep the
  // projection and position set above.
  c.setActive(7);  // empty
  c.update(false);
  EXPECT_NEAR(scene_.engine.mtxProjection.m[1][1], 1.0f / std::tan(0.15f), 1e-5f);
  EXPECT_TRUE(near(scene_.engine.vPosition, Vec{4, 4, 4}));
}

TEST(CameraChannelWithoutScene, UpdatesItsCamerasAndCopiesNothing) {
  struct Case {
    const char* what;
    int32_t sceneManager;
    bool attachCamera;
  };
  const Case cases[] = {{"no scene manager in slot 33", 33, false},
                        {"negative scene manager", -1, false},
                        {"scene manager without engine camera", 10, false}};
  for (const Case& k : cases) {
    SceneTen scene;
    // Taken off for every row, so that the row which does find the scene manager meets a null
    // engine camera.
    scene.manager.attachCamera(nullptr);
    scene.engine.vPosition = {-1, -1, -1};
    cCameraChannel c(k.sceneManager, 1.0f);
    c.initialize();
    auto* cam = new CountingCamera;
    c.setActive(c.addCamera(cam));
    c.update(false);
    // The cameras are updated even when there is nowhere to copy the result.
    EXPECT_EQ(cam->updates, 1) << k.what;
    EXPECT_TRUE(near(scene.engine.vPosition, Vec{-1, -1, -1})) << k.what;
  }
}

TEST(CameraChannelFull, CamerasWithoutSlotAreUpdatedAndDeletedOnce) {
  CountingCamera::destroyed = 0;
  std::vector<CountingCamera*> all;
  {
    // The inner scope makes the channel's destructor run before the count is checked. The pointers
    // in the outer vector dangle from then on.
    cCameraChannel c(10, 1.0f);
    c.initialize();
    int unslotted = 0;
    for (int i = 0; i < 20; ++i) {
      auto* cam = new CountingCamera;
      all.push_back(cam);
      if (c.addCamera(cam) < 0) ++unslotted;
    }
    // A result of -1 does not hand the camera back: the channel keeps it on its update list and
    // deletes it, so the caller must not.
    EXPECT_EQ(unslotted, 6) << "14 free slots";
    c.update(false);
    for (CountingCamera* cam : all) EXPECT_EQ(cam->updates, 1);
  }
  EXPECT_EQ(CountingCamera::destroyed, 20) << "every camera deleted exactly once";
}

TEST(CameraChannelBlendCamera, ReplacingTheBlendingCamera) {
  cCameraChannel c(10, 1.0f);
  c.initialize();
  // The channel owns the camera passed in and deletes the one it replaces.
  EXPECT_EQ(c.setInterporateCamera(new cInterpolateCamera), 15) << "the old one goes, the new one takes 15";
  EXPECT_EQ(c.getCamera(15), c.pInterpolateCamera);
  EXPECT_EQ(c.setInterporateCamera(nullptr), -1);
  EXPECT_EQ(c.getCamera(15), nullptr);
  // Slot 15 taken by an ordinary camera: the blending camera gets no slot and is still owned.
  for (int i = 0; i < 15; ++i) c.addCamera(new cCamera);
  ASSERT_NE(c.getCamera(15), nullptr);
  // Here -1 only means that no slot was free, unlike the -1 for null above, where no blending
  // camera is left at all.
  EXPECT_EQ(c.setInterporateCamera(new cInterpolateCamera), -1);
  EXPECT_NE(c.pInterpolateCamera, nullptr);
}

// ---- Interface -------------------------------------------------------------------------------

TEST(CameraInterface, AttachReleaseAndUpdateInOrder) {
  SceneTen scene;
  cCameraInterface cameras;
  EXPECT_EQ(cameras.slMainChannel, -1);
  EXPECT_EQ(cameras.getMainChannel(), nullptr);
  const int32_t main = cameras.attach(10);
  // Slot 33 has no scene manager in this scene, yet its channel is attached and updates its
  // cameras like any other.
  const int32_t other = cameras.attach(33);
  EXPECT_EQ(main, 0);
  EXPECT_EQ(other, 1);
  // attach() does not choose a main channel; the owner has to set it.
  cameras.slMainChannel = main;
  ASSERT_NE(cameras.getMainChannel(), nullptr);
  EXPECT_EQ(cameras.getMainChannel()->slSceneManager, 10);
  EXPECT_EQ(cameras.getChannel(-1), nullptr);
  EXPECT_EQ(cameras.vpChannel.size(), 2u);

  CountingCamera::destroyed = 0;
  auto* a = new CountingCamera;
  auto* b = new CountingCamera;
  const int32_t slotA = cameras.getChannel(main)->addCamera(a);
  cameras.getChannel(other)->addCamera(b);
  cameras.getAppSeam()->updateChannels(true);
  EXPECT_EQ(a->updates, 1);
  EXPECT_TRUE(a->paused);
  EXPECT_EQ(b->updates, 1);

  // The car model's read: the main channel's active camera, none before one is active.
  _sSerial::_sVector3d eye{9, 9, 9}, interest{9, 9, 9};
  // Forced to -1 because a fresh channel already has its default camera active in slot 0.
  cameras.getChannel(main)->slActive = -1;
  EXPECT_FALSE(cameras.getAppSeam()->getActiveView(eye, interest));
  // On failure the output vectors keep what the caller put in them.
  EXPECT_EQ(eye.x, 9.0f);
  a->v3Position = {1, 2, 3};
  a->v3Interest = {4, 5, 6};
  cameras.getChannel(main)->setActive(slotA);
  ASSERT_TRUE(cameras.getAppSeam()->getActiveView(eye, interest));
  EXPECT_EQ(eye.y, 2.0f);
  EXPECT_EQ(interest.z, 6.0f);

  EXPECT_FALSE(cameras.release(-1));
  EXPECT_FALSE(cameras.release(5));
  EXPECT_TRUE(cameras.release(main));
  EXPECT_EQ(CountingCamera::destroyed, 1) << "the channel's cameras go with it";
  // The index still names the emptied slot, so getMainChannel() returns null until the owner sets
  // another.
  EXPECT_EQ(cameras.slMainChannel, main) << "the main slot is not touched";
  EXPECT_EQ(cameras.getMainChannel(), nullptr);
  EXPECT_EQ(cameras.vpChannel.size(), 1u);
  cameras.getAppSeam()->release(main);  // nothing left there
  EXPECT_EQ(cameras.getAppSeam()->attach(10), 2) << "the search goes on from the slot found last";
}

TEST(CameraInterface, FullTableChannelsAreUpdatedAndDeleted) {
  CountingCamera::destroyed = 0;
  {
    cCameraInterface cameras;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(cameras.attach(40), i);
    EXPECT_EQ(cameras.attach(40), -1);
    // The channel without a slot has no index to ask for, so the test reaches it through the end
    // of the list.
    cCameraChannel* extra = cameras.vpChannel.back();
    auto* cam = new CountingCamera;
    extra->addCamera(cam);
    cameras.updateChannels(false);
    EXPECT_EQ(cam->updates, 1);
  }
  EXPECT_EQ(CountingCamera::destroyed, 1);
}

TEST(CameraApp, TheInterfaceIsTheApplicationsCamerasEntry) {
  cAppModules modules;
  // Every other module stays empty, so create() and the sequence manager run with the cameras
  // entry alone.
  modules.clear();
  modules.cameras = cAppModules::get().cameras;
  ASSERT_NE(modules.cameras.create, nullptr) << "installed by the camera unit";
  ASSERT_NE(modules.cameras.destroy, nullptr);
  SceneTen scene;
  cApplication app;
  app.setModules(&modules);
  modules.cameras.create(app);
  cCameraInterface* cameras = tSingletonSupport<cCameraInterface>::_pInstance;
  ASSERT_NE(cameras, nullptr);
  ASSERT_EQ(modules.cameras.pSeam, cameras->getAppSeam());
  ASSERT_NE(cameras->getMainChannel(), nullptr);
  EXPECT_EQ(cameras->getMainChannel()->slSceneManager, 10);
  EXPECT_EQ(cameras->vpChannel.size(), 1u);

  // The routine updates the channel after the sequences' update step.
  struct Probe : cSequence {
    CountingCamera* camera = nullptr;
    int seenAtUpdate = -1;
    void onUpdate(void*) override { seenAtUpdate = camera->updates; }
  };
  auto* cam = new CountingCamera;
  cameras->getMainChannel()->setActive(cameras->getMainChannel()->addCamera(cam));
  {
    cSequenceManager sequences(&modules);
    auto* probe = new Probe;
    probe->camera = cam;
    // Registered after the camera became active, so both take part from the first routine on.
    sequences.regist(probe, -1, false);
    sequences.routine(false);
    sequences.routine(false);
    // The first routine sees 0 and then updates the camera to 1. The second sees that 1 before
    // raising it to 2.
    EXPECT_EQ(probe->seenAtUpdate, 1) << "the second update step saw one camera update";
    EXPECT_EQ(cam->updates, 2);
    EXPECT_FALSE(cam->paused);
  }
  EXPECT_TRUE(near(scene.engine.vPosition, cam->v3Position));

  // This deletes the interface and the cameras in it, so cam must not be read below. The seam and
  // the singleton pointer have to be cleared too, or the application would call into a deleted
  // object.
  modules.cameras.destroy(app);
  EXPECT_EQ(tSingletonSupport<cCameraInterface>::_pInstance, nullptr);
  EXPECT_EQ(modules.cameras.pSeam, nullptr);
}

// ---- Blends ----------------------------------------------------------------------------------

class InterpolateCamera : public clock_test::ClockFixture {
protected:
  // The clock comes first because a blend takes its timer record from it.
  void SetUp() override {
    ClockFixture::SetUp();
    channel_ = std::make_unique<cCameraChannel>(10, 1.0f);
    channel_->initialize();
    // The two cameras differ in position, interest and lens, so a value that is not blended shows
    // up at the halfway point.
    from_ = placed(Vec{0, 0, 10}, Vec{0, 0, 0});
    from_->fFovY = 0.5f;
    from_->fNear = 1.0f;
    from_->fFar = 100.0f;
    to_ = placed(Vec{10, 0, 0}, Vec{0, 4, 0});
    to_->fFovY = 1.5f;
    to_->fNear = 3.0f;
    to_->fFar = 300.0f;
    slotFrom_ = channel_->addCamera(from_);
    slotTo_ = channel_->addCamera(to_);
    // A blend starts from whichever camera is active, so this choice fixes its start.
    channel_->setActive(slotFrom_);
  }
  void TearDown() override {
    // The channel goes before the clock, since its destructor gives back the record of a running
    // blend.
    channel_.reset();
    ClockFixture::TearDown();
  }
  cInterpolateCamera& blend() { return *channel_->pInterpolateCamera; }
  int32_t timers() const { return timer_->getTimerCount(); }

  SceneTen scene_;
  std::unique_ptr<cCameraChannel> channel_;
  cCamera* from_ = nullptr;
  cCamera* to_ = nullptr;
  int32_t slotFrom_ = -1, slotTo_ = -1;
};

TEST_F(InterpolateCamera, TwoHundredMillisecondsOnTheGameClock) {
  const int32_t base = timers();
  // Starting a blend makes the blending camera active and takes one timer record; the target
  // becomes active only at the end.
  channel_->interpolate(slotTo_, 200);
  EXPECT_TRUE(channel_->bInterpolating);
  EXPECT_EQ(channel_->slActive, 15);
  EXPECT_EQ(channel_->slPrevious, slotFrom_);
  EXPECT_EQ(timers(), base + 1);

  struct Step {
    uint32_t advance;
    float rate;
    bool blending;
  };
  // The rate is the time passed over the duration: 100 / 200 = 0.5, 199 / 200 = 0.995, and at 200
  // the blend is over.
  const Step steps[] = {{0, 0.0f, true}, {100, 0.5f, true}, {99, 0.995f, true}, {1, 0.0f, false}};
  for (const Step& s : steps) {
    frame(s.advance);
    channel_->update(false);
    EXPECT_EQ(channel_->bInterpolating, s.blending) << s.advance;
    if (s.blending) {
      EXPECT_NEAR(channel_->getInterpolateRate(), s.rate, 1e-5f);
    }
  }
  EXPECT_EQ(channel_->slActive, slotTo_);
  EXPECT_EQ(channel_->slPrevious, 15);
  EXPECT_EQ(timers(), base) << "the record is given back";
  // The idle state after a blend: no cameras held, rate 1 and duration 0.
  EXPECT_EQ(blend().pFrom, nullptr);
  EXPECT_EQ(blend().pTo, nullptr);
  EXPECT_EQ(blend().fRate, 1.0f);
  EXPECT_EQ(blend().slDuration, 0);
  // The update that ends the blend also copies the target's pose, so no frame is left on an old
  // one.
  EXPECT_TRUE(near(scene_.engine.vPosition, to_->v3Position));
}

TEST_F(InterpolateCamera, StartPoseHalfwayPoseAndRepeatedUpdates) {
  channel_->interpolate(slotTo_, 200);
  // No time has passed, so the rate is 0 and every blended value equals the start camera's.
  channel_->update(false);
  cInterpolateCamera& b = blend();
  EXPECT_TRUE(near(b.v3Position, from_->v3Position));
  EXPECT_TRUE(near(b.v3Interest, from_->v3Interest));
  EXPECT_FLOAT_EQ(b.fFovY, 0.5f);
  EXPECT_FLOAT_EQ(b.fNear, 1.0f);
  EXPECT_FLOAT_EQ(b.fFar, 100.0f);
  EXPECT_TRUE(sameMatrix(b.mtxView, from_->mtxView));
  EXPECT_TRUE(near(scene_.engine.vPosition, from_->v3Position)) << "the blending camera is active";

  frame(100);
  channel_->update(false);
  const _sSerial::_sMatrix34 first = b.mtxView;
  // Halfway between (0, 0, 10) and (10, 0, 0). The lens is averaged too: (0.5 + 1.5) / 2 = 1 and
  // (100 + 300) / 2 = 200.
  EXPECT_TRUE(near(b.v3Position, Vec{5, 0, 5}));
  EXPECT_TRUE(near(b.v3Interest, Vec{0, 2, 0}));
  EXPECT_FLOAT_EQ(b.fFovY, 1.0f);
  EXPECT_FLOAT_EQ(b.fFar, 200.0f);
  channel_->update(false);
  EXPECT_TRUE(sameMatrix(b.mtxView, first, 0.0f)) << "same game time, same pose";
  EXPECT_NEAR(scene_.engine.mtxProjection.m[1][1], 1.0f / std::tan(0.5f), 1e-5f);
}

TEST_F(InterpolateCamera, RestartKeepsTheRecordCountAndDestructionGivesItBack) {
  const int32_t base = timers();
  channel_->interpolate(slotTo_, 200);
  frame(50);
  channel_->update(false);
  channel_->interpolate(slotFrom_, 200);
  // A second blend started during the first must not take a further record, or each restart would
  // leak one.
  EXPECT_EQ(timers(), base + 1);
  channel_->update(false);
  EXPECT_EQ(channel_->getInterpolateRate(), 0.0f) << "the new blend starts at its own time";
  channel_.reset();
  EXPECT_EQ(timers(), base) << "destroyed mid-blend";
}

TEST_F(InterpolateCamera, PauseFreezesTheBlend) {
  channel_->interpolate(slotTo_, 200);
  frame(50);
  channel_->update(false);
  cTimer::pause();
  // The 500 ms pass while the game clock stands still, so the rate stays at 50 / 200.
  frame(500);
  channel_->update(true);
  EXPECT_NEAR(channel_->getInterpolateRate(), 0.25f, 1e-5f);
  cTimer::resume();
  frame(50);
  channel_->update(false);
  EXPECT_NEAR(channel_->getInterpolateRate(), 0.5f, 1e-5f);
}

TEST_F(InterpolateCamera, StartedWhilePausedWaitsForTheGameToPassItsStart) {
  cTimer::pause();
  // The start time includes these 50 ms, which the paused game clock has not counted. Without the
  // hold at 0, the first rate would be -50 / 200.
  frame(50);
  channel_->interpolate(slotTo_, 200);
  channel_->update(true);
  EXPECT_EQ(channel_->getInterpolateRate(), 0.0f) << "held at 0, never negative";
  cTimer::resume();
  frame(50);
  channel_->update(false);
  // The game clock has only just caught up with the start; the 100 ms that follow give 100 / 200.
  EXPECT_EQ(channel_->getInterpolateRate(), 0.0f);
  frame(100);
  channel_->update(false);
  EXPECT_NEAR(channel_->getInterpolateRate(), 0.5f, 1e-5f);
}

TEST_F(InterpolateCamera, AFullTimerTableStillEnds) {
  // Takes every record, so the blend cannot get one and has to measure its time without it.
  while (timer_->createTimer() >= 0) {
  }
  channel_->interpolate(slotTo_, 200);
  EXPECT_EQ(blend().slTimer, -1);
  frame(100);
  channel_->update(false);
  EXPECT_NEAR(channel_->getInterpolateRate(), 0.5f, 1e-5f);
  frame(100);
  channel_->update(false);
  EXPECT_FALSE(channel_->bInterpolating);
  EXPECT_EQ(channel_->slActive, slotTo_);
}

TEST_F(InterpolateCamera, DegenerateBlendsEndAtTheNextUpdate) {
  struct Case {
    const char* what;
    int32_t target;
    int32_t duration;
    // -2 stands for slotTo_, which is known only once the fixture has run.
    int32_t endsOn;  // -2: the target
  };
  const Case cases[] = {{"duration 0", -2, 0, -2}, {"negative duration", -2, -5, -2}, {"no end camera", 9, 200, 0}};
  for (const Case& k : cases) {
    const int32_t target = k.target == -2 ? slotTo_ : k.target;
    // The row before left another camera active, so each row goes back to the same start.
    channel_->setActive(slotFrom_);
    channel_->interpolate(target, k.duration);
    channel_->update(false);
    EXPECT_FALSE(channel_->bInterpolating) << k.what;
    EXPECT_EQ(channel_->slActive, k.endsOn == -2 ? slotTo_ : k.endsOn) << k.what;
  }
}

// The default takes over and not the start camera, although that one still exists. Both pointers
// of the blend have to go, since the next update would read a deleted camera.
TEST_F(InterpolateCamera, RemovingTheTargetMidBlendActivatesTheDefault) {
  const int32_t base = timers();
  channel_->interpolate(slotTo_, 200);
  frame(50);
  channel_->update(false);
  ASSERT_TRUE(channel_->remove(slotTo_));
  EXPECT_FALSE(channel_->bInterpolating);
  EXPECT_EQ(channel_->slActive, 0);
  EXPECT_EQ(blend().pTo, nullptr);
  EXPECT_EQ(blend().fRate, 1.0f);
  EXPECT_EQ(timers(), base);
  frame(50);
  channel_->update(false);  // reads nothing destroyed (ASan)
  EXPECT_TRUE(near(scene_.engine.vPosition, Vec{1, 1, 1})) << "the default camera";
}

TEST_F(InterpolateCamera, RemovingTheStartMidBlendActivatesTheTarget) {
  const int32_t base = timers();
  channel_->interpolate(slotTo_, 200);
  frame(50);
  channel_->update(false);
  // Without its start the blend cannot go on, but its goal is still there, so the channel jumps
  // straight to the target.
  ASSERT_TRUE(channel_->remove(slotFrom_));
  EXPECT_FALSE(channel_->bInterpolating);
  EXPECT_EQ(channel_->slActive, slotTo_);
  EXPECT_EQ(blend().pFrom, nullptr);
  EXPECT_EQ(timers(), base);
  frame(50);
  channel_->update(false);
  EXPECT_TRUE(near(scene_.engine.vPosition, to_->v3Position));
}

TEST_F(InterpolateCamera, RemovingTheBlendingCameraItselfEndsTheBlend) {
  channel_->interpolate(slotTo_, 200);
  channel_->update(false);
  // Removing slot 15 has to clear the channel's own pointer and slot number as well, or both would
  // still refer to the deleted camera.
  ASSERT_TRUE(channel_->remove(15));
  EXPECT_EQ(channel_->pInterpolateCamera, nullptr);
  EXPECT_EQ(channel_->slInterpolateSlot, -1);
  EXPECT_FALSE(channel_->bInterpolating);
  EXPECT_EQ(channel_->slActive, slotTo_) << "the target, which remains";
  frame(50);
  channel_->update(false);
  // With no blending camera the rate reads 0 instead of following a null pointer.
  EXPECT_EQ(channel_->getInterpolateRate(), 0.0f);
  EXPECT_EQ(channel_->setInterporateCamera(new cInterpolateCamera), 15) << "a new one takes slot 15 again";
}

}  // namespace
