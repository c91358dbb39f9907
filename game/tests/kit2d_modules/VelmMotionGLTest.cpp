// The motion modules on the tests' Mesa under Xvfb, read back before the swap: a cursor quad
// drawn by the primitive draw module at each cell of its slide and half way between. One
// design unit is one pixel.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include "kit2d/tests/KitMesaSupport.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/tests/fakes/RecordingMomentum.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using mesa_test::readPixel;
using mesa_test::Rgba;
using namespace velkwriter;

constexpr int kSize = 128;
const Rgba kGrey = {0x80, 0x80, 0x80, 0xFF};
constexpr uint32_t kMoverId = 9;
constexpr int32_t kRedSlot = 2;

// The pixel at a design point (origin at the window's centre, y up).
Rgba at(float x, float y) { return readPixel(kSize / 2 + static_cast<int>(x), kSize / 2 + static_cast<int>(y)); }
bool isRed(const Rgba& p) { return p.r > 0xF0 && p.g < 0x10 && p.b < 0x10; }
bool isGrey(const Rgba& p) { return p.r == kGrey.r && p.g == kGrey.g && p.b == kGrey.b; }

class VelmMotionOnMesa : public kitmesa_test::KitMesaFramework {
protected:
  VelmMotionOnMesa() : KitMesaFramework({kSize, kSize, "motion modules test", 1u << 18, 1024, kGrey}) {}

  void SetUpOnWindow() override {
    ortho();
    bindKit(1, 4096, 1);
    iVostGlobalSpace::install(&space_);
    ASSERT_EQ(vostAttachModules(&server_), kVostModuleRows);
    kit2dtest::RecordingMomentum::log = nullptr;
    kit2dtest::RecordingMomentum::Attach(&server_, {kMoverId});
    pack_ = mkvelostra::velmDrawPack();
  }
  void TearDown() override {
    // The kit goes with the base's tear-down and deletes the batches its list still holds.
    KitMesaFramework::TearDown();
    EXPECT_EQ(space_.drawObjects, 0);
    iVostGlobalSpace::install(nullptr);
  }
  void start(const VldaWriter& w) {
    image_ = w.write().bytes;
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

}  // namespace

TEST_F(VelmMotionOnMesa, ACursorQuadIsDrawnAtEachCellOfItsSlide) {
  // Three cells 40 apart from x -40; a red 16 x 16 quad slides from cell 0 to cell 2 in steps
  // of 4 frames.
  TransMatrixSoftParam cursor;
  cursor.columns = 3;
  cursor.rows = 1;
  cursor.columnPitch = 40;
  cursor.duration = 4.0f;
  cursor.targetColumn = 2;
  Mom move;
  move.momId = kMoverId;
  move.controlId = -1;
  move.param.words = {kit2dtest::RecordingMomentum::kMove, floatWord(-40.0f), 0, 0};
  PrimitiveDrawParam draw;
  draw.width = 16.0f;
  draw.height = 16.0f;
  LeafControl leaf;
  leaf.leafFlags = 0x2;
  leaf.resourceType = 8;
  leaf.inheritRotation = 1;
  leaf.quadLeft = leaf.quadBottom = -8.0f;
  leaf.quadRight = leaf.quadTop = 8.0f;
  leaf.resources = {ResourceRef{kRedSlot}};
  MomList list;
  list.moms = {move, vostMom(2038, transMatrixSoftBlock(cursor), 10), vostMom(2045, primitiveDrawBlock(draw))};
  leaf.momLists = {list};
  Branch b;
  b.branchFlags = 1;
  b.leafControls = {leaf};
  Trunk t;
  t.branches = {b};
  VldaWriter w;
  w.trunks = {t};
  start(w);
  // Each frame the quad stands where the cursor put the leaf, and the slide passes every cell.
  std::vector<float> xs;
  for (int f = 1; f <= 16; ++f) {
    frame();
    const _velkLeaf* l = trunk_->_ppBranch[0]->status.ppLeafList[0];
    const float x = l->matrix.m[3];
    xs.push_back(x);
    EXPECT_TRUE(isRed(at(x, 0.0f))) << "frame " << f << " at " << x;
    EXPECT_TRUE(isGrey(at(x + 12.0f, 0.0f))) << "frame " << f << ": 16 wide";
    EXPECT_TRUE(isGrey(at(x - 12.0f, 0.0f))) << "frame " << f;
  }
  for (float cell : {-40.0f, 0.0f, 40.0f}) {
    EXPECT_NE(std::find(xs.begin(), xs.end(), cell), xs.end()) << "the quad stood on the cell at " << cell;
  }
  EXPECT_NE(std::find_if(xs.begin(), xs.end(), [](float x) { return x > -40.0f && x < 0.0f; }), xs.end())
      << "and between the cells";
  EXPECT_FLOAT_EQ(xs.back(), 40.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
