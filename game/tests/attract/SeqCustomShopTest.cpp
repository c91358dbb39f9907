// The tuning shop through the sequence manager on scripted frames: a non-member's one purchase
// and the closing message, the time limit in the selection and in the question (before the
// buttons), the exit entry, a member's return to the selection, start ignored in the closing
// message's first second, and the parts list and stock written back at the end.
#include "game/attract/SeqCustomShop.h"
#include "game/renderer/ResourceStorage.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/Timer.h"
#include "game/carmodel/CarSelector.h"
#include "game/playerdata/CarDB.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/tests/attract/CarSelectFlowFixture.h"
#include "game/tests/attract/ShopFixtures.h"

namespace attract_test {
namespace {

// Walks a player through the shop's phases, from loading to selection, question and purchase, and
// then back to the selection or on to the closing message. Every test starts from the same garage,
// one car that has parts to sell, and 50000 points, and changes only what its case needs before
// the shop is made. Results are read from the points, the car's tuning and parts list, the first
// line of the message dialog and the cues heard. A message is read one frame after its phase is
// reached, since the phase number changes before the dialog does.
constexpr uint32_t kStart = seqCustomShop::kKeyStart;
constexpr uint32_t kLeft = seqCustomShop::kKeyLeft;
constexpr uint32_t kDown = seqCustomShop::kKeyDown;

class SeqCustomShopFlow : public CarSelectFlowFixture {
protected:
  void SetUp() override {
    CarSelectFlowFixture::SetUp();
    useCars({{0x0000, 1, 0}, {0x0001, 3, 0}});
    // The parts are written into the car table's own entry, so this has to follow useCars, which
    // fills the table.
    shop_test::fillShopCar(*const_cast<cCarData*>(db_->getCarByID(0x0001)));
    cCarSpec car;
    car.nCarID = 0x0001;
    ASSERT_GE(garage().add(&car, false), 0);
    garage().current = 0;
    player().playerData.drvPoint = 50000;
    // No flags means a non-member; the member tests set the top bit, 0x80000000.
    player().playerData.drvFlags = 0;
    // Selects the shop that opens: 2 is the functional one, and the tests that set 1 get the
    // accessory one.
    player().playerData.prevShopExecMode = 2;
  }
  bool reach(seqCustomShop* s, int32_t phase, int n = 400) {
    for (int i = 0; i < n && alive(); ++i) {
      // Returns as soon as the phase number matches, without waiting for the phase's first tick.
      // With the default of 400 frames of 50 ms it gives up after 20 seconds of game time.
      if (s->slPhase == phase) return true;
      if (s->slPhase <= seqCustomShop::kPHASE_LOAD) letWorkersRun();
      frame(50, 0);
    }
    return alive() && s->slPhase == phase;
  }
  std::string message() const {
    const char* line = manager_->getMessageDialog()->getLine(0);
    // A missing line becomes an empty string, so a comparison fails instead of reading through
    // null.
    return line != nullptr ? line : "";
  }
};

TEST_F(SeqCustomShopFlow, ANonMemberBuysOneStepAndLeaves) {
  auto* shop = start(new seqCustomShop());
  EXPECT_STREQ(shop->strName, "CustomShop");
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_SELECT));
  EXPECT_EQ(shop->slShopKind, shop_catalogue::kFUNCTIONAL) << "index 2 opens the functional shop";
  EXPECT_EQ(shop->catalogue.categories.getSize(), 6);
  frame(16, kStart);
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_QUESTION));
  frame(200, 0);
  frame(16, kStart);
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_BUY));
  // 200 frames of 50 ms are 10 seconds, enough for the 4850 ms that the purchase and its report
  // take.
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_EXIT, 200)) << "a non-member leaves after one purchase";
  frame(16, 0);
  EXPECT_EQ(message(), rscMessagesUTF8::nsseqTuneShop::exitShop.japanese);
  // The first engine step costs 1000 points: 50000 - 1000 = 49000.
  EXPECT_EQ(player().playerData.drvPoint, 49000);
  // The low three bits of Tune hold the engine step, so the other tuning bits are masked out.
  EXPECT_EQ(garage().cars[0].Tune & 7u, 1u) << "engine step 1";
  EXPECT_EQ(session_->ucServerUpdateNeeded, 1);
  EXPECT_EQ(count("parts_equipping"), 1);
  runOut(100);
  EXPECT_EQ(lastResult(), 0);
  EXPECT_EQ(cUi::lightPatternMask[0], 0u);
}

