// The draw modules on the tests' Mesa under Xvfb, read back before the swap: a primitive draw
// showing the numbered cells where they belong, the second version's callback drawing the same
// and putting the texture's wrap modes back, a quad masked by a mask quad with the mask's
// alpha, a masked module that draws before the mask, a drop shadow, and the resource switch
// flickering between its textures. One design unit is one pixel.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/ShaderUtility.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "game/vostmodules/velm_primitive_draw.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/KitRenderSupport.h"
#include "kit2d/tests/fakes/RecordingMomentum.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "platform/tests/TempDir.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkgameshaders/PostEffectPrograms.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using mesa_test::readPixel;
using mesa_test::Rgba;
using namespace velkwriter;

// The window is 128 by 128 pixels and SetUp gives the camera an orthographic view of -64 to 64 on
// both axes, so design coordinates and pixels agree. Changing it moves every sampled point and
// breaks the sizes written into the tests.
constexpr int kSize = 128;
const Rgba kGrey = {0x80, 0x80, 0x80, 0xFF};
// Leaves reach the mask database through this slot. SetUp appends that database behind the entries
// the pack writer already holds, so the number has to follow if the pack gains or loses an entry.
constexpr int32_t kMaskSlot = 5;
constexpr uint32_t kMoverId = 9;

// Compares exactly, without a tolerance, and leaves alpha out. Even a faint trace of a quad over
// the background therefore fails the check.
bool isGrey(const Rgba& p) { return p.r == kGrey.r && p.g == kGrey.g && p.b == kGrey.b; }
// The pixel at a design point (origin at the window's centre, y up).
Rgba at(float x, float y) { return readPixel(kSize / 2 + static_cast<int>(x), kSize / 2 + static_cast<int>(y)); }
// Splits the 0xAARRGGBB value into channels and compares red, green and blue only; the alpha byte
// of the expected value is ignored. The tolerance is in steps of 255 per channel.
void expectColour(const Rgba& p, uint32_t argb, const char* what, int tolerance = 1) {
  EXPECT_NEAR(p.r, static_cast<int>((argb >> 16) & 0xFF), tolerance) << what;
  EXPECT_NEAR(p.g, static_cast<int>((argb >> 8) & 0xFF), tolerance) << what;
  EXPECT_NEAR(p.b, static_cast<int>(argb & 0xFF), tolerance) << what;
}

// The mask: 4 x 4 white texels, opaque at the top left, half at the bottom left, clear on the
// right.
uint32_t maskTexel(uint32_t x, uint32_t y) {
  // The right half is white with alpha 0, so a draw that wrongly used the mask's colour in place
  // of its alpha would show up there.
  if (x >= 2) return 0x00FFFFFFu;
  return y < 2 ? 0xFFFFFFFFu : 0x80FFFFFFu;
}

// Builds a square leaf reaching half units from its centre, with a single resource. The moms keep
// the order given, which matters where one of them has to act before another, as a mover before
// the draw.
LeafControl quadLeaf(std::vector<Mom> moms, float half, int32_t slot) {
  LeafControl l;
  l.leafFlags = 0x2;
  l.resourceType = 8;
  l.inheritRotation = 1;
  l.quadLeft = -half;
  l.quadBottom = -half;
  l.quadRight = half;
  l.quadTop = half;
  l.resources = {ResourceRef{slot}};
  MomList list;
  list.moms = std::move(moms);
  l.momLists = {list};
  return l;
}

// Puts the leaves into a single branch in the order given. The mask tests rely on this order: a
// mask leaf has to come before the leaf that uses it.
VldaWriter trunkOf(std::vector<LeafControl> leaves) {
  Branch b;
  b.branchFlags = 1;
  b.leafControls = std::move(leaves);
  Trunk t;
  t.branches = {b};
  VldaWriter w;
  w.trunks = {t};
  return w;
}

Mom mover(float x, float y) {
  Mom m;
  m.momId = kMoverId;
  m.controlId = -1;
  m.param.words = {kit2dtest::RecordingMomentum::kMove, floatWord(x), floatWord(y), 0};
  return m;
}

PrimitiveDrawParam sized(float w, float h) {
  PrimitiveDrawParam p;
  p.width = w;
  p.height = h;
  return p;
}

