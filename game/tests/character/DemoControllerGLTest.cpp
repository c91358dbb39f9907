// The cut-scene controller on the tests' Mesa, read back by pixels: a one-cut scene of a pack of
// the test's own (a still camera before the data tree's character) loaded and played one frame;
// the letterbox bars of trimLineWidth rows are black at the top and the bottom, the character
// stands in the picture between them, and the cut's black fade darkens the picture by its
// opacity.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "files/FileManager.h"
#include "game/app/Rival.h"
#include "game/app/Timer.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/character/DemoController.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoScenario.h"
#include "game/character/RivalSceneDB.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/Primitive.h"
#include "tools/demowriter/DemoWriter.h"
#include "tools/mkcharacter/CharacterMaker.h"
#include "tools/xafwriter/XafWriter.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 240;

// A still camera: eye (0, 1, 4) looking at (0, 1, 0), field of view 0.9.
demowriter::Bytes stillCamera(int32_t frames) {
  demowriter::Bytes b;
  demowriter::put32(b, static_cast<uint32_t>(frames));
  for (int32_t f = 0; f < frames; ++f) {
    for (float v : {0.0f, 1.0f, 4.0f, 0.0f, 1.0f, 0.0f, 0.9f}) demowriter::putf(b, v);
    demowriter::put32(b, 0);
    for (float v : {0.0f, 0.0f, 0.0f}) demowriter::putf(b, v);
  }
  return b;
}

class DemoControllerOnMesa : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return kW; }
  int windowHeight() const override { return kH; }

  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(services_.start(false));
    ASSERT_TRUE(mkcharacter::writeCharacterTree(temp_.file("data"), mkcharacter::dataTreeCharacters()));
    cRivalSceneDB::_pInstance = new cRivalSceneDB;
    cPrimitive::initialize();
    _sPrimitive::initializeWorkBuffer(1 << 16, 256);
    _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->setBackgroundColor(_sSerial::_sColor8{0xFFFF00FFu});
    cameras_ = std::make_unique<cCameraInterface>();
    cameras_->slMainChannel = cameras_->attach(cRenderer::kSCENE_MANAGER_ID_MAIN);
    cCameraInterface::_pInstance = cameras_.get();
    cTimer::_bIsPaused = false;
    cTimer::_nBaseOffset = 0;
    cTimer::_nPrev = cTimer::_nFrameTime = 5000;
    // The pack of the rival Rookie: one box of one cut.
    demowriter::Cut cut;
    cut.camera = stillCamera(60);
    cut.characters.push_back({"Rookie", demowriter::animRecord(60, {"root"}, 0), {}});
    xafwriter::XafWriter xaf;
    const int folder = xaf.directory(xaf.directory(-1, "SCENE_FINISH"), "HAR01");
    xaf.file(folder, "HAR01.dph", demowriter::packHeader({{"1B", {{"001", {1}}}}}));
    xaf.file(folder, "HAR01_1B_001_001.dpc", demowriter::cutPack(cut));
    xaf.file(folder, "HAR01_1B_001_001.dcc", demowriter::preloadList({"Rookie"}));
    std::filesystem::create_directories(temp_.file("data/DEMO"));
    ASSERT_TRUE(xaf.writeFile(temp_.file("data/DEMO/DEMO.xaf")));
    xafPath_ = temp_.file("data/DEMO/DEMO.xaf");
    cDemoDatabase::xafPath = xafPath_.c_str();
    rivalCounter_[0] = cDemoDatabase::viewerRivalCounter;
    rivalCounter_[1] = cDemoDatabase::rivalId;
    cDemoDatabase::initialize();
  }
  void TearDown() override {
    if (IsSkipped()) return;
    controller_.terminate();
    cDemoDatabase::terminate();
    cDemoDatabase::xafPath = cDemoDatabase::kXafPath;
    cDemoDatabase::viewerRivalCounter = rivalCounter_[0];
    cDemoDatabase::rivalId = rivalCounter_[1];
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
    _sPrimitive::terminateWorkBuffer();
    cPrimitive::terminate();
    delete cRivalSceneDB::_pInstance;
    cRivalSceneDB::_pInstance = nullptr;
    services_.stop();
    RendererFixture::TearDown();
  }
  // Window pixel (x, y) with y from the top.
  const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int y) const {
    return &rgba[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
  }
  static bool black(const uint8_t* p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }
  static bool magenta(const uint8_t* p, int scale) {
    return std::abs(p[0] - scale) <= 3 && p[1] < 8 && std::abs(p[2] - scale) <= 3;
  }
  std::vector<uint8_t> frame() {
    for (uint32_t id : {cRenderer::kSCENE_MANAGER_ID_2D, cRenderer::kSCENE_MANAGER_ID_MAIN}) {
      if (_sSceneManager* m = _sSceneManager::get(id)) m->beginPacketList();
    }
    _sPrimitive::reset();
    // With the post effects, as the game runs: the picture goes through the stretch viewport.
    return mainPassFrame([&] { controller_.draw(); }, true);
  }

  renderer_test::LoadingServices services_;
  std::unique_ptr<cCameraInterface> cameras_;
  std::string xafPath_;
  int32_t rivalCounter_[2] = {0, 0};
  cRival rival_;
  cDemoScenario scenario_;
  cDemoController controller_;
};

