// The game session's play and its card penalty counters: the session id from two draws, the
// objects a play makes and the order in which it releases them, and the seven penalty
// operations over the card's penalty word, with the bookkeeping, the backup write-back and the
// card writes the fakes see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/app/RivalSceneHelper.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/fakes/StoryFakes.h"
#include "game/tests/util/CabinetFixture.h"
#include "game/util/JobDesc.h"
#include "game/util/SettingFile.h"
#include "game/util/System.h"

namespace {

using cabinet_fakes::FakePlayer;
using story_fakes::MadeRecords;
using story_fakes::ScriptedRandom;
using story_fakes::StoryWorld;

// ---- The play ----------------------------------------------------------------------------

std::vector<std::string>* g_log = nullptr;
// Does nothing while no log is set, so the noting classes can also be destroyed after a test has
// ended its log.
void note(const std::string& what) {
  if (g_log != nullptr) g_log->push_back(what);
}

class NotedRecord : public FakePlayer {
public:
  explicit NotedRecord(std::string name) : name_(std::move(name)) {}
  ~NotedRecord() override { note(name_ + " deleted"); }

private:
  std::string name_;
};

// The name is still readable in the destructor, because a derived destructor's body runs before
// the base part is destroyed.
class NotedCharacter : public race_fakes::FakeCharacter {
public:
  explicit NotedCharacter(const char* name) : FakeCharacter(1, name) {}
  ~NotedCharacter() override { note(std::string(getName()) + " deleted"); }
};

class NotedPlayer : public cPlayer {
public:
  ~NotedPlayer() override { note("player deleted"); }
};

class NotedManager : public cPlayerDataManager {
public:
  ~NotedManager() override { note("manager deleted"); }
};

// Stands for the race in the log: it is handed to an actor in the race's apActor, so its line
// appears when deleting the race also deletes the actor and its program.
class NotedProgram : public story_fakes::CountingProgram {
public:
  ~NotedProgram() override { note("race deleted"); }
};

class SessionPlay : public ::testing::Test {
protected:
  // Runs after the members are built, so this maker takes the place of the one world_ installed.
  // Each record it makes is logged and listed in MadeRecords, where a test can compare its
  // address.
  void SetUp() override {
    iPlayerRecord::Makers makers;
    makers.newRecord = []() -> iPlayerRecord* {
      note("record made");
      auto* r = new NotedRecord("record");
      MadeRecords::records.push_back(r);
      return r;
    };
    iPlayerRecord::installMakers(makers);
    g_log = &log_;
  }
  // The session goes first, while the log can still take its releases. The pointer is then cleared
  // because log_ dies with the fixture.
  void TearDown() override {
    session_.reset();
    g_log = nullptr;
  }
  // The play's player and manager replaced by ones that note their release, bound alike.
  void notePlayerAndManager() {
    // The manager is deleted before the player since it points at the player's record.
    delete session_->pPlayerDataManager;
    delete session_->pPlayer;
    session_->pPlayer = new NotedPlayer();
    session_->pPlayerDataManager = new NotedManager();
    // Bound to the new player's record, as initialize does, so the session goes on with a
    // consistent pair.
    session_->pPlayerDataManager->player = &session_->pPlayer->playerData;
  }

