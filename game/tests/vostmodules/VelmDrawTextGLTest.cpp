// The counter and text modules on the tests' Mesa under Xvfb, read back before the swap, with
// the outline-font slots 0 (DejaVu Sans) and 4 (IPA Gothic) set up as the 2D layer sets them
// up: "1234" showing its digit cells left to right at their columns, a masked counter showing
// only inside its mask, texts whose ink lies inside their measured boxes at the aligned place,
// the ascent and the reference line height taken at construction, a cursor advance that
// chains two texts and array lines, and the class-wide encoding set before each byte-string
// call. One design unit is one pixel; y grows upward.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/fit/zirn_fit_font.h"
#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/OutlineTextSupport.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/ShaderUtility.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/KitRenderSupport.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "platform/tests/TempDir.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkgameshaders/PostEffectPrograms.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/mkvelostra/VelmDrawText.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using mesa_test::readPixel;
using mesa_test::Rgba;
using namespace velkwriter;

constexpr int kSize = 256;
const Rgba kGrey = {0x80, 0x80, 0x80, 0xFF};
// Must match the position at which SetUp appends the mask database to the pack's entries, since
// the mask's leaf refers to its texture by this number.
constexpr int32_t kMaskSlot = 2;

// Compares colour only; alpha is ignored because the background is told by its red, green and
// blue.
[[maybe_unused]] bool isGrey(const Rgba& p) { return p.r == kGrey.r && p.g == kGrey.g && p.b == kGrey.b; }
// The pixel at a design point (origin at the window's centre, y up).
[[maybe_unused]] Rgba at(float x, float y) { return readPixel(kSize / 2 + static_cast<int>(x), kSize / 2 + static_cast<int>(y)); }
// Splits the expected colour as 0xAARRGGBB and leaves alpha unchecked. The default tolerance of 1
// allows for rounding to 8 bits per channel.
[[maybe_unused]] void expectColour(const Rgba& p, uint32_t argb, const std::string& what, int tolerance = 1) {
  EXPECT_NEAR(p.r, static_cast<int>((argb >> 16) & 0xFF), tolerance) << what;
  EXPECT_NEAR(p.g, static_cast<int>((argb >> 8) & 0xFF), tolerance) << what;
  EXPECT_NEAR(p.b, static_cast<int>(argb & 0xFF), tolerance) << what;
}

// The box of every pixel that is not the background, in design units (y up); empty when none.
struct Ink {
  // Has to be tested before the size is used: with no ink all four edges are 0, and width and
  // height would still return 1.
  bool any = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive
  // Both edges belong to the box, hence the + 1: from -3 to 4 is 8 pixels.
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};
// Scans the whole window and grows a box around every pixel whose colour differs at all from the
// background, so the faint edge pixels of smoothed glyphs count as ink too.
Ink inkBox() {
  std::vector<unsigned char> p(static_cast<size_t>(kSize) * kSize * 4);
  // Rows arrive from the bottom upwards, which already matches y growing upward, so no flip is
  // needed. With four bytes per pixel the rows have no padding at the default pack alignment.
  glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  Ink ink;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const unsigned char* q = &p[(static_cast<size_t>(y) * kSize + x) * 4];
      if (q[0] == kGrey.r && q[1] == kGrey.g && q[2] == kGrey.b) continue;
      // Moves the origin to the centre: pixel 0 becomes -128 and pixel 255 becomes 127.
      const int dx = x - kSize / 2, dy = y - kSize / 2;
      if (!ink.any) {
        // The first ink pixel becomes the box itself. Taking minimum and maximum against the
        // initial zeros would stretch every box to the origin.
        ink = {true, dx, dy, dx, dy};
        continue;
      }
      ink.x0 = std::min(ink.x0, dx);
      ink.x1 = std::max(ink.x1, dx);
      ink.y0 = std::min(ink.y0, dy);
      ink.y1 = std::max(ink.y1, dy);
    }
  }
  return ink;
}

// Builds a leaf with a 64 by 64 rectangle centred on the origin, one resource slot and a single
// module list; the order of the modules is the order in which module() later counts them.
LeafControl leafOf(uint32_t kind, int32_t slot, std::vector<Mom> moms) {
  LeafControl l;
  l.leafFlags = 0x2;
  l.resourceType = kind;
  l.inheritRotation = 1;
  l.quadLeft = -32.0f;
  l.quadBottom = -32.0f;
  l.quadRight = 32.0f;
  l.quadTop = 32.0f;
  l.resources = {ResourceRef{slot}};
  MomList list;
  list.moms = std::move(moms);
  l.momLists = {list};
  return l;
}

