// What the developer sees of the rival challenge test on the tests' Mesa under Xvfb: read back
// from the frame, the opened panel covers a large part of the screen the choice showed, its
// lines' panel shows its own cell of the panel sheet across its whole box, and its challenger's
// picture shows over the menu background.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/devtests/SeqRivalChallengeTest.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/tests/battle/BattleFixture.h"
#include "tools/mkgamedata/GameTables.h"

namespace {

constexpr int kW = 1360;
constexpr int kH = 768;

class RivalChallengeTestOnMesa : public battle_test::BattleFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    up_ = true;
    BattleFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(mkgamedata::writeGameTables("data"));
    courses_ = std::make_unique<vostlayer_test::CourseTable>();
    rivals_.reset(cRivalDB_Dynamic::create());
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0x80, 0x80, 0x80));
    pass->setEnableClearColor(true);
    _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    ASSERT_NE(back, nullptr);
    back->setEnableClearColor(false);
    seqRivalChallengeTest::_pszSettingPath = "data/GAME/RIVAL_CHALLENGE.ini";
  }
  void TearDown() override {
    if (!up_) return;
    seqs_.reset();
    seqRivalChallengeTest::_pszSettingPath = seqRivalChallengeTest::kSettingPath;
    rivals_.reset();
    courses_.reset();
    BattleFixture::TearDown();
  }
  std::vector<uint32_t> frame() {
    for (auto& m : managers_) m->beginPacketList();
    _sPrimitive::reset();
    manager_->begin();
    manager_->draw();
    manager_->end();
    // As the game's 2D pass does (cRenderPass::setEnableKeepOrder): packets of one sort group
    // are drawn in the order the screens entered them. Left to the plain manager's quick sort,
    // equal keys come out in an order of its own, which put the menu background's animation
    // (a 1200 x 600 quad the test's own background starts) over the panel's picture.
    if (_sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D)) {
      cRenderPass::convKeyToKeepOrder(pass->getPacketList(), pass->getPacketNumber());
    }
    _sScene::execute();
    std::vector<uint32_t> rgba(static_cast<size_t>(kW) * kH);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
  bool up_ = false;
  std::unique_ptr<vostlayer_test::CourseTable> courses_;
  std::unique_ptr<cRivalDB_Dynamic> rivals_;
};

TEST_F(RivalChallengeTestOnMesa, TheOpenedPanelCoversTheChoiceScreen) {
  seqRivalChallengeTest* s = start(new seqRivalChallengeTest());
  for (int i = 0; i < 5; ++i) frame1();
  frame();  // a fresh layer's first read-back is not yet the scene
  const std::vector<uint32_t> choice = frame();
  frame1(cUi::kBTN_START);
  for (int i = 0; i < 400 && current() != nullptr && s->slPhase != seqRivalChallengeTest::kPHASE_SHOW_CARD; ++i) frame1();
  ASSERT_EQ(s->slPhase, seqRivalChallengeTest::kPHASE_SHOW_CARD);
  for (int i = 0; i < 50; ++i) frame1();  // the panel's opening motion
  const std::vector<uint32_t> card = frame();
  size_t changed = 0;
  for (size_t i = 0; i < card.size(); ++i) {
    if (card[i] != choice[i]) ++changed;
  }
  EXPECT_GT(changed, card.size() / 10) << "the panel is drawn over a tenth of the screen or more";
  // The lines' panel, 900 x 200 about (0, -150), shows its one cell of the panel sheet across
  // the whole box (RGB only: the alpha the pass leaves is not what the player sees).
  const auto at = [](const std::vector<uint32_t>& f, int x, int y) { return f[static_cast<size_t>(kH / 2 + y) * kW + kW / 2 + x] & 0xFFFFFFu; };
  const uint32_t panel = at(card, 0, -150);
  EXPECT_NE(panel, 0x808080u);
  EXPECT_NE(panel, at(choice, 0, -150)) << "the panel stands where the choice showed something else";
  for (const auto& [x, y] : {std::pair{-440, -240}, std::pair{440, -60}, std::pair{-440, -60}, std::pair{440, -240}}) {
    EXPECT_EQ(at(card, x, y), panel) << "one cell to the box's corner at " << x << ", " << y;
  }
  // The challenger's picture, 160 units square about (-350, 60): the data tree's stand-in shows
  // white digits on its cell, with nothing of the background over them.
  int white = 0;
  for (int y = -20; y < 140; ++y) {
    for (int x = -430; x < -270; ++x) white += at(card, x, y) == 0xFFFFFFu ? 1 : 0;
  }
  EXPECT_GT(white, 100) << "the challenger's picture is covered or missing";
}

}  // namespace
