// The motion modules on the tests' Mesa under Xvfb, read back before the swap: a cursor quad
// drawn by the primitive draw module at each cell of its slide and half way between. One
// design unit is one pixel.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/tests/KitRenderSupport.h"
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

class VelmMotionOnMesa : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    ASSERT_TRUE(graphics_.prepare(kSize, kSize, "motion modules test"));
    ASSERT_TRUE(graphics_.up());
    kitrender_test::resetKitSwitches();
    _sPrimitive::initializeWorkBuffer(1u << 18, 1024);
    camera_.vPosition = {0, 0, 10};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {0, 0, -1};
    camera_.setLookAt();
    camera_.setOrtho(-kSize / 2.0f, kSize / 2.0f, -kSize / 2.0f, kSize / 2.0f, 1.0f, 100.0f);
    main_ = new _sSceneManager;
    main_->initialize(1);
    main_->attachCamera(&camera_);
    main_->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kGrey.r, kGrey.g, kGrey.b));
    kit_ = ZuvoVelostraSystem::initialize(1, main_, nullptr, 4096);
    ASSERT_NE(kit_, nullptr);
    iVostGlobalSpace::install(&space_);
    ASSERT_EQ(vostAttachModules(&server_), kVostModuleRows);
    kit2dtest::RecordingMomentum::log = nullptr;
    kit2dtest::RecordingMomentum::Attach(&server_, {kMoverId});
    pack_ = mkvelostra::velmDrawPack();
  }
  void TearDown() override {
    trunk_.reset();
    inst_.reset();
    delete kit_;
    ZuvoVelostraSystem::_pInstance = nullptr;
    EXPECT_EQ(space_.drawObjects, 0);
    iVostGlobalSpace::install(nullptr);
    if (main_ != nullptr) {
      main_->terminate();
      delete main_;
    }
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    _sMatrixStack::reset();
    kitrender_test::resetKitSwitches();
    SceneDatabaseFramework::TearDown();
    graphics_.down();
  }
  VelkTrunk* start(const VldaWriter& w) {
    image_ = w.write().bytes;
    inst_ = std::make_unique<VelkDataInst>(QetChunkOf(image_.data()), static_cast<uint32_t>(image_.size()), false);
    Bytes pack = pack_;
    EXPECT_EQ(inst_->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    trunk_ = std::make_unique<VelkTrunk>(1.0f);
    EXPECT_EQ(trunk_->Start(inst_.get(), 0, nullptr, &server_, nullptr), 1);
    return trunk_.get();
  }
  void frame() {
    kit_->preTrunkDraw();
    trunk_->ServerExec(1.0f);
    trunk_->ServerDraw();
    trunk_->ServerPostExec();
    _sScene::execute();
    kit_->postTrunkDraw();
    ++_sSystem::ulCount;
  }

  mesa_test::SceneGraphics graphics_;
  _sCamera camera_;
  _sSceneManager* main_ = nullptr;
  ZuvoVelostraSystem* kit_ = nullptr;
  vosttest::RecordingGlobalSpace space_;
  VelkMomServer server_;
  Bytes pack_;
  Bytes image_;
  std::unique_ptr<VelkDataInst> inst_;
  std::unique_ptr<VelkTrunk> trunk_;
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
