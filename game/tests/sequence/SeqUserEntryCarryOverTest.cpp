// The card entry's carry-over phases and its second set of version-up operations, which no
// phase of the table enters: each entered directly (or run as a member) with a card in the
// reader of the card-unit stand-in, the scripted player database behind it.
#include <gtest/gtest.h>

#include "cabinet/CardUnitMailbox.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostHomeMenu.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/tests/sequence/EntryFlowFixture.h"
#include "tools/mkcards/PlayerCards.h"

namespace entry_test {
namespace {

// Puts the entry straight into a phase with a chosen card, plays frames and button presses, and
// checks the phase, error code, dialog and result that follow. Answers of the card unit and the
// player database are scripted before the request that is to receive them. In the second half the
// entry is parked on phase 47 and the test calls one member operation per frame until the entry
// picks another phase or ends. Game time moves through step and idle, in milliseconds, while the
// card unit answers in real time, so loops that wait for it also need real time to pass.
constexpr uint8_t kRetShutter = 131;  // code 404

class CardCarryOver : public EntryFlowFixture {
protected:
  // A current online card holding cars, under a uid of its own.
  uint32_t carCard(uint32_t uid) {
    arcade::cardunit::CardFile f = player_cards::sampleCards()[0].file;
    f.uid = uid;
    return putCard(f);
  }
};

// Sixty presses are more than the 47 positions, 0 to 46, so the cursor reaches the end in either
// direction wherever it starts. Without a stop, the surplus presses would leave it somewhere else
// than 0 or 46.
TEST_F(CardCarryOver, TheHomeAreaCursorStopsAtBothEndsAndTheChoiceIsTheRecordShownThere) {
  makeCard(0x55000001);
  enterWithCard(0x55000001, 111);
  step();
  ASSERT_NE(entry()->pHomeMenu, nullptr);
  for (int i = 0; i < 60; ++i) step(cUi::kBTN_UP2);
  EXPECT_EQ(seqUserEntry::area, 0);
  // Counted once the cursor already stands at the top, so the one further press below must leave
  // the number unchanged.
  const int moves = sound_.count("cursol_move");
  step(cUi::kBTN_UP2);
  EXPECT_EQ(sound_.count("cursol_move"), moves) << "no move, no sound at the top";
  for (int i = 0; i < 60; ++i) step(cUi::kBTN_DOWN2);
  EXPECT_EQ(seqUserEntry::area, 46);
  EXPECT_EQ(entry()->pHomeMenu->slCursor, 46);
  step(cUi::kBTN_START);
  // homeAreaID is an index into the record array while the cursor is a display position; slOrder
  // of the record joins the two. Position 46 may therefore belong to a record with another index.
  // The range is asserted first because the value subscripts the array on the next line.
  const uint8_t chosen = session_->pPlayer->playerData.homeAreaID;
  ASSERT_LT(chosen, cPrefNameDB::kPrefCount);
  EXPECT_EQ(cPrefNameDB::_saPrefInfoArray[chosen].slOrder, 46);
  phases_.clear();
  ASSERT_TRUE(runUntilPhase(112, 100));
  EXPECT_EQ(entry()->pHomeMenu, nullptr);
  EXPECT_EQ(entry()->pResource, nullptr);
}

// Shows the order of the two card jobs after the operator's START and TEST: while the eject is
// unanswered the entry stays in 113 with the job busy, and it moves to 107 once the answer is
// released. Phase 124 must not appear on the way.
TEST_F(CardCarryOver, ThePrintErrorEjectFinishesBeforeTheNextCardIsDrawn) {
  service_->addStock(1);
  makeCard(0x55000002);
  enterWithCard(0x55000002, 113);
  idle(1100);
  // Has to be set before the press. An eject answered at once would be over before the 1500 ms of
  // waiting, and the test could not tell a finished job from one that was waited for.
  service_->holdAnswers(true);
  pressStartAndTest();
  idle(1500);
  EXPECT_EQ(entry()->slPhase, 113) << "the draw-out waits for the eject";
  EXPECT_TRUE(seqcommon::isJobBusy(cardJob_));
  service_->holdAnswers(false);
  ASSERT_TRUE(runUntilPhase(107, 200));
  EXPECT_FALSE(visited(124));
}

// One eject is scripted to fail with 131, so the first attempt ends in step 3 of phase 113 with
// the eject dialog and one more miss sound. START and VIEW CHANGE ask again; nothing is scripted
// for that second eject, and the entry goes on to 107.
TEST_F(CardCarryOver, AFailedPrintErrorEjectIsShownAndRetriedWithStartAndViewChange) {
  makeCard(0x55000003);
  enterWithCard(0x55000003, 113);
  idle(1100);
  service_->scriptAnswer(kRetShutter, 0, arcade::cardunit::kCMD_EJECT);
  const int misses = sound_.count("miss");
  pressStartAndTest();
  ASSERT_TRUE(runUntilStep(3));
  step();
  EXPECT_EQ(dialog()->getTitle(), std::string(rscDialogMessagesUTF8::succeed_fail_eject.japanese[0]));
  EXPECT_EQ(sound_.count("miss"), misses + 1);
  EXPECT_EQ(entry()->slPhase, 113);
  idle(1000);
  pressStartAndView();
  phases_.clear();
  ASSERT_TRUE(runUntilPhase(107, 200));
}

// Covers an answer of 1, which is neither success nor an error with a code. Such a load must be
// repeated inside phase 126 with slUpgradeWriteCount still at 0, unlike the issued card in the
// next test, which raises the count to 1.
TEST_F(CardCarryOver, AResumeLoadAnsweredWithoutACodeIsAskedAgainUncounted) {
  readCard(makeCard(0x55000004));
  service_->scriptAnswer(1, 0, arcade::cardunit::kCMD_LOAD);
  // Taken after the card was put in the reader, so loads made while preparing do not count. The
  // target of two more is the load that gets the scripted answer plus its repeat; the loop below
  // gives up after 2000 turns of 16 ms, 32 seconds of game time.
  const int loads = seenCommands(arcade::cardunit::kCMD_LOAD);
  enter(126);
  // The unit's answers come in real time: frames until the second load is seen (bounded).
  for (int i = 0; i < 2000 && seenCommands(arcade::cardunit::kCMD_LOAD) < loads + 2; ++i) idle(16);
  EXPECT_EQ(entry()->slPhase, 126);
  EXPECT_EQ(entry()->slUpgradeWriteCount, 0) << "no attempt counted";
  EXPECT_GE(seenCommands(arcade::cardunit::kCMD_LOAD), loads + 2) << "the load asked again";
}

// The refusal leaves 126 for the error screen in 127, where code 407 is shown, and then returns to
// 126 without a button being pressed. The count of 1 is read before that return, so it belongs to
// this single refusal.
TEST_F(CardCarryOver, AnIssuedCardInTheResumeIsCountedAndShownThenTheLoadRepeats) {
  makeCard(0x55000005);
  enterWithCard(0x55000005, 126);
  ASSERT_TRUE(runUntilPhase(127, 200));
  EXPECT_EQ(entry()->slErrorCode, 407);
  EXPECT_EQ(entry()->slUpgradeWriteCount, 1);
  step();
  EXPECT_EQ(entry()->pErrorDialog->slCode, 407);
  ASSERT_TRUE(runUntilPhase(126, 400));
}

// One row per value of slUpgradeEnd, the word that decides how the entry finishes once the card
// has been returned through phases 120 and 122: 0 starts over, 1 ends as refused after an offer, 2
// ends without a card.
struct RefuseEnd {
  int32_t end;
  int32_t result;  // -1: the entry starts again at phase 1
};

class CardCarryOverReturn : public CardCarryOver, public ::testing::WithParamInterface<RefuseEnd> {};

// The card goes out in the same way for the three rows; what differs is what follows. The uid is
// derived from the end word, 0x55000010 to 0x55000012, so the rows do not share a card.
TEST_P(CardCarryOverReturn, TheReturnedCardEndsAsTheEndWordSays) {
  makeCard(0x55000010 + static_cast<uint32_t>(GetParam().end));
  readCard(0x55000010 + static_cast<uint32_t>(GetParam().end));
  entry()->slUpgradeEnd = GetParam().end;
  // Handed to the entry, which must drop it when it starts again at phase 1. The pointer is
  // checked just in that branch, because in the other two the entry runs to its end.
  entry()->pCoinDialog = new cVostCoinDialog();
  enter(120);
  if (GetParam().result < 0) {
    ASSERT_TRUE(runUntilPhase(1, 400));
    EXPECT_EQ(entry()->pCoinDialog, nullptr) << "the coin dialog goes";
  } else {
    EXPECT_EQ(runUntilEnd(400), GetParam().result);
  }
  EXPECT_TRUE(visited(122));
  EXPECT_EQ(service_->slot(), arcade::cardunit::CardUnitService::kSLOT_EMPTY);
}

INSTANTIATE_TEST_SUITE_P(Ends, CardCarryOverReturn,
                         ::testing::Values(RefuseEnd{0, -1}, RefuseEnd{1, seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER},
                                           RefuseEnd{2, seqUserEntry::kRESULT_NO_CARD}));

// The shutter error is scripted for one eject. Phase 121 shows 404, START and VIEW CHANGE start a
// second eject, and with slUpgradeEnd at 2 the entry then ends with kRESULT_NO_CARD, so the end
// word must survive the error screen.
TEST_F(CardCarryOver, AShutterThatFailsOnReturnIsRetriedWithANewEjectScreen) {
  makeCard(0x55000020);
  readCard(0x55000020);
  service_->scriptAnswer(kRetShutter, 0, arcade::cardunit::kCMD_EJECT);
  entry()->slUpgradeEnd = 2;
  enter(120);
  ASSERT_TRUE(runUntilPhase(121, 400));
  step();
  EXPECT_EQ(entry()->pErrorDialog->slCode, 404);
  idle(600);
  pressStartAndView();
  EXPECT_EQ(runUntilEnd(400), seqUserEntry::kRESULT_NO_CARD);
}

// check is the database's answer to the version-up request, phase the screen it must lead to, and
// end the value left in slUpgradeEnd, which later selects the result as in the RefuseEnd table.
struct CheckCase {
  const char* name;
  bool online;
  int32_t check;
  int32_t phase;
  int32_t end;
};

class CardCarryOverCheck : public CardCarryOver, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CardCarryOverCheck, TheServerCheckRoutesToItsNotice) {
  const CheckCase& c = GetParam();
  // A card in the stocker keeps the empty-stocker screen, phase 95, from coming first and hiding
  // the result of the check.
  service_->addStock(1);
  db_.script["verup"] = {c.check};
  readCard(carCard(0x55000100 + static_cast<uint32_t>(c.phase)));
  // Changed after the card was read, so in the offline row the link is lost between reading and
  // checking.
  network_.link = c.online;
  enter(92);
  ASSERT_TRUE(runUntilPhase(c.phase, 100)) << c.name;
  EXPECT_EQ(entry()->slUpgradeEnd, c.end) << c.name;
  // Phase 101 is the offer itself and waits for the player. The other phases are notices, which
  // must name 120 as their follow-up and reach it without a press, so that the card is returned.
  if (c.phase != 101) {
    EXPECT_EQ(entry()->slErrorNextPhase, 120) << c.name;
    ASSERT_TRUE(runUntilPhase(120, 600)) << c.name;
  }
}

// With answer 5 the check leads to 99 and leaves the end word at 2, so the entry ends without a
// card; the other rows leave 0. The offline row scripts the same answer 0 as the row that may go
// on, so the link alone sends it to 94.
INSTANTIATE_TEST_SUITE_P(Results, CardCarryOverCheck,
                         ::testing::Values(CheckCase{"offline", false, 0, 94, 0}, CheckCase{"may", true, 0, 101, 0},
                                           CheckCase{"already", true, 2, 100, 0}, CheckCase{"in progress", true, 5, 99, 2},
                                           CheckCase{"no answer", true, 4, 94, 0}));

// Starts from the same phase 92 as the check cases but with nothing in the stocker. After the
// refill the entry must pass 93 again on its way to the offer in 101.
TEST_F(CardCarryOver, AnEmptyStockerBeforeTheCheckWaitsForARefill) {
  emptyStocker();
  enterWithCard(carCard(0x55000200), 92);
  ASSERT_TRUE(runUntilPhase(95, 100));
  step();
  EXPECT_EQ(dialog()->getTitle(), std::string(rscDialogMessagesUTF8::cardmsg_empty0.japanese[0]));
  EXPECT_EQ(cUi::lightPatternMask[0], seqcommon::kLAMP_VIEW);
  service_->addStock(1);
  // Forgets the phases recorded so far, so that the check for 93 is about the time after the
  // refill and not about the first pass.
  phases_.clear();
  ASSERT_TRUE(runUntilPhase(101, 200));
  EXPECT_TRUE(visited(93));
}

TEST_F(CardCarryOver, TheOfferInFreePlaySkipsThePaymentAndItsCountdownIsARefusal) {
  service_->addStock(1);
  makeCard(0x55000201);
  enterWithCard(0x55000201, 101);
  step();
  // Half a second beyond a 30 second countdown, with no button pressed. Letting it run out must
  // return the card through 120 without opening the payment in 102.
  idle(30500);
  EXPECT_EQ(runUntilEnd(400), seqUserEntry::kRESULT_NO_CARD) << "not carried over: the game offers a new card";
  EXPECT_TRUE(visited(120));
  EXPECT_FALSE(visited(102));
}

TEST_F(CardCarryOver, TheOfferAcceptedWithCoinsGoesOnAfterThePayment) {
  credit_->freePlay = false;
  makeCard(0x55000202);
  enterWithCard(0x55000202, 101);
  idle(1100);
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(102, 100));
  step();
  // Credited after a frame of phase 102, so the payment is first seen unpaid and it is the
  // arriving coins that move the entry to 103.
  credit_->coins = credit_->price;
  ASSERT_TRUE(runUntilPhase(103, 100));
  EXPECT_NE(entry()->pCoinDialog, nullptr) << "the coin dialog stays";
}