// Puts all leaves in one branch in the given order, so a leaf that prepares state for another,
// such as a mask, has to be passed before it.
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

FitTextParam text(int32_t entry, int32_t align) {
  FitTextParam p;
  p.staticText = entry;
  p.align = align;
  p.width = 24;
  return p;
}

class VelmDrawTextOnMesa : public scenedb_test::SceneDatabaseFramework {
protected:
  // The order matters: the graphics come up first, the scene manager exists before the kit and the
  // font manager that receive it, and the pack is written only once the mask has been added.
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    ASSERT_TRUE(temp_.made());
    ASSERT_TRUE(graphics_.prepare(kSize, kSize, "counter and text modules test"));
    ASSERT_TRUE(graphics_.up());
    kitrender_test::resetKitSwitches();
    _sPrimitive::initializeWorkBuffer(1u << 18, 1024);
    camera_.vPosition = {0, 0, 10};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {0, 0, -1};
    // Called after the position, interest and up vectors are filled in, since the view is derived
    // from them.
    camera_.setLookAt();
    // The view spans -128 to 128 on both axes over 256 pixels, which makes one unit one pixel. The
    // plane z = 0 is 10 units from the camera, between the near and far limits of 1 and 100.
    camera_.setOrtho(-kSize / 2.0f, kSize / 2.0f, -kSize / 2.0f, kSize / 2.0f, 1.0f, 100.0f);
    main_ = new _sSceneManager;
    main_->initialize(1);
    main_->attachCamera(&camera_);
    main_->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kGrey.r, kGrey.g, kGrey.b));
    kit_ = ZuvoVelostraSystem::initialize(1, main_, nullptr, 4096);
    ASSERT_NE(kit_, nullptr);
    // Five slots are numbered 0 to 4, just enough for the highest one used here.
    fonts_ = _sFiTFontManager::create(main_, 5);
    ASSERT_NE(fonts_, nullptr);
    fonts_->setTransformMatrixMode(true);
    ASSERT_TRUE(fonts_->setupSlotFromFile(0, 128, outline_test::kDejaVuSans, nullptr, nullptr, nullptr, 128));
    ASSERT_TRUE(fonts_->setupSlotFromFile(4, 128, outline_test::kIpaGothic, nullptr, nullptr, nullptr, 128));
    iVostGlobalSpace::install(&space_);
    vostAttachModules(&server_);
    PrimitiveDrawCallbackTable::reset();
    _velmPrimitiveDrawMask::_sMaskInfo = PrimitiveDrawMaskInfo{};
    registerMaskShader();

    VlrsWriter pack = mkvelostra::velmTextPackWriter();
    _sSerial::_sSceneDatabase* mask = mkscenedb::makeDatabase("velm_mask");
    // The mask: opaque on its left half, clear on its right.
    const mkscenedb::Bytes dds = ddswriter::bgra8File(
        ddswriter::bgra8(4, 4, 1), [](uint32_t, uint32_t, uint32_t x, uint32_t) { return x < 2 ? 0xFFFFFFFFu : 0u; });
    mkscenedb::addTexture(mask, "velm_mask", mkscenedb::addTextureImage(mask, "velm_mask.dds", &dds), 4, 4, true);
    pack.entries.push_back({mkscenedb::databaseFile(mask, "zfo"), 7});
    // The database is already serialised into the pack entry, so it can be unlinked here.
    mask->unlink();
    pack_ = pack.write().bytes;
  }
  // Takes things down in the reverse of their dependencies: the trunk before its data instance,
  // both before the kit, and the graphics last. It also puts back the statics the tests change,
  // which would otherwise carry over into the next test.
  void TearDown() override {
    trunk_.reset();
    inst_.reset();
    delete kit_;
    ZuvoVelostraSystem::_pInstance = nullptr;
    _sFiTFontManager::destroy();
    // Counted only now, after the trunk and the kit are gone, so that objects they still held are
    // not reported.
    EXPECT_EQ(space_.drawObjects, 0);
    iVostGlobalSpace::install(nullptr);
    PrimitiveDrawCallbackTable::reset();
    _velmPrimitiveDrawMask::_sMaskInfo = PrimitiveDrawMaskInfo{};
    // The encoding is shared by every font, and one test leaves it on another value.
    _sFiTFont::_nEncodingID = _sFontDef::kENCODING_EUC;
    // Stays null when SetUp stopped before creating the scene manager.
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
  // Writes the alpha mask program into the temporary directory, registers it as a pixel shader and
  // then joins it with a vertex shader under the name alpha_mask_C_T2. The join refers to the
  // pixel shader by name, so it has to come last.
  void registerMaskShader() {
    std::string error;
    ASSERT_TRUE(mkgameshaders::writeAlphaMaskProgram(temp_.path(), &error)) << error;
    _sShaderManager* manager = cShaderUtility::getShaderManager();
    ASSERT_NE(manager, nullptr);
    const std::string base = temp_.file("alpha_mask_ps_C_T2");
    const char* path = _sShaderManager::getShaderFilePath();
    // A std::string cannot be built from a null pointer, so a missing shader path is replaced by
    // an empty one.
    const std::string include = std::string(path != nullptr ? path : "") + "/shader/Cg/inc/";
    ASSERT_TRUE(cShaderUtility::addPixelShader("am_ps_C_T2", (base + ".cg").c_str(), manager->getPixelShaderMacro(),
                                               include.c_str(), nullptr, (base + ".asm_kvn").c_str(),
                                               manager->getFragmentProfile(), false, false));
    ASSERT_TRUE(manager->addShader("alpha_mask_C_T2", "vs_C_T2", "am_ps_C_T2"));
  }
  // May be called repeatedly in one test; pointers from an earlier call are then invalid. The old
  // trunk goes before the instance it runs on, and both go before image_ is overwritten, as the
  // instance is built over those bytes.
  VelkTrunk* start(const VldaWriter& w) {
    trunk_.reset();
    inst_.reset();
    image_ = w.write().bytes;
    inst_ = std::make_unique<VelkDataInst>(QetChunkOf(image_.data()), static_cast<uint32_t>(image_.size()), false);
    // Attaching works on a copy, so pack_ stays as SetUp wrote it for the next start.
    Bytes pack = pack_;
    EXPECT_EQ(inst_->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    trunk_ = std::make_unique<VelkTrunk>(1.0f);
    EXPECT_EQ(trunk_->Start(inst_.get(), 0, nullptr, &server_, nullptr), 1);
    return trunk_.get();
  }
  // One frame as the game's 2D layer draws it, the outline texts through their manager.
  void frame() {
    // The mask information is class-wide, so it is switched off here to keep a mask of the
    // previous frame from reaching this one.
    _velmPrimitiveDrawMask::_sMaskInfo.bEnable = false;
    kit_->preTrunkDraw();
    trunk_->ServerExec(1.0f);
    trunk_->ServerDraw();
    trunk_->ServerPostExec();
    // The trunk's modules have to run before this point, as they supply the texts. The manager
    // then updates and draws them into the scene, the scene is executed, and only after that are
    // the texts cleared. Nothing swaps the buffers, so the pixels can be read once frame returns.
    ASSERT_TRUE(fonts_->update(nullptr));
    fonts_->draw();
    _sScene::execute();
    fonts_->clear();
    kit_->postTrunkDraw();
    ++_sSystem::ulCount;
  }
  template <class M>
  M* module(uint32_t leaf, uint32_t k) const {
    // Yields null when the branch, the leaf or the k-th module is absent, and also when the module
    // is of another class than M; callers check for null before using it.
    const _velkBranch* b = trunk_->_ppBranch != nullptr ? trunk_->_ppBranch[0] : nullptr;
    if (b == nullptr || b->status.ppLeafList == nullptr || leaf >= b->status.leafControlNum) return nullptr;
    _velkLeaf* l = b->status.ppLeafList[leaf];
    _velkMomBase* m = l != nullptr ? l->status.pMomentum : nullptr;
    for (uint32_t i = 0; i < k && m != nullptr; ++i) m = m->_pNext;
    return dynamic_cast<M*>(m);
  }

  vantortest::TempDir temp_{"velm_text_gl"};
  mesa_test::SceneGraphics graphics_;
  _sCamera camera_;
  _sSceneManager* main_ = nullptr;
  ZuvoVelostraSystem* kit_ = nullptr;
  _sFiTFontManager* fonts_ = nullptr;
  vosttest::RecordingGlobalSpace space_;
  VelkMomServer server_;
  Bytes pack_;
  Bytes image_;
  std::unique_ptr<VelkDataInst> inst_;
  std::unique_ptr<VelkTrunk> trunk_;
};

}  // namespace

