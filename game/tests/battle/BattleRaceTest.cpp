// The battle races over the race core's fixture against a scripted peer: a match interface
// that reports a start time, the opponent's car messages and lag set by the case, goal records
// delivered into the race's goal notifier. Shown: the synchronised start's moments, the sync
// failures, the in-store lag abort, the network link loss (abort or race on alone), the goal
// arbitration, and the penalty counter raised and lowered on a stand-in card.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/Rival.h"
#include "game/app/Sequence.h"
#include "game/battle/SeqNetRace.h"
#include "game/battle/SeqRivalChallengeRace.h"
#include "game/effect/EffectManager.h"
#include "game/battle/SeqVSRace.h"
#include "game/network/MatchInterface.h"
#include "game/network/StoreAbortPacket.h"
#include "game/network/UDPWatcher.h"
#include "game/battle/BattleHud.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/Vost2DLeftBlock.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/VostGamePack.h"
#include "game/race_screens/VostStart.h"
#include "game/screens2d/VostPack.h"
#include "game/sequence/SeqCommon.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/race_screens/RaceScreensFixture.h"
#include "game/tests/fakes/CabinetFakes.h"

namespace {

using race_test::RaceFixture;

// A match interface whose matching is already over: the course is decided and the remaining
// answers come from the public fields. The counters record what the race asked of it, and cases
// read or reset them directly.
class ScriptedMatch : public cMatchInterface {
public:
  int32_t initialize() override { return 0; }
  void cleanup() override {}
  int32_t entry() override { return 0; }
  void leave() override { ++leaves; }
  bool requestOpponentInfo() override { return true; }
  int32_t getProgress() const override { return kPROGRESS_COURSE_DECIDED; }
  int32_t getResult() const override { return result; }
  void sendCourseSelectReady() override {}
  bool isCourseDecided() const override { return true; }
  void sendCourseNumber(int32_t, bool) override {}
  int32_t getCourseNumber() const override { return 0; }
  bool isBoostEnable() const override { return true; }
  void sendRaceStartReady() override { ++startReady; }
  // The start time is withheld until the race has reported itself ready, so a case may set
  // startTime early without letting the race skip that step. -1 means no time is known yet.
  int32_t getStartTime() const override { return startReady > 0 ? startTime : -1; }
  void abort() override { ++aborts; }

  int32_t startTime = -1;
  int32_t result = kRESULT_NONE;
  int leaves = 0, startReady = 0, aborts = 0;
};

// The peer's side of a race: its car messages and their lag.
struct Peer {
  // Zero means the opponent's car has not been heard from, which holds the race in its sync wait.
  // One message is enough to release it.
  uint32_t messages = 0;
  int32_t lag = 0;
  float leader = 0.0f;  // the leading car's share of the race
};

// Replaces a race's three link queries with reads through a pointer to the fixture's Peer. A case
// can therefore change lag or leader between frames. Resetting with peer_ = Peer{} assigns in
// place, so the pointer held by a sequence stays valid.
template <class Base>
class Scripted : public Base {
public:
  explicit Scripted(Peer* peer) : peer_(peer) {}
  int32_t receptionLag() const override { return peer_->lag; }
  uint32_t opponentMessageCount() const override { return peer_->messages; }
  float leaderProgress() const override { return peer_->leader; }

private:
  Peer* peer_;
};

// The races' fixture over the race core's (Base: RaceFixture), or over the race screens' with
// the 2D layer and the race display beneath.
template <class Base>
class BattleRaceFixture : public Base {
protected:
  void SetUp() override {
    Base::SetUp();
    // A fatal failure in the base SetUp() returns from that function only, so it has to be checked
    // here before the session is used.
    if (this->HasFatalFailure()) return;
    this->session_.initialize();
    match_ = new ScriptedMatch();
    // The race reaches the interface through the session. match_ remains as a second pointer for
    // the cases to script and to count with.
    this->session_.pMatchInterface = match_;
    savedCard_ = iCardIF::get();
    iCardIF::install(&card_);
    seqs_ = std::make_unique<cSequenceManager>();
    // The race code finds its manager through this static pointer, while the fixture's unique_ptr
    // owns it. The two must be set and cleared together.
    cSequenceManager::_pInstance = seqs_.get();
  }
  void TearDown() override {
    // The sequences go first, while the card, the match interface and the race they may still use
    // exist. The card that was installed before the test is put back afterwards.
    seqs_.reset();
    cSequenceManager::_pInstance = nullptr;
    iCardIF::install(savedCard_);
    this->session_.detachMatchInterface();
    Base::TearDown();
  }
  // A race for the mode, its clock base now (the race clock starts at 0).
  cRace& race(cGameSession::SESSION_MODE mode, std::unique_ptr<race_test::FakeCourse> course = race_test::straightCourse()) {
    // player_ becomes car 0 and second_ car 1, which is the order the two totals and section times
    // use.
    cRace& r = this->makeRace(mode, std::move(course), {&this->player_, &this->second_});
    r.slStartBase = cTimer::_nPauseTime;
    return r;
  }
  int32_t clock(const cRace& r) const { return cTimer::_nPauseTime - r.slStartBase; }
  // Frames of ms until the sequence reaches the phase or ends (at most n); false if it did not.
  bool until(int32_t slot, int32_t phase, int n = 5000, int32_t ms = Base::kFrame) {
    // The phase is checked before a frame is run, so a phase already reached costs no time, and
    // one reached on the very last frame is not seen. If the sequence has ended, the result is
    // true only for a negative phase. The cases use until(slot, -2, n) simply to run n frames.
    for (int i = 0; i < n; ++i) {
      cSequence* s = seqs_->getSequence(slot);
      if (s == nullptr) return phase < 0;
      if (s->slPhase == phase) return true;
      // Both clocks advance by the same amount before the routine runs, so code that reads either
      // one sees the same frame length.
      cTimer::_nPauseTime += ms;
      this->systemClock += static_cast<uint32_t>(ms);
      seqs_->routine(false);
    }
    return false;
  }
  // Runs the sequence to its end; its result.
  int32_t finish(int32_t slot, cSequence* s) {
    // 99 marks a sequence that never ended. The result is read before the routine runs, because
    // the sequence may be gone afterwards; s is touched only while its slot is still occupied. The
    // value returned is thus the one seen ahead of the last frame.
    int32_t result = 99;
    for (int i = 0; i < 20000; ++i) {
      if (seqs_->getSequence(slot) == nullptr) return result;
      result = s->slResult;
      cTimer::_nPauseTime += Base::kFrame;
      this->systemClock += Base::kFrame;
      seqs_->routine(false);
    }
    return 99;
  }

