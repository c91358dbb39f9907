// The result screens on the tests' Mesa under Xvfb, in a window of the screen's size, the layer's
// outline faces loaded: the story result's panel in the 2D pass over the frame, and the
// time-attack speech balloon's picture and text lines at their place, fading over to the next one.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/race_screens/VostContinueDialog.h"
#include "game/race_screens/VostResult.h"
#include "game/race_screens/VostResultTA.h"
#include "game/race_screens/VostResultTABalloon.h"
#include "game/race_screens/VostResultVODI.h"
#include "game/race_screens/VostTARankIn.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostBackAnim.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostTopBar.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/tests/race_screens/ResultScreensFixture.h"
#include "game/util/Primitive.h"
#include "game/character/Monologue.h"
#include "tools/mkdemo/DemoTree.h"
#include "tools/mkvelostra/ResultScreens.h"
#include "tools/mkvelostra/VelmDrawBasic.h"

namespace resultscreens_test {
namespace {

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr uint8_t kGrey = 0x80;

struct Frame {
  std::vector<uint8_t> rgba;
  // Window pixel (x, y), y from the top.
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4]; }
  bool grey(int x, int y) const {
    const uint8_t* p = at(x, y);
    return std::abs(p[0] - kGrey) <= 2 && std::abs(p[1] - kGrey) <= 2 && std::abs(p[2] - kGrey) <= 2;
  }
  int count(int x0, int y0, int x1, int y1, bool (*test)(const uint8_t*)) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
    }
    return n;
  }
  int ink(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += grey(x, y) ? 0 : 1;
    }
    return n;
  }
};

// Pixels of the window box [x0, x1) x [y0, y1) (y from the top) that differ between two frames.
int differ(const Frame& a, const Frame& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += std::memcmp(a.at(x, y), b.at(x, y), 3) != 0 ? 1 : 0;
  }
  return n;
}

// Pixels of the window box of the panel sheet's cell colour.
int cellPixels(const Frame& f, int32_t cell, int x0, int y0, int x1, int y1) {
  const uint32_t c = mkvelostra::velmCellColour(static_cast<uint32_t>(cell));
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = f.at(x, y);
      n += std::abs(p[0] - static_cast<int>((c >> 16) & 0xFF)) <= 3 && std::abs(p[1] - static_cast<int>((c >> 8) & 0xFF)) <= 3 &&
                   std::abs(p[2] - static_cast<int>(c & 0xFF)) <= 3
               ? 1
               : 0;
    }
  }
  return n;
}

// VANTOR_FRAME_DUMP=<folder> writes a test's frames there as PPM pictures, to be looked at.
void dumpFrame(const Frame& f, const char* name) {
  const char* dir = std::getenv("VANTOR_FRAME_DUMP");
  if (dir == nullptr) return;
  const std::string path = std::string(dir) + "/" + name + ".ppm";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return;
  std::fprintf(out, "P6\n%d %d\n255\n", kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) std::fwrite(f.at(x, y), 1, 3, out);
  }
  std::fclose(out);
}

bool light(const uint8_t* p) { return p[0] > 0xD0 && p[1] > 0xD0 && p[2] > 0xC0; }
bool dark(const uint8_t* p) { return p[0] < 0x90 && p[1] < 0x90 && p[2] < 0x90; }
// The time attack's result panel's cell colour.
bool resultPanel(const uint8_t* p) {
  const uint32_t cell = mkvelostra::velmCellColour(static_cast<uint32_t>(mkvelostra::kResultPanelCell));
  return std::abs(p[0] - static_cast<int>((cell >> 16) & 0xFF)) <= 3 && std::abs(p[1] - static_cast<int>((cell >> 8) & 0xFF)) <= 3 &&
         std::abs(p[2] - static_cast<int>(cell & 0xFF)) <= 3;
}

