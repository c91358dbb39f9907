// The cut's 2D tracks on the tests' Mesa under Xvfb, over the 2D layer's passes in a window of
// the screen's size: a speech balloon's picture with its text appearing character by character
// (the data tree's balloon pictures, a balloon font made from the system's Gothic face), the
// versus banner's panels at their places, a glare's screen flash after its trigger and the
// focus lines' flicker, read back from the 2D pass (manager 3).
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/font/zirn_font.h"
#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/character/DemoBalloon.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoStoryRows.h"
#include "game/character/DemoVelostra.h"
#include "game/character/DemoVsRival.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostAdvPack.h"
#include "game/screens2d/VostPack.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/util/Primitive.h"
#include "tools/demowriter/DemoWriter.h"
#include "tools/mkdemo/DemoTree.h"
#include "tools/mkfontdb/FontDatabaseMaker.h"

namespace {

constexpr int kW = 1360;
constexpr int kH = 768;

struct Frame {
  std::vector<uint8_t> rgba;
  // Window pixel (x, y), y from the top.
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4]; }
  int count(int x0, int y0, int x1, int y1, bool (*test)(const uint8_t*)) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
    }
    return n;
  }
  int grey(int x, int y) const { return at(x, y)[0]; }
};

bool light(const uint8_t* p) { return p[0] > 0xD0 && p[1] > 0xD0 && p[2] > 0xC0; }
bool dark(const uint8_t* p) { return p[0] < 0x70 && p[1] < 0x70 && p[2] < 0x70; }
bool black(const uint8_t* p) { return p[0] < 6 && p[1] < 6 && p[2] < 6; }
bool red(const uint8_t* p) { return p[0] > 0xC0 && p[1] < 0x60 && p[2] < 0x60; }
bool green(const uint8_t* p) { return p[0] < 0x60 && p[1] > 0xC0 && p[2] < 0x60; }
bool blue(const uint8_t* p) { return p[0] < 0x60 && p[1] < 0x60 && p[2] > 0xC0; }
bool yellow(const uint8_t* p) { return p[0] > 0xC0 && p[1] > 0xC0 && p[2] < 0x60; }
bool white(const uint8_t* p) { return p[0] > 0xF0 && p[1] > 0xF0 && p[2] > 0xF0; }

// An overlay track of the kinds: glares carry their trigger on frame trigger, focus lines are
// on every frame.
demowriter::Bytes overlayTrack(int32_t frames, const std::vector<int32_t>& kinds, int32_t trigger) {
  demowriter::Bytes b;
  demowriter::put32(b, static_cast<uint32_t>(frames));
  demowriter::put32(b, static_cast<uint32_t>(kinds.size()));
  for (size_t i = 0; i < kinds.size(); ++i) demowriter::put32(b, 0);
  for (size_t i = 0; i < kinds.size(); ++i) {
    demowriter::set32(b, 8 + 4 * i, static_cast<uint32_t>(b.size()));
    demowriter::put32(b, static_cast<uint32_t>(kinds[i]));
    for (int32_t f = 0; f < frames; ++f) {
      if (kinds[i] == 2) {
        demowriter::put32(b, 1);
        continue;
      }
      for (float v : {0.0f, 0.0f, -50.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f}) demowriter::putf(b, v);
      demowriter::put32(b, f == trigger ? 1u : 0u);
    }
  }
  return b;
}

class DemoOverlaysOnMesa : public vostlayer_test::VostLayerFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    withFonts_ = true;
    up_ = true;
    VostLayerFixture::SetUp();
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0, 0, 0));
    pass->setEnableClearColor(true);
    _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    ASSERT_NE(back, nullptr);
    back->setEnableClearColor(false);
    cPrimitive::initialize();
    // The shared cut-scene resources from the data tree's writer and a balloon font.
    ASSERT_TRUE(mkdemo::writeCutExtras("data"));
    // The font as the data tree's is made: of the characters the talks' balloons use.
    mkfontdb::Options font;
    std::string error;
    ASSERT_TRUE(mkfontdb::parseArguments({"--quiet", "--size", "24", "--chars", mkdemo::balloonCharacters(), "--name",
                                          "balloon_font", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                          "data/DEMO/COMMON/balloon_font.dfo"},
                                         &font, &error))
        << error;
    ASSERT_EQ(mkfontdb::run(font).status, 0);
    ASSERT_TRUE(demowriter::writeText("data/DEMO/DEMO_DATA.ini",
                                      "[ Common ]\nBalloonTexture = ./data/DEMO/COMMON/balloon.zfo\n"
                                      "BalloonFont = ./data/DEMO/COMMON/balloon_font.dfo\n"
                                      "ShuchuTexture = ./data/DEMO/COMMON/shuchu.zfo\n"));
    cDemoDatabase::demoProfileName = "./data/DEMO/DEMO_DATA.ini";
    cDemoDatabase::xafPath = "";
    cDemoDatabase::initialize();
    cDemoDatabase::loadCommonResource();
    ASSERT_NE(cDemoDatabase::pFont, nullptr);
    ASSERT_NE(cDemoDatabase::pFontMan, nullptr);
  }
  void TearDown() override {
    if (!up_) return;
    while (cDemoDatabase::loadCount > 0) cDemoDatabase::unloadCommonResource();
    cDemoDatabase::terminate();
    cDemoDatabase::xafPath = cDemoDatabase::kXafPath;
    cPrimitive::terminate();
    VostLayerFixture::TearDown();
  }
  // Frames of the layer with the caller's drawing before the layer's draw, the balloon text
  // handed to the pass as the cut-scene controller does, the last one rendered and read back.
  template <class Draw>
  Frame show(int frames, Draw draw) {
    for (int i = 0; i < frames; ++i) {
      advance(17);
      manager_->ServerPostExec();
      manager_->update();
      for (auto& m : managers_) m->beginPacketList();
      _sPrimitive::reset();
      draw();
      cDemoDatabase::pFontMan->draw();
      manager_->begin();
      manager_->draw();
      manager_->end();
      _sScene::execute();
    }
    Frame f;
    f.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return f;
  }
  bool up_ = false;
};

