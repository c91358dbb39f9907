// The 2D layer on the tests' Mesa under Xvfb, in a window of the screen's size (one design unit
// one pixel, origin at the centre, y up), its 2D scene manager cleared to grey and read back
// before the swap: a quad and an outline-font text of one screen object reach the 2D manager
// whether the object names it or the kit maps it from the resource's camera id 1; with the
// manager's packet list closed nothing is drawn; the global fade's black-out covers the whole
// frame; the resource read from the archive draws the frame the loose files draw; and the
// Chinese resource draws its Chinese text in the Chinese font slot.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/font/fit/zirn_fit_font.h"
#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/app/EventDistGraph.h"
#include "game/app/EventInfo.h"
#include "game/race_screens/Vost2DCommunicate.h"
#include "game/race_screens/VostEventResult_Graph.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostAdvNotice.h"
#include "game/screens2d/VostLoadingScreen.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostMyCharaSlot.h"
#include "game/screens2d/VostPath.h"
#include "game/story/SeqAreaConquered.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/util/System.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "game/vostmodules/velm_fit_draw_ex.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/mkvelostra/VostScreens.h"
#include "tools/xafwriter/XafWriter.h"

namespace vostlayer_test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr uint8_t kGrey = 0x80;
constexpr uint8_t kBlue = 0xC0;
constexpr int32_t kTextKey = 1;
constexpr float kQuadX = -300.0f;
constexpr float kQuadSize = 120.0f;
constexpr float kTextX = 200.0f;
constexpr uint32_t kGlyph = 48;
// Where the text lands: the module sets it off to the left of its leaf.
constexpr float kTextBox[4] = {-150.0f, -100.0f, 600.0f, 100.0f};

// A frame read back: RGBA rows from the bottom.
struct Frame {
  std::vector<uint8_t> rgba;
  bool grey(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
    return std::abs(p[0] - kGrey) <= 2 && std::abs(p[1] - kGrey) <= 2 && std::abs(p[2] - kGrey) <= 2;
  }
  bool is(int x, int y, uint8_t r, uint8_t g, uint8_t b) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
    return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
  }
  // Black within the one frame step (1/60 of white) the fade has run since its jump to the
  // covered frame.
  bool black(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
    return p[0] <= 5 && p[1] <= 5 && p[2] <= 5;
  }
  // Pixels that are not the background inside the design box [x0, x1) x [y0, y1).
  int ink(float x0, float y0, float x1, float y1) const {
    int n = 0;
    for (int y = kH / 2 + static_cast<int>(y0); y < kH / 2 + static_cast<int>(y1); ++y) {
      for (int x = kW / 2 + static_cast<int>(x0); x < kW / 2 + static_cast<int>(x1); ++x) n += grey(x, y) ? 0 : 1;
    }
    return n;
  }
  int ink() const { return ink(-kW / 2.0f, -kH / 2.0f, kW / 2.0f, kH / 2.0f); }
  // The width of the inked columns inside the box.
  int inkWidth(float x0, float y0, float x1, float y1) const {
    int first = -1, last = -1;
    for (int x = kW / 2 + static_cast<int>(x0); x < kW / 2 + static_cast<int>(x1); ++x) {
      for (int y = kH / 2 + static_cast<int>(y0); y < kH / 2 + static_cast<int>(y1); ++y) {
        if (grey(x, y)) continue;
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
    return first < 0 ? 0 : last - first + 1;
  }
};

// The screen: a quad of the panel sheet at (-300, 0) and, on another leaf at (200, 0), the
// second outline-font text module under key 1.
ScreenTable glScreen(const std::string& folder, const std::string& name) {
  ScreenLeaf quad;
  quad.leafControlId = 0;
  quad.x = kQuadX;
  quad.width = quad.height = kQuadSize;
  quad.slot = mkvelostra::kScreenSlotBlack;
  quad.lists = {mkvelostra::screenList(0, {})};
  FitTextParam text;
  text.width = kGlyph;
  ScreenLeaf label;
  label.leafControlId = 1;
  label.x = kTextX;
  label.width = label.height = 0.0f;
  label.lists = {mkvelostra::screenList(0, {mom(2062, fitDraw2Block(text), kTextKey)})};
  return {folder, name, {ScreenTrunk{{ScreenBranch{0, {quad, label}}}}}};
}

bool addTree(xafwriter::XafWriter& xaf, int parent, const fs::path& dir) {
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e.path());
  std::sort(entries.begin(), entries.end());
  for (const fs::path& p : entries) {
    if (fs::is_directory(p)) {
      if (!addTree(xaf, xaf.directory(parent, p.filename().string()), p)) return false;
      continue;
    }
    std::ifstream in(p, std::ios::binary);
    xaf.file(parent, p.filename().string(), xafwriter::Bytes(std::istreambuf_iterator<char>(in), {}));
  }
  return true;
}

class VostLayerOnMesa : public VostLayerFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    withFonts_ = true;
    up_ = true;
    VostLayerFixture::SetUp();
    // The black quad of the screen is black, the frame grey.
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kGrey, kGrey, kGrey));
    // The main pass, drawn before it, clears to blue.
    _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
    ASSERT_NE(main, nullptr);
    main->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0, 0, kBlue));
    main->setEnableClearColor(true);
    pass->setEnableClearColor(true);
    // The back-buffer pass, drawn last, keeps the picture.
    _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    ASSERT_NE(back, nullptr);
    back->setEnableClearColor(false);
    cSystem::_pInstance = &system_;
    system_.Config.bChinese = false;
  }
  void TearDown() override {
    cSystem::_pInstance = nullptr;
    if (up_) VostLayerFixture::TearDown();
  }
  // Frames of the layer, the last one rendered and read back.
  // At the cabinet's 60 frames a second: one frame step each.
  Frame show(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      frame(17);
      _sScene::execute();
    }
    Frame f;
    f.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return f;
  }
  cVostEffect* startScreen(const std::string& path, const char* text) {
    cVostEffect* e = effect(path);
    e->initialize(0L);
    EXPECT_NE(e->getStatus(), nullptr) << path;
    EXPECT_TRUE(e->setFitText2(kTextKey, text, true));
    return e;
  }
  static void expectQuadAndText(const Frame& f) {
    const float h = kQuadSize / 2;
    const int area = static_cast<int>(kQuadSize * kQuadSize);
    EXPECT_GE(f.ink(kQuadX - h + 2, -h + 2, kQuadX + h - 2, h - 2), area * 9 / 10) << "the quad covers its box";
    EXPECT_EQ(f.ink(kQuadX - h - 40, -h - 40, kQuadX - h - 4, h + 40), 0) << "and nothing to its left";
    EXPECT_GT(f.ink(kTextBox[0], kTextBox[1], kTextBox[2], kTextBox[3]), 200) << "the text has ink";
    EXPECT_EQ(f.ink(-kW / 2.0f, 200, kW / 2.0f, kH / 2.0f), 0) << "the top band stays grey";
  }

  bool up_ = false;
  cSystem system_;
};