  ScriptedMatch* match_ = nullptr;
  cabinet_fakes::FakeCard card_;
  iCardIF* savedCard_ = nullptr;
  Peer peer_;
  std::unique_ptr<cSequenceManager> seqs_;
};
using BattleRace = BattleRaceFixture<RaceFixture>;
using BattleRaceOnLayer = BattleRaceFixture<racescreens_test::RaceScreensFixture>;

TEST_F(BattleRace, TheGreenLightIsTwelveSecondsAfterTheAgreedStartPlusFive) {
  cRace& r = race(cGameSession::kSESSION_MODE_STORE_BATTLE);
  auto* seq = new Scripted<seqVSRace>(&peer_);
  const int32_t slot = seqs_->regist(seq, -1, true);
  match_->startTime = 30000;
  // No car message has been scripted yet, so the race stops in the sync wait although the start
  // time is already set.
  ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_SYNC_WAIT));
  peer_.messages = 1;
  ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_SYNC_START));
  EXPECT_EQ(match_->startReady, 1);
  ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_BEFORE_START, 3000));
  // The agreed start 30000 plus 5000 gives 35000, and the phase changes strictly after it. Two
  // frames of slack cover the clock moving in whole frames.
  EXPECT_GT(clock(r), 35000);
  EXPECT_LE(clock(r), 35000 + 2 * kFrame);
  // The race clock's zero, the green light, is 35000 + 12000.
  EXPECT_EQ(r.slClockOffset, 47000);
  ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_STANDING, 3000));
  EXPECT_GE(clock(r), 47000 - seqBattleRace::kStandingLeadMs);
  ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_RACE, 3000));
  EXPECT_GE(clock(r), 47000);
  EXPECT_LE(clock(r), 47000 + 2 * kFrame);
}

TEST_F(BattleRace, TheSongFadesBeforeTheStartAndTheAuraCueAfterIt) {
  world_.aura = 3;
  app_.ucVolumeExtra[0] = 200;
  for (auto& row : app_.ucVolume) row[seqcommon::kSE_START] = 240;
  cRace& r = race(cGameSession::kSESSION_MODE_STORE_BATTLE);
  auto* seq = new Scripted<seqVSRace>(&peer_);
  const int32_t slot = seqs_->regist(seq, -1, true);
  // An agreed start of 0 puts the end of the sync at 5000 and the green light at 17000, which the
  // clock offset confirms further down.
  match_->startTime = 0;
  peer_.messages = 1;
  ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_BEFORE_START));
  bool aura = false;
  for (const auto& c : sound_.cues) aura = aura || c.cue == "race_start_aura";
  EXPECT_TRUE(aura) << "a car with an aura";
  EXPECT_GE(seq->slAuraVolume, 200);
  // Ten frames into the fade the volume must still be above its end value of 1000, which shows a
  // gradual change and not a jump.
  until(slot, -2, 10);
  EXPECT_GT(sound_.musicVolume, 1000) << "still fading";
  ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_STANDING, 2000));
  EXPECT_EQ(sound_.musicVolume, 1000) << "the volume table's entry 0 after the second";
  // At 8 a frame, 40 frames take off 320, more than the 240 set in the volume table, so the cue
  // must have run out by then and been destroyed.
  until(slot, -2, 40);
  EXPECT_LT(seq->slAuraVolume, 0) << "8 a frame from its start volume";
  EXPECT_EQ(seq->pAuraCue, nullptr);
  EXPECT_FALSE(sound_.destroyed.empty());
  EXPECT_EQ(r.slClockOffset, 17000);
  // The frames after a kill let the manager's routine run while the race and the fixture's fakes
  // still exist.
  seqs_->killSequence(slot);
  until(slot, -2, 2);
}