// The picture (256 x 128, light with a dark rim) at its place; the black text over it from the
// text origin, a character appearing at its show frame; nothing before the first frame.
TEST_F(DemoOverlaysOnMesa, ABalloonShowsItsTextOverItsPicture) {
  DEMO::BALLOON record;
  record.slStartFrame = 10;
  record.slEndFrame = 40;
  std::snprintf(record.szTexture, sizeof record.szTexture, "balloon_a.dds");
  record.fX = 400.0f;
  record.fY = 200.0f;
  record.fTextX = 200.0f;
  record.fTextY = 16.0f;
  record.ulFlags = 1;
  record.chars = {{10, 0x3088, 0}, {30, 0x3046, DEMO::CHAR::kFLAG_DOT}};
  cDemoBalloon balloon;
  balloon.initialize(&record);
  ASSERT_NE(balloon.pTexture, nullptr);
  ASSERT_EQ(balloon.pTexture->width, 256);
  _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  auto step = [&balloon, manager] { balloon.draw(manager); };

  balloon.execute(9);
  EXPECT_EQ(show(2, step).count(400, 200, 656, 328, black), 256 * 128) << "before its first frame";

  // The two character cells from the layout and the font's glyph boxes.
  _sSerial::_sVector2d O{0, 0}, Z{0, 0};
  cDemoDatabase::pFont->getCharLocateInfo(0x3088, O, Z);
  ASSERT_GT(Z.y, 10.0f);
  const int x0 = static_cast<int>(600.0f + balloon.charInfo[0].fX + O.x);
  const int y0 = static_cast<int>(216.0f + O.y);
  const int y1 = static_cast<int>(216.0f + balloon.charInfo[0].fAdvance + O.y);
  const int w = static_cast<int>(Z.x), h = static_cast<int>(Z.y);

  balloon.execute(29);
  const Frame first = show(2, step);
  EXPECT_GT(first.count(404, 204, 652, 324, light), 248 * 120 * 7 / 10) << "the picture";
  EXPECT_GT(first.count(399, 202, 402, 326, dark), 124 * 8 / 10) << "its rim, one texel wide";
  EXPECT_GT(first.count(x0 - 2, y0 - 2, x0 + w + 2, y0 + h + 2, dark), 20) << "the first character over it";
  EXPECT_EQ(first.count(x0 - 2, y1 + 2, x0 + w + 2, y1 + h + 2, dark), 0) << "the second not yet";
  EXPECT_EQ(first.count(657, 200, 700, 328, black), 43 * 128) << "nothing right of the picture";

  balloon.execute(30);
  const Frame second = show(2, step);
  EXPECT_GT(second.count(x0 - 2, y1 + 2, x0 + w + 2, y1 + h + 2, dark), 20) << "from its show frame on";
  balloon.execute(41);
  EXPECT_EQ(show(2, step).count(400, 200, 656, 328, black), 256 * 128) << "after its last frame";
}

