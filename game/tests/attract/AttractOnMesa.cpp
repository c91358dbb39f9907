// What the player sees of the attract's screens, drawn by the 2D layer on the tests' Mesa
// under Xvfb in a window of the screen's size and read back: a logo's panel, the logos' and the
// title's lines, the time-attack board with its title, rows and frame, an attract pass's first
// screens, a replay's closing black cover and the staff roll's band.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/app/AppModules.h"
#include "game/app/Timer.h"
#include "game/app/Sequence.h"
#include "engine/font/fit/zirn_fit_font.h"
#include "game/attract/EndingPlayer.h"
#include "game/attract/SeqAdvertise.h"
#include "game/attract/SeqGameTitle.h"
#include "game/screens2d/VostPack.h"
#include "game/attract/SeqReplayBase.h"
#include "game/util/Primitive.h"
#include "game/attract/SeqLogo.h"
#include "game/attract/SeqTARanking.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostPath.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/util/System.h"

namespace attract_test {
namespace {

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr uint8_t kGrey = 0x80;
using Pixel = std::array<uint8_t, 3>;

class AttractOnMesa : public vostlayer_test::VostScreenFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    withFonts_ = true;
    up_ = true;
    VostScreenFixture::SetUp();
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kGrey, kGrey, kGrey));
    pass->setEnableClearColor(true);
    if (_sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER); back != nullptr) {
      back->setEnableClearColor(false);
    }
    cSystem::_pInstance = &system_;
  }
  void TearDown() override {
    sequences_.reset();
    cSystem::_pInstance = nullptr;
    if (up_) VostScreenFixture::TearDown();
  }
  // Frames of the tree and then the layer (which opens the packet lists afresh), then the
  // picture.
  std::vector<uint8_t> show(int frames, int32_t ms = 17) {
    for (int i = 0; i < frames; ++i) {
      renderer_test::LoadingServices::frame();
      if (sequences_ != nullptr) sequences_->routine(false);
      frame(ms);
      _sScene::execute();
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  static Pixel at(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(kH / 2 + y) * kW + kW / 2 + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels of the design box that are not the colour.
  static int notOf(const std::vector<uint8_t>& rgba, Pixel colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += at(rgba, x, y) != colour ? 1 : 0;
    }
    return n;
  }
  // Pixels of the design box that are near white (the logo lines' colour, far from the
  // panel's).
  static int whiteIn(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Pixel p = at(rgba, x, y);
        n += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
      }
    }
    return n;
  }
  // One frame of the layer with the caller's drawing queued after it, read back.
  template <class Draw>
  std::vector<uint8_t> frameWith(Draw&& draw) {
    renderer_test::LoadingServices::frame();
    // The layer's frame with the caller's drawing before the layer's draw, which hands the
    // frame's glyphs of the outline-text layer to the scene.
    advance(17);
    manager_->ServerPostExec();
    manager_->update();
    for (auto& m : managers_) m->beginPacketList();
    _sPrimitive::reset();
    manager_->begin();
    draw();
    manager_->draw();
    manager_->end();
    _sScene::execute();
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  static void dumpPpm(const char* path, const std::vector<uint8_t>& rgba) {
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return;
    std::fprintf(f, "P6 %d %d 255\n", kW, kH);
    for (int y = kH - 1; y >= 0; --y) {
      for (int x = 0; x < kW; ++x) std::fwrite(&rgba[(static_cast<size_t>(y) * kW + x) * 4], 1, 3, f);
    }
    std::fclose(f);
  }
  bool up_ = false;
  cSystem system_;
  cAppModules modules_;
  std::unique_ptr<cSequenceManager> sequences_;
};

