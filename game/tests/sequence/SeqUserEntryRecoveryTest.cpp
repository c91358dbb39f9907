// The card entry's damaged-card recovery, previous-version upgrade and interim-card reissue
// driven frame by frame on the card-unit stand-in and the scripted player database.
#include <gtest/gtest.h>

#include <chrono>

#include "cabinet/CardUnitMailbox.h"
#include "game/playerdata/CardRecord.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostURLQR.h"
#include "game/tests/sequence/EntryFlowFixture.h"
#include "tools/mkcards/PlayerCards.h"

namespace entry_test {
namespace {

// Runs three ways of bringing an unusual card back into use, from insertion or from a set phase to
// the entry's result. The helpers bring the entry to the decisive screen; the tests then press
// buttons, let game time pass and compare the phases, the card file, the database call counts and
// the bookkeeping. Failures are scripted ahead and used up by the commands in order, so their
// number decides how many attempts fail. The card file is read again after a write, since the
// record in the session alone would not prove what is on the card.
constexpr uint8_t kRetJam = 129;  // code 403

// ---- Recovery ----

class CardRecovery : public EntryFlowFixture {
protected:
  // A damaged card read online up to the operator's screen.
  void toOperator(uint32_t uid) {
    makeCard(uid, 0, arcade::cardunit::kCARD_UNFINISHED);
    start();
    insert(uid);
    // A failed ASSERT leaves just this helper, which has to return void for it; the test that
    // called it carries on with its next line.
    ASSERT_TRUE(runUntilPhase(40, 600));
    step();
  }
};

// The copy is given values other than zero before the operator confirms, so the zeros found
// afterwards in points, rounds and flags must come from the clearing. The driver name has to
// survive it, which shows that the server copy was really used.
TEST_F(CardRecovery, TheOperatorWritesTheServerCopyWithProgressCleared) {
  toOperator(0x53000001);
  EXPECT_EQ(db_.calls["recover"], 1);
  // A reference into the entry, so the assignments below change the very copy that is about to be
  // written.
  cPlayerData& copy = entry()->dataFromServer;
  copy.drvPoint = 123456;
  copy.storyRounds = 7;
  copy.storyFlag = 0x15;
  copyTextField(copy.driverName, cPlayerData::kNameSize, "SERVER");
  // Without the operator the screen never ends.
  idle(20000);
  ASSERT_EQ(entry()->slPhase, 40);
  pressStartAndView();
  idle(200);
  EXPECT_EQ(entry()->slPhase, 40) << "only START and TEST";
  pressStartAndTest();
  ASSERT_TRUE(runUntilPhase(42, 400));
  const cPlayerData& p = session_->pPlayer->playerData;
  EXPECT_EQ(p.drvPoint, 0);
  EXPECT_EQ(p.storyRounds, 0);
  EXPECT_EQ(p.storyFlag, 0u);
  EXPECT_STREQ(p.driverName, "SERVER");
  arcade::cardunit::CardFile written;
  ASSERT_TRUE(service_->readCard(0x53000001, &written));
  EXPECT_EQ(written.state, arcade::cardunit::kCARD_DATA) << "the card holds a whole record again";
  EXPECT_EQ(lastWriteParameter(), cRealCardIF::writeParameter(0x41)) << "the write of a recovered card";
  // Comparing the masked value with the mask itself demands the complete set of bits, where a test
  // for non-zero would accept a part of it.
  EXPECT_EQ(session_->pPlayerDataManager->printFlags & cPlayerDataManager::kPRINT_WHOLE_FACE,
            cPlayerDataManager::kPRINT_WHOLE_FACE);
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CARD);
  EXPECT_TRUE(visited(136));
}

// The flag is set on the server copy after the read, so the ban must be looked at again when the
// recovered record has been taken over: 42 comes first, then the notice in 14.
TEST_F(CardRecovery, ABanOnTheServerCopyStillShowsTheNotice) {
  toOperator(0x53000002);
  entry()->dataFromServer.drvFlags = seqUserEntry::kPLAYER_BANNED;
  idle(600);
  pressStartAndTest();
  ASSERT_TRUE(runUntilPhase(42, 400));
  ASSERT_TRUE(runUntilPhase(14, 400));
}

// One failed write is enough here: no retry is offered, the entry passes 43 and 44, ejects the
// card and ends. The upgrade further down allows retries instead and counts its failures under
// class 4.
TEST_F(CardRecovery, AFailedWriteCountsClass7AndGivesTheCardBack) {
  toOperator(0x53000003);
  service_->scriptAnswer(kRetJam, 0, arcade::cardunit::kCMD_WRITE);
  idle(600);
  pressStartAndTest();
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CLOSING);
  EXPECT_TRUE(visited(43));
  EXPECT_TRUE(visited(44));
  EXPECT_EQ(book().getCardError(7), 1);
  EXPECT_EQ(service_->slot(), arcade::cardunit::CardUnitService::kSLOT_EMPTY) << "the card is out";
}