// Every talk balloon of the data tree's scenes, drawn at its last frame (every character
// shown) over a blue screen: its words are there, and not one pixel of them lies outside the
// balloon's picture. Before the words were wrapped to the balloon, a line ran on below it.
TEST_F(DemoOverlaysOnMesa, EveryTalkBalloonKeepsItsWordsInsideItsPicture) {
  _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  manager->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0, 0, 255));
  const int x0 = static_cast<int>(mkdemo::kTalkBalloonX), y0 = static_cast<int>(mkdemo::kTalkBalloonY);
  const int x1 = x0 + static_cast<int>(mkdemo::kTalkBalloonWidth), y1 = y0 + static_cast<int>(mkdemo::kTalkBalloonHeight);
  for (const char* scene : demo_rows::kScene) {
    for (int cut = 1; cut <= (std::string(scene) == "1B" ? demo_rows::kCutsPerPack : 1); ++cut) {
      SCOPED_TRACE(std::string(scene) + " cut " + std::to_string(cut));
      const demowriter::Bytes file = mkdemo::balloonOf(0, scene, cut);
      DEMO::HEADER header;
      ASSERT_TRUE(header.parse(file.data(), file.size()));
      ASSERT_EQ(header.balloons.size(), 1u);
      const DEMO::BALLOON& record = header.balloons[0];
      int characters = 0;
      for (const DEMO::CHAR& c : record.chars) characters += c.usCode != DEMO::CHAR::kNEWLINE ? 1 : 0;
      ASSERT_GT(characters, 4);
      cDemoBalloon balloon;
      balloon.initialize(&record);
      ASSERT_NE(balloon.pTexture, nullptr);
      EXPECT_EQ(balloon.pTexture->width, mkdemo::kTalkBalloonWidth);
      EXPECT_EQ(balloon.pTexture->height, mkdemo::kTalkBalloonHeight);
      balloon.execute(record.slEndFrame);
      const Frame f = show(2, [&balloon, manager] { balloon.draw(manager); });
      EXPECT_GT(f.count(x0 + 2, y0 + 2, x1 - 2, y1 - 2, dark), 20 * characters) << "the words in the balloon";
      const int all = f.count(0, 0, kW, kH, dark);
      EXPECT_EQ(all, f.count(x0, y0, x1, y1, dark)) << "dark pixels outside the balloon";
      balloon.terminate();
    }
  }
}

// The side-by-side groups with the balloon font: two digits narrower than the cell centred in
// it at their scale; three wide letters squeezed to fill it from the cell's left; the last
// member carries the group's advance and dot.
TEST_F(DemoOverlaysOnMesa, SideBySideGroupsAreCentredOrSqueezedInTheirCell) {
  using C = DEMO::CHAR;
  DEMO::BALLOON record;
  record.slEndFrame = 10;
  record.chars = {{0, u'1', C::kFLAG_GROUP_START},     {0, u'0', C::kFLAG_GROUP_CONTINUE | C::kFLAG_DOT},
                  {0, 10, 0},                          {0, u'W', C::kFLAG_GROUP_START},
                  {0, u'W', C::kFLAG_GROUP_CONTINUE}, {0, u'W', C::kFLAG_GROUP_CONTINUE}};
  cDemoBalloon balloon;
  balloon.initialize(&record);
  ASSERT_EQ(balloon.charInfo.size(), 6u);
  _sFont& font = *cDemoDatabase::pFont;
  _sSerial::_sVector2d O1, Z1, O0, Z0, OW, ZW;
  font.getCharLocateInfo(u'1', O1, Z1);
  font.getCharLocateInfo(u'0', O0, Z0);
  font.getCharLocateInfo(u'W', OW, ZW);
  const float cell = cDemoDatabase::maxGlyphWidth;
  const float W = Z1.x + Z0.x;
  ASSERT_LT(W, cell) << "two digits fit the cell";
  ASSERT_GT(3.0f * ZW.x, cell) << "three Ws do not";
  const float x0 = balloon.afColumnX[0];
  const float first = x0 - cell + (cell - W) / 2.0f + cell / 2.0f;
  EXPECT_FLOAT_EQ(balloon.charInfo[0].fX, first - O1.x);
  EXPECT_FLOAT_EQ(balloon.charInfo[1].fX, first + Z1.x - O0.x);
  EXPECT_FLOAT_EQ(balloon.charInfo[0].fScaleX, 1.0f);
  EXPECT_FLOAT_EQ(balloon.charInfo[0].fAdvance, 0.0f);
  EXPECT_GT(balloon.charInfo[1].fAdvance, 0.0f);
  EXPECT_FALSE(balloon.charInfo[0].bDot);
  EXPECT_TRUE(balloon.charInfo[1].bDot) << "the group's dot on its last member";
  const float squeeze = cell / (3.0f * ZW.x);
  const float x1 = balloon.afColumnX[1];
  for (int m = 0; m < 3; ++m) {
    EXPECT_FLOAT_EQ(balloon.charInfo[3 + m].fScaleX, squeeze) << m;
    EXPECT_FLOAT_EQ(balloon.charInfo[3 + m].fScaleY, 1.0f) << m;
    EXPECT_NEAR(balloon.charInfo[3 + m].fX, x1 - cell / 2.0f + m * ZW.x * squeeze - OW.x * squeeze, 1e-3f) << m;
  }
  EXPECT_FLOAT_EQ(font.fScaleX, 1.0f) << "the font's scale back to 1";
}