  std::vector<std::string> log_;
  StoryWorld world_;  // made before the maker above, which replaces its own
  std::unique_ptr<cGameSession> session_ = std::make_unique<cGameSession>();
};

// The sum is kept in 32 bits. In the last case 0x7FFFFFFF times 65536 leaves 0xFFFF0000, and
// adding 0x7FFFFFFF carries out of the top, which gives 0x7FFEFFFF.
TEST_F(SessionPlay, TheSessionIdIsTheFirstDrawTimes65536PlusTheSecond) {
  struct Case {
    std::vector<int> draws;
    uint32_t id;
  };
  const std::vector<Case> cases = {
      {{1, 2}, 65538u},
      {{0, 0}, 0u},
      {{0x7FFF, 0xFFFF}, 0x7FFFFFFFu},
      {{0x7FFFFFFF, 0x7FFFFFFF}, 0x7FFEFFFFu},  // wraps in 32 bits
  };
  cGameSession::_pRandom = ScriptedRandom::draw;
  for (const Case& c : cases) {
    ScriptedRandom::script(c.draws);
    session_->initialize();
    EXPECT_EQ(session_->ulSessionID, c.id) << c.draws[0] << "," << c.draws[1];
    // Exactly two draws per initialize; a further one would shift the script for whatever draws
    // next.
    EXPECT_EQ(ScriptedRandom::next, 2u);
  }
}

TEST_F(SessionPlay, TheDefaultSourceIsTheStandardGenerator) {
  std::srand(7);
  // Two separate statements fix which draw comes first; inside one expression the order of the two
  // calls would be unspecified. Seeding again with 7 then lets initialize see the same two
  // numbers.
  const uint32_t high = static_cast<uint32_t>(std::rand());
  const uint32_t low = static_cast<uint32_t>(std::rand());
  std::srand(7);
  session_->initialize();
  EXPECT_EQ(session_->ulSessionID, high * 65536u + low);
}

TEST_F(SessionPlay, InitializeMakesThePlaysObjects) {
  // These are given values other than their reset ones, so the checks below prove that initialize
  // clears them.
  session_->slMatchingLostForeground = 3;
  session_->slMatchingLostBackground = 1;
  session_->ulModeWord = 0x0203;
  session_->initialize();
  ASSERT_NE(session_->pPlayer, nullptr);
  ASSERT_NE(session_->pPlayerDataManager, nullptr);
  // The manager works on the player's own record, which has a new player's defaults.
  EXPECT_EQ(session_->pPlayerDataManager->player, &session_->pPlayer->playerData);
  EXPECT_EQ(session_->getCurrentPlayerRecord(), &session_->pPlayer->playerData);
  EXPECT_EQ(session_->pPlayer->playerData.userID, -1);
  EXPECT_EQ(session_->pPlayer->playerData.garage.count, 0);
  ASSERT_NE(session_->pGameConfig, nullptr);
  EXPECT_NE(session_->pGameConfig->ucData[0], 0);  // init gave its defaults
  ASSERT_NE(session_->pRivalSceneHelper, nullptr);
  ASSERT_NE(session_->pRivalChallengeInfo, nullptr);
  // The one record made during initialize belongs to the challenge info. The scene helper takes
  // its copy later, in update, so the log has a single line.
  EXPECT_EQ(session_->pRivalChallengeInfo->pPlayerData, MadeRecords::records[0]);
  EXPECT_EQ(session_->slMatchingLostForeground, 0);
  EXPECT_EQ(session_->slMatchingLostBackground, 0);
  EXPECT_EQ(session_->ulModeWord, 0u);  // cleared
  EXPECT_EQ(session_->slLocalSide, -1);
  EXPECT_EQ(log_, (std::vector<std::string>{"record made"}));
}

TEST_F(SessionPlay, InitializeResetsTheRecordOfAnEarlierPlay) {
  session_->initialize();
  cPlayerData& before = session_->pPlayer->playerData;
  before.userID = 0x1234;
  before.setDriverName("Earlier");
  session_->initialize();
  // Read through session_ again and not through the reference taken above, since initialize
  // releases the earlier player.
  EXPECT_EQ(session_->pPlayer->playerData.userID, -1);
  EXPECT_STREQ(session_->pPlayer->playerData.driverName, "\x82\x6F\x82\x6B\x82\x60\x82\x78\x82\x64\x82\x71");
}

TEST_F(SessionPlay, InitializeOnASessionHoldingARaceReleasesEverythingFirst) {
  session_->initialize();
  notePlayerAndManager();
  // Without this update the helper holds no record, and the log below would have one "record
  // deleted" instead of two.
  session_->pRivalSceneHelper->update(false, false);  // its copy of the record
  session_->pOpponent = new NotedCharacter("opponent");
  session_->pRace = new cRace(0);
  session_->pRace->apActor[0] = new cActor(nullptr, new NotedProgram());
  session_->slLocalSide = 1;
  // Drops the lines of the setup, so that the log covers the second initialize alone.
  log_.clear();

  session_->initialize();
  // The order is part of the check. The manager goes before the player whose record it points at,
  // and the new record is made after the last release, so old and new play do not overlap.
  const std::vector<std::string> expected = {
      "record deleted",  // the rival challenge info's
      "record deleted",  // the rival scene helper's copy
      "opponent deleted", "manager deleted", "player deleted", "race deleted", "record made",
  };
  EXPECT_EQ(log_, expected);
  // Initialize makes no opponent and no race of its own, so both pointers must be null and not
  // left at the deleted objects.
  EXPECT_EQ(session_->pOpponent, nullptr);
  EXPECT_EQ(session_->pRace, nullptr);
  EXPECT_EQ(session_->slLocalSide, -1);
}

TEST_F(SessionPlay, APlayLeftWithoutItsPlayerIsReleasedToo) {
  session_->initialize();
  notePlayerAndManager();
  delete session_->pPlayer;
  session_->pPlayer = nullptr;
  // The manager would otherwise keep pointing into the player deleted above.
  session_->pPlayerDataManager->player = nullptr;
  log_.clear();
  session_->initialize();  // the first play's objects must not be left behind
  // No line for the player, whose deletion was logged before the clear, and one record only, as
  // the helper was never updated. The release must therefore not depend on pPlayer being set.
  EXPECT_EQ(log_, (std::vector<std::string>{"record deleted", "manager deleted", "record made"}));
  EXPECT_NE(session_->pPlayer, nullptr);
}

TEST_F(SessionPlay, DestroyLeavesTheLocalSideAtZeroAndClearAtMinusOne) {
  session_->initialize();
  session_->slLocalSide = 1;
  session_->destroy();
  // destroy and clear differ in the value they leave: 0 here, -1 after clear and after initialize.
  EXPECT_EQ(session_->slLocalSide, 0);
  EXPECT_EQ(session_->pRivalSceneHelper, nullptr);
  EXPECT_EQ(session_->pRivalChallengeInfo, nullptr);
  EXPECT_EQ(session_->pGameConfig, nullptr);
  EXPECT_EQ(session_->pPlayerDataManager, nullptr);
  EXPECT_EQ(session_->pPlayer, nullptr);
  EXPECT_EQ(session_->getCurrentPlayerRecord(), nullptr);
  session_->clear();
  EXPECT_EQ(session_->slLocalSide, -1);
  // Works on pointers that are already null, and still sets the local side back to 0.
  session_->destroy();  // nothing left: nothing happens twice
  EXPECT_EQ(session_->slLocalSide, 0);
}

TEST_F(SessionPlay, TheDestructorReleasesThePlay) {
  session_->initialize();
  notePlayerAndManager();
  log_.clear();
  session_.reset();
  EXPECT_EQ(log_, (std::vector<std::string>{"record deleted", "manager deleted", "player deleted"}));
}

// ---- Card penalty counters ---------------------------------------------------------------------

uint32_t penaltyWord(uint32_t recover, uint32_t cut, uint32_t powerOff) {
  // The bits around the counters (the conviction count on top, the card's flags below) stay.
  return 0x3000A5A5u | recover << 16 | cut << 19 | powerOff << 24;
}

// Puts a system, a setting table, a fake card and a session with a player behind the globals that
// the penalty requests use. The card's word holds the recover counter in bits 16 to 18, the cuts
// in 19 to 23 and the power-offs in 24 to 27, hence the limits 7, 31 and 15.
class Penalties : public ::testing::Test {
protected:
  void SetUp() override {
    cSystem::_pInstance = &system_;
    image_.assign(2044, 0);
    // The bookkeeping is given the address of image_'s bytes, so the vector must not be resized
    // until TearDown has detached it.
    book().initialize(image_.data(), static_cast<uint32_t>(image_.size()));
    book().setDefaultData();
    cSettingFile file;
    // The three values differ so that a mix-up shows: a play takes 1 off the recover counter, and
    // a recovery takes 3 off the power-offs and 2 off the cuts.
    const std::string text =
        "[ CheatPenaltyRecover ]\nRecoverPerPlayCount = 1\nPowerOffCounterRecover = 3\n"
        "WanDisconnectCounterRecover = 2\n";
    ASSERT_TRUE(file.loadFromMemory(text.data(), text.size()));
    db_.prepare(file, nullptr);
    cGameDB::_pInstance = &db_;
    iCardIF::install(&card_);
    session_.pPlayer = new cPlayer();  // the session deletes it
    // Points into the session's player; its recoverCount is the value that the recover counter is
    // raised to.
    record_ = &session_.pPlayer->playerData;
    saved_ = cGameSession::_pRandom;
    cGameSession::_pRandom = ScriptedRandom::draw;
  }
  // The members are destroyed after this runs, so the globals that refer to them are cleared here,
  // and the random source is put back for the tests that follow.
  void TearDown() override {
    cGameSession::_pRandom = saved_;
    iCardIF::install(nullptr);
    cGameDB::_pInstance = nullptr;
    book().detach();
    cSystem::_pInstance = nullptr;
  }
  cBookKeeping& book() { return system_.Backup.getBookKeeping(); }

