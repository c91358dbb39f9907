// The card entry driven frame by frame under a sequence manager, with the real 2D layer, the
// card-unit stand-in and the game clock: the insert screen, the routing of card, network and
// server answers, the notices, the offline registration, the error screens and the exit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cabinet/CardUnitMailbox.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/playerdata/CardError.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/tests/sequence/EntryFixture.h"

namespace entry_test {
namespace {


// Besides the session, the tests read the fixture's records: phases_ with the entry phases passed
// so far, db_.calls with the number of requests by name, and sound_ with the cues played. A test
// that expects a phase to come round a second time empties phases_ first.
class CardEntry : public EntryFixture {};

TEST_F(CardEntry, CurrentCardOnlineIsFetchedMergedAndAccepted) {
  const uint32_t uid = makeCard(0x51000001);
  start();
  insert(uid);
  const int32_t result = runUntilEnd();
  EXPECT_EQ(result, seqUserEntry::kRESULT_CARD);
  // This is the success route: 4 waits for the card, 11 fetches the record, 12 follows the fetch,
  // and 136 and 137 deal with the event. Phase 134, the offline notice, must not appear between
  // them.
  for (int32_t p : {0, 1, 4, 5, 11, 12, 136, 137}) EXPECT_TRUE(visited(p)) << "phase " << p;
  EXPECT_FALSE(visited(134));
  EXPECT_EQ(db_.calls["get"], 1);
  EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_READ);
  EXPECT_EQ(session_->statusWord() & cGameSession::kSTATUS_CARD, cGameSession::kSTATUS_CARD);
  EXPECT_EQ(session_->statusWord() & cGameSession::kSTATUS_OFFLINE, 0u);
  EXPECT_EQ(session_->ucOnlineRecord, 1);
  EXPECT_EQ(session_->ucCardMaster, 0);
  EXPECT_EQ(sound_.count("kettei_norm"), 1);
  EXPECT_EQ(sound_.count("complete"), 1);
  // Stops the test here if no cue was recorded, because the next checks index the first call.
  ASSERT_FALSE(sound_.calls.empty());
  EXPECT_EQ(sound_.calls[0].cue, "SONG:SELECT01");
  EXPECT_TRUE(sound_.calls[0].song);
  EXPECT_EQ(sound_.calls[0].outVolume, 1000 + app_.ucVolumeExtra[0]);
}

TEST_F(CardEntry, OfflineCabinetPlaysWithTheCardAloneAfterTheNotice) {
  // The link goes down before the entry starts, so the routing finds no network from its first
  // frame.
  network_.link = false;
  const uint32_t uid = makeCard(0x51000002);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(134));
  EXPECT_EQ(db_.calls["get"], 0) << "an offline cabinet never asks the server";
  // START within 700 ms of the notice is ignored.
  step(cUi::kBTN_START);
  step();
  // The early START has had a further frame to take effect, so a dialog still open shows that the
  // press was dropped and not merely delayed.
  EXPECT_TRUE(dialog()->isStart());
  // Sixteen more frames carry the notice past its 700 ms, so the next START is accepted and the
  // entry can run to its end.
  for (int i = 0; i < 16; ++i) step();
  step(cUi::kBTN_START);
  const int32_t result = runUntilEnd();
  EXPECT_EQ(result, seqUserEntry::kRESULT_CARD);
  EXPECT_NE(session_->statusWord() & cGameSession::kSTATUS_OFFLINE, 0u);
  EXPECT_EQ(session_->ucOnlineRecord, 0);
  EXPECT_EQ(sound_.count("miss"), 1);
}

// One row of the routing table: the answer scripted for the fetch, where the entry must go and
// what it must show. A row with code 0 checks the route alone.
struct FetchCase {
  int32_t fetch;
  int32_t nextPhase;  // the phase the routing reaches
  int32_t code;       // the error shown (0 none)
};