TEST_F(VostLayerOnMesa, AQuadAndATextReachTheTwoDManagerByTheObjectsManagerOrTheCamera) {
  const std::string path = writeScreen(glScreen("TEST", "gl"));
  const Frame empty = show();
  EXPECT_EQ(empty.ink(), 0) << "nothing on screen yet";
  cVostEffect* byCamera = startScreen(path, "AAAA");
  EXPECT_EQ(byCamera->getValidSceneManagerID(), cRenderer::kSCENE_MANAGER_ID_2D) << "camera id 1";
  const Frame camera = show();
  expectQuadAndText(camera);
  byCamera->destroy();
  EXPECT_EQ(show().ink(), 0);

  cVostEffect* byManager = effect(path);
  byManager->setSceneManager(cRenderer::kSCENE_MANAGER_ID_2D);
  byManager->initialize(0L);
  ASSERT_TRUE(byManager->setFitText2(kTextKey, "AAAA", false));
  const Frame manager = show();
  expectQuadAndText(manager);
  EXPECT_EQ(manager.rgba, camera.rgba) << "the same frame either way";
}

TEST_F(VostLayerOnMesa, AClosedPacketListDrawsNothingAndTheBlackOutCoversTheFrame) {
  startScreen(writeScreen(glScreen("TEST", "gl")), "AAAA");
  ASSERT_GT(show().ink(), 0);
  // The 2D pass's packet list closed for a frame: the layer leaves it out, and the frame is the
  // main pass's clear alone.
  _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  advance(17);
  manager_->ServerPostExec();
  manager_->update();
  for (auto& m : managers_) {
    if (m.get() != pass) m->beginPacketList();
  }
  _sPrimitive::reset();
  manager_->begin();
  manager_->draw();
  manager_->end();
  EXPECT_FALSE(pass->isBeginPacketList());
  _sScene::execute();
  Frame closed;
  closed.rgba.resize(static_cast<size_t>(kW) * kH * 4);
  glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, closed.rgba.data());
  int notBlue = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) notBlue += closed.is(x, y, 0, 0, kBlue) ? 0 : 1;
  }
  EXPECT_EQ(notBlue, 0) << "nothing drawn into a closed list";

  manager_->BlackOut();
  const Frame black = show();
  int notBlack = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) notBlack += black.black(x, y) ? 0 : 1;
  }
  EXPECT_EQ(notBlack, 0) << "the fade's quad covers every pixel";
}

TEST_F(VostLayerOnMesa, TheArchiveDrawsTheFrameTheLooseFilesDraw) {
  const std::string loose = writeScreen(glScreen("TEST", "gl"));
  cVostEffect* fromFolder = startScreen(loose, "AAAA");
  const Frame folder = show();
  ASSERT_GT(folder.ink(), 0);
  fromFolder->destroy();

  xafwriter::XafWriter xaf;
  ASSERT_TRUE(addTree(xaf, xaf.directory(-1, "VELOSTRA"), "data/VELOSTRA"));
  ASSERT_TRUE(xaf.writeFile("data/VELOSTRA.xaf"));
  fs::remove_all("data/VELOSTRA/TEST");  // only the archive holds the screen now
  manager_->openXaf();
  ASSERT_TRUE(manager_->isXafMounted());
  const std::string packed = VOST_PATH("TEST", "gl");
  EXPECT_EQ(packed.rfind("VELOSTRA:", 0), 0u) << packed;
  startScreen(packed, "AAAA");
  const Frame archive = show();
  EXPECT_EQ(archive.rgba, folder.rgba);
}

TEST_F(VostLayerOnMesa, TheChineseResourceDrawsItsTextInTheChineseSlot) {
  const ScreenTable table = glScreen("CH", "C_gltext");
  writeScreen(table);
  fs::create_directories("data/VELOSTRA/CH");
  for (const char* ext : {".velq", ".velx"}) {
    fs::rename(std::string("data/VELOSTRA/TEST/C_gltext") + ext, std::string("data/VELOSTRA/CH/C_gltext") + ext);
  }
  system_.Config.bChinese = true;
  const std::string path = VOST_GAMEPATH("gltext");
  EXPECT_EQ(path, "./data/VELOSTRA/CH/C_gltext");
  cVostEffect* e = startScreen(path, "驾照");
  auto* text = dynamic_cast<_velmFiTDraw2*>(e->getMom(kTextKey));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->line.usSlot, 4) << "a kept text of the Chinese cabinet";
  const Frame chinese = show();
  const int both = chinese.inkWidth(kTextBox[0], kTextBox[1], kTextBox[2], kTextBox[3]);
  EXPECT_GT(both, static_cast<int>(kGlyph)) << "two glyphs";
  // The Japanese main face has no glyph for the first character.
  ASSERT_TRUE(e->setFitFontSlot(kTextKey, 0));
  const Frame japanese = show();
  EXPECT_LT(japanese.inkWidth(kTextBox[0], kTextBox[1], kTextBox[2], kTextBox[3]), both);
}

// The Chinese face has no Latin letters, digits or signs: the Chinese slot draws them from the
// Japanese proportional face, so a Chinese text's error number and English words show (they
// were blank), as wide as the Japanese slot draws them.
TEST_F(VostLayerOnMesa, TheChineseSlotDrawsLatinLettersAndDigitsToo) {
  const ScreenTable table = glScreen("CH", "C_gltext");
  writeScreen(table);
  fs::create_directories("data/VELOSTRA/CH");
  for (const char* ext : {".velq", ".velx"}) {
    fs::rename(std::string("data/VELOSTRA/TEST/C_gltext") + ext, std::string("data/VELOSTRA/CH/C_gltext") + ext);
  }
  system_.Config.bChinese = true;
  cVostEffect* e = startScreen(VOST_GAMEPATH("gltext"), "E401");
  auto* text = dynamic_cast<_velmFiTDraw2*>(e->getMom(kTextKey));
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->line.usSlot, 4);
  const Frame chinese = show();
  const int inChinese = chinese.inkWidth(kTextBox[0], kTextBox[1], kTextBox[2], kTextBox[3]);
  EXPECT_GT(inChinese, 2 * static_cast<int>(kGlyph)) << "four glyphs";
  ASSERT_TRUE(e->setFitFontSlot(kTextKey, 0));
  const Frame japanese = show();
  EXPECT_EQ(inChinese, japanese.inkWidth(kTextBox[0], kTextBox[1], kTextBox[2], kTextBox[3]));
}

