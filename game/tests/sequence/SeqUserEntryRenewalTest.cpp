// The card renewal of the card entry driven frame by frame on the card-unit stand-in: the offer
// (free play, price, refusal, countdown), the payment, the empty stocker, the offline cases,
// then the transfer onto a card from the stocker with its card backup, its jam, feed, read and
// write errors and the server part that is repeated alone.
#include <gtest/gtest.h>

#include <string>

#include "cabinet/CardUnitMailbox.h"
#include "game/app/seam/OnlineService.h"
#include "game/playerdata/CardRecord.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/tests/sequence/EntryFlowFixture.h"

namespace entry_test {
namespace {

// Drives a used-up card from its insertion through the offer and payment to the replacement card,
// and checks at each stage what has become of the old card, the new card, the backup slot and the
// server record. The transfer runs in a fixed order: the old card is voided and ejected, a new one
// is fed and read, then the card and finally the server are written. The backup slot holds the old
// image meanwhile, so the tests look at it after failures as well as after success. Scripted
// answers are used up in order, which sets how many attempts fail.
constexpr uint8_t kRetJam = 129;      // code 403
constexpr uint8_t kRetShutter = 131;  // code 404

class CardRenewal : public EntryFlowFixture {
protected:
  // A used-up online card inserted and the offer on screen.
  void toOffer(uint32_t uid) {
    service_->addStock(2);
    makeUsedUpCard(uid);
    start();
    insert(uid);
    ASSERT_TRUE(runUntilPhase(20, 600));
    step();
  }
  // Gives the id of the card whose image the slot holds as a save failure, or 0 if it holds none;
  // the tests read 0 as the backup being gone.
  uint32_t slotCardId(int32_t slot) {
    uint32_t id = 0, value = 0, length = 0;
    return cardBackup().isResidentAsSaveFailure(slot, &id, &value, &length) ? id : 0u;
  }
};

// Follows one renewal to its end and compares the two cards afterwards: the old file is marked
// used up, while the new one has another uid, names the old uid as its predecessor and keeps user
// id 4711.
TEST_F(CardRenewal, FreePlayRenewsOntoAStockerCardAndThePlayGoesOn) {
  const uint32_t uid = 0x52000001;
  toOffer(uid);
  for (int32_t p : {5, 15, 16, 19}) EXPECT_TRUE(visited(p)) << p;
  EXPECT_EQ(db_.calls["get"], 1) << "the record is fetched before the offer";
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(29, 800));
  EXPECT_FALSE(visited(21)) << "free play skips the payment";
  for (int32_t p : {22, 23, 24, 27, 28}) EXPECT_TRUE(visited(p)) << p;
  EXPECT_EQ(db_.calls["inherit"], 1);
  // The old card is voided and out; the new one in the reader carries the old image.
  arcade::cardunit::CardFile old;
  ASSERT_TRUE(service_->readCard(uid, &old));
  EXPECT_EQ(old.state, arcade::cardunit::kCARD_USED_UP);
  arcade::cardunit::CardFile fresh;
  ASSERT_TRUE(service_->currentCard(&fresh));
  EXPECT_NE(fresh.uid, uid);
  // The size is asserted before the record is laid over the data, because cCardRecord is given a
  // bare pointer and would otherwise look past a short buffer.
  ASSERT_EQ(fresh.data.size(), cCardIF::kRecordSize);
  cCardRecord image(fresh.data.data(), cCardRecord::kSize);
  EXPECT_EQ(image.get(kCF_BASIC_PREV_CARD_ID), uid);
  EXPECT_EQ(image.get(kCF_BASIC_USER_ID), 4711u);
  EXPECT_EQ(fresh.stamp, 777u) << "written under the old card's stamp values";
  EXPECT_EQ(slotCardId(entry()->slBackupSlot), 0u) << "the backup copy goes once the card is written";
  EXPECT_EQ(book().getCardIssued(), 1u);
  EXPECT_EQ(book().getCardReIssued(), 1u);
  step(cUi::kBTN_START);
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CARD);
  EXPECT_EQ(session_->ucNewCardIssued, 1);
  EXPECT_EQ(db_.calls["get"], 2) << "the record is fetched again for the new card";
}