class CardEntryFetch : public EntryFixture, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(CardEntryFetch, FetchResultsRouteAsTheTableSays) {
  const FetchCase& c = GetParam();
  db_.script["get"] = {c.fetch};
  // The fetch result is added to the base so that the rows work on different cards: result 13
  // gives 0x5100010D.
  const uint32_t uid = makeCard(0x51000100 + static_cast<uint32_t>(c.fetch));
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(c.nextPhase));
  if (c.code != 0) {
    EXPECT_EQ(entry()->slErrorCode, c.code);
  }
}

// Three outcomes are covered. Results 3, 6 and 7 stop at the error screen 128, with code 412 for 3
// and 424 for the other two; 4 and 13 go on offline through the notice 134; 0 is the success that
// leads to 136.
INSTANTIATE_TEST_SUITE_P(Results, CardEntryFetch,
                         ::testing::Values(FetchCase{3, 128, 412}, FetchCase{4, 134, 0}, FetchCase{6, 128, 424},
                                           FetchCase{7, 128, 424}, FetchCase{13, 134, 0}, FetchCase{0, 136, 0}));

TEST_F(CardEntry, UnsentDataIsUploadedFourTimesThenTheFetchGoesOn) {
  // The single scripted answer has to serve all the attempts: the upload is refused each time
  // until kGarageAttempts is used up.
  db_.script["garage"] = {5};
  const uint32_t uid = makeCard(0x51000003, seqUserEntry::kCARD_FLAG_UNSENT);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(11));
  EXPECT_TRUE(visited(10));
  EXPECT_EQ(db_.calls["garage"], seqUserEntry::kGarageAttempts);
  // Giving up on the upload does not block the entry: the fetch is still made, once. The session
  // is not marked as having an online record, though, so the card's unsent data is not taken for
  // stored.
  EXPECT_EQ(db_.calls["get"], 1);
  EXPECT_NE(card_->_flag & seqUserEntry::kCARD_FLAG_UNSENT, 0u) << "the card keeps its unsent mark";
  EXPECT_EQ(session_->ucOnlineRecord, 0);
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CARD);
}

TEST_F(CardEntry, UnsentDataAcceptedClearsTheMark) {
  // Both marks are set on the card, and one accepted upload must clear them together. The reprint
  // request is not lost with its mark: it moves to printFlags as a whole-face print.
  const uint32_t uid = makeCard(0x51000004, seqUserEntry::kCARD_FLAG_UNSENT | seqUserEntry::kCARD_FLAG_REPRINT);
  start();
  insert(uid);
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CARD);
  EXPECT_EQ(db_.calls["garage"], 1);
  EXPECT_EQ(card_->_flag & (seqUserEntry::kCARD_FLAG_UNSENT | seqUserEntry::kCARD_FLAG_REPRINT), 0u);
  EXPECT_EQ(session_->pPlayerDataManager->printFlags & cPlayerDataManager::kPRINT_WHOLE_FACE,
            cPlayerDataManager::kPRINT_WHOLE_FACE);
}

TEST_F(CardEntry, NoCardWithinTheCountdownGivesResult2) {
  start();
  ASSERT_TRUE(runUntilPhase(4));
  // Integer division rounds the frame count down, so these frames cover at most 29 s and the
  // countdown cannot have run out yet.
  for (int i = 0; i < 29000 / kFrameMs; ++i) step();
  EXPECT_NE(entry(), nullptr) << "still waiting before the 30 seconds";
  EXPECT_EQ(runUntilEnd(100), seqUserEntry::kRESULT_NO_CARD);
  // The warning cue sounds once for each of the last kWarningSeconds, so a cue repeated on every
  // frame would fail here.
  EXPECT_EQ(sound_.count("time_aleat_light"), seqUserEntry::kWarningSeconds);
}