TEST_F(DemoControllerOnMesa, APlayedFrameIsLetterboxedAroundTheCharacterAndFadesByItsOpacity) {
  cRivalData data;
  std::snprintf(data.szRivalName, sizeof data.szRivalName, "Rookie");
  rival_.setRivalData(&data, 0);
  scenario_.boxNames[0] = "HAR01_1B_001";
  scenario_.boxCount = 1;
  controller_.beginInitialization(&rival_, &scenario_, "C1");
  bool done = false;
  ASSERT_TRUE(renderer_test::pollUntil([&] { return done; }, [&] {
    done = controller_.doInitialization();
    controller_.drawInitialization();
  }));
  controller_.endInitialization();
  cTimer::_nPrev = cTimer::_nFrameTime;
  cTimer::_nFrameTime += 33;
  controller_.tick();
  controller_.update();
  cameras_->updateChannels(false);
  ASSERT_NE(controller_.getCurrentCut(), nullptr);
  ASSERT_TRUE(controller_.getCurrentCut()->isValid());
  const int t = static_cast<int>(cDemoDatabase::trimLineWidth);
  ASSERT_GT(t, 4);
  const std::vector<uint8_t> clear = frame();
  ASSERT_FALSE(clear.empty());
  int barPixels = 0, barBlack = 0;
  for (int x = 0; x < kW; x += 7) {
    for (int y : {0, t / 2, t - 1, kH - t, kH - t / 2, kH - 1}) {
      ++barPixels;
      barBlack += black(at(clear, x, y)) ? 1 : 0;
    }
  }
  EXPECT_EQ(barBlack, barPixels) << "the bars are black";
  // Inside the picture: the background at its sides, the character at the middle.
  EXPECT_TRUE(magenta(at(clear, 8, kH / 2), 255)) << "background below the bar";
  EXPECT_FALSE(black(at(clear, 8, t + 2)));
  int character = 0;
  for (int y = t; y < kH - t; ++y) character += magenta(at(clear, kW / 2, y), 255) ? 0 : 1;
  EXPECT_GT(character, kH / 8) << "the character stands between the bars";
  // The fade's opacity, read back from the background.
  controller_.getCurrentCut()->setFade(128, 0);
  const std::vector<uint8_t> faded = frame();
  const uint8_t* p = at(faded, 8, kH / 2);
  EXPECT_NEAR(255 - p[0], 128, 3);
  EXPECT_TRUE(black(at(faded, 8, 1))) << "the bars stay black";
}

}  // namespace