// A store whose name is longer than the card's field, installed while it lives.
class LongNamedStore : public event_fakes::FakeOnlineValues {
public:
  LongNamedStore() { iOnlineValues::install(this); }
  ~LongNamedStore() override { iOnlineValues::install(nullptr); }
  // Eighty characters with a change of letter after 40, so the cut is recognisable: the 63 that
  // fit are 40 times A and 23 times B.
  std::string name = std::string(40, 'A') + std::string(40, 'B');
  // Points into name, so the pointer stays good only as long as the store lives and its name is
  // not altered.
  const char* getStoreName() const override { return name.c_str(); }
};

TEST_F(CardRenewal, TheNewCardNamesThisStoreAndCarriesThePlayersFlags) {
  LongNamedStore store;
  store.place = 0x00012345;
  const uint32_t uid = 0x52000005;
  service_->addStock(2);
  makeUsedUpCard(uid, 4711, 0x41u);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(20, 600));
  // Set after the offer has come up, because the record is fetched before it and could replace a
  // value set earlier. With the old card's 0x41, taking away 0x40 leaves 0x01, and adding 0x200
  // gives the 0x201 expected below.
  session_->pPlayer->playerData.drvFlags = 0x200u;
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(29, 800));
  arcade::cardunit::CardFile fresh;
  ASSERT_TRUE(service_->currentCard(&fresh));
  ASSERT_EQ(fresh.data.size(), cCardIF::kRecordSize);
  cCardRecord image(fresh.data.data(), cCardRecord::kSize);
  EXPECT_EQ(image.get(kCF_BASIC_ISSUED_STORE), 0x2345u) << "the low 16 bits of the place id";
  // Larger than the 64 bytes of the field, so the shortening seen in the comparison comes from the
  // card and not from this buffer.
  char name[80] = {};
  image.getText(kCF_BASIC_ISSUED_STORE_NAME, name, sizeof(name));
  EXPECT_EQ(std::string(name), store.name.substr(0, 63)) << "63 characters and the terminating zero";
  EXPECT_EQ(image.get(kCF_BASIC_DRV_FLAGS), 0x201u) << "bit 0x40 of the old card cleared, the player's flags set";
  EXPECT_EQ(image.get(kCF_BASIC_PREV_CARD_ID), uid);
}

// Follows the countdown and the missing amount together. With a price of 3, five idle seconds
// bring the time from 15 to 10; one coin sets it back to 15 and leaves 2 to pay. The third coin
// completes the payment, after which the dialog is gone and the credit mode is back at -1.
TEST_F(CardRenewal, ThePriceIsShownAndPaidInCoins) {
  credit_->freePlay = false;
  credit_->price = 3;
  toOffer(0x52000002);
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(21));
  step();
  ASSERT_NE(entry()->pCoinDialog, nullptr);
  EXPECT_EQ(entry()->pCoinDialog->slValue, 3) << "the coins still needed";
  EXPECT_EQ(credit_->nCreditMode, 2) << "the coins are taken at the card purchase's price";
  EXPECT_GT(credit_->shown, 0) << "the credit information is drawn while paying";
  idle(5000);
  EXPECT_EQ(manager_->getTopBar()->getLeftTime(), 10);
  credit_->coins = 1;
  step();
  EXPECT_EQ(manager_->getTopBar()->getLeftTime(), 15) << "a coin restarts the countdown";
  EXPECT_EQ(entry()->pCoinDialog->slValue, 2);
  credit_->coins = 3;
  step();
  ASSERT_TRUE(runUntilPhase(22, 100));
  EXPECT_EQ(entry()->pCoinDialog, nullptr);
  EXPECT_EQ(credit_->nCreditMode, -1);
}