TEST_F(CardEntry, StartIsIgnoredForHalfASecondThenSkipsTheCard) {
  start();
  ASSERT_TRUE(runUntilPhase(4));
  step(cUi::kBTN_START, 0, 10);
  step();
  EXPECT_NE(entry(), nullptr);
  EXPECT_EQ(entry()->slPhase, 4);
  // Ten more frames take the prompt past its half second, after which the same button ends the
  // entry without a card.
  for (int i = 0; i < 10; ++i) step();
  step(cUi::kBTN_START);
  EXPECT_EQ(runUntilEnd(20), seqUserEntry::kRESULT_NO_CARD);
}

TEST_F(CardEntry, ClosingTimeEndsWithResult1AfterFiveSecondsOrStart) {
  // The hook supplies the minutes left until closing. Both 20 here and 3 further down are few
  // enough to send the entry to the closing notice in phase 2 instead of the insert prompt.
  seqUserEntry::_pMinutesTillCloseTime = [] { return 20; };
  start();
  ASSERT_TRUE(runUntilPhase(2));
  // Stops just short of five seconds, so the notice must still be open; the run that follows then
  // sees it end by itself.
  for (int i = 0; i < 4900 / kFrameMs; ++i) step();
  EXPECT_TRUE(dialog()->isStart());
  EXPECT_EQ(runUntilEnd(40), seqUserEntry::kRESULT_CLOSING);
  EXPECT_FALSE(visited(4));
  EXPECT_EQ(sound_.count("miss"), 1);
  // Empties the record so that the second run, which is ended by START, is not judged by the
  // phases of the first.
  phases_.clear();
  seqUserEntry::_pMinutesTillCloseTime = [] { return 3; };
  start();
  ASSERT_TRUE(runUntilPhase(2));
  step();
  step(cUi::kBTN_START);
  EXPECT_EQ(runUntilEnd(40), seqUserEntry::kRESULT_CLOSING);
}

struct CardErrorCase {
  const char* name;
  uint16_t state;
  bool wrongSide;
  int32_t code;
  bool garbled = false;  // its file damaged: a card the unit cannot read
};

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string, which the size check in the damaging branch catches before byte 100 is touched.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CardEntryCardErrors : public EntryFixture, public ::testing::WithParamInterface<CardErrorCase> {};

