// The two battle roots over the race core's fixture, their steps replaced by scripted ones that
// end at their first tick with the results a case gives: each row of a root's table shows which
// steps follow, with which arguments, and what becomes of the race, the counters and the flags.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Application.h"
#include "game/app/RivalSceneHelper.h"
#include "game/app/Sequence.h"
#include "game/battle/BattleMakers.h"
#include "game/battle/BattleSteps.h"
#include "game/battle/SeqBattleCondSelect.h"
#include "game/battle/SeqNetBattleMode.h"
#include "game/battle/SeqRivalChallengeInfo.h"
#include "game/battle/SeqVSBattleMode.h"
#include "game/playerdata/Player.h"
#include "game/sequence/seam/RaceModes.h"
#include "game/tests/app/RaceFixture.h"

namespace {

using race_test::RaceFixture;

// What a case tells the steps and what it hears back. Results are queued under a step's name and
// used up in order; the log gets one entry for each step as it is made.
struct Script {
  std::vector<std::string> log;
  std::map<std::string, std::deque<int32_t>> results;
};
// The step makers capture nothing, so they reach the running case through globals. This one points
// at the fixture's script_, which the row loops overwrite in place, so the pointer stays good from
// row to row.
Script* g_script = nullptr;
uint32_t g_mode = 0;
std::vector<int32_t> g_lostAtContinue;

// Takes the place of a real step: it runs for one tick, leaves the next queued result and ends.
// With {1, 2, 0} queued for "continue", the first three continue steps give 1, 2 and 0, and later
// ones give 0.
class ScriptedStep : public cSequence {
public:
  explicit ScriptedStep(std::string name) : name_(std::move(name)) {}
  void onTick(void*) override {
    // A name the case did not list gets an empty queue here and so the result 0. Rows need to name
    // only the steps whose answer matters.
    auto& q = g_script->results[name_];
    slResult = q.empty() ? 0 : q.front();
    if (!q.empty()) q.pop_front();
    kill();
  }

private:
  std::string name_;
};

cSequence* make(const std::string& name, const std::string& args = "") {
  // Logged when the root makes the step, not when it ticks, so the log shows the root's decisions
  // and the arguments it passed.
  g_script->log.push_back(args.empty() ? name : name + "(" + args + ")");
  return new ScriptedStep(name);
}
std::string hex(uint32_t v) {
  char text[16];
  // Lower case without a prefix: flags 0x81 appear in the expected logs as 81, and 8 with 4 as c.
  std::snprintf(text, sizeof text, "%x", v);
  return text;
}
// A single-player mode as the real ones make their race: its flags in the session's mode word.
cSequence* singlePlayer(const char* name, uint32_t flags) {
  // The low byte of the word is the mode and the flags sit above it, so flags 0x81 are stored as
  // 0x8100 plus the mode. The root can then find them there as after a real race.
  if (cGameSession* s = cGameSession::_pInstance) s->ulModeWord = flags << 8 | cGameSession::kSESSION_MODE_TIME_ATTACK;
  return make(name, hex(flags));
}

// The in-store and network makers log under the same names, so both tables read alike. What tells
// the roots apart is the arguments and the order of the steps.
battle::sBattleSteps scripted() {
  battle::sBattleSteps s;
  // Only a matching after a continue is logged with "repeat"; the first one has no argument and
  // shows as plain "match".
  s.vsMatching = [](bool repeat) { return make("match", repeat ? "repeat" : ""); };
  s.netMatching = [](uint32_t flags) { return make("match", hex(flags)); };
  s.vsCondSelect = [](int32_t mode) { return make("cond", std::to_string(mode)); };
  s.netCondSelect = [](uint32_t flags, int32_t mode) { return make("cond", hex(flags) + "," + std::to_string(mode)); };
  s.vsRace = [] { return make("race"); };
  s.netRace = [] { return make("race"); };
  s.timeAttack = [](uint32_t flags) { return singlePlayer("ta", flags); };
  s.story = [](uint32_t flags) { return singlePlayer("story", flags); };
  s.modeSelect = [](uint32_t flags) { return make("select", hex(flags)); };
  s.vsDriverClass = [] { return make("class"); };
  s.netDriverClass = [] { return make("class"); };
  s.vsResult = [] { return make("result"); };
  s.netResult = [] { return make("result"); };
  s.eventResult = [] { return make("eventResult"); };
  s.avatarSlot = [] { return make("slot"); };
  s.avatarPoint = [] { return make("points"); };
  s.vsContinue = [](int32_t kind, bool limit) { return make("continue", std::to_string(kind) + (limit ? ",limit" : "")); };
  s.netContinue = [](int32_t kind, bool limit) { return make("continue", std::to_string(kind) + (limit ? ",limit" : "")); };
  s.rivalChallengeInfo = [](uint32_t flags) { return make("rivalInfo", hex(flags)); };
  s.rivalChallengeRace = [] { return make("rivalRace"); };
  return s;
}

// Runs a real battle root whose steps are all scripted. A case sets the results, runs the root to
// its end and compares log() with the steps it expects.
class BattleMode : public RaceFixture {
protected:
  void SetUp() override {
    RaceFixture::SetUp();
    if (HasFatalFailure()) return;
    session_.initialize();
    g_script = &script_;
    steps_ = scripted();
    // The table is a fixture member, so it lasts as long as the roots that use it. A case that
    // replaces a maker in steps_ installs the table again afterwards.
    battle::setBattleSteps(&steps_);
    seqs_ = std::make_unique<cSequenceManager>();
    cSequenceManager::_pInstance = seqs_.get();
  }
  void TearDown() override {
    // The manager goes first, while the scripted table and g_script are still set, since a step
    // reaches its script through that global.
    seqs_.reset();
    cSequenceManager::_pInstance = nullptr;
    battle::setBattleSteps(nullptr);
    g_script = nullptr;
    RaceFixture::TearDown();
  }
  // The roots take a card id other than 0 for a card player and 0 for a guest; this decides on the
  // driver class, the avatar points and the name.
  void card(bool on) { session_.pPlayer->playerData.cardID = on ? 1234 : 0; }
  // Runs the root until it has ended; its result (99 if it never ended).
  int32_t run(cSequence* root, int frames = 80) {
    const int32_t slot = seqs_->regist(root, -1, true);
    int32_t result = 99;
    for (int i = 0; i < frames; ++i) {
      cSequence* s = seqs_->getSequence(slot);
      if (s == nullptr) return result;
      // Noted before the tick, because the root cannot be asked once it is gone. The steps end at
      // their first tick, so 80 passes are plenty for the longest row, which makes 15 steps.
      result = s->slResult;
      seqs_->routine(false);
    }
    return 99;
  }
  std::string log() const {
    std::string s;
    for (const std::string& n : script_.log) s += (s.empty() ? "" : " ") + n;
    return s;
  }

