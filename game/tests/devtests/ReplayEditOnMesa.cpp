// The replay-camera editor's drawing on the tests' Mesa, read back by pixels: the region
// ribbon's edge lines on a ring course, unbroken over the path's end; the time line's filled
// and outlined markers; and the layered texture view, which without a layer draws exactly like
// a texture view and with one shows the caption over the still.
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/system/Interface.h"
#include "game/devtests/LayeredTextureUI.h"
#include "game/devtests/RegMarker.h"
#include "game/devtests/RepCapTester.h"
#include "game/devtests/TrackerUI.h"
#include "game/devtools/TextureUI.h"
#include "game/renderer/LineArt.h"
#include "game/tests/devtests/ReplayEditFixture.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/tests/util/ui/UiMesaFixture.h"
#include "game/util/Arith.h"
#include "game/util/Primitive.h"
#include "game/util/ui/UIControl.h"

namespace {

using _sSerial::_sVector3d;
using namespace replayedit_test;

class RegionRibbonOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    _sInterface::resetForTest();
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    cPrimitive::initialize();
    primitives_ = true;
    // The ring seen from above.
    camera_.vPosition = {0.0f, 140.0f, 0.01f};
    camera_.vInterest = {0.0f, 0.0f, 0.0f};
    camera_.vUp = {0.0f, 0.0f, -1.0f};
    camera_.setLookAt();
    camera_.setPerspective(1.0f, static_cast<float>(windowWidth()) / windowHeight(), 0.5f, 1000.0f);
    camera_.vDirection = {0.0f, -1.0f, 0.0f};
  }
  void TearDown() override {
    RendererFixture::TearDown();
    if (primitives_) {
      cPrimitive::terminate();
      _sPrimitive::terminateWorkBuffer();
      _sPrimitive::resetCurrentState();
    }
    _sInterface::resetForTest();
  }
  // Whether a pixel within 3 of a world point's place is bright.
  bool brightNear(const std::vector<uint8_t>& rgba, const _sVector3d& p) const {
    float fx = 0.0f;
    float fy = 0.0f;
    cArith::calcScreenCoordinate(p, camera_.mtxView, camera_.mtxProjection, static_cast<float>(windowWidth()),
                                 static_cast<float>(windowHeight()), fx, fy);
    const int x = static_cast<int>(std::lround(fx));
    const int y = static_cast<int>(std::lround(fy));
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const int px = x + dx;
        const int py = y + dy;
        if (px < 0 || py < 0 || px >= windowWidth() || py >= windowHeight()) continue;
        const uint8_t* c = &rgba[(static_cast<size_t>(windowHeight() - 1 - py) * windowWidth() + px) * 4];
        if (c[0] > 180 && c[1] > 180 && c[2] > 180) return true;
      }
    }
    return false;
  }
  // The ribbon's edge at a path position: the point half the ribbon's width to one side.
  static _sVector3d edge(const cPathUtil& path, float x, float side) {
    const _sVector3d p = path.getPointEx(x);
    const _sVector3d a = path.getPointEx(x + 1.0f);
    const _sVector3d b = path.getPointEx(x - 1.0f);
    _sVector3d s{-(a.z - b.z), 0.0f, a.x - b.x};  // up x (a - b)
    const float l = std::sqrt(s.x * s.x + s.z * s.z);
    return {p.x + side * 0.5f * s.x / l, 0.05f, p.z + side * 0.5f * s.z / l};
  }
  bool primitives_ = false;
};

TEST_F(RegionRibbonOnMesa, TheRibbonsEdgesLieOnTheRingAlsoOverItsEnd) {
  ASSERT_TRUE(made_);
  const auto path = ringPath(100);
  cRegMarker marker;
  marker.initialize(path.get(), 95.0f, 10.0f);
  marker.draw();
  ASSERT_NE(renderer_->getLineArt(), nullptr);
  EXPECT_GE(renderer_->getLineArt()->getQueueNumber(), 26u) << "two heads and eighteen ribbon lines";
  const std::vector<uint8_t> rgba = mainPassFrame([] {});
  for (const float x : {97.0f, 100.0f, 103.0f}) {
    for (const float side : {-1.0f, 1.0f}) EXPECT_TRUE(brightNear(rgba, edge(*path, x, side))) << x << " " << side;
  }
  EXPECT_FALSE(brightNear(rgba, edge(*path, 50.0f, 1.0f))) << "nothing across the ring";
}

