// A cut's character on the tests' Mesa: the data tree's character posed by its node track and
// drawn through its character scene, read back by pixels: the track's root moves the whole
// character, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/character/DemoCharacter.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalScene.h"
#include "game/character/RivalSceneDB.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/demowriter/DemoWriter.h"
#include "tools/mkcharacter/CharacterMaker.h"

namespace {

constexpr uint32_t kClear = 0xFFFF00FFu;  // magenta

class DemoTracksOnMesa : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return 320; }
  int windowHeight() const override { return 240; }

  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(services_.start(false));
    ASSERT_TRUE(mkcharacter::writeCharacterTree(temp_.file("data"), mkcharacter::dataTreeCharacters()));
    cRivalSceneDB::_pInstance = new cRivalSceneDB;
    _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->setBackgroundColor(_sSerial::_sColor8{kClear});
    scene_ = std::make_unique<cRivalScene>();
    scene_->initialize(cRivalSceneDB::kDataFile);
    _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    ASSERT_NE(camera, nullptr);
    camera->vPosition = {0.5f, 1.5f, 4.0f};
    camera->vInterest = {0.5f, 1.5f, 0.0f};
    camera->vUp = {0.0f, 1.0f, 0.0f};
    camera->vDirection = {0.0f, 0.0f, -1.0f};
    camera->setLookAt();
    camera->setPerspective(0.8f, float(windowWidth()) / float(windowHeight()), 0.1f, 100.0f);
  }
  void TearDown() override {
    character_.terminate();
    scene_.reset();
    delete cRivalSceneDB::_pInstance;
    cRivalSceneDB::_pInstance = nullptr;
    services_.stop();
    RendererFixture::TearDown();
  }
  void project(const _sSerial::_sVector3d& p, int* x, int* y) const {
    const _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    _sSerial::_sMatrix44 m;
    m.setMul(camera->mtxProjection, camera->mtxView);
    float c[4];
    for (int r = 0; r < 4; ++r) c[r] = m.m[r][0] * p.x + m.m[r][1] * p.y + m.m[r][2] * p.z + m.m[r][3];
    *x = static_cast<int>((c[0] / c[3] * 0.5f + 0.5f) * static_cast<float>(windowWidth()));
    *y = static_cast<int>((c[1] / c[3] * 0.5f + 0.5f) * static_cast<float>(windowHeight()));
  }
  std::vector<uint8_t> frame() {
    return mainPassFrame([&] {
      scene_->update();
      scene_->draw(cRenderer::kSCENE_MANAGER_ID_MAIN);
    });
  }
  bool isClear(const std::vector<uint8_t>& rgba, const _sSerial::_sVector3d& p) const {
    int x = 0, y = 0;
    project(p, &x, &y);
    const uint8_t* q = &rgba[(static_cast<size_t>(y) * windowWidth() + x) * 4];
    return q[0] > 240 && q[1] < 16 && q[2] > 240;
  }

  renderer_test::LoadingServices services_;
  std::unique_ptr<cRivalScene> scene_;
  cDemoCharacter character_;
  demowriter::Bytes anim_;
};

TEST_F(DemoTracksOnMesa, ACharacterStandsWhereItsTrackPutsIt) {
  character_.initialize(scene_.get(), "Rookie");
  ASSERT_NE(character_.getModel(), nullptr);
  // The root of frame f at (f, 0, 0).
  anim_ = demowriter::animRecord(4, {"root"}, 0);
  character_.loadAnimation(anim_.data(), anim_.size(), nullptr, 0);
  character_.getModel()->setEnableVisible(true);
  const _sSerial::_sVector3d head0 = {0.0f, mkcharacter::kHeadHeight, 0.0f};
  const _sSerial::_sVector3d head1 = {1.0f, mkcharacter::kHeadHeight, 0.0f};
  character_.update(0L, 0.0f);
  const std::vector<uint8_t> first = frame();
  ASSERT_FALSE(first.empty());
  EXPECT_FALSE(isClear(first, head0)) << "frame 0: the head at the origin";
  EXPECT_TRUE(isClear(first, head1));
  character_.update(1L, 0.0f);
  const std::vector<uint8_t> second = frame();
  EXPECT_TRUE(isClear(second, head0));
  EXPECT_FALSE(isClear(second, head1)) << "frame 1: the head one to the right";
}

}  // namespace