TEST_F(CardRenewal, StartOrViewChangeShortenThePaymentOnlyAfterTwoSeconds) {
  credit_->freePlay = false;
  toOffer(0x52000003);
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(21));
  step();
  step(cUi::kBTN_START);
  EXPECT_EQ(manager_->getTopBar()->getLeftTime(), 15) << "not in the first two seconds";
  idle(3000);
  const int32_t before = manager_->getTopBar()->getLeftTime();
  // Two separate frames with one button each, and each takes one second off, hence the difference
  // of two. They come after three seconds, when the opening two seconds without effect are over.
  step(cUi::kBTN_VIEW);
  step(cUi::kBTN_START);
  EXPECT_EQ(manager_->getTopBar()->getLeftTime(), before - 2);
  // Running out is a refusal: the card comes back and the play goes on without it.
  EXPECT_EQ(runUntilEnd(800), seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER);
  EXPECT_TRUE(visited(32));
  EXPECT_FALSE(visited(22)) << "nothing was voided";
  EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_NONE);
}

// The uid is built from press as well, so the two rows use different cards.
struct OfferCase {
  const char* name;
  uint32_t press;  // before the decision: the choice toggled with up
  bool expire;
  int32_t result;
};

class CardRenewalOffer : public CardRenewal, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(CardRenewalOffer, RefusalAndExpiryGiveTheCardBackWithResult3) {
  const OfferCase& c = GetParam();
  toOffer(0x52000010 + static_cast<uint32_t>(c.press));
  if (c.press != 0) step(c.press);
  // Renewal is selected when the offer opens, so a row without a press still has it chosen when
  // the countdown runs out. Even then the expiry must count as a refusal.
  EXPECT_EQ(entry()->bRenewChosen, c.press == 0) << c.name;
  if (c.expire) {
    idle(10500);
  } else {
    step(cUi::kBTN_START);
  }
  EXPECT_EQ(runUntilEnd(800), c.result) << c.name;
  EXPECT_TRUE(visited(32)) << c.name;
  EXPECT_FALSE(visited(22)) << c.name;
  EXPECT_EQ(sound_.count("cancel"), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Choices, CardRenewalOffer,
                         ::testing::Values(OfferCase{"refused", cUi::kBTN_DOWN2, false, seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER},
                                           OfferCase{"countdown", 0, true, seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER}));

// The stocker is emptied while the offer is up, so the entry has to notice it without a button.
// After the refill it returns by way of 19, the phase before the offer, and not directly to 20.
TEST_F(CardRenewal, AnEmptyStockerShowsTheNoticeAndARefillReturnsToTheOffer) {
  toOffer(0x52000020);
  emptyStocker();
  ASSERT_TRUE(runUntilPhase(30));
  EXPECT_EQ(entry()->pRenewPanel, nullptr) << "the offer panel went";
  step();
  EXPECT_EQ(dialog()->getTitle(), std::string(rscDialogMessagesUTF8::cannotupgrade.japanese[0]));
  EXPECT_EQ(cUi::lightPatternMask[0], seqcommon::kLAMP_VIEW);
  service_->addStock(1);
  // Phase 19 was already passed on the way to the first offer, so the record is cleared to make
  // the later check about the refill.
  phases_.clear();
  ASSERT_TRUE(runUntilPhase(20));
  EXPECT_TRUE(visited(19));
}

// The paid step is followed by the stocker running empty before 22 is reached. The notice must
// replace the payment and remove its dialog, and VIEW CHANGE then ends the entry with the refused
// result.
TEST_F(CardRenewal, TheStockerEmptyingDuringThePaymentDropsTheCoinDialog) {
  credit_->freePlay = false;
  toOffer(0x52000021);
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(21));
  step();
  credit_->coins = credit_->price;
  step();
  // In the second after payment the stocker runs empty: the notice, and no credit back.
  emptyStocker();
  ASSERT_TRUE(runUntilPhase(30));
  EXPECT_EQ(entry()->pCoinDialog, nullptr);
  EXPECT_EQ(credit_->coins, credit_->price) << "the renewal gives no credit back";
  step();
  step(cUi::kBTN_VIEW);
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER);
}

