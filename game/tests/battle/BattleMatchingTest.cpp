// The two matching selects on the 2D layer with a scripted match interface: the progress and
// the incoming challenger are set by each case, the game clock moves by hand, the cues are
// heard through a recording sound. Shown: the in-store warning cues, a challenger during the
// search, the search running out in both selects, the background select, the entry that is
// never accepted, and the network promotion notice's times.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Sequence.h"
#include "game/battle/SeqNetMatchingSelect.h"
#include "game/battle/SeqVSMatchingSelect.h"
#include "game/network/MatchInterface.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/screens2d/VostManager.h"
#include "game/tests/battle/BattleFixture.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/util/System.h"

namespace {

// Stands in for the network side of the match. The selects see whatever progress a case has set,
// and entry and leave only count their calls, so a case can tell how often a select joined and
// left. The remaining answers are fixed, so a select's path depends on progress, the settings and
// the clock.
class ScriptedMatch : public cMatchInterface {
public:
  int32_t initialize() override { return 0; }
  void cleanup() override {}
  int32_t entry() override {
    ++entries;
    return 0;
  }
  void leave() override { ++leaves; }
  bool requestOpponentInfo() override { return true; }
  int32_t getProgress() const override { return progress; }
  int32_t getResult() const override { return 0; }
  void sendCourseSelectReady() override {}
  bool isCourseDecided() const override { return false; }
  void sendCourseNumber(int32_t, bool) override {}
  int32_t getCourseNumber() const override { return 0; }
  bool isBoostEnable() const override { return true; }
  void sendRaceStartReady() override {}
  int32_t getStartTime() const override { return -1; }

  // Public so that a case can move it between two frames. The cases rely on 7 holding an entry
  // back, 8 letting it through and kPROGRESS_INCOMING meaning that a challenger has come.
  int32_t progress = 0;
  int entries = 0, leaves = 0;
};

// Puts the selects on a real sequence manager and 2D layer, with the match, the sound and the
// clock under the case's control. A case registers a select, advances it with until() or run(),
// and reads the result, the cue counts or the match's counters.
class BattleMatching : public vostlayer_test::VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure has to be
    // checked here before anything is built on a half-made layer.
    if (HasFatalFailure()) return;
    cSystem::_pInstance = &system_;
    // With the setting off, a search that runs out goes on to the not-found dialog. Cases that
    // want the give-up ending, result 3, turn it on before they register the select.
    system_.Config.bMatchingSearch = false;
    // The pointer only has to be non-null. What lies behind it is an int, so nothing in these
    // cases may read through it as a cue sheet.
    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&dummy_);
    iAppSound::install(&sound_);
    session_ = std::make_unique<cGameSession>();
    session_->initialize();
    // The plain pointer stays beside the session's one so that the cases can change the progress
    // and read the counts while the session holds the object.
    match_ = new ScriptedMatch();
    session_->pMatchInterface = match_;
    manager_->makeVostNewChallenger();
    manager_->createMessageDialog();
    // Made last and dropped first in TearDown, so the system, sound, session and match are in
    // place for as long as sequences can run.
    seqs_ = std::make_unique<cSequenceManager>();
    cSequenceManager::_pInstance = seqs_.get();
  }
  void TearDown() override {
    // The manager goes before the session and the sound, so that sequences a case left registered
    // are not outlived by the things they use. The static pointers are cleared because they refer
    // to members that end with this fixture.
    seqs_.reset();
    cSequenceManager::_pInstance = nullptr;
    session_.reset();
    iAppSound::install(nullptr);
    cSystem::_pInstance = nullptr;
    VostLayerFixture::TearDown();
  }
  // Counts exact names over everything recorded since the list was last cleared. A case that loops
  // over several selects must clear sound_.cues first.
  int cues(const std::string& name) const {
    int n = 0;
    for (const auto& c : sound_.cues) n += c.cue == name ? 1 : 0;
    return n;
  }
  // Frames of 50 ms until the sequence ends (at most n); its result, 99 when it did not end.
  int32_t run(int32_t slot, int n, int32_t ms = 50, void (*each)(BattleMatching&, int) = nullptr) {
    // 99 lies outside the results the selects give here, which run from -1 to 3, so a sequence
    // that hangs cannot pass for one that ended.
    int32_t result = 99;
    for (int i = 0; i < n; ++i) {
      cSequence* s = seqs_->getSequence(slot);
      if (s == nullptr) return result;
      // The result is copied before each tick because the sequence can no longer be asked once the
      // manager has dropped it. What comes back is the value seen at the last lookup that still
      // found it, so a result must stand for one lookup before the sequence goes.
      result = s->slResult;
      if (each != nullptr) each(*this, i);
      // The clock moves before the sequences tick, so a tick already sees the new time. With the
      // default 50 ms, 200 frames are 10 seconds of game time.
      frame(ms);
      seqs_->routine(false);
    }
    // Also reached when the sequence ends on the very last tick, as no lookup follows it. Leave a
    // frame to spare when choosing n.
    return 99;
  }
  // Frames until the sequence is in the phase (at most n).
  bool until(int32_t slot, int32_t phase, int n = 400) {
    for (int i = 0; i < n; ++i) {
      cSequence* s = seqs_->getSequence(slot);
      if (s == nullptr) return false;
      // Tested before the frame, so a sequence already in the phase is not moved on. A phase
      // reached by the last allowed tick is not seen and gives false.
      if (s->slPhase == phase) return true;
      frame(50);
      seqs_->routine(false);
    }
    return false;
  }

  cSystem system_;
  cApplication app_;
  // Lends its address to the cue sheet pointer; its value is not used.
  int dummy_ = 0;
  race_fakes::RecordingSound sound_;
  std::unique_ptr<cGameSession> session_;
  ScriptedMatch* match_ = nullptr;
  std::unique_ptr<cSequenceManager> seqs_;
};

