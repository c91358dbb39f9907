// The event sticker step driven frame by frame on the 2D layer: which slots can be chosen, where
// the cursor starts, the 31-second default, the side layout's extra moves, the sticker written
// into the car (an award id of 255 empties the slot) and the end without a sticker.
#include <gtest/gtest.h>

#include "files/FileManager.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Player.h"
#include "game/sequence/aftergame/SeqEventSticker.h"
#include "game/tests/sequence/EntryFixture.h"

namespace entry_test {
namespace {

// Runs the sticker step through the sequence manager, one 2D frame at a time. A test sets the
// car's slots with stickers(), starts the step with begin(), which stores the award id and
// registers the sequence, and then advances it with frame() or one of the runUntil helpers.
// Outcomes are read from the car, the session flags and the sounds, while slResult is copied frame
// by frame because the sequence can no longer be asked once it has ended. The last test leaves the
// fixture aside and calls moveCursor on a bare sequence.
class EventStickerStep : public EntryFixture {
protected:
  void SetUp() override {
    EntryFixture::SetUp();
    if (HasFatalFailure()) return;
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
    car_ = session_->pPlayer->getCurrentCar();
  }
  void TearDown() override {
    seqs_.reset();
    EntryFixture::TearDown();
  }
  // The car's four slots (255 empty), with the in-use bits to match.
  void stickers(std::array<uint8_t, 4> ids) {
    car_->OptionFlags = 0;
    for (int i = 0; i < 4; ++i) {
      car_->EvStickerID[i] = ids[i];
      // Slot i uses bit 0x10 << i, so slot 1 is 0x20, the bit the tests check after placing or
      // emptying.
      if (ids[i] != 255) car_->OptionFlags = static_cast<uint16_t>(car_->OptionFlags | (0x10 << i));
    }
  }
  seqEventSticker* begin(uint8_t award) {
    session_->pPlayer->playerData.eventRecord.ucAwardSticker = award;
    seq_ = new seqEventSticker();
    slot_ = seqs_->regist(seq_, -1, true);
    return seq_;
  }
  // Looked up anew on each call; the cast gives null once the slot holds no sticker step, whereas
  // seq_ keeps its old address and serves only for comparison after the end.
  seqEventSticker* seq() const { return dynamic_cast<seqEventSticker*>(seqs_->getSequence(slot_)); }
  void frame(uint32_t pressed = 0) {
    gorlan::FileManager::_pInstance->execute();
    step(pressed);
  }
  // Returns the frame time spent until the phase, 0 if it is already there, and -1 if the step
  // ends first or the limit runs out.
  int32_t runUntilPhase(int32_t phase, int limit = 2000) {
    int32_t ms = 0;
    for (int i = 0; i < limit; ++i) {
      if (seq() == nullptr) return -1;
      if (seq()->slPhase == phase) return ms;
      frame();
      ms += kFrameMs;
    }
    return -1;
  }
  bool runUntilEnd(int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (seq() != seq_) return true;
      // Saved before the frame, since the frame may end the sequence.
      result_ = seq()->slResult;
      frame();
    }
    return false;
  }
  // Frames until the choice takes input (after its opening second).
  bool runUntilChoosing() {
    if (runUntilPhase(seqEventSticker::kPHASE_CHOICE) < 0) return false;
    for (int i = 0; i < 100 && seq() != nullptr && seq()->slStep < 2; ++i) frame();
    return seq() != nullptr && seq()->slStep == 2;
  }
  std::vector<bool> enabled() const {
    std::vector<bool> out;
    for (int i = 0; i < 5; ++i) out.push_back(seq()->pSelector->isEnable(i));
    return out;
  }