// The notice ticker's band: a text much wider than the band, on a leaf in the band's middle and
// running out of it on both sides, clipped the way the ticker clips it, inks the band from edge to
// edge and nothing either side of it.
TEST_F(VostLayerOnMesa, TheNoticeTickerDrawsOnlyInsideItsBand) {
  const float left = static_cast<float>(vostadv::kNoticeBandLeft) - kW / 2.0f;
  const float right = left + static_cast<float>(vostadv::kNoticeBandWidth);
  FitTextParam param;
  param.width = kGlyph;
  ScreenLeaf band;
  band.leafControlId = 0;
  band.x = (left + right) / 2;
  band.width = band.height = 0.0f;
  band.lists = {mkvelostra::screenList(0, {mom(2051, fitDrawExBlock(param), kTextKey)})};
  const std::string path = writeScreen({"TEST", "band", {ScreenTrunk{{ScreenBranch{0, {band}}}}}});
  cVostEffect* e = effect(path);
  e->initialize(0L);
  ASSERT_NE(e->getStatus(), nullptr);
  ASSERT_TRUE(e->setFitTextEx(kTextKey, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", true));
  _velmFiTDrawEx* module = vostadv::noticeTextModule(e);
  ASSERT_NE(module, nullptr);
  // The leaf carries no translation of its own: the gap, which the tickers scroll by, starts the
  // text 200 pixels left of the band.
  module->fGapX = left - 200.0f;
  const Frame open = show();
  ASSERT_GT(open.ink(-kW / 2.0f, -kH / 2.0f, left - 4, kH / 2.0f), 0) << "unclipped, the text runs left of the band";
  ASSERT_GT(open.ink(right + 4, -kH / 2.0f, kW / 2.0f, kH / 2.0f), 0) << "and right of it";

  vostadv::clipToBand(module, vostadv::kNoticeBandLeft, vostadv::kNoticeBandLeft + vostadv::kNoticeBandWidth);
  const Frame clipped = show();
  EXPECT_GT(clipped.ink(left, -kH / 2.0f, right, kH / 2.0f), 2000) << "the band keeps its ink";
  EXPECT_EQ(clipped.ink(-kW / 2.0f, -kH / 2.0f, left, kH / 2.0f), 0) << "nothing left of the band";
  EXPECT_EQ(clipped.ink(right, -kH / 2.0f, kW / 2.0f, kH / 2.0f), 0) << "nothing right of it";
  EXPECT_NEAR(clipped.inkWidth(left, -kH / 2.0f, right, kH / 2.0f), vostadv::kNoticeBandWidth, 2) << "edge to edge";
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// The pixel at (x, y) of the frame, as 0xRRGGBB.
uint32_t rgbAt(const Frame& f, int x, int y) {
  const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * kW + x) * 4];
  return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

TEST_F(VostLayerOnMesa, TheDialogsGrayOutDimsTheWholeFrame) {
  startScreen(writeScreen(glScreen("TEST", "gl")), "AAAA");
  manager_->createMessageDialog();
  cVostMessageDialog* d = manager_->getMessageDialog();
  ASSERT_NE(d, nullptr);
  // Without its gray-out the dialog leaves the frame around its box alone.
  d->set(15, false, "q");
  d->start();
  const Frame plain = show(10);
  EXPECT_TRUE(plain.grey(8, 8));
  EXPECT_TRUE(plain.grey(kW - 8, kH - 8));
  d->forceEnd();

  d->set(15, true, "q");
  d->start();
  const Frame dim = show(10);
  // Corners and bands well outside the dialog's 640 x 320 box: darker than the grey they were,
  // the same everywhere, and once its fade-in is over (10 frames) still in sight: a gray-out
  // dims the screen behind the question, it does not blank it out.
  const int points[][2] = {{8, 8}, {kW - 8, 8}, {8, kH - 8}, {kW - 8, kH - 8}, {kW / 2, kH - 20}, {40, kH / 2}};
  const uint32_t ref = rgbAt(dim, points[0][0], points[0][1]);
  for (const auto& pt : points) {
    const uint8_t* p = &dim.rgba[(static_cast<size_t>(pt[1]) * kW + pt[0]) * 4];
    EXPECT_LT(p[0], kGrey - 16) << pt[0] << "," << pt[1];
    EXPECT_EQ(rgbAt(dim, pt[0], pt[1]), ref) << pt[0] << "," << pt[1];
  }
  const Frame over = show(20);
  for (const auto& pt : points) {
    const uint8_t* p = &over.rgba[(static_cast<size_t>(pt[1]) * kW + pt[0]) * 4];
    EXPECT_LT(p[0], kGrey - 16) << pt[0] << "," << pt[1];
    EXPECT_GT(p[0], kGrey / 4) << "the screen behind blanked out at " << pt[0] << "," << pt[1];
  }
  d->forceEnd();
  manager_->disposeMessageDialog();
}

// A dialog over a screen: its gray-out lies between the two, dimming the screen, not the box.
// (The frame's texts draw once, after every quad: the screen's text is left out here, so that
// the box's own pixels are what is compared.)
TEST_F(VostLayerOnMesa, ADialogsBoxIsNotDimmedByItsGrayout) {
  // The game's 2D pass draws in the order the layer queues (its render pass keeps insertion
  // order); the fixture's plain manager is set to do the same.
  _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D)->setEnableSortPacket(false);
  cVostEffect* screen = startScreen(writeScreen(glScreen("TEST", "gl")), "");
  // Inside the 900 x 320 box, clear of its title (above) and its cursor (below).
  constexpr float kInside[4] = {-150.0f, -90.0f, 430.0f, 90.0f};
  manager_->createMessageDialog();
  cVostMessageDialog* d = manager_->getMessageDialog();
  ASSERT_NE(d, nullptr);
  d->set(15, false, "q");
  d->start();
  const Frame bare = show(40);
  const int area = static_cast<int>((kInside[2] - kInside[0]) * (kInside[3] - kInside[1]));
  ASSERT_EQ(bare.ink(kInside[0], kInside[1], kInside[2], kInside[3]), area) << "the box fills the region";
  // The pixels of the region that are not what the box alone shows.
  auto differing = [&](const Frame& f) {
    int n = 0;
    for (int y = kH / 2 + static_cast<int>(kInside[1]); y < kH / 2 + static_cast<int>(kInside[3]); ++y) {
      for (int x = kW / 2 + static_cast<int>(kInside[0]); x < kW / 2 + static_cast<int>(kInside[2]); ++x) {
        n += rgbAt(f, x, y) == rgbAt(bare, x, y) ? 0 : 1;
      }
    }
    return n;
  };
  ASSERT_NE(screen, nullptr);
  d->forceEnd();
  d->set(15, true, "q");
  d->start();
  const Frame dimmed = show(40);
  EXPECT_EQ(differing(dimmed), 0) << "the box is dimmed";
  EXPECT_LT(dimmed.rgba[(8 * kW + 8) * 4], kGrey - 16) << "the screen around the box is dimmed";
  // The gray-out started again over a running dialog still lies behind its box.
  d->startGrayout();
  EXPECT_EQ(differing(show(40)), 0) << "a gray-out started after the box covers it";
  d->forceEnd();
  manager_->disposeMessageDialog();
}

// The ranking board's title band: its course, direction, weather and date texts each draw in
// a place of their own, none over another.
TEST_F(VostLayerOnMesa, TheRankingTitlesTextsEachHaveTheirOwnPlace) {
  // In the game's order (the 2D pass keeps insertion order): the texts over their band.
  _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D)->setEnableSortPacket(false);
  cVostData data;
  data.initialize(VOST_GAMEPATH("A300_ranking_n_R8"));
  ASSERT_NE(data.getDataInst(), nullptr);
  cRawVostEffect title;
  ASSERT_TRUE(title.initialize(data.getDataInst(), 2, 1.0f));
  show(1);  // the modules are made on the first step
  constexpr int32_t kTexts = 4;
  auto only = [&](int32_t shown) {
    for (int32_t key = 1; key <= kTexts; ++key) EXPECT_TRUE(title.setFitText2(key, key == shown ? "AAAA" : "", true)) << key;
    return show(20);
  };
  const Frame none = only(0);
  int first[kTexts], last[kTexts];
  for (int32_t key = 1; key <= kTexts; ++key) {
    const Frame f = only(key);
    int& x0 = first[key - 1];
    int& x1 = last[key - 1];
    x0 = kW;
    x1 = -1;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (rgbAt(f, x, y) == rgbAt(none, x, y)) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
    }
    ASSERT_LE(x0, x1) << "text " << key << " draws";
  }
  for (int32_t a = 0; a < kTexts; ++a) {
    for (int32_t b = a + 1; b < kTexts; ++b) {
      EXPECT_TRUE(last[a] < first[b] || last[b] < first[a])
          << "texts " << a + 1 << " (" << first[a] << ".." << last[a] << ") and " << b + 1 << " (" << first[b] << ".."
          << last[b] << ") overlap";
    }
  }
  title.destroy();
  data.destroy();
}

