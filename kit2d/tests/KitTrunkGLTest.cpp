// Trunks drawn on the tests' Mesa under Xvfb, read back before the swap: the data tree's demo
// screen (batched quads of the four-colour sheet on scene manager 3, framed by the demo camera
// scaled from 1360 x 768 onto a quarter-size window) at rest and moving by its modules, a
// sleeping branch drawing nothing, and a leaf colour of 0.5 reaching the pixels as 128; the kit's
// modules on it: a camera rig moving a perspective camera, a colour module's half alpha.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/tests/MesaFixture.h"
#include "kit2d/tests/KitMesaSupport.h"
#include "kit2d/tests/fakes/RecordingMomentum.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/velkwriter/VelkModuleBlocks.h"

namespace {

using mesa_test::readPixel;
using mesa_test::Rgba;

// A quarter of the design screen: 1360 x 768 design units become 340 x 192 pixels.
constexpr int kWidth = 340;
constexpr int kHeight = 192;
constexpr float kScale = 0.25f;
const Rgba kGrey = {0x80, 0x80, 0x80, 0xFF};

bool isGrey(const Rgba& p) { return p.r == kGrey.r && p.g == kGrey.g && p.b == kGrey.b; }

// The window pixel of a design-screen point (origin at the centre, y up).
Rgba at(float x, float y) {
  return readPixel(kWidth / 2 + static_cast<int>(x * kScale), kHeight / 2 + static_cast<int>(y * kScale));
}

class KitTrunkOnMesa : public kitmesa_test::KitMesaFramework {
protected:
  KitTrunkOnMesa() : KitMesaFramework({kWidth, kHeight, "kit trunk test", 1u << 18, 256, kGrey}) {}
  void SetUpOnWindow() override {
    ASSERT_NO_FATAL_FAILURE(bindKit(10, 64, mkvelostra::kDemoCameraId));
    image_ = mkvelostra::kitDemoTrunk();
    pack_ = mkvelostra::kitDemoPack();
    attach(inst_, image_, pack_);
  }
  void TearDown() override {
    trunk_.reset();
    inst_.reset();
    kit2dtest::RecordingMomentum::log = nullptr;
    KitMesaFramework::TearDown();
  }
  // The trunk on manager 3, as the start sequence runs it.
  VelkTrunk* start(VelkDataInst* inst, VelkMomServer* server) {
    startOnThree(inst, server);
    return trunk_.get();
  }
  void frame() { trunkFrame(); }
};

}  // namespace