// The link is down before the card goes in, so the entry must reach the notice in 33 without
// asking the database for the record.
TEST_F(CardRenewal, OfflineEndsWithResult3AfterTheCardIsBack) {
  network_.link = false;
  arcade::cardunit::CardFile c = arcade::cardunit::CardFile::makeNew(0x52000030);
  makeCard(0x52000030, 0, arcade::cardunit::kCARD_DATA, 0);
  ASSERT_TRUE(c.load(service_->cardPath(0x52000030)));
  // makeCard has written a complete file; it is loaded, this one counter is changed and the file
  // is stored again, so the rest of the card stays as made.
  c.counters[3] = arcade::cardunit::CardFile::kPlaysBase;
  putCard(c);
  start();
  insert(c.uid);
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER);
  EXPECT_TRUE(visited(33));
  EXPECT_EQ(db_.calls["get"], 0);
  EXPECT_EQ(dialog()->getTitle(), std::string(rscDialogMessagesUTF8::offlineupgrade.japanese[0]));
}

// The same kind of card with the link up takes the detour through 17 and 18, where create, garage
// and update run once each. The id returned by create must then be found on the card file itself,
// since the renewal goes on from there.
TEST_F(CardRenewal, AnOfflineCardWithNoPlaysIsRegisteredOnTheWay) {
  service_->addStock(1);
  arcade::cardunit::CardFile c;
  makeCard(0x52000031, 0, arcade::cardunit::kCARD_DATA, 0);
  ASSERT_TRUE(c.load(service_->cardPath(0x52000031)));
  c.counters[3] = arcade::cardunit::CardFile::kPlaysBase;
  putCard(c);
  start();
  insert(c.uid);
  ASSERT_TRUE(runUntilPhase(20, 800));
  for (int32_t p : {15, 16, 17, 18, 19}) EXPECT_TRUE(visited(p)) << p;
  EXPECT_EQ(db_.calls["create"], 1);
  EXPECT_EQ(db_.calls["garage"], 1);
  EXPECT_EQ(db_.calls["update"], 1);
  EXPECT_EQ(session_->pPlayerDataManager->player->garage.count, 0) << "the garage is emptied once stored";
  arcade::cardunit::CardFile written;
  ASSERT_TRUE(service_->readCard(c.uid, &written));
  EXPECT_EQ(cCardRecord(written.data.data(), cCardRecord::kSize).get(kCF_BASIC_USER_ID),
            static_cast<uint32_t>(db_.createdUserId));
}

TEST_F(CardRenewal, AStoreFailingFourTimesAbandonsTheRenewalAsOffline) {
  // A single scripted answer serves all four garage calls, so the store has no chance to succeed.
  // Four failures are counted under class 5 before the entry gives up through 33.
  db_.script["garage"] = {5};
  makeCard(0x52000032, seqUserEntry::kCARD_FLAG_UNSENT);
  arcade::cardunit::CardFile c;
  ASSERT_TRUE(c.load(service_->cardPath(0x52000032)));
  c.counters[3] = arcade::cardunit::CardFile::kPlaysBase;
  putCard(c);
  start();
  insert(c.uid);
  EXPECT_EQ(runUntilEnd(800), seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER);
  EXPECT_TRUE(visited(18));
  EXPECT_TRUE(visited(33));
  EXPECT_EQ(db_.calls["garage"], 4);
  EXPECT_EQ(book().getNetError(5), 4);
  EXPECT_EQ(session_->ucOnlineRecord, 0);
}

struct FetchCase {
  int32_t fetch;
  int32_t code;
};

class CardRenewalFetch : public CardRenewal, public ::testing::WithParamInterface<FetchCase> {};