TEST_P(CardEntryCardErrors, EjectedAtOnceAndTheEntryStartsAgain) {
  const CardErrorCase& c = GetParam();
  // The state keeps the cards of the different cases apart. "wrong way" and "unreadable" share
  // kCARD_DATA, so the damaged one gets a further 0x10.
  const uint32_t uid = makeCard(0x51000200 + c.state + (c.garbled ? 0x10 : 0), 0, c.state);
  const std::string path = service_->cardPath(uid);
  if (c.garbled) {
    std::string bytes = fileBytes(path);
    ASSERT_GT(bytes.size(), 100u);
    // XOR with 0xFF flips all eight bits, so the byte is certain to differ whatever it held, while
    // the file keeps its length.
    bytes[100] = static_cast<char>(bytes[100] ^ 0xFF);
    // The stream is a temporary, closed at the end of this statement, so the damaged bytes are on
    // file before they are read back below.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Taken after the damage, so the later comparison proves that the entry neither repairs nor
  // rewrites the card, even a garbled one.
  const std::string before = fileBytes(path);
  start();
  insert(uid, c.wrongSide);
  ASSERT_TRUE(runUntilPhase(128)) << c.name;
  EXPECT_EQ(entry()->slErrorCode, c.code) << c.name;
  step();
  EXPECT_EQ(entry()->slErrorKind, kCARD_ERROR_RETURN);
  EXPECT_EQ(entry()->pErrorDialog->slCode, c.code);
  // Phase 1 may already be on record from the start of this entry; with the record emptied, only a
  // new visit can satisfy the next wait.
  phases_.clear();
  ASSERT_TRUE(runUntilPhase(1)) << "back to the insert prompt";
  EXPECT_EQ(service_->slot(), arcade::cardunit::CardUnitService::kSLOT_EMPTY) << "the card is ejected";
  EXPECT_EQ(fileBytes(path), before) << "the card file is left as it was";
  ASSERT_TRUE(runUntilPhase(4));
  EXPECT_EQ(manager_->getTopBar()->getLeftTime(), seqUserEntry::kInsertSeconds) << "a new countdown of 30 seconds";
  EXPECT_GE(sound_.count("miss"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cards, CardEntryCardErrors,
                         ::testing::Values(CardErrorCase{"blank", arcade::cardunit::kCARD_NEW, false, 414},
                                           CardErrorCase{"wrong way", arcade::cardunit::kCARD_DATA, true, 409},
                                           CardErrorCase{"interim", arcade::cardunit::kCARD_INTERIM, false, 413},
                                           CardErrorCase{"used up", arcade::cardunit::kCARD_USED_UP, false, 408},
                                           CardErrorCase{"unreadable", arcade::cardunit::kCARD_DATA, false, 401, true}));

// The parameter is the state of the network link. A damaged card must take the same route with it
// up or down.
class CardEntryDamaged : public EntryFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(CardEntryDamaged, DamagedCardGoesToTheRecoveryNotToTheOfflineNotice) {
  const bool online = GetParam();
  network_.link = online;
  const uint32_t uid = makeCard(0x51000010, 0, arcade::cardunit::kCARD_UNFINISHED);
  start();
  insert(uid);
  // The result is kept instead of asserted at once, so that the phases passed can be put into the
  // failure message.
  const bool reached = runUntilPhase(38);
  std::string seen;
  for (int32_t p : phases_) seen += std::to_string(p) + " ";
  ASSERT_TRUE(reached) << seen << " code " << entry()->slErrorCode;
  EXPECT_TRUE(entry()->bCardDamaged);
  EXPECT_NE(entry()->ulDamagedBlocks & seqUserEntry::kDamagedMark, 0u);
  EXPECT_FALSE(visited(134));
}

INSTANTIATE_TEST_SUITE_P(Network, CardEntryDamaged, ::testing::Values(true, false));

TEST_F(CardEntry, FetchTimeOutCancelsAndShowsTheOfflineNotice) {
  // The fetch is made to run longer than the entry is willing to wait, which drives it into phase
  // 13, where the request is cancelled.
  db_.getRunsMs = 800;
  const uint32_t uid = makeCard(0x51000012);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(13, 600));
  EXPECT_EQ(seqcommon::isTimeReached(entry()->slTimeLimit), true);
  ASSERT_TRUE(runUntilPhase(134, 2000));
  // The job descriptor belongs to the entry and the worker still uses it while the request runs,
  // so phase 134 may be reached only once the job has ended.
  EXPECT_FALSE(seqcommon::isJobBusy(entry()->jobServer)) << "the fetch ended before the entry moved on";
}

TEST_F(CardEntry, AccountWarningStaysExactlyTenSeconds) {
  db_.getFlags = seqUserEntry::kPLAYER_WARNING;
  const uint32_t uid = makeCard(0x51000013);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(14));
  step();
  // The clock is read one frame after phase 14 was reached, when the dialog is already open. The
  // limits below therefore allow one frame less than 10000 ms, and up to two frames more.
  const int32_t opened = seqcommon::now();
  ASSERT_TRUE(dialog()->isStart());
  EXPECT_EQ(dialog()->getTitle(), std::string(rscDialogMessagesUTF8::cheat_account_ban_warning.japanese[0]));
  while (entry() != nullptr && entry()->slPhase == 14) step(cUi::kBTN_START);
  EXPECT_GE(seqcommon::now() - opened, 10000 - kFrameMs) << "no button shortens it";
  EXPECT_LE(seqcommon::now() - opened, 10000 + 2 * kFrameMs);
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CARD);
}

