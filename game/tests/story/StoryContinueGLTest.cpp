// What the player sees of the story's continue after a lost race, on the tests' Mesa under Xvfb:
// the step run frame by frame under a sequence manager on the data tree's 2D resources, its
// frames read back. The driving advice stands clear of the three-way choice it stays under,
// and it is gone once the coin dialog asks for the continue's coins.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalSceneHelper.h"
#include "game/app/Sequence.h"
#include "game/app/seam/OnlineService.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostManager.h"
#include "game/story/SeqStoryContinue.h"
#include "game/story/StoryProgress.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/fakes/StoryFakes.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/tests/sequence/SequenceSound.h"
#include "game/util/BookKeeping.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace {

constexpr int kW = 1360;
constexpr int kH = 768;

using Pixel = std::array<uint8_t, 3>;
// The colour of cell n of the screens' panel sheet (the numbered cells, velmCellColour).
Pixel cellColour(uint32_t n) { return {uint8_t(40 + (n % 5) * 50), uint8_t(40 + (n / 5) * 50), uint8_t(200 - n * 8)}; }
// The advice's panel (cell 6), the cell its closing list showed, and the lost race's choice box.
const Pixel kAdvice = cellColour(6);
const Pixel kAdviceClosing = cellColour(7);
const Pixel kChoiceBox = cellColour(8);

// The pixels of one colour in a frame: how many, and the screen box they fill.
struct Patch {
  int count = 0;
  int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
  bool overlaps(const Patch& o) const { return count > 0 && o.count > 0 && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

struct Frame {
  std::vector<uint8_t> rgba;
  Patch of(const Pixel& c) const {
    Patch p;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const uint8_t* q = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
        if (q[0] != c[0] || q[1] != c[1] || q[2] != c[2]) continue;
        ++p.count;
        // GL's rows from the bottom: the screen's y from the top.
        const int sy = kH - 1 - y;
        p.x0 = std::min(p.x0, x), p.x1 = std::max(p.x1, x);
        p.y0 = std::min(p.y0, sy), p.y1 = std::max(p.y1, sy);
      }
    }
    return p;
  }
};
std::ostream& operator<<(std::ostream& out, const Patch& p) {
  return out << p.count << " pixels in (" << p.x0 << ", " << p.y0 << ") - (" << p.x1 << ", " << p.y1 << ")";
}

class CoinCredit : public cCredit {
public:
  int32_t price = 2;
  int32_t coins = 0;
  bool isEnough() override { return coins >= price; }
  int32_t getCoinCost(bool, int32_t) const override { return std::max(0, price - coins); }
  int32_t getCoins() const override { return coins; }
};