TEST_F(SeqCustomShopFlow, TheTimeLimitEndsTheSelectionWithTheTimeUpMessage) {
  auto* shop = start(new seqCustomShop());
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_SELECT));
  // The frames of 500 ms could pass 50 seconds in all; the loop stops at the first one that leaves
  // the selection.
  for (int i = 0; i < 100 && shop->slPhase == seqCustomShop::kPHASE_SELECT; ++i) frame(500, 0);
  ASSERT_EQ(shop->slPhase, seqCustomShop::kPHASE_EXIT);
  frame(16, 0);
  EXPECT_EQ(message(), rscMessagesUTF8::nsseqTuneShop::exitShopTimeUp.japanese);
  EXPECT_GE(count("cancel"), 1);
  EXPECT_EQ(player().playerData.drvPoint, 50000);
}

TEST_F(SeqCustomShopFlow, TheExitEntryLeavesWithThePlainMessage) {
  auto* shop = start(new seqCustomShop());
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_SELECT));
  frame(16, kLeft);  // from the first category round to the exit entry
  EXPECT_EQ(shop->catalogue.currentCategory(), shop_catalogue::kCategoryExit);
  frame(16, kDown);
  // The one move heard belongs to the left press before it, which wrapped round to the exit entry.
  EXPECT_EQ(count("cursol_move"), 1) << "up or down on the exit entry does nothing";
  frame(16, kStart);
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_EXIT));
  frame(16, 0);
  EXPECT_EQ(message(), rscMessagesUTF8::nsseqTuneShop::exitShop.japanese);
  // Start in the closing message's first second is not read.
  frame(100, kStart);
  EXPECT_TRUE(alive());
  EXPECT_EQ(shop->slPhase, seqCustomShop::kPHASE_EXIT);
  runOut(200);
  EXPECT_FALSE(alive());
}

TEST_F(SeqCustomShopFlow, InTheQuestionTheTimeLimitComesBeforeTheButtons) {
  auto* shop = start(new seqCustomShop());
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_SELECT));
  frame(16, kStart);
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_QUESTION));
  frame(200, 0);
  // The deadline passes in the frame of the decision.
  const int32_t left = shop->slShopDeadline - cTimer::getGameTime();
  // One millisecond past the deadline, with start down in the same frame. If the buttons were read
  // first, the part would be bought.
  frame(left + 1, kStart);
  EXPECT_EQ(shop->slPhase, seqCustomShop::kPHASE_QUESTION) << "the phase changes at the next tick";
  frame(16, 0);
  EXPECT_EQ(shop->slPhase, seqCustomShop::kPHASE_EXIT);
  EXPECT_EQ(player().playerData.drvPoint, 50000) << "nothing bought";
}

TEST_F(SeqCustomShopFlow, AMemberReturnsToTheSelectionAndTheStockIsWrittenBack) {
  player().playerData.drvFlags = 0x80000000u;
  player().playerData.prevShopExecMode = 1;
  auto* shop = start(new seqCustomShop());
  // The car and the points are the same as for a non-member; only the two fields above differ.
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_SELECT));
  EXPECT_EQ(shop->slShopKind, shop_catalogue::kACCESSORY);
  ASSERT_NE(shop->pStock, nullptr);
  frame(16, kStart);  // the first muffler
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_QUESTION));
  frame(200, 0);
  frame(16, kStart);
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_BUY));
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_SELECT, 200)) << "a member may buy again";
  // The first muffler costs 8000 points: 50000 - 8000 = 42000.
  EXPECT_EQ(player().playerData.drvPoint, 42000);
  // The selection comes back on the first category, so one step to the left is the exit entry
  // again.
  frame(16, kLeft);
  frame(16, kStart);
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_EXIT));
  runOut(200);
  bool fitted = false;
  // Searches the whole list, because the position of the part in it is not what is being tested.
  for (uint16_t id : garage().cars[0].partsInfo) fitted = fitted || id == 0x0201;
  EXPECT_TRUE(fitted) << "the bought part stays on the car";
}

TEST_F(SeqCustomShopFlow, AShopOpenedWithoutTheTopBarSwitchesItsPanelToTheShopList) {
  // Whether the bar was already shown before the shop -> the panel's lists after creation.
  struct Row {
    bool shownBefore;
    uint32_t first, second;
  };
  for (const Row& row : {Row{false, 1, 9}, Row{true, 0, 0}}) {
    SCOPED_TRACE(row.shownBefore);
    cVostTopBar* bar = manager_->getTopBar();
    ASSERT_NE(bar, nullptr);
    // Ends the bar first, so that both rows start from the same state whatever the row before has
    // left.
    bar->end();
    if (row.shownBefore) bar->start();
    cVostEffect* panel = bar->getPlayerPanel();
    // Zeroed so that the 0 and 0 of the second row mean that the shop has left the panel alone.
    if (panel != nullptr) panel->ulSwapFirst = panel->ulSwapSecond = 0;
    auto* shop = start(new seqCustomShop());
    ASSERT_EQ(shop->slPhase, seqCustomShop::kPHASE_LOAD);
    ASSERT_TRUE(bar->isStarted());
    ASSERT_NE(bar->getPlayerPanel(), nullptr);
    EXPECT_EQ(bar->getPlayerPanel()->ulSwapFirst, row.first);
    EXPECT_EQ(bar->getPlayerPanel()->ulSwapSecond, row.second);
    shop->kill();
    // Lets the killed sequence leave the manager before the next row makes another shop.
    runOut(50);
  }
}