TEST_F(CardEntry, BannedAccountEjectsTheCardClearsTheSessionAndStartsAgain) {
  // A banned account passes through the same phase 14 as a warned one and also stays ten seconds,
  // but then returns to the insert prompt instead of going on to play.
  db_.getFlags = seqUserEntry::kPLAYER_BANNED;
  const uint32_t uid = makeCard(0x51000014);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(14));
  const int32_t opened = seqcommon::now();
  phases_.clear();
  ASSERT_TRUE(runUntilPhase(1, 1000));
  EXPECT_GE(seqcommon::now() - opened, 10000);
  EXPECT_EQ(session_->slCardKind, cGameSession::kCARD_NONE) << "the session was cleared";
  EXPECT_EQ(session_->ucOnlineRecord, 0);
}

TEST_F(CardEntry, OfflineCardIsRegisteredWrittenAndShowsItsHomeArea) {
  // The last argument, 0, makes this a card without a server record: the entry creates one in
  // phases 7 and 8 before it shows the home area in phase 9.
  const uint32_t uid = makeCard(0x51000015, 0, arcade::cardunit::kCARD_DATA, 0);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(9, 800));
  EXPECT_TRUE(visited(7));
  EXPECT_TRUE(visited(8));
  EXPECT_EQ(db_.calls["create"], 1);
  EXPECT_EQ(session_->ucOnlineRecord, 1);
  // Registering here makes this cabinet the card's master; a card whose record was merely fetched
  // leaves ucCardMaster at 0.
  EXPECT_EQ(session_->ucCardMaster, 1);
  step();
  ASSERT_NE(entry()->pHomeArea, nullptr);
  EXPECT_TRUE(entry()->pHomeArea->bVisible);
  const int32_t opened = seqcommon::now();
  ASSERT_TRUE(runUntilPhase(12, 400));
  EXPECT_GE(seqcommon::now() - opened, 10000 - kFrameMs) << "the panel stays ten seconds without input";
  EXPECT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CARD);
  arcade::cardunit::CardFile stored;
  ASSERT_TRUE(service_->readCard(uid, &stored));
  ASSERT_GE(stored.data.size(), 8u);
  // The user id sits in bytes 4 to 7, lowest byte first: 0x34, 0x12, 0, 0 reads as 0x1234. The top
  // byte is cast before its shift so that a value of 0x80 or more does not run into the sign bit
  // of an int.
  const uint32_t written = stored.data[4] | stored.data[5] << 8 | stored.data[6] << 16 | static_cast<uint32_t>(stored.data[7]) << 24;
  EXPECT_EQ(written, static_cast<uint32_t>(db_.createdUserId)) << "the card carries the new record's user id";
}

TEST_F(CardEntry, OfflineCardWhoseRecordCannotBeCreatedPlaysOfflineWithAnEmptyGarage) {
  db_.script["create"] = {5};
  const uint32_t uid = makeCard(0x51000016, 0, arcade::cardunit::kCARD_DATA, 0);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(134, 800));
  // Phase 8 follows only a successful create. After the refusal the entry turns to the offline
  // notice, and the player's garage must be empty, not left with earlier contents.
  EXPECT_FALSE(visited(8));
  EXPECT_EQ(session_->pPlayerDataManager->player->garage.count, 0);
}

TEST_F(CardEntry, AnAreaIndexOutsideTheTableRegistersTheUnknownArea) {
  event_fakes::FakeOnlineValues values;
  // An index beyond the area table. It must be capped before it is stored as the home area, or
  // later lookups by that id would go past the table.
  values.region = 60;
  iOnlineValues::install(&values);
  const uint32_t uid = makeCard(0x51000025, 0, arcade::cardunit::kCARD_DATA, 0);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(9, 800));
  EXPECT_EQ(session_->pPlayer->playerData.homeAreaID, cPrefNameDB::kUnknownPref) << "capped at the unknown area";
  iOnlineValues::install(nullptr);
}

