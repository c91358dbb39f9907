// The effect modules drawn on the tests' Mesa under Xvfb, read back before the swap: the
// billboard tail's ribbon lights the pixels along the path its point swept and none far from
// it; a text box of the effect pack's table, drawn with a bitmap font of solid glyphs, shows
// its palette entry 0's colour inside the box at its alignment and nothing outside it. The
// effect screen's camera (camera id 1, perspective, looking at the origin) frames scene
// manager 3.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include "kit2d/tests/KitMesaSupport.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>

#include "engine/font/zirn_font_database.h"
#include "engine/font/zirn_font_manager.h"
#include "engine/math/zirn_random_core.h"
#include "engine/tests/FontSupport.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/momentum/velm_text_box.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/VelmKitEffects.h"
#include "tools/velkwriter/VelmEffectBlocks.h"

namespace {

using mesa_test::readPixel;
using mesa_test::Rgba;

constexpr int kWidth = 340;
constexpr int kHeight = 192;
const Rgba kGrey = {0x40, 0x40, 0x40, 0xFF};

bool isGrey(const Rgba& p) { return p.r == kGrey.r && p.g == kGrey.g && p.b == kGrey.b; }

// Pixels of the box (centre, half sizes in pixels, GL's origin) that are not the background.
int lit(int cx, int cy, int hx, int hy) {
  int n = 0;
  for (int y = cy - hy; y <= cy + hy; ++y) {
    for (int x = cx - hx; x <= cx + hx; ++x) {
      if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && !isGrey(readPixel(x, y))) ++n;
    }
  }
  return n;
}

velkwriter::VldaWriter oneLeaf(uint32_t id, velkwriter::Block block, int32_t type, int32_t slot) {
  velkwriter::Mom m;
  m.momId = id;
  m.controlId = -1;
  m.param = std::move(block);
  velkwriter::LeafControl l;
  l.leafFlags = 0x2;
  l.inheritRotation = 1;
  l.resourceType = type;
  l.resources = {velkwriter::ResourceRef{slot}};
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

class VelmKitEffectOnMesa : public kitmesa_test::KitMesaFramework {
protected:
  VelmKitEffectOnMesa() : KitMesaFramework({kWidth, kHeight, "kit effect test", 1u << 20, 1024, kGrey}) {}
  void SetUpOnWindow() override {
    main_ = newManager(10, &camera_);
    three_ = newManager(3, nullptr);
    // Solid glyphs for the letters of the table's first text, on manager 3's font manager.
    font_test::FontSpec spec;
    spec.pageWidth = 128;
    spec.pageHeight = 64;
    for (const char c : {'V', 'A', 'N', 'T', 'O', 'R'}) spec.glyphs.push_back({static_cast<uint16_t>(c), 12, 1, 11, 10, 10});
    const font_test::Bytes image = font_test::imageOf(spec);
    ASSERT_TRUE(font_.createFromMemory(image.data(), static_cast<uint32_t>(image.size()), 0));
    fonts_.initialize(1, 256);
    fonts_.setDatabase(0, &font_, three_);
    kit_ = ZuvoVelostraSystem::initialize(1, main_, nullptr, 256);
    ASSERT_NE(kit_, nullptr);
    ASSERT_EQ(kit_->addSceneManager(three_, &fonts_, false, mkvelostra::kEffectsCameraId), 1);
    pack_ = mkvelostra::velmKitEffectsPack();
    _sRandom::initRandMT(2024);
  }
  // The kit and its font manager go while the window still holds the font's pages.
  void TearDown() override {
    trunk_.reset();
    inst_.reset();
    delete kit_;
    kit_ = nullptr;
    ZuvoVelostraSystem::_pInstance = nullptr;
    fonts_.terminate();
    font_.destroy();
    KitMesaFramework::TearDown();
  }
  void start(const velkwriter::VldaWriter& w) {
    image_ = w.write().bytes;
    ASSERT_NO_FATAL_FAILURE(attach(inst_, image_, pack_));
    startOnThree(inst_.get(), nullptr);
  }
  // One frame with the font manager's characters queued before the scene runs.
  void frame() {
    kit_->preTrunkDraw();
    trunk_->ServerExec(1.0f);
    trunk_->ServerDraw();
    trunk_->ServerPostExec();
    kit_->postTrunkDraw();
    _sScene::execute();
  }

  _sFontDatabase font_;
  _sFontManager fonts_;
};

}  // namespace