TEST_F(KitTrunkOnMesa, TheDemoTrunksThreeQuadsStandAtTheirPlacesInTheSheetsColours) {
  start(inst_.get(), nullptr);
  frame();
  const float q = mkvelostra::kQuadSize / 4;  // a quarter of the quad: inside each quadrant
  for (float x : mkvelostra::kQuadX) {
    struct Quarter {
      float dx, dy;
      uint8_t r, g, b;
      const char* what;
    } quarters[] = {{-q, q, 255, 0, 0, "top left red"},
                    {q, q, 0, 255, 0, "top right green"},
                    {-q, -q, 0, 0, 255, "bottom left blue"},
                    {q, -q, 255, 255, 255, "bottom right white"}};
    for (const Quarter& c : quarters) {
      const Rgba p = at(x + c.dx, c.dy);
      // The middle quad shows the sheet's cell 0, the red quarter, over all of it.
      const bool cell = x == mkvelostra::kQuadX[1];
      EXPECT_EQ(p.r, cell ? 255 : c.r) << c.what << " of the quad at " << x;
      EXPECT_EQ(p.g, cell ? 0 : c.g) << c.what << " of the quad at " << x;
      EXPECT_EQ(p.b, cell ? 0 : c.b) << c.what << " of the quad at " << x;
    }
    EXPECT_TRUE(isGrey(at(x, 100.0f))) << "above the quad at " << x;
    EXPECT_TRUE(isGrey(at(x + 90.0f, 0.0f))) << "right of the quad at " << x;
  }
  EXPECT_TRUE(isGrey(at(-600.0f, 0.0f)));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(KitTrunkOnMesa, TheDemoSquaresSwingPulseRiseAndTheRingTurns) {
  start(inst_.get(), nullptr);
  frame();
  // At rest: the left square's top-right corner, nothing right of the middle one at 72, the
  // right square's bottom quarters; the ring's square on the +x ray is still clear.
  EXPECT_FALSE(isGrey(at(-400.0f + 58.0f, 58.0f)));
  EXPECT_TRUE(isGrey(at(72.0f, 10.0f)));
  EXPECT_FALSE(isGrey(at(400.0f - 32.0f, -32.0f)));
  EXPECT_TRUE(isGrey(at(204.0f, 4.0f))) << "the ring fades in from clear";
  // Counter 15: the ring has turned by 15 steps of 1.5 degrees, its squares now between the
  // rays; the middle square shows cell 1 (green).
  for (int f = 1; f < 16; ++f) frame();
  EXPECT_TRUE(isGrey(at(204.0f, 4.0f)));
  const Rgba green = at(0.0f, 0.0f);
  EXPECT_EQ(green.g, 255);
  EXPECT_EQ(green.r, 0);
  // Counter 30: the left square has swung by 30 degrees (its corner at 45 degrees is out), the
  // middle one grown by 1 + 0.25 sin 120 degrees, the right one risen by 50; the ring has
  // turned by 45 degrees, a square on the +x ray again, now opaque.
  for (int f = 16; f < 31; ++f) frame();
  EXPECT_TRUE(isGrey(at(-400.0f + 58.0f, 58.0f)));
  EXPECT_FALSE(isGrey(at(72.0f, 10.0f))) << "the middle square reaches 72";
  EXPECT_TRUE(isGrey(at(400.0f - 32.0f, -32.0f)));
  const Rgba ring = at(204.0f, 4.0f);
  EXPECT_FALSE(isGrey(ring));
  const Rgba risen = at(400.0f - 32.0f, 50.0f + 32.0f);
  EXPECT_EQ(risen.r, 255) << "the right square's red quarter 50 higher";
  EXPECT_EQ(risen.g, 0);
}

TEST_F(KitTrunkOnMesa, ASleepingBranchDrawsNothing) {
  VelkTrunk* t = start(inst_.get(), nullptr);
  frame();
  ASSERT_FALSE(isGrey(at(0.0f, 0.0f + mkvelostra::kQuadSize / 4)));
  ASSERT_EQ(t->SleepBranch(-1), 1);
  frame();
  for (float x : mkvelostra::kQuadX) EXPECT_TRUE(isGrey(at(x + 10.0f, 10.0f))) << "the quad at " << x;
  ASSERT_EQ(t->ResumeBranch(-1), 1);
  frame();
  EXPECT_FALSE(isGrey(at(10.0f, 10.0f))) << "awake again";
}

TEST_F(KitTrunkOnMesa, ALeafColourOfHalfShowsAs128) {
  // The demo's leaves with a module that sets the colour (0.5, 0.25, 1, 1) over the sheet's
  // white quarter.
  velkwriter::VldaWriter w = mkvelostra::kitDemoTrunkWriter();
  velkwriter::Mom colour;
  colour.momId = 1;
  colour.param.words = {kit2dtest::RecordingMomentum::kColour,   0,
                        0,
                        0,
                        velkwriter::floatWord(0.5f),
                        velkwriter::floatWord(0.25f),
                        velkwriter::floatWord(1.0f),
                        velkwriter::floatWord(1.0f)};
  for (velkwriter::LeafControl& l : w.trunks[0].branches[0].leafControls) l.momLists[0].moms = {colour};
  image_ = w.write().bytes;
  pack_ = mkvelostra::kitDemoPack();
  std::unique_ptr<VelkDataInst> inst;
  ASSERT_NO_FATAL_FAILURE(attach(inst, image_, pack_));
  VelkMomServer server;
  kit2dtest::RecordingMomentum::Attach(&server, {1});
  start(inst.get(), &server);
  frame();
  const float q = mkvelostra::kQuadSize / 4;
  const Rgba p = at(q, -q);
  EXPECT_NEAR(p.r, 128, 1) << "0.5 packs as 128";
  EXPECT_NEAR(p.g, 64, 1) << "0.25 packs as 64";
  EXPECT_EQ(p.b, 255);
  trunk_.reset();
}

namespace {

// The demo's trunk with the leaf controls' module lists changed, on its pack, under manager 3.
class KitModulesOnMesa : public KitTrunkOnMesa {
protected:
  VelkTrunk* startChanged(const std::function<void(velkwriter::Branch&)>& change) {
    velkwriter::VldaWriter w = mkvelostra::kitDemoTrunkWriter();
    change(w.trunks[0].branches[0]);
    image_ = w.write().bytes;
    attach(inst_, image_, pack_);
    return start(inst_.get(), nullptr);
  }
  // The first window column left to right on the middle row that is not the background.
  static int leftEdge(int from, int to) {
    for (int x = from; x < to; ++x) {
      if (!isGrey(readPixel(x, kHeight / 2))) return x;
    }
    return -1;
  }
};

// A leaf without resources that moves the camera's eye by (dx, 0, 0) from where it was when
// its window opened (relative) and puts its target at the leaf, (dx, 0, 0) (absolute).
velkwriter::LeafControl cameraRig(float dx) {
  velkwriter::LeafControl rig;
  rig.resourceType = 9;
  rig.inheritRotation = 1;
  velkwriter::MomList list;
  list.moms = {velkwriter::moduleOf(0, velkwriter::translateNormalBlock({dx, 0, 0}, 2)),
               velkwriter::moduleOf(450, velkwriter::cameraBlock(1)),
               velkwriter::moduleOf(451, velkwriter::cameraBlock(0))};
  rig.momLists = {list};
  return rig;
}

}  // namespace

TEST_F(KitModulesOnMesa, ACameraRigMovesThePerspectiveCameraAndTheQuadsShift) {
  // The demo camera made perspective: 90 degrees vertically, the eye 100 before the quads.
  constexpr float kMove = 20.0f;
  auto perspective = [&]() {
    XolEnv* env = XolEnv::get(3);
    ASSERT_NE(env, nullptr);
    ASSERT_NE(env->_pCurrentCamera, nullptr);
    _sCamera* c = env->_pCurrentCamera->_pCamera;
    ASSERT_NE(c, nullptr);
    c->setPerspective(1.5707964f, static_cast<float>(kWidth) / kHeight, 1.0f, 1000.0f);
  };
  startChanged([](velkwriter::Branch&) {});
  perspective();
  frame();
  const int still = leftEdge(kWidth / 2 - 80, kWidth / 2);
  // The middle square's left edge (x -64, 100 away) at 96 pixels a unit of x / depth.
  EXPECT_NEAR(still, kWidth / 2 - 64 * 96 / 100, 2);

  trunk_.reset();
  startChanged([&](velkwriter::Branch& b) { b.leafControls.insert(b.leafControls.begin(), cameraRig(kMove)); });
  perspective();
  // The manager takes the camera's view as the frame's drawing begins: the second frame shows
  // what the first one's exec set.
  frame();
  frame();
  const int moved = leftEdge(kWidth / 2 - 120, kWidth / 2);

  // The eye and its target 20 to the right: the picture moves left by 20 x 96 / 100 pixels.
  EXPECT_NEAR(moved, still - kMove * 96 / 100, 2);
}

TEST_F(KitModulesOnMesa, AColourModuleOfHalfAlphaHalvesAQuadOverBlack) {
  three_->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0, 0, 0));
  startChanged([](velkwriter::Branch& b) {
    for (velkwriter::LeafControl& l : b.leafControls) {
      l.momLists[0].moms = {velkwriter::moduleOf(200, velkwriter::colorNormalBlock({1, 1, 1, 0.5f}, 0, 0))};
    }
    // One square at the origin: the others would stand there too.
    b.leafControls.resize(1);
  });
  frame();
  // The white quarter of the quads that stand at the origin.
  const float q = mkvelostra::kQuadSize / 4;
  const Rgba p = at(q, -q);
  EXPECT_NEAR(p.r, 128, 2);
  EXPECT_NEAR(p.g, 128, 2);
  EXPECT_NEAR(p.b, 128, 2);
  const Rgba outside = at(-600.0f, 0.0f);
  EXPECT_EQ(outside.r + outside.g + outside.b, 0);
}