// The failure happens in 15, before the offer, and the error screen in 128 must lead back to phase
// 1. Answer 6 gives 424, while 3 and 4 both give 412.
TEST_P(CardRenewalFetch, ARefusedFetchIs424AnyOtherFailure412) {
  db_.script["get"] = {GetParam().fetch};
  makeUsedUpCard(0x52000040 + static_cast<uint32_t>(GetParam().fetch));
  start();
  insert(0x52000040 + static_cast<uint32_t>(GetParam().fetch));
  ASSERT_TRUE(runUntilPhase(128, 600));
  EXPECT_TRUE(visited(15));
  EXPECT_EQ(entry()->slErrorCode, GetParam().code);
  EXPECT_EQ(entry()->slErrorNextPhase, 1);
}

INSTANTIATE_TEST_SUITE_P(Results, CardRenewalFetch, ::testing::Values(FetchCase{6, 424}, FetchCase{3, 412}, FetchCase{4, 412}));

// ---- The transfer ----

class CardTransfer : public CardRenewal {
protected:
  // The offer accepted in free play; frames until the phase.
  void acceptUntil(uint32_t uid, int32_t phase) {
    toOffer(uid);
    step(cUi::kBTN_START);
    ASSERT_TRUE(runUntilPhase(phase, 800));
  }
};

// Nothing has been fed or written yet when the void fails. The follow-up phase -1 means there is
// no way on from the error screen, and the old image must still be found in the backup slot.
TEST_F(CardTransfer, AVoidThatFailsIsTheError400ScreenForGood) {
  service_->scriptAnswer(kRetJam, 0, arcade::cardunit::kCMD_VOID);
  acceptUntil(0x52000100, 128);
  EXPECT_EQ(entry()->slErrorCode, 400);
  EXPECT_EQ(entry()->slErrorNextPhase, -1);
  EXPECT_NE(slotCardId(entry()->slBackupSlot), 0u) << "the old image stays in the backup";
}

// Takes both ways out of the eject error in turn. START and VIEW CHANGE lead back to 23 for
// another eject, which fails a second time; START and TEST then open the resume notice, from where
// the transfer goes on through 24 to 27.
TEST_F(CardTransfer, AStuckOldCardIsEjectedAgainOrGoesToTheResumeProcess) {
  service_->scriptAnswer(kRetShutter, 0, arcade::cardunit::kCMD_EJECT);
  acceptUntil(0x52000101, 34);
  step();
  EXPECT_EQ(entry()->pErrorDialog->slCode, 404);
  EXPECT_EQ(cUi::lightPatternMask[0], seqcommon::kLAMP_START_VIEW);
  // START and VIEW CHANGE: the eject again, with a new eject screen.
  idle(600);
  ASSERT_NE(entry()->pCardEject, nullptr);
  EXPECT_NE(entry()->pCardEject->slEjectDeadline, -1);
  // Scripted before the retry is pressed, so that the second eject fails too and 34 is reached
  // again for the other way out.
  service_->scriptAnswer(kRetShutter, 0, arcade::cardunit::kCMD_EJECT);
  pressStartAndView();
  ASSERT_TRUE(runUntilPhase(23, 10));
  step();
  // The deadline was shown to be set on the old screen just before. Being -1 again proves that the
  // screen was made anew and not used a second time with its time running.
  EXPECT_EQ(entry()->pCardEject->slEjectDeadline, -1) << "a new eject screen";
  ASSERT_TRUE(runUntilPhase(34, 400));
  // START and TEST: the resume process; START after five seconds closes the shutter.
  idle(600);
  pressStartAndTest();
  step();
  EXPECT_EQ(entry()->pErrorDialog->slCode, 0) << "the resume notice has no code";
  step(cUi::kBTN_START);
  EXPECT_EQ(entry()->slPhase, 34) << "START is ignored for five seconds";
  idle(5000);
  ASSERT_TRUE(service_->takeCardOut()) << "the staff takes the jammed card out";
  step(cUi::kBTN_START);
  phases_.clear();
  ASSERT_TRUE(runUntilPhase(27, 400));
  EXPECT_TRUE(visited(24));
}