struct NoCopyCase {
  const char* name;
  bool authorized;
  int32_t recover;
};

class CardRecoveryNoCopy : public CardRecovery, public ::testing::WithParamInterface<NoCopyCase> {};

// Both rows must leave through 39 without reaching the operator's screen in 40, with the card out
// and no card kind left in the session.
TEST_P(CardRecoveryNoCopy, WithoutServiceOrCopyTheCardComesBackWithResult1) {
  const NoCopyCase& c = GetParam();
  network_.authorized = c.authorized;
  db_.script["recover"] = {c.recover};
  makeCard(0x53000010 + (c.authorized ? 1u : 0u), 0, arcade::cardunit::kCARD_UNFINISHED);
  start();
  insert(0x53000010 + (c.authorized ? 1u : 0u));
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CLOSING) << c.name;
  EXPECT_TRUE(visited(39)) << c.name;
  EXPECT_FALSE(visited(40)) << c.name;
  EXPECT_EQ(service_->slot(), arcade::cardunit::CardUnitService::kSLOT_EMPTY) << c.name;
  EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_NONE) << c.name;
}

// The first row scripts a successful answer of 0, so the missing authorisation alone stops the
// recovery. The second is authorised and fails through the answer 4.
INSTANTIATE_TEST_SUITE_P(Cases, CardRecoveryNoCopy,
                         ::testing::Values(NoCopyCase{"not authorised", false, 0}, NoCopyCase{"no copy", true, 4}));

// ---- Upgrade ----

class CardUpgrade : public EntryFlowFixture {
protected:
  // Sample 2 is expected under uid kFirstUid + 2, which writtenArea and the upgrade test use to
  // find the file again. The index and the offset have to be changed together.
  uint32_t previousCard() { return putCard(player_cards::sampleCards()[2].file); }
  void toOffer() {
    start();
    insert(previousCard());
    ASSERT_TRUE(runUntilPhase(72, 600));
    idle(1100);
  }
  // Reads the home area from the card file, not from the session. A function with a return value
  // cannot use ASSERT, so a failed read is reported by EXPECT and the size check then keeps the
  // record from being built on too little data; the result is 0 in that case.
  uint32_t writtenArea() {
    arcade::cardunit::CardFile f;
    EXPECT_TRUE(service_->readCard(player_cards::kFirstUid + 2, &f));
    return f.data.size() >= 16 ? cCardRecord(f.data.data(), cCardRecord::kSize).get(kCF_BASIC_HOME_AREA_ID) : 0u;
  }
};

// START at once accepts, as the first choice is the upgrade. The order is the server part, with
// the garage upload in 83, then the card write in 81, then the closing screen in 119. One call
// each of create, garage and update shows that nothing was sent twice.
TEST_F(CardUpgrade, AnAcceptedUpgradeCreatesTheRecordRewritesTheCardAndGives6) {
  toOffer();
  ASSERT_NE(entry()->pSelector, nullptr);
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(83, 600));
  // Taken on entering 83, so the difference measured at 81 is the stay in the upload phase, which
  // has a lower limit of 2000 ms even if the database answers at once.
  const int32_t upload = seqcommon::now();
  ASSERT_TRUE(runUntilPhase(81, 600));
  EXPECT_GE(seqcommon::now() - upload, 2000) << "the garage upload stays two seconds at least";
  EXPECT_TRUE(entry()->bServerUpdated);
  ASSERT_TRUE(runUntilPhase(119, 600));
  EXPECT_EQ(db_.calls["create"], 1);
  EXPECT_EQ(db_.calls["garage"], 1);
  EXPECT_EQ(db_.calls["update"], 1);
  arcade::cardunit::CardFile f;
  ASSERT_TRUE(service_->readCard(player_cards::kFirstUid + 2, &f));
  EXPECT_EQ(cCardRecord(f.data.data(), cCardRecord::kSize).getVersion(), cCardRecord::kVERSION_CURRENT);
  EXPECT_EQ(book().getSucceedCount(), 1u);
  step();
  step(cUi::kBTN_START);
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CARD_VERSION_UP);
  EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_READ);
  EXPECT_EQ(session_->ucCardMaster, 0);
  EXPECT_EQ(session_->ucOnlineRecord, 1);
  EXPECT_EQ(session_->pPlayerDataManager->printFlags & cPlayerDataManager::kPRINT_WHOLE_FACE,
            cPlayerDataManager::kPRINT_WHOLE_FACE);
}