// Follows one search from entry to its end with nobody coming. Progress stays at 8, which is
// enough for the entry to be accepted but is not a challenger.
TEST_F(BattleMatching, InStoreSearchWarnsSixTimesThenWaitsForAChallenger) {
  match_->progress = 8;
  const int32_t slot = seqs_->regist(new seqVSMatchingSelect(), -1, true);
  ASSERT_TRUE(until(slot, seqVSMatchingSelect::kPHASE_MATCHING_SEARCH));
  EXPECT_EQ(match_->entries, 1);
  // 200 frames allow 10 seconds for the search to run out. The cues are counted on arrival in this
  // phase, so the six warnings belong to the search and the single select_a to the start of the
  // not-found dialog.
  ASSERT_TRUE(until(slot, seqVSMatchingSelect::kPHASE_WAIT_MODE_SELECT, 200));
  EXPECT_EQ(cues("time_aleat_light"), 6);
  EXPECT_EQ(cues("select_a"), 1);
  EXPECT_EQ(run(slot, 200), 2) << "nobody came while the not-found dialog was up";
}

TEST_F(BattleMatching, InStoreGiveUpEndsWithThree) {
  // Set before the select is registered, so it holds whenever the select reads it. The same search
  // that ends with 2 in the case above then ends with 3.
  system_.Config.bMatchingSearch = true;
  match_->progress = 8;
  const int32_t slot = seqs_->regist(new seqVSMatchingSelect(), -1, true);
  EXPECT_EQ(run(slot, 400), 3);
}

TEST_F(BattleMatching, AChallengerDuringTheSearchShowsTheBannerAndEndsWithZero) {
  match_->progress = 8;
  const int32_t slot = seqs_->regist(new seqVSMatchingSelect(), -1, true);
  ASSERT_TRUE(until(slot, seqVSMatchingSelect::kPHASE_MATCHING_SEARCH));
  // The select has no phase -2 to reach, so this call simply runs five frames, 250 ms into the
  // search. Its false return is expected and ignored; other cases use -2 in the same way.
  until(slot, -2, 5);
  match_->progress = iMatchInterface::kPROGRESS_INCOMING;
  // The limit of 40 frames, 2 seconds, is part of the check: the select must answer the incoming
  // challenger soon and not wait for the search to run out.
  ASSERT_TRUE(until(slot, seqVSMatchingSelect::kPHASE_RIVAL_FOUND, 40));
  // Two more frames let the banner get from being asked for to being shown before its state is
  // read.
  until(slot, -2, 2);
  EXPECT_EQ(manager_->getNewChallenger()->slState, cVostNewChallenger::kSHOWN);
  EXPECT_EQ(run(slot, 400), 0);
  EXPECT_EQ(cues("rival_found"), 1);
  EXPECT_LE(cues("time_aleat_light"), 1) << "only the first warning (6 s left) came before the challenger";
}

