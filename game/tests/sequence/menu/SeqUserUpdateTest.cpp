// The data update after entry on the card-unit stand-in with the scripted player database:
// nothing to do, a new card's record and first print, a penalty found offline, server
// failures and retries, and a play that asked nothing of the server.
#include <gtest/gtest.h>

#include "cabinet/CardUnitMailbox.h"
#include "game/playerdata/RealCardIF.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/sequence/menu/SeqUserUpdate.h"
#include "game/tests/sequence/menu/MenuFixture.h"

namespace menu_test {
namespace {

using arcade::cardunit::kCMD_PRINT_AREA;
using arcade::cardunit::kCMD_PRINT_WHOLE;
using arcade::cardunit::kCMD_WRITE;

// The tests start seqUserUpdate with the inherited cardJob_, the same job the entry used, so the
// state set on it before begin() decides whether the update first waits for the entry's card work.
class UserUpdate : public MenuFixture {
protected:
  seqUserUpdate* seq() const { return as<seqUserUpdate>(); }
  void begin() { run(new seqUserUpdate(&cardJob_)); }
  size_t prints() const { return commands(kCMD_PRINT_WHOLE).size() + commands(kCMD_PRINT_AREA).size(); }
  // Waits for the last card job the update started (the print) to have been through the unit.
  void settle() { EXPECT_TRUE(waitJob(cardJob_)) << "the card job ends"; }
};

TEST_F(UserUpdate, NothingToDoEndsOnTheFirstTickAndShowsNothing) {
  session_->slCardKind = cGameSession::kCARD_READ;
  session_->ucServerUpdateNeeded = 0;
  begin();
  EXPECT_EQ(untilEnd(5), seqUserUpdate::kRESULT_DONE) << "killed in its first tick";
  EXPECT_EQ(phases_.back(), seqUserUpdate::kPHASE_INITIALIZE);
  EXPECT_FALSE(dialog()->isStart());
  EXPECT_TRUE(db_.calls.empty());
}

TEST_F(UserUpdate, ANewCardOnlineIsCreatedWrittenAndPrinted) {
  drawBlankCard();
  session_->slCardKind = cGameSession::kCARD_ISSUED;
  begin();
  frame();
  EXPECT_TRUE(dialog()->isStart()) << "the accessing dialog";
  ASSERT_TRUE(untilPhase(seqUserUpdate::kPHASE_DONE));
  EXPECT_EQ(db_.calls["create"], 1);
  EXPECT_EQ(player().userID, db_.createdUserId);
  EXPECT_EQ(sound_.count("complete"), 0) << "not before 2 s";
  // 1900 ms stays just under the two-second mark, so a sound played early is caught here, and the
  // single count after untilEnd() shows that it was neither skipped nor repeated.
  wait(1900);
  EXPECT_EQ(sound_.count("complete"), 0);
  EXPECT_EQ(untilEnd(), seqUserUpdate::kRESULT_DONE);
  EXPECT_EQ(sound_.count("complete"), 1);
  // The sequence can end while its print is still on the worker, so the command lists are read
  // only after that job has finished.
  settle();
  const auto w = commands(kCMD_WRITE);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].parameter, cRealCardIF::writeParameter(seqUserUpdate::kNewCardWriteMode));
  EXPECT_GE(prints(), 1u);
  EXPECT_NE(session_->pPlayerDataManager->printFlags & 1u, 0u);
}

TEST_F(UserUpdate, APenaltyFoundOfflineIsAppliedCountedWrittenAndShown) {
  network_.link = false;
  loadCard(makeCard(0x53000001));
  session_->slCardKind = cGameSession::kCARD_READ;
  // The word becomes 0x05180000: the power-off count starts at bit 24 and the network cuts take
  // the five bits from bit 19, read back below with the same shifts.
  card_->_flag = (5u << 24) | (3u << 19);  // five power-offs and three network cuts on the card
  player().cheatPenalty = 2;
  begin();
  ASSERT_TRUE(untilPhase(seqUserUpdate::kPHASE_PENALTY));
  EXPECT_FALSE(seen(seqUserUpdate::kPHASE_SERVER)) << "offline: card only";
  // The bookkeeping is complete as soon as the notice phase is reached: one use is counted
  // although the penalty was 2, and the card write has already gone out.
  EXPECT_EQ(book().getCardUsePena(), 1u);
  EXPECT_EQ(commands(kCMD_WRITE).size(), 1u);
  ASSERT_TRUE(untilPhase(seqUserUpdate::kPHASE_DONE));
  EXPECT_EQ(player().cheatPenalty, 0);
  EXPECT_EQ((card_->_flag >> 19) & 0x1Fu, 0u) << "network cuts cleared";
  EXPECT_EQ((card_->_flag >> 24) & 0xFu, 1u) << "the power-off counter stands at one";
  EXPECT_EQ(db_.calls["update"], 0);
  EXPECT_EQ(untilEnd(), seqUserUpdate::kRESULT_DONE);
}