  cCarSpec* car_ = nullptr;
  int32_t result_ = -1;
  seqEventSticker* seq_ = nullptr;
  int32_t slot_ = -1;
};

TEST_F(EventStickerStep, SlotsUpToTheFirstEmptyOneCanBeChosenAndTheCursorStartsThere) {
  struct Case {
    std::array<uint8_t, 4> ids;
    std::vector<bool> enabled;
    int32_t cursor;
  };
  // With slots 0 and 1 filled, slot 2 is the first empty one: it can be chosen, slot 3 beyond it
  // cannot. A full car enables all four and starts at 0. Item 4, the end item, is enabled in each
  // row.
  const Case cases[] = {
      {{255, 255, 255, 255}, {true, false, false, false, true}, 0},
      {{3, 4, 255, 255}, {true, true, true, false, true}, 2},
      {{3, 4, 5, 6}, {true, true, true, true, true}, 0},
  };
  for (const Case& c : cases) {
    stickers(c.ids);
    begin(9);
    ASSERT_GE(runUntilPhase(seqEventSticker::kPHASE_CHOICE), 0);
    EXPECT_EQ(enabled(), c.enabled);
    EXPECT_EQ(seq()->pSelector->getCursor(), c.cursor);
    seqs_->killSequence(slot_);
  }
}

TEST_F(EventStickerStep, NoInputPlacesTheStickerOnTheFirstEmptySlotAfter31Seconds) {
  stickers({3, 255, 255, 255});
  begin(9);
  ASSERT_GE(runUntilPhase(seqEventSticker::kPHASE_CHOICE), 0);
  const int32_t ms = runUntilPhase(seqEventSticker::kPHASE_PLACED);
  EXPECT_GE(ms, 31000);
  // The step moves in whole frames, so the time may overshoot by up to three of them.
  EXPECT_LE(ms, 31000 + 3 * kFrameMs);
  ASSERT_TRUE(runUntilEnd());
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(car_->EvStickerID[1], 9);
  EXPECT_NE(car_->OptionFlags & 0x20, 0);
  EXPECT_NE(session_->flagsWord() & seqEventSticker::kSESSION_STICKER_PLACED, 0u);
  EXPECT_EQ(sound_.count("kettei_norm"), 1);
  // The user exit can take it back.
  session_->restoreEventAwardStickerInfo();
  EXPECT_EQ(car_->EvStickerID[1], 255);
}

TEST_F(EventStickerStep, AnAwardOf255EmptiesTheChosenSlotAndTheEndItemChangesNothing) {
  stickers({3, 4, 5, 6});
  begin(255);
  ASSERT_TRUE(runUntilChoosing());
  frame(seqEventSticker::kBTN_DOWN);  // slot 1
  frame(cUi::kBTN_START);
  ASSERT_TRUE(runUntilEnd());
  EXPECT_EQ(car_->EvStickerID[1], 255);
  EXPECT_EQ(car_->OptionFlags & 0x20, 0);
  EXPECT_NE(car_->OptionFlags & 0x10, 0);

  stickers({3, 255, 255, 255});
  // Cleared so that a flag from the first half cannot disturb the check that nothing was placed.
  session_->flagsWord() = 0;
  begin(9);
  ASSERT_TRUE(runUntilChoosing());
  frame(seqEventSticker::kBTN_UP);  // from slot 1 to slot 0, then around to the end item
  EXPECT_EQ(seq()->pSelector->getCursor(), 0);
  frame(seqEventSticker::kBTN_UP);
  EXPECT_EQ(seq()->pSelector->getCursor(), 4);
  frame(cUi::kBTN_START);
  ASSERT_TRUE(runUntilEnd());
  EXPECT_EQ(car_->EvStickerID[1], 255);
  EXPECT_EQ(session_->flagsWord() & seqEventSticker::kSESSION_STICKER_PLACED, 0u);
  EXPECT_EQ(sound_.count("cancel"), 1);
  EXPECT_EQ(result_, 0);
}

TEST(EventStickerMoves, TheSideLayoutMovesAcrossOnlyToEnabledSlots) {
  struct Case {
    bool side;
    int enabledSlots;  // slots 0 .. n - 1 enabled
    int32_t from;
    uint32_t keys;
    int32_t to;
  };
  // Slots 0 and 1 face slots 2 and 3, so a side move changes the index by 2 and is refused if the
  // target is disabled: with three slots, right from 1 would need 3 and stays at 1. Down and right
  // together from 0 give 2, so the side move wins. Down from 0 with one slot enabled skips the
  // disabled ones to item 4.
  const Case cases[] = {
      {true, 4, 0, seqEventSticker::kBTN_RIGHT, 2},  {true, 2, 0, seqEventSticker::kBTN_RIGHT, 0},
      {true, 4, 2, seqEventSticker::kBTN_LEFT, 0},   {true, 4, 1, seqEventSticker::kBTN_RIGHT, 3},
      {true, 3, 1, seqEventSticker::kBTN_RIGHT, 1},  {true, 4, 3, seqEventSticker::kBTN_LEFT, 1},
      {false, 4, 0, seqEventSticker::kBTN_RIGHT, 0}, {false, 4, 2, seqEventSticker::kBTN_LEFT, 2},
      {true, 4, 0, seqEventSticker::kBTN_DOWN | seqEventSticker::kBTN_RIGHT, 2},
      {false, 1, 0, seqEventSticker::kBTN_DOWN, 4},  {false, 1, 4, seqEventSticker::kBTN_DOWN, 0},
      {false, 1, 0, seqEventSticker::kBTN_UP, 4},
  };
  for (const Case& c : cases) {
    seqEventSticker s;
    s.pSelector = new cEventStickerSelector();
    for (int i = 0; i < 5; ++i) s.pSelector->addItem("", &s.aItems[i], i < c.enabledSlots || i == 4);
    s.pSelector->setCursor(c.from);
    s.bSideLayout = c.side;
    EXPECT_EQ(s.moveCursor(c.keys), c.to) << c.side << " " << c.enabledSlots << " " << c.from << " " << c.keys;
  }
  // Only the full name matches; a shorter one and a null name mean the plain layout.
  EXPECT_TRUE(seqEventSticker::isSideLayout("DRM_ASH"));
  EXPECT_FALSE(seqEventSticker::isSideLayout("DRM_AS"));
  EXPECT_FALSE(seqEventSticker::isSideLayout(nullptr));
}

}  // namespace
}  // namespace entry_test
