// The new-card sale driven frame by frame on the card-unit stand-in: free and paid issues, the
// coin wait, declines, stocker trouble, the new driver's avatar, name and home area, and the
// first write of the card.
#include <gtest/gtest.h>

#include "cabinet/CardUnitMailbox.h"
#include "cabinet/cardunit/CardFile.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/playerdata/RealCardIF.h"
#include "game/screens2d/VostCardEntry.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostCardInput.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostNameEntry.h"
#include "game/sequence/menu/SeqCreateCard.h"
#include "game/tests/FlowLogCapture.h"
#include "game/tests/sequence/menu/MenuFixture.h"

namespace menu_test {
namespace {

using arcade::cardunit::CardFile;

// The helpers follow the sale in order: begin() starts it, buy() answers the offer, makeDriver()
// goes from the avatar to the confirmation. They wait for their starting phase themselves, so a
// test must call them in that order. An ASSERT that fails inside one of them leaves the helper but
// not the calling test, which then carries on with its next line.
class CreateCard : public MenuFixture {
protected:
  // The sequence works on the fixture's shared cardJob_, which the interim-card test below prints
  // when a phase is not reached.
  seqCreateCard* begin() {
    auto* s = run(new seqCreateCard(&cardJob_));
    return s;
  }
  seqCreateCard* seq() const { return as<seqCreateCard>(); }
  // Failure text: the phases passed so far, separated by spaces, then the card unit's status,
  // state and error code. After phases 3 and 7 it starts with "3 7 card status". Used behind << on
  // an assertion, it is built just when that assertion fails, so it shows the state at the moment
  // of failure.
  std::string trail() const {
    std::string p;
    for (int32_t x : phases_) p += std::to_string(x) + " ";
    return p + "card status " + std::to_string(card_->_status.load()) + " state " + std::to_string(card_->_card_state.load()) +
           " code " + std::to_string(card_->_error_code);
  }
  // From the offer: buy (up, then START).
  void buy() {
    // The buttons below mean something different in other phases, so nothing is pressed before the
    // offer is up.
    ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_BUY));
    wait(700);
    // The cursor starts on going on without a card, so UP2 has to come first. START alone would
    // decline the offer, which is how the "start on do-not-buy" case below works.
    frame(cUi::kBTN_UP2);
    frame(cUi::kBTN_START);
  }
  // From the avatar step to the card confirmation, deciding each step with START.
  void makeDriver() {
    ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_AVATAR)) << trail();
    wait(200);
    // No direction is pressed before START, so the avatar under the cursor on arrival is the one
    // taken.
    frame(cUi::kBTN_START);
    ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_NAME));
    // The name entry ends by its own countdown.
    for (int i = 0; i < 1400 && seq()->slPhase == seqCreateCard::kPHASE_NAME; ++i) frame();
    // The loop above stops at the first frame outside the name phase, or after 1400 frames. The
    // sale may pass through other phases before the confirmation, such as the home area when
    // online, so the target phase is awaited rather than expected at once.
    ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_CONFIRM, 400));
  }
  // The card writes the unit saw, with their flag words.
  std::vector<arcade::cardunit::CardUnitService::Seen> writes() const {
    // Returns copies of the write commands in the order the unit saw them. The list is a snapshot,
    // so a test that waits for a write has to call this again on every poll.
    std::vector<arcade::cardunit::CardUnitService::Seen> out;
    for (const auto& s : service_->seen())
      if (s.command == arcade::cardunit::kCMD_WRITE) out.push_back(s);
    return out;
  }
};