TEST_F(AttractOnMesa, ALogoShowsItsPanelUntilItsTimeIsUp) {
  sequences_ = std::make_unique<cSequenceManager>(&modules_);
  auto* logo = new seqLogo(VOST_GAMEPATH("A130_traffic_rule_m_R8A"), 3, 400, 1.0f);
  ASSERT_GE(sequences_->regist(logo, -1, false), 0);
  const std::vector<uint8_t> shown = show(12);
  ASSERT_NE(logo->getScreen(), nullptr);
  EXPECT_NE(at(shown, 0, 0), (Pixel{kGrey, kGrey, kGrey})) << "the notice's panel in the centre";
  EXPECT_GT(notOf(shown, {kGrey, kGrey, kGrey}, -400, -200, 400, 200), 400 * 200) << "most of the panel drawn";
  EXPECT_EQ(at(shown, -600, 350), (Pixel{kGrey, kGrey, kGrey})) << "outside the panel";
  const std::vector<uint8_t> after = show(30);
  EXPECT_EQ(notOf(after, {kGrey, kGrey, kGrey}, -400, -200, 400, 200), 0) << "gone with the logo";
}

TEST_F(AttractOnMesa, LogosAndTheTitleShowTheirLinesOfTheSharedTextTable) {
  struct Case {
    const char* screen;  // null: the title sequence
    int lines;
  };
  const Case cases[] = {
      {"A015_ostravLogo_l", 1}, {"A110_logo_criware_m_R8", 1}, {"A120_font_copyrights_m_R8A", 4},
      {"A130_traffic_rule_m_R8A", 3}, {nullptr, 2},
  };
  for (const Case& c : cases) {
    sequences_ = std::make_unique<cSequenceManager>(&modules_);
    cSequence* seq = c.screen != nullptr ? static_cast<cSequence*>(new seqLogo(VOST_GAMEPATH(c.screen), 3, 4000, 1.0f))
                                         : new seqGameTitle();
    ASSERT_GE(sequences_->regist(seq, -1, false), 0);
    const std::vector<uint8_t> shown = show(20);
    const char* name = c.screen != nullptr ? c.screen : "the title";
    // The lines stand 60 design units apart from 104 above the centre down, centred.
    for (int i = 0; i < c.lines; ++i) {
      const int y = 104 - 60 * i;
      EXPECT_GT(whiteIn(shown, -60, y - 12, 60, y + 12), 40) << name << " line " << i;
    }
    EXPECT_EQ(whiteIn(shown, -400, 104 - 60 * c.lines - 12, 400, 104 - 60 * c.lines + 12), 0)
        << name << ": nothing under its last line";
    sequences_.reset();
  }
}

TEST_F(AttractOnMesa, TheRankingBoardShowsItsTitleRowsAndFrame) {
  sequences_ = std::make_unique<cSequenceManager>(&modules_);
  ASSERT_GE(sequences_->regist(new seqTARanking(), -1, false), 0);
  std::vector<uint8_t> shown;
  for (int i = 0; i < 6; ++i) shown = show(10);
  const Pixel black{0, 0, 0};
  EXPECT_GT(notOf(shown, black, -500, 260, 500, 340), 1000) << "the title";
  EXPECT_GT(notOf(shown, black, -500, -200, 500, 200), 100000) << "the board with its rows";
}