// The ranking board's backdrop lies under its boards, whichever was started first: a board's
// face shows its own cell, not the backdrop's.
TEST_F(VostLayerOnMesa, TheRankingBackdropLiesUnderItsBoards) {
  cVostData data;
  data.initialize(VOST_GAMEPATH("A300_ranking_n_R8"));
  ASSERT_NE(data.getDataInst(), nullptr);
  const uint32_t argb = mkvelostra::velmCellColour(12);
  const uint32_t board = argb & 0xFFFFFFu;
  // Points of the top ten's board (1100 x 500 about the middle) clear of its rows.
  const int points[][2] = {{kW / 2 - 530, kH / 2 - 240}, {kW / 2, kH / 2 - 240}, {kW / 2 + 530, kH / 2 - 240}};
  for (const bool backdropFirst : {false, true}) {
    cRawVostEffect backdrop, top;
    if (backdropFirst) {
      ASSERT_TRUE(backdrop.initialize(data.getDataInst(), 0, 1.0f));
    }
    ASSERT_TRUE(top.initialize(data.getDataInst(), 3, 1.0f));
    if (!backdropFirst) {
      ASSERT_TRUE(backdrop.initialize(data.getDataInst(), 0, 1.0f));
    }
    const Frame f = show(20);
    for (const auto& p : points) {
      EXPECT_EQ(rgbAt(f, p[0], p[1]), board) << (backdropFirst ? "backdrop first" : "board first") << " at " << p[0] << ", " << p[1];
    }
    top.destroy();
    backdrop.destroy();
  }
  data.destroy();
}

// The ranking boards' rows: each row's name draws in a place of its own, none over another's.
TEST_F(VostLayerOnMesa, TheRankingBoardsRowsEachHaveTheirOwnPlace) {
  _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D)->setEnableSortPacket(false);
  cVostData data;
  data.initialize(VOST_GAMEPATH("A300_ranking_n_R8"));
  ASSERT_NE(data.getDataInst(), nullptr);
  cRawVostEffect board;  // the top ten: trunk 3, ten rows, the name's key 3 r
  ASSERT_TRUE(board.initialize(data.getDataInst(), 3, 1.0f));
  show(1);
  constexpr int32_t kRows = 10;
  auto only = [&](int32_t shown) {
    for (int32_t r = 0; r < kRows; ++r) EXPECT_TRUE(board.setFitTextArray2(3 * r, 0, r == shown ? "AAAA" : "", true)) << r;
    return show(20);
  };
  const Frame none = only(-1);
  struct Box {
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
  } boxes[kRows];
  for (int32_t r = 0; r < kRows; ++r) {
    const Frame f = only(r);
    Box& b = boxes[r];
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (rgbAt(f, x, y) == rgbAt(none, x, y)) continue;
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
      }
    }
    ASSERT_LE(b.x0, b.x1) << "row " << r << "'s name draws";
  }
  for (int32_t a = 0; a < kRows; ++a) {
    for (int32_t b = a + 1; b < kRows; ++b) {
      const Box& p = boxes[a];
      const Box& q = boxes[b];
      EXPECT_TRUE(p.x1 < q.x0 || q.x1 < p.x0 || p.y1 < q.y0 || q.y1 < p.y0) << "rows " << a << " and " << b << " overlap";
    }
  }
  board.destroy();
  data.destroy();
}

TEST_F(VostLayerOnMesa, FadeOutOverTwentyFramesEndsCoveredAndStaysCovered) {
  startScreen(writeScreen(glScreen("TEST", "gl")), "AAAA");
  ASSERT_GT(show().ink(), 0);
  manager_->FadeOut(20);
  const Frame half = show(10);
  const uint8_t* mid = &half.rgba[(8 * kW + 8) * 4];
  EXPECT_LT(mid[0], kGrey - 10) << "darker halfway";
  EXPECT_GT(mid[0], 5) << "but not yet black";
  for (int frames : {12, 60}) {
    const Frame f = show(frames);
    int notBlack = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) notBlack += f.black(x, y) ? 0 : 1;
    }
    EXPECT_EQ(notBlack, 0) << "after " << frames << " more frames";
  }
}