TEST_F(CreateCard, FreePlayWithACardInTheSlotEjectsItThenIssuesAndWritesTheNewCard) {
  credit_->freePlay = true;
  // Two blanks leave one in the stocker after the issue, so an empty stocker cannot interfere with
  // this run.
  service_->addStock(2);
  const uint32_t uid = makeCard(0x52000001);
  ASSERT_TRUE(service_->insertCard(uid));
  // The insertion has to be visible on the card interface before the sequence starts; otherwise
  // the sale could begin as if the slot were empty and the take-out phase would not be tested.
  ASSERT_TRUE(pollUntil([&] { return card_->isInserted(); }));
  // The mask covers the twelve bits 16 to 27 and is the same one applied to the write's flag word
  // at the end. Setting them first gives that check its meaning: had they started at zero, it
  // would pass even if nothing cleared them.
  card_->_flag = 0x0FFF0000u;  // penalty and recover counters left by the last card
  begin();
  buy();
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_TAKE_OUT));
  EXPECT_FALSE(seen(seqCreateCard::kPHASE_COIN_WAIT)) << "free play takes no coins";
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_DRAW_OUT));
  // The card is already counted when the draw-out phase is reached, before the avatar, the name or
  // the write.
  EXPECT_EQ(book().getCardIssued(), 1u);
  makeDriver();
  // makeDriver() stops at the confirmation, and this START accepts it.
  frame(cUi::kBTN_START);
  EXPECT_EQ(untilEnd(), seqCreateCard::kRESULT_NEW_CARD);
  EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_ISSUED);
  EXPECT_NE(session_->statusWord() & cGameSession::kSTATUS_CARD, 0u);
  EXPECT_EQ(session_->ucOnlineRecord, 1);
  EXPECT_EQ(player().homeAreaID, online_.region);
  EXPECT_EQ(sound_.count("complete"), 2);  // the checked card, the home area
  // The end of the sequence is not taken as proof that the unit has already seen the write, so the
  // write is polled for before the list is read.
  EXPECT_TRUE(pollUntil([&] { return !writes().empty(); }));
  const auto w = writes();
  // Exactly one write is allowed. A second one would fail here even if its parameter and flags
  // were right.
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].parameter, cRealCardIF::writeParameter(seqCreateCard::kFirstWriteMode));
  EXPECT_EQ(w[0].flag & 0x0FFF0000u, 0u) << "the first write clears the card's counter words";
}

TEST_F(CreateCard, EveryCoinRestartsTheTwentyFiveSecondsAndEnoughCreditDrawsTheCard) {
  service_->addStock(1);
  begin();
  buy();
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_COIN_WAIT));
  wait(20000);
  // 25 s less the 20 s waited leaves about 5, and the limit of 6 allows for a second that is still
  // partly running.
  EXPECT_LE(manager_->getTopBar()->getLeftTime(), 6);
  // The price is two coins, so the first one restarts the countdown without paying for the card.
  credit_->coinCount = 1;
  frame();
  EXPECT_GE(manager_->getTopBar()->getLeftTime(), 24) << "a coin restarts the countdown";
  EXPECT_EQ(seq()->pCoinDialog->slValue, 1) << "one coin still needed";
  // Some 40 s have now passed since the coin wait began, well beyond the first 25, so the phase
  // can still be there only because the countdown was restarted.
  wait(20000);
  EXPECT_EQ(seq()->slPhase, seqCreateCard::kPHASE_COIN_WAIT) << "still waiting 20 s after the coin";
  // The second coin reaches the price. No button follows it: the sale goes on to the draw out by
  // itself.
  credit_->coinCount = 2;
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_DRAW_OUT));
  EXPECT_EQ(book().getCardIssued(), 1u);
  // The credit mode used for the sale must be given back once the card is paid.
  EXPECT_EQ(credit_->nCreditMode, kCREDIT_MODE_NONE);
}

TEST_F(CreateCard, StartOrViewShortensTheCoinCountdownOnlyAfterTwoSeconds) {
  service_->addStock(1);
  begin();
  buy();
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_COIN_WAIT));
  wait(1500);
  // Read directly before the press, so that the comparison covers the button and not the time
  // waited before it.
  const int32_t before = manager_->getTopBar()->getLeftTime();
  frame(cUi::kBTN_START);
  EXPECT_EQ(manager_->getTopBar()->getLeftTime(), before) << "too early to shorten";
  // 1.5 s and 1 s make 2.5 s in the coin wait, past the two seconds in which the buttons do
  // nothing.
  wait(1000);
  const int32_t later = manager_->getTopBar()->getLeftTime();
  frame(cUi::kBTN_VIEW);
  frame(cUi::kBTN_START);
  // VIEW and START take one second each, so a reading of 22 would become 20.
  EXPECT_EQ(manager_->getTopBar()->getLeftTime(), later - 2);
}