TEST_F(CardEntry, ErrorOfKind0IsLeftOnlyWithStartAndTest) {
  service_->scriptAnswer(149, 0);  // the load fails with code 400, which the table does not hold
  start();
  ASSERT_TRUE(runUntilPhase(131));
  EXPECT_EQ(entry()->slErrorCode, 400);
  EXPECT_EQ(entry()->slErrorKind, kCARD_ERROR_CALL_STAFF);
  // Ten frames with both buttons pressed and held, the combination that does leave an error of
  // kind 1, have no effect on this kind.
  for (int i = 0; i < 10; ++i) step(cUi::kBTN_START | cUi::kBTN_VIEW, cUi::kBTN_START | cUi::kBTN_VIEW);
  EXPECT_EQ(entry()->slPhase, 131) << "START and VIEW CHANGE do not leave it";
  ui_.ucSystemSw = cUi::kSYSTEM_TEST;
  // START counts here as held, not newly pressed, together with the test switch. The switch is let
  // go right after this frame so that it does not act on the entry that starts again.
  step(0, cUi::kBTN_START);
  ui_.ucSystemSw = 0;
  phases_.clear();
  ASSERT_TRUE(runUntilPhase(1, 400));
}

TEST_F(CardEntry, ErrorOfKind1WithFollowUpMinusOneKeepsTheScreenAfterTheEject) {
  const uint32_t uid = makeCard(0x51000017);
  service_->scriptAnswer(129, 0);  // the load fails with code 403
  // The card is put in before the entry starts, so the failing load meets a unit that already
  // holds one and there is something to eject.
  ASSERT_TRUE(service_->insertCard(uid));
  start();
  ASSERT_TRUE(runUntilPhase(129));
  EXPECT_EQ(cUi::lightPatternMask[0], seqcommon::kLAMP_START_VIEW);
  // Overrides the follow-up phase of this error with -1, meaning that no phase comes next: after
  // the eject the screen must stay rather than restart the entry.
  entry()->slErrorNextPhase = -1;
  // The pair is accepted when one button is pressed while the other is held. The lamps that asked
  // for it go out in the same frame.
  step(cUi::kBTN_VIEW, cUi::kBTN_START);
  EXPECT_EQ(cUi::lightPatternMask[0], 0u);
  ASSERT_EQ(entry()->slStep, 1) << "the eject asked for";
  step();
  EXPECT_EQ(entry()->slStep, 2) << "the next frame finds the card out";
  EXPECT_EQ(service_->slot(), arcade::cardunit::CardUnitService::kSLOT_EMPTY);
  for (int i = 0; i < 100; ++i) step();
  EXPECT_EQ(entry()->slPhase, 129) << "the screen stays with the card given back";
  EXPECT_EQ(entry()->slStep, 2);
}

TEST_F(CardEntry, ACardOfAnotherGameIsShownAs413) {
  service_->scriptAnswer(144, 0, arcade::cardunit::kCMD_READ_HEADER);  // the read fails with code 406
  const uint32_t uid = makeCard(0x51000020);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(128));
  // The unit's own code for the failed read, 406, is replaced by the code that is shown, the same
  // 413 that an interim card gets. The next phase, 1, leads back to the insert prompt.
  EXPECT_EQ(entry()->slErrorCode, 413);
  EXPECT_EQ(entry()->slErrorNextPhase, 1);
}

TEST_F(CardEntry, ACardOfAnotherRegionIsShownAs429) {
  const uint32_t uid = makeCard(0x51000021, 0, arcade::cardunit::kCARD_DATA, 4711, cCardRecord::kDrvFlagRegion);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(128));
  EXPECT_EQ(entry()->slErrorCode, 429);
}

