// The start menu driven frame by frame: the one-time tune-shop notice, the menu's cursor and
// decisions, the no-car notice and the player team's panel texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/tests/FlowLogCapture.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/playerdata/CardIF.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/sequence/menu/SeqStartMenu.h"
#include "game/tests/sequence/menu/MenuFixture.h"
#include "platform/tests/TempDir.h"

namespace menu_test {
namespace {

class StartMenu : public MenuFixture {
protected:
  void SetUp() override {
    MenuFixture::SetUp();
    if (HasFatalFailure()) return;
    player().garage.count = 1;
  }
  seqStartMenu* seq() const { return as<seqStartMenu>(); }
  // To the menu, past its half-second guard.
  void toMenu() {
    run(new seqStartMenu(&cardJob_));
    ASSERT_TRUE(untilPhase(seqStartMenu::kPHASE_MENU));
    wait(600);
  }
};

TEST_F(StartMenu, TheShopNoticeShowsOnceThenTheNextPlayGoesStraightToTheMenu) {
  player().shopExecDisparity = 2;
  player().prevShopExecMode = seqStartMenu::kShopNoticeNotShown;
  player().driverClass.classIndex = 3;
  run(new seqStartMenu(&cardJob_));
  ASSERT_TRUE(untilPhase(seqStartMenu::kPHASE_SHOP_NOTICE));
  frame();
  EXPECT_TRUE(dialog()->isStart());
  frame(cUi::kBTN_START);
  EXPECT_EQ(seq()->slPhase, seqStartMenu::kPHASE_SHOP_NOTICE) << "START is ignored for the first second";
  wait(1000);
  frame(cUi::kBTN_START);
  ASSERT_TRUE(untilPhase(seqStartMenu::kPHASE_MENU));
  EXPECT_EQ(player().prevShopExecMode, 0);
  EXPECT_EQ(book().getShopEnableCount(), 1u);
  run(new seqStartMenu(&cardJob_));
  ASSERT_TRUE(untilPhase(seqStartMenu::kPHASE_MENU));
  EXPECT_FALSE(seen(seqStartMenu::kPHASE_SHOP_NOTICE));
}

// The flow log's "input StartMenu" is the frame the menu starts taking buttons, which a driver
// of the whole game waits for before it moves the cursor: a Down of an earlier frame (the load,
// the tune-shop notice) is lost, the one of the line's own frame moves the cursor. The line
// comes once.
TEST_F(StartMenu, TheMenuLogsTheFrameItStartsTakingButtons) {
  const vantortest::FlowLogCapture flow("start-menu-flow-");
  ASSERT_TRUE(flow.made());
  const auto lines = [&] { return flow.lines(); };
  const auto takesButtons = [&] { return flow.has("input StartMenu"); };
  player().shopExecDisparity = 2;
  player().prevShopExecMode = seqStartMenu::kShopNoticeNotShown;
  run(new seqStartMenu(&cardJob_));
  // The load waits on the workers: frames with a millisecond of real time each, bounded by
  // the fixture's wall-clock bound.
  const auto deadline = std::chrono::steady_clock::now() + kWorkerBound;
  while (seq() != nullptr && !takesButtons() && std::chrono::steady_clock::now() < deadline) {
    if (seq()->pSelector != nullptr) {
      EXPECT_EQ(seq()->pSelector->getCursor(), 0) << "a Down before the line was taken";
    }
    frame(cUi::kBTN_DOWN2);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(takesButtons()) << "no input line";
  ASSERT_NE(seq(), nullptr);
  EXPECT_TRUE(seen(seqStartMenu::kPHASE_SHOP_NOTICE));
  EXPECT_EQ(seq()->slPhase, seqStartMenu::kPHASE_MENU);
  EXPECT_EQ(seq()->pSelector->getCursor(), 1) << "the line's own frame took its Down";
  frame(cUi::kBTN_START);
  EXPECT_EQ(untilEnd(), seqStartMenu::kRESULT_GARAGE);
  EXPECT_EQ(lines(), (std::vector<std::string>{"regist StartMenu", "input StartMenu", "end StartMenu 1"}));
}

struct MoveCase {
  const char* name;
  std::vector<uint32_t> moves;
  int32_t result;
};

class StartMenuMoves : public StartMenu, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StartMenuMoves, TheCursorWrapsAndTheDecisionIsTheResult) {
  const MoveCase& c = GetParam();
  toMenu();
  for (uint32_t m : c.moves) frame(m);
  frame(cUi::kBTN_START);
  EXPECT_EQ(untilEnd(), c.result) << c.name;
  EXPECT_EQ(book().getStartMenuSelect(c.result), 1u);
  EXPECT_EQ(sound_.count("cursol_move"), static_cast<int>(c.moves.size()));
  EXPECT_EQ(sound_.count("kettei_norm"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cursor, StartMenuMoves,
                         ::testing::Values(MoveCase{"up from game start wraps", {cUi::kBTN_UP2}, seqStartMenu::kRESULT_CARD},
                                           MoveCase{"down to the garage", {cUi::kBTN_DOWN2}, seqStartMenu::kRESULT_GARAGE},
                                           MoveCase{"down past the end wraps",
                                                    {cUi::kBTN_DOWN2, cUi::kBTN_DOWN2, cUi::kBTN_DOWN2},
                                                    seqStartMenu::kRESULT_GAME}));

// The card unit's service is gone (killed) as the menu starts: its penalty write is never
// answered, ends with card error 423 once the service has not polled for the allowed polls,
// and the menu gives way to that card error, which calls the staff: the screen stays, the
// countdown gone, whatever is pressed.
TEST_F(StartMenu, ACardUnitThatStoppedAnsweringShowsItsCardErrorAndTheMenuStays) {
  const vantortest::FlowLogCapture flow("start-menu-unit-");
  ASSERT_TRUE(flow.made());
  loadCard(makeCard(0x53000101));
  card_->_silent_poll_limit = 100;
  service_->vanish();
  run(new seqStartMenu(&cardJob_));
  ASSERT_TRUE(untilPhase(seqStartMenu::kPHASE_UNIT_ERROR)) << "phase " << (seq() != nullptr ? seq()->slPhase : -1);
  frame();
  ASSERT_NE(seq()->pErrorDialog, nullptr);
  EXPECT_EQ(seq()->pErrorDialog->slCode, 423);
  EXPECT_STREQ(seq()->pErrorDialog->apText[0], "ユニットエラー ");
  EXPECT_STREQ(seq()->pErrorDialog->apText[1], "カードリーダライタからの応答がありません。 ");
  EXPECT_EQ(static_cast<uint32_t>(seq()->jobPenalty.slResult), 0x7FFF0008u);
  EXPECT_EQ(sound_.count("miss"), 1);
  EXPECT_TRUE(flow.has("card error 423 StartMenu")) << "the flow log names the card error shown";
  for (int i = 0; i < 200; ++i) frame(i % 2 == 0 ? cUi::kBTN_START : cUi::kBTN_DOWN2);
  ASSERT_NE(seq(), nullptr) << "the screen is not left";
  EXPECT_EQ(seq()->slPhase, seqStartMenu::kPHASE_UNIT_ERROR);
  EXPECT_EQ(sound_.count("kettei_norm"), 0) << "nothing chosen";
}

TEST_F(StartMenu, ADecisionInTheTickOfAMoveIsIgnored) {
  toMenu();
  frame(cUi::kBTN_DOWN2 | cUi::kBTN_START);
  ASSERT_NE(seq(), nullptr);
  EXPECT_EQ(seq()->slPhase, seqStartMenu::kPHASE_MENU);
  EXPECT_EQ(seq()->pSelector->getCursor(), 1);
  frame(cUi::kBTN_ACCEL);
  EXPECT_EQ(untilEnd(), seqStartMenu::kRESULT_GARAGE);
}

TEST_F(StartMenu, TheCountdownTakesTheItemUnderTheCursor) {
  toMenu();
  frame(cUi::kBTN_DOWN2);
  wait(21000);
  EXPECT_EQ(untilEnd(), seqStartMenu::kRESULT_GARAGE);
  EXPECT_EQ(sound_.count("time_aleat_light"), seqStartMenu::kWarnSeconds);
}

TEST_F(StartMenu, APlayerWithoutCarIsSentBackToTheCarSelect) {
  player().garage.count = 0;
  run(new seqStartMenu(&cardJob_));
  ASSERT_TRUE(untilPhase(seqStartMenu::kPHASE_NO_CAR));
  wait(2900);
  ASSERT_NE(current(), nullptr) << "the notice stays 3 seconds";
  EXPECT_EQ(untilEnd(), seqStartMenu::kRESULT_CHOOSE_CAR);
  EXPECT_FALSE(seen(seqStartMenu::kPHASE_MENU));
}

struct TeamCase {
  const char* name;
  bool member;
  int32_t teamId;
  const char16_t* leader;
  const char16_t* rank;
};

class StartMenuTeam : public StartMenu, public ::testing::WithParamInterface<TeamCase> {};

TEST_P(StartMenuTeam, ThePanelShowsTheTeamOrDashes) {
  const TeamCase& c = GetParam();
  player().drvFlags = c.member ? seqStartMenu::kTeamMemberFlag : 0u;
  player().teamID = c.teamId;
  player().setTeamName("TEAM");
  std::strcpy(player().teamLeaderName, "BOSS");
  player().teamFlag = 3 | (12 << 8);
  toMenu();
  const cVostEffect& panel = *seq()->pPlayerPanel;
  EXPECT_EQ(textOf(panel, 9), c.member ? u"TEAM" : u"") << c.name;
  EXPECT_EQ(textOf(panel, 10), c.leader) << c.name;
  if (c.rank != nullptr) {
    EXPECT_EQ(textOf(panel, 11), c.rank) << c.name;
  } else {
    EXPECT_NE(textOf(panel, 11), u"--") << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Teams, StartMenuTeam,
                         ::testing::Values(TeamCase{"member", true, 77, u"BOSS", nullptr},
                                           TeamCase{"member without team id", true, -1, u"--", u"--"},
                                           TeamCase{"no team", false, 77, u"--", u"--"}));

TEST_F(StartMenu, ThePanelShowsPointsAndPlaysLeft) {
  player().drvPoint = 12345;
  toMenu();
  const cVostEffect& panel = *seq()->pPlayerPanel;
  EXPECT_EQ(textOf(panel, 5), u"12,345pts.");
  const std::u16string plays = textOf(panel, 7);
  EXPECT_NE(plays.find(u"プレイ"), std::u16string::npos);
}


// What the player sees of the menu on the tests' Mesa: from its first frame the button under
// the cursor is lit and the caption under the buttons names what it does, as after any move.
// The buttons stand 420 apart about x 0 at y -150 (design units, y up); the lit one shows
// another cell right of its label; the caption stands between y -250 and -210.
class StartMenuOnMesa : public StartMenu {
protected:
  static constexpr int kW = 1360;
  static constexpr int kH = 768;
  using Pixel = std::array<uint8_t, 3>;
  using Frame = gametest::DesignFrame;
  static float buttonX(int button) { return 420.0f * static_cast<float>(button - 1); }
  static constexpr float kButtonY = -150.0f;

  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    withFonts_ = true;
    up_ = true;
    StartMenu::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(gametest::greyGroundUnderThe2DLayer(0x80));
  }
  void TearDown() override {
    if (up_) StartMenu::TearDown();
  }
  // The frames drawn so far, rendered and read back.
  static Frame shown() {
    _sScene::execute();
    return gametest::readFrame(kW, kH);
  }
  // Whether the button's cell right of its label is another than the other buttons'.
  static bool lit(const Frame& f, int button) {
    const Pixel p = f.at(buttonX(button) + 170.0f, kButtonY);
    for (int other = 0; other < 3; ++other) {
      if (other != button && f.at(buttonX(other) + 170.0f, kButtonY) == p) return false;
    }
    return true;
  }
  bool up_ = false;
};

TEST_F(StartMenuOnMesa, TheFirstFrameLightsTheCursorsButtonAndShowsItsCaption) {
  player().shopExecDisparity = 0;  // no tune-shop notice: the menu is the first screen
  run(new seqStartMenu(&cardJob_));
  ASSERT_TRUE(untilPhase(seqStartMenu::kPHASE_MENU));
  // The menu's first frames, each drawn as the program draws it; no button pressed.
  const auto frames = [&](int n, uint32_t pressed) {
    for (int i = 0; i < n; ++i) {
      frame(i == 0 ? pressed : 0u);
      _sScene::execute();
    }
    return shown();
  };
  const Frame first = frames(6, 0);
  ASSERT_EQ(seq()->pSelector->getCursor(), 0);
  EXPECT_TRUE(lit(first, 0)) << "the button under the cursor is lit";
  EXPECT_FALSE(lit(first, 1));
  // Down and up again: the cursor back where it was, shown as a move shows it.
  const Frame down = frames(6, cUi::kBTN_DOWN2);
  EXPECT_TRUE(lit(down, 1)) << "the move lights the next button";
  const Frame back = frames(6, cUi::kBTN_UP2);
  ASSERT_EQ(seq()->pSelector->getCursor(), 0);
  EXPECT_TRUE(lit(back, 0));
  EXPECT_EQ(first.diff(back, -640.0f, -260.0f, 640.0f, -100.0f), 0)
      << "the first frame's buttons and caption are those of the cursor on the first button";
  EXPECT_GT(down.diff(back, -390.0f, -250.0f, 390.0f, -210.0f), 100) << "each button has its own caption";
}

}  // namespace
}  // namespace menu_test