// Once the search runs out both selects go the same way: the give-up setting ends with 3;
// otherwise the not-found cue and dialog, which end with 2 when nobody comes, or with the
// banner and 0 when a challenger comes late.
TEST_F(BattleMatching, BothSearchesRunOutTheSameWay) {
  enum Ending { kGiveUp, kNobody, kLateChallenger };
  struct Case {
    bool network;
    Ending ending;
    int32_t result;
  };
  const Case cases[] = {{false, kGiveUp, 3}, {false, kNobody, 2}, {false, kLateChallenger, 0},
                        {true, kGiveUp, 3},  {true, kNobody, 2},  {true, kLateChallenger, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.network ? "network " : "in-store ") << c.ending);
    // The fixture lives through the whole loop, so cues of the row before would otherwise be added
    // to this row's counts.
    sound_.cues.clear();
    system_.Config.bMatchingSearch = c.ending == kGiveUp;
    // Needed on each pass because a late-challenger row leaves the progress at kPROGRESS_INCOMING,
    // which would end the next row's search at once.
    match_->progress = 8;
    // The two selects are unrelated pointer types to the conditional operator, so one arm is cast
    // to the base and the other converts to it.
    cSequence* seq = c.network ? static_cast<cSequence*>(new seqNetMatchingSelect(0)) : new seqVSMatchingSelect();
    // The phases are enumerators of two classes; converting both to int32_t gives the conditional
    // one type. The select must be watched for its own class's phase.
    const int32_t wait = c.network ? int32_t{seqNetMatchingSelect::kPHASE_WAIT_MODE_SELECT} : int32_t{seqVSMatchingSelect::kPHASE_WAIT_MODE_SELECT};
    const int32_t slot = seqs_->regist(seq, -1, true);
    // A give-up row never passes through the waiting phase, so it goes straight to run() and must
    // end there with 3.
    if (c.ending != kGiveUp) {
      ASSERT_TRUE(until(slot, wait, 500));
      until(slot, -2, 5);  // the not-found dialog is up
      if (c.ending == kLateChallenger) match_->progress = iMatchInterface::kPROGRESS_INCOMING;
    }
    EXPECT_EQ(run(slot, 600), c.result);
    // The not-found cue is heard even when a challenger comes late, because the dialog was already
    // up by then. Only the give-up ending skips it.
    EXPECT_EQ(cues("select_a"), c.ending == kGiveUp ? 0 : 1);
    EXPECT_EQ(cues("rival_found"), c.ending == kLateChallenger ? 1 : 0);
  }
}

TEST_F(BattleMatching, ABackgroundSelectEndsWithTheModeCodesPreset) {
  for (const uint16_t mode : {uint16_t{2}, uint16_t{3}}) {
    session_->usSubMode = mode;
    // Set back for the second mode, since the first pass leaves 8 behind and the select would then
    // not wait at all.
    match_->progress = 0;
    const int32_t slot = seqs_->regist(new seqVSMatchingSelect(), -1, true);
    until(slot, -2, 10);
    EXPECT_NE(seqs_->getSequence(slot), nullptr) << "waits while the progress is 7 or less";
    match_->progress = 8;
    // The preset result is one less than the sub mode: 2 gives 1 and 3 gives 2. 20 frames are one
    // second, far less than a search takes, so a select that searched would return 99 here.
    EXPECT_EQ(run(slot, 20), mode == 2 ? 1 : 2) << mode;
  }
}

TEST_F(BattleMatching, AnEntryNotAcceptedInTimeLeavesAndEndsWithMinusOne) {
  // 7 is the highest value that still counts as not accepted; with 8 the select would go on to the
  // search.
  match_->progress = 7;
  const int32_t slot = seqs_->regist(new seqVSMatchingSelect(), -1, true);
  ASSERT_TRUE(until(slot, seqVSMatchingSelect::kPHASE_ENTRY_ERROR, 200));
  // The first leave comes with the step into the error phase and the second by the time the select
  // has ended, so leave must bear being called twice for one entry.
  EXPECT_EQ(match_->leaves, 1);
  EXPECT_EQ(run(slot, 200), -1);
  EXPECT_EQ(match_->leaves, 2);
}

TEST_F(BattleMatching, NoRematchAllowedLeavesAtOnce) {
  session_->bRematchForbidden = true;
  match_->progress = 8;
  const int32_t slot = seqs_->regist(new seqVSMatchingSelect(), -1, true);
  // Two frames are enough. The entry is still made once although no rematch is allowed, and it is
  // taken back by one leave even though progress 8 would have let it through.
  until(slot, -2, 2);
  EXPECT_EQ(match_->entries, 1);
  EXPECT_EQ(match_->leaves, 1);
  seqs_->killSequence(slot);
  // Gives the manager one pass after the kill, so the select is dealt with while the session and
  // match still exist.
  seqs_->routine(false);
}