  Script script_;
  battle::sBattleSteps steps_;
  std::unique_ptr<cSequenceManager> seqs_;
};

// One play: who plays, the mode to fall back on, the queued results and the log they must lead to.
// Lists that are left out mean result 0 throughout.
struct Row {
  const char* name;
  bool card;
  uint16_t secondMode;
  std::map<std::string, std::deque<int32_t>> results;
  const char* steps;
};

TEST_F(BattleMode, InStoreRootRowByRow) {
  // Match results: 0 a rival, 1 time attack, 2 story, 3 mode select, -1 an entry error. After an
  // error the second mode decides, 2 for time attack, 3 for story, 0 for the mode select, and the
  // flags become 81 in place of 1. Result 5 is bit 0, the limit, with bit 2, the avatar slot; 2
  // has neither. Continue gets 1 after a battle and 0 after single play.
  const Row rows[] = {
      {"found, race, guest result, declined", false, 0, {{"continue", {0}}}, "match cond(0) race result continue(1)"},
      {"card player gets the driver class", true, 0, {{"continue", {0}}}, "match cond(0) race class result continue(1)"},
      {"win limit latched, avatar slot", false, 0, {{"result", {5}}, {"continue", {0}}},
       "match cond(0) race result slot continue(1,limit)"},
      {"network avatar bit is not the store's", false, 0, {{"result", {2}}, {"continue", {0}}},
       "match cond(0) race result continue(1)"},
      {"background time attack", false, 0, {{"match", {1}}, {"continue", {0}}}, "match ta(1) continue(0)"},
      {"background story, card player gets points", true, 0, {{"match", {2}}, {"continue", {0}}},
       "match story(1) points continue(0)"},
      {"points with an avatar slot", true, 0, {{"match", {2}}, {"points", {4}}, {"continue", {0}}},
       "match story(1) points slot continue(0)"},
      {"challenger during the time attack", false, 0, {{"match", {1, 0}}, {"ta", {-1}}, {"continue", {0}}},
       "match ta(1) cond(0) race result continue(1)"},
      {"give-up: mode select, challenger there", false, 0, {{"match", {3}}, {"select", {10}}, {"continue", {0}}},
       "match select(1) cond(10) race result continue(1)"},
      {"give-up: mode select, story", false, 0, {{"match", {3}}, {"select", {3}}, {"continue", {0}}},
       "match select(1) story(1) continue(0)"},
      {"entry error to the second mode", false, 2, {{"match", {-1}}, {"continue", {0}}}, "match ta(81) continue(0)"},
      {"entry error without a second mode", false, 0, {{"match", {-1}}, {"select", {3}}, {"continue", {0}}},
       "match select(81) story(81) continue(0)"},
      {"broken time attack interrupted does not battle again", false, 2,
       {{"match", {-1}}, {"ta", {-1}}, {"continue", {0}}}, "match ta(81) continue(0)"},
      {"broken time attack interrupted, card: avatar points", true, 2, {{"match", {-1}}, {"ta", {-1}}, {"continue", {0}}},
       "match ta(81) points continue(0)"},
      {"selection failed", false, 3, {{"cond", {2}}, {"continue", {0}}}, "match cond(0) story(81) continue(0)"},
      {"race broke", false, 2, {{"race", {-2}}, {"continue", {0}}}, "match cond(0) race ta(81) continue(0)"},
      {"a course the select refused ends the play", false, 2, {{"cond", {seqBattleCondSelect::kRESULT_COURSE_REFUSED}}},
       "match cond(0)"},
      {"continue, then a rematch", false, 0, {{"continue", {1, 2, 0}}},
       "match cond(0) race result continue(1) match(repeat) cond(0) race result continue(1) match(repeat) cond(0) "
       "race result continue(1)"},
  };
  for (const Row& r : rows) {
    // Clears both the log and the unused results, so a row that stopped early cannot feed its
    // leftovers to the next.
    script_ = Script{};
    script_.results = r.results;
    card(r.card);
    session_.ausWord[1] = r.secondMode;
    // Each row starts a fresh play; the row with two continues would otherwise leave its count to
    // whatever comes after it.
    session_.playCounter() = 0;
    EXPECT_EQ(run(new seqVSBattleMode()), 0) << r.name;
    EXPECT_EQ(log(), r.steps) << r.name;
    // However the play ended, by a decline, a broken race or a refused course, no race may remain
    // in the session.
    EXPECT_EQ(session_.pRace, nullptr) << r.name;
  }
  EXPECT_EQ(app_.ulGameMode, seqVSBattleMode::kPLAY_STATE);
}

TEST_F(BattleMode, InStoreContinueCountsThePlayAndTheRaceIsTheStoresBattle) {
  // One continue and then a decline: two battles are played, but the counter goes up by one, as it
  // counts the continue.
  script_.results = {{"continue", {1, 0}}};
  uint32_t modeWord = 0;
  steps_.vsRace = [] {
    // Read at the moment the race step is made, because that is when a real race would look at the
    // word. It passes through a global since the maker captures nothing.
    g_mode = cGameSession::_pInstance->ulModeWord;
    return make("race");
  };
  battle::setBattleSteps(&steps_);
  card(false);
  session_.playCounter() = 0;
  run(new seqVSBattleMode());
  modeWord = g_mode;
  EXPECT_EQ(session_.playCounter(), 1);
  // The low byte must name the store battle and the byte above it, the race flags, must be 0.
  EXPECT_EQ(modeWord & 0xFF, static_cast<uint32_t>(cGameSession::kSESSION_MODE_STORE_BATTLE));
  EXPECT_EQ(modeWord >> 8 & 0xFF, 0u);
}

TEST_F(BattleMode, NetworkRootRowByRow) {
  struct NetRow {
    const char* name;
    uint32_t flags;
    std::map<std::string, std::deque<int32_t>> results;
    const char* steps;
  };
  // A failed selection or a broken race goes back to matching here, where the in-store root falls
  // back on a single-player mode. Those rows queue a second match result of -1, or the root would
  // keep finding rivals. Result 3 is bit 0, the limit, with bit 1, the slot. Event flag 8 is
  // passed on: background play gets 2 without it and c, 8 with 4, with it.
  const NetRow rows[] = {
      {"nobody: root ends", 0, {{"match", {-1}}}, "match(0)"},
      {"found, race, result, declined", 0, {{"match", {0, -1}}, {"continue", {0}}},
       "match(0) cond(0,0) race class result continue(0)"},
      {"avatar slot bit 1", 0, {{"result", {3}}, {"continue", {0}}},
       "match(0) cond(0,0) race class result slot continue(0,limit)"},
      {"event: event result after the driver class", 8, {{"eventResult", {1}}, {"continue", {0}}},
       "match(8) cond(8,0) race class eventResult continue(0,limit)"},
      {"selection failed: new matching", 0, {{"cond", {1}}, {"match", {0, -1}}},
       "match(0) cond(0,0) match(0)"},
      {"race broke: new matching", 0, {{"race", {-1}}, {"match", {0, -1}}}, "match(0) cond(0,0) race match(0)"},
      {"a course the select refused ends the play, no new matching", 0,
       {{"cond", {seqBattleCondSelect::kRESULT_COURSE_REFUSED}}, {"match", {0, -1}}}, "match(0) cond(0,0)"},
      {"background time attack, then continue", 0, {{"match", {1}}, {"continue", {0}}}, "match(0) ta(2) continue(1)"},
      {"event background time attack", 8, {{"match", {1}}, {"continue", {0}}}, "match(8) ta(c) continue(2)"},
      {"story interrupted: battle with mode -1, flags reduced to 8", 8, {{"match", {2}}, {"story", {-1}}, {"continue", {0}}},
       "match(8) story(c) cond(8,-1) race class eventResult continue(0)"},
      {"mode select, challenger", 0, {{"match", {3}}, {"select", {10}}, {"continue", {0}}},
       "match(0) select(2) cond(0,10) race class result continue(0)"},
      {"mode select, time attack", 0, {{"match", {3}}, {"select", {2}}, {"continue", {0}}},
       "match(0) select(2) ta(2) continue(1)"},
  };
  for (const NetRow& r : rows) {
    script_ = Script{};
    script_.results = r.results;
    EXPECT_EQ(run(new seqNetBattleMode(r.flags)), 0) << r.name;
    EXPECT_EQ(log(), r.steps) << r.name;
    EXPECT_EQ(session_.pRace, nullptr) << r.name;
    EXPECT_EQ(session_.pMatchInterface, nullptr) << r.name << ": the interface goes with the root";
  }
  EXPECT_EQ(app_.ulGameMode, seqNetBattleMode::kPLAY_STATE);
}

TEST_F(BattleMode, NetworkContinueTwoKeepsTheLostCountersOneClearsThem) {
  // Answer 1 must reach the second continue step with the counter at 0, answer 2 with the 1 that
  // the first step left. The 0 queued after it ends the play.
  for (const int32_t answer : {1, 2}) {
    script_ = Script{};
    script_.results = {{"continue", {answer, 0}}};
    // Every race loses its opponent (it does not clear the counters itself); each continue
    // step notes the counter and then counts one lost matching.
    steps_.netRace = [] {
      // Marks every race as one that lost its opponent, so the race leaves the counters alone and
      // the continue answer is the one thing that can change them.
      cGameSession::_pInstance->bOpponentDisconnected = true;
      return make("race");
    };
    steps_.netContinue = [](int32_t kind, bool) {
      // The value is noted before it is set to 1, so the first entry shows the starting 0 and the
      // second shows what the answer made of that 1.
      g_lostAtContinue.push_back(cGameSession::_pInstance->slMatchingLostBackground);
      cGameSession::_pInstance->slMatchingLostBackground = 1;
      return make("continue", std::to_string(kind));
    };
    battle::setBattleSteps(&steps_);
    // A global outlives the pass, so the notes of the first answer must go before the second is
    // tried.
    g_lostAtContinue.clear();
    session_.slMatchingLostBackground = 0;
    run(new seqNetBattleMode(0));
    // Has to stop the test when it fails, because the next line reads the second entry.
    ASSERT_EQ(g_lostAtContinue.size(), 2u) << answer;
    EXPECT_EQ(g_lostAtContinue[1], answer == 1 ? 0 : 1) << answer;
  }
}

TEST_F(BattleMode, ARaceThatLostItsOpponentKeepsTheLostCounters) {
  script_.results = {{"continue", {0}}};
  steps_.netRace = [] {
    cGameSession::_pInstance->bOpponentDisconnected = true;
    // Set as the race begins, so it can only still be 1 at the end if the root cleared nothing
    // after the race. The declined continue adds no change of its own.
    cGameSession::_pInstance->slMatchingLostBackground = 1;
    return make("race");
  };
  battle::setBattleSteps(&steps_);
  run(new seqNetBattleMode(0));
  EXPECT_EQ(log(), "match(0) cond(0,0) race class result continue(0)");
  EXPECT_EQ(session_.slMatchingLostBackground, 1);
}

TEST_F(BattleMode, APendingRivalChallengeSkipsTheMatching) {
  // The root finds the challenge in the mode word it is started with: the rival flag above the low
  // byte and the story mode in it. Matching, selection and driver class are then all left out.
  session_.ulModeWord = seqNetBattleMode::kRACE_FLAG_RIVAL << 8 | cGameSession::kSESSION_MODE_STORY;
  script_.results = {{"continue", {0}}};
  run(new seqNetBattleMode(0));
  EXPECT_EQ(log(), "rivalInfo(0) rivalRace result continue(0)");
}

// The rival challenge's course that cannot be raced ends the play before its race.
TEST_F(BattleMode, ARivalChallengesCourseThatCannotBeRacedEndsThePlay) {
  session_.ulModeWord = seqNetBattleMode::kRACE_FLAG_RIVAL << 8 | cGameSession::kSESSION_MODE_STORY;
  // The continue result is queued but must not be used: a refused course ends the play without a
  // race, a result or an offer to continue. The root itself still ends with 0.
  script_.results = {{"rivalInfo", {seqRivalChallengeInfo::kRESULT_COURSE_REFUSED}}, {"continue", {0}}};
  EXPECT_EQ(run(new seqNetBattleMode(0)), 0);
  EXPECT_EQ(log(), "rivalInfo(0)");
  EXPECT_EQ(session_.pRace, nullptr);
}

TEST_F(BattleMode, GuestNamesBySeatAndLanguage) {
  card(false);
  for (const bool chinese : {false, true}) {
    system_.Config.bChinese = chinese;
    script_ = Script{};
    script_.results = {{"match", {-1}}, {"select", {0}}};
    // A name that is neither of the expected ones, so the check fails if the root leaves it alone.
    std::strcpy(session_.pPlayer->playerData.driverName, "SOMEONE");
    auto* root = new seqVSBattleMode();
    const int32_t slot = seqs_->regist(root, -1, true);
    // The root names the guest on its first pass. The case looks at nothing later, so it kills the
    // root instead of playing on to the end.
    seqs_->routine(false);
    // "ＲＩＶＡＬ１" and "プレイヤー１" in Shift-JIS.
    EXPECT_STREQ(session_.pPlayer->playerData.driverName, chinese ? "\x82\x71\x82\x68\x82\x75\x82\x60\x82\x6B\x82\x50"
                                                                  : "\x83\x76\x83\x8C\x83\x43\x83\x84\x81\x5B\x82\x50")
        << "an unpaired cabinet is always seat one";
    seqs_->killSequence(slot);
    seqs_->routine(false);
  }
  // The fixture's settings last for the whole case, so the language goes back before the card
  // player's turn, which must differ from the guest's only by the card.
  system_.Config.bChinese = false;
  card(true);
  std::strcpy(session_.pPlayer->playerData.driverName, "CARDHOLDER");
  const int32_t slot = seqs_->regist(new seqVSBattleMode(), -1, true);
  seqs_->routine(false);
  // A card brings its own name, and the root must not write the seat's name over it.
  EXPECT_STREQ(session_.pPlayer->playerData.driverName, "CARDHOLDER");
  seqs_->killSequence(slot);
  seqs_->routine(false);
}

// Needs no fixture: the roots are made and looked at but never registered, so no manager, session
// or step is involved, and the unique pointers free them.
TEST(BattleMakers, TheFlowMakesTheBattleRoots) {
  std::unique_ptr<cSequence> vs(race_modes::makeVSBattleMode());
  EXPECT_NE(dynamic_cast<seqVSBattleMode*>(vs.get()), nullptr);
  EXPECT_FALSE(race_modes::isStandIn(vs.get()));
  std::unique_ptr<cSequence> net(race_modes::makeNetBattleMode(race_modes::kFLAG_EVENT));
  ASSERT_NE(dynamic_cast<seqNetBattleMode*>(net.get()), nullptr);
  // The event flag has to arrive in the root unchanged, since the root hands its flags on to the
  // matching and selection steps.
  EXPECT_EQ(static_cast<seqNetBattleMode*>(net.get())->ulModeFlags, race_modes::kFLAG_EVENT);
  // Installing null takes away a replacement set by a test but must leave the battle roots' makers
  // in place, so the next call still gives a real root.
  race_modes::install(nullptr);
  std::unique_ptr<cSequence> again(race_modes::makeVSBattleMode());
  EXPECT_NE(dynamic_cast<seqVSBattleMode*>(again.get()), nullptr) << "restoring keeps the program's makers";
  // makeName fills strName by itself, so a root on the stack that never runs is enough to check
  // the names.
  seqVSBattleMode a;
  a.makeName();
  EXPECT_STREQ(a.strName, "VSBattleMode");
  seqNetBattleMode b(0);
  b.makeName();
  EXPECT_STREQ(b.strName, "NetBattleMode");
}

}  // namespace