// ---- The version-up operations that no phase runs ----

using Op = void (seqUserEntry::*)();

// What the case scripts before the first call.
struct OpScript {
  const char* db = nullptr;  // a player database request and its answer
  int32_t answer = 0;
  int failedWrites = 0;
  bool offline = false;
  // The test in runOp is for zero or more, so 0 is not the same as -1: it sets the counter and the
  // follow-up phase 63 as well, while -1 leaves both as they are.
  int32_t errorScreens = -1;  // the error screens already shown (follow-up 63)
};

struct OpCase {
  const char* name;
  Op op;
  OpScript script;
  uint32_t press;  // pressed every frame once the op has run a while
  int32_t phase;   // -1: the entry ends with result 3
  int32_t code;    // the error code left (0 none)
};

class CardVersionUpOps : public EntryFlowFixture, public ::testing::WithParamInterface<OpCase> {
protected:
  // The operation called every frame on the empty phase 47 until it moves elsewhere.
  void runOp(const OpCase& c, uint32_t uid) {
    makeCard(uid);
    enterWithCard(uid, 47);
    const OpScript& s = c.script;
    if (s.db != nullptr) db_.script[s.db] = {s.answer};
    for (int i = 0; i < s.failedWrites; ++i) service_->scriptAnswer(129, 0, arcade::cardunit::kCMD_WRITE);
    if (s.offline) network_.link = false;
    if (s.errorScreens >= 0) {
      entry()->slVersionUpErrorCount = s.errorScreens;
      entry()->slErrorNextPhase = 63;
    }
    for (int i = 0; i < 2000; ++i) {
      seqUserEntry* e = entry();
      if (e == nullptr || e->slPhase != 47) return;
      // The operation reads the buttons of the frame as a phase would.
      const uint32_t pressed = i > 30 ? c.press : 0u;
      ui_.ulTrg = pressed;
      ui_.ulSts = pressed;
      (e->*c.op)();
      ui_.ulTrg = 0;
      ui_.ulSts = 0;
      // The operation merely requests the change; one more frame carries it out, so that callers
      // can read slPhase or let the entry end.
      if (e->slNextPhase != 47 || e->slState != cSequence::kSTATE_RUNNING) {
        step();
        return;
      }
      step();
      // The unit works in real time. Without the pause the 2000 frames could be used up before it
      // has answered a write or an eject.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_P(CardVersionUpOps, EachOperationMovesToThePhaseItsFlowGives) {
  const OpCase& c = GetParam();
  // Static, so it counts on from row to row and gives each case run in this process its own card,
  // beginning with 0x56000001.
  static uint32_t next = 0x56000000;
  runOp(c, ++next);
  if (c.phase < 0) {
    EXPECT_EQ(runUntilEnd(100), seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER) << c.name;
    return;
  }
  ASSERT_NE(entry(), nullptr) << c.name;
  EXPECT_EQ(entry()->slPhase, c.phase) << c.name;
  // Rows with code 0 leave slErrorCode unchecked, so they say nothing about its value.
  if (c.code != 0) {
    EXPECT_EQ(entry()->slErrorCode, c.code) << c.name;
  }
}

// Runs the operation twice around one failed card write. The first run calls garage and update
// once and ends in 67 with 58 as follow-up; the second must add one write and no database call. It
// is a TEST_F, where GetParam has no value, hence the case built by hand.
TEST_F(CardVersionUpOps, TheSideBySideStoreRepeatsOnlyTheCardWriteThatFailed) {
  OpCase c{"store", &seqUserEntry::tickCardVersionUpCreateDB_2, {}, 0, 67, 403};
  c.script.failedWrites = 1;
  runOp(c, 0x56100001);
  ASSERT_EQ(entry()->slPhase, 67);
  EXPECT_EQ(entry()->slErrorNextPhase, 58);
  EXPECT_EQ(db_.calls["garage"], 1);
  EXPECT_EQ(db_.calls["update"], 1);
  const int writes = seenCommands(arcade::cardunit::kCMD_WRITE);
  // Puts the same entry back on the empty phase, so what it remembers about the finished server
  // part is kept for the second run.
  entry()->setEntryPhase(47);
  step();
  c.script = {};
  c.phase = 64;
  for (int i = 0; i < 400 && entry()->slPhase == 47; ++i) {
    entry()->tickCardVersionUpCreateDB_2();
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(entry()->slPhase, 64);
  EXPECT_EQ(seenCommands(arcade::cardunit::kCMD_WRITE), writes + 1) << "the card is written again";
  EXPECT_EQ(db_.calls["garage"], 1) << "the server part stays done";
  EXPECT_EQ(db_.calls["update"], 1);
}

// Keeps the pointer and does not copy the text, so it is meant for string literals, which live as
// long as the table below.
OpScript db(const char* kind, int32_t answer) {
  OpScript s;
  s.db = kind;
  s.answer = answer;
  return s;
}
OpScript writesFail(int n) {
  OpScript s;
  s.failedWrites = n;
  return s;
}
OpScript offline() {
  OpScript s;
  s.offline = true;
  return s;
}
OpScript shown(int32_t n) {
  OpScript s;
  s.errorScreens = n;
  return s;
}

// No name generator is given, so the test framework numbers the cases by position and a row
// inserted in the middle renumbers those after it. The scripted answer picks the branch: for the
// normal upgrade, verup 5 leads to 68 with 424, while 4 leads to 65 with 6010. For card errors,
// shown(3) makes the present one the fourth and leads to 69, whereas shown(0) with START goes on
// to its follow-up 63.
INSTANTIATE_TEST_SUITE_P(
    Table, CardVersionUpOps,
    ::testing::Values(OpCase{"check offline", &seqUserEntry::tickCardVersionUpCheckDB, offline(), 0, 65, 0},
                      OpCase{"check", &seqUserEntry::tickCardVersionUpCheckDB, {}, 0, 55, 0},
                      OpCase{"check refused", &seqUserEntry::tickCardVersionUpCheckDB, db("get", 6), 0, 128, 424},
                      OpCase{"check failed", &seqUserEntry::tickCardVersionUpCheckDB, db("get", 3), 0, 128, 412},
                      OpCase{"entry", &seqUserEntry::tickCardVersionUpEntry, {}, 0, 56, 0},
                      OpCase{"select upgrade", &seqUserEntry::tickCardVersionUpSelect, {}, cUi::kBTN_START, 62, 0},
                      OpCase{"select refuse", &seqUserEntry::tickCardVersionUpSelect, {}, cUi::kBTN_VIEW, 66, 0},
                      OpCase{"normal", &seqUserEntry::tickCardVersionUpNormal, {}, 0, 63, 0},
                      OpCase{"normal refused", &seqUserEntry::tickCardVersionUpNormal, db("verup", 5), 0, 68, 424},
                      OpCase{"normal no answer", &seqUserEntry::tickCardVersionUpNormal, db("verup", 4), 0, 65, 6010},
                      OpCase{"normal write", &seqUserEntry::tickCardVersionUpNormal_2, {}, 0, 64, 0},
                      OpCase{"normal write failed", &seqUserEntry::tickCardVersionUpNormal_2, writesFail(1), 0, 67, 403},
                      OpCase{"create", &seqUserEntry::tickCardVersionUpCreateDB, {}, 0, 58, 0},
                      OpCase{"create failed", &seqUserEntry::tickCardVersionUpCreateDB, db("create", 5), 0, 65, 6010},
                      OpCase{"store both", &seqUserEntry::tickCardVersionUpCreateDB_2, {}, 0, 64, 0},
                      OpCase{"store garage failed", &seqUserEntry::tickCardVersionUpCreateDB_2, db("garage", 5), 0, 67, 6010},
                      OpCase{"supplement", &seqUserEntry::tickCardVersionUpUpdateDBSuppl, {}, 0, 60, 0},
                      OpCase{"supplement refused", &seqUserEntry::tickCardVersionUpUpdateDBSuppl, db("verup", 5), 0, 68, 424},
                      OpCase{"supplement no answer", &seqUserEntry::tickCardVersionUpUpdateDBSuppl, db("verup", 4), 0, 65, 6010},
                      OpCase{"supplement store", &seqUserEntry::tickCardVersionUpUpdateDB_2, {}, 0, 61, 0},
                      OpCase{"supplement write", &seqUserEntry::tickCardVersionUpUpdateDB_3, {}, 0, 64, 0},
                      OpCase{"done", &seqUserEntry::tickCardVersionUpDone, {}, 0, 12, 0},
                      OpCase{"done write failed", &seqUserEntry::tickCardVersionUpDone, writesFail(1), 0, 67, 403},
                      OpCase{"card error", &seqUserEntry::tickCardVersionUpCardError, shown(0), cUi::kBTN_START, 63, 0},
                      OpCase{"card error fourth", &seqUserEntry::tickCardVersionUpCardError, shown(3), 0, 69, 0},
                      OpCase{"failed", &seqUserEntry::tickCardVersionUpFailed, {}, 0, 132, 0},
                      OpCase{"error eject", &seqUserEntry::tickCardVersionUpCardErrorEject, {}, 0, -1, 0},
                      OpCase{"offline eject", &seqUserEntry::tickCardVersionUpOffline, {}, 0, -1, 0}));

}  // namespace
}  // namespace entry_test