TEST_F(CardTransfer, AFailedFeedLeadsToTheResumeInsertThatCyclesUntilACardComes) {
  emptyStocker();
  service_->addStock(1);
  service_->scriptAnswer(kRetJam, 0, arcade::cardunit::kCMD_DRAWOUT);
  acceptUntil(0x52000102, 35);
  step();
  EXPECT_EQ(entry()->pErrorDialog->slCode, 403);
  idle(600);
  pressStartAndTest();
  step();
  EXPECT_EQ(entry()->pErrorDialog->slCode, 0);
  idle(5000);
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(25));
  // No card: after 15 s the wait is cancelled, 1.5 s later it starts again.
  phases_.clear();
  // Taken on entering 25. Waiting 15000 ms for a card and pausing 1500 ms give the 16500 expected
  // at the next entry; the six frames allowed on top cover the phase changes and steps between.
  const int32_t asked = seqcommon::now();
  ASSERT_TRUE(runUntilPhase(26, 1000));
  // The pause counts from the end of the cancelled load: the unit is given the real time it
  // takes to answer the cancel with no game time going by.
  step();
  ASSERT_TRUE(awaitCardJob());
  ASSERT_TRUE(runUntilPhase(25, 1000));
  const int32_t again = seqcommon::now();
  EXPECT_GE(again - asked, 16500);
  EXPECT_LE(again - asked, 16500 + 6 * kFrameMs);
  // The staff inserts a blank card by hand: it is taken as the new card.
  step();
  // Made new and stored before it is inserted, since insertCard finds the card by its uid. Being
  // blank, it is accepted where the issued cards of the next test are refused.
  arcade::cardunit::CardFile blank = arcade::cardunit::CardFile::makeNew(0x5B000001);
  putCard(blank);
  ASSERT_TRUE(service_->insertCard(blank.uid));
  ASSERT_TRUE(runUntilPhase(29, 800));
  EXPECT_EQ(entry()->slRenewErrorCount, 0);
}

TEST_F(CardTransfer, AnIssuedCardIsRefusedWith407AndTheFourthRefusalIsTheOperatorScreen) {
  // Stocked before the offer adds its own two cards: this test needs the issued card to be the one
  // that is fed.
  stockIssuedCard(0x5B000002);
  acceptUntil(0x52000103, 36);
  EXPECT_EQ(entry()->slErrorCode, 407);
  EXPECT_EQ(book().getCardError(5), 1);
  // The refused card comes out; then the hand insert. Three more refusals: the operator screen.
  for (int round = 2; round <= 4; ++round) {
    ASSERT_TRUE(runUntilPhase(25, 400)) << round;
    step();
    arcade::cardunit::CardFile issued = arcade::cardunit::CardFile::makeNew(0x5B000010 + static_cast<uint32_t>(round));
    // This state, together with record data of full size, is what makes the card count as issued;
    // a card fresh from makeNew would be taken.
    issued.state = arcade::cardunit::kCARD_DATA;
    issued.data.assign(cCardIF::kRecordSize, 0);
    putCard(issued);
    ASSERT_TRUE(service_->insertCard(issued.uid));
    if (round < 4) {
      ASSERT_TRUE(runUntilPhase(36, 400)) << round;
    } else {
      ASSERT_TRUE(runUntilPhase(27, 400));
      idle(2000);
    }
  }
  EXPECT_EQ(entry()->slPhase, 27) << "the fourth refusal stays on the operator screen";
  EXPECT_EQ(entry()->slRenewErrorCount, 4);
  EXPECT_EQ(entry()->pErrorDialog->slCode, 407);
  EXPECT_NE(slotCardId(entry()->slBackupSlot), 0u) << "the old image is still in the backup";
}

