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
#include "kit2d/tests/KitMesaSupport.h"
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

class VelmKitParticleOnMesa : public kitmesa_test::KitMesaFramework {
protected:
  VelmKitParticleOnMesa() : KitMesaFramework({kWidth, kHeight, "kit particle test", 1u << 20, 1024, kGrey}) {}
  void SetUpOnWindow() override {
    ASSERT_NO_FATAL_FAILURE(bindKit(10, 256, mkvelostra::kParticleCameraId));
    pack_ = mkvelostra::velmKitParticlesPack();
    _sRandom::initRandMT(2024);
  }
  // The trunk of the writer on manager 3 (the particle screen's camera id), with the kit's
  // modules.
  void start(const velkwriter::VldaWriter& w) {
    image_ = w.write().bytes;
    ASSERT_NO_FATAL_FAILURE(attach(inst_, image_, pack_));
    startOnThree(inst_.get(), nullptr);
  }
  void frame() { trunkFrame(); }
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