// The picture is switched into the started screen's resource: its quad draws the new texture,
// not the one the switch let go.
TEST_F(VostLayerOnMesa, TheLoadingPictureFillsTheScreen) {
  // A background no picture colour has.
  _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D)->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 255, 0, 255));
  manager_->startLoadingScreen(cVostManager::kLOADING_SCREEN_NORMAL, true);
  ASSERT_TRUE(manager_->isLoadingScreen());
  const std::string path = manager_->getLoadingScreen()->getPicturePath();
  const size_t at = path.find("loadingscreen");
  ASSERT_NE(at, std::string::npos) << path;
  const uint32_t n = static_cast<uint32_t>(std::stoi(path.substr(at + 13, 2)));
  const uint32_t cell = mkvelostra::velmCellColour(n % 25) & 0xFFFFFFu;
  // The screen fades its picture in over its first frames.
  const Frame f = show(60);
  int background = 0, picture = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const uint32_t c = rgbAt(f, x, y);
      background += f.is(x, y, 255, 0, 255) ? 1 : 0;
      picture += f.is(x, y, cell >> 16 & 0xFF, cell >> 8 & 0xFF, cell & 0xFF) || c == 0xFFFFFFu ? 1 : 0;
    }
  }
  EXPECT_EQ(background, 0) << "no background left uncovered";
  EXPECT_GT(picture, kW * kH * 8 / 10) << "the picture's colour and digits cover the screen: " << std::hex << cell;
  for (const auto& pt : std::initializer_list<std::pair<int, int>>{{1, 1}, {kW - 2, 1}, {1, kH - 2}, {kW - 2, kH - 2}}) {
    EXPECT_FALSE(f.is(pt.first, pt.second, 255, 0, 255)) << "corner " << pt.first << "," << pt.second;
  }
  manager_->stopLoadingScreen();
  const Frame gone = show(2);
  EXPECT_TRUE(gone.is(kW / 2, kH / 2, 255, 0, 255)) << "stopped: the background again";
}


TEST_F(VostLayerOnMesa, TheGraphTextureShowsItsBarsInTheTemplatesColours) {
  auto graph = std::make_unique<cVostEventResult_Graph>();
  graph->show(cVostEventResult_Type::kSCORE);
  graph->setBorder(3000, 5000, 3000, 2500, 0);
  cEventInfo info;
  graph->setGraphType(false, &info, false);
  show(2);
  cEventDistGraph dist;
  const uint8_t packed[8] = {0xFF, 0xFF, 0x88, 0x88, 0x00, 0x00, 0xF0, 0x0F};
  dist.setPacked(packed);
  graph->createTexture(&dist);
  _sSerial::_sTexture* texture = graph->getTexture();
  ASSERT_NE(texture, nullptr);
  show(2);
  // The picture as the GL holds it after the frames drew it: RGBA bytes, rows from the top.
  ASSERT_NE(texture->getGLTexture(), 0u);
  constexpr int kTw = 1024, kTh = 128;
  std::vector<uint8_t> gl(static_cast<size_t>(kTw) * kTh * 4);
  glBindTexture(GL_TEXTURE_2D, texture->getGLTexture());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  int tall = 0;
  for (int u = 0; u < 1000; u += 9) {
    const int32_t bar = vostGraphBarHeight(dist.data.interpolate(1.0f + 0.016f * static_cast<float>(u)));
    for (int row = 30; row < kTh; ++row) {
      const uint8_t* p = &gl[(static_cast<size_t>(row) * kTw + u) * 4];
      if (row < kTh - bar) {
        EXPECT_EQ(p[3], 0) << "above the bar, transparent: " << u << "," << row;
        continue;
      }
      // The template's ramp: red, green falling to the foot, no blue, opaque.
      const uint32_t tmpl = mkvelostra::graphTemplatePixel(static_cast<uint32_t>(u), static_cast<uint32_t>(row));
      EXPECT_EQ(p[0], (tmpl >> 16) & 0xFF) << "red " << u << "," << row;
      EXPECT_EQ(p[1], (tmpl >> 8) & 0xFF) << "green " << u << "," << row;
      EXPECT_EQ(p[2], tmpl & 0xFF) << "blue " << u << "," << row;
      EXPECT_EQ(p[3], 0xFF);
    }
    tall += bar > 40 ? 1 : 0;
  }
  EXPECT_GT(tall, 10) << "the distribution has tall bars";
  graph->destroyTexture();
  graph.reset();
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// Pixels of the design box centred at (cx, cy), w x h, less a margin of 3 on each side, that
// are (within 2) the colour 0xAARRGGBB; and how many the box holds.
struct BoxCount {
  int match = 0;
  int total = 0;
};
BoxCount cellPixels(const Frame& f, float cx, float cy, float w, float h, uint32_t argb) {
  BoxCount c;
  const int x0 = kW / 2 + static_cast<int>(cx - w / 2) + 3, x1 = kW / 2 + static_cast<int>(cx + w / 2) - 3;
  const int y0 = kH / 2 + static_cast<int>(cy - h / 2) + 3, y1 = kH / 2 + static_cast<int>(cy + h / 2) - 3;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      ++c.total;
      c.match += f.is(x, y, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF) ? 1 : 0;
    }
  }
  return c;
}