// viaCoins is looked at first, so press has no effect when it is set. With both false the test
// touches nothing and the offer's own countdown decides.
struct DeclineCase {
  const char* name;
  bool viaCoins;  // expire in the coin wait instead of the offer
  bool press;     // decide "do not buy" with START instead of the countdown
};

class CreateCardDecline : public CreateCard, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(CreateCardDecline, LeavesAGuestWithResult1) {
  const DeclineCase& c = GetParam();
  service_->addStock(1);
  // The card bit is set beforehand so that the check for a cleared bit shows the decline removing
  // it, not merely that it was never there.
  session_->statusWord() |= cGameSession::kSTATUS_CARD;
  begin();
  if (c.viaCoins) {
    buy();
    // From here nothing is inserted or pressed, so the coin wait runs out inside untilEnd().
    ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_COIN_WAIT));
  } else if (c.press) {
    ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_BUY));
    wait(700);
    frame(cUi::kBTN_START);
  }
  EXPECT_EQ(untilEnd(), seqCreateCard::kRESULT_NO_CARD) << c.name;
  EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_NONE);
  EXPECT_EQ(session_->statusWord() & cGameSession::kSTATUS_CARD, 0u);
  EXPECT_EQ(sound_.count("cancel"), 1);
  EXPECT_EQ(book().getCardIssued(), 0u) << "nothing issued, nothing counted";
  // The blank stays in the stocker in all three cases, also when the offer had been accepted and
  // the coins did not come.
  EXPECT_EQ(service_->stockCount(), 1);
}

// Test names may hold only letters, digits and underscores, so the spaced case names cannot be
// used and the suffix is made from the two flags: false and true give "Start". Suffixes must also
// be unique, so a new case that gives one of these three again needs a change to the generator.
INSTANTIATE_TEST_SUITE_P(Ways, CreateCardDecline,
                         ::testing::Values(DeclineCase{"start on do-not-buy", false, true},
                                           DeclineCase{"offer expires", false, false},
                                           DeclineCase{"coin wait expires", true, false}),
                         [](const auto& info) { return std::string(info.param.viaCoins ? "Coins" : info.param.press ? "Start" : "Offer"); });

// The offer answered with the menu buttons and START: the panel's cursor follows the answer,
// an accepted card is paid in the coin wait with the coin dialog counting the coins still
// needed (on its second-generation counter, the one the dialog's data draws), and a declined
// one leaves a guest.
struct OfferAnswerCase {
  const char* name;
  std::vector<uint32_t> moves;  // menu buttons pressed on the offer before START
  // With the price at 2, a value of 0 leaves two coins to pay and 1 leaves one. A value of 2 would
  // leave the paying loop nothing to do, although the test expects the coin wait first.
  int32_t coinsBefore;          // coins in the slot when the offer is answered (price 2)
  bool buy;
};

class CreateCardOfferAnswer : public CreateCard, public ::testing::WithParamInterface<OfferAnswerCase> {
protected:
  // Returns -1 while the dialog has no effect. The counts compared with it are 1 or more, so a
  // dialog that has not been built cannot pass for a right number.
  int32_t counterShown() const {
    const cVostEffect* e = seq()->pCoinDialog->getEffect();
    return e != nullptr ? e->findBlock(1, kCounterDraw2).s32(kCounterValueAt) : -1;
  }
  // The panel's module list in force (branch 0, first selector 0 throughout).
  uint32_t panelList() const { return seq()->pCardEntry->pPurchase->ulSwapSecond; }
  static constexpr uint32_t kCounterDraw2 = 2067;
  static constexpr uint32_t kCounterValueAt = 88;
};