TEST_F(SeqCustomShopFlow, AMemberBackFromAPurchaseWithLessThanASecondLeftLeavesAtOnce) {
  player().playerData.drvFlags = 0x80000000u;
  player().playerData.prevShopExecMode = 1;
  auto* shop = start(new seqCustomShop());
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_SELECT));
  frame(16, kStart);
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_QUESTION));
  frame(200, 0);
  frame(16, kStart);
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_BUY));
  // The purchase and its report take 350 + 3500 + 1000 ms; the time limit ends half a second
  // after them.
  shop->slShopDeadline = cTimer::getGameTime() + 350 + 3500 + 1000 + 500;
  const int cancels = count("cancel");
  // Frames of 20 ms keep the overshoot small. Coarse ones could use up the remaining 500 ms, and
  // the shop would then close with the time-up message instead.
  for (int i = 0; i < 400 && shop->slPhase == seqCustomShop::kPHASE_BUY; ++i) frame(20, 0);
  ASSERT_EQ(shop->slPhase, seqCustomShop::kPHASE_SELECT) << "a member goes back";
  for (int i = 0; i < 3 && shop->slPhase == seqCustomShop::kPHASE_SELECT; ++i) frame(20, 0);
  EXPECT_EQ(shop->slPhase, seqCustomShop::kPHASE_EXIT) << "no selection with less than a second left";
  EXPECT_EQ(count("cancel"), cancels + 1);
  frame(20, 0);
  EXPECT_EQ(message(), rscMessagesUTF8::nsseqTuneShop::exitShop.japanese) << "the time is not up yet";
}

TEST_F(SeqCustomShopFlow, APartOnlyTriedOnIsTakenOffAtTheEnd) {
  player().playerData.prevShopExecMode = 1;
  auto* shop = start(new seqCustomShop());
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_SELECT));
  // Moving the cursor alone already puts part 0x0202 into the car's list, before anything is
  // bought.
  frame(16, kDown);  // the second muffler tried on
  bool tried = false;
  for (uint16_t id : garage().cars[0].partsInfo) tried = tried || id == 0x0202;
  ASSERT_TRUE(tried);
  // Nothing is confirmed, so the time limit closes the shop with the tried part still on the car.
  for (int i = 0; i < 100 && shop->slPhase == seqCustomShop::kPHASE_SELECT; ++i) frame(500, 0);
  ASSERT_EQ(shop->slPhase, seqCustomShop::kPHASE_EXIT);
  runOut(200);
  for (uint16_t id : garage().cars[0].partsInfo) EXPECT_NE(id, 0x0202);
  EXPECT_EQ(player().playerData.drvPoint, 50000);
}

TEST_F(SeqCustomShopFlow, ACarTheTableDoesNotHoldIsSoldNothing) {
  // An id that is not among the cars given to useCars, so the shop finds no entry to build its
  // categories from.
  garage().cars[0].nCarID = 0x0777;
  auto* shop = start(new seqCustomShop());
  // The phase is reached without any key: with no categories there is no selection to wait in.
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_EXIT));
  EXPECT_EQ(shop->catalogue.categories.getSize(), 0);
  frame(16, 0);
  EXPECT_EQ(message(), rscMessagesUTF8::nsseqTuneShop::exitShop.japanese);
  runOut(200);
  EXPECT_FALSE(alive());
  EXPECT_EQ(player().playerData.drvPoint, 50000);
}

TEST_F(SeqCustomShopFlow, AMemberWhoseStockCannotTakeTheTakenOffPartsIsWarned) {
  player().playerData.drvFlags = 0x80000000u;
  player().playerData.prevShopExecMode = 1;
  // The car wears the first muffler; the stock is full.
  garage().cars[0].partsInfo[0] = 0x0201;
  // Ends the list after its one part.
  garage().cars[0].partsInfo[1] = cCarSpec::kPartsEnd;
  auto* shop = start(new seqCustomShop());
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_SELECT));
  ASSERT_NE(shop->pStock, nullptr);
  // Set only now, because the stock object exists once the shop has been made for a member.
  shop->pStock->total = 45;
  // Trying on part 0x0202 displaces 0x0201, which would need a place in the stock.
  frame(16, kDown);  // the second muffler would take the first off
  frame(16, kStart);
  ASSERT_TRUE(reach(shop, seqCustomShop::kPHASE_QUESTION));
  frame(16, 0);
  EXPECT_EQ(manager_->getMessageDialog()->getKind(), 14) << "the question with the warning";
  EXPECT_EQ(message(), rscMessagesUTF8::nsseqTuneShop::partsOut0.japanese);
}

}  // namespace
}  // namespace attract_test