// The network status icon in the window's right margin (right of the menus' frame, from x 600):
// each group's quad shows the panel cell of its state over its whole box, with the light's name
// over it ("LAN", "NET", "EVT"), and nothing else around the boxes (the whole panel sheet has 25
// colours and white digits).
TEST_F(VostLayerOnMesa, TheNetworkIconShowsEachStatesCellInsideItsBox) {
  cVost2DCommunicate* icon = manager_->getCommIcon();
  ASSERT_NE(icon, nullptr);
  icon->bVisible = true;
  struct Group {
    float x, y;
    int32_t firstCell;
  };
  constexpr float kBox = 24.0f;
  const Group groups[] = {{650.0f, -10.0f, 1}, {650.0f, -58.0f, 2}, {650.0f, -106.0f, 3}};
  for (int32_t state : {0, 2, 3}) {
    icon->setStoreMatch(state);
    icon->setService(state);
    icon->setEvent(state);
    icon->swap();
    const Frame f = show(20);
    for (const Group& g : groups) {
      const uint32_t cell = mkvelostra::velmCellColour(static_cast<uint32_t>(g.firstCell + state));
      const BoxCount c = cellPixels(f, g.x, g.y, kBox, kBox, cell);
      EXPECT_EQ(c.match, c.total) << "state " << state << " at " << g.x << "," << g.y << ": cell " << g.firstCell + state;
      // The light's name in the band over its box, none of it on the box.
      EXPECT_GT(f.ink(g.x - 18.0f, g.y + kBox / 2.0f + 2.0f, g.x + 18.0f, g.y + kBox / 2.0f + 18.0f), 20)
          << "state " << state << ": the name over the box at " << g.y;
    }
    // Around the boxes, the grey of the frame: the menus' frame and the top bar stay clear.
    EXPECT_EQ(f.ink(-680.0f, -384.0f, 600.0f, 384.0f), 0) << "left of the icon";
    EXPECT_EQ(f.ink(600.0f, 20.0f, 680.0f, 384.0f), 0) << "above it";
    EXPECT_EQ(f.ink(600.0f, -384.0f, 680.0f, -120.0f), 0) << "below it";
  }
  // The renderer debugger's switch hides the icons through the seam, and shows them again.
  ASSERT_EQ(iNetIconDisplay::get(), icon);
  iNetIconDisplay::get()->setDisplayFlag(false);
  EXPECT_EQ(show(20).ink(600.0f, -140.0f, 680.0f, 20.0f), 0) << "hidden icons draw nothing";
  iNetIconDisplay::get()->setDisplayFlag(true);
  const Frame shown = show(20);
  const BoxCount again = cellPixels(shown, 650.0f, -10.0f, kBox, kBox, mkvelostra::velmCellColour(1 + 3));
  EXPECT_EQ(again.match, again.total) << "shown again, the link box has its cell";
}

// Panels of the widget layouts: each shows its own cell over its box; the screen around the
// box stays grey (their text leaves have no text) but for the words naming it, which stand
// within `below` under the box.
TEST_F(VostLayerOnMesa, TheWidgetPanelsShowTheirCellsInTheirBoxes) {
  struct Panel {
    const char* name;
    float x, y, w, h;
    uint32_t cell;
    float below = 0.0f;
    int share = 85;  // the least share of the box in its cell, in percent
  };
  const Panel panels[] = {
      {"A020_torvlogo_m", 0.0f, 230.0f, 400.0f, 120.0f, 3, 44.0f},  // "BOARD ID" under its left edge
      {"A000_version_m", 0.0f, -240.0f, 300.0f, 40.0f, 4},
      {"V020_challenger_bannar_m_R8", 0.0f, 200.0f, 1000.0f, 100.0f, 5, 0.0f, 80},  // "NEW CHALLENGER" over it
      {"DIA000_coin_dialog_m_R8", 0.0f, 0.0f, 480.0f, 200.0f, 16},
      {"G_005_tips_msg_m_R8", 0.0f, -250.0f, 1100.0f, 88.0f, 17},  // two lines of a folded hint
  };
  for (const Panel& p : panels) {
    cVostEffect* e = effect(VOST_GAMEPATH(p.name));
    e->initialize(0L);
    ASSERT_NE(e->getStatus(), nullptr) << p.name;
    const Frame f = show(20);
    const BoxCount c = cellPixels(f, p.x, p.y, p.w, p.h, mkvelostra::velmCellColour(p.cell));
    // The coin dialog's counter and pattern leaves draw their own cells over the panel, and its
    // words their glyphs: together about a tenth of its box.
    EXPECT_GT(c.match, c.total * p.share / 100) << p.name;
    EXPECT_EQ(f.ink(-kW / 2.0f, -kH / 2.0f, kW / 2.0f, p.y - p.h / 2 - 2 - p.below), 0) << p.name << ": nothing below the box";
    EXPECT_EQ(f.ink(-kW / 2.0f, p.y + p.h / 2 + 2, kW / 2.0f, kH / 2.0f), 0) << p.name << ": nothing above it";
    e->destroy();
  }
}

// The graph's bars, drawn by its picture leaf, stand over the panel behind them (the branch's
// quads are drawn after its modules): the template's red-to-yellow ramp shows on screen inside
// the picture's box.
TEST_F(VostLayerOnMesa, TheGraphsBarsShowThroughItsPanel) {
  auto graph = std::make_unique<cVostEventResult_Graph>();
  graph->show(cVostEventResult_Type::kSCORE);
  graph->setBorder(3000, 5000, 3000, 2500, 0);
  cEventInfo info;
  graph->setGraphType(false, &info, false);
  cEventDistGraph dist;
  const uint8_t packed[8] = {0xFF, 0xFF, 0x88, 0x88, 0x00, 0x00, 0xF0, 0x0F};
  dist.setPacked(packed);
  graph->createTexture(&dist);
  ASSERT_NE(graph->getTexture(), nullptr);
  const Frame f = show(20);
  const auto ramp = [&f](int x, int y) {
    const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * kW + x) * 4];
    return p[0] >= 0xF8 && p[2] <= 0x04;
  };
  int bars = 0, outside = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool in = std::abs(x - kW / 2) <= 501 && std::abs(y - kH / 2) <= 65;
      (in ? bars : outside) += ramp(x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(bars, 1000 * 128 / 10) << "the bars show over the panel";
  EXPECT_EQ(outside, 0) << "and only inside the picture";
  // The panel itself is there, around the picture.
  const BoxCount panel = cellPixels(f, 0.0f, 110.0f, 1000.0f, 80.0f, mkvelostra::velmCellColour(20));
  EXPECT_GT(panel.match, panel.total / 2);
  graph->destroyTexture();
  graph.reset();
}

