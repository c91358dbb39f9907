// The event stamp step driven frame by frame on the 2D layer: the first stamp ever with the
// prize explanation, the sixth stamp winning a frame, a full card replaced by a new one, a stamp
// word with bit 15 set, and the new card's typewriter cues cancelled by a skip.
#include <gtest/gtest.h>

#include "files/FileManager.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostEventStamp.h"
#include "game/sequence/aftergame/SeqEventStamp.h"
#include "game/tests/sequence/EntryFixture.h"
#include "game/util/DelayCallbackManager.h"

namespace entry_test {
namespace {

class EventStampStep : public EntryFixture {
protected:
  void SetUp() override {
    EntryFixture::SetUp();
    if (HasFatalFailure()) return;
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
    cDelayCallbackManager::_pInstance = &callbacks_;
  }
  void TearDown() override {
    seqs_.reset();
    cDelayCallbackManager::_pInstance = nullptr;
    EntryFixture::TearDown();
  }
  cPlayerData& player() { return session_->pPlayer->playerData; }
  seqEventStamp* begin(uint16_t stampWord) {
    player().eventRecord.usStampWord = stampWord;
    seq_ = new seqEventStamp();
    slot_ = seqs_->regist(seq_, -1, true);
    return seq_;
  }
  seqEventStamp* seq() const { return dynamic_cast<seqEventStamp*>(seqs_->getSequence(slot_)); }
  void frame(uint32_t pressed = 0) {
    gorlan::FileManager::_pInstance->execute();
    step(pressed);
    callbacks_.update();
  }
  // Frames to the end; the phases seen and the result.
  bool runUntilEnd(int limit = 1000, uint32_t pressed = 0) {
    for (int i = 0; i < limit; ++i) {
      seqEventStamp* s = seq();
      if (s != seq_) return true;
      if (s->slPhase > 0 && (phases_.empty() || phases_.back() != s->slPhase)) phases_.push_back(s->slPhase);
      result_ = s->slResult;
      frame(pressed);
    }
    return false;
  }

  cDelayCallbackManager callbacks_;
  seqEventStamp* seq_ = nullptr;
  int32_t slot_ = -1;
  int32_t result_ = -1;
};

TEST_F(EventStampStep, TheCountDecidesTheCardThePrizeAndTheResult) {
  struct Case {
    uint16_t word;
    std::vector<int32_t> phases;
    int32_t result;
    uint16_t after;
  };
  const Case cases[] = {
      {0, {1, 3, 4, 9, 10}, 0, 1},        // the first stamp ever explains the prize
      {5, {1, 3, 6, 9, 10}, 2, 6},        // the sixth stamp wins a frame
      {8, {1, 3, 6, 9, 10}, 2, 9},        // the third of the second card too
      {9, {1, 3, 9, 10}, 0, 10},
      {6, {2, 7, 8, 10}, 3, 7},           // a full card: a new one with today's stamp
      {0x8000 | 9, {1, 3, 9, 10}, 0, 10},  // only the low 15 bits count
  };
  for (const Case& c : cases) {
    phases_.clear();
    session_->statusWord() = 0;
    session_->flagsWord() = 0;
    begin(c.word);
    ASSERT_TRUE(runUntilEnd()) << c.word;
    EXPECT_EQ(phases_, c.phases) << c.word;
    EXPECT_EQ(result_, c.result) << c.word;
    EXPECT_EQ(player().eventRecord.usStampWord, c.after) << c.word;
    EXPECT_EQ(player().eventRecord.ucStampHandled, 1);
    EXPECT_NE(session_->flagsWord() & seqEventStamp::kFLAG_STAMPED, 0u);
    EXPECT_EQ((session_->statusWord() & seqEventStamp::kSTATUS_FRAME_WON) != 0, c.result == 2) << c.word;
  }
}

TEST_F(EventStampStep, TheScreenshotRightShowsItsDialogOnAFullCard) {
  player().drvFlags = seqEventStamp::kPLAYER_SCREENSHOT_RIGHT;
  begin(12);
  ASSERT_TRUE(runUntilEnd());
  EXPECT_EQ(result_, 3);
  EXPECT_NE(session_->flagsWord() & seqEventStamp::kFLAG_SCREENSHOT_RIGHT, 0u);
  EXPECT_EQ(sound_.count("event_stamp_sc_acquire_right"), 1);
  EXPECT_EQ(player().eventRecord.usStampWord, 13);
}

TEST_F(EventStampStep, SkippingTheNewCardCancelsTheTypewriterCues) {
  std::snprintf(player().driverName, sizeof player().driverName, "%s", "ABCDEFGHIJ");  // 10 bytes: 8 cues
  EXPECT_EQ(seqEventStamp::typewriterCues(10), 8);
  // Without a skip every cue sounds.
  begin(6);
  ASSERT_TRUE(runUntilEnd());
  EXPECT_EQ(sound_.count("event_stamp_typewriting"), 8);
  EXPECT_EQ(sound_.count("event_stamp_sealing"), 1);
  // With START right after the new card appears: none of them, the sealing cue at once.
  sound_.calls.clear();
  begin(6);
  for (int i = 0; i < 400 && seq() != nullptr && !(seq()->slPhase == seqEventStamp::kPHASE_NEW_CARD && seq()->slStep == 4);
       ++i) {
    frame();
  }
  ASSERT_EQ(seq()->slStep, 4);
  frame(cUi::kBTN_START);
  EXPECT_EQ(callbacks_.getUsedCount(), 0);
  ASSERT_TRUE(runUntilEnd());
  EXPECT_EQ(sound_.count("event_stamp_typewriting"), 0);
  EXPECT_EQ(sound_.count("event_stamp_sealing"), 1);
  EXPECT_EQ(result_, 3);
}

TEST_F(EventStampStep, StartEndsTheFrameWonStepAtOnceWithItsResult) {
  begin(2);
  for (int i = 0; i < 400 && seq() != nullptr && !(seq()->slPhase == seqEventStamp::kPHASE_FRAME_WON && seq()->slStep == 2);
       ++i) {
    frame();
  }
  ASSERT_NE(seq(), nullptr);
  frame(cUi::kBTN_START);
  ASSERT_TRUE(runUntilEnd(3));
  EXPECT_EQ(result_, 2);
  EXPECT_EQ(player().eventRecord.usStampWord, 3) << "the stamp given stays given";
}

}  // namespace
}  // namespace entry_test
