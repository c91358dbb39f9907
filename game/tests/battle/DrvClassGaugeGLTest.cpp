// What the player sees of the driver-class result on the tests' Mesa under Xvfb: after the
// gauge animation the class panel's bar stands at the gauge value after the battle; read back
// from the frame at two values, the bar's filled height follows the value.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "game/battle/SeqDrvClassResult.h"
#include "game/playerdata/DriverClass.h"
#include "game/renderer/Renderer.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/tests/battle/BattleFixture.h"

namespace {

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr uint8_t kGrey = 0x80;

class DrvClassGaugeOnMesa : public battle_test::BattleFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    up_ = true;
    BattleFixture::SetUp();
    if (HasFatalFailure()) return;
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kGrey, kGrey, kGrey));
    pass->setEnableClearColor(true);
    _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    ASSERT_NE(back, nullptr);
    back->setEnableClearColor(false);
  }
  void TearDown() override {
    if (up_) BattleFixture::TearDown();
  }
  // The rows of the gauge's column (x = -300 from the centre) that are not the background.
  int filledRows() {
    drawLayer();
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int rows = 0;
    const int x = kW / 2 - 300;
    for (int y = 0; y < kH; ++y) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
      if (p[0] != kGrey || p[1] != kGrey || p[2] != kGrey) ++rows;
    }
    return rows;
  }
  // A won battle moving the gauge from 10 by `gain`, run until the gauge has stopped; the
  // filled rows then.
  int gaugeAfterWin(int32_t gain) {
    for (int t = 0; t < cGameSetting::kClasses; ++t) {
      for (int c = 0; c < cGameSetting::kClassColumns; ++c) settings().WinnerAddition[t][c] = gain;
    }
    player().driverClass = cDriverClass();
    player().driverClass.classIndex = 5;
    player().driverClass.points = 10;
    race(0);
    seqDrvClassResult* s = start(new seqVSDrvClassResult());
    for (int i = 0; i < 400 && current() != nullptr && !(s->slPhase == seqDrvClassResult::kPHASE_GAUGE && s->slStep == 2);
         ++i) {
      frame1();
    }
    EXPECT_EQ(s->slShownGauge, 10 + gain);
    return filledRows();
  }
  // The layer's draw of this frame into the scene, then the scene executed.
  void drawLayer() {
    for (auto& m : managers_) m->beginPacketList();
    _sPrimitive::reset();
    manager_->begin();
    manager_->draw();
    manager_->end();
    _sScene::execute();
  }
  bool up_ = false;
};

TEST_F(DrvClassGaugeOnMesa, TheBarStandsAtTheValueAfterTheAnimation) {
  // The first production on a fresh layer reads back as a white frame here; a warm-up run
  // comes first.
  gaugeAfterWin(0);
  seqs_.reset();
  const int low = gaugeAfterWin(30);
  seqs_.reset();
  const int high = gaugeAfterWin(80);
  EXPECT_GT(low, 0) << "the bar is drawn";
  EXPECT_GT(high, low + 20) << "a fuller gauge fills more of its column";
}

}  // namespace
