// What the player sees of the card sequences' screens, on the tests' Mesa under Xvfb: the eject
// screen's card picture and the URL/QR panel draw their authored quads into the 2D pass (scene
// manager 3); hidden, they draw nothing. The eject screen's and the progress bar's words.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/VostProgressBar.h"
#include "game/sequence/VostURLQR.h"
#include "game/sequence/aftergame/SeqUserExit.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/tests/sequence/EntryFixture.h"
#include "game/tests/sequence/EntryFlowFixture.h"
#include "game/util/System.h"

namespace vostlayer_test {
namespace {

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr uint8_t kGrey = 0x80;

using Pixel = std::array<uint8_t, 3>;

struct Frame {
  std::vector<uint8_t> rgba;
  Pixel at(float x, float y) const {
    const int px = kW / 2 + static_cast<int>(x);
    const int py = kH / 2 + static_cast<int>(y);
    const uint8_t* p = &rgba[(static_cast<size_t>(py) * kW + px) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels of the design box [x0, x1) x [y0, y1) that are not of the colour.
  int unlike(const Pixel& colour, float x0, float y0, float x1, float y1) const {
    int n = 0;
    for (float y = y0; y < y1; y += 1.0f) {
      for (float x = x0; x < x1; x += 1.0f) n += at(x, y) != colour ? 1 : 0;
    }
    return n;
  }
  // Pixels of the box that are of the colour.
  int like(const Pixel& colour, float x0, float y0, float x1, float y1) const {
    return static_cast<int>((x1 - x0) * (y1 - y0)) - unlike(colour, x0, y0, x1, y1);
  }
};

// The colour of cell n of the screens' panel sheet (the numbered cells, velmCellColour).
Pixel cellColour(uint32_t n) { return {uint8_t(40 + (n % 5) * 50), uint8_t(40 + (n / 5) * 50), uint8_t(200 - n * 8)}; }

class CardScreensOnMesa : public VostScreenFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    up_ = true;
    VostScreenFixture::SetUp();
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kGrey, kGrey, kGrey));
    pass->setEnableClearColor(true);
    _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    ASSERT_NE(back, nullptr);
    back->setEnableClearColor(false);
    cSystem::_pInstance = &system_;
  }
  void TearDown() override {
    cSystem::_pInstance = nullptr;
    if (up_) VostScreenFixture::TearDown();
  }
  Frame show(int frames = 14) {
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
  bool up_ = false;
  cSystem system_;
};

TEST_F(CardScreensOnMesa, TheEjectScreenDrawsTheCardAndTheUrlPanelItsPicture) {
  const Pixel grey{kGrey, kGrey, kGrey};
  const Pixel black{0, 0, 0};
  cVostCardEject* eject = nullptr;
  cVostCardEject::replace(eject);
  cVostURLQR panel;
  panel.create();
  const Frame hidden = show();
  EXPECT_EQ(hidden.at(0.0f, 40.0f), grey) << "a hidden eject screen draws nothing";
  EXPECT_EQ(hidden.at(480.0f, 0.0f), grey) << "a hidden URL/QR panel draws nothing";

  // The card stands at (0, 40), 320 x 200, its cell of the panel sheet over the whole of it
  // (the black texture is the card's picture only before a count is chosen). Points near its
  // corners and just outside its edges.
  const float inside[][2] = {{0.0f, 40.0f}, {-150.0f, 130.0f}, {150.0f, -50.0f}};
  const float outside[][2] = {{0.0f, 150.0f}, {-170.0f, 40.0f}, {0.0f, -70.0f}};
  eject->startEject(cVostCardEject::kNoCountShown);
  panel.show();
  const Frame shown = show();
  const Pixel card = shown.at(0.0f, 40.0f);
  EXPECT_NE(card, grey) << "the card picture";
  EXPECT_NE(card, black);
  for (const auto& p : inside) EXPECT_EQ(shown.at(p[0], p[1]), card) << "one cell over the whole card at " << p[0] << ", " << p[1];
  for (const auto& p : outside) EXPECT_EQ(shown.at(p[0], p[1]), grey) << "outside the card at " << p[0] << ", " << p[1];
  EXPECT_NE(shown.at(480.0f, 0.0f), grey) << "the URL/QR panel";
  EXPECT_EQ(shown.at(480.0f, 0.0f), shown.at(590.0f, 110.0f)) << "the panel shows its one cell";
  EXPECT_EQ(shown.at(-400.0f, -300.0f), grey) << "nothing elsewhere";

  cVostCardEject::release(eject);
}

// The eject screen's words, drawn with the 2D layer's faces: under the card the line asking to
// take it, and by the count the sequence gives the plays-left figure with its label, or the
// last-play mark; the progress bar's line over its bar, closing with it.
class CardScreenTextsOnMesa : public CardScreensOnMesa {
protected:
  void SetUp() override {
    withFonts_ = true;
    CardScreensOnMesa::SetUp();
  }
};

struct EjectWords {
  int32_t count;
  bool label;  // the plays-left figure and its label
  bool last;   // the last-play mark
};

class EjectWordsOnMesa : public CardScreenTextsOnMesa, public ::testing::WithParamInterface<EjectWords> {};

TEST_P(EjectWordsOnMesa, TheEjectScreenAsksToTakeTheCardAndNamesThePlaysLeft) {
  const EjectWords& c = GetParam();
  const Pixel grey{kGrey, kGrey, kGrey};
  cVostCardEject* eject = nullptr;
  cVostCardEject::replace(eject);
  eject->startEject(c.count);
  const Frame out = show(20);
  // The line below the card (the card spans y -60 to 140).
  EXPECT_GT(out.unlike(grey, -170.0f, -120.0f, 170.0f, -88.0f), 200) << "the line asking to take the card";
  // The label left of the figure, whose cell stands at (120, -150); the mark below them.
  const int label = out.unlike(grey, -130.0f, -164.0f, 72.0f, -136.0f);
  const int figure = out.unlike(grey, 96.0f, -174.0f, 144.0f, -126.0f);
  const int mark = out.unlike(grey, -300.0f, -216.0f, 300.0f, -184.0f);
  EXPECT_EQ(label > 200, c.label) << label;
  EXPECT_EQ(figure > 200, c.label) << figure;
  EXPECT_EQ(mark > 200, c.last) << mark;
  // The figure is the count's own cell of the sheet, with its number on it, and nothing over
  // it: its colour fills the cell (but for the number), however long the screen shows.
  const auto showsTheCount = [&](const Frame& f) {
    if (!c.label) return;
    EXPECT_GT(f.like(cellColour(static_cast<uint32_t>(c.count)), 96.0f, -174.0f, 144.0f, -126.0f), 1500)
        << "the count's cell";
    EXPECT_EQ(f.like(cellColour(19), 96.0f, -174.0f, 144.0f, -126.0f), 0) << "another cell over the count";
  };
  showsTheCount(out);
  showsTheCount(show(40));
  // Taken: the line stays until the screen goes; the count's words as they were.
  eject->ejected(0);
  const Frame taken = show(20);
  EXPECT_GT(taken.unlike(grey, -170.0f, -120.0f, 170.0f, -88.0f), 200);
  EXPECT_EQ(taken.unlike(grey, -130.0f, -164.0f, 72.0f, -136.0f) > 200, c.label);
  EXPECT_EQ(taken.unlike(grey, -300.0f, -216.0f, 300.0f, -184.0f) > 200, c.last);
  showsTheCount(taken);
  cVostCardEject::release(eject);
}

INSTANTIATE_TEST_SUITE_P(Counts, EjectWordsOnMesa,
                         ::testing::Values(EjectWords{5, true, false}, EjectWords{9, true, false}, EjectWords{0, false, true},
                                           EjectWords{10, false, false}, EjectWords{50, false, false}),
                         [](const ::testing::TestParamInfo<EjectWords>& i) { return "left" + std::to_string(i.param.count); });

// The bar (about y 196) and the line over it (about y 240), which says what the job is when its
// owner gives a line; blank without one.
constexpr float kBarBox[4] = {-300.0f, 186.0f, 300.0f, 206.0f};
constexpr float kBarLineBox[4] = {-440.0f, 222.0f, 440.0f, 258.0f};

TEST_F(CardScreenTextsOnMesa, TheProgressBarSaysWhatItShowsAndClosesWithIt) {
  const Pixel grey{kGrey, kGrey, kGrey};
  const auto line = [&](const Frame& f) { return f.unlike(grey, kBarLineBox[0], kBarLineBox[1], kBarLineBox[2], kBarLineBox[3]); };
  const auto bar = [&](const Frame& f) { return f.unlike(grey, kBarBox[0], kBarBox[1], kBarBox[2], kBarBox[3]); };
  {
    cVostProgressBar blank;
    blank.open();
    blank.setRate(1.0f);
    const Frame f = show(20);
    EXPECT_EQ(line(f), 0) << "no line without one given (a photo's upload: its dialog says it)";
    EXPECT_GT(bar(f), 300 * 10) << "the bar";
    blank.close();
    show(30);
  }
  cVostProgressBar printing;
  printing.open(&cVostProgressBar::kPrintLine);
  printing.setRate(1.0f);
  const Frame open = show(20);
  EXPECT_GT(line(open), 200) << "the print's line over the bar";
  EXPECT_GT(bar(open), 300 * 10) << "the bar";
  printing.close();
  const Frame closed = show(30);
  EXPECT_EQ(line(closed), 0) << "the line closed with the bar";
  EXPECT_EQ(bar(closed), 0) << "the bar closed";
}

// The boxes the long jobs show with the bar (the start-up's "Initializing", the print's
// accessing box) stand in the window's middle: the bar and its line lie clear of them, so that
// the box shows as it does alone and the bar and its line show whole beside it.
TEST_F(CardScreenTextsOnMesa, TheProgressBarStandsClearOfTheBoxesOfItsJobs) {
  const Pixel grey{kGrey, kGrey, kGrey};
  manager_->createMessageDialog();
  cVostMessageDialog* dialog = manager_->getMessageDialog();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char* job;
    const sDialogMsg* box;
    const sMsgOne* line;
  };
  const Case cases[] = {{"the start-up's model cache", &rscDialogMessagesUTF8::Initializing, &cVostProgressBar::kModelLine},
                        {"the card's print", &rscDialogMessagesUTF8::accessing_nograyout, &cVostProgressBar::kPrintLine}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    dialog->set(*c.box);
    dialog->start();
    const Frame boxAlone = show(30);
    ASSERT_GT(boxAlone.unlike(grey, -540.0f, -150.0f, 540.0f, 150.0f), 1000 * 280) << "the box";
    cVostProgressBar bar;
    bar.open(c.line);
    bar.setRate(0.5f);
    const Frame both = show(30);
    int changed = 0;
    for (float y = -160.0f; y < 160.0f; y += 1.0f) {
      for (float x = -550.0f; x < 550.0f; x += 1.0f) changed += both.at(x, y) != boxAlone.at(x, y) ? 1 : 0;
    }
    EXPECT_EQ(changed, 0) << "the bar or its line over the box";
    EXPECT_GT(both.unlike(grey, kBarLineBox[0], kBarLineBox[1], kBarLineBox[2], kBarLineBox[3]), 200) << "the line whole";
    EXPECT_GT(both.unlike(grey, kBarBox[0], kBarBox[1], kBarBox[2], kBarBox[3]), 300 * 18) << "the bar at half its length";
    bar.close();
    dialog->forceEnd();
    show(30);
  }
}