TEST_F(AttractOnMesa, APassOpensWithTheMakerLogoAndGoesOnToTheServiceLogo) {
  cVostPackManager::initialize();
  cSequenceManager::_pInstance = nullptr;
  sequences_ = std::make_unique<cSequenceManager>(&modules_);
  cSequenceManager::_pInstance = sequences_.get();
  seqAdvertise::g_showOstravLogo = false;
  auto* pass = new seqAdvertise();
  ASSERT_GE(sequences_->regist(pass, -1, false), 0);
  const Pixel grey{kGrey, kGrey, kGrey};
  std::vector<uint8_t> shown = show(30);
  EXPECT_EQ(pass->slPhase, seqAdvertise::kPHASE_MAKER_LOGO);
  if (const char* dump = std::getenv("VANTOR_ATTRACT_DUMP_LOGO")) dumpPpm(dump, shown);
  // The maker logo's panel stands above the centre, the version and notice windows with it,
  // the board ids' word "BOARD ID" under the panel's left edge.
  EXPECT_EQ(notOf(shown, grey, -190, 180, 190, 280), 380 * 100) << "the maker logo";
  EXPECT_GT(notOf(shown, grey, -300, 125, -190, 155), 0) << "the board ids' word";
  EXPECT_EQ(notOf(shown, grey, -400, -150, 400, 120), 0) << "nothing in the middle yet";
  const Pixel makerLogo = at(shown, 0, 230);
  // Offline the maker logo holds a little over 6.25 s, then the service logo's panel comes.
  int32_t elapsed = 30 * 17;
  while (pass->slPhase == seqAdvertise::kPHASE_MAKER_LOGO && elapsed < 10000) {
    shown = show(1, 100);
    elapsed += 100;
  }
  EXPECT_EQ(pass->slPhase, seqAdvertise::kPHASE_SERVICE_LOGO);
  EXPECT_GE(elapsed, 6250);
  if (const char* dump = std::getenv("VANTOR_ATTRACT_DUMP")) dumpPpm(dump, show(1));
  shown = show(12);
  EXPECT_GT(notOf(shown, grey, -400, -200, 400, 200), 400 * 200) << "the service logo's panel";
  EXPECT_GT(whiteIn(shown, -60, 92, 60, 116), 40) << "with its line";
  EXPECT_NE(at(shown, 0, 230), makerLogo) << "the maker logo has gone";
  sequences_.reset();
  cSequenceManager::_pInstance = nullptr;
  cVostPackManager::destroy();
}

TEST_F(AttractOnMesa, AReplaysFadeOutCoversTheScreenInBlack) {
  cPrimitive::initialize();
  seqReplayBase::cFadeOutTask fade(1000);
  const Pixel grey{kGrey, kGrey, kGrey};
  struct Step {
    int32_t at;  // game time of the tick
    Pixel centre;
    const char* what;
  };
  // Ticks at 0 and 16 start the ramp; 516 is half way, 1016 black.
  const Step steps[] = {{0, grey, "the first tick: clear"}, {16, grey, "the ramp starts"},
                        {516, Pixel{64, 64, 64}, "half way"}, {1016, Pixel{0, 0, 0}, "black"},
                        {5000, Pixel{0, 0, 0}, "and it stays black"}};
  for (const Step& s : steps) {
    cTimer::_bIsPaused = true;
    cTimer::_nPauseTime = s.at;
    fade.onTick();
    const std::vector<uint8_t> rgba = frameWith([&] { fade.onDraw(); });
    const Pixel got = at(rgba, 0, 0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], s.centre[c], 2) << s.what;
    EXPECT_EQ(at(rgba, -670, 370), at(rgba, 0, 0)) << s.what << ": the whole screen";
  }
  cTimer::_bIsPaused = false;
  cPrimitive::terminate();
}

TEST_F(AttractOnMesa, TheStaffRollDrawsOnlyTheLinesInsideItsBand) {
  auto player = std::make_unique<cEndingPlayer>();
  player->initialize();
  for (int i = 0; i < cEndingPlayer::kTitleTicks; ++i) player->tick();
  const Pixel grey{kGrey, kGrey, kGrey};
  auto shownAfter = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) player->tick();
    return frameWith([&] { player->draw(); });
  };
  // The first line enters the band (y above -370) on its 43rd roll tick.
  std::vector<uint8_t> rgba = shownAfter(40);
  EXPECT_EQ(notOf(rgba, grey, -680, -384, 680, 384), 0) << "no line inside the band yet";
  rgba = shownAfter(400);
  EXPECT_GT(notOf(rgba, grey, -680, -384, 680, 384), 500) << "the first sections scroll through";
  int visible = 0;
  for (const cEndingText& l : player->lines) visible += l.isVisible() ? 1 : 0;
  EXPECT_GT(visible, 10);
  EXPECT_LT(visible, 60) << "most lines are outside the band";
  rgba = shownAfter(5800);
  EXPECT_EQ(notOf(rgba, grey, -680, -384, 680, 384), 0) << "every line has left";
}

}  // namespace
}  // namespace attract_test
