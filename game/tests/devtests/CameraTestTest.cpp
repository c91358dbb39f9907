// The camera test driven through the sequence manager: it makes its own session and a one-car
// race, puts the chase, driver-view and viewer cameras into the current channel with the chase
// camera active, the view button blends between chase and driver view (a press during a blend
// compares the blending camera, so it turns back to the chase camera), holding that button
// while it starts gives the path-following car program, two pause presses leave its timer as if
// no time had passed, and on exit the cameras, the race and the session go; a full channel
// leaves it without cameras and does not stop it. With the 2D packs present it makes the race
// pack current, shows its meter and feeds it from the car state each frame; on exit the pack
// is destroyed and no pack is current.
#include <memory>
#include <string>
#include <vector>

#include "engine/system/Fix.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/CarCameras.h"
#include "game/camera/ViewerCamera.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/PathCars.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqTimer.h"
#include "game/devtools/CameraEdit.h"
#include "game/devviewers/SeqCameraTest.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/race_screens/Vost2DTacho.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostPack.h"
#include "game/tests/devtests/DevTestFixture.h"

namespace {

using devtests_test::DevFixture;

class CameraTest : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    cameras_ = std::make_unique<cCameraInterface>();
    channelId_ = cameras_->attach(10);
    cameras_->slMainChannel = channelId_;
    cCameraInterface::_pInstance = cameras_.get();
    channel_ = cameras_->getChannel(channelId_);
  }
  void TearDown() override {
    DevFixture::TearDown();
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
    _sFix::clear();
  }
  // The test made through the tool list, started by its first frame (held: the buttons held
  // while it starts).
  seqCameraTest* start(uint32_t held = 0) {
    const sDevTool* tool = devtool::byName("seqCameraTest");
    EXPECT_NE(tool, nullptr);
    if (tool == nullptr) return nullptr;
    auto* test = static_cast<seqCameraTest*>(tool->pfnCreate());
    handle_ = add(test);
    step(0, held);
    return test;
  }
  // Frames with the camera interface's per-frame channel update, which runs the blends.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      step();
      cameras_->updateChannels(false);
    }
  }
  void leave() {
    tap(XK_BackSpace);
    for (int i = 0; i < 3; ++i) step();
  }

  std::unique_ptr<cCameraInterface> cameras_;
  int32_t channelId_ = -1;
  cCameraChannel* channel_ = nullptr;
  int32_t handle_ = -1;
};

TEST_F(CameraTest, TheMenuRowStartsIt) {
  const sDevTool* tool = devtool::byMode(9);
  ASSERT_NE(tool, nullptr);
  EXPECT_STREQ(tool->szName, "seqCameraTest");
}

TEST_F(CameraTest, ItRacesOneSimpleCarWithTheChaseCameraActive) {
  const int32_t before = channel_->slActive;
  seqCameraTest* test = start();
  ASSERT_NE(test, nullptr);
  ASSERT_NE(cGameSession::_pInstance, nullptr) << "its own session";
  EXPECT_TRUE(test->isStarted()) << "without a course model to build it starts at once";
  cRace* race = test->getRace();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race, cGameSession::_pInstance->pRace);
  EXPECT_EQ(cGameSession::_pInstance->getSessionMode(), cGameSession::kSESSION_MODE_DEVELOP);
  ASSERT_EQ(race->getActor(0), test->getActor());
  cActor* actor = test->getActor();
  ASSERT_NE(actor, nullptr);
  EXPECT_NE(dynamic_cast<cKelmCar*>(actor->pCarProgram), nullptr) << "the driven car";
  cSimpleCharacter* driver = test->getDriver();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(actor->pCharacter, driver);
  EXPECT_STREQ(driver->getName(), "SIMPLE");
  EXPECT_EQ(driver->getCharaID(), static_cast<int32_t>(0xFEFFFFFFu));
  EXPECT_EQ(driver->getCurrentCar()->nCarID, 0x0300);

  auto* chase = dynamic_cast<cBackViewCamera*>(channel_->getCamera(test->getBackViewCamera()));
  auto* onboard = dynamic_cast<cOnboardCamera*>(channel_->getCamera(test->getOnboardCamera()));
  ASSERT_NE(chase, nullptr);
  ASSERT_NE(onboard, nullptr);
  EXPECT_NE(dynamic_cast<cViewerCamera*>(channel_->getCamera(test->getViewerCamera())), nullptr);
  EXPECT_EQ(chase->ppCarState, &actor->pCurrentCarState) << "it follows the actor's car state";
  EXPECT_EQ(onboard->ppCarState, &actor->pCurrentCarState);
  EXPECT_EQ(channel_->slActive, test->getBackViewCamera());
  EXPECT_EQ(channel_->slPrevious, before);
  EXPECT_EQ(test->getViewMode(), seqCameraTest::kViewModeChase);
  ASSERT_NE(test->getCameraEdit(), nullptr);
  EXPECT_EQ(test->getCameraEdit()->slOnboardCamera, test->getOnboardCamera());
  EXPECT_EQ(test->getCameraEdit()->slBackViewCamera, test->getBackViewCamera());
  EXPECT_NE(test->getCameraEdit()->getTabUI(), nullptr) << "the panel is built";

  leave();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr);
  EXPECT_EQ(cGameSession::_pInstance, nullptr) << "the session went with it";
  for (int32_t slot = 1; slot < cCameraChannel::kInterpolateSlot; ++slot) {
    const cCamera* c = channel_->getCamera(slot);
    EXPECT_EQ(dynamic_cast<const cBackViewCamera*>(c), nullptr) << slot;
    EXPECT_EQ(dynamic_cast<const cOnboardCamera*>(c), nullptr) << slot;
    EXPECT_EQ(dynamic_cast<const cViewerCamera*>(c), nullptr) << slot;
  }
  EXPECT_EQ(timer_->getTimerCount(), 1) << "its timer was released";
}

