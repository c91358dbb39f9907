// The time-attack mode root over the race core's fixture: its children replaced by scripted
// steps that end at their first tick with the results a case gives, so that each case shows
// which steps run in which order, whether the race is kept, recreated or destroyed, and the
// mode's own result. The rerun's model loop runs on car models that need several build steps.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Application.h"
#include "game/app/Sequence.h"
#include "game/screens2d/VostBGMSelect.h"
#include "game/tests/app/RaceFixture.h"
#include "game/timeattack/SeqTACondSelect.h"
#include "game/timeattack/SeqTAEventPrepare.h"
#include "game/timeattack/SeqTimeAttackMode.h"
#include "game/timeattack/TimeAttackMaker.h"

namespace {

using race_test::RaceFixture;

// What the scripted children did: their names in order of creation ("select*" marks a
// re-entered select) and the results they still have to give, per name.
struct RaceStep {
  // The race's restart count at the moment the race step is made: 0 for a fresh race, 1 after one
  // rerun.
  int32_t restarts;
  uint32_t modeWord;
};
// The race maker records into raceSteps only when a test sets it; left null, nothing is recorded.
struct Script {
  std::vector<std::string> log;
  std::vector<RaceStep>* raceSteps = nullptr;
  std::map<std::string, std::deque<int32_t>> results;
};
// The makers capture nothing, so they and the steps reach the running test's script through this
// pointer. It is null outside a test, and a step made or ticked then would dereference null.
Script* g_script = nullptr;

class ScriptedStep : public cSequence {
public:
  explicit ScriptedStep(std::string name) : name_(std::move(name)) {}
  void onTick(void*) override {
    // Indexing creates an empty queue for a name the case left out, so an unscripted step ends
    // with 0. With {2, 0} for "continue" the first such step ends with 2, the second with 0, and
    // later ones with 0 as well.
    auto& q = g_script->results[name_];
    slResult = q.empty() ? 0 : q.front();
    if (!q.empty()) q.pop_front();
    kill();
  }

private:
  std::string name_;
};

// The name is logged at creation, not at the first tick, so a step that is made but never ticked
// would still show in the log.
cSequence* make(const char* name) {
  g_script->log.emplace_back(name);
  return new ScriptedStep(name);
}

const seqTimeAttackMode::sChildMakers kScripted{
    [](bool reEntry) {
      cSequence* s = make("select");
      // make() has just appended "select", so the last entry is this step's own and becomes
      // "select*".
      if (reEntry) g_script->log.back() += "*";
      return s;
    },
    [] { return make("prepare"); },
    [] {
      // Sampled while the mode is making the race step, so the record shows the race as that step
      // will find it, with any reset or recreation already done.
      const cGameSession* s = cGameSession::_pInstance;
      if (g_script->raceSteps != nullptr && s != nullptr && s->pRace != nullptr) {
        g_script->raceSteps->push_back({s->pRace->slRestartCount, s->ulModeWord});
      }
      return make("race");
    },
    [] { return make("result"); },
    [] { return make("eventResult"); },
    [] { return make("continue"); },
};

class TimeAttackMode : public RaceFixture {
protected:
  void SetUp() override {
    RaceFixture::SetUp();
    // A failed ASSERT in the base set-up returns only from that function, so it has to be tested
    // here before the session is used.
    if (HasFatalFailure()) return;
    session_.initialize();
    g_script = &script_;
    seqTimeAttackMode::setChildMakers(&kScripted);
    seqs_ = std::make_unique<cSequenceManager>();
    cSequenceManager::_pInstance = seqs_.get();
  }
  void TearDown() override {
    // The manager goes first, while the makers and the script that its sequences use are still in
    // place.
    seqs_.reset();
    seqTimeAttackMode::setChildMakers(nullptr);
    g_script = nullptr;
    RaceFixture::TearDown();
  }
  // Runs the mode with those flags until it has ended; its result (99 if it never ended).
  int32_t run(uint32_t flags, int frames = 60) {
    auto* mode = new seqTimeAttackMode(flags);
    const int32_t slot = seqs_->regist(mode, -1, true);
    for (int i = 0; i < frames; ++i) {
      cSequence* s = seqs_->getSequence(slot);
      // An empty slot means the mode has ended. Its result was copied on the previous pass, before
      // routine() ran, because the sequence may no longer exist after that call. The mode must
      // therefore hold its final result before the routine() call that removes it.
      if (s == nullptr) return lastResult_;
      lastResult_ = s->slResult;
      if (session_.pRace != nullptr) races_.push_back(session_.pRace);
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
  std::unique_ptr<cSequenceManager> seqs_;
  std::vector<cRace*> races_;
  std::vector<RaceStep> raceSteps_;
  int32_t lastResult_ = 99;
};

TEST_F(TimeAttackMode, StepsByFlagsAndContinueResults) {
  struct Case {
    const char* name;
    uint32_t flags;
    std::map<std::string, std::deque<int32_t>> results;
    const char* steps;
    int32_t result;
  };
  // From "continue", 2 goes back through a re-entered select, 1 goes straight to another race, and
  // 0, 3 and -1 all end the mode with 0. A -1 from the select or the race ends it at once with -1,
  // and so does a refused course, whose own code is not passed on. Flags 8 replace the select and
  // result steps with prepare and eventResult, but 12, which adds bit 4, takes the plain steps and
  // has no continue.
  const Case cases[] = {
      {"game root, continue declined", 0, {{"continue", {0}}}, "select race result continue", 0},
      {"event", 8, {{"continue", {0}}}, "prepare race eventResult continue", 0},
      {"event's network battle runs plain and ends after the result", 12, {}, "select race result", 0},
      {"from the in-store battle", 1, {}, "select race result", 0},
      {"after a broken battle", 129, {}, "select race result", 0},
      {"new course, then end", 0, {{"continue", {2, 0}}}, "select race result continue select* race result continue", 0},
      {"rerun, then end", 0, {{"continue", {1, 0}}}, "select race result continue race result continue", 0},
      {"event rerun", 8, {{"continue", {1, 0}}}, "prepare race eventResult continue race eventResult continue", 0},
      {"event that cannot continue", 8, {{"continue", {3}}}, "prepare race eventResult continue", 0},
      {"closing time", 0, {{"continue", {-1}}}, "select race result continue", 0},
      {"challenger in the select", 1, {{"select", {-1}}}, "select", -1},
      {"challenger in the race", 1, {{"race", {-1}}}, "select race", -1},
      {"a course the select refused", 0, {{"select", {seqTACondSelect::kRESULT_COURSE_REFUSED}}}, "select", -1},
      {"a course the event preparation refused", 8, {{"prepare", {seqTAEventPrepare::kRESULT_COURSE_REFUSED}}}, "prepare",
       -1},
  };
  for (const Case& c : cases) {
    // Assigned in place, so g_script stays valid while the log and leftover results of the
    // previous case are dropped.
    script_ = Script{};
    script_.results = c.results;
    EXPECT_EQ(run(c.flags), c.result) << c.name;
    EXPECT_EQ(log(), c.steps) << c.name;
    EXPECT_EQ(session_.pRace, nullptr) << c.name << ": the race goes with the mode";
  }
}

TEST_F(TimeAttackMode, TheRaceCarriesTheFlagsARerunKeepsItANewCourseRecreatesIt) {
  struct Case {
    uint32_t flags;
    int32_t continueResult;
    std::vector<int32_t> restarts;  // the race's reset count at each race step
  };
  // A rerun (1) resets the same race, so its count goes 0, 1. A new course (2) builds another
  // race, whose count starts at 0 again. The event rerun behaves like the plain one.
  const Case cases[] = {{0, 1, {0, 1}}, {0, 2, {0, 0}}, {8, 1, {0, 1}}};
  for (const Case& c : cases) {
    script_ = Script{};
    script_.raceSteps = &raceSteps_;
    // The trailing 0 ends the mode at the second continue, which gives exactly two race steps.
    script_.results["continue"] = {c.continueResult, 0};
    raceSteps_.clear();
    run(c.flags);
    ASSERT_EQ(raceSteps_.size(), c.restarts.size()) << c.continueResult;
    for (size_t i = 0; i < raceSteps_.size(); ++i) {
      EXPECT_EQ(raceSteps_[i].restarts, c.restarts[i]) << c.continueResult << " step " << i;
      // The flags sit above the low byte of the mode word: flags 8 contribute 0x800, combined with
      // the time-attack mode value.
      EXPECT_EQ(raceSteps_[i].modeWord, (c.flags << 8) | cGameSession::kSESSION_MODE_TIME_ATTACK);
    }
  }
  EXPECT_EQ(app_.ulGameMode, seqTimeAttackMode::kPLAY_STATE);
}

// A car model that needs `steps` build steps before it is complete, and has waiting commands
// for one step more.
class SlowModel : public race_fakes::FakeCarModel {
public:
  explicit SlowModel(int steps) : left(steps) {
    completed = false;
    unprocessed = 1;
  }
  void update(const cCarState* state, bool snap) override {
    race_fakes::FakeCarModel::update(state, snap);
    // Completion and the waiting command take separate steps. With 3 steps, left goes 2, 1, 0 and
    // the third update completes the model; the fourth finds left already 0 and clears
    // unprocessed.
    if (left > 0 && --left == 0) completed = true;
    else if (left == 0) unprocessed = 0;
  }
  int left;
};

TEST_F(TimeAttackMode, TheRerunBuildsEveryModelInOneCall) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, race_test::straightCourse(), {&player_, &second_});
  SlowModel a(3), b(1);
  iCarModel* keptA = race.getActor(0)->pCarModel;
  iCarModel* keptB = race.getActor(1)->pCarModel;
  race.getActor(0)->pCarModel = &a;
  race.getActor(1)->pCarModel = &b;
  seqTimeAttackMode::buildCarModels(&race);
  EXPECT_TRUE(a.completed && a.unprocessed == 0);
  EXPECT_TRUE(b.completed && b.unprocessed == 0);
  EXPECT_EQ(a.updates, 4) << "three steps to load, one for the waiting command";
  // Model b is finished after two updates while a still needs two more, so a finished model must
  // not be stepped along with the others.
  EXPECT_EQ(b.updates, 2);
  // Complete models get no further step.
  seqTimeAttackMode::buildCarModels(&race);
  EXPECT_EQ(a.updates, 4);
  race.getActor(0)->pCarModel = keptA;
  race.getActor(1)->pCarModel = keptB;
}

TEST_F(TimeAttackMode, TheRandomMusicIsAPieceOfTheList) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, race_test::straightCourse(), {&player_});
  race.slBGMIndex = cRace::kMusicDefault;
  // A fixed seed makes the draw repeatable with a given C library; one draw is tested, not the
  // whole range.
  std::srand(7);
  seqTimeAttackMode::drawRandomMusic(&race);
  bool listed = false;
  // The table ends at the row with a null title, and listed stays true once a row has matched.
  for (int i = 0; s_aBGMTable[i].pszTitle != nullptr; ++i) listed = listed || s_aBGMTable[i].slId == race.slBGMIndex;
  EXPECT_TRUE(listed) << race.slBGMIndex;
  EXPECT_NE(race.slBGMIndex, -1) << "a random draw never takes the no-music row";
}