// With two choices, pressing up twice must pass an end whichever one is selected first. A cursor
// that stopped there would keep its value and fail the comparison in that round.
TEST_F(CardUpgrade, UpAndDownWrapAroundTheTwoChoices) {
  toOffer();
  for (uint32_t key : {cUi::kBTN_UP2, cUi::kBTN_UP2, cUi::kBTN_DOWN2}) {
    const int32_t before = entry()->pSelector->getCursor();
    step(key);
    EXPECT_NE(entry()->pSelector->getCursor(), before);
  }
  EXPECT_EQ(sound_.count("cursol_move"), 3);
}

struct RefuseCase {
  const char* name;
  bool expire;
};

class CardUpgradeRefusal : public CardUpgrade, public ::testing::WithParamInterface<RefuseCase> {};

// Both ways of declining must end alike: one cancel sound, the card out through 88 and 90, and no
// visit to 73. DOWN moves from the upgrade to the refusal before START; the expiry row waits 30000
// ms on top of the 1100 ms already spent in toOffer.
TEST_P(CardUpgradeRefusal, RefusalOrExpiryGivesTheCardBackWithResult3) {
  toOffer();
  if (GetParam().expire) {
    idle(30000);
  } else {
    step(cUi::kBTN_DOWN2);
    step(cUi::kBTN_START);
  }
  EXPECT_EQ(runUntilEnd(800), seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER) << GetParam().name;
  EXPECT_TRUE(visited(88));
  EXPECT_TRUE(visited(90));
  EXPECT_FALSE(visited(73));
  EXPECT_EQ(service_->slot(), arcade::cardunit::CardUnitService::kSLOT_EMPTY);
  EXPECT_EQ(sound_.count("cancel"), 1);
}

INSTANTIATE_TEST_SUITE_P(Choices, CardUpgradeRefusal, ::testing::Values(RefuseCase{"refused", false}, RefuseCase{"expired", true}));

// Unlike a refusal, this does not end the entry: after phase 71 and the eject through 88 and 90 it
// is back at phase 1, ready for another card.
TEST_F(CardUpgrade, ACardWithoutCarsIsGivenBackAndTheEntryStartsAgain) {
  start();
  insert(putCard(player_cards::entryFlowCards()[2].file));
  ASSERT_TRUE(runUntilPhase(71, 600));
  phases_.clear();
  ASSERT_TRUE(runUntilPhase(1, 800));
  EXPECT_TRUE(visited(88));
  EXPECT_TRUE(visited(90));
  EXPECT_EQ(sound_.count("miss"), 1);
}

// A failed create does not stop the upgrade. The entry shows 80, goes on to 119, and both the
// session and the card hold home area 53. The garage is not sent, since no record was created for
// it, and the failure is counted once under class 6.
TEST_F(CardUpgrade, AServerThatCannotCreateTheRecordLeavesModeOneAndTheUnknownArea) {
  db_.script["create"] = {5};
  toOffer();
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(80, 600));
  ASSERT_TRUE(runUntilPhase(119, 600));
  EXPECT_FALSE(entry()->bServerUpdated);
  EXPECT_EQ(session_->pPlayer->playerData.homeAreaID, 53);
  EXPECT_EQ(writtenArea(), 53u);
  EXPECT_EQ(book().getNetError(6), 1);
  EXPECT_EQ(db_.calls["garage"], 0);
}