TEST_F(CameraTest, HoldingTheViewButtonAtTheStartGivesThePathFollowingCar) {
  seqCameraTest* test = start(cUi::kBTN_VIEW);
  ASSERT_NE(test, nullptr);
  ASSERT_NE(test->getActor(), nullptr);
  EXPECT_NE(dynamic_cast<cPathTraceCar*>(test->getActor()->pCarProgram), nullptr);
  EXPECT_EQ(channel_->slActive, test->getBackViewCamera()) << "held is not pressed: no view change";
  for (int i = 0; i < 5; ++i) step();
  EXPECT_NE(dynamic_cast<cPathTraceCar*>(test->getActor()->pCarProgram), nullptr) << "for the whole test";
  leave();
}

TEST_F(CameraTest, TheViewButtonBlendsBetweenChaseAndDriverView) {
  seqCameraTest* test = start();
  ASSERT_NE(test, nullptr);
  step(cUi::kBTN_VIEW);
  EXPECT_EQ(test->getViewMode(), seqCameraTest::kViewModeDriver);
  EXPECT_TRUE(channel_->bInterpolating);
  EXPECT_EQ(channel_->slInterpolateTarget, test->getOnboardCamera());
  // Pressed again during the blend: the channel shows the blending camera, not the chase one,
  // so it turns back to the chase camera.
  step(cUi::kBTN_VIEW);
  EXPECT_EQ(test->getViewMode(), seqCameraTest::kViewModeChase);
  EXPECT_EQ(channel_->slInterpolateTarget, test->getBackViewCamera());
  run(20);  // 320 ms: the 200 ms blend has ended
  EXPECT_EQ(channel_->slActive, test->getBackViewCamera());
  step(cUi::kBTN_VIEW);
  EXPECT_EQ(channel_->slInterpolateTarget, test->getOnboardCamera());
  run(20);
  EXPECT_EQ(channel_->slActive, test->getOnboardCamera());
  leave();
}

TEST_F(CameraTest, TwoPausePressesLeaveItsTimerAsIfNoTimePassed) {
  seqCameraTest* test = start();
  ASSERT_NE(test, nullptr);
  ASSERT_GE(test->getTimerHandle(), 0);
  step(0, 0, 200);
  const int32_t running = seqtimer::elapsed(test->getTimerHandle());
  tap(XK_End, 100);
  step(0, 0, 500);
  tap(XK_End, 400);
  EXPECT_EQ(test->getPausePresses(), 2);
  EXPECT_EQ(seqtimer::elapsed(test->getTimerHandle()), running + 100) << "the 900 ms paused are not counted";
  leave();
}

TEST_F(CameraTest, AFullChannelLeavesItWithoutCameras) {
  while (channel_->addCamera(new cViewerCamera) >= 0) {
  }
  seqCameraTest* test = start();
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->getBackViewCamera(), -1);
  EXPECT_EQ(test->getOnboardCamera(), -1);
  EXPECT_EQ(test->getViewerCamera(), -1);
  step(cUi::kBTN_VIEW);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_NE(manager_.getSequence(handle_), nullptr) << "it runs on";
  leave();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr);
  EXPECT_EQ(cGameSession::_pInstance, nullptr);
}

class CameraTestWithPacks : public CameraTest {
protected:
  void SetUp() override {
    CameraTest::SetUp();
    cVostPackManager::initialize();
  }
  void TearDown() override {
    CameraTest::TearDown();
    cVostPackManager::destroy();
  }
};

TEST_F(CameraTestWithPacks, ItShowsTheRacePacksMeterAndFeedsItFromTheCar) {
  seqCameraTest* test = start();
  ASSERT_NE(test, nullptr);
  cVostGamePack* pack = cVostPackManager::getGamePack();
  ASSERT_NE(pack, nullptr) << "the race pack is current";
  EXPECT_TRUE(pack->isInitialized());
  EXPECT_EQ(pack->slMode, seqCameraTest::kGamePackMode);
  cVost2DTacho* tacho = test->getTacho();
  ASSERT_NE(tacho, nullptr);
  EXPECT_EQ(tacho, pack->pTacho);
  EXPECT_FALSE(tacho->bHidden) << "shown without a standing start";

  cCarState* state = test->getActor()->pCurrentCarState;
  ASSERT_NE(state, nullptr);
  struct Frame {
    float speed;
    float tacho;
    int32_t gear;
    int32_t shownSpeed;
    bool gearRedrawn;
  };
  // The first frame's gear differs from the meter's 0; then a frame with the same gear keeps
  // the cached second counter, and a gear change clears it.
  const Frame frames[] = {{123.7f, 4500.0f, 3, 123, true}, {80.2f, 3000.0f, 3, 80, false}, {0.9f, 900.0f, 2, 0, true}};
  for (const Frame& f : frames) {
    state->speed = f.speed;
    state->fTacho = f.tacho;
    state->slGear = f.gear;
    tacho->bReadout2Set = true;
    step();
    pack->onTick();  // the 2D layer's tick of the current pack
    EXPECT_EQ(tacho->slSpeed, f.shownSpeed) << "speed " << f.speed;
    EXPECT_FLOAT_EQ(tacho->fNeedleTarget, f.tacho);
    EXPECT_EQ(tacho->slReadout2, f.gear);
    EXPECT_EQ(!tacho->bReadout2Set, f.gearRedrawn) << "gear " << f.gear;
  }

  leave();
  EXPECT_EQ(cVostPackManager::getCurrent(), nullptr) << "no pack current after it";
  EXPECT_FALSE(pack->isInitialized());
}

}  // namespace