// Fixture that owns a GL window, a scene manager, the 2D kit and one running trunk. A test calls
// start() with its trunk, then frame(), and then looks at the pixels and at quads().
class VelmDrawOnMesa : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    ASSERT_TRUE(temp_.made());
    ASSERT_TRUE(graphics_.prepare(kSize, kSize, "draw modules test"));
    ASSERT_TRUE(graphics_.up());
    kitrender_test::resetKitSwitches();
    _sPrimitive::initializeWorkBuffer(1u << 18, 1024);
    // The camera stands at z 10 and looks down the negative z axis, so the plane z 0 that the
    // leaves lie in is 10 away, between the near plane at 1 and the far plane at 100.
    camera_.vPosition = {0, 0, 10};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {0, 0, -1};
    camera_.setLookAt();
    camera_.setOrtho(-kSize / 2.0f, kSize / 2.0f, -kSize / 2.0f, kSize / 2.0f, 1.0f, 100.0f);
    // The manager has to exist before the kit, which takes it in initialize() below.
    main_ = newManager(1, &camera_);
    kit_ = ZuvoVelostraSystem::initialize(1, main_, nullptr, 4096);
    ASSERT_NE(kit_, nullptr);
    iVostGlobalSpace::install(&space_);
    ASSERT_EQ(vostAttachModules(&server_), 13);
    // The log, the callback table and the mask record are static and outlive a test, so they are
    // put back to a known state here before anything draws.
    kit2dtest::RecordingMomentum::log = nullptr;
    kit2dtest::RecordingMomentum::Attach(&server_, {kMoverId});
    PrimitiveDrawCallbackTable::reset();
    _velmPrimitiveDrawMask::_sMaskInfo = PrimitiveDrawMaskInfo{};
    registerMaskShader();

    VlrsWriter pack = mkvelostra::velmDrawPackWriter();
    _sSerial::_sSceneDatabase* mask = mkscenedb::makeDatabase("velm_mask");
    const mkscenedb::Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1),
                                                      [](uint32_t, uint32_t, uint32_t x, uint32_t y) { return maskTexel(x, y); });
    mkscenedb::addTexture(mask, "velm_mask", mkscenedb::addTextureImage(mask, "velm_mask.dds", &dds), 4, 4, true);
    // The database is serialised into the pack's entry first and unlinked after, since the tests
    // only need its bytes from here on.
    pack.entries.push_back({mkscenedb::databaseFile(mask, "zfo"), 6});
    mask->unlink();
    pack_ = pack.write().bytes;
  }
  void TearDown() override {
    // The trunk runs on the instance, so it goes first, and both go before the kit. The count of
    // draw objects is checked only after all three are gone and while space_ is still installed,
    // so that a leaked object fails the test.
    trunk_.reset();
    inst_.reset();
    delete kit_;
    // The static pointer is cleared by hand, or it would go on pointing at the kit deleted above.
    ZuvoVelostraSystem::_pInstance = nullptr;
    EXPECT_EQ(space_.drawObjects, 0);
    iVostGlobalSpace::install(nullptr);
    PrimitiveDrawCallbackTable::reset();
    _velmPrimitiveDrawMask::_sMaskInfo = PrimitiveDrawMaskInfo{};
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
  // The renderer's mask shader, from the data tree's program, as the renderer's set-up makes it.
  void registerMaskShader() {
    // Writes the program into the temporary directory, adds it as a pixel shader, then pairs it
    // with the vertex shader vs_C_T2. The last check asks the modules' own test whether they now
    // find the pair, since the masked draw depends on it.
    std::string error;
    ASSERT_TRUE(mkgameshaders::writeAlphaMaskProgram(temp_.path(), &error)) << error;
    _sShaderManager* manager = cShaderUtility::getShaderManager();
    ASSERT_NE(manager, nullptr);
    // The source and the assembled program share this base name and differ only in their endings.
    const std::string base = temp_.file("alpha_mask_ps_C_T2");
    const char* path = _sShaderManager::getShaderFilePath();
    const std::string include = std::string(path != nullptr ? path : "") + "/shader/Cg/inc/";
    ASSERT_TRUE(cShaderUtility::addPixelShader("am_ps_C_T2", (base + ".cg").c_str(), manager->getPixelShaderMacro(),
                                               include.c_str(), nullptr, (base + ".asm_kvn").c_str(),
                                               manager->getFragmentProfile(), false, false));
    ASSERT_TRUE(manager->addShader("alpha_mask_C_T2", "vs_C_T2", "am_ps_C_T2"));
    ASSERT_TRUE(vostMaskShaderAvailable());
  }
  // The fixture owns what it returns: the manager goes into managers_, and TearDown terminates and
  // deletes it after the kit.
  _sSceneManager* newManager(unsigned id, _sCamera* camera) {
    auto* m = new _sSceneManager;
    m->initialize(id);
    m->attachCamera(camera);
    m->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kGrey.r, kGrey.g, kGrey.b));
    managers_.push_back(m);
    return m;
  }
  VelkTrunk* start(const VldaWriter& w) {
    // The old trunk and instance are dropped before image_ is overwritten, because the instance
    // was built over image_'s bytes.
    trunk_.reset();
    inst_.reset();
    image_ = w.write().bytes;
    inst_ = std::make_unique<VelkDataInst>(QetChunkOf(image_.data()), static_cast<uint32_t>(image_.size()), false);
    // The attach gets a copy, so pack_ stays as SetUp wrote it for a further start().
    Bytes pack = pack_;
    EXPECT_EQ(inst_->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    trunk_ = std::make_unique<VelkTrunk>(1.0f);
    EXPECT_EQ(trunk_->Start(inst_.get(), 0, nullptr, &server_, nullptr), 1);
    return trunk_.get();
  }
  // One frame as the game's 2D layer draws it; the screen object's update clears the mask first.
  void frame() {
    // Without this, a mask set in one frame would still be enabled at the start of the next, and a
    // masked module drawing ahead of the mask would be cut by the old one.
    _velmPrimitiveDrawMask::_sMaskInfo.bEnable = false;
    kit_->preTrunkDraw();
    trunk_->ServerExec(1.0f);
    trunk_->ServerDraw();
    trunk_->ServerPostExec();
    // What the frame queued, read before the engine executes (and forgets) the packets.
    queued_.clear();
    for (uint32_t i = 0; i < main_->getPacketNumber(); ++i) {
      const scenePacket* p = main_->getPacketList()[i];
      // Packets of other types, and primitives without an attribute, are passed over, so the size
      // of queued_ is the number of quads drawn.
      if (p->ulType == scenePacket::kTYPE_PRIMITIVE && p->pAttribute != nullptr) {
        queued_.push_back(Queued{p->pAttribute->pCallback, p->pAttribute->pUserData});
      }
    }
    _sScene::execute();
    kit_->postTrunkDraw();
    ++_sSystem::ulCount;
  }
  _sSerial::_sTexture* slotTexture(unsigned long slot) const {
    // Takes the first texture of the slot's database. The cast holds only for slots that contain a
    // texture resource.
    return static_cast<XolTexture*>(inst_->GetResourcePtr(slot))->_pDatabase->getTexture(0);
  }
  // The primitive packets the manager queued in the last frame: their callbacks and numbers.
  struct Queued {
    // Plain copies instead of packet pointers, so a test can still compare them after frame()
    // returns.
    void (*pCallback)(uint32_t);
    uint32_t pUserData;
  };
  const std::vector<Queued>& quads() const { return queued_; }

  vantortest::TempDir temp_{"velm_draw_gl"};
  mesa_test::SceneGraphics graphics_;
  _sCamera camera_;
  _sSceneManager* main_ = nullptr;
  std::vector<_sSceneManager*> managers_;
  ZuvoVelostraSystem* kit_ = nullptr;
  vosttest::RecordingGlobalSpace space_;
  VelkMomServer server_;
  Bytes pack_;
  Bytes image_;
  std::unique_ptr<VelkDataInst> inst_;
  std::unique_ptr<VelkTrunk> trunk_;
  std::vector<Queued> queued_;
};

}  // namespace