// The rival challenge shows the aura of each car that has one through its opening, and none
// from the standing start on.
TEST_F(BattleRace, TheRivalChallengeShowsTheAurasThroughTheOpeningOnly) {
  cRivalData record;
  record.ulCarAuraID = 3;
  cRival rival;
  rival.setRivalData(&record, 0);
  cRace& r = makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, race_test::straightCourse(), {&player_, &rival});
  r.slStartBase = cTimer::_nPauseTime;
  cCarState* mine = r.getActor(0)->pCurrentCarState;
  cCarState* theirs = r.getActor(1)->pCurrentCarState;
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  // The opposite of what the opening must show, so that each flag is seen written.
  mine->bAura = true;
  theirs->bAura = false;
  auto* seq = new seqRivalChallengeRace();
  const int32_t slot = seqs_->regist(seq, -1, true);
  until(slot, -2, 1);  // the initialisation's tick
  // After a single tick the initialisation has only named its successor, so the next phase is
  // checked and not the current one.
  ASSERT_EQ(seq->slNextPhase, seqRivalChallengeRace::kPHASE_START_BANNER);
  EXPECT_TRUE(theirs->bAura) << "the rival's car has an aura";
  EXPECT_FALSE(mine->bAura) << "the player's has none";
  // Without the race pack's start camera the opening is over on the next tick.
  ASSERT_TRUE(until(slot, seqRivalChallengeRace::kPHASE_STANDING));
  EXPECT_FALSE(theirs->bAura) << "off from the standing start";
  EXPECT_FALSE(mine->bAura);
  ASSERT_TRUE(until(slot, seqRivalChallengeRace::kPHASE_RACING));
  // Twenty single frames of racing give any later rewrite of the flags time to show.
  for (int i = 0; i < 20; ++i) until(slot, -2, 1);
  EXPECT_FALSE(theirs->bAura || mine->bAura) << "and through the race";
  seqs_->killSequence(slot);
  until(slot, -2, 2);
}

// The rival challenge's first phase takes the player's own car out of its back mirror; the
// rival's car stays as it was.
TEST_F(BattleRace, TheRivalChallengeKeepsThePlayersCarOutOfItsBackMirror) {
  cRivalData record;
  cRival rival;
  rival.setRivalData(&record, 0);
  cRace& r = makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, race_test::straightCourse(), {&player_, &rival});
  r.slStartBase = cTimer::_nPauseTime;
  // The mirror switch can be read only on the fake model, so the cast also checks that the fixture
  // built the cars with it.
  auto* mine = dynamic_cast<race_fakes::FakeCarModel*>(r.getActor(0)->pCarModel);
  auto* theirs = dynamic_cast<race_fakes::FakeCarModel*>(r.getActor(1)->pCarModel);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  // Both switches start on, so an off switch afterwards must have been written by the sequence.
  mine->backMirror = true;
  theirs->backMirror = true;
  auto* seq = new seqRivalChallengeRace();
  const int32_t slot = seqs_->regist(seq, -1, true);
  until(slot, -2, 1);  // the initialisation's tick
  ASSERT_EQ(seq->slNextPhase, seqRivalChallengeRace::kPHASE_START_BANNER);
  EXPECT_FALSE(mine->backMirror) << "the player's car is not drawn in its own mirror";
  EXPECT_TRUE(theirs->backMirror) << "the rival's car keeps its switch";
  seqs_->killSequence(slot);
  until(slot, -2, 2);
}