TEST_F(CardTransfer, AServerFailureAfterTheWriteRepeatsOnlyTheServerPart) {
  // Two answers, used in order: the first server request fails, the repeat succeeds. Since the
  // card was written before the first one, slCardWriteState is 1 and the retry must not send
  // another kCMD_INHERIT to the unit.
  db_.script["inherit"] = {5, 0};
  acceptUntil(0x52000104, 37);
  step();
  EXPECT_EQ(entry()->slErrorCode, 6011);
  EXPECT_EQ(entry()->slCardWriteState, 1);
  EXPECT_EQ(entry()->pErrorDialog->slCode, 6011);
  const int writes = seenCommands(arcade::cardunit::kCMD_INHERIT);
  EXPECT_EQ(writes, 1);
  idle(1000);
  pressStartAndView();
  ASSERT_TRUE(runUntilPhase(29, 400));
  EXPECT_EQ(db_.calls["inherit"], 2);
  EXPECT_EQ(seenCommands(arcade::cardunit::kCMD_INHERIT), writes) << "the card is not written again";
}

TEST_F(CardTransfer, AnyOtherServerFailureIs6010) {
  db_.script["inherit"] = {4, 0};
  acceptUntil(0x52000105, 37);
  EXPECT_EQ(entry()->slErrorCode, 6010);
}

// Here the card write itself fails, so slCardWriteState is -1 and the retry has to repeat it. The
// backup has changed owner by then: the slot is filed under the new card's uid, while the image
// inside names the old card as its predecessor.
TEST_F(CardTransfer, AFailedWriteKeepsTheImageInTheBackupUnderTheNewCard) {
  service_->scriptAnswer(kRetJam, 0, arcade::cardunit::kCMD_INHERIT);
  acceptUntil(0x52000106, 37);
  EXPECT_EQ(entry()->slCardWriteState, -1);
  arcade::cardunit::CardFile fresh;
  ASSERT_TRUE(service_->currentCard(&fresh));
  EXPECT_EQ(slotCardId(entry()->slBackupSlot), fresh.uid) << "a plain save failure of the new card";
  // checkOutAsSaveFailure gets a bare pointer, so the buffer must already have its full size
  // before the call.
  std::vector<uint8_t> kept(cCardBackup::kDataSize, 0);
  uint32_t s1 = 0, s2 = 0, s3 = 0;
  ASSERT_TRUE(cardBackup().checkOutAsSaveFailure(entry()->slBackupSlot, fresh.uid, kept.data(), &s1, &s2, &s3));
  EXPECT_EQ(cCardRecord(kept.data(), cCardRecord::kSize).get(kCF_BASIC_PREV_CARD_ID), 0x52000106u);
  // The retry writes the card and the server part again; the backup copy then goes.
  idle(1000);
  pressStartAndView();
  ASSERT_TRUE(runUntilPhase(29, 400));
  EXPECT_EQ(slotCardId(entry()->slBackupSlot), 0u);
}

// The first failure comes from accepting the offer and three more from the retries through 28.
// After that START and VIEW CHANGE have no effect and the entry stays in 37.
TEST_F(CardTransfer, TheFourthWriteFailureIsTheOperatorScreen) {
  for (int i = 0; i < 4; ++i) service_->scriptAnswer(kRetJam, 0, arcade::cardunit::kCMD_INHERIT);
  acceptUntil(0x52000107, 37);
  for (int round = 1; round < 4; ++round) {
    idle(1000);
    pressStartAndView();
    phases_.clear();
    ASSERT_TRUE(runUntilPhase(28, 100)) << round;
    ASSERT_TRUE(runUntilPhase(37, 400)) << round;
  }
  step();
  idle(2000);
  pressStartAndView();
  idle(500);
  EXPECT_EQ(entry()->slPhase, 37) << "never left";
  // Class 2 is counted once for the whole series, not once per failed write, unlike class 4 in the
  // upgrade, where four failures count as four.
  EXPECT_EQ(book().getCardError(2), 1);
}

}  // namespace
}  // namespace entry_test