  cSystem system_;
  std::vector<uint8_t> image_;
  cGameDB_Dynamic db_;
  cabinet_fakes::FakeCard card_;
  cGameSession session_;
  cPlayerData* record_ = nullptr;
  cJobDesc job_;
  int (*saved_)() = nullptr;
};

enum OP { kINC_CUT, kDEC_CUT, kINC_POWER, kDEC_POWER, kRECOVER, kALL_CLEAR, kRESET };

// The reset takes no descriptor and returns nothing, so it is reported as a success. That is also
// why the test with a null descriptor leaves it out.
bool run(cGameSession& s, OP op, cJobDesc* job) {
  switch (op) {
    case kINC_CUT: return s.reqIncrementWanDisconnectCheatCounter(job);
    case kDEC_CUT: return s.reqDecrementWanDisconnectCheatCounter(job);
    case kINC_POWER: return s.reqIncrementPowerOffCheatCounter(job);
    case kDEC_POWER: return s.reqDecrementPowerOffCheatCounter(job);
    case kRECOVER: return s.reqRecoverCardCheatCounter(job);
    case kALL_CLEAR: return s.reqAllClearCardCheatCounter(job);
    case kRESET: s.resetRecoverCounter(); return true;
  }
  return false;
}

TEST_F(Penalties, EveryOperationOverTheCountersLimits) {
  struct Counters {
    uint32_t recover, cut, powerOff;
  };
  struct Case {
    const char* what;
    OP op;
    Counters before;
    // Goes into the record's recoverCount before the request runs.
    uint8_t due;
    bool opponentDisconnected;
    // The script must be used up exactly, so an empty list also states that the operation draws no
    // number.
    std::vector<int> draws;
    Counters after;
    bool written;
    int32_t book0, book1;  // bookkeeping changes from 3 and 3
    int convictions;
    bool recoveredFlag;  // session flag bit 27
  };
  // Recovery first takes 1 off the recover counter: 3 becomes 2 and nothing is drawn. From 1 or 0
  // it draws, and a remainder by 100 of up to 20 changes nothing, while 21 lowers the counts and
  // raises the recover counter to what is due: {1, 9, 9} with 6 due becomes {6, 7, 6}. When the
  // opponent disconnected, taking a cut back leaves the cuts and the bookkeeping alone and raises
  // the recover counter instead. A cut at the limit of 31 is still written and still counted in
  // the bookkeeping.
  const std::vector<Case> cases = {
      {"a network cut", kINC_CUT, {0, 0, 0}, 0, true, {}, {0, 1, 0}, true, 1, 0, 0, false},
      {"a cut stops at 31", kINC_CUT, {2, 31, 4}, 0, false, {}, {2, 31, 4}, true, 1, 0, 0, false},
      {"a cut taken back", kDEC_CUT, {2, 5, 4}, 0, false, {}, {2, 4, 4}, true, -1, 0, 0, false},
      {"taking back stops at 0", kDEC_CUT, {2, 0, 4}, 0, false, {}, {2, 0, 4}, true, -1, 0, 0, false},
      {"the opponent's cut: recovery due", kDEC_CUT, {2, 5, 4}, 5, true, {}, {5, 5, 4}, true, 0, 0, 0, true},
      {"recovery stops at 7", kDEC_CUT, {0, 5, 4}, 9, true, {}, {7, 5, 4}, true, 0, 0, 0, true},
      {"a power-off", kINC_POWER, {1, 1, 14}, 0, false, {}, {1, 1, 15}, true, 0, 1, 0, false},
      {"a power-off stops at 15", kINC_POWER, {1, 1, 15}, 0, false, {}, {1, 1, 15}, true, 0, 1, 0, false},
      {"a power-off taken back", kDEC_POWER, {1, 1, 3}, 0, false, {}, {1, 1, 2}, true, 0, -1, 0, false},
      {"taking back stops at 0", kDEC_POWER, {1, 1, 0}, 0, false, {}, {1, 1, 0}, true, 0, -1, 0, false},
      {"recover counter 3 only drops to 2", kRECOVER, {3, 9, 9}, 6, false, {}, {2, 9, 9}, true, 0, 0, 0, false},
      {"20 of 100: nothing", kRECOVER, {1, 9, 9}, 6, false, {20}, {1, 9, 9}, false, 0, 0, 0, false},
      {"120 is 20 of 100 too", kRECOVER, {1, 9, 9}, 6, false, {120}, {1, 9, 9}, false, 0, 0, 0, false},
      {"21 of 100: the recovery", kRECOVER, {1, 9, 9}, 6, false, {21}, {6, 7, 6}, true, 0, 0, 0, false},
      {"the recovery stops at 0 and 7", kRECOVER, {0, 1, 2}, 9, false, {99}, {7, 0, 0}, true, 0, 0, 0, false},
      {"all clear", kALL_CLEAR, {2, 31, 15}, 5, false, {}, {5, 0, 0}, true, 0, 0, 1, false},
      {"all clear keeps a higher recover counter", kALL_CLEAR, {5, 3, 3}, 3, false, {}, {5, 0, 0}, true, 0, 0, 1,
       false},
      {"reset towards 9 stops at 7", kRESET, {0, 3, 3}, 9, false, {}, {7, 3, 3}, false, 0, 0, 0, false},
      {"reset with 5 and due 3: nothing", kRESET, {5, 3, 3}, 3, false, {}, {5, 3, 3}, false, 0, 0, 0, false},
      {"reset from 1 to 3", kRESET, {1, 3, 3}, 3, false, {}, {3, 3, 3}, false, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Both bookkeeping counts start at 3, so that a step down is visible and not hidden by a stop
    // at zero.
    book().clearCheatCounterAll();
    for (int i = 0; i < 3; ++i) {
      book().incCheatCounter0();
      book().incCheatCounter1();
    }
    card_.penalty = penaltyWord(c.before.recover, c.before.cut, c.before.powerOff);
    card_.writes.clear();
    card_.convictions = 0;
    record_->recoverCount = c.due;
    session_.bOpponentDisconnected = c.opponentDisconnected;
    session_.ulFlags = 0;
    ScriptedRandom::script(c.draws);

    EXPECT_TRUE(run(session_, c.op, &job_)) << c.what;
    // Comparing the whole word also shows that the bits around the three counters are untouched.
    // For {2, 5, 4} it is 0x342AA5A5.
    EXPECT_EQ(card_.penalty, penaltyWord(c.after.recover, c.after.cut, c.after.powerOff)) << c.what;
    // A write is recognised by the descriptor it was given. The reset changes the word in place
    // and causes no write.
    EXPECT_EQ(card_.writes, c.written ? std::vector<cJobDesc*>{&job_} : std::vector<cJobDesc*>{}) << c.what;
    EXPECT_EQ(static_cast<int32_t>(book().getCheatCounter0()), 3 + c.book0) << c.what;
    EXPECT_EQ(static_cast<int32_t>(book().getCheatCounter1()), 3 + c.book1) << c.what;
    EXPECT_EQ(card_.convictions, c.convictions) << c.what;
    EXPECT_EQ((session_.ulFlags & (1u << 27)) != 0, c.recoveredFlag) << c.what;
    EXPECT_EQ(ScriptedRandom::next, c.draws.size()) << c.what;
    // Counting a cut uses up the mark that the opponent disconnected, and it must be false
    // afterwards whether or not it was set.
    if (c.op == kINC_CUT) {
      EXPECT_FALSE(session_.bOpponentDisconnected) << c.what;
    }
  }
}

TEST_F(Penalties, ANullDescriptorIsRefusedAndChangesNothing) {
  for (OP op : {kINC_CUT, kDEC_CUT, kINC_POWER, kDEC_POWER, kRECOVER, kALL_CLEAR}) {
    // The state is chosen so that a request that went ahead would show: with the opponent marked
    // as disconnected and 7 due, taking a cut back would raise the recover counter from 3 to 7 and
    // set bit 27.
    card_.penalty = penaltyWord(3, 4, 5);
    record_->recoverCount = 7;
    session_.bOpponentDisconnected = true;
    session_.ulFlags = 0;
    const uint32_t book0 = book().getCheatCounter0(), book1 = book().getCheatCounter1();
    ScriptedRandom::script({50});
    EXPECT_FALSE(run(session_, op, nullptr)) << op;
    EXPECT_EQ(card_.penalty, penaltyWord(3, 4, 5)) << op;
    EXPECT_TRUE(card_.writes.empty()) << op;
    EXPECT_EQ(card_.convictions, 0) << op;
    // Counting a cut would clear this mark, so the refusal has to come before that step.
    EXPECT_TRUE(session_.bOpponentDisconnected) << op;
    EXPECT_EQ(session_.ulFlags, 0u) << op;
    EXPECT_EQ(book().getCheatCounter0(), book0) << op;
    EXPECT_EQ(book().getCheatCounter1(), book1) << op;
    EXPECT_EQ(ScriptedRandom::next, 0u) << op;
  }
}

TEST_F(Penalties, TheRecoveryDrawsFromTheSeededStandardGenerator) {
  cGameSession::_pRandom = saved_;  // the standard generator
  // Seeds whose first draw falls on either side of 20 in 100.
  unsigned quiet = 0, recovering = 0;
  // Stops once both kinds of seed are found. Seeds start at 1 because 0 stands for "not found" in
  // the two assertions after the loop.
  for (unsigned seed = 1; seed < 1000 && (quiet == 0 || recovering == 0); ++seed) {
    std::srand(seed);
    (std::rand() % 100 <= 20 ? quiet : recovering) = seed;
  }
  ASSERT_NE(quiet, 0u);
  ASSERT_NE(recovering, 0u);
  struct Case {
    unsigned seed;
    bool written;
  };
  for (const Case& c : std::vector<Case>{{quiet, false}, {recovering, true}}) {
    card_.penalty = penaltyWord(1, 4, 4);
    card_.writes.clear();
    record_->recoverCount = 2;
    // Seeded right before the request, so its first draw is the very number tried in the search
    // above. A draw added ahead of it in the request would break this test.
    std::srand(c.seed);
    EXPECT_TRUE(session_.reqRecoverCardCheatCounter(&job_));
    EXPECT_EQ(card_.writes.size(), c.written ? 1u : 0u) << c.seed;
    // With 2 due, the recovery turns {1, 4, 4} into {2, 2, 1}: two cuts and three power-offs
    // fewer.
    EXPECT_EQ(card_.penalty, c.written ? penaltyWord(2, 2, 1) : penaltyWord(1, 4, 4)) << c.seed;
  }
}

TEST_F(Penalties, WithoutARecordNothingIsDue) {
  // record_ points into this player and must not be used from here on. The pointer is set to null
  // so that the session does not delete the player again.
  delete session_.pPlayer;
  session_.pPlayer = nullptr;
  card_.penalty = penaltyWord(0, 0, 0);
  // Nothing to raise the counter to without a player: it stays at 0, and the missing record must
  // not be read.
  session_.resetRecoverCounter();
  EXPECT_EQ(card_.penalty, penaltyWord(0, 0, 0));
  // Without a card the requests still count in the bookkeeping.
  iCardIF::install(nullptr);
  const uint32_t before = book().getCheatCounter1();
  EXPECT_TRUE(session_.reqIncrementPowerOffCheatCounter(&job_));
  EXPECT_EQ(book().getCheatCounter1(), before + 1);
}

// The counting requests write the battery-backed memory back: the counts outlive a power cut.
class PenaltyBackup : public cabinet_services_test::CabinetServicesFixture {};

TEST_F(PenaltyBackup, TheBookkeepingCountsAreWrittenBack) {
  struct Case {
    OP op;
    uint32_t cut, powerOff;  // the counts after the power cut
  };
  // The order matters, as the stored counts carry over from one case to the next: up to 1 and 0,
  // then 1 and 1, then down to 0 and 1, and back to 0 and 0.
  const std::vector<Case> cases = {{kINC_CUT, 1, 0}, {kINC_POWER, 1, 1}, {kDEC_CUT, 0, 1}, {kDEC_POWER, 0, 0}};
  cabinet_fakes::FakeCard card;
  iCardIF::install(&card);
  cJobDesc job;
  startSystem().Backup.create();
  for (const Case& c : cases) {
    {
      // Lives in a block of its own so that it is gone before the system is restarted below.
      cGameSession session;
      EXPECT_TRUE(run(session, c.op, &job)) << c.op;
    }
    cSystem& again = restartSystem();  // the working image is gone; the stored one is read
    // Loads the stored image into the new system; a count that was changed only in working memory
    // would be missing here.
    again.Backup.create();
    EXPECT_EQ(again.Backup.getBookKeeping().getCheatCounter0(), c.cut) << c.op;
    EXPECT_EQ(again.Backup.getBookKeeping().getCheatCounter1(), c.powerOff) << c.op;
  }
  // The card is a local object, so the global must let go of it before the test returns.
  iCardIF::install(nullptr);
}

}  // namespace