// A row of four cells, one for each digit of 1234. Anchor 4 centres it, so the tests can work out
// every cell's position from the cell size alone.
CounterDraw2Param row1234() {
  CounterDraw2Param c;
  c.cellWidth = c.cellHeight = static_cast<float>(mkvelostra::kCellSize);
  c.value = 1234;
  c.anchor = 4;
  c.digits.resize(4);
  return c;
}

TEST_F(VelmDrawTextOnMesa, ACounterShowsItsDigitCellsLeftToRight) {
  start(trunkOf({leafOf(8, 0, {vostMom(2067, counterDraw2Block(row1234()))})}));
  frame();
  frame();
  // Four 48-unit cells centred on the origin: from x -96, top at y 24.
  for (int i = 0; i < 4; ++i) {
    // Samples 4 units inside each cell's left edge and 4 below its top: x is -92, -44, 4 and 52
    // for the digits 1 to 4.
    const float x = -96.0f + 48.0f * static_cast<float>(i) + 4.0f;
    expectColour(at(x, 20.0f), mkvelostra::velmCellColour(static_cast<uint32_t>(i + 1)),
                 "digit " + std::to_string(i + 1));
  }
  // The row ends at x -96 and 96 and at y 24, so these three points lie 4 units outside its left,
  // right and top edges.
  EXPECT_TRUE(isGrey(at(-100.0f, 0.0f)));
  EXPECT_TRUE(isGrey(at(100.0f, 0.0f)));
  EXPECT_TRUE(isGrey(at(0.0f, 28.0f)));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VelmDrawTextOnMesa, AMaskedCounterShowsOnlyInsideItsMask) {
  ASSERT_TRUE(vostMaskShaderAvailable());
  PrimitiveDrawMaskParam mask;
  mask.width = 96.0f;
  mask.height = 48.0f;
  mask.wrapU = 2;
  mask.wrapV = 2;
  CounterDraw2Param c = row1234();
  c.mask = 1;
  // The mask's leaf comes first, so its module has set the mask up by the time the counter in the
  // second leaf uses it.
  start(trunkOf({leafOf(8, kMaskSlot, {vostMom(2060, primitiveDrawMaskBlock(mask))}),
                 leafOf(8, 0, {vostMom(2067, counterDraw2Block(c))})}));
  frame();
  frame();
  // The mask covers x -48 to 48, opaque on its left half: only the second digit shows.
  expectColour(at(-40.0f, 20.0f), mkvelostra::velmCellColour(2), "inside the mask's opaque half");
  EXPECT_TRUE(isGrey(at(-90.0f, 20.0f))) << "the first digit lies outside the mask";
  EXPECT_TRUE(isGrey(at(20.0f, 20.0f))) << "the mask's clear half";
  EXPECT_TRUE(isGrey(at(60.0f, 20.0f))) << "outside the mask";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VelmDrawTextOnMesa, TextInkLiesInsideTheMeasuredBoxAtTheAlignedPlace) {
  for (int32_t align : {0, 4, 8}) {
    start(trunkOf({leafOf(4, 1, {vostMom(2062, fitDraw2Block(text(0, align)))})}));
    frame();
    frame();
    auto* m = module<_velmFiTDraw2>(0, 0);
    ASSERT_NE(m, nullptr);
    const int32_t w = m->line.slWidth, h = m->line.slHeight;
    ASSERT_GT(w, 40) << "Vantor 1234 measured";
    float x, y;
    // Works out the expected offset from the measured size with the same alignment helper, then
    // snaps it, as the module's stored offsets are snapped.
    vostFitAlign(align, w, h, &x, &y);
    EXPECT_FLOAT_EQ(m->line.fOffsetX, vostSnap(x));
    EXPECT_FLOAT_EQ(m->line.fOffsetY, vostSnap(y));
    const Ink ink = inkBox();
    ASSERT_TRUE(ink.any) << align;
    // The box hangs from the offset: x from ox to ox + w, y from oy down to oy - h.
    EXPECT_GE(ink.x0, static_cast<int>(m->line.fOffsetX) - 1) << align;
    EXPECT_LE(ink.x1, static_cast<int>(m->line.fOffsetX) + w + 1) << align;
    EXPECT_LE(ink.y1, static_cast<int>(m->line.fOffsetY) + 1) << align;
    EXPECT_GE(ink.y0, static_cast<int>(m->line.fOffsetY) - h - 1) << align;
    // Lying inside the box would also hold for a stray dot, so the ink must fill more than half
    // the measured width.
    EXPECT_GT(ink.width(), w / 2) << align;
  }
}

