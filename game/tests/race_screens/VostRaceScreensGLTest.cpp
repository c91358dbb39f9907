// The in-race display on the tests' Mesa under Xvfb (one design unit one pixel, origin at the
// centre, y up), read back before the swap: on a network battle's standing frame the left
// block, the right block and the meter draw in the screen's corners and nothing anywhere else;
// after the win the blocks and the meter are gone and only the win message is drawn, above the
// middle. The layer runs on the clock's frame time, so the global fade and the leaves' fades
// take their steps.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/TestDisplay.h"
#include "game/app/Timer.h"
#include "game/race_screens/Vost2DCommunicate.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/tests/renderer/LoadingServices.h"
#include "platform/tests/TempDir.h"
#include "tools/mkvelostra/VostScreens.h"

namespace {

constexpr int kWidth = 1360;
constexpr int kHeight = 768;

class VostGamePackOnMesa : public race_test::RaceFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    race_test::RaceFixture::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    ASSERT_TRUE(dir_.made());
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    started_ = true;
    pass_ = gametest::start2DOnMesa(kWidth, kHeight, "race screens test");
    ASSERT_NE(pass_, nullptr);
    pass_->createPacketList(4096);
    _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
    main_ = std::make_unique<_sSceneManager>();
    main_->initialize(10);
    ASSERT_TRUE(mkvelostra::writeVostScreens("data"));
    ASSERT_TRUE(services_.start(false));
    // The layer's frame steps come from the clock's timers.
    clock_ = std::make_unique<cTimer>();
    cVostEffectManager::create();
    cVostManager::initialize();
    cVostPackManager::initialize();
    layer_ = cVostManager::g_pVostManager;
    ASSERT_NE(layer_, nullptr);
    // The network status icon stands on every screen; these frames count the race pack's pixels.
    if (cVost2DCommunicate* icon = layer_->getCommIcon()) icon->bVisible = false;
  }
  void TearDown() override {
    if (started_) {
      cVostPackManager::destroy();
      cVostManager::destroy();
      cVostEffectManager::destroy();
      clock_.reset();
      services_.stop();
      if (main_ != nullptr) main_->terminate();
      main_.reset();
      gametest::stop2DOnMesa(pass_);
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
      race_test::RaceFixture::TearDown();
    }
  }

  // The race fixture holds the clock paused (game time by hand), where the layer takes no step:
  // here it runs, on from the game time the race stands at.
  static void runClock() {
    cTimer::_nFrameTime = 7000000;
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nBaseOffset = cTimer::_nFrameTime - cTimer::_nPauseTime;
    cTimer::_bIsPaused = false;
  }
  // A frame of the pack and the layer; the frame read back (y from the top, RGBA).
  std::vector<uint8_t> frame(cVostGamePack& pack) {
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nFrameTime += kFrame;
    pack.onTick();
    layer_->ServerPostExec();
    layer_->update();
    pass_->beginPacketList();
    _sPrimitive::reset();
    layer_->begin();
    layer_->draw();
    layer_->end();
    EXPECT_FALSE(_sPrimitive::bBufferOverflow);
    _sScene::execute();
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
  // Lit pixels (any channel above 16) in the rectangle, y from the top.
  static int lit(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      const size_t row = static_cast<size_t>(kHeight - 1 - y) * kWidth;
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &rgba[(row + static_cast<size_t>(x)) * 4];
        n += p[0] > 16 || p[1] > 16 || p[2] > 16 ? 1 : 0;
      }
    }
    return n;
  }

  vantortest::TempDir dir_{"racescreens-mesa"};
  std::string cwd_;
  bool started_ = false;
  _sSceneManager* pass_ = nullptr;
  std::unique_ptr<_sSceneManager> main_;
  renderer_test::LoadingServices services_;
  std::unique_ptr<cTimer> clock_;
  cVostManager* layer_ = nullptr;
};

TEST_F(VostGamePackOnMesa, TheBlocksAndTheMeterDrawInTheCornersAndTheWinMessageOverThem) {
  makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, race_test::straightCourse(), {&player_, &second_});
  runClock();
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
  cVostGamePack& pack = *cVostPackManager::getGamePack();
  pack.initialize(5, false);
  pack.initRace(3);
  pack.onDrawStanding(false);
  std::vector<uint8_t> f;
  for (int i = 0; i < 40; ++i) f = frame(pack);  // past the global fade from black
  const int left = lit(f, 0, 0, 340, 200);
  const int right = lit(f, 1020, 0, kWidth, 360);
  const int meter = lit(f, 1020, 500, kWidth, kHeight);
  EXPECT_GT(left, 2000) << "the left block";
  EXPECT_GT(right, 2000) << "the right block";
  EXPECT_GT(meter, 4000) << "the meter";
  EXPECT_EQ(lit(f, 0, 0, kWidth, kHeight), left + right + meter) << "nothing outside the corners";

  pack.onResult(cVostGamePack::kRESULT_WON, session_.pRace);
  for (int i = 0; i < 20; ++i) f = frame(pack);
  // The message's 480 x 120 panel above the middle, its sheet's clear strips aside.
  const int message = lit(f, 440, 264, 920, 384);
  EXPECT_GT(message, 480 * 120 * 8 / 10) << "the win message";
  EXPECT_EQ(lit(f, 0, 0, kWidth, kHeight), message) << "the blocks and the meter are hidden";
  cVostPackManager::resetCurrent();
  pack.destroy();
}

}  // namespace
