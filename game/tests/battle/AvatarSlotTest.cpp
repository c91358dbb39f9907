// The avatar slot and the waiting bonus: where the prize goes among the worn items, the slot
// run frame by frame (the reels' stop, the question's deadline and warnings, the change
// written), and the waiting bonus's wrap and result.
#include <gtest/gtest.h>

#include <cstring>

#include "game/battle/SeqNetAvatarSlot.h"
#include "game/battle/SeqVSAvatarPoint.h"
#include "game/playerdata/AvatarItem.h"
#include "game/tests/battle/BattleFixture.h"

namespace {

using battle_test::BattleFixture;

// The first item of the catalogue (body type 0) whose part number is `part`, skipping `skip`.
int32_t itemOfPart(int part, int skip = 0) {
  // Number 0 is left out because it stands for an empty place among the worn items and, as the
  // return value, for "none found".
  for (int n = 1; n < cAvatarItem::count(0); ++n) {
    // The part is compared first, so `skip` counts down on matching items only: itemOfPart(3, 1)
    // passes over the first item of part 3 and returns the second.
    if (cAvatarItem::getidxpartno(n) == part && skip-- == 0) return n;
  }
  return 0;
}

// itemOfPart() reads the catalogue, so SetUp() has to fill it before a test builds its rows. Rows
// moved to file level would be evaluated before that.
class AvatarPlacement : public ::testing::Test {
protected:
  void SetUp() override { cAvatarItem::set(0, true, 4, 0); }
};

TEST_F(AvatarPlacement, TheFirstEmptyInvalidOrSamePartPositionTakesThePrize) {
  const int32_t prize = itemOfPart(3);
  ASSERT_NE(prize, 0);
  const int32_t same = itemOfPart(3, 1);
  ASSERT_NE(same, 0);
  struct Row {
    const char* name;
    int32_t worn[kAVATAR_ITEMS];
    int32_t position, replaced;
  };
  // `position` is the expected index, -1 when nothing may change. `replaced` is the item pushed
  // out, 0 when the place counted as empty; the unknown number 99999 is therefore reported as 0
  // and not as itself.
  const Row rows[] = {
      {"same part third", {itemOfPart(1), itemOfPart(2), same, itemOfPart(4), itemOfPart(5), itemOfPart(6), itemOfPart(7)}, 2, same},
      {"an empty place before the same part", {itemOfPart(1), 0, same, itemOfPart(4), 0, 0, 0}, 1, 0},
      {"an invalid item counts as empty", {itemOfPart(1), 99999, same, 0, 0, 0, 0}, 1, 0},
      {"seven valid items of other parts", {itemOfPart(1), itemOfPart(2), itemOfPart(4), itemOfPart(5), itemOfPart(6),
                                            itemOfPart(7), itemOfPart(1, 1)}, -1, 0},
  };
  for (const Row& r : rows) {
    int32_t after[kAVATAR_ITEMS];
    std::memcpy(after, r.worn, sizeof after);
    // placePrize() changes the array in place and reports through the reference. No row expects
    // -5, so a call that leaves it unwritten fails.
    int32_t replaced = -5;
    EXPECT_EQ(seqNetAvatarSlot::placePrize(prize, after, replaced), r.position) << r.name;
    EXPECT_EQ(replaced, r.replaced) << r.name;
    // For position -1 no index matches, so all seven places must be unchanged.
    for (int32_t i = 0; i < kAVATAR_ITEMS; ++i) {
      EXPECT_EQ(after[i], i == r.position ? prize : r.worn[i]) << r.name << " position " << i;
    }
  }
}

class AvatarSlot : public BattleFixture {};

TEST_F(AvatarSlot, NoInputStopsTheReelsAndTakesYesAtTheDeadline) {
  std::memset(player().avatar.catalogue.items, 0, sizeof player().avatar.catalogue.items);
  seqNetAvatarSlot* s = start(new seqNetAvatarSlot());
  for (int i = 0; i < 10 && current() != nullptr && s->slPhase != seqNetAvatarSlot::kPHASE_START; ++i) frame1();
  ASSERT_EQ(s->slPhase, seqNetAvatarSlot::kPHASE_START);
  const int32_t prize = s->slPrize;
  ASSERT_NE(prize, 0);
  EXPECT_EQ(s->aslAfter[0], prize) << "the first empty place";
  // The reels stop by themselves 7001 ms after the mark.
  for (int i = 0; i < 1000 && current() != nullptr && s->slStep < 2; ++i) frame1();
  const int32_t stopped = firstTimeOf("button02");
  // The mark lies 570 ms ahead of the phase's start, so the stop is due at 7571 ms. The upper
  // bound allows three frames and 40 ms more for the step to notice it.
  EXPECT_GE(stopped, 7001 + 570);
  EXPECT_LE(stopped, 7001 + 570 + 3 * kFrameMs + 40);
  runWhile(seqNetAvatarSlot::kPHASE_START);
  runWhile(seqNetAvatarSlot::kPHASE_STOP);
  ASSERT_EQ(s->slPhase, seqNetAvatarSlot::kPHASE_GET_IT);
  const int32_t asked = sinceStart();
  EXPECT_EQ(player().avatar.wonItem, prize);
  runWhile(seqNetAvatarSlot::kPHASE_GET_IT);
  // Read before runToEnd(): once the sequence has ended, `s` is no longer used and the checks go
  // to the player and the session.
  EXPECT_TRUE(s->bYes);
  EXPECT_GE(sinceStart() - asked, 10000 + 1000);
  EXPECT_EQ(heard("time_aleat_light"), 7) << "at 6, 5, 4, 3, 2, 1 and 0 seconds";
  EXPECT_EQ(heard("kettei_norm"), 1);
  EXPECT_EQ(s->slPhase, seqNetAvatarSlot::kPHASE_CHANGE);
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(player().avatar.catalogue.items[0], prize);
  EXPECT_EQ(player().avatar.changed, 1);
  EXPECT_NE(session_->statusWord() & (1u << 16), 0u);
  for (const char* cue : {"decide", "parts_buy", "info_dialog"}) EXPECT_EQ(heard(cue), 1) << cue;
}

TEST_F(AvatarSlot, StartStopsTheReelsOnlyFromASecondAfterTheMarkAndNoKeepsTheItems) {
  cAvatarItem::set(0, true, 4, 0);
  const int32_t worn[kAVATAR_ITEMS] = {itemOfPart(1), itemOfPart(2), itemOfPart(3), itemOfPart(4),
                                       itemOfPart(5), itemOfPart(6), itemOfPart(7)};
  std::memcpy(player().avatar.catalogue.items, worn, sizeof worn);
  seqNetAvatarSlot* s = start(new seqNetAvatarSlot());
  for (int i = 0; i < 10 && current() != nullptr && s->slPhase != seqNetAvatarSlot::kPHASE_START; ++i) frame1();
  frame1();  // the mark: 570 ms ahead
  // At 20 ms a frame the 75 frames reach 1500 ms, only 930 ms after the mark. The 20 frames that
  // follow reach 1900 ms, 1330 ms after it, so START counts within them, and once only although it
  // is given on each frame.
  for (int i = 0; i < 75; ++i) frame1(cUi::kBTN_START);  // 1500 ms: too early
  EXPECT_EQ(heard("button02"), 0);
  for (int i = 0; i < 20; ++i) frame1(cUi::kBTN_START);
  EXPECT_EQ(heard("button02"), 1);
  runWhile(seqNetAvatarSlot::kPHASE_START);
  runWhile(seqNetAvatarSlot::kPHASE_STOP);
  ASSERT_EQ(s->slPhase, seqNetAvatarSlot::kPHASE_GET_IT);
  frame1();
  frame1(cUi::kBTN_STEP_LEFT);  // already yes: nothing
  EXPECT_EQ(heard("cursol_move"), 0);
  frame1(cUi::kBTN_STEP_RIGHT);
  EXPECT_FALSE(s->bYes);
  EXPECT_EQ(heard("cursol_move"), 1);
  frame1(cUi::kBTN_START);
  EXPECT_EQ(heard("cancel"), 1);
  ASSERT_TRUE(runToEnd());
  EXPECT_TRUE(visited(seqNetAvatarSlot::kPHASE_NO_CHANGE));
  // All seven places are compared, since a prize written by mistake could have landed in whichever
  // place holds its part.
  EXPECT_EQ(std::memcmp(player().avatar.catalogue.items, worn, sizeof worn), 0);
}

TEST_F(AvatarSlot, WaitingBonusWrapsAtNineAndHandsFour) {
  player().avatarPoint = 9;
  seqVSAvatarPoint* s = start(new seqVSAvatarPoint());
  frame1();
  frame1();
  EXPECT_EQ(player().avatarPoint, 0) << "written at once";
  EXPECT_TRUE(s->bOverflow);
  ASSERT_TRUE(runToEnd(1000));
  EXPECT_EQ(result_, seqVSAvatarPoint::kRESULT_PART_DUE);
  EXPECT_EQ(player().avatar.wonItem, -1);
  // The part notice comes after the gain has been shown, so its sound may not start in the first
  // 3000 ms.
  EXPECT_EQ(firstTimeOf("rankup_se") >= 3000, true);
  EXPECT_GE(elapsed_, 8000 + 3000) << "the gain's hold and the part notice";
}

TEST_F(AvatarSlot, WaitingBonusBelowNineIsAPointOnly) {
  player().avatarPoint = 4;
  // An arbitrary item number: below nine it must survive, whereas the wrap above sets it to -1.
  player().avatar.wonItem = 17;
  start(new seqVSAvatarPoint());
  ASSERT_TRUE(runToEnd(1000));
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(player().avatarPoint, 5);
  EXPECT_EQ(player().avatar.wonItem, 17);
  // Under 8500 ms there is no room for the 3000 ms part notice that the wrap adds.
  EXPECT_LT(elapsed_, 8000 + 500);
}

TEST(AvatarSlotNames, Names) {
  seqNetAvatarSlot slot;
  slot.makeName();
  EXPECT_STREQ(slot.strName, "NetAvatarSlot");
  seqVSAvatarPoint point;
  point.makeName();
  EXPECT_STREQ(point.strName, "VSAvatarPoint");
}

}  // namespace