// Runs the sync into its failures: no car message, a failed matching, and no start time. They
// share one ending: the sync error phase, a single leave() on the match interface, and the result
// -1.
TEST_F(BattleRace, SyncFailures) {
  struct Case {
    const char* name;
    bool network;
    bool messages;
    int32_t matchResult;
    int32_t failAfterMs;  // at most this race-clock time to phase 3
  };
  // The in-store wait lasts 30 s and the network one 50 s, with a few frames of slack. The failed
  // matching has a limit of 200 ms because the race must act on the reported result and not wait
  // for its timeout.
  const Case cases[] = {
      {"in-store: no car message in 30 s", false, false, cMatchInterface::kRESULT_NONE, 30000 + 2 * kFrame},
      {"network: no car message in 50 s", true, false, cMatchInterface::kRESULT_NONE, 50000 + 2 * kFrame},
      {"in-store: the matching failed before the start time", false, true, cMatchInterface::kRESULT_NETWORK, 200},
      {"network: no start time in 50 s", true, true, cMatchInterface::kRESULT_NONE, 50000 + 4 * kFrame},
  };
  for (const Case& c : cases) {
    cRace& r = race(c.network ? cGameSession::kSESSION_MODE_NET_BATTLE : cGameSession::kSESSION_MODE_STORE_BATTLE);
    peer_ = Peer{};
    peer_.messages = c.messages ? 1 : 0;
    // match_ outlives the cases, so its script and counters are set back here. A leftover
    // startReady would let getStartTime() answer before the new race has reported itself ready.
    match_->result = c.matchResult;
    match_->startTime = -1;
    match_->leaves = 0;
    match_->startReady = 0;
    // Both branches are cast because the two sequence classes are distinct pointer types and the
    // conditional needs one common type.
    cSequence* seq = c.network ? static_cast<cSequence*>(new Scripted<seqNetRace>(&peer_))
                               : static_cast<cSequence*>(new Scripted<seqVSRace>(&peer_));
    const int32_t slot = seqs_->regist(seq, -1, true);
    // 4000 frames reach the 50 s timeout only with frames of at least 12.5 ms; a shorter frame
    // needs a higher count.
    ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_SYNC_ERROR, 4000)) << c.name;
    EXPECT_LE(clock(r), c.failAfterMs) << c.name;
    EXPECT_EQ(match_->leaves, 1) << c.name;
    EXPECT_EQ(finish(slot, seq), -1) << c.name;
    session_.destroyRace();
  }
}

// Runs a race to the racing phase.
template <class Fixture, class Seq>
int32_t toRacing(Fixture& t, Seq* seq, cRace& r, Peer& peer, ScriptedMatch& match, cSequenceManager& seqs) {
  (void)t;
  (void)r;
  // Scripts an immediate start and a peer that has been heard, then registers the sequence. No
  // frame is run here, so the caller still has to step with until() to reach the racing phase.
  match.startTime = 0;
  peer.messages = 1;
  return seqs.regist(seq, -1, true);
}

TEST_F(BattleRace, InStoreLagAbortsStrictlyAboveThreeSeconds) {
  for (const int32_t lag : {3000, 3001}) {
    cRace& r = race(cGameSession::kSESSION_MODE_STORE_BATTLE);
    peer_ = Peer{};
    auto* seq = new Scripted<seqVSRace>(&peer_);
    const int32_t slot = toRacing(*this, seq, r, peer_, *match_, *seqs_);
    ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_RACE)) << lag;
    const int32_t lostBefore = session_.slMatchingLostBackground;
    // The lag is raised only once the race is running, so the abort seen below comes from the
    // racing phase and not from the sync.
    peer_.lag = lag;
    until(slot, -2, 3);
    if (lag == 3000) {
      EXPECT_EQ(seq->slPhase, seqBattleRace::kPHASE_RACE);
      seqs_->killSequence(slot);
      // One routine call follows the kill, so that the manager has run before destroyRace() takes
      // the race away.
      seqs_->routine(false);
    } else {
      EXPECT_EQ(seq->slPhase, seqBattleRace::kPHASE_RACE_ABORT);
      EXPECT_EQ(r.slAbortReason, cRace::kABORT_REASON_BATTLE_5);
      // The loss counter in the session goes up by exactly one although three frames ran with the
      // lag at 3001. The aborted race then ends with -2, distinct from the -1 of a failed sync.
      EXPECT_EQ(session_.slMatchingLostBackground, lostBefore + 1);
      EXPECT_EQ(finish(slot, seq), -2);
    }
    session_.destroyRace();
  }
}