// The game over shows over the card eject's last picture of the card (the card spans y -60 to
// 140) without cutting it or its line: the card and the line under it show as they do alone.
TEST_F(CardScreenTextsOnMesa, TheGameOverLeavesTheEjectedCardInSight) {
  const Pixel grey{kGrey, kGrey, kGrey};
  cVostCardEject* eject = nullptr;
  cVostCardEject::replace(eject);
  eject->startEject(50);
  eject->ejected(0);
  const Frame ejected = show(30);
  ASSERT_NE(ejected.at(0.0f, 40.0f), grey) << "the card";
  cVostEffect gameOver(VOST_GAMEPATH("GOV020_gameover_n_R8"));
  gameOver.initialize(0L);
  gameOver.bVisible = true;
  const Frame over = show(30);
  EXPECT_GT(over.unlike(grey, -400.0f, 160.0f, 400.0f, 340.0f), 10000) << "the game over";
  int changed = 0;
  for (float y = -120.0f; y < 150.0f; y += 1.0f) {
    for (float x = -180.0f; x < 180.0f; x += 1.0f) changed += over.at(x, y) != ejected.at(x, y) ? 1 : 0;
  }
  EXPECT_EQ(changed, 0) << "the game over over the card or its line";
  gameOver.destroy();
  cVostCardEject::release(eject);
}

}  // namespace
}  // namespace vostlayer_test