// The card notices' ticker in the data tree's notice window: its text stays inside the band, on
// top of the window's panel, and nowhere else on screen; a text narrower than the band stands
// at its left edge, a wider one runs in from its right edge.
TEST_F(VostLayerOnMesa, TheCardNoticesRunInsideTheNoticeBand) {
  const float left = static_cast<float>(vostadv::kNoticeBandLeft) - kW / 2.0f;
  const float right = left + static_cast<float>(vostadv::kNoticeBandWidth);
  constexpr float kTop = 376.0f, kBottom = 344.0f;
  const auto white = [](const Frame& f, int x, int y) {
    const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * kW + x) * 4];
    return p[0] >= 0xC0 && p[1] >= 0xC0 && p[2] >= 0xC0;
  };
  struct Case {
    const char* what;
    vostadv::sCardState state;
    bool runs;
  };
  vostadv::sCardState off;
  off.bUnitOn = false;
  vostadv::sCardState empty;
  empty.bOutOfStock = true;
  const Case cases[] = {{"card unit off", off, false}, {"out of cards, closing soon", empty, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cVostAdvError1 notice;
    // The layer's frames, the last one read back.
    for (int i = 0; i < 160; ++i) {
      notice.step(10, 5, c.state);
      frame(17);
      _sScene::execute();
    }
    notice.step(10, 5, c.state);
    const Frame f = show(1);
    ASSERT_TRUE(notice.isOpen());
    int inside = 0, outside = 0, first = kW, last = -1;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (!white(f, x, y)) continue;
        const float dx = static_cast<float>(x - kW / 2), dy = static_cast<float>(y - kH / 2);
        const bool in = dx >= left && dx < right && dy >= kBottom && dy <= kTop;
        (in ? inside : outside) += 1;
        if (in) first = std::min(first, x), last = std::max(last, x);
      }
    }
    EXPECT_GT(inside, 300) << "the text is in the band";
    EXPECT_EQ(outside, 0) << "and nowhere else";
    if (c.runs) {
      // 161 steps of one pixel: in from the right edge, not yet at the left.
      EXPECT_GT(static_cast<float>(first - kW / 2), left + 100);
      EXPECT_GE(static_cast<float>(last - kW / 2), right - 40);
    } else {
      EXPECT_LT(static_cast<float>(first - kW / 2), left + 8) << "standing at the left edge";
    }
    // The window's panel behind it.
    const BoxCount panel = cellPixels(f, (left + right) / 2, 360.0f, 440.0f, 32.0f, mkvelostra::velmCellColour(2));
    EXPECT_GT(panel.match, panel.total / 2);
  }
}

// The avatar reel's seven rows, at the reel's rest on an item: each row's panel and item name
// are drawn in the row's own box, the middle rows at full light and the outer ones dimmed as
// the drum turns away (row 0 dark, 1 at sin 45, 5 at sin 120 and 6 at sin 150 degrees), each
// light once: the name's white and the panel's cell colour scaled by the row's light.
TEST_F(VostLayerOnMesa, TheAvatarReelsRowsShowTheirNamesLitByTheirPlaceOnTheDrum) {
  cVostMyCharaSlot slot;
  for (int32_t i = 0; i < cVostMyCharaSlot::kItems; ++i) slot.setSlotItem(i, i == 0, 0, "WWWWWW", "");
  slot.initialize();
  slot.pFrame->bVisible = false;
  slot.slPosition = 0;
  slot.setSlotPanel();
  const Frame f = show(20);
  const float light[cVostMyCharaSlot::kRows] = {0.0f, 0.7071f, 1.0f, 1.0f, 1.0f, 0.8660f, 0.5f};
  const uint32_t cell = mkvelostra::velmCellColour(3);
  int nameOutside = 0;
  for (int py = 0; py < kH; ++py) {
    for (int px = kW / 2 - 400; px < kW / 2; ++px) {
      const float dy = static_cast<float>(py - kH / 2);
      const float row = (240.0f - dy) / 80.0f;
      const bool inRow = std::fabs(row - std::round(row)) * 80.0f <= 37.0f && row > -0.5f && row < 6.5f;
      nameOutside += !inRow && !f.grey(px, py) ? 1 : 0;
    }
  }
  EXPECT_EQ(nameOutside, 0) << "nothing of the reel outside its rows";
  for (int32_t r = 0; r < cVostMyCharaSlot::kRows; ++r) {
    SCOPED_TRACE(r);
    const float y = 240.0f - 80.0f * static_cast<float>(r);
    int brightest = 0, name = 0;
    for (int py = kH / 2 + static_cast<int>(y) - 34; py < kH / 2 + static_cast<int>(y) + 34; ++py) {
      for (int px = kW / 2 - 358; px < kW / 2 - 42; ++px) {
        const int g = f.rgba[(static_cast<size_t>(py) * kW + px) * 4 + 1];
        brightest = std::max(brightest, g);
        name += g >= static_cast<int>(light[r] * 255.0f) - 8 && g > 48 ? 1 : 0;
      }
    }
    // The name's solid strokes carry the row's light; row 0 is dark altogether.
    EXPECT_NEAR(brightest, light[r] * 255.0f, 10.0f);
    if (r != 0) {
      EXPECT_GT(name, 150) << "the name is in its row";
    }
    const uint32_t lit = static_cast<uint32_t>((cell >> 16 & 0xFF) * light[r] + 0.5f) << 16 |
                         static_cast<uint32_t>((cell >> 8 & 0xFF) * light[r] + 0.5f) << 8 |
                         static_cast<uint32_t>((cell & 0xFF) * light[r] + 0.5f);
    // Right of the name, the row's panel alone.
    const BoxCount panel = cellPixels(f, -66.0f, y, 48.0f, 72.0f, lit);
    EXPECT_GT(panel.match, panel.total / 2) << "the row's panel, lit by the row's light";
  }
}