// The partner's abort packet: its race ended without the goal. Well before the own time-up it
// ends the own race at once (reason 4, the partner-gone dialog); within the link's 3 s of the
// own time-up it is the partner's time-up, and the own race runs out its time to the same end;
// a packet of this cabinet's own side is not the partner's.
TEST_F(BattleRace, ThePartnersAbortPacketEndsTheInStoreRaceUnlessItsOwnTimeIsAlmostUp) {
  struct Case {
    const char* name;
    int32_t timeLeft;
    // Counts as time left: 2000 ms with 5000 pending make 7000, which is above 3000, so the packet
    // ends the race at once.
    int32_t pending;  // the time extension still being counted in
    int32_t senderSide;
    bool endsAtOnce;
  };
  // The bound is strict: 3001 ms left ends the race now, while 3000 lets it run on. The last case
  // has plenty of time left and still runs on, because the sender's side is this cabinet's own.
  const Case cases[] = {
      {"early end", 40000, 0, 1, true},
      {"3001 ms left", 3001, 0, 1, true},
      {"the partner's time-up, 3000 ms left", 3000, 0, 1, false},
      {"an extension still counting in", 2000, 5000, 1, true},
      {"this cabinet's own side", 40000, 0, 0, false},
  };
  for (const Case& c : cases) {
    cRace& r = race(cGameSession::kSESSION_MODE_STORE_BATTLE);
    peer_ = Peer{};
    // With side 0 as the own one, a packet from side 1 comes from the partner.
    session_.slLocalSide = 0;
    auto* seq = new Scripted<seqVSRace>(&peer_);
    const int32_t slot = toRacing(*this, seq, r, peer_, *match_, *seqs_);
    ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_RACE)) << c.name;
    ASSERT_NE(seq->pAbortNotifier, nullptr) << c.name;
    r.slTimeLeft = c.timeLeft;
    r.slPendingExtension = c.pending;
    sStoreAbortPacket packet;
    packet.slSenderSide = c.senderSide;
    // The receiver is the other of the two sides: 1 ^ 1 = 0 and 0 ^ 1 = 1.
    packet.ucReceiverSide = static_cast<uint8_t>(c.senderSide ^ 1);
    uint8_t delivery[16 + sStoreAbortPacket::kSize] = {};
    packet.encode(delivery + 16, nullptr);
    seq->pAbortNotifier->init();  // the fixture has no UDP client to register it with
    seq->pAbortNotifier->notify(delivery, sStoreAbortPacket::kSize);
    // The abort counter is not reset between cases, so the change is compared and not the value.
    const int32_t abortsBefore = match_->aborts;
    until(slot, -2, 3);
    if (c.endsAtOnce) {
      EXPECT_EQ(seq->slPhase, seqBattleRace::kPHASE_RACE_ABORT) << c.name;
      EXPECT_EQ(r.slAbortReason, cRace::kABORT_REASON_PARTNER_ENDED) << c.name;
      EXPECT_EQ(match_->aborts, abortsBefore + 1) << c.name << ": the race's abort tells the partner too";
      EXPECT_EQ(finish(slot, seq), -2) << c.name;
    } else {
      EXPECT_EQ(seq->slPhase, seqBattleRace::kPHASE_RACE) << c.name;
      EXPECT_EQ(r.slAbortReason, cRace::kABORT_REASON_NONE) << c.name;
      // A packet from the own side is counted as foreign, and just once over the three frames. The
      // partner's late one is recognised and leaves the count at 0.
      EXPECT_EQ(seq->ulForeignAborts, c.senderSide == 0 ? 1u : 0u) << c.name;
      // The own time-up ends it as a race that ran its time.
      r.slState = cRace::kRACE_STATE_END;
      r.slAbortReason = cRace::kABORT_REASON_TIME_UP;
      EXPECT_EQ(finish(slot, seq), 0) << c.name;
    }
    session_.destroyRace();
  }
}

TEST_F(BattleRace, NetworkLinkLossAbortsOrRacesOnAlone) {
  struct Case {
    const char* name;
    float leader;
    int32_t lostBefore;
    bool aborts;
  };
  // Only the first case meets both conditions for an abort, 0.1 being below 0.25 and no earlier
  // loss. 0.25 itself is not below a quarter, and one earlier loss is enough to race on even at
  // 0.1.
  const Case cases[] = {
      {"first loss, leader below a quarter", 0.1f, 0, true},
      {"leader at a quarter", 0.25f, 0, false},
      {"an earlier loss", 0.1f, 1, false},
  };
  for (const Case& c : cases) {
    cRace& r = race(cGameSession::kSESSION_MODE_NET_BATTLE);
    peer_ = Peer{};
    session_.slMatchingLostBackground = c.lostBefore;
    // Cleared so that the link-lost bit found below must have been set by this race.
    session_.statusWord() = 0;
    auto* seq = new Scripted<seqNetRace>(&peer_);
    const int32_t slot = toRacing(*this, seq, r, peer_, *match_, *seqs_);
    ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_RACE)) << c.name;
    peer_.leader = c.leader;
    // 30000 already exceeds the limit that starts a link check, yet the race itself must show no
    // effect until the lag is above 30000.
    peer_.lag = 30000;
    until(slot, -2, 2);
    EXPECT_FALSE(r.bLinkLost) << c.name << ": 30000 changes nothing";
    EXPECT_EQ(seq->slPhase, seqBattleRace::kPHASE_RACE) << c.name;
    peer_.lag = 30001;
    until(slot, -2, 2);
    // The loss is counted on both paths, whether the race aborts or goes on alone.
    EXPECT_EQ(session_.slMatchingLostBackground, c.lostBefore + 1) << c.name;
    if (c.aborts) {
      EXPECT_EQ(seq->slPhase, seqBattleRace::kPHASE_RACE_ABORT) << c.name;
      EXPECT_EQ(r.slAbortReason, cRace::kABORT_REASON_BATTLE_6) << c.name;
      EXPECT_EQ(finish(slot, seq), -2) << c.name;
    } else {
      EXPECT_EQ(seq->slPhase, seqBattleRace::kPHASE_RACE) << c.name;
      EXPECT_TRUE(r.bLinkLost) << c.name;
      EXPECT_TRUE(seq->bIconVisible) << c.name;
      EXPECT_NE(session_.statusWord() & seqNetRace::kSTATUS_LINK_LOST, 0u) << c.name;
      // It races on to its goal and ends normally.
      r.slState = cRace::kRACE_STATE_GOAL;
      r.slAbortReason = cRace::kABORT_REASON_GOAL;
      EXPECT_EQ(finish(slot, seq), 0) << c.name;
    }
    session_.destroyRace();
  }
}