TEST_F(CardEntry, UnchangedEventGivesNoNoticeAChangedOneAtLeastASecond) {
  const uint32_t uid = makeCard(0x51000022);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(12));
  // The player's progress names the current (absent) event: no updater, straight on.
  session_->pPlayer->playerData.eventProgress.ulEventID = cEventInfoBase::kNoEvent;
  // Phase 12 is the moment for this change: the player's data has been fetched, and phase 136 has
  // not yet compared it with the current event. The id and sub id are both set so that the two
  // match.
  session_->pPlayer->playerData.eventProgress.ulSubID = 0;
  ASSERT_TRUE(runUntilPhase(136));
  EXPECT_EQ(entry()->pEventInfoUpdater, nullptr);
  // The next phase is already chosen on arrival in 136, so no minimum time is waited when nothing
  // has changed.
  EXPECT_EQ(entry()->slNextPhase, 137);
}

TEST_F(CardEntry, TheEventRefreshLastsAtLeastOneSecond) {
  const uint32_t uid = makeCard(0x51000023);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(136));
  const int32_t entered = seqcommon::now();
  step();
  // Here the fetched progress is left alone and differs from the current event, so an updater is
  // created. It must be gone again by phase 137.
  EXPECT_NE(entry()->pEventInfoUpdater, nullptr);
  ASSERT_TRUE(runUntilPhase(137));
  EXPECT_GE(seqcommon::now() - entered, 1000);
  EXPECT_EQ(entry()->pEventInfoUpdater, nullptr);
}

TEST_F(CardEntry, PreviousEventResultIsAskedForAtLeastTwoSeconds) {
  cEventManager events;
  // The entry reaches the event manager through this pointer, which now refers to a local object;
  // that object has to outlive the frames run below.
  cEventManager::_pInstance = &events;
  events.getPersonalEventResultInfo()->ulEventID = 77;
  const uint32_t uid = makeCard(0x51000024);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(136));
  // Set while the entry is in 136, ahead of phase 137 where the result of the previous event is
  // asked for. With it, the entry ends with its own result code instead of kRESULT_CARD.
  session_->pPlayerDataManager->ucEventEntry = 1;
  ASSERT_TRUE(runUntilPhase(137));
  const int32_t entered = seqcommon::now();
  EXPECT_TRUE(dialog()->isStart());
  const int32_t result = runUntilEnd();
  EXPECT_EQ(result, seqUserEntry::kRESULT_CARD_EVENT_RESULT);
  EXPECT_GE(seqcommon::now() - entered, 2000);
  cEventManager::_pInstance = nullptr;
}

TEST_F(CardEntry, PhaseSetAgainRestartsItsSubStep) {
  seqUserEntry* e = start();
  step();
  e->slStep = 3;
  // Sets the phase the entry is already in. If that were treated as no change, the sub-step would
  // stay at 3 or above; a restart gives 0, or 1 when the frame that follows has already advanced
  // it.
  e->setEntryPhase(e->slPhase);
  step();
  EXPECT_LE(e->slStep, 1) << "the same phase set again starts at sub-step 0";
}

TEST_F(CardEntry, LeavingWithAServerRequestThatIgnoresCancelWaitsForIt) {
  db_.getRunsMs = 300;
  const uint32_t uid = makeCard(0x51000006);
  start();
  insert(uid);
  ASSERT_TRUE(runUntilPhase(11));
  ASSERT_TRUE(seqcommon::isJobBusy(entry()->jobServer));
  // The entry is told to leave while the worker is still busy with the job descriptor that the
  // entry owns. Deleting the entry first would leave the worker writing to freed memory.
  entry()->kill();
  for (int i = 0; i < 5 && entry() != nullptr; ++i) step();
  EXPECT_EQ(entry(), nullptr) << "the entry left and was deleted; the worker's descriptor was let go first";
  // The counter is raised on the worker's side, hence the atomic load. A value of 1 once the entry
  // is gone shows that the request was waited for, not abandoned.
  EXPECT_EQ(db_.getsFinished.load(), 1) << "the request had run to its end before its descriptor went";
  seqs_.reset();
}

}  // namespace
}  // namespace entry_test