// The value is held between a floor, the driver class less 5, and a ceiling taken from the table.
// With class 9 the floor is 4 and the ceiling 15, so 1 becomes 4, 40 becomes 15 and 7 stays.
// Without the event flag even 1, below the floor, stays.
TEST_F(BattleMatching, AnEventSearchHoldsTheMatchingValueToTheClassTable) {
  battle_test::SettingsDB db;
  int32_t* table = db.pSetting->EventMode.VSEventMatchingClassTbl;
  for (int32_t i = 0; i < cEventModePointTable::kRow; ++i) table[i] = i;  // the ceiling is 15
  struct Case {
    uint32_t flags;
    int32_t driverClass;
    uint32_t value, want;
  };
  const Case cases[] = {
      {seqNetMatchingSelect::kFLAG_EVENT, 9, 1, 4},    // raised to 9 - 5
      {seqNetMatchingSelect::kFLAG_EVENT, 9, 40, 15},  // capped at the last entry
      {seqNetMatchingSelect::kFLAG_EVENT, 9, 7, 7},
      {0, 9, 1, 1},                                    // not an event battle: untouched
  };
  for (const Case& c : cases) {
    cPlayerData& p = session_->pPlayer->playerData;
    p.driverClass.classIndex = c.driverClass;
    p.eventProgress.ulResult[4] = c.value;
    const int32_t slot = seqs_->regist(new seqNetMatchingSelect(c.flags), -1, true);
    // A single pass is enough, so the value is corrected in the player's own record before any
    // matching can use it. That is why the case reads it back from the player data and not from
    // the select.
    seqs_->routine(false);
    EXPECT_EQ(p.eventProgress.ulResult[4], c.want) << c.flags << " " << c.value;
    seqs_->killSequence(slot);
    seqs_->routine(false);
  }
}

TEST_F(BattleMatching, NetworkPromotionNoticeThenTheMatchedEffects) {
  struct Case {
    int32_t state;
    int32_t noticeMs, matchedMs;
  };
  // States 1 and 2 put a notice of 1000 ms, 20 frames, before the effects; state 0 has none. The
  // effects take 1750 ms, 35 frames, so the whole phase lasts 55 frames with a notice and 35
  // without.
  const Case cases[] = {{1, 1000, 1750}, {2, 1000, 1750}, {0, 0, 1750}};
  for (const Case& c : cases) {
    session_->pPlayer->playerData.driverClass.state = c.state;
    session_->pPlayer->playerData.driverClass.classIndex = 5;
    match_->progress = iMatchInterface::kPROGRESS_INCOMING;
    auto* seq = new seqNetMatchingSelect(0);
    const int32_t slot = seqs_->regist(seq, -1, true);
    const bool reached = until(slot, seqNetMatchingSelect::kPHASE_SHOW_BATTLE_MODE);
    ASSERT_TRUE(reached) << c.state << " phase " << (seqs_->getSequence(slot) ? seqs_->getSequence(slot)->slPhase : -9);
    int frames = 0;
    int noticeFrames = 0;
    // The slot is looked up before seq is used, because seq may be read only while the manager
    // still holds it. The limit of 200 frames stops a select that never ends.
    while (seqs_->getSequence(slot) != nullptr && frames < 200) {
      if (seq->pNotice != nullptr && seq->slNoticeStep == 1) ++noticeFrames;
      frame(50);
      seqs_->routine(false);
      ++frames;
    }
    // The margins are two frames for the notice and three for the total. With a notice, 18 to 22
    // notice frames and 52 to 58 frames in all are accepted.
    EXPECT_NEAR(noticeFrames * 50, c.noticeMs, 100) << c.state;
    EXPECT_NEAR(frames * 50, c.noticeMs + c.matchedMs, 150) << c.state;
  }
  char text[256];
  // From class 5, state 1 names the letter of class 6 and state 2 that of class 4: the text shows
  // the class being moved to, not the present one.
  seqNetMatchingSelect::noticeText(1, 5, false, text, sizeof text);
  EXPECT_NE(std::string(text).find(cDriverClass::static_getClassLetter(6)), std::string::npos);
  seqNetMatchingSelect::noticeText(2, 5, true, text, sizeof text);
  EXPECT_NE(std::string(text).find(cDriverClass::static_getClassLetter(4)), std::string::npos);
}

}  // namespace
