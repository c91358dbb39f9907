// The material and ripple modules on the tests' Mesa under Xvfb, read back before the swap: a
// white quad darkened by a brightness goal walk at three frames, and ripple quads standing on
// their emission points. One design unit is one pixel.
// gtest and the kit's Mesa fixture before Xlib, whose macros (None, Bool) collide with their names.
#include <gtest/gtest.h>

#include "kit2d/tests/KitMesaSupport.h"

#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/system/System.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/VelmMaterial.h"
#include "tools/velkwriter/VelmMaterialBlocks.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using mesa_test::readPixel;
using mesa_test::Rgba;
using namespace velkwriter;

constexpr int kSize = 128;
const Rgba kGrey = {0x80, 0x80, 0x80, 0xFF};

Rgba at(float x, float y) { return readPixel(kSize / 2 + static_cast<int>(x), kSize / 2 + static_cast<int>(y)); }
bool isGrey(const Rgba& p) { return p.r == kGrey.r && p.g == kGrey.g && p.b == kGrey.b; }

// A leaf of the slot placed at (x, y) running the modules.
LeafControl leafAt(int32_t slot, float x, float y, std::vector<Mom> moms) {
  LeafControl leaf;
  leaf.leafFlags = 0x2;
  leaf.resourceType = 8;
  leaf.inheritRotation = 1;
  leaf.quadLeft = leaf.quadBottom = -16.0f;
  leaf.quadRight = leaf.quadTop = 16.0f;
  leaf.resources = {ResourceRef{slot}};
  TranslateNormal2Param place;
  place.move = {x, y, 0.0f};
  place.type = 2;
  moms.insert(moms.begin(), vostMom(2078, translateNormal2Block(place)));
  MomList list;
  list.moms = std::move(moms);
  leaf.momLists = {list};
  return leaf;
}

class VelmMaterialOnMesa : public kitmesa_test::KitMesaFramework {
protected:
  VelmMaterialOnMesa() : KitMesaFramework({kSize, kSize, "material modules test", 1u << 18, 1024, kGrey}) {}
  void SetUpOnWindow() override {
    // Orthographic, the eye far enough that a quad turned toward it stays square.
    ortho();
    camera_.vPosition = {0, 0, 500};
    camera_.setLookAt();
    camera_.setOrtho(-kSize / 2.0f, kSize / 2.0f, -kSize / 2.0f, kSize / 2.0f, 1.0f, 1000.0f);
    bindKit(1, 4096, 1);
    iVostGlobalSpace::install(&space_);
    ASSERT_EQ(vostAttachModules(&server_), kVostModuleRows);
  }
  void TearDown() override {
    trunk_.reset();
    inst_.reset();
    delete kit_;
    kit_ = nullptr;
    ZuvoVelostraSystem::_pInstance = nullptr;
    EXPECT_EQ(space_.drawObjects, 0);
    iVostGlobalSpace::install(nullptr);
    KitMesaFramework::TearDown();
  }
  void start(std::vector<LeafControl> leaves) {
    Branch b;
    b.branchFlags = 1;
    b.leafControls = std::move(leaves);
    Trunk t;
    t.branches = {b};
    VldaWriter w;
    w.trunks = {t};
    image_ = w.write().bytes;
    pack_ = mkvelostra::velmMaterialPack();
    attach(inst_, image_, pack_);
    trunk_ = std::make_unique<VelkTrunk>(1.0f);
    ASSERT_EQ(trunk_->Start(inst_.get(), 0, nullptr, &server_, nullptr), 1);
  }
  void frame() {
    trunkFrame();
    ++_sSystem::ulCount;
  }

  vosttest::RecordingGlobalSpace space_;
  VelkMomServer server_;
};

TEST_F(VelmMaterialOnMesa, ABrightnessGoalDarkensTheQuadFrameByFrame) {
  // From 0 at once, then up to 1 over 60 frames: frame k shows k / 60.
  const std::vector<MaterialValueGoal> goals = {{0.0f, 0, 0.0f, 1.0f, 0, 1, -1}, {1.0f, 0, 60.0f, 1.0f, 0, 1, -1}};
  PrimitiveDrawParam draw;
  draw.width = draw.height = 32.0f;
  start({leafAt(static_cast<int32_t>(mkvelostra::kMaterialWhiteSlot), 0.0f, 0.0f,
                {vostMom(2011, materialGoalBlock(goals, 0, 0, 0)), vostMom(2045, primitiveDrawBlock(draw))})});
  const struct {
    int frame;
    int level;
  } checks[] = {{1, 0}, {16, 0x3F}, {31, 0x7F}};
  int done = 0;
  for (const auto& c : checks) {
    while (done < c.frame) {
      frame();
      ++done;
    }
    const Rgba p = at(0.0f, 0.0f);
    EXPECT_LE(std::abs(p.r - c.level), 2) << "frame " << c.frame << ": " << int{p.r};
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
    EXPECT_TRUE(isGrey(at(24.0f, 0.0f))) << "32 wide";
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VelmMaterialOnMesa, RippleQuadsStandOnTheirEmissionPoints) {
  RippleParam p;
  p.radius = 0.0f;
  p.widthMin = p.widthMax = 16.0f;
  p.heightMin = p.heightMax = 16.0f;
  p.interval = 1000.0f;
  p.lifeRule = 3;
  const auto white = static_cast<int32_t>(mkvelostra::kMaterialWhiteSlot);
  start({leafAt(white, -30.0f, -20.0f, {vostMom(2030, rippleParticleBlock(p))}),
         leafAt(white, 30.0f, 10.0f, {vostMom(2030, rippleParticleBlock(p))})});
  frame();
  frame();
  // Each quad stands on its point: 16 wide, from the point 16 up.
  for (const auto& e : {std::pair<float, float>{-30.0f, -20.0f}, std::pair<float, float>{30.0f, 10.0f}}) {
    const Rgba in = at(e.first, e.second + 8.0f);
    EXPECT_GT(in.r, 0xF0) << "at " << e.first << ", " << e.second;
    EXPECT_TRUE(isGrey(at(e.first, e.second - 4.0f))) << "nothing below the point";
    EXPECT_TRUE(isGrey(at(e.first + 12.0f, e.second + 8.0f))) << "16 wide";
  }
  EXPECT_TRUE(isGrey(at(0.0f, 0.0f)));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
