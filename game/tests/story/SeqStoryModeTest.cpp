// The story root over the race core's fixture with its children replaced by scripted steps:
// each case gives the children's results (and what the race and the after-race talk leave
// behind: the end reason, the won flag, a newly conquered course) and shows which steps run in
// which order, the root's result and the story progress it writes.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/RivalBattleStatus.h"
#include "game/app/RivalSceneHelper.h"
#include "game/app/Sequence.h"
#include "game/playerdata/Player.h"
#include "game/sequence/seam/RaceModes.h"
#include "game/story/SeqStoryLoadResource.h"
#include "game/story/SeqStoryMode.h"
#include "game/story/StoryMaker.h"
#include "game/story/StoryProgress.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/fakes/StoryFakes.h"

namespace {

using race_test::RaceFixture;

// What the scripted children give and what they saw.
struct Script {
  // Names go in when a step is made, not when it ticks, so a step that is built but never run
  // would still show here.
  std::vector<std::string> log;
  // Queues are keyed by step name and used up from the front, so a step made twice takes its next
  // result the second time. An exhausted or absent queue gives 0: a case lists just the results
  // that matter to it.
  std::map<std::string, std::deque<int32_t>> results;
  std::deque<cRace::ABORT_REASON> raceEnds;  // the end reason each race leaves
  std::deque<bool> won;                      // the after-race talk's won flag
  std::deque<int32_t> conquered;             // the newly conquered course after each race
  std::vector<int32_t> retriesAtRace;        // the retry counter when each race starts
  bool* loadingShownAtRace = nullptr;
};
// The makers in kScripted are lambdas without captures and cannot carry a script of their own, so
// they and the steps reach the running case's script through this pointer. SetUp points it at the
// fixture's script_, and TearDown clears it.
Script* g_script = nullptr;

cGameSession* session() { return cGameSession::_pInstance; }

// The queue is taken by reference because the value is consumed. With {1, 6}, the first call gives
// 1, the second 6 and later calls the fallback.
template <class T>
T pop(std::deque<T>& q, T fallback) {
  if (q.empty()) return fallback;
  T v = q.front();
  q.pop_front();
  return v;
}

// A step that does its whole work in its first tick: it leaves the side effects its real
// counterpart would leave, sets its result and kills itself.
class ScriptedStep : public cSequence {
public:
  explicit ScriptedStep(std::string name) : name_(std::move(name)) {}
  void onTick(void*) override {
    cGameSession* s = session();
    if (name_ == "race" && s != nullptr && s->pRace != nullptr) {
      // With nothing scripted a race ends at the goal and conquers no course (-1), so most cases
      // need not mention either.
      s->pRace->slAbortReason = pop(g_script->raceEnds, cRace::kABORT_REASON_GOAL);
      if (cRivalBattleStatus* st = story::battleStatus()) st->slNewlyConquered = pop(g_script->conquered, -1);
    }
    // Just the after-race talk, situation 2, hands over the won flag. The opening talk0 and the
    // parting talk4 leave it alone, so the won queue has one entry per finished race and not one
    // per talk.
    if (name_ == "talk2" && s != nullptr && s->pRivalSceneHelper != nullptr) {
      s->pRivalSceneHelper->update(false, pop(g_script->won, false));
    }
    // The result has to be in place before the kill, since the story root chooses its next step
    // from it.
    slResult = pop(g_script->results[name_], 0);
    kill();
  }

private:
  std::string name_;
};

cSequence* make(const std::string& name) {
  g_script->log.push_back(name);
  return new ScriptedStep(name);
}

// The entries are matched to the fields of sChildMakers by position, so their order must follow
// that struct. The digits added to a name come from the maker's arguments: talk4 is situation 4,
// continue2 is mode 2, area0 is course 0. The star marks a select made as a re-entry.
const seqStoryMode::sChildMakers kScripted{
    [](bool reEntry) { return make(reEntry ? "select*" : "select"); },
    [](int32_t key) {
      cSequence* s = make("load");
      // make has just pushed "load", so back() is this step's own entry. It becomes "load:0" or
      // "load:2", which shows the rival the root chose.
      g_script->log.back() += ":" + std::to_string(story::keyIndex(key));
      return s;
    },
    [](int32_t, int32_t situation) { return make("talk" + std::to_string(situation)); },
    [] {
      // The counter is sampled as the race is made, before the scripted race or anything after it
      // can change it.
      g_script->retriesAtRace.push_back(session()->retryCounter());
      return make("race");
    },
    [] { return make("result"); },
    [](int32_t course, uint32_t) { return make("area" + std::to_string(course)); },
    [](int32_t mode) { return make("continue" + std::to_string(mode)); },
    [] { return make("ending"); },
    [](const cSequence*) { return -1; },
};

class StoryMode : public RaceFixture {
protected:
  void SetUp() override {
    RaceFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone. Without this check the
    // code below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    session_.initialize();
    world_ = std::make_unique<story_fakes::StoryWorld>();
    // The order of adding matters to the expected logs: Rookie's record comes out as load:0 and
    // the final rival's as load:2.
    rookie_ = &world_->rivals.add(story::kFirstRivalKey, 0);
    drifter_ = &world_->rivals.add("Drifter", 0);
    ace_ = &world_->rivals.add(story::kFinalRivalKey, 1);
    g_script = &script_;
    seqStoryMode::setChildMakers(&kScripted);
    seqs_ = std::make_unique<cSequenceManager>();
    cSequenceManager::_pInstance = seqs_.get();
  }
  void TearDown() override {
    // A run that hit its frame limit leaves the story root in the manager. The manager is
    // therefore destroyed first, while the child makers, the script and the rival world are still
    // in place.
    seqs_.reset();
    cSequenceManager::_pInstance = nullptr;
    seqStoryMode::setChildMakers(nullptr);
    g_script = nullptr;
    world_.reset();
    RaceFixture::TearDown();
  }
  int32_t key(const cRivalData* r) const { return static_cast<int32_t>(r->ulRivalID); }
  cPlayerData& player() { return session_.pPlayer->playerData; }
  // Runs the story with those flags until it ends; its result (99 if it never ended).
  int32_t run(uint32_t flags, int frames = 80) {
    // The root is looked up by slot in each frame because the manager drops it once it has ended,
    // so a kept pointer would dangle. The result is copied before routine() for the same reason:
    // when the lookup gives null, the last copy is the answer.
    const int32_t slot = seqs_->regist(new seqStoryMode(flags), -1, true);
    int32_t last = 99;
    for (int i = 0; i < frames; ++i) {
      cSequence* s = seqs_->getSequence(slot);
      if (s == nullptr) return last;
      last = s->slResult;
      seqs_->routine(false);
    }
    return 99;
  }
  std::string log() const {
    std::string s;
    for (const std::string& n : script_.log) s += (s.empty() ? "" : " ") + n;
    return s;
  }