class ResultScreensOnMesa : public ResultScreensFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    up_ = true;
    ResultScreensFixture::SetUp();
    ASSERT_TRUE(gametest::greyGroundUnderThe2DLayer(kGrey));
    cPrimitive::initialize();
  }
  void TearDown() override {
    if (!up_) return;
    cPrimitive::terminate();
    ResultScreensFixture::TearDown();
  }
  // Frames of the layer with the caller's drawing after the layer's update and before its draw,
  // as the sequence manager orders a frame (the layer's draw hands the frame's queued text to
  // the passes), the last one rendered and read back.
  template <class Draw>
  Frame show(int frames, Draw draw) {
    for (int i = 0; i < frames; ++i) {
      advance(17);
      manager_->ServerPostExec();
      manager_->update();
      for (auto& m : managers_) m->beginPacketList();
      _sPrimitive::reset();
      draw();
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

TEST_F(ResultScreensOnMesa, TheStoryResultDrawsItsPanelAndTexts) {
  const Frame before = show(2, [] {});
  EXPECT_EQ(before.ink(0, 0, kW, kH), 0);
  cVostResult result;
  result.initialize(cVostResult::kTYPE_VODI);
  result.setResult(1);
  result.setTotalTime("2'03\"004");
  result.setTotalPoint(1234567);
  const Frame shown = show(12, [] {});
  // The panel covers the middle of the frame; the band above it stays clear.
  EXPECT_GT(shown.ink(kW / 2 - 400, kH / 2 - 250, kW / 2 + 400, kH / 2 + 250), 300000);
  EXPECT_EQ(shown.ink(0, 0, kW, 60), 0);
  result.destroy();
  EXPECT_EQ(show(2, [] {}).ink(0, 0, kW, kH), 0) << "destroyed: nothing left";
}

// The story result names its figures: each label's glyphs stand left of its figure, on the panel
// (neither the panel's plain colour nor the grey around it), where the figures leave it clear;
// the figures (the points' ending at x 320) and the outcome show over the panel too.
TEST_F(ResultScreensOnMesa, TheStoryResultNamesEachFigureLeftOfIt) {
  cVostResult result;
  result.initialize(cVostResult::kTYPE_VODI);
  result.setResult(1);
  result.setTotalTime(" 2'03\"004");
  result.setAdvantage(-12.5f);
  result.setBattlePoint(1200);
  result.setWinPoint(500);
  result.setAdvantageBonus(300);
  result.setTotalPoint(1234567);
  const Frame shown = show(30, [] {});
  // Window pixels of the layer's units: the origin in the middle, y up.
  const auto px = [](float x) { return kW / 2 + static_cast<int>(x); };
  const auto py = [](float y) { return kH / 2 - static_cast<int>(y); };
  // A clear place of the panel, below both columns.
  const uint8_t* plain = shown.at(px(-20.0f), py(-160.0f));
  ASSERT_FALSE(shown.grey(px(-20.0f), py(-160.0f))) << "the panel covers the middle";
  const auto glyphs = [&](float x0, float x1, float top) {
    int n = 0;
    for (int y = py(top - 4.0f); y < py(top - 26.0f); ++y) {
      for (int x = px(x0); x < px(x1); ++x) {
        const uint8_t* p = shown.at(x, y);
        const bool panel = std::abs(p[0] - plain[0]) <= 24 && std::abs(p[1] - plain[1]) <= 24 && std::abs(p[2] - plain[2]) <= 24;
        n += panel || shown.grey(x, y) ? 0 : 1;
      }
    }
    return n;
  };
  struct Row {
    const char* what;
    float x0, x1, top;  // the label's place, clear of its figure
  };
  const Row rows[] = {{"the total time", -530.0f, -400.0f, -54.0f}, {"the gap to the rival", 4.0f, 100.0f, 150.0f},
                      {"the battle points", 4.0f, 100.0f, 114.0f},   {"the win points", 4.0f, 100.0f, 78.0f},
                      {"the gap bonus", 4.0f, 100.0f, 42.0f},        {"the driver's points", 4.0f, 100.0f, -54.0f}};
  for (const Row& r : rows) EXPECT_GT(glyphs(r.x0, r.x1, r.top), 60) << r.what << " has no label left of it";
  const Row figures[] = {{"the outcome", -200.0f, 0.0f, 230.0f},   {"the total time", -380.0f, -200.0f, -54.0f},
                         {"the gap", 240.0f, 320.0f, 150.0f},       {"the battle points", 250.0f, 320.0f, 114.0f},
                         {"the win points", 270.0f, 320.0f, 78.0f}, {"the gap bonus", 270.0f, 320.0f, 42.0f}};
  for (const Row& r : figures) EXPECT_GT(glyphs(r.x0, r.x1, r.top), 60) << r.what << " does not show over the panel";
  result.destroy();
}

// The driver's points stand in the column of the panel's other figures: whatever the figure, up
// to the points' cap, its last glyph ends where the battle points' does, inside the panel (its
// right edge at x 560), and its first stays clear of its label (which ends at x 104).
TEST_F(ResultScreensOnMesa, TheDriversPointsEndWithTheOtherFiguresInsideThePanel) {
  const auto px = [](float x) { return kW / 2 + static_cast<int>(x); };
  const auto py = [](float y) { return kH / 2 - static_cast<int>(y); };
  // The leftmost and rightmost window columns right of the labels with a glyph pixel (neither
  // the panel's plain colour nor the grey around it) between the rows top and bottom.
  struct Span {
    int left = -1, right = -1;
  };
  const auto glyphs = [&](const Frame& f, float top, float bottom) {
    const uint8_t* plain = f.at(px(-20.0f), py(-160.0f));
    Span s;
    for (int x = px(106.0f); x < kW; ++x) {
      for (int y = py(top); y < py(bottom); ++y) {
        const uint8_t* p = f.at(x, y);
        const bool panel = std::abs(p[0] - plain[0]) <= 24 && std::abs(p[1] - plain[1]) <= 24 && std::abs(p[2] - plain[2]) <= 24;
        if (panel || f.grey(x, y)) continue;
        if (s.left < 0) s.left = x;
        s.right = x;
        break;
      }
    }
    return s;
  };
  struct Case {
    const char* name;
    long points;
  };
  const Case cases[] = {{"one point", 1}, {"seven digits", 1234567}, {"the cap", 999999999}, {"past the cap", 2000000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cVostResult result;
    result.initialize(cVostResult::kTYPE_VODI);
    result.setResult(1);
    result.setBattlePoint(1200);
    result.setTotalPoint(c.points);
    const Frame shown = show(30, [] {});
    ASSERT_FALSE(shown.grey(px(-20.0f), py(-160.0f))) << "the panel covers the middle";
    const Span battle = glyphs(shown, 110.0f, 90.0f);
    const Span total = glyphs(shown, -40.0f, -90.0f);
    ASSERT_GE(battle.right, 0) << "the battle points show";
    ASSERT_GE(total.right, 0) << "the driver's points show";
    EXPECT_LT(total.right, px(560.0f) - 8) << "inside the panel";
    EXPECT_NEAR(total.right, battle.right, 3) << "right-aligned with the battle points";
    EXPECT_GT(total.left, px(104.0f) + 8) << "clear of the label";
    result.destroy();
  }
}

// The time-attack balloons over the layer's 2D pass, through its camera, with the layer's
// outline faces: the picture at its place, fading over to the next balloon; its text lines in
// the dark text colour inside the picture's light fill (not under it), from the inset on, the
// second a line step below the first.
TEST_F(ResultScreensOnMesa, TheBalloonPictureStandsAtItsPlaceAndFades) {
  cVostResultTABalloon balloons;
  balloons.initialize();
  ASSERT_NE(balloons.pPicture, nullptr);
  auto step = [&balloons] {
    balloons.tick();
    balloons.draw();
  };
  balloons.openBalloon(0, "first line", nullptr);
  const Frame f = show(10, step);
  EXPECT_EQ(balloons.aBalloon[0].slAlpha, 254);
  const int x0 = static_cast<int>(balloons.aBalloon[0].x), y0 = static_cast<int>(balloons.aBalloon[0].y);
  EXPECT_EQ(x0, kW / 2 - 638);
  EXPECT_EQ(y0, kH / 2 + 206);
  // The picture's light fill inside it, its dark rim at its edge, the pass's grey outside.
  EXPECT_GT(f.count(x0 + 160, y0 + 10, x0 + 839, y0 + 89, light), 679 * 79 * 9 / 10);
  EXPECT_GT(f.count(x0, y0 + 10, x0 + 2, y0 + 89, dark), 2 * 79 * 9 / 10);
  EXPECT_EQ(f.ink(x0, y0 - 20, x0 + 859, y0 - 1), 0);
  EXPECT_EQ(f.ink(x0 + 860, y0, kW, y0 + 99), 0);
  // Another balloon takes over: the first fades out over 9 ticks.
  balloons.openBalloon(1, "next", nullptr);
  const Frame gone = show(9, step);
  EXPECT_EQ(balloons.aBalloon[0].slAlpha, 0);
  EXPECT_EQ(gone.count(x0 + 20, y0 + 10, x0 + 30, y0 + 20, light), 0) << "nothing of balloon 0 where balloon 1 is not";
  const int x1 = static_cast<int>(balloons.aBalloon[1].x), y1 = static_cast<int>(balloons.aBalloon[1].y);
  EXPECT_GT(gone.count(x1 + 400, y1 + 40, x1 + 800, y1 + 80, light), 400 * 40 * 9 / 10);
  balloons.terminate();
}

TEST_F(ResultScreensOnMesa, TheBalloonTextLinesStandInsideThePicture) {
  cVostResultTABalloon balloons;
  balloons.initialize();
  ASSERT_NE(balloons.pPicture, nullptr);
  const int x0 = static_cast<int>(balloons.aBalloon[0].x), y0 = static_cast<int>(balloons.aBalloon[0].y);
  const int inset = static_cast<int>(cVostResultTABalloon::kInset);
  const int lineStep = static_cast<int>(cVostResultTABalloon::kLineStep);
  auto step = [&balloons] {
    balloons.tick();
    balloons.draw();
  };
  // Ink of the text colour and its outline in the band of line 0 or 1, right of the rim.
  auto lineInk = [&](const Frame& fr, int line) {
    const int top = y0 + inset - 4 + line * lineStep;
    return fr.count(x0 + 8, top, x0 + 840, top + lineStep, dark);
  };
  balloons.openBalloon(0, nullptr, nullptr);
  const Frame empty = show(10, step);
  ASSERT_EQ(balloons.aBalloon[0].slAlpha, 254);
  ASSERT_GT(empty.count(x0 + 20, y0 + 10, x0 + 839, y0 + 89, light), 819 * 79 * 9 / 10) << "the picture";
  EXPECT_EQ(empty.count(x0 + 8, y0 + 4, x0 + 840, y0 + 92, dark), 0) << "no text, no ink";

  balloons.openBalloon(0, "BEST LAP", nullptr);
  const Frame first = show(2, step);
  EXPECT_GT(lineInk(first, 0), 150) << "the first line over the picture";
  EXPECT_EQ(lineInk(first, 1), 0);
  EXPECT_EQ(first.count(x0 + 8, y0 + 4, x0 + inset - 3, y0 + 92, dark), 0) << "the text starts at the inset";
  EXPECT_EQ(first.count(x0 + 300, y0 + 4, x0 + 840, y0 + 92, dark), 0) << "eight glyphs of 14";

  balloons.openBalloon(0, "BEST LAP", "RECORD");
  const Frame both = show(2, step);
  EXPECT_EQ(lineInk(both, 0), lineInk(first, 0));
  EXPECT_GT(lineInk(both, 1), 100) << "the second line a line step lower";
  balloons.terminate();
}

// The time attack's result as the rival comments it: the result panel over the animated
// backdrop of the result, the rival's balloons in the band below it. Every balloon shows its
// light fill whole, none under the panel or the backdrop, and its line over it; the panel's
// texts stay clear of the balloons.
TEST_F(ResultScreensOnMesa, TheTimeAttackResultLeavesTheRivalsBalloonsInSight) {
  cVostBackAnim back;
  back.setColorBlue();
  cVostResultTA result;
  result.initialize(1);
  result.start();
  result.setAsLapTime();
  for (int32_t i = 0; i < 3; ++i) result.setSectionTime(i, 16233 + 1000 * i);
  result.setTotalTime(50767);
  result.setRunPoint(20);
  result.setFinishBonus(30);
  result.setRecordBonus(64);
  result.setTotalPoint(12114);
  cVostResultTABalloon balloons;
  balloons.initialize();
  ASSERT_NE(balloons.pPicture, nullptr);
  auto step = [&balloons] {
    balloons.tick();
    balloons.draw();
  };
  for (int32_t n = 0; n < cVostResultTABalloon::kBalloons; ++n) {
    SCOPED_TRACE(n);
    balloons.openBalloon(n, nullptr, nullptr);
    const Frame f = show(12, step);
    const int x0 = static_cast<int>(balloons.aBalloon[n].x), y0 = static_cast<int>(balloons.aBalloon[n].y);
    // Inside the rim, the fill whole (the window's edge cuts balloon 1's right end).
    const int x1 = std::min(x0 + 850, kW - 1);
    EXPECT_GT(f.count(x0 + 8, y0 + 8, x1, y0 + 91, light), (x1 - x0 - 8) * 83 * 98 / 100);
  }
  balloons.openBalloon(0, "見事な走りだ。", "このタイムなら文句はない。");
  const Frame spoken = show(12, step);
  const int x0 = static_cast<int>(balloons.aBalloon[0].x), y0 = static_cast<int>(balloons.aBalloon[0].y);
  EXPECT_GT(spoken.count(x0 + 8, y0 + 8, x0 + 420, y0 + 70, dark), 300) << "the lines over the fill";
  // Without the backdrop: the result's panel stands above the balloons' band (its top the
  // highest balloon's, balloon 2's), not in it beside them.
  back.end();
  const Frame alone = show(4, step);
  const int band = static_cast<int>(balloons.aBalloon[2].y);
  EXPECT_GT(alone.count(0, 0, kW, band, resultPanel), 300000) << "the panel above the band";
  EXPECT_EQ(alone.count(0, band, kW, kH, resultPanel), 0) << "none of the panel in the balloons' band";
  balloons.terminate();
  result.destroy();
}

// The time attack's result in the frame of the result's background (window pixels 80 to 1280 by
// 84 to 684): its panel lies inside the frame, none of it in the margins.
TEST_F(ResultScreensOnMesa, TheTimeAttackResultStandsInItsFrame) {
  cVostBackAnim back;
  back.setColorBlue();
  struct Run {
    const char* name;
    bool best;
  };
  for (const Run& run : {Run{"a best to beat", true}, Run{"no best yet", false}}) {
    SCOPED_TRACE(run.name);
    cVostResultTA result;
    result.initialize(1);
    result.start();
    // As the result's sequence does, every frame.
    const auto fill = [&result, &run] {
      result.setAsLapTime();
      for (int32_t i = 0; i < 3; ++i) {
        result.setSectionTime(i, 16233 + 1000 * i);
        if (run.best) {
          result.setSectionDiffTime(i, -120 * (i + 1));
        } else {
          result.setBlankSectionDiffTime(i);
        }
      }
      result.setBlankSectionTime(3);
      result.setBlankSectionDiffTime(3);
      result.setTotalTime(50767);
      if (run.best) {
        result.setTotalDiffTime(-720);
      } else {
        result.setBlankTotalDiffTime();
      }
      result.setRunPoint(20);
      result.setFinishBonus(30);
      result.setRecordBonus(64);
      result.setTotalPoint(999999999);
    };
    const Frame f = show(30, fill);
    dumpFrame(f, run.best ? "ta-result-best" : "ta-result-nobest");
    EXPECT_GT(f.count(80, 84, 1280, 684, resultPanel), 300000) << "the panel";
    EXPECT_EQ(f.count(0, 0, kW, 84, resultPanel) + f.count(0, 684, kW, kH, resultPanel) + f.count(0, 84, 80, 684, resultPanel) +
                  f.count(1280, 84, kW, 684, resultPanel),
              0)
        << "the panel in the frame's margins";
    result.destroy();
  }
  back.end();
}

// The story's continue under the top bar, which keeps the player's name and the countdown: the
// next rival's preview (a stage boss's, over its blurred background) after a won race and the
// advice after a lost one leave the top bar as it was, and the question asked over either shows
// its box as it does alone (nothing of the preview or the advice on it or over it).
TEST_F(ResultScreensOnMesa, TheStoryContinueLeavesTheTopBarAndTheQuestionInSight) {
  manager_->makeVostTopBar();
  cVostTopBar* bar = manager_->getTopBar();
  ASSERT_NE(bar, nullptr);
  bar->start();
  bar->setTopBar_DriverName("SAMPLE", 0);
  bar->setTopBar_DispTimeLeft();
  bar->setTopBar_TimeLeft(19);
  const auto tick = [bar] { bar->tick(); };
  // The player panel with the name and the countdown (window pixels, y from the top).
  constexpr int kBarX0 = 860, kBarY0 = 0, kBarX1 = 1340, kBarY1 = 86;
  // The question's box.
  constexpr int kBoxX0 = 230, kBoxY0 = 224, kBoxX1 = 1130, kBoxY1 = 544;
  const Frame barAlone = show(12, tick);
  ASSERT_GT(barAlone.ink(kBarX0, 22, kBarX1, 84), 20000) << "the top bar's panel";
  static const sMsgOne kFirst = {"アクセルを全開にしている時間が短いようです。", "-"};
  static const sMsgOne kSecond = {"ストレート区間は、アクセル全開で走りましょう。", "-"};
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    const auto type = won ? cVost3SelectContinueDialog::kSTORY_WIN : cVost3SelectContinueDialog::kSTORY_LOSE;
    Frame askedAlone;
    {
      cVost3SelectContinueDialog question;
      question.initialize(type);
      question.startDialog();
      question.setCursor(0);
      askedAlone = show(24, tick);
    }
    ASSERT_GT(askedAlone.ink(kBoxX0, kBoxY0, kBoxX1, kBoxY1), 250000) << "the question's box";
    // The first choice's button, lit under the cursor (the cursor's cell, 250 x 60 about
    // (-290, 30) from the middle), the two others at rest.
    EXPECT_GT(cellPixels(askedAlone, 19, 265, 324, 515, 384), 250 * 60 * 7 / 10) << "the first choice lit";
    EXPECT_GT(cellPixels(askedAlone, 5, 845, 324, 1095, 384), 250 * 60 * 7 / 10) << "the third choice at rest";
    std::unique_ptr<cVostContinue_NextRival> preview;
    std::unique_ptr<cVostContinue_Advice> advice;
    if (won) {
      preview = std::make_unique<cVostContinue_NextRival>();
      preview->initialize(0, 0, true);
    } else {
      advice = std::make_unique<cVostContinue_Advice>();
      advice->startDisp(kFirst, kSecond);
    }
    const Frame shown = show(24, tick);
    dumpFrame(shown, won ? "continue-preview" : "continue-advice");
    EXPECT_GT(shown.ink(kBarX1 - 1200, kBarY1, kBarX1, kH), 20000) << "the preview or the advice shows";
    EXPECT_EQ(differ(shown, barAlone, kBarX0, kBarY0, kBarX1, kBarY1), 0) << "the top bar is covered";
    cVost3SelectContinueDialog question;
    question.initialize(type);
    question.startDialog();
    question.setCursor(0);
    const Frame asked = show(24, tick);
    dumpFrame(asked, won ? "continue-preview-asked" : "continue-advice-asked");
    EXPECT_EQ(differ(asked, askedAlone, kBoxX0, kBoxY0, kBoxX1, kBoxY1), 0) << "the question's box shows something else";
    EXPECT_EQ(differ(asked, barAlone, kBarX0, kBarY0, kBarX1, kBarY1), 0) << "the top bar is covered";
  }
  manager_->releaseVostTopBar();
}

// The time attack's result as the player reads it, over the result's background, its figures
// written every frame as the result does: the panel over the background, and over the panel
// every label and every figure, each row of the panel carrying ink (glyphs, not the panel's
// colour) in its label's and its figure's column. The pass keeps no order among equal keys:
// the background, the panel and the texts stand in groups one above the other, or any of
// them may cover what should lie over it.
TEST_F(ResultScreensOnMesa, TheTimeAttackResultShowsEveryLabelAndFigureOverItsPanel) {
  cVostBackAnim back;
  back.setColorBlue();
  cVostResultTA result;
  result.initialize(1);
  result.start();
  const auto write = [&result] {
    result.setAsLapTime();
    for (int32_t i = 0; i < 3; ++i) result.setSectionTime(i, 16233 + 1000 * i);
    result.setBlankSectionTime(3);
    result.setTotalTime(50767);
    result.setRunPoint(20);
    result.setFinishBonus(30);
    result.setRecordBonus(64);
    result.setTotalPoint(12114);
  };
  const Frame f = show(30, write);
  dumpFrame(f, "ta-result-texts");
  // The panel's columns and rows (design units, y up from the window's middle): the labels
  // 20 in from its left, the times 80 right of them, the differences and the points further
  // right; the rows 35 apart from 12 below its top, each text hanging below its row.
  constexpr mkvelostra::ResultRect p = mkvelostra::kResultPanel;
  const float label = p.x0 + 20.0f, time = label + 80.0f, points = label + 290.0f;
  const auto row = [&](float n) { return p.y1 - 12.0f - 35.0f * n; };
  const auto ink = [&](float x0, float x1, float n) {
    const int wx0 = kW / 2 + static_cast<int>(x0), wx1 = kW / 2 + static_cast<int>(x1);
    const int wy0 = kH / 2 - static_cast<int>(row(n)), wy1 = wy0 + 30;
    return (wx1 - wx0) * (wy1 - wy0) - f.count(wx0, wy0, wx1, wy1, resultPanel);
  };
  const struct {
    const char* what;
    float x0, x1, row;
  } texts[] = {{"the title", label, label + 300.0f, 0.0f},
               {"the column label", time, time + 60.0f, 1.1f},
               {"the difference's label", time + 210.0f, time + 350.0f, 1.1f},
               {"the first row's number", label, time - 10.0f, 2.1f},
               {"the first time", time, time + 150.0f, 2.1f},
               {"the third time", time, time + 150.0f, 4.1f},
               {"the total time's label", label, time + 40.0f, 6.4f},
               {"the total time", time + 70.0f, time + 250.0f, 6.2f},
               {"the run's points' label", label, points - 20.0f, 7.6f},
               {"the run's points", points, points + 40.0f, 7.6f},
               {"the finish bonus' label", label, points - 20.0f, 8.6f},
               {"the finish bonus", points, points + 40.0f, 8.6f},
               {"the record bonus' label", label, points - 20.0f, 9.6f},
               {"the record bonus", points, points + 40.0f, 9.6f},
               {"the driver's points' label", label, points - 20.0f, 10.9f},
               {"the driver's points", label + 380.0f, label + 510.0f, 10.7f}};
  // The panel's lower part, below the texts, is the panel's colour whole.
  const int px0 = kW / 2 + static_cast<int>(p.x0) + 4, px1 = kW / 2 + static_cast<int>(p.x1) - 4;
  const int py0 = kH / 2 - static_cast<int>(p.y0) - 28, py1 = kH / 2 - static_cast<int>(p.y0) - 4;
  ASSERT_EQ(f.count(px0, py0, px1, py1, resultPanel), (px1 - px0) * (py1 - py0)) << "the panel over the background";
  for (const auto& t : texts) EXPECT_GT(ink(t.x0, t.x1, t.row), 60) << t.what;
  EXPECT_EQ(ink(time, time + 150.0f, 5.1f), 0) << "the blank fourth time";
  result.destroy();
  back.end();
}

// The rank-in banner as the result fills it every frame, of both ranks and of the in-store
// rank alone: over its box its word, the time and each rank with its name. The banner stands
// in a dialog's groups over the result: its texts above its box's group, or the pass's order
// among equal keys decides which of them the box covers.
TEST_F(ResultScreensOnMesa, TheRankInBannerShowsItsWordTheTimeAndTheRanksOverItsBox) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "both ranks" : "the in-store rank alone");
    cVostTARankIn banner;
    banner.initialize(cVostTARankIn::kBranch);
    banner.setRankType(online ? cVostTARankIn::kRANK_TYPE_ONLINE : cVostTARankIn::kRANK_TYPE_STORE);
    banner.open();
    const auto write = [&] {
      banner.setTime("0'50\"668");
      if (online) banner.setOnlineRank("5\xE4\xBD\x8D");  // "5位"
      banner.setInStoreRank("1\xE4\xBD\x8D");
    };
    const Frame f = show(30, write);
    dumpFrame(f, online ? "rank-in-both" : "rank-in-store");
    // The box's colour (a cell of the panel sheet by the banner's type), at its corner.
    constexpr mkvelostra::ResultRect b = mkvelostra::kRankInBanner;
    const uint8_t* corner = f.at(kW / 2 + static_cast<int>(b.x0) + 4, kH / 2 - static_cast<int>(b.y1) + 4);
    const std::array<uint8_t, 3> box{corner[0], corner[1], corner[2]};
    ASSERT_FALSE(f.grey(kW / 2 + static_cast<int>(b.x0) + 4, kH / 2 - static_cast<int>(b.y1) + 4)) << "the box";
    // The banner's texts (design units, y up from the window's middle): its word and the time
    // on its first line, the ranks with their names on the second (60 lower), each hanging
    // below its row.
    const float left = b.x0 + 24.0f, top = b.y1 - 18.0f, ranks = top - 60.0f;
    const auto ink = [&](float x0, float x1, float y) {
      const int wx0 = kW / 2 + static_cast<int>(x0), wx1 = kW / 2 + static_cast<int>(x1);
      const int wy0 = kH / 2 - static_cast<int>(y), wy1 = wy0 + 30;
      int n = 0;
      for (int wy = wy0; wy < wy1; ++wy) {
        for (int wx = wx0; wx < wx1; ++wx) {
          const uint8_t* q = f.at(wx, wy);
          n += std::abs(q[0] - box[0]) > 3 || std::abs(q[1] - box[1]) > 3 || std::abs(q[2] - box[2]) > 3 ? 1 : 0;
        }
      }
      return n;
    };
    EXPECT_GT(ink(left, left + 150.0f, top - 4.0f), 60) << "the banner's word";
    EXPECT_GT(ink(left + 200.0f, left + 380.0f, top), 60) << "the time";
    EXPECT_GT(ink(left + 300.0f, left + 360.0f, ranks), 60) << "the in-store rank's name";
    EXPECT_GT(ink(left + 380.0f, left + 440.0f, ranks), 60) << "the in-store rank";
    if (online) {
      EXPECT_GT(ink(left, left + 60.0f, ranks), 60) << "the nationwide rank's name";
      EXPECT_GT(ink(left + 80.0f, left + 140.0f, ranks), 60) << "the nationwide rank";
    } else {
      EXPECT_EQ(ink(left, left + 140.0f, ranks), 0) << "no nationwide rank";
    }
    banner.destroy();
  }
}