TEST_F(VelmDrawTextOnMesa, AscentAndReferenceHeightAreTakenAtConstruction) {
  FitTextParam p = text(0, 4);
  p.vertical = 0;
  start(trunkOf({leafOf(4, 1, {vostMom(2062, fitDraw2Block(p))})}));
  frame();
  auto* m = module<_velmFiTDraw2>(0, 0);
  ASSERT_NE(m, nullptr);
  // Copied before the font changes, because the module's own fields are what the later comparisons
  // read.
  const int32_t ascent = m->line.slAscent, reference = m->line.slRefHeight, width = m->line.slWidth;
  ASSERT_GT(ascent, 0);
  EXPECT_FLOAT_EQ(m->line.fOffsetY, static_cast<float>(ascent)) << "the ascent replaces the alignment's y";
  frame();
  const Ink ink = inkBox();
  EXPECT_GT(ink.y1, 0) << "the origin on the baseline: ink above it";
  // Only the width is expected to follow the new font, and it does so in the next frame; the
  // ascent and the reference height must keep the values of the first font.
  m->setFontSlot(4);
  frame();
  EXPECT_EQ(m->line.slAscent, ascent);
  EXPECT_EQ(m->line.slRefHeight, reference);
  EXPECT_NE(m->line.slWidth, width) << "measured again in the other font";
}