class ReplayControlsOnMesa : public ui_test::DebugUiControlsOnMesa {
protected:
  static bool white(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
  static bool dark(const uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; }
  // A texture of one colour (RGBA bytes), made through the renderer.
  static _sSerial::_sTexture* solid(int w, int h, uint32_t rgba) {
    auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
    cRenderer::createTexture(t, static_cast<unsigned short>(w), static_cast<unsigned short>(h),
                             _sScene::kTEXTUREFORMAT_RGBA8);
    auto* p = static_cast<uint8_t*>(t->lockImage(nullptr, 0));
    for (int i = 0; i < w * h; ++i) std::memcpy(p + 4 * i, &rgba, 4);
    t->unlockImage(0);
    return t;
  }
  static void release(_sSerial::_sTexture* t) {
    if (t == nullptr) return;
    cRenderer::destroyTexture(t);
    t->unlink();
  }
};

TEST_F(ReplayControlsOnMesa, TheTimeLinesMarkerFilledOrOutlined) {
  cTrackerUI t;
  t.setPosition({100.0f, 100.0f});
  t.setSize({200.0f, 21.0f});
  t.setValue(0.5f);
  t.setEnableShowText(false);
  t.setEnableFocus(true);
  t.setEnableFill(true);
  std::vector<uint8_t> rgba = drawn(t);
  // The triangle hangs from the top edge with its tip at x 200: its middle is filled.
  EXPECT_TRUE(white(at(rgba, 200, 105)));
  t.setEnableFill(false);
  rgba = drawn(t);
  EXPECT_FALSE(white(at(rgba, 200, 105))) << "outlined: the inside stays dark";
  EXPECT_TRUE(white(at(rgba, 200, 100)) || white(at(rgba, 199, 100)) || white(at(rgba, 201, 100)));
}

TEST_F(ReplayControlsOnMesa, TheLayeredViewDrawsTheCaptionOverTheStill) {
  _sSerial::_sTexture* still = solid(64, 48, 0xFF00FF00u);  // green, opaque, in either byte order
  // A 32-bit caption: its upper half opaque white, its lower half transparent (rows bottom
  // first, as TGA keeps them and GL reads them).
  const std::string file = temp_.file("caption.tga");
  {
    std::vector<uint8_t> tga(18 + 64 * 48 * 4, 0);
    tga[2] = 2;
    tga[12] = 64;
    tga[14] = 48;
    tga[16] = 32;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &tga[18 + (static_cast<size_t>(y) * 64 + x) * 4];
        const bool upper = y >= 24;
        p[0] = p[1] = p[2] = 255;
        p[3] = upper ? 255 : 0;
      }
    }
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(tga.data(), 1, tga.size(), f);
    std::fclose(f);
  }
  _sSerial::_sTexture* caption = cRepCapTester::createFromFile(file.c_str());
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getLockBuffer(), nullptr) << "the copy's buffer freed";

  cTextureUI plain;
  cLayeredTextureUI layered;
  EXPECT_EQ(layered.getType(), "LayerdTextureUI");
  for (iUIControl* v : {static_cast<iUIControl*>(&plain), static_cast<iUIControl*>(&layered)}) {
    v->setPosition({50.0f, 50.0f});
    v->setSize({64.0f, 48.0f});
  }
  plain.setTexture(still);
  layered.setTexture(still);
  EXPECT_EQ(drawn(layered), drawn(plain)) << "without a layer exactly a texture view";
  layered.pLayer = caption;
  const std::vector<uint8_t> rgba = drawn(layered);
  EXPECT_TRUE(white(at(rgba, 80, 60))) << "the caption's opaque half";
  const uint8_t* lower = at(rgba, 80, 88);
  EXPECT_TRUE(lower[1] > 200 && lower[0] < 60 && lower[2] < 60)
      << "the still through the transparent half: " << int(lower[0]) << " " << int(lower[1]) << " " << int(lower[2]);
  release(caption);
  release(still);
}

TEST_F(ReplayControlsOnMesa, OnlyAWholeThirtyTwoBitImageBecomesACaption) {
  struct Case {
    uint8_t depth;
    size_t pixelBytes;
  } cases[] = {{24, 8u * 8u * 3u}, {32, 8u * 8u * 4u - 1u}};
  for (const Case& c : cases) {
    std::vector<uint8_t> tga(18 + c.pixelBytes, 0);
    tga[2] = 2;
    tga[12] = 8;
    tga[14] = 8;
    tga[16] = c.depth;
    const std::string file = temp_.file("bad.tga");
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(tga.data(), 1, tga.size(), f);
    std::fclose(f);
    EXPECT_EQ(cRepCapTester::createFromFile(file.c_str()), nullptr) << int(c.depth);
  }
}

// The stills' sets: textures of the set's size named after the base name and their index,
// grown and shrunk in place, the base name cut to 32 characters.
TEST_F(ReplayControlsOnMesa, StillSetsNameTheirTexturesAndResize) {
  cRepCapTester::cTextureSet landscape;
  landscape.initialize(320, 240, "caph");
  landscape.setTextureNumber(2);
  ASSERT_EQ(landscape.getTextureNumber(), 2u);
  EXPECT_STREQ(landscape.getTexture(0)->name.getText(), "caph00");
  EXPECT_STREQ(landscape.getTexture(1)->name.getText(), "caph01");
  EXPECT_EQ(landscape.getTexture(1)->width, 320);
  EXPECT_EQ(landscape.getTexture(1)->height, 240);
  _sSerial::_sTexture* kept = landscape.getTexture(0);
  landscape.setTextureNumber(1);
  ASSERT_EQ(landscape.getTextureNumber(), 1u);
  EXPECT_EQ(landscape.getTexture(0), kept) << "the first still stays";
  landscape.setTextureNumber(0);
  EXPECT_EQ(landscape.getTextureNumber(), 0u);
  cRepCapTester::cTextureSet portrait;
  portrait.initialize(240, 320, "capv_a_base_name_longer_than_thirty_two");
  EXPECT_EQ(portrait.getName().size(), 32u);
  portrait.setTextureNumber(1);
  EXPECT_EQ(portrait.getTexture(0)->width, 240);
  EXPECT_EQ(std::string(portrait.getTexture(0)->name.getText()), portrait.getName() + "00");
}

}  // namespace