TEST_F(BattleRace, TheErrorIconBlinksInItsLastTwoSeconds) {
  const int32_t end = 100000;
  // 95000 also has bits 6-7 clear, yet the icon shows because more than 2 s remain; the blinking
  // applies only near the end.
  EXPECT_TRUE(seqNetRace::isIconVisible(end - 5000, end));
  EXPECT_TRUE(seqNetRace::isIconVisible(end - 2001, end));
  // 98048: bits 6-7 clear, inside the last 2 s.
  EXPECT_FALSE(seqNetRace::isIconVisible(98048, end));
  // Adding 64 sets bit 6 and the icon is back. In the blinking part it is thus hidden for 64 ms
  // out of every 256 ms.
  EXPECT_TRUE(seqNetRace::isIconVisible(98048 + 64, end));
  EXPECT_FALSE(seqNetRace::isIconVisible(end + 1, end));
}

TEST_F(BattleRace, GoalRecordsAreAveragedAndALateOneIsIgnored) {
  for (const bool answered : {true, false}) {
    cRace& r = race(cGameSession::kSESSION_MODE_STORE_BATTLE);
    peer_ = Peer{};
    auto* seq = new Scripted<seqVSRace>(&peer_);
    const int32_t slot = toRacing(*this, seq, r, peer_, *match_, *seqs_);
    ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_RACE));
    // Three sections of 20000 make car 0's total of 60000.
    for (int32_t i = 0; i < 3; ++i) {
      r.apSectionTime[0][i] = 20000;
      r.apSectionTime[1][i] = 20001;
    }
    // A single zero section turns car 1's whole total into 0, not into the sum of the other two.
    r.apSectionTime[1][1] = 0;  // car 1 did not finish a section
    r.fGap = 0.5f;
    r.slState = cRace::kRACE_STATE_GOAL;
    r.slAbortReason = cRace::kABORT_REASON_GOAL;
    ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_GOAL_WAIT));
    EXPECT_EQ(seq->arbiter.getOwn().aslTotal[0], 60000);
    EXPECT_EQ(seq->arbiter.getOwn().aslTotal[1], 0);
    battle::sGoalRecord peerRecord;
    peerRecord.aslTotal[0] = 60001;
    peerRecord.aslTotal[1] = 60003;
    peerRecord.fRaceValue = 0.25f;
    uint8_t delivery[16 + battle::sGoalRecord::kSize] = {};
    peerRecord.write(delivery + 16);
    seq->pGoalNotifier->init();  // the fixture has no UDP client to register it with
    // The same record is delivered either during the goal wait or after the goal phase has begun.
    // The late one gets three more frames, enough for a race that still listened to take it up.
    if (answered) {
      seq->pGoalNotifier->notify(delivery, battle::sGoalRecord::kSize);
      ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_GOAL));
    } else {
      ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_GOAL));
      seq->pGoalNotifier->notify(delivery, battle::sGoalRecord::kSize);
      until(slot, -2, 3);
    }
    // Answered, the means are (60000 + 60001) / 2 = 60000, (0 + 60003) / 2 = 30001 and (0.5 +
    // 0.25) / 2 = 0.375. Unanswered, the own values stay. Car 0's total is the same either way, so
    // car 1's total and the race value tell the two apart.
    EXPECT_EQ(r.aslBattleTotal[0], answered ? 60000 : 60000);
    EXPECT_EQ(r.aslBattleTotal[1], answered ? 30001 : 0);
    EXPECT_FLOAT_EQ(r.fBattleRaceValue, answered ? 0.375f : 0.5f);
    EXPECT_EQ(finish(slot, seq), 0);
    session_.destroyRace();
  }
}

TEST_F(BattleRace, ALapCourseOfFourPointsAndTwoLapsHasSixTimedSections) {
  auto course = race_test::loopCourse(2);
  course->checkpoints = {0, 10, 20, 30};
  race(cGameSession::kSESSION_MODE_STORE_BATTLE, std::move(course));
  seqVSRace seq;
  // The sequence is used without being registered, so the race it would otherwise pick up is set
  // by hand. It is cleared again before seq leaves scope, so that the destructor finds no race.
  seq.pRace = session_.pRace;
  // Three sections a lap over two laps.
  EXPECT_EQ(seq.timedSectionCount(), 6);
  seq.pRace = nullptr;
}