TEST_F(VelmDrawTextOnMesa, CursorAdvancesChainTextsAndLines) {
  // The three texts of one leaf share a cursor: the first moves it right by its width, the second
  // down by its line height, and the third shows where it ended.
  FitTextParam first = text(3, 0);
  first.advanceH = 1;
  FitTextParam down = text(3, 0);
  down.advanceV = 1;
  FitArrayParam array;
  array.shared = text(3, 0);
  array.shared.advanceH = 1;
  array.lines = {FitLine{3, 0, 0, 0, 1, {}}, FitLine{4, 0, 0, 0, 1, {}}, FitLine{3, 0, 0, 0, 1, {}}};
  start(trunkOf({leafOf(4, 1,
                        {vostMom(2062, fitDraw2Block(first)), vostMom(2062, fitDraw2Block(down)),
                         vostMom(2062, fitDraw2Block(text(3, 0)))}),
                 leafOf(4, 1, {vostMom(2071, fitArrayText2Block(array))})}));
  frame();
  auto* a = module<_velmFiTDraw2>(0, 0);
  auto* b = module<_velmFiTDraw2>(0, 1);
  auto* c = module<_velmFiTDraw2>(0, 2);
  ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
  // A full stop is lower than the reference line, so the check on the third text can tell an
  // advance by the reference height from one by the measured height.
  b->setText(".");
  // The new text is measured and placed only when the modules run again, so the positions are read
  // after this frame.
  frame();
  const int32_t w = a->line.slWidth;
  ASSERT_GT(w, 0);
  // Row 0, column 3 of the transform holds the x position and row 1, column 3 the y position.
  // Going down a line therefore subtracts, as y grows upward.
  EXPECT_FLOAT_EQ(b->getFont()->mtxTransform.m[0][3], a->getFont()->mtxTransform.m[0][3] + static_cast<float>(w));
  ASSERT_LT(b->line.slHeight, b->line.slRefHeight) << "a small glyph";
  EXPECT_FLOAT_EQ(c->getFont()->mtxTransform.m[1][3],
                  b->getFont()->mtxTransform.m[1][3] - static_cast<float>(b->line.slRefHeight))
      << "down by the reference line height";
  auto* lines = module<_velmFiTArrayText2>(1, 0);
  ASSERT_NE(lines, nullptr);
  // Starts at 1 because each line is compared with the one before it.
  for (long i = 1; i < 3; ++i) {
    EXPECT_FLOAT_EQ(lines->line(i)->pFont->mtxTransform.m[0][3],
                    lines->line(i - 1)->pFont->mtxTransform.m[0][3] + static_cast<float>(lines->line(i - 1)->slWidth))
        << "line " << i << " starts where the one before ends";
  }
}

TEST_F(VelmDrawTextOnMesa, TheEncodingIsSetBeforeEachByteStringCall) {
  FitTextParam p = text(0, 0);
  // Chooses the slot set up with IPA Gothic, which has the hiragana the test writes.
  p.slot = 4;
  start(trunkOf({leafOf(4, 1, {vostMom(2046, fitDrawBlock(p))})}));
  frame();
  auto* m = module<_velmFiTDraw>(0, 0);
  ASSERT_NE(m, nullptr);
  m->setTextSJIS("\x82\xA0\x82\xA2\x82\xA4");  // three hiragana
  // Set to a different encoding on purpose: finding Shift-JIS after the frame proves that the
  // module sets it itself and does not rely on what was left there.
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
  frame();
  EXPECT_EQ(_sFiTFont::_nEncodingID, _sFontDef::kENCODING_SJIS);
  const Ink ink = inkBox();
  ASSERT_TRUE(ink.any);
  EXPECT_GT(ink.width(), 40) << "three full-width glyphs, read as Shift-JIS";
}