// The story's celebration of the conquered circuit, as the area-conquered step loads it: its
// panel's cell over the panel's box, the caption's glyphs across the panel's upper part, and
// nothing outside the box.
TEST_F(VostLayerOnMesa, TheConqueredCircuitsCelebrationShowsItsPanelAndCaption) {
  cVostEffect* e = effect(VOST_GAMEPATH(seqAreaConquered::kEffectNames[6]));
  e->initialize(0L);
  ASSERT_NE(e->getStatus(), nullptr) << "the data tree holds the circuit's celebration";
  const Frame f = show(20);
  const uint32_t cell = mkvelostra::velmCellColour(0);
  const BoxCount below = cellPixels(f, 0.0f, -120.0f, 880.0f, 200.0f, cell);
  EXPECT_EQ(below.match, below.total) << "the panel under the caption";
  const BoxCount caption = cellPixels(f, 0.0f, 100.0f, 800.0f, 60.0f, cell);
  EXPECT_LT(caption.match, caption.total - 200) << "the caption's glyphs over the panel";
  EXPECT_GT(caption.match, caption.total / 2) << "on the panel";
  EXPECT_EQ(f.ink(-kW / 2.0f, -kH / 2.0f, -452.0f, kH / 2.0f), 0) << "nothing left of the panel";
  EXPECT_EQ(f.ink(452.0f, -kH / 2.0f, kW / 2.0f, kH / 2.0f), 0) << "nothing right of it";
  EXPECT_EQ(f.ink(-kW / 2.0f, 252.0f, kW / 2.0f, kH / 2.0f), 0) << "nothing above it";
  e->destroy();
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// The top bar's countdown counts down where it can be read: its two digits, each the panel
// sheet's cell of that number, inside the player panel at the window's top right; from the
// warning seconds on they turn red.
TEST_F(VostLayerOnMesa, TheTopBarsCountdownShowsTheSecondsLeft) {
  manager_->makeVostTopBar();
  cVostTopBar* bar = manager_->getTopBar();
  bar->start();
  bar->setTopBar_DispTimeLeft();
  bar->startTimer(30, 6);
  // A corner of each digit's cell (its number stands at the middle), the tens on the left.
  constexpr int kDigitX[2] = {kW / 2 + 556, kW / 2 + 604};
  constexpr int kDigitY = kH / 2 + 350;
  const auto expectShown = [&](int count, bool red) {
    bar->updateTimer();
    const Frame f = show(20);
    const uint32_t cells[2] = {static_cast<uint32_t>(count / 10), static_cast<uint32_t>(count % 10)};
    for (int d = 0; d < 2; ++d) {
      const uint32_t argb = mkvelostra::velmCellColour(cells[d]);
      uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
      if (red) {
        g = g / 4;
        b = 0;
      }
      const uint32_t got = rgbAt(f, kDigitX[d], kDigitY);
      EXPECT_NEAR(static_cast<int>(got >> 16), static_cast<int>(r), 2) << count << ", digit " << d;
      EXPECT_NEAR(static_cast<int>((got >> 8) & 0xFF), static_cast<int>(g), 2) << count << ", digit " << d;
      EXPECT_NEAR(static_cast<int>(got & 0xFF), static_cast<int>(b), 2) << count << ", digit " << d;
    }
  };
  expectShown(30, false);
  frame(5000);
  expectShown(25, false);
  frame(15000);
  expectShown(10, false);
  frame(7000);
  expectShown(2, true);
  bar->end();
  manager_->releaseVostTopBar();
}

// The countdown is named: "TIME LEFT" over its digits, between the panel and the window's top
// edge (beside the class badge's word), while the player panel shows the countdown; the panel without it (the system's wait)
// shows neither the word nor the digits.
TEST_F(VostLayerOnMesa, TheTopBarsCountdownIsNamedAndGoesWithThePanelWithoutIt) {
  manager_->makeVostTopBar();
  cVostTopBar* bar = manager_->getTopBar();
  bar->start();
  bar->setTopBar_DispTimeLeft();
  bar->startTimer(30, 6);
  bar->updateTimer();
  // The word's place over the digits (design x 552 to 648), the tens digit's cell corner.
  const auto word = [](const Frame& f) { return f.ink(552.0f, 363.0f, 648.0f, 384.0f); };
  const auto tens = [](const Frame& f) { return rgbAt(f, kW / 2 + 556, kH / 2 + 350); };
  const uint32_t three = mkvelostra::velmCellColour(3) & 0xFFFFFFu;
  const Frame shown = show(20);
  EXPECT_GT(word(shown), 60) << "the countdown's word";
  EXPECT_EQ(tens(shown), three) << "the countdown's 3 of 30";
  // Left of it in that row only the class badge's word "CLASS" (design x 478 to 540) stands.
  EXPECT_EQ(shown.ink(-kW / 2.0f, 363.0f, 478.0f, kH / 2.0f), 0) << "the word stands over the digits only";
  EXPECT_EQ(shown.ink(540.0f, 363.0f, 546.0f, kH / 2.0f), 0) << "the word stands over the digits only, apart from the class's";
  bar->setTopBar_DispSystemWait();
  const Frame waiting = show(20);
  EXPECT_EQ(word(waiting), 0) << "the word goes with the countdown";
  EXPECT_NE(tens(waiting), three) << "the digits go in the panel without the countdown";
  bar->setTopBar_DispTimeLeft();
  bar->startTimer(30, 6);
  bar->updateTimer();
  const Frame again = show(20);
  EXPECT_GT(word(again), 60) << "the word comes back with the countdown";
  EXPECT_EQ(tens(again), three) << "the digits come back";
  bar->end();
  manager_->releaseVostTopBar();
}

// The time attack's result and the rank-in banner over it: each of their texts, written alone,
// draws in a place of its own, none over another and none at the window's middle where a leaf
// left at the trunk's origin would draw it.
TEST_F(VostLayerOnMesa, TheTimeAttackResultsTextsAndItsRankInEachHaveTheirOwnPlace) {
  _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D)->setEnableSortPacket(false);
  cVostData data;
  data.initialize(VOST_GAMEPATH("RSL_010_result_m_R8"));
  ASSERT_NE(data.getDataInst(), nullptr);
  cRawVostEffect result, rankIn;
  ASSERT_TRUE(result.initialize(data.getDataInst(), 1, 1.0f));
  ASSERT_TRUE(rankIn.initialize(data.getDataInst(), 6, 1.0f));
  show(1);  // the modules are made on the first step
  struct Text {
    cRawVostEffect* effect;
    int32_t key;
  };
  const std::vector<Text> texts = {{&result, 0},  {&result, 2},  {&result, 3},  {&result, 4},  {&result, 6},
                                   {&result, 8},  {&result, 10}, {&result, 16}, {&result, 17}, {&result, 19},
                                   {&result, 21}, {&rankIn, 0},  {&rankIn, 1},  {&rankIn, 2}};
  auto only = [&](int32_t shown) {
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_TRUE(texts[i].effect->setFitText2(texts[i].key, static_cast<int32_t>(i) == shown ? "0'00\"000" : "", true));
    }
    return show(20);
  };
  const Frame none = only(-1);
  struct Box {
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
  };
  std::vector<Box> boxes(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    const Frame f = only(static_cast<int32_t>(i));
    Box& b = boxes[i];
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (rgbAt(f, x, y) == rgbAt(none, x, y)) continue;
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
      }
    }
    ASSERT_LE(b.x0, b.x1) << "text " << i << " draws";
  }
  for (size_t a = 0; a < texts.size(); ++a) {
    const Box& p = boxes[a];
    EXPECT_FALSE(p.x0 <= kW / 2 && p.x1 >= kW / 2 && p.y0 <= kH / 2 && p.y1 >= kH / 2) << "text " << a << " at the middle";
    for (size_t b = a + 1; b < texts.size(); ++b) {
      const Box& q = boxes[b];
      EXPECT_TRUE(p.x1 < q.x0 || q.x1 < p.x0 || p.y1 < q.y0 || q.y1 < p.y0) << "texts " << a << " and " << b << " overlap";
    }
  }
  rankIn.destroy();
  result.destroy();
  data.destroy();
}

}  // namespace
}  // namespace vostlayer_test