TEST(TimeAttackModeName, NameAndFlagTests) {
  std::unique_ptr<cSequence> made(timeattack::makeTimeAttackMode(8));
  // Fatal on failure, because the static_cast below relies on the type checked here.
  ASSERT_NE(dynamic_cast<seqTimeAttackMode*>(made.get()), nullptr);
  EXPECT_EQ(static_cast<seqTimeAttackMode*>(made.get())->ulFlags, 8u);
  seqTimeAttackMode m;
  m.makeName();
  EXPECT_STREQ(m.strName, "TimeAttackMode");
  struct Case {
    uint32_t flags;
    bool event, battle;
  };
  // The expected values follow the bits: event needs 8 set and 4 clear, and battle needs one of 1,
  // 2 or 4. So 12 is battle alone, 9 is both, and 0x80 changes neither: 129 reads like 1, and 0x88
  // like 8.
  const Case cases[] = {{0, false, false}, {8, true, false}, {12, false, true}, {1, false, true},
                        {2, false, true},  {9, true, true},  {129, false, true}, {0x88, true, false}};
  for (const Case& c : cases) {
    m.ulFlags = c.flags;
    EXPECT_EQ(m.isEventTimeAttack(), c.event) << c.flags;
    EXPECT_EQ(m.isFromBattle(), c.battle) << c.flags;
  }
}

}  // namespace