// The time attack's result with its panel in, its figures then written: the first frame they
// show in already draws their glyphs, new to the glyph cache as they are, and draws no glyph
// as a solid block. The glyphs go onto the page the cache is filling, or, when that page is
// full, onto a page the cache makes in that frame (a texture the frame's update did not yet
// upload).
bool pureBlack(const uint8_t* p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }
// Pixels that start a 6 x 6 square of pure black: no glyph's stroke or outline is that thick.
int solidBlocks(const Frame& f) {
  int n = 0;
  for (int y = 0; y + 6 <= kH; y += 2) {
    for (int x = 0; x + 6 <= kW; x += 2) {
      bool all = true;
      for (int j = 0; j < 6 && all; ++j) {
        for (int i = 0; i < 6 && all; ++i) all = pureBlack(f.at(x + i, y + j));
      }
      n += all ? 1 : 0;
    }
  }
  return n;
}

TEST_F(ResultScreensOnMesa, TheResultsFiguresShowTheirGlyphsOnTheirFirstFrame) {
  const struct {
    const char* name;
    bool pageFull;
  } cases[] = {{"on the page being filled", false}, {"on a page made in that frame", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    _sFiTFontManager* fonts = _sFiTFontManager::_pInstance;
    ASSERT_NE(fonts, nullptr);
    fonts->clearCacheAll();
    cVostResultTA result;
    result.initialize(1);
    result.start();
    result.setAsSectionTime();
    result.skip();
    const Frame before = show(4, [] {});
    EXPECT_EQ(solidBlocks(before), 0) << "the panel alone";
    if (c.pageFull) {
      // Every slot's last page full up to its last row: the next glyph starts a page.
      for (uint16_t slot = 0; slot < fonts->getSlotCount(); ++slot) {
        _sFiTFontCache* cache = fonts->isSlotSetup(slot) ? fonts->getCache(slot) : nullptr;
        if (cache == nullptr || cache->textureItemList.empty()) continue;
        _sFiTFontCache::TextureItem& last = cache->textureItemList.back();
        last.ulX = 2;
        last.ulY = last.ulBottom = cache->ulTextureSize - 8;
      }
    }
    uint32_t pages = 0;
    for (uint16_t slot = 0; slot < fonts->getSlotCount(); ++slot) pages += fonts->getCacheTextureCount(slot);
    for (int32_t i = 0; i < 3; ++i) result.setSectionTime(i, 16233 + 1111 * i);
    result.setTotalTime(50767);
    result.setRunPoint(20);
    result.setFinishBonus(30);
    result.setTotalPoint(12114);
    const Frame first = show(1, [] {});
    uint32_t now = 0;
    for (uint16_t slot = 0; slot < fonts->getSlotCount(); ++slot) now += fonts->getCacheTextureCount(slot);
    if (c.pageFull) {
      EXPECT_GT(now, pages) << "the figures' glyphs went onto a new page";
    }
    int changed = 0;
    for (size_t i = 0; i < first.rgba.size(); i += 4) changed += std::memcmp(&first.rgba[i], &before.rgba[i], 3) != 0 ? 1 : 0;
    EXPECT_GT(changed, 2000) << "the figures' glyphs are drawn on the first frame they show in";
    EXPECT_EQ(solidBlocks(first), 0) << "a glyph drawn as a solid block";
    // The next frame draws them as the first did.
    const Frame next = show(1, [] {});
    int moved = 0;
    for (size_t i = 0; i < next.rgba.size(); i += 4) moved += std::memcmp(&next.rgba[i], &first.rgba[i], 3) != 0 ? 1 : 0;
    EXPECT_LT(moved, 200) << "the first frame already showed what the next one does";
    result.destroy();
  }
}

// The rival monologue's balloon (the data tree's picture, 512 x 96, light with a dark rim) over
// the same pass: its line in the dark text colour inside the picture, not under it.
TEST_F(ResultScreensOnMesa, TheMonologueBalloonCarriesItsLineOverThePicture) {
  ASSERT_TRUE(mkdemo::writePictures("data/VELOSTRA/Resource/RAC_K_020/RAC_K_020_rival_balloon.zfo",
                                    {"balloon_l", "balloon_r"}, 512, 96, 0xFFF0F0E8u));
  cMonologueBalloon balloon;
  balloon.initialize();
  const int x0 = static_cast<int>(cMonologueBalloon::xBalloon), y0 = static_cast<int>(cMonologueBalloon::yBalloon);
  auto step = [&balloon] { balloon.draw(); };
  balloon.start("", cMonologueBalloon::kRIVALPOS_LEFT);
  const Frame empty = show(2, step);
  ASSERT_GT(empty.count(x0 + 4, y0 + 4, x0 + 500, y0 + 90, light), 496 * 86 * 9 / 10) << "the picture";
  EXPECT_EQ(empty.count(x0 + 4, y0 + 4, x0 + 500, y0 + 90, dark), 0);
  EXPECT_EQ(empty.ink(x0 - 20, y0, x0 - 1, y0 + 96), 0) << "nothing left of it";
  balloon.start("KEEP UP", cMonologueBalloon::kRIVALPOS_RIGHT);
  const Frame line = show(2, step);
  EXPECT_GT(line.count(x0 + 4, y0 + 4, x0 + 300, y0 + 60, dark), 100) << "the line over the picture";
  EXPECT_EQ(line.count(x0 + 4, y0 + 64, x0 + 500, y0 + 90, dark), 0) << "one line, near the top";
  balloon.end();
  EXPECT_EQ(show(2, step).count(x0 + 4, y0 + 4, x0 + 500, y0 + 90, light), 0) << "ended: nothing drawn";
  balloon.terminate();
}

}  // namespace
}  // namespace resultscreens_test