  std::unique_ptr<story_fakes::StoryWorld> world_;
  cRivalData* rookie_ = nullptr;
  cRivalData* drifter_ = nullptr;
  cRivalData* ace_ = nullptr;
  Script script_;
  std::unique_ptr<cSequenceManager> seqs_;
};

TEST_F(StoryMode, StepsByChildResults) {
  struct Case {
    const char* name;
    uint32_t flags;
    std::map<std::string, std::deque<int32_t>> results;
    std::deque<bool> won;
    std::deque<int32_t> conquered;
    const char* steps;
    int32_t result;
  };
  const int32_t rk = key(rookie_);
  // Traced for the first row: the select gives Rookie's key, the race is lost, and continue1 gives
  // 1, which goes straight to another race. The second loss asks continue1 again, and 6 ends the
  // story with 0. The mode asked follows the outcome: 1 after a loss, 2 after a win, 3 after a
  // conquest, 4 after a completed round. The celebration's result picks between the last two (0 or
  // 2) and the final rival's race (1).
  const Case cases[] = {
      {"lost, rematch without loading or talk, then end",
       0,
       {{"select", {rk}}, {"continue1", {1, 6}}},
       {false, false},
       {},
       "select load:0 talk0 race result talk2 continue1 race result talk2 continue1",
       0},
      {"won, no course conquered, end",
       0,
       {{"select", {rk}}, {"continue2", {6}}},
       {true},
       {},
       "select load:0 talk0 race result talk2 continue2",
       0},
      {"won and conquered: the celebration, then the continue of a conquest",
       0,
       {{"select", {rk}}, {"area0", {0}}, {"continue3", {6}}},
       {true},
       {0},
       "select load:0 talk0 race result talk2 area0 continue3",
       0},
      {"every course conquered in the first round: the final rival's race is built",
       0,
       {{"select", {rk}}, {"area0", {1}}, {"talk0", {0}}},
       {true, true},
       {0},
       "select load:0 talk0 race result talk2 area0 load:2 talk0 race result talk2 ending",
       1},
      {"a completed round asks with the round's query",
       0,
       {{"select", {rk}}, {"area0", {2}}, {"continue4", {6}}},
       {true},
       {0},
       "select load:0 talk0 race result talk2 area0 continue4",
       0},
      {"next rival: a new race, the talk's result not examined",
       0,
       {{"select", {rk}}, {"continue2", {4, 6}}, {"talk0", {0, -1}}},
       {true, true},
       {},
       "select load:0 talk0 race result talk2 continue2 load:0 talk0 race result talk2 continue2",
       0},
      {"another course: back to the rival select",
       0,
       {{"select", {rk}}, {"select*", {-1}}, {"continue2", {5}}},
       {true},
       {},
       "select load:0 talk0 race result talk2 continue2 select*",
       -1},
      {"leaving after a loss: the parting talk, then the rival select",
       0,
       {{"select", {rk}}, {"select*", {-1}}, {"continue1", {2}}},
       {false},
       {},
       "select load:0 talk0 race result talk2 continue1 talk4 select*",
       -1},
      {"closing time after a loss: the parting talk ends the story",
       0,
       {{"select", {rk}}, {"continue1", {-1}}},
       {false},
       {},
       "select load:0 talk0 race result talk2 continue1 talk4",
       0},
      {"from a battle: the story ends after the talk",
       1,
       {{"select", {rk}}},
       {true},
       {},
       "select load:0 talk0 race result talk2",
       0},
      {"from a battle with a conquest: the celebration, then the end",
       2,
       {{"select", {rk}}, {"area0", {2}}},
       {true},
       {0},
       "select load:0 talk0 race result talk2 area0",
       0},
      {"challenger in the select", 0, {{"select", {-1}}}, {}, {}, "select", -1},
      {"challenger in the loading", 0, {{"select", {rk}}, {"load", {-1}}}, {}, {}, "select load:0", -1},
      {"a course the loading refused ends the story", 0,
       {{"select", {rk}}, {"load", {seqStoryLoadResource::kRESULT_COURSE_REFUSED}}}, {}, {}, "select load:0", -1},
      {"challenger in the talk", 0, {{"select", {rk}}, {"talk0", {-1}}}, {}, {}, "select load:0 talk0", -1},
      {"challenger in the race", 0, {{"select", {rk}}, {"race", {-1}}}, {}, {}, "select load:0 talk0 race", -1},
      {"a key the rival table lacks ends the story", 0, {{"select", {static_cast<int32_t>(0xFF000007u)}}}, {}, {}, "select",
       0},
  };
  for (const Case& c : cases) {
    // A fresh script also empties the log and drops results the previous case did not use up,
    // which would otherwise feed this one.
    script_ = Script{};
    script_.results = c.results;
    script_.won = c.won;
    script_.conquered = c.conquered;
    // The row that reaches the final rival completes the round, so the count is put back for the
    // rows after it.
    player().storyRounds = 0;
    EXPECT_EQ(run(c.flags), c.result) << c.name;
    EXPECT_EQ(log(), c.steps) << c.name;
    EXPECT_EQ(session_.pRace, nullptr) << c.name << ": the race goes with the mode";
  }
}

TEST_F(StoryMode, TheFinalRivalCompletesTheFirstRoundOnly) {
  struct Case {
    const char* name;
    int16_t roundsBefore;
    cRace::ABORT_REASON end;
    const char* steps;
    int32_t result;
    int16_t roundsAfter;
    bool cleared;
  };
  const Case cases[] = {
      {"first round, at the goal: the ending", 0, cRace::kABORT_REASON_GOAL, "select load:2 talk0 race result talk2 ending", 1, 1,
       true},
      {"first round, time-up: the story ends", 0, cRace::kABORT_REASON_TIME_UP, "select load:2 talk0 race result talk2", 0, 1,
       true},
      {"a negative round count reads as the first", -5, cRace::kABORT_REASON_GOAL, "select load:2 talk0 race result talk2 ending",
       1, 1, true},
      {"a later round keeps its rounds", 3, cRace::kABORT_REASON_GOAL, "select load:2 talk0 race result talk2 ending", 1, 3, false},
  };
  for (const Case& c : cases) {
    script_ = Script{};
    script_.results = {{"select", {key(ace_)}}};
    script_.raceEnds = {c.end};
    // The won flag is false in all rows, yet the round is completed even so: what separates the
    // ending from a plain end here is the race's end reason.
    script_.won = {false};
    player().storyRounds = c.roundsBefore;
    session_.ulAwardWord = 0;
    session_.pGameConfig->ucData[1] = 0x05;
    // The status and the mask start at nonzero values so that a clear can be told from a value
    // that was zero all along.
    player().rivalStatus.aulStatus[0] = 0x22;
    player().rivalStatus.ulConqueredMask = 0x1;
    EXPECT_EQ(run(0), c.result) << c.name;
    EXPECT_EQ(log(), c.steps) << c.name;
    EXPECT_EQ(player().storyRounds, c.roundsAfter) << c.name;
    EXPECT_EQ(player().rivalStatus.aulStatus[0] == 0 && player().rivalStatus.ulConqueredMask == 0, c.cleared) << c.name;
    // The masked word is compared with 1, so this also holds the award flag to the lowest bit.
    EXPECT_EQ(session_.ulAwardWord & story::kAWARD_FIRST_CLEAR, c.cleared ? 1u : 0u) << c.name;
    // 0x05 becomes 0x15: the upper four bits take the one completed round and the lower four keep
    // their 5.
    EXPECT_EQ(session_.pGameConfig->ucData[1], c.cleared ? 0x15 : 0x05) << c.name << ": the rounds shown, the low bits kept";
  }
}

TEST_F(StoryMode, RetryCounterAndChallengeCounter) {
  const int32_t rk = key(rookie_);
  // Two rematches, then another course: the retry counter goes on into the next rival's race.
  script_.results = {{"select", {rk}}, {"select*", {rk}}, {"continue1", {1, 1}}, {"continue2", {5, 6}}};
  // Four races: two losses each answered with a rematch, then a win answered with another course,
  // then a win that ends the story. The counter therefore reads 0, 1, 2 and still 2 after the new
  // select.
  script_.won = {false, false, true, true};
  player().rivalChallengeCtr = 97;
  // A leftover value, so that the 0 expected at the first race shows that the story clears the
  // counter when it begins.
  session_.retryCounter() = 9;
  EXPECT_EQ(run(0, 200), 0);
  EXPECT_EQ(script_.retriesAtRace, (std::vector<int32_t>{0, 1, 2, 2})) << log();
  EXPECT_EQ(player().rivalChallengeCtr, 99) << "stops at 99";
  // The next rival and leaving after a loss clear it.
  for (const auto& [choice, mode] : {std::pair{4, std::string("continue2")}, std::pair{2, std::string("continue1")}}) {
    script_ = Script{};
    script_.results = {{"select", {rk}}, {"select*", {-1}}, {"continue1", {1}}, {mode, {choice, 6}}};
    script_.won = mode == "continue2" ? std::deque<bool>{false, true, true} : std::deque<bool>{false, false};
    // When mode is "continue1" the list above holds that key twice, and a map keeps the first
    // entry, {1}. The full queue has to be assigned here, or the second loss would get 0 instead
    // of 2.
    if (mode == "continue1") script_.results["continue1"] = {1, 2};
    run(0, 200);
    // Fatal, because the next line indexes the second race.
    ASSERT_GE(script_.retriesAtRace.size(), 2u) << log();
    EXPECT_EQ(script_.retriesAtRace[1], 1) << log();
    EXPECT_EQ(session_.retryCounter(), 0) << choice << ": " << log();
  }
}

// A rival table numbers its rivals by its listing's keys, not by their places: a table
// numbered from 1 (a rival's number one above its place), and one that skips numbers. Whatever
// rival the select hands over, the root builds that rival's race, and the next rival of a
// continue is found the same way.
TEST_F(StoryMode, RivalKeysAreFoundByTheRivalsNumberNotItsPlace) {
  // The second set is out of order as well as gapped, so neither the place nor a sorted position
  // could stand in for the number.
  const std::vector<std::vector<uint32_t>> numberings = {{1, 2, 4}, {10, 3, 250}};
  for (const std::vector<uint32_t>& numbers : numberings) {
    cRivalData* records[] = {rookie_, drifter_, ace_};
    // The rival's number is the low byte of its ID. The upper bits stay, so a key keeps everything
    // except the number.
    for (size_t i = 0; i < 3; ++i) records[i]->ulRivalID = (records[i]->ulRivalID & ~0xFFu) | numbers[i];
    for (size_t i = 0; i < 3; ++i) {
      const cRivalData* r = records[i];
      ASSERT_EQ(story::rivalOfKey(key(r)), r) << r->szRivalName;
      script_ = Script{};
      script_.results = {{"select", {key(r)}}, {"continue1", {6}}, {"continue2", {6}}};
      script_.won = {false};
      // With a round already completed, meeting the final rival does not count as the first clear,
      // which would wipe the battle status.
      player().storyRounds = 1;
      run(0);
      // rfind with position 0 tests for a prefix. What follows the race depends on the rival, so
      // just the part up to the race is compared.
      EXPECT_EQ(log().rfind("select load:" + std::to_string(numbers[i]) + " talk0 race", 0), 0u)
          << r->szRivalName << ": " << log();
    }
    // The continue's next rival (written to the session as a key) is built, not dropped.
    script_ = Script{};
    script_.results = {{"select", {key(rookie_)}}, {"continue2", {4, 6}}};
    script_.won = {true, true};
    script_.conquered = {-1, -1};
    player().storyRounds = 1;
    run(0, 120);
    EXPECT_NE(log().find("continue2 load:"), std::string::npos) << log();
  }
  // The table still has the second numbering here, 10, 3 and 250, so 7 belongs to no rival.
  EXPECT_EQ(story::rivalOfNumber(7), nullptr);
  EXPECT_EQ(story::rivalOfKey(-1), nullptr);
}

TEST_F(StoryMode, TheMakerIsInstalledAndNamesItsSequences) {
  // The root is never registered or ticked, so it makes no children. The unique_ptr owns it, and
  // root below is just a typed view of the same object.
  std::unique_ptr<cSequence> made(race_modes::makeStoryMode(1));
  auto* root = dynamic_cast<seqStoryMode*>(made.get());
  ASSERT_NE(root, nullptr) << "the flow's table gives the story root, not the stand-in";
  EXPECT_EQ(root->ulFlags, 1u);
  EXPECT_TRUE(root->isFromBattle());
  root->makeName();
  EXPECT_STREQ(root->strName, "StoryMode");
  EXPECT_FALSE(race_modes::isStandIn(made.get()));
}

}  // namespace
