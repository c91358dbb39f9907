// The engine-sound test against the sound kit's stand-in, over the data tree's sound folder:
// the engine index stays within its 14 sheets, every sheet loads within the tick that waits
// for it (a missing one is skipped), decide in the wait phase before its last step is ignored,
// the engine and the tyre squeal start on decide, and the modifier with the step-left button
// for 100 frames leaves the control value at 999, which the engine player receives (the kit's
// call log).
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/app/Application.h"
#include "game/devviewers/SeqCriAudioTest.h"
#include "game/sound/CueSheet.h"
#include "game/sound/Manager.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/tests/sound/SoundFixture.h"

namespace {

class CriAudioTest : public soundtest::SoundFixture {
protected:
  void SetUp() override {
    SoundFixture::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    ASSERT_EQ(chdir(temp_->path().c_str()), 0);
    app_ = std::make_unique<cApplication>();
    app_->pSoundManager = &manager();
    se_ = std::make_unique<caCueSheetAudio>(&manager());
    se_->load("./data/SOUND/kvz/se.kbo", 8);
    stepAudio(1);
    se_->reserveHandles(1, &app_->pAmbientSE);
    app_->pCueSheetSE = se_.get();
    tInterfaceSupport<cUi>::pInstance = &ui_;
    test_ = std::make_unique<seqCriAudioTest>();
  }
  void TearDown() override {
    if (test_ != nullptr) test_->onExit(nullptr);
    test_.reset();
    tInterfaceSupport<cUi>::pInstance = nullptr;
    app_->pCueSheetSE = nullptr;
    se_.reset();
    app_->pSoundManager = nullptr;
    app_.reset();
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
    SoundFixture::TearDown();
  }
  void tick(uint32_t pressed = 0, uint32_t held = 0) {
    ui_.ulTrg = pressed;
    ui_.ulSts = held | pressed;
    test_->stubTick(nullptr);
    ui_.ulTrg = ui_.ulSts = 0;
  }

  std::string cwd_;
  std::unique_ptr<cApplication> app_;
  std::unique_ptr<caCueSheetAudio> se_;
  devtests_test::ScriptedUi ui_;
  std::unique_ptr<seqCriAudioTest> test_;
};

TEST_F(CriAudioTest, TheEngineIndexStaysWithinItsSheets) {
  tick();
  tick();
  ASSERT_EQ(test_->slPhase, seqCriAudioTest::kPHASE_SELECT);
  EXPECT_EQ(std::string(test_->strName), "seqCriAudioTest");
  for (int i = 0; i < 20; ++i) tick(0x4000);
  EXPECT_EQ(test_->getEngineIndex(), 13);
  for (int i = 0; i < 3; ++i) tick(0x2000);
  EXPECT_EQ(test_->getEngineIndex(), 10);
  for (int i = 0; i < 20; ++i) tick(0x2000);
  EXPECT_EQ(test_->getEngineIndex(), 0);
  for (int32_t i = 0; i < seqCriAudioTest::kEngines; ++i) {
    const std::string path = seqCriAudioTest::enginePath(i);
    EXPECT_EQ(path.rfind("./data/SOUND/kvz/", 0), 0u) << path;
    EXPECT_EQ(access(path.c_str(), R_OK), 0) << path << " is in the data tree";
  }
  EXPECT_EQ(seqCriAudioTest::enginePath(14), nullptr);
}

TEST_F(CriAudioTest, DecideWaitsForTheLoadsAndStartsTheEngineAndTheSqueal) {
  tick();
  tick(0x4000);
  tick(0x1);  // to the wait
  tick(0x1);  // every sheet loads in this tick; decide is not taken yet
  EXPECT_EQ(test_->slPhase, seqCriAudioTest::kPHASE_WAIT);
  EXPECT_TRUE(test_->isLoaded());
  EXPECT_EQ(test_->getLoadStep(), seqCriAudioTest::kStepStart);
  for (int32_t i = 0; i < 4; ++i) {
    ASSERT_NE(test_->getSheet(i), nullptr) << "sheet " << i;
    EXPECT_EQ(test_->getSheet(i)->getLoadStatus(), CRIAU_LOAD_COMPLETE);
  }
  EXPECT_EQ(test_->getEnginePlayer(), nullptr);
  tick(0x1);
  EXPECT_EQ(test_->slNextPhase, seqCriAudioTest::kPHASE_LOOP);
  ASSERT_NE(test_->getEnginePlayer(), nullptr);
  ASSERT_NE(test_->getTirePlayer(), nullptr);
  EXPECT_EQ(test_->getTirePlayer(), app_->pAmbientSE);
  const auto control = callsOn("criAuPly_SetControlIcs", test_->getEnginePlayer()->player);
  ASSERT_FALSE(control.empty());
  EXPECT_EQ(control.back().i[0], 700);
}

TEST_F(CriAudioTest, AMissingSheetIsSkipped) {
  ASSERT_EQ(std::remove("./data/SOUND/kvz/supercharger.kbo"), 0);
  tick();
  tick(0x1);
  tick();
  EXPECT_TRUE(test_->isLoaded()) << "the wait ends";
  EXPECT_EQ(test_->getSheet(2), nullptr);
  EXPECT_NE(test_->getSheet(3), nullptr);
}

TEST_F(CriAudioTest, TheModifierWithStepLeftFor100FramesSends999) {
  tick();
  tick(0x1);
  tick();
  tick(0x1);
  ASSERT_NE(test_->getEnginePlayer(), nullptr);
  media::clearCallLog();
  for (int i = 0; i < 100; ++i) tick(0, 0x2 | 0x80);
  EXPECT_EQ(test_->getControl(), 999);
  EXPECT_EQ(test_->getPan(), 25) << "the pan moves only without the modifier";
  // The players are updated every fourth frame: the next update sends the capped value.
  for (int i = 0; i < 4; ++i) tick(0, 0x2 | 0x80);
  EXPECT_EQ(test_->getControl(), 999);
  const auto control = callsOn("criAuPly_SetControlIcs", test_->getEnginePlayer()->player);
  ASSERT_FALSE(control.empty());
  EXPECT_EQ(control.back().i[0], 999);
  EXPECT_LE(control.size(), 27u) << "every fourth frame";
  EXPECT_GE(control.size(), 25u);
  for (int i = 0; i < 3; ++i) tick(0, 0x100);
  EXPECT_EQ(test_->getTirePitch(), -22);
  // Leaving ends every player.
  caPlayAudio* engine = test_->getEnginePlayer();
  test_->onExit(nullptr);
  EXPECT_EQ(engine->player, nullptr);
  EXPECT_EQ(test_->getEnginePlayer(), nullptr);
  EXPECT_EQ(test_->getSheet(0), nullptr);
}

}  // namespace