namespace entry_test {
namespace {

// The card entry on the tests' Mesa: what the player sees of a card error.
class CardEntryOnMesa : public EntryFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    up_ = true;
    EntryFixture::SetUp();
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0x80, 0x80, 0x80));
    pass->setEnableClearColor(true);
    _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    ASSERT_NE(back, nullptr);
    back->setEnableClearColor(false);
  }
  void TearDown() override {
    if (up_) EntryFixture::TearDown();
  }
  std::vector<uint8_t> pixels() { return pixelsNow(); }

public:
  static std::vector<uint8_t> pixelsNow() {
    _sScene::execute();
    std::vector<uint8_t> rgba(static_cast<size_t>(1360) * 768 * 4);
    glReadPixels(0, 0, 1360, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  static int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) n += std::memcmp(&a[i], &b[i], 3) != 0 ? 1 : 0;
    return n;
  }
  bool up_ = false;
};

TEST_F(CardEntryOnMesa, ACardErrorShowsItsDialogOverTheInsertScreen) {
  const uint32_t uid = makeCard(0x51000300, 0, arcade::cardunit::kCARD_NEW);
  start();
  ASSERT_TRUE(runUntilPhase(4));
  for (int i = 0; i < 10; ++i) step();
  const std::vector<uint8_t> insertScreen = pixels();
  ASSERT_TRUE(service_->insertCard(uid));
  ASSERT_TRUE(runUntilPhase(128));
  ASSERT_EQ(entry()->slErrorCode, 414);
  // The dialog opens over a few frames; the card goes back meanwhile and the dialog then
  // closes over 500 ms: the picture is taken while it stands.
  for (int i = 0; i < 6; ++i) step(0, 0, 30);
  ASSERT_EQ(entry()->slPhase, 128) << "still on the error screen";
  const std::vector<uint8_t> errorScreen = pixels();
  EXPECT_GT(differing(insertScreen, errorScreen), 10000) << "the error dialog is on screen";
}