class StoryContinueOnMesa : public vostlayer_test::VostScreenFixture {
protected:
  static constexpr int32_t kFrameMs = 50;
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    up_ = true;
    VostScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0, 0, 0));
    pass->setEnableClearColor(true);
    if (_sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER)) back->setEnableClearColor(false);
    iAppSound::install(&sound_);
    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&sound_);
    app_.pCueSheetADX = reinterpret_cast<caCueSheetADX*>(&sound_);
    book_.assign(cBookKeeping::kRecordSize + 16, 0);
    system_.Backup.getBookKeeping().initialize(book_.data(), static_cast<uint32_t>(book_.size()));
    system_.pCredit = &credit_;
    cSystem::_pInstance = &system_;
    iNetworkStatus::install(&network_);
    world_ = std::make_unique<story_fakes::StoryWorld>();
    const cRivalData& first = world_->rivals.add(story::kFirstRivalKey, 0);
    session_ = std::make_unique<cGameSession>();
    session_->initialize();
    // The race just lost against the first rival, whose advice the step looks up; its log is
    // the race's.
    session_->pRace = new cRace(0);
    session_->pRivalSceneHelper->setLastStage(static_cast<int32_t>(first.ulRivalID));
    session_->pPlayer->playerData.storyRounds = 0;
    manager_->makeVostTopBar();
    manager_->makeVostGuide();
    manager_->createMessageDialog();
    seqStoryContinue::_pMinutesTillCloseTime = [] { return 60; };
  }
  void TearDown() override {
    if (!up_) return;
    seqs_.reset();
    cSequenceManager::_pInstance = nullptr;
    seqStoryContinue::_pMinutesTillCloseTime = nullptr;
    if (session_ != nullptr) {
      delete session_->pRace;
      session_->pRace = nullptr;
    }
    session_.reset();
    world_.reset();
    iNetworkStatus::install(nullptr);
    system_.pCredit = nullptr;
    system_.Backup.getBookKeeping().detach();
    cSystem::_pInstance = nullptr;
    app_.pCueSheetSE = nullptr;
    app_.pCueSheetADX = nullptr;
    iAppSound::install(nullptr);
    VostScreenFixture::TearDown();
  }
  seqStoryContinue* step() const {
    return seqs_ != nullptr ? dynamic_cast<seqStoryContinue*>(seqs_->getSequence(slot_)) : nullptr;
  }
  // One frame: the step's tick, the layer's frame and the scene drawn.
  void frame1(uint32_t pressed = 0) {
    advance(kFrameMs);
    ui_.ulTrg = pressed;
    seqs_->routine(false);
    ui_.ulTrg = 0;
    manager_->ServerPostExec();
    manager_->update();
    for (auto& m : managers_) m->beginPacketList();
    _sPrimitive::reset();
    manager_->begin();
    manager_->draw();
    manager_->end();
    _sScene::execute();
  }
  Frame read() const {
    Frame f;
    f.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return f;
  }
  // Frames until the step is in the phase (and a few more for its screens to come in).
  bool until(seqStoryContinue::PHASE phase) {
    for (int f = 0; f < 400 && step() != nullptr && step()->slPhase != phase; ++f) frame1();
    if (step() == nullptr || step()->slPhase != phase) return false;
    for (int f = 0; f < 6; ++f) frame1();
    return true;
  }

  bool up_ = false;
  sequence_test::SequenceSound sound_;
  cApplication app_;
  cSystem system_;
  CoinCredit credit_;
  std::vector<uint8_t> book_;
  event_fakes::FakeNetworkStatus network_;
  std::unique_ptr<story_fakes::StoryWorld> world_;
  std::unique_ptr<cGameSession> session_;
  cAppModules modules_;
  std::unique_ptr<cSequenceManager> seqs_;
  int32_t slot_ = -1;
};

TEST_F(StoryContinueOnMesa, TheAdviceStandsClearOfTheChoiceAndGoesBeforeTheCoinDialog) {
  seqs_ = std::make_unique<cSequenceManager>(&modules_);
  cSequenceManager::_pInstance = seqs_.get();
  slot_ = seqs_->regist(new seqStoryContinue(seqStoryContinue::kQUERY_LOST), -1, true);
  ASSERT_TRUE(until(seqStoryContinue::kPHASE_ADVICE));
  ASSERT_NE(step()->pAdvice, nullptr) << "no advice after a lost race against the first rival";
  const Patch alone = read().of(kAdvice);
  EXPECT_GT(alone.count, 100000) << "the advice panel: " << alone;

  // The choice opens with the advice still shown (it closes when the choice is taken): the
  // whole panel stays in sight, none of it under the choice's box.
  ASSERT_TRUE(until(seqStoryContinue::kPHASE_CHOICE));
  const Frame choice = read();
  const Patch advice = choice.of(kAdvice);
  const Patch box = choice.of(kChoiceBox);
  EXPECT_GT(box.count, 100000) << "the choice's box: " << box;
  EXPECT_GE(advice.count, alone.count * 9 / 10) << "the advice under the choice: " << advice << "; alone " << alone;
  EXPECT_FALSE(advice.overlaps(box)) << "the advice " << advice << " and the choice's box " << box;

  // The way on costs coins: the choice taken, the coin dialog asks for them, and the advice has
  // closed: no panel of it is left on the screen.
  frame1(cUi::kBTN_START);
  ASSERT_TRUE(until(seqStoryContinue::kPHASE_PAYMENT));
  ASSERT_NE(step()->pCoinDialog, nullptr);
  const Frame payment = read();
  EXPECT_EQ(payment.of(kAdvice).count, 0) << payment.of(kAdvice);
  EXPECT_EQ(payment.of(kAdviceClosing).count, 0) << "the advice's closing: " << payment.of(kAdviceClosing);
  seqs_.reset();
}

}  // namespace