TEST_F(CardUpgrade, TheWriteIsRetriedThreeTimesThenTheOperatorEjectsTheCard) {
  // Four failures: one for the first write and one for each of the three retries in the loop.
  for (int i = 0; i < 4; ++i) service_->scriptAnswer(kRetJam, 0, arcade::cardunit::kCMD_WRITE);
  network_.link = false;  // straight to the write
  toOffer();
  step(cUi::kBTN_START);
  ASSERT_TRUE(runUntilPhase(82, 600));
  for (int round = 1; round < 4; ++round) {
    step();
    EXPECT_EQ(dialog()->getTitle(), std::string(rscDialogMessagesUTF8::succeed_fail_write.japanese[0])) << round;
    idle(1000);
    pressStartAndView();
    // Cleared after the press, so the phases waited for below belong to this retry and not to the
    // round before.
    phases_.clear();
    ASSERT_TRUE(runUntilPhase(81, 50)) << round;
    ASSERT_TRUE(runUntilPhase(82, 400)) << round;
  }
  step();
  EXPECT_EQ(entry()->slUpgradeWriteCount, 4);
  EXPECT_EQ(entry()->pErrorDialog->slCode, 403);
  pressStartAndView();
  idle(1000);
  // After the fourth failure START and VIEW CHANGE no longer retry, so the card must still be in
  // the unit here before the operator's own buttons are pressed.
  EXPECT_EQ(service_->slot(), arcade::cardunit::CardUnitService::kSLOT_IN_UNIT) << "only START and TEST eject";
  pressStartAndTest();
  // The unit's service ejects on its own thread, at the machine's pace, not the frames'.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (service_->slot() != arcade::cardunit::CardUnitService::kSLOT_EMPTY && std::chrono::steady_clock::now() < until) {
    idle(100);
  }
  EXPECT_EQ(service_->slot(), arcade::cardunit::CardUnitService::kSLOT_EMPTY);
  idle(2000);
  EXPECT_EQ(entry()->slPhase, 82) << "the screen stays";
  EXPECT_EQ(book().getCardError(4), 4);
}

// ---- Interim card ----

class CardInterim : public EntryFlowFixture {
protected:
  // Starts directly at the reissue check in 45 with an interim card in the reader. The database
  // answer has to be scripted before this call.
  seqUserEntry* toCheck(uint32_t uid) {
    makeCard(uid, 0, arcade::cardunit::kCARD_INTERIM);
    return enterWithCard(uid, 45);
  }
};

struct InterimCase {
  int32_t check;
  int32_t phase;
  bool url;
};

class CardInterimNotice : public CardInterim, public ::testing::WithParamInterface<InterimCase> {};

// Holding the unit's answers keeps the card inside while START is pressed, and the notice must
// stay. Once the eject is answered, the same press closes it and hides the URL. The session
// already has no card kind while the card is still on its way out.
TEST_P(CardInterimNotice, EachAnswerHasItsNoticeAndTheCardComesBackBeforeItCloses) {
  const InterimCase& c = GetParam();
  db_.script["reissueCheck"] = {c.check};
  toCheck(0x54000000 + static_cast<uint32_t>(c.check));
  ASSERT_TRUE(runUntilPhase(c.phase, 100));
  service_->holdAnswers(true);
  step();
  EXPECT_EQ(entry()->pURLQR->bVisible, c.url);
  EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_NONE);
  step(cUi::kBTN_START);
  idle(300);
  EXPECT_EQ(entry()->slPhase, c.phase) << "not closed while the card is still in";
  service_->holdAnswers(false);
  ASSERT_TRUE(awaitCardJob());
  step(cUi::kBTN_START);
  EXPECT_FALSE(entry()->pURLQR->bVisible);
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CLOSING);
  EXPECT_TRUE(visited(135));
  EXPECT_EQ(service_->slot(), arcade::cardunit::CardUnitService::kSLOT_EMPTY);
}

// The URL belongs to answers 9 and 11; 8, 10 and 4 show their notice without it.
INSTANTIATE_TEST_SUITE_P(Answers, CardInterimNotice,
                         ::testing::Values(InterimCase{8, 50, false}, InterimCase{9, 48, true}, InterimCase{10, 51, false},
                                           InterimCase{11, 49, true}, InterimCase{4, 46, false}));

TEST_F(CardInterim, AGrantedReissueRewritesTheCardAndFetchesTheRecord) {
  db_.getName = "ONSERVER";
  toCheck(0x54000100);
  ASSERT_TRUE(runUntilPhase(53, 100));
  EXPECT_TRUE(visited(52));
  // Taken on entering 53, so the check after phase 11 measures how long that screen stays: at
  // least 3000 ms before the record is fetched.
  const int32_t done = seqcommon::now();
  ASSERT_TRUE(runUntilPhase(11, 400));
  EXPECT_GE(seqcommon::now() - done, 3000);
  EXPECT_EQ(session_->ucInterimCard, 1);
  EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_READ);
  EXPECT_GE(seenCommands(arcade::cardunit::kCMD_WRITE), 1);
  EXPECT_EQ(lastWriteParameter(), cRealCardIF::writeParameter(9)) << "the rewrite of an interim card";
  EXPECT_EQ(db_.calls["get"], 1);
  ASSERT_TRUE(runUntilPhase(12, 400));
  EXPECT_STREQ(session_->pPlayer->playerData.driverName, "ONSERVER") << "an interim card's name comes from the server";
}

}  // namespace
}  // namespace entry_test