TEST_F(VelmDrawOnMesa, APrimitiveDrawShowsTheNumberedCellsWhereTheyBelong) {
  // The 256-texel sheet at half size: 24 pixels a cell, the sheet's top left at (-64, 64).
  start(trunkOf({quadLeaf({vostMom(2045, primitiveDrawBlock(sized(128, 128)))}, 64, 0)}));
  frame();
  // Samples cells in different columns and rows, 3 pixels in from each cell's top left corner.
  // Cell 7 is column 2, row 1, so x is -64 + 48 + 3 = -13 and y is 64 - 24 - 3 = 37.
  for (uint32_t cell : {0u, 7u, 13u, 24u}) {
    const float x = -64.0f + static_cast<float>(cell % 5) * 24.0f + 3.0f;
    const float y = 64.0f - static_cast<float>(cell / 5) * 24.0f - 3.0f;
    expectColour(at(x, y), mkvelostra::velmCellColour(cell), ("cell " + std::to_string(cell)).c_str());
  }
  // The strips that hold no whole cell are clear: the background shows through.
  EXPECT_TRUE(isGrey(at(62.0f, 0.0f)));
  // Five cells of 24 pixels cover 120 of the 128, which leaves strips 8 pixels wide at the right
  // and the bottom, from 56 to 64. Both samples lie 62 out.
  EXPECT_TRUE(isGrey(at(0.0f, -62.0f)));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VelmDrawOnMesa, TheSecondVersionsCallbackDrawsTheSameAndPutsTheWrapModesBack) {
  PrimitiveDrawParam p = sized(128, 128);
  p.wrapU = 1;
  p.wrapV = 1;
  start(trunkOf({quadLeaf({vostMom(2061, primitiveDraw2Block(p))}, 64, 0)}));
  _sSerial::_sTexture* sheet = slotTexture(0);
  // Read before the frame, so that it holds the texture's own mode and not the one the draw sets.
  const uint8_t wrapU = sheet->wrapU;
  frame();
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0].pCallback, &PrimitiveDrawCallbackTable::runNormal);
  expectColour(at(-64.0f + 2 * 24.0f + 3.0f, 64.0f - 24.0f - 3.0f), mkvelostra::velmCellColour(7), "cell 7");
  EXPECT_EQ(sheet->wrapU, wrapU) << "the draw's wrap mode was put back";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VelmDrawOnMesa, AMaskedQuadShowsOnlyInsideTheMaskWithItsAlpha) {
  PrimitiveDrawMaskParam mask;
  mask.width = 64.0f;
  mask.height = 64.0f;
  mask.wrapU = 2;
  mask.wrapV = 2;
  PrimitiveDrawParam masked = sized(128, 64);
  masked.maskFlag = 1;
  masked.wrapU = 2;
  masked.wrapV = 2;
  // The mask leaf comes first, so the mask is already set when the second leaf draws. The drawn
  // quad spans x -64 to 64 and the mask -32 to 32, so the first corner's u is 32 / 128 = 0.25.
  start(trunkOf({quadLeaf({vostMom(2060, primitiveDrawMaskBlock(mask))}, 32, kMaskSlot),
                 quadLeaf({vostMom(2061, primitiveDraw2Block(masked))}, 64, 2)}));
  frame();
  ASSERT_EQ(quads().size(), 1u) << "the mask quad itself is not drawn";
  EXPECT_EQ(quads()[0].pCallback, &PrimitiveDrawCallbackTable::runMask);
  const PrimitiveDrawCallbackDataTex2* r = PrimitiveDrawCallbackTable::getMask(quads()[0].pUserData);
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->aVertex[0].x, -32.0f) << "drawn over the mask's corners";
  EXPECT_FLOAT_EQ(r->aVertex[0].u0, 0.25f) << "the red texture from a quarter of its width";
  EXPECT_EQ(r->pMaskTexture, slotTexture(kMaskSlot));
  expectColour(at(-16.0f, 16.0f), 0xFFFF0000u, "inside the mask's opaque quarter: red");
  // An alpha of 0x80 is about 0.502: red gives 255 x 0.502 + 128 x 0.498, about 192 or 0xC0, and
  // the other channels 128 x 0.498, about 64 or 0x40. The wider tolerance leaves room for rounding
  // in the blend.
  expectColour(at(-16.0f, -16.0f), 0xFFC04040u, "inside its half-alpha quarter: half red over grey", 2);
  EXPECT_TRUE(isGrey(at(16.0f, 16.0f))) << "the mask's clear half";
  EXPECT_TRUE(isGrey(at(-48.0f, 0.0f))) << "the drawn quad outside the mask";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VelmDrawOnMesa, AMaskedModuleDrawingBeforeTheMaskDrawsWhole) {
  PrimitiveDrawParam masked = sized(64, 64);
  masked.maskFlag = 1;
  start(trunkOf({quadLeaf({vostMom(2061, primitiveDraw2Block(masked))}, 32, 2),
                 quadLeaf({vostMom(2060, primitiveDrawMaskBlock(PrimitiveDrawMaskParam{}))}, 8, kMaskSlot)}));
  // The second frame is the one that matters: by then the mask leaf has run once, and its mask
  // must not reach back to the leaf in front of it.
  for (int f = 0; f < 2; ++f) {
    frame();
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_EQ(quads()[0].pCallback, &PrimitiveDrawCallbackTable::runNormal) << f;
    expectColour(at(24.0f, -24.0f), 0xFFFF0000u, "the whole quad");
  }
}