TEST_P(CreateCardOfferAnswer, PaysOrLeavesAGuest) {
  const OfferAnswerCase& c = GetParam();
  service_->addStock(1);
  // The coins are in the slot before the sequence exists, so they belong to the starting state and
  // do not act as a coin dropped during the wait.
  credit_->coinCount = c.coinsBefore;
  begin();
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_BUY));
  wait(700);
  EXPECT_EQ(panelList(), 1u) << "the cursor starts on going on without a card";
  for (uint32_t move : c.moves) {
    frame(move);
    // Checked after every move, not just the last. The Decline case goes up and down again, so the
    // panel must show 2 and then 1.
    EXPECT_EQ(panelList(), move == cUi::kBTN_UP2 ? 2u : 1u) << c.name;
  }
  frame(cUi::kBTN_START);
  // A declined offer must end without passing the coin wait. The early return keeps the payment
  // checks below to the accepted cases.
  if (!c.buy) {
    EXPECT_EQ(untilEnd(), seqCreateCard::kRESULT_NO_CARD);
    EXPECT_FALSE(seen(seqCreateCard::kPHASE_COIN_WAIT));
    EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_NONE);
    EXPECT_EQ(session_->statusWord() & cGameSession::kSTATUS_CARD, 0u);
    EXPECT_EQ(service_->stockCount(), 1) << "no card drawn";
    return;
  }
  EXPECT_EQ(panelList(), 4u) << "the accepted answer closes the panel";
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_COIN_WAIT));
  wait(1200);
  // 2 - 0 gives two coins to pay for AcceptAndPay, and 2 - 1 gives one for OneCoinShort.
  const int32_t missing = credit_->price - c.coinsBefore;
  EXPECT_EQ(counterShown(), missing) << "the coin dialog counts the coins still needed";
  EXPECT_EQ(seq()->pCoinDialog->getEffect()->getPatternListDraw2(0, 0), 2);
  for (int32_t coin = 1; coin <= missing; ++coin) {
    // Three seconds without a coin must leave the sale unpaid and the issue count at 0, so that
    // the coin alone moves it on.
    wait(3000);
    ASSERT_EQ(seq()->slPhase, seqCreateCard::kPHASE_COIN_WAIT) << "not paid yet, coin " << coin;
    EXPECT_EQ(book().getCardIssued(), 0u);
    ++credit_->coinCount;
    // One frame lets the sequence notice the coin. With two missing, the counter must then show 2
    // - 1 = 1. After the last coin the counter is not read, because the sale is free to leave the
    // coin wait in that frame.
    frame();
    if (coin < missing) {
      EXPECT_EQ(counterShown(), missing - coin);
    }
  }
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_DRAW_OUT));
  EXPECT_EQ(book().getCardIssued(), 1u);
  EXPECT_EQ(credit_->nCreditMode, kCREDIT_MODE_NONE);
  // The stock is compared only after the avatar step is reached, since at the start of the draw
  // out the blank may still be in the stocker.
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_AVATAR)) << trail();
  EXPECT_EQ(service_->stockCount(), 0) << "the blank card came out of the stocker";
  EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_ISSUED);
}