TEST_F(BattleRace, ThePenaltyCounterIsRaisedOnCreateAndLoweredOnceAtTheEnd) {
  cRace& r = race(cGameSession::kSESSION_MODE_NET_BATTLE);
  peer_ = Peer{};
  card_.penalty = 0;
  auto* seq = new Scripted<seqNetRace>(&peer_);
  const int32_t slot = toRacing(*this, seq, r, peer_, *match_, *seqs_);
  until(slot, seqBattleRace::kPHASE_SYNC_WAIT);
  // The counter is a five-bit field at bits 19 to 23 of the penalty word. The shift binds tighter
  // than the mask, so this reads (penalty >> 19) & 31.
  EXPECT_EQ(card_.penalty >> 19 & 31, 1u) << "raised on create";
  ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_RACE));
  r.slState = cRace::kRACE_STATE_GOAL;
  r.slAbortReason = cRace::kABORT_REASON_GOAL;
  ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_GOAL));
  EXPECT_EQ(card_.penalty >> 19 & 31, 0u) << "lowered on entering the goal";
  // The goal phase waits for the card write.
  seq->cardJob.setState(cJobDesc::kSTATE_RUNNING);
  until(slot, -2, 400);
  EXPECT_EQ(seq->slPhase, seqBattleRace::kPHASE_GOAL);
  seq->cardJob.setState(cJobDesc::kSTATE_DONE);
  EXPECT_EQ(finish(slot, seq), 0);
  EXPECT_EQ(card_.penalty >> 19 & 31, 0u) << "lowered once";
  // One write for raising the counter and one for lowering it; another lowering that wrote the
  // card would show here even if the counter stayed at 0.
  EXPECT_EQ(card_.writes.size(), 2u);
}

TEST_F(BattleRace, TheNetworkRaceCountsBothPlayersRecordsTheEventRecordAndTheCuts) {
  struct Case {
    const char* name;
    bool event;
    bool cut;
  };
  // The four combinations show that the flags act independently: event adds a second record beside
  // the network one, and cut adds a no-contest to the records that are counted.
  const Case cases[] = {
      {"plain", false, false},
      {"event", true, false},
      {"cut, raced on alone", false, true},
      {"event, cut", true, true},
  };
  for (const Case& c : cases) {
    cPlayer own;
    cPlayer other;
    // Course 3 backward: the per-course record 3 x 2 + 1.
    cRace& r = makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, race_test::straightCourse(0x10000003u), {&own, &other});
    r.slStartBase = cTimer::_nPauseTime;
    session_.bEventBattle = c.event;
    session_.slMatchingLostBackground = 0;
    peer_ = Peer{};
    auto* seq = new Scripted<seqNetRace>(&peer_);
    const int32_t slot = toRacing(*this, seq, r, peer_, *match_, *seqs_);
    ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_RACE)) << c.name;
    if (c.cut) {
      // Half the race is above the quarter, so a first loss does not abort. Without this the race
      // would end with -2 and never reach the goal the records are counted at.
      peer_.leader = 0.5f;  // past a quarter: the race goes on alone
      peer_.lag = 30001;
      until(slot, -2, 2);
      ASSERT_TRUE(r.bLinkLost) << c.name;
    }
    r.slState = cRace::kRACE_STATE_GOAL;
    r.slAbortReason = cRace::kABORT_REASON_GOAL;
    ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_GOAL)) << c.name;
    // The rank is read before finish(), while the race is still in its goal phase. Rank 0 is first
    // place.
    const bool ownWon = r.getLocalActor()->slRank == 0;
    EXPECT_EQ(finish(slot, seq), 0) << c.name;
    for (const cPlayer* p : {&own, &other}) {
      // For the own player this is ownWon, for the other its negation, so one of the two must be
      // the winner.
      const bool won = (p == &own) == ownWon;
      const cPlayerData& d = p->playerData;
      EXPECT_EQ(d.netBattle.games, 1u) << c.name;
      EXPECT_EQ(d.netBattle.wins, won ? 1u : 0u) << c.name;
      // A cut race still counts as a game and as a win for the winner; the no-contest is added and
      // does not replace them.
      EXPECT_EQ(d.netBattle.noContest, c.cut ? 1u : 0u) << c.name;
      EXPECT_EQ(d.eventBattle.games, c.event ? 1u : 0u) << c.name;
      EXPECT_EQ(d.eventBattle.wins, c.event && won ? 1u : 0u) << c.name;
      EXPECT_EQ(d.eventBattle.noContest, c.event && c.cut ? 1u : 0u) << c.name;
      EXPECT_EQ(d.storeBattle.games, 0u) << c.name;
    }
    // Index 7 is this course in this direction; column 0 counts games and column 1 wins.
    EXPECT_EQ(own.playerData.winRate.counters[3 * 2 + 1][0], 1u) << c.name;
    EXPECT_EQ(own.playerData.winRate.counters[3 * 2 + 1][1], ownWon ? 1u : 0u) << c.name;
    EXPECT_EQ(other.playerData.winRate.counters[3 * 2 + 1][0], 0u) << c.name << ": the own car's only";
    session_.bEventBattle = false;
    session_.destroyRace();
  }
}