// The end of a play without a card on the tests' Mesa: what stays on screen under the game over.
class UserExitOnMesa : public CardEntryOnMesa {
protected:
  void SetUp() override {
    CardEntryOnMesa::SetUp();
    if (HasFatalFailure()) return;
    cSystem::_pInstance = &system_;
    books_.assign(2044, 0);
    system_.Backup.getBookKeeping().initialize(books_.data(), static_cast<uint32_t>(books_.size()));
    system_.Backup.getBookKeeping().setDefaultData();
    app_.pADXPair[0] = reinterpret_cast<caPlayADX*>(&second_);
  }
  void TearDown() override {
    app_.pADXPair[0] = nullptr;
    CardEntryOnMesa::TearDown();
    cSystem::_pInstance = nullptr;
  }
  static vostlayer_test::Frame frameNow() { return vostlayer_test::Frame{pixelsNow()}; }

  cSystem system_;
  std::vector<uint8_t> books_;
  int second_ = 0;
};

// The menus' blue background and its animated layer, whose panel fills the window's middle,
// stand when the exit begins; the guest's game over takes both away and stands alone at the
// top: below its panel the window shows nothing.
TEST_F(UserExitOnMesa, TheGuestsGameOverHasNoEmptyPanelUnderIt) {
  const vostlayer_test::Pixel grey{vostlayer_test::kGrey, vostlayer_test::kGrey, vostlayer_test::kGrey};
  // Below the game over's panel (from y 150 up), over the layer's panel (y -300 to 300).
  constexpr float kBelow[4] = {-590.0f, -290.0f, 590.0f, 140.0f};
  constexpr int kBelowArea = 1180 * 430;
  seqs_ = std::make_unique<cSequenceManager>(&modules_);
  manager_->makeVostBackGround();
  manager_->getBackGround()->setColorBlue();
  for (int i = 0; i < 10; ++i) step();
  const vostlayer_test::Frame menu = frameNow();
  ASSERT_GT(menu.unlike(grey, kBelow[0], kBelow[1], kBelow[2], kBelow[3]), kBelowArea * 9 / 10)
      << "the layer's panel on the menu background";
  session_->slCardKind = cGameSession::kCARD_NONE;
  auto* exit = new seqUserExit(&cardJob_);
  const int32_t slot = seqs_->regist(exit, -1, true);
  bool over = false;
  for (int i = 0; i < 20 && !over; ++i) {
    step();
    auto* e = dynamic_cast<seqUserExit*>(seqs_->getSequence(slot));
    over = e != nullptr && e->slPhase == seqUserExit::kPHASE_GAME_OVER;
  }
  ASSERT_TRUE(over) << "the exit did not reach the game over";
  for (int i = 0; i < 10; ++i) step();
  const vostlayer_test::Frame gameOver = frameNow();
  EXPECT_GT(gameOver.unlike(grey, -400.0f, 160.0f, 400.0f, 340.0f), 10000) << "the game over";
  EXPECT_EQ(gameOver.unlike(grey, kBelow[0], kBelow[1], kBelow[2], kBelow[3]), 0) << "a panel under the game over";
}