TEST_F(VelmKitEffectOnMesa, TheTailsRibbonLightsThePathItsPointSwept) {
  velkwriter::BillboardTailParam p;
  p.historyField = 15;
  p.segmentField = 11;
  p.alphaDecrease = 0.0f;
  p.headWidth = 24.0f;
  p.tailWidth = 24.0f;
  p.interpolation = 1;
  p.blendMode = 3;
  p.colour[1] = p.colour[2] = 0.0f;  // red
  start(oneLeaf(122, velkwriter::billboardTailBlock(p), 8, mkvelostra::kEffectsSlotTexture));
  // The point runs from x -60 to x 60 through the origin.
  for (int i = 0; i <= 12; ++i) {
    QetMatrixInit(&trunk_->_status.matrix);
    QetMatrixTranslateXYZ(&trunk_->_status.matrix, -60.0f + 10.0f * static_cast<float>(i), 0.0f, 0.0f);
    frame();
  }
  // The camera looks at the origin: the ribbon crosses the middle of the window.
  EXPECT_GT(lit(kWidth / 2, kHeight / 2, 40, 4), 200) << "the ribbon along the path";
  const Rgba middle = readPixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(middle.r, middle.g + 40) << "its red colour";
  EXPECT_EQ(lit(20, 20, 12, 12), 0) << "nothing far from it";
  EXPECT_EQ(lit(kWidth / 2, kHeight - 20, 12, 12), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VelmKitEffectOnMesa, ATextBoxShowsItsFirstPaletteColourInsideTheBoxAtItsAlignment) {
  velkwriter::TextBoxParam p;
  p.text = 0;  // "VANTOR": six solid glyphs, 72 pixels wide
  p.anchor[0] = kWidth / 2;
  p.anchor[1] = kHeight / 2;
  p.box[0] = 120;
  p.box[1] = 40;
  p.align = 4;
  const velkwriter::TextColour green{0, 255, 0};
  p.palette = {{green, green, green, green}};
  start(oneLeaf(1001, velkwriter::textBoxBlock(p), 4, mkvelostra::kEffectsSlotText));
  frame();
  frame();
  const auto* m = dynamic_cast<const _velmTextBox*>(trunk_->_ppBranch[0]->status.ppLeafList[0]->status.pMomentum);
  ASSERT_NE(m, nullptr);
  // Alignment 4 on a 120 x 40 box: its corner 60 left of the anchor and 20 below it (the
  // text box lays out from the corner down the screen).
  EXPECT_EQ(m->_box.fBoxX, static_cast<float>(kWidth / 2 - 60));
  EXPECT_EQ(m->_box.fBoxY, static_cast<float>(kHeight / 2 + 20));
  // The ink's extent, in window pixels from the top.
  int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1, greenInk = 0, ink = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgba c = readPixel(x, kHeight - 1 - y);
      if (isGrey(c)) continue;
      ++ink;
      if (c.g > 200 && c.r < 40 && c.b < 40) ++greenInk;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  EXPECT_GT(ink, 300) << "six solid glyphs";
  EXPECT_GT(greenInk, ink / 2) << "palette entry 0's colour";
  const int left = kWidth / 2 - 60, top = kHeight / 2 + 20;
  EXPECT_GE(x0, left);
  EXPECT_LE(x1, left + 120);
  EXPECT_GE(y0, top);
  EXPECT_LE(y1, top + 40) << "inside the box";
  EXPECT_NEAR((x0 + x1) / 2.0, left + 60.0, 3.0) << "centred across the box";
  EXPECT_NEAR((y0 + y1) / 2.0, top + 20.0, 6.0) << "and down it";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
