// The particle modules drawn on the tests' Mesa under Xvfb, read back before the swap: a cloud
// of module 103 shows bright pixels around its emitter and none far from it, and a sparkling
// tail shows nothing before its start delay and its sparks after it. The particle screen's
// camera (camera id 1, perspective, looking at the origin) frames scene manager 3.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "engine/math/zirn_random_core.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/tests/KitRenderSupport.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/VelmKitParticles.h"
#include "tools/velkwriter/VelmParticleBlocks.h"

namespace {

using mesa_test::readPixel;
using mesa_test::Rgba;

constexpr int kWidth = 340;
constexpr int kHeight = 192;
const Rgba kGrey = {0x40, 0x40, 0x40, 0xFF};

bool isGrey(const Rgba& p) { return p.r == kGrey.r && p.g == kGrey.g && p.b == kGrey.b; }

// Pixels of the box (centre, half size in pixels) that are not the background.
int lit(int cx, int cy, int half) {
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y) {
    for (int x = cx - half; x <= cx + half; ++x) {
      if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && !isGrey(readPixel(x, y))) ++n;
    }
  }
  return n;
}

velkwriter::VldaWriter oneLeaf(uint32_t id, velkwriter::Block block) {
  velkwriter::Mom m;
  m.momId = id;
  m.controlId = -1;
  m.param = std::move(block);
  velkwriter::LeafControl l;
  l.leafFlags = 0x2;
  l.inheritRotation = 1;
  l.resourceType = 8;
  l.resources = {velkwriter::ResourceRef{0}};
  velkwriter::MomList list;
  list.moms = {m};
  l.momLists = {list};
  velkwriter::Branch b;
  b.branchFlags = 1;
  b.leafControls = {l};
  velkwriter::Trunk t;
  t.branches = {b};
  velkwriter::VldaWriter w;
  w.trunks = {t};
  return w;
}

class VelmKitParticleOnMesa : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    ASSERT_TRUE(graphics_.prepare(kWidth, kHeight, "kit particle test"));
    ASSERT_TRUE(graphics_.up());
    kitrender_test::resetKitSwitches();
    _sPrimitive::initializeWorkBuffer(1u << 20, 1024);
    main_ = newManager(10, &camera_);
    three_ = newManager(3, nullptr);
    kit_ = ZuvoVelostraSystem::initialize(1, main_, nullptr, 256);
    ASSERT_NE(kit_, nullptr);
    ASSERT_EQ(kit_->addSceneManager(three_, nullptr, false, mkvelostra::kParticleCameraId), 1);
    pack_ = mkvelostra::velmKitParticlesPack();
    _sRandom::initRandMT(2024);
  }
  void TearDown() override {
    trunk_.reset();
    inst_.reset();
    delete kit_;
    ZuvoVelostraSystem::_pInstance = nullptr;
    for (_sSceneManager* m : managers_) {
      m->terminate();
      delete m;
    }
    managers_.clear();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    _sMatrixStack::reset();
    kitrender_test::resetKitSwitches();
    SceneDatabaseFramework::TearDown();
    graphics_.down();
  }
  _sSceneManager* newManager(unsigned id, _sCamera* camera) {
    auto* m = new _sSceneManager;
    m->initialize(id);
    m->attachCamera(camera);
    m->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kGrey.r, kGrey.g, kGrey.b));
    managers_.push_back(m);
    return m;
  }
  // The trunk of the writer on manager 3 (the particle screen's camera id), with the kit's
  // modules.
  void start(const velkwriter::VldaWriter& w) {
    image_ = w.write().bytes;
    inst_ = std::make_unique<VelkDataInst>(QetChunkOf(image_.data()), static_cast<uint32_t>(image_.size()), false);
    ASSERT_EQ(inst_->AttachResource(QetChunkOf(pack_.data()), static_cast<uint32_t>(pack_.size()), 0), 1u);
    trunk_ = std::make_unique<VelkTrunk>(1.0f);
    trunk_->_sceneManagerId = 3;
    ASSERT_EQ(trunk_->Start(inst_.get(), 0, nullptr, nullptr, nullptr), 1);
  }
  void frame() {
    kit_->preTrunkDraw();
    trunk_->ServerExec(1.0f);
    trunk_->ServerDraw();
    trunk_->ServerPostExec();
    _sScene::execute();
    kit_->postTrunkDraw();
  }

  mesa_test::SceneGraphics graphics_;
  _sCamera camera_;
  _sSceneManager* main_ = nullptr;
  _sSceneManager* three_ = nullptr;
  std::vector<_sSceneManager*> managers_;
  ZuvoVelostraSystem* kit_ = nullptr;
  velkwriter::Bytes image_;
  velkwriter::Bytes pack_;
  std::unique_ptr<VelkDataInst> inst_;
  std::unique_ptr<VelkTrunk> trunk_;
};

}  // namespace

TEST_F(VelmKitParticleOnMesa, APVCloudLightsThePixelsAroundItsEmitter) {
  velkwriter::ParticleBillboardPVParam p = mkvelostra::velmKitBillboardPV();
  p.centre[0] = 0.0f;
  p.radius = 15.0f;
  p.common.velocityMode = 0;  // the cloud stays where it was born
  p.common.acceleration[1][0] = p.common.acceleration[1][1] = 0.0f;
  p.common.life = 1000.0f;
  p.common.width[0] = p.common.width[1] = 14.0f;
  start(oneLeaf(103, velkwriter::particleBillboardPVBlock(p)));
  for (int i = 0; i < 3; ++i) frame();
  // The camera looks at the origin: the cloud stands at the middle of the window.
  EXPECT_GT(lit(kWidth / 2, kHeight / 2, 20), 100) << "sparks around the emitter";
  EXPECT_FALSE(isGrey(readPixel(kWidth / 2, kHeight / 2)));
  EXPECT_EQ(lit(20, 20, 12), 0) << "nothing far from it";
  EXPECT_EQ(lit(kWidth - 20, kHeight - 20, 12), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VelmKitParticleOnMesa, ASparklingTailShowsNothingBeforeItsStartDelay) {
  velkwriter::SparklingTailParam p = mkvelostra::velmKitSparklingTail();
  p.node = -1;
  p.offset[0] = 0.0f;
  p.startDelay = 30.0f;
  p.common.velocityMode = 0;
  p.common.acceleration[1][0] = p.common.acceleration[1][1] = 0.0f;
  p.common.life = 1000.0f;
  p.common.width[0] = p.common.width[1] = 12.0f;
  start(oneLeaf(105, velkwriter::sparklingTailBlock(p)));
  for (int i = 1; i < 30; ++i) {
    frame();
    ASSERT_EQ(lit(kWidth / 2, kHeight / 2, 30), 0) << "frame " << i;
  }
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_GT(lit(kWidth / 2, kHeight / 2, 30), 20) << "sparks at the head once the delay has passed";
}