// These case names are used directly as test name suffixes, so they must stay unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, CreateCardOfferAnswer,
                         ::testing::Values(OfferAnswerCase{"AcceptAndPay", {cUi::kBTN_UP2}, 0, true},
                                           OfferAnswerCase{"OneCoinShort", {cUi::kBTN_UP2}, 1, true},
                                           OfferAnswerCase{"Decline", {cUi::kBTN_UP2, cUi::kBTN_DOWN2}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreateCard, AnInterimCardFromTheStockerStopsAtError407) {
  credit_->freePlay = true;
  // The interim card is saved straight into the stocker's folder, since addStock() takes nothing
  // but a number. The state has to be set before save(), or an ordinary new card would lie there.
  CardFile interim = CardFile::makeNew(0x52000100);
  interim.state = arcade::cardunit::kCARD_INTERIM;
  ASSERT_TRUE(interim.save(service_->stockerPath(interim.uid)));
  // Adding zero cards still reports the stock, so this makes sure that the file placed by hand is
  // counted before the sale looks for a blank.
  ASSERT_EQ(service_->addStock(0), 1) << "the unit sees its one card";
  begin();
  buy();
  // The result is kept so that the message can be put together before the assertion, with the
  // job's state and result, which trail() leaves out.
  const bool reached = untilPhase(seqCreateCard::kPHASE_CHECK_ERROR);
  std::string p;
  for (int32_t x : phases_) p += std::to_string(x) + " ";
  ASSERT_TRUE(reached) << p << " status " << card_->_status.load() << " code " << card_->_error_code << " state " << cardJob_.getState() << " res " << cardJob_.slResult;
  // Neither four seconds nor a START in between may end this error. A sequence that had finished
  // would no longer be there for the check below.
  wait(3000);
  frame(cUi::kBTN_START);
  wait(1000);
  ASSERT_NE(seq(), nullptr) << "the staff must be called";
  EXPECT_EQ(seq()->slPhase, seqCreateCard::kPHASE_CHECK_ERROR);
  EXPECT_EQ(seq()->pErrorDialog->slCode, seqCreateCard::kCheckErrorCode);
  EXPECT_EQ(sound_.count("miss"), 1) << trail();
}

TEST_F(CreateCard, AFailedDrawOutShowsTheUnitsErrorAndDrawsAgain) {
  credit_->freePlay = true;
  service_->addStock(1);
  // The scripted 0x81 answers one draw out. It is used up by the first attempt, so the retry
  // further down meets a unit that works normally.
  service_->scriptAnswer(0x81, 0, arcade::cardunit::kCMD_DRAWOUT);
  begin();
  buy();
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_FEED_ERROR)) << trail();
  frame();
  // The dialog is compared with the code the card unit reports. The check that it is above 0 keeps
  // two zeros from counting as a match.
  EXPECT_EQ(seq()->pErrorDialog->slCode, card_->_error_code);
  EXPECT_GT(card_->_error_code, 0);
  frame(cUi::kBTN_START);
  EXPECT_EQ(seq()->slPhase, seqCreateCard::kPHASE_FEED_ERROR) << "START is ignored for 500 ms";
  // The press before this came too early and was ignored; after another 500 ms the same button
  // starts the retry.
  wait(500);
  frame(cUi::kBTN_START);
  // The draw out was already passed once before the error. Clearing the record leaves only the
  // phases of the second attempt, also in the text from trail().
  phases_.clear();
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_DRAW_OUT));
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_AVATAR)) << "the second draw out succeeds " << trail();
}

TEST_F(CreateCard, AnEmptyStockerCanBeCancelledWithViewOrResumesOnRefill) {
  // No stock is added before the start, which is what brings up the empty notice.
  begin();
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_STOCK_EMPTY));
  frame();
  // The notice remembers where to go on, here the very start of the sale, as the shortage was
  // found before the offer.
  EXPECT_EQ(seq()->slReturnPhase, seqCreateCard::kPHASE_INITIALIZE);
  service_->addStock(1);
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_BUY)) << "a refill closes the notice by itself";
  service_->takeCardOut();
  run(new seqCreateCard(&cardJob_));
  // Empty again: the notice, then VIEW cancels the issue.
  std::filesystem::remove_all(folder_ + "/stocker");
  std::filesystem::create_directories(folder_ + "/stocker");
  // The folder was emptied behind the unit's back, and adding zero cards makes it look at its
  // stock again.
  service_->addStock(0);
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_STOCK_EMPTY));
  frame();
  frame(cUi::kBTN_VIEW);
  EXPECT_EQ(untilEnd(), seqCreateCard::kRESULT_NO_CARD);
}

TEST_F(CreateCard, NoAvatarInputKeepsTheMaleAvatarAndItsParts) {
  credit_->freePlay = true;
  service_->addStock(1);
  // Bit 0 clear means male, so it starts set. The check below then shows that the timeout wrote
  // the choice.
  player().drvFlags = 1;
  begin();
  buy();
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_AVATAR, 600)) << trail();
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_NAME, 400)) << "the 10 s countdown decides";
  EXPECT_EQ(player().drvFlags & 1u, 0u) << "male";
  for (int32_t part : seqCreateCard::kMaleParts) {
    // Entries of 0 or less stand for no part and have no bit to test.
    if (part <= 0) continue;
    // Owned parts are a bit map with eight to a byte: part 19 would be bit 3 of byte 2, as 19 / 8
    // is 2 and 19 & 7 is 3.
    EXPECT_NE(player().avatar.ownedItems[part / 8] & (1u << (part & 7)), 0u) << "part " << part;
  }
  int bits = 0;
  // Counting all bits catches parts granted beyond the defaults, which the loop above would not
  // notice.
  for (uint8_t b : player().avatar.ownedItems) bits += __builtin_popcount(b);
  EXPECT_EQ(bits, 5) << "only the five default parts are owned";
}