// After the slide the rival panel stands at 492, the course panel 472 left of it, the order
// panel the rival's offset right of that, the explanation panel at (850, 680); each panel shows
// its word in white (the rival's name, the course, the battle, what START does): plain panels
// of one colour said nothing.
TEST_F(DemoOverlaysOnMesa, TheVersusBannersPanelsStandAtTheirPlaces) {
  ASSERT_EQ(cDemoDatabase::rivalId, 0);
  ASSERT_NE(cDemoDatabase::pTexVsRival, nullptr);
  ASSERT_NE(cDemoDatabase::pTexVsExplanation, nullptr);
  cDemoVsRival banner;
  const Frame f = show(17, [&banner] {
    banner.update();
    banner.draw();
  });
  EXPECT_FLOAT_EQ(banner.pPositionA->fValue, 492.0f);
  struct Panel {
    const char* what;
    int x0, y0, x1, y1;
    bool (*colour)(const uint8_t*);
  };
  const Panel panels[] = {{"rival panel", 494, 18, 746, 78, red},
                          {"course panel at 20", 22, 18, 230, 78, green},
                          {"order panel at 20 + 212", 278, 18, 486, 78, blue},
                          {"explanation panel", 852, 682, 1104, 742, yellow}};
  for (const Panel& p : panels) {
    const int area = (p.x1 - p.x0) * (p.y1 - p.y0);
    EXPECT_GT(f.count(p.x0, p.y0, p.x1, p.y1, p.colour), area * 6 / 10) << p.what;
    EXPECT_GT(f.count(p.x0, p.y0, p.x1, p.y1, white), 150) << p.what << ": its word";
  }
  EXPECT_EQ(f.count(0, 0, 19, 96, black), 19 * 96) << "left of the course panel";
  EXPECT_EQ(f.count(0, 82, kW, 670, black), kW * 588) << "between the panels";
}

// A glare triggered at frame 10 fires the rival pack's flash and whitens the picture between
// the letterbox bars at frames 12, 13, 14 with alpha 128, 64, 32, not at 11 or 15.
TEST_F(DemoOverlaysOnMesa, AGlareFlashesThePictureAfterItsTrigger) {
  cVostPackManager::initialize();
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_RIVAL);
  cVostRivalPack* pack = cVostPackManager::getRivalPack();
  ASSERT_NE(pack, nullptr);
  pack->initialize();
  const demowriter::Bytes track = overlayTrack(30, {0}, 10);
  cDemoVelostra overlay;
  ASSERT_TRUE(overlay.initialize(track.data(), track.size()));
  auto* glare = static_cast<cDemoVelostraGlare*>(overlay.objects[0]);
  const int top = static_cast<int>(cDemoDatabase::trimLineWidth);
  ASSERT_GT(top, 10);
  const int expected[] = {0, 0, 128, 64, 32, 0};
  for (long frame = 9; frame <= 15; ++frame) {
    const Frame f = show(1, [&] {
      overlay.update(frame);
      overlay.draw();
    });
    if (frame == 10) {
      EXPECT_NE(pack->getFlash(), nullptr);
      EXPECT_EQ(glare->slFlashFrame, 10);
    }
    if (frame < 10) continue;
    EXPECT_NEAR(f.grey(20, top + 20), expected[frame - 10], 2) << frame;
    EXPECT_NEAR(f.grey(kW - 20, kH - top - 20), expected[frame - 10], 2) << frame;
    EXPECT_EQ(f.grey(20, top - 10), 0) << "the letterbox stays clear";
  }
  // The same trigger frame again does not fire again.
  overlay.update(10);
  overlay.draw();
  glare->slFlashFrame = 3;
  overlay.update(10);
  overlay.draw();
  EXPECT_EQ(glare->slFlashFrame, 3);
  overlay.terminate();
  cVostPackManager::resetCurrent();
  cVostPackManager::destroy();
}

// Focus lines on every frame of the track show on frames 0, 2 and 4 of each eight.
TEST_F(DemoOverlaysOnMesa, FocusLinesFlickerOverThePicture) {
  ASSERT_NE(cDemoDatabase::pTexShuchu, nullptr);
  const demowriter::Bytes track = overlayTrack(20, {2}, -1);
  cDemoVelostra overlay;
  ASSERT_TRUE(overlay.initialize(track.data(), track.size()));
  std::vector<long> shown;
  for (long frame = 0; frame < 12; ++frame) {
    const Frame f = show(1, [&] {
      overlay.update(frame);
      overlay.draw();
    });
    if (f.grey(kW / 2, kH / 2) > 60) shown.push_back(frame);
  }
  EXPECT_EQ(shown, (std::vector<long>{0, 2, 4, 8, 10}));
}

}  // namespace