TEST_F(BattleRaceOnLayer, TheRaceDisplayNamesBothPlayersFromTheSynchronisedStart) {
  struct Case {
    const char* name;
    bool network;
    cGameSession::SESSION_MODE mode;
    // The start panel's kind, 2 in-store and 3 on the network. It also selects the row of the text
    // table used further down.
    int32_t kind;
  };
  const Case cases[] = {
      {"in-store", false, cGameSession::kSESSION_MODE_STORE_BATTLE, 2},
      {"network", true, cGameSession::kSESSION_MODE_NET_BATTLE, 3},
  };
  for (const Case& c : cases) {
    cPlayer own;
    cPlayer other;
    own.playerData.setDriverName("Mina");
    own.playerData.setTeamName("Owls");
    own.playerData.driverClass.classIndex = 12;
    // The two records hold different streaks, so the number on the display shows which one was
    // read. 12000 also exceeds the 9999 the display stops at.
    own.playerData.storeBattle.curStreak = 12000;
    own.playerData.netBattle.curStreak = 7;
    other.playerData.setDriverName("Rook");
    other.playerData.setTeamName("Crows");
    other.playerData.driverClass.classIndex = 4;
    cRace& r = makeRace(c.mode, race_test::straightCourse(), {&own, &other});
    r.slStartBase = cTimer::_nPauseTime;
    peer_ = Peer{};
    cSequence* seq = c.network ? static_cast<cSequence*>(new Scripted<seqNetRace>(&peer_))
                               : static_cast<cSequence*>(new Scripted<seqVSRace>(&peer_));
    // The panel flag checked below belongs to the common battle race class, which cannot be
    // reached through cSequence. This local name hides the fixture's race().
    auto* race = dynamic_cast<seqBattleRace*>(seq);
    const int32_t slot = toRacing(*this, seq, r, peer_, *match_, *seqs_);
    ASSERT_TRUE(until(slot, seqBattleRace::kPHASE_BEFORE_START)) << c.name;
    cVostGamePack* pack = cVostPackManager::getGamePack();
    ASSERT_NE(pack, nullptr) << c.name;
    ASSERT_NE(pack->pRightBlock, nullptr) << c.name;
    EXPECT_STREQ(pack->pRightBlock->strPlayerName, "Mina") << c.name;
    EXPECT_STREQ(pack->pRightBlock->strRivalName, "Rook") << c.name;
    EXPECT_STREQ(pack->pRightBlock->strTeamName, "Owls") << c.name;
    EXPECT_STREQ(pack->pRightBlock->strRivalTeamName, "Crows") << c.name;
    EXPECT_EQ(pack->pRightBlock->slPlayerGrade, 12) << c.name;
    EXPECT_EQ(pack->pRightBlock->slRivalGrade, 4) << c.name;
    EXPECT_EQ(pack->pLeftBlock->slWinStreak, c.network ? 7 : 9999) << c.name << ": the record's straight wins, capped";
    // The names in the side block are checked on reaching this phase; the start panel gets two
    // more frames before it is looked up.
    until(slot, -2, 2);
    ASSERT_NE(pack->pStart, nullptr);
    ASSERT_EQ(pack->pStart->slKind, c.kind) << c.name;
    EXPECT_TRUE(race->bStartPanelFilled) << c.name;
    // The text slots differ between the kinds, so the slot is looked up by kind and column rather
    // than fixed here.
    const int32_t team = cVostStart::soft_id_table[c.kind][cVostStart::kSTART_TEAM];
    EXPECT_EQ(text2(pack->pStart->pDetail, team), "Owls") << c.name;
    EXPECT_EQ(text2(pack->pStart->pDetail, cVostStart::soft_id_table[c.kind][cVostStart::kRivalNameColumn]), "Rook") << c.name;
    // The sequence has to be gone before destroyRace(), and the two frames let the manager act on
    // the kill.
    seqs_->killSequence(slot);
    until(slot, -2, 2);
    session_.destroyRace();
  }
}

// makeName() fills the name without a race, a session or a registered manager, so plain objects
// are enough here.
TEST(BattleRaceNames, Names) {
  seqVSRace a;
  a.makeName();
  EXPECT_STREQ(a.strName, "VSRace");
  seqNetRace b;
  b.makeName();
  EXPECT_STREQ(b.strName, "NetRace");
}

}  // namespace