TEST_F(VelmDrawOnMesa, AShadowLiesBelowAndBesideItsLeaf) {
  ShadowDrawParam s;
  s.offsetX = 24.0f;
  s.offsetY = -24.0f;
  s.red = 0.0f;
  s.green = 0.0f;
  s.blue = 0.0f;
  start(trunkOf({quadLeaf({vostMom(2004, shadowDrawBlock(s)), vostMom(2045, primitiveDrawBlock(PrimitiveDrawParam{}))}, 16, 2)}));
  frame();
  expectColour(at(0.0f, 0.0f), 0xFFFF0000u, "the leaf's red quad");
  // The leaf reaches 16 from the centre, so its shadow, moved by (24, -24), covers x 8 to 40 and y
  // -40 to -8. The point (34, -34) lies in the shadow alone, and (-20, 20) below lies outside
  // both.
  expectColour(at(34.0f, -34.0f), 0xFF000000u, "its black shadow");
  EXPECT_TRUE(isGrey(at(-20.0f, 20.0f)));
}

TEST_F(VelmDrawOnMesa, TheResourceSwitchFlickersBetweenItsTextures) {
  ResourceSwitchParam p;
  p.keyOrder = 1;
  for (int k = 0; k < 3; ++k) {
    ResourceSwitchKey key;
    // Equal minimum and maximum fix each key at two frames, and a weight of 100 on a single
    // resource leaves no choice to chance, so key k shows resource k.
    key.minDuration = 2.0f;
    key.maxDuration = 2.0f;
    key.interpolation = 3;
    key.probabilities = {k == 0 ? 100 : 0, k == 1 ? 100 : 0, k == 2 ? 100 : 0};
    p.keys.push_back(key);
  }
  // The mover shifts the leaf to x 10, so the sample below also shows that the switched quad
  // follows its leaf.
  LeafControl leaf = quadLeaf({mover(10.0f, 0.0f), vostMom(2003, resourceSwitchBlock(p)),
                               vostMom(2045, primitiveDrawBlock(sized(32, 32)))},
                              16, 2);
  leaf.resources = {ResourceRef{2}, ResourceRef{3}, ResourceRef{4}};
  start(trunkOf({leaf}));
  std::vector<uint32_t> seen;
  for (int f = 0; f < 8; ++f) {
    frame();
    const Rgba c = at(10.0f, 0.0f);
    const uint32_t argb = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 |
                          static_cast<uint32_t>(c.b);
    // Only changes of colour are kept, so the test checks the order of the textures and not the
    // exact frame of each switch. Eight frames at two a key give four runs: red, green, blue and
    // red again.
    if (seen.empty() || seen.back() != argb) seen.push_back(argb);
  }
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], 0xFFFF0000u);
  EXPECT_EQ(seen[1], 0xFF00FF00u);
  EXPECT_EQ(seen[2], 0xFF0000FFu);
  EXPECT_EQ(seen[3], 0xFFFF0000u);
}