TEST_F(UserUpdate, ThePenaltyNoticeStaysFiveSeconds) {
  network_.link = false;
  loadCard(makeCard(0x53000002));
  session_->slCardKind = cGameSession::kCARD_READ;
  player().cheatPenalty = 1;
  begin();
  ASSERT_TRUE(untilPhase(seqUserUpdate::kPHASE_PENALTY));
  // The counters' card jobs run on the worker first.
  ASSERT_TRUE(framesUntil([&] { return seq()->slStep >= 3; }));
  // The notice's five seconds are measured from this step: 4800 ms falls short of them and another
  // 400 ms, 5200 in all, passes them.
  ASSERT_EQ(seq()->slStep, 3);
  wait(4800);
  EXPECT_EQ(seq()->slPhase, seqUserUpdate::kPHASE_PENALTY);
  wait(400);
  EXPECT_EQ(seq()->slPhase, seqUserUpdate::kPHASE_DONE);
}

struct ServerCase {
  const char* name;
  std::vector<int32_t> answers;
  int32_t calls;
  int32_t netErrors;
  int32_t result;
};

class UserUpdateServer : public UserUpdate, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(UserUpdateServer, FailuresAreCountedAndRetriedThreeTimes) {
  const ServerCase& c = GetParam();
  db_.script["update"] = c.answers;
  session_->slCardKind = cGameSession::kCARD_READ;
  session_->ucServerUpdateNeeded = 1;
  session_->ucOnlineRecord = 1;
  cardJob_.setState(cJobDesc::kSTATE_DONE);  // the entry's last card job
  begin();
  EXPECT_EQ(untilEnd(), c.result) << c.name;
  EXPECT_EQ(db_.calls["update"], c.calls);
  EXPECT_EQ(book().getNetError(5), c.netErrors);
  // Success keeps the online mark set before the start; giving up after the third failure clears
  // it.
  EXPECT_EQ(session_->ucOnlineRecord, c.result == seqUserUpdate::kRESULT_DONE ? 1 : 0);
  EXPECT_EQ(seen(seqUserUpdate::kPHASE_SERVER_FAILED), c.result == seqUserUpdate::kRESULT_SERVER_FAILED);
}

// For {5, 5, 0} the first two calls fail and add one network error each, and the third succeeds:
// three calls, two errors. With {5} the one answer serves every call, and the third failure is
// final, so calls and errors are both three.
INSTANTIATE_TEST_SUITE_P(Answers, UserUpdateServer,
                         ::testing::Values(ServerCase{"first try", {0}, 1, 0, seqUserUpdate::kRESULT_DONE},
                                           ServerCase{"two failures then success", {5, 5, 0}, 3, 2, seqUserUpdate::kRESULT_DONE},
                                           ServerCase{"three failures", {5}, 3, 3, seqUserUpdate::kRESULT_SERVER_FAILED}));

TEST_F(UserUpdate, ARequestNeverStartedDoesNotKeepTheUpdateWaiting) {
  session_->slCardKind = cGameSession::kCARD_READ;
  session_->ucServerUpdateNeeded = 1;
  cardJob_.reset();
  cardJob_.setState(cJobDesc::kSTATE_QUEUED);  // the entry's card job still runs
  begin();
  ASSERT_TRUE(untilPhase(seqUserUpdate::kPHASE_WAIT_ENTRY_CARD));
  frame();
  // The order matters: the database goes away while the card job still holds the update back, so
  // the server phase is entered with no request to start. The bounded untilEnd() below fails if
  // that phase waits for a reply.
  network_.db = false;  // the server went away meanwhile: no update is started
  cardJob_.setState(cJobDesc::kSTATE_DONE);
  EXPECT_EQ(untilEnd(200), seqUserUpdate::kRESULT_DONE);
  EXPECT_TRUE(seen(seqUserUpdate::kPHASE_SERVER));
  EXPECT_TRUE(seen(seqUserUpdate::kPHASE_CARD_WRITE));
  EXPECT_EQ(db_.calls["update"], 0);
}

TEST_F(UserUpdate, AFailedEntryCardJobIsFinal) {
  session_->slCardKind = cGameSession::kCARD_ISSUED;
  // The job itself counts as done; the failure shows only in the card's status and error code,
  // which the update has to look at before it asks for a new record.
  card_->_status = cCardIF::kSTATUS_FAILED;
  card_->_error_code = 406;
  cardJob_.setState(cJobDesc::kSTATE_DONE);
  begin();
  ASSERT_TRUE(untilPhase(seqUserUpdate::kPHASE_CARD_FAILED));
  wait(3000);
  // The sequence must still exist after three seconds before its phase and dialog are read; the
  // dialog shows the card's own code, 406.
  ASSERT_NE(seq(), nullptr);
  EXPECT_EQ(seq()->slPhase, seqUserUpdate::kPHASE_CARD_FAILED);
  EXPECT_EQ(seq()->pErrorDialog->slCode, 406);
  EXPECT_EQ(db_.calls["create"], 0) << "no record for a card that failed";
  EXPECT_EQ(book().getCardError(6), 1);
  EXPECT_EQ(sound_.count("miss"), 1);
}

}  // namespace
}  // namespace menu_test
