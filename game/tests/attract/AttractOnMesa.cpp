// What the player sees of the attract's screens, drawn by the 2D layer on the tests' Mesa
// under Xvfb in a window of the screen's size and read back: a logo's panel, the title, and the
// time-attack board with its title, rows and frame.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/app/AppModules.h"
#include "game/app/Sequence.h"
#include "game/attract/SeqGameTitle.h"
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
  std::vector<uint8_t> show(int frames) {
    for (int i = 0; i < frames; ++i) {
      renderer_test::LoadingServices::frame();
      if (sequences_ != nullptr) sequences_->routine(false);
      frame(17);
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

TEST_F(AttractOnMesa, TheRankingBoardShowsItsTitleRowsAndFrame) {
  sequences_ = std::make_unique<cSequenceManager>(&modules_);
  ASSERT_GE(sequences_->regist(new seqTARanking(), -1, false), 0);
  std::vector<uint8_t> shown;
  for (int i = 0; i < 6; ++i) shown = show(10);
  const Pixel black{0, 0, 0};
  EXPECT_GT(notOf(shown, black, -500, 260, 500, 340), 1000) << "the title";
  EXPECT_GT(notOf(shown, black, -500, -200, 500, 200), 100000) << "the board with its rows";
}

}  // namespace
}  // namespace attract_test