// The renewal offer and its payment over the insert screen, on the stand-in with a stocker of
// the test's own.
class CardRenewalOnMesa : public EntryFlowFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    up_ = true;
    EntryFlowFixture::SetUp();
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0x80, 0x80, 0x80));
    pass->setEnableClearColor(true);
    _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    ASSERT_NE(back, nullptr);
    back->setEnableClearColor(false);
  }
  void TearDown() override {
    if (up_) EntryFlowFixture::TearDown();
  }
  bool up_ = false;
};

TEST_F(CardRenewalOnMesa, TheOfferPanelAndTheCoinDialogAreDrawn) {
  credit_->freePlay = false;
  service_->addStock(1);
  const uint32_t uid = makeUsedUpCard(0x52000400);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(19, 600));
  const std::vector<uint8_t> before = CardEntryOnMesa::pixelsNow();
  ASSERT_TRUE(runUntilPhase(20));
  for (int i = 0; i < 10; ++i) step();
  const std::vector<uint8_t> offer = CardEntryOnMesa::pixelsNow();
  EXPECT_GT(CardEntryOnMesa::differing(before, offer), 10000) << "the offer panel is on screen";
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(21, 100));
  for (int i = 0; i < 10; ++i) step();
  const std::vector<uint8_t> paying = CardEntryOnMesa::pixelsNow();
  EXPECT_GT(CardEntryOnMesa::differing(offer, paying), 10000) << "the coin dialog replaces the offer";
  // A coin: the dialog's counter shows one coin fewer.
  credit_->coins = 1;
  for (int i = 0; i < 4; ++i) step();
  const std::vector<uint8_t> oneLess = CardEntryOnMesa::pixelsNow();
  int inDialog = 0;
  for (int y = 250; y < 520; ++y) {
    for (int x = 420; x < 940; ++x) {
      const size_t at = (static_cast<size_t>(y) * 1360 + static_cast<size_t>(x)) * 4;
      inDialog += std::memcmp(&paying[at], &oneLess[at], 3) != 0 ? 1 : 0;
    }
  }
  EXPECT_GT(inDialog, 20) << "the counter changed";
}

}  // namespace
}  // namespace entry_test