TEST_F(CreateCard, ATimedOutNameKeepsWhatTheEntryHeld) {
  credit_->freePlay = true;
  service_->addStock(1);
  begin();
  buy();
  makeDriver();
  // Compared at the confirmation, while the sequence that holds szEnteredName is still running.
  EXPECT_STREQ(player().driverName, seq()->szEnteredName);
  EXPECT_GT(std::strlen(player().driverName), 0u) << "the entry's default name when nothing was typed";
  EXPECT_LE(std::strlen(seq()->szEnteredName), 12u);
}

// The letter under the name grid's cursor goes to the flow log as the grid comes in and each
// time the cursor stands on another cell (here put there as the grid's moves would).
TEST_F(CreateCard, TheNameGridsCursorGoesToTheFlowLogByItsLetter) {
  // The capture is in place before the sequence starts, so the row written as the grid comes in is
  // caught as well.
  const vantortest::FlowLogCapture flow("create-card-");
  ASSERT_TRUE(flow.made());
  credit_->freePlay = true;
  service_->addStock(1);
  begin();
  buy();
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_AVATAR)) << trail();
  wait(200);
  frame(cUi::kBTN_START);
  ASSERT_TRUE(untilPhase(seqCreateCard::kPHASE_NAME));
  wait(300);
  // The input screen is checked before its grid is read, so a missing screen fails the assertion
  // below instead of crashing the test.
  cVostNameEntry* grid = seq()->pCardInput != nullptr ? seq()->pCardInput->pNameEntry : nullptr;
  ASSERT_NE(grid, nullptr);
  // The four cells give three rows: Ｂ, then Ｎ, nothing for the repeated cell, then 終. With the Ａ
  // logged as the grid comes in, that makes the four rows expected below.
  const int32_t cells[][3] = {{2, 1, 0}, {2, 1, 1}, {2, 1, 1}, {0, 12, 4}};  // page, column, row
  for (const auto& c : cells) {
    grid->slPage = c[0];
    grid->slCursorX = c[1];
    grid->slCursorY = c[2];
    wait(100);
  }
  std::vector<std::string> rows;
  // Rows of other kinds are dropped by their prefix, but order and number are kept, so an extra
  // row for the repeated cell would fail the comparison.
  for (const std::string& line : flow.lines())
    if (line.rfind("row Letter: ", 0) == 0) rows.push_back(line);
  EXPECT_EQ(rows, (std::vector<std::string>{"row Letter: Ａ CreateCard", "row Letter: Ｂ CreateCard", "row Letter: Ｎ CreateCard",
                                            "row Letter: 終 CreateCard"}));
}

TEST_F(CreateCard, OfflineCreationUsesTheUnknownAreaAndMarksThePlayOffline) {
  credit_->freePlay = true;
  // The link is cut before the start, so the whole creation runs offline.
  network_.link = false;
  service_->addStock(1);
  begin();
  buy();
  makeDriver();
  EXPECT_EQ(sound_.count("complete"), 1) << "the checked card only: no home-area panel offline";
  EXPECT_EQ(player().homeAreaID, cPrefNameDB::kUnknownPref);
  EXPECT_EQ(session_->ucOnlineRecord, 0);
  EXPECT_NE(session_->statusWord() & cGameSession::kSTATUS_OFFLINE, 0u);
  // Read before the last START, because that press lets the sequence end.
  EXPECT_TRUE(seq()->bOffline);
  frame(cUi::kBTN_START);
  EXPECT_EQ(untilEnd(), seqCreateCard::kRESULT_NEW_CARD);
}

}  // namespace
}  // namespace menu_test
