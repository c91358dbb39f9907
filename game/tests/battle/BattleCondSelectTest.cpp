// The battle's condition select against a scripted peer, over the race core's fixture without
// the 2D layer: the peer's selection messages go into the select's watcher as the UDP client
// delivers them, the match interface's progress is set by the case, the buttons and the brake
// are written into the input, the game clock moves 20 ms a frame. Shown: the random pick after
// the 20 s course time, both brakes held turning the boost off, the network send cadence, the
// in-store silence limit, the missing rival information, the state-3 messages the waiting side
// ignores, the lists' contents, and a course that cannot be raced refused once loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <string>

#include "game/app/Sequence.h"
#include "game/battle/SelectionMessage.h"
#include "game/battle/SeqNetCondSelect.h"
#include "game/battle/SeqVSCondSelect.h"
#include "game/network/MatchInterface.h"
#include "game/network/UDPWatcher.h"
#include "game/playerdata/CourseDB.h"
#include "files/FileManager.h"
#include "game/app/EventManager.h"
#include "game/camera/CourseCodeNames.h"
#include "game/course/Course.h"
#include "game/course/CourseSelectModel.h"
#include "game/screens2d/VostCourseInfo.h"
#include "game/screens2d/VostCourseModel.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostSelectionWord.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/race_screens/RaceScreensFixture.h"
#include "game/timeattack/CourseRefusal.h"

namespace {

using race_test::RaceFixture;

class ScriptedMatch : public cMatchInterface {
public:
  int32_t initialize() override { return 0; }
  void cleanup() override {}
  int32_t entry() override { return 0; }
  void leave() override { ++leaves; }
  bool requestOpponentInfo() override { return true; }
  int32_t getProgress() const override { return progress; }
  int32_t getResult() const override { return result; }
  void sendCourseSelectReady() override {
    ++ready;
    progress = kPROGRESS_COURSE;
  }
  bool isCourseDecided() const override { return decided; }
  void sendCourseNumber(int32_t course, bool boost) override {
    sentCourse = course;
    sentBoost = boost;
    decided = true;
    progress = kPROGRESS_COURSE_DECIDED;
  }
  int32_t getCourseNumber() const override { return sentCourse; }
  bool isBoostEnable() const override { return sentBoost; }
  void sendRaceStartReady() override {}
  int32_t getStartTime() const override { return -1; }

  int32_t progress = kPROGRESS_SYNC;
  int32_t result = kRESULT_NONE;
  bool decided = false;
  int32_t sentCourse = kNO_COURSE;
  bool sentBoost = true;
  int leaves = 0, ready = 0;
};

// Three race courses in display order, keyed by the first code names, all with a day-dry model
// and every field allowed.
class Courses : public cCourseDB {
public:
  Courses() {
    slCourseCount = 3;
    pCourses = std::make_unique<cCourseData[]>(3);
    pDisplayOrder = std::make_unique<int32_t[]>(3);
    for (int32_t i = 0; i < 3; ++i) {
      cCourseData& c = pCourses[i];
      c.slNumber = i;
      c.slCourseType = 2;
      std::snprintf(c.szName, sizeof c.szName, "course%d", i);
      std::strcpy(c.szIdentifier, course_names::kCodeName[i]);
      std::strcpy(c.szDirName[0], "FWD");
      std::strcpy(c.szDirName[1], "REV");
      c.ulFlags = 0x3F;
      std::strcpy(c.szEnvironment[cCourseData::kDAY_DRY][0], "model.pss");
      pDisplayOrder[i] = i;
    }
    publish();
  }
  ~Courses() override { unpublish(); }
};

std::deque<int> g_draws;
int scripted() {
  const int v = g_draws.empty() ? 0 : g_draws.front();
  if (!g_draws.empty()) g_draws.pop_front();
  return v;
}

// The select's fixture over the race core's (Base: RaceFixture), or over the race screens' with
// the 2D layer beneath (the screens, the preview and the panels made).
template <class Base>
class CondSelectFixture : public Base {
protected:
  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure()) return;
    this->session_.initialize();
    match_ = new ScriptedMatch();
    this->session_.pMatchInterface = match_;
    seqBattleCondSelect::_pRandom = &scripted;
    seqs_ = std::make_unique<cSequenceManager>();
    cSequenceManager::_pInstance = seqs_.get();
  }
  void TearDown() override {
    seqs_.reset();
    cSequenceManager::_pInstance = nullptr;
    seqBattleCondSelect::_pRandom = nullptr;
    this->session_.detachMatchInterface();
    Base::TearDown();
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      cTimer::_nPauseTime += Base::kFrame;
      this->systemClock += Base::kFrame;
      // On the layer: the screens' loads and the layer's frame, as the frame loop runs them.
      if (gorlan::FileManager::_pInstance != nullptr) gorlan::FileManager::_pInstance->execute();
      seqs_->routine(false);
      this->input_.ulTrg = 0;
      if (cVostManager* m = cVostManager::g_pVostManager) {
        m->ServerPostExec();
        m->update();
      }
    }
  }
  // Frames until the select is in the phase or has ended (at most n); true when in the phase.
  bool until(int32_t slot, int32_t phase, int n = 3000) {
    for (int i = 0; i < n; ++i) {
      cSequence* s = seqs_->getSequence(slot);
      if (s == nullptr) return false;
      if (s->slPhase == phase) return true;
      step();
    }
    return false;
  }
  int32_t finish(int32_t slot, cSequence* s, int n = 3000) {
    int32_t result = 99;
    for (int i = 0; i < n; ++i) {
      if (seqs_->getSequence(slot) == nullptr) return result;
      result = s->slResult;
      step();
    }
    return 99;
  }
  // A message of the peer into the select's watcher.
  static void deliver(seqBattleCondSelect& s, uint32_t code, uint8_t state, bool boost, int8_t bgm = -1) {
    battle::sSelectionMessage m;
    m.ulCourseCode = code;
    m.ucState = state;
    m.bBoost = boost;
    m.scBGMIndex = bgm;
    uint8_t delivery[16 + battle::sSelectionMessage::kSize] = {};
    m.write(delivery + 16);
    ASSERT_NE(s.pWatcher, nullptr);
    s.pWatcher->notify(delivery, battle::sSelectionMessage::kSize);
  }

  Courses courses_;
  ScriptedMatch* match_ = nullptr;
  std::unique_ptr<cSequenceManager> seqs_;
};
using BattleCondSelect = CondSelectFixture<RaceFixture>;
using BattleCondSelectOnLayer = CondSelectFixture<racescreens_test::RaceScreensFixture>;

TEST_F(BattleCondSelect, TheListsFollowTheCourseTable) {
  battle::cBattleCourseSelector list(&courses_);
  ASSERT_EQ(list.getSize(), 4);
  EXPECT_STREQ(list.getItem(3)->strTitle.c_str(), "Random");
  courses_.pCourses[1].ulFlags = 0x15;  // second direction, rain, night
  battle::cBattleFieldSelector dirs(courses_.pCourses[1], battle::cBattleFieldSelector::kDIRECTION);
  EXPECT_FALSE(dirs.isEnable(0));
  EXPECT_TRUE(dirs.isEnable(1));
  EXPECT_EQ(dirs.getCursor(), 0) << "on the first item, enabled or not";
  battle::cBattleFieldSelector weather(courses_.pCourses[1], battle::cBattleFieldSelector::kWEATHER);
  EXPECT_FALSE(weather.isEnable(0));
  EXPECT_TRUE(weather.isEnable(1));
  battle::cBattleFieldSelector times(courses_.pCourses[1], battle::cBattleFieldSelector::kTIME);
  EXPECT_FALSE(times.isEnable(0));
  EXPECT_TRUE(times.isEnable(1));
  courses_.pCourses[1].ulFlags = 0x3F;
}

TEST_F(BattleCondSelect, TheChooserLeavesRandomUntilTheTimeRunsOut) {
  session_.slLocalSide = 1;
  auto* s = new seqVSCondSelect(0);
  const int32_t slot = seqs_->regist(s, -1, true);
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_COURSE));
  EXPECT_EQ(match_->ready, 1);
  EXPECT_EQ(s->slState, seqBattleCondSelect::kSTATE_SELECTING);
  input_.ulTrg = seqBattleCondSelect::kBTN_PREV;  // wraps onto "Random"
  step();
  ASSERT_TRUE(s->pCourses->isRandom());
  EXPECT_EQ(s->courseCodeOfCursor(), battle::kCOURSE_RANDOM_CURSOR);
  // The peer keeps talking, so the in-store silence limit does not strike.
  const int32_t courseStart = cTimer::_nPauseTime;
  g_draws = {66, 200, 1, 0};
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_RANDOM, 2000));
  EXPECT_GE(cTimer::_nPauseTime - courseStart, seqBattleCondSelect::kCourseMs - 2 * kFrame);
  const int32_t randomStart = cTimer::_nPauseTime;
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_FIXED_CHOOSER, 100));
  EXPECT_GE(cTimer::_nPauseTime - randomStart, seqBattleCondSelect::kRandomMs);
  EXPECT_LE(cTimer::_nPauseTime - randomStart, seqBattleCondSelect::kRandomMs + 3 * kFrame);
  EXPECT_EQ(s->ulCourseCode, 0x11000003u) << "course 3 by the thresholds, rain, reverse, day, course type 0";
  EXPECT_EQ(s->slState, seqBattleCondSelect::kSTATE_DECIDED);
  EXPECT_EQ(s->slRandomMode, 1);
  EXPECT_EQ(s->courseCodeOfCursor(), 0x11000003u) << "a made pick is sent unchanged";
  seqs_->killSequence(slot);
  step();
}

TEST_F(BattleCondSelect, BothBrakesHeldTurnTheBoostOff) {
  struct Case {
    bool ownBrake, rivalBrake, boost;
  };
  const Case cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
  for (const Case& c : cases) {
    match_->decided = false;
    match_->progress = cMatchInterface::kPROGRESS_SYNC;
    session_.slLocalSide = 1;
    auto* s = new seqNetCondSelect(0, 0);
    const int32_t slot = seqs_->regist(s, -1, true);
    ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_COURSE));
    step(60);  // past the decision guard
    input_.ulTrg = 0x1;
    step();
    // Through direction, weather and time by START.
    for (int32_t phase : {seqBattleCondSelect::kPHASE_DIRECTION, seqBattleCondSelect::kPHASE_WEATHER,
                          seqBattleCondSelect::kPHASE_TIME}) {
      ASSERT_TRUE(until(slot, phase, 200));
      step(2);
      input_.ulTrg = 0x1;
      step();
    }
    ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_BOOST_CHOOSER, 300));
    input_.ucBrake = c.ownBrake ? 255 : 0;
    deliver(*s, 0, 1, !c.rivalBrake);
    ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_BOOST_DECIDED, 400));
    EXPECT_EQ(match_->sentBoost, c.boost) << c.ownBrake << c.rivalBrake;
    EXPECT_EQ(match_->sentCourse & 0xFF, 0) << "the first course";
    EXPECT_EQ(static_cast<uint32_t>(match_->sentCourse) >> 16 & 0xF, 2u) << "its course type";
    input_.ucBrake = 0;
    seqs_->killSequence(slot);
    step();
  }
}

TEST_F(BattleCondSelect, NetworkSendsEveryFourthCallAndOnAPhaseChangeTheStoreEveryCall) {
  for (const bool network : {true, false}) {
    session_.slLocalSide = 1;
    seqBattleCondSelect* s = network ? static_cast<seqBattleCondSelect*>(new seqNetCondSelect(0, 0))
                                     : static_cast<seqBattleCondSelect*>(new seqVSCondSelect(0));
    const int32_t slot = seqs_->regist(s, -1, true);
    ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_COURSE));
    step();
    const int32_t before = s->slSent;
    step(40);
    EXPECT_EQ(s->slSent - before, network ? 10 : 40) << network;
    // A phase change transmits whatever the counter says; the calls after it keep the count.
    s->ulSendCounter = 0;
    s->slLastSendPhase = seqBattleCondSelect::kPHASE_COURSE;
    s->slPhase = seqBattleCondSelect::kPHASE_DIRECTION;
    const int32_t atChange = s->slSent;
    s->sendSelection();
    EXPECT_EQ(s->slSent, atChange + 1) << network;
    s->sendSelection();
    s->sendSelection();
    EXPECT_EQ(s->slSent, atChange + (network ? 1 : 3)) << network;
    s->sendSelection();
    EXPECT_EQ(s->slSent, atChange + (network ? 2 : 4)) << network << ": the 4th call";
    s->slPhase = seqBattleCondSelect::kPHASE_COURSE;
    seqs_->killSequence(slot);
    step();
  }
}

TEST_F(BattleCondSelect, InStoreOneSecondOfSilenceInTheBoostSelectEndsWithTwo) {
  session_.slLocalSide = 0;  // the waiting side
  auto* s = new seqVSCondSelect(0);
  const int32_t slot = seqs_->regist(s, -1, true);
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_WAIT_CHOICE));
  deliver(*s, 0x01100001u, seqBattleCondSelect::kSTATE_DECIDED, true);
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_FIXED_WAITING, 5));
  EXPECT_EQ(s->ulCourseCode, 0x01100001u);
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_BOOST_WAITING, 200));
  // A message with state 3 keeps the course code and the rival's boost.
  deliver(*s, 0x0u, seqBattleCondSelect::kSTATE_SENT, false);
  step();
  EXPECT_EQ(s->ulCourseCode, 0x01100001u);
  EXPECT_TRUE(s->bRivalBoost);
  // Then silence.
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_RIVAL_LEFT, 80));
  EXPECT_EQ(finish(slot, s), seqBattleCondSelect::kRESULT_RIVAL_LEFT);
  EXPECT_EQ(match_->leaves, 1);
}

// In store, neither side sends while the course shows as fixed (kFixedMs, longer than the boost
// select's second of silence), and the waiting side sends nothing before its boost select: each
// side's boost select counts the silence from its own start, so the peer's first message some
// frames into it is in time. (Counted from the last message before, both sides gave up at once.)
TEST_F(BattleCondSelect, InStoreTheBoostSelectsSilenceCountsFromItsStart) {
  static_assert(seqBattleCondSelect::kFixedMs > seqVSCondSelect::kBoostSilenceMs);
  for (const bool chooser : {false, true}) {
    session_.slLocalSide = chooser ? 1 : 0;
    match_->decided = false;
    match_->progress = cMatchInterface::kPROGRESS_SYNC;
    auto* s = new seqVSCondSelect(0);
    const int32_t slot = seqs_->regist(s, -1, true);
    int32_t boost = seqBattleCondSelect::kPHASE_BOOST_WAITING;
    if (chooser) {
      ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_COURSE));
      step(60);  // past the decision guard
      input_.ulTrg = 0x1;
      step();
      for (int32_t phase : {seqBattleCondSelect::kPHASE_DIRECTION, seqBattleCondSelect::kPHASE_WEATHER,
                            seqBattleCondSelect::kPHASE_TIME}) {
        ASSERT_TRUE(until(slot, phase, 200)) << phase;
        step(2);
        input_.ulTrg = 0x1;
        step();
      }
      ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_FIXED_CHOOSER, 200));
      boost = seqBattleCondSelect::kPHASE_BOOST_CHOOSER;
    } else {
      ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_WAIT_CHOICE));
      deliver(*s, 0x01100001u, seqBattleCondSelect::kSTATE_DECIDED, true);
      ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_FIXED_WAITING, 5));
    }
    ASSERT_TRUE(until(slot, boost, 200)) << chooser;
    step(10);  // the peer's boost select begins a little later
    EXPECT_EQ(s->slPhase, boost) << chooser << ": the rival taken for gone before it could speak";
    deliver(*s, 0x01100001u, seqBattleCondSelect::kSTATE_DECIDED, true);
    step();
    EXPECT_EQ(s->slPhase, boost) << chooser;
    seqs_->killSequence(slot);
    step();
  }
}

TEST_F(BattleCondSelect, MissingRivalInformationEndsWithOne) {
  session_.slLocalSide = 0;
  match_->result = cMatchInterface::kRESULT_NO_RECORD;
  auto* s = new seqNetCondSelect(0, 0);
  const int32_t slot = seqs_->regist(s, -1, true);
  const int32_t lost = session_.slMatchingLostBackground;
  EXPECT_EQ(finish(slot, s), seqBattleCondSelect::kRESULT_NO_RIVAL_INFO);
  EXPECT_EQ(session_.slMatchingLostBackground, lost + 1);
  bool miss = false;
  for (const auto& c : sound_.cues) miss = miss || c.cue == "miss";
  EXPECT_TRUE(miss);
}

TEST_F(BattleCondSelect, TheRivalLeavingEndsWithTwo) {
  session_.slLocalSide = 0;
  auto* s = new seqNetCondSelect(0, 0);
  const int32_t slot = seqs_->regist(s, -1, true);
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_WAIT_CHOICE));
  match_->result = cMatchInterface::kRESULT_NETWORK;
  EXPECT_EQ(finish(slot, s), seqBattleCondSelect::kRESULT_RIVAL_LEFT);
}

// A course that cannot be raced (the test's course table names no road or path files) is
// refused once its load is done: the match is left at once (so that the peer's start waits end
// as on an opponent who is gone), nothing of the race is combined, the error dialog names the
// course for its time, and the select ends with its own result; the flow log names the course.
TEST_F(BattleCondSelect, ACourseThatCannotBeRacedIsRefusedAndTheMatchLeft) {
  cAppModules::get().race.newCourse = []() -> iRaceCourse* { return new cCourse; };
  const std::string flowLog = ::testing::TempDir() + "battle-cond-select-flow.log";
  std::remove(flowLog.c_str());
  setenv("VANTOR_FLOW_LOG", flowLog.c_str(), 1);
  for (const bool network : {false, true}) {
    SCOPED_TRACE(network ? "network" : "in store");
    session_.createRace(0, network ? cGameSession::kSESSION_MODE_NET_BATTLE : cGameSession::kSESSION_MODE_STORE_BATTLE,
                        0, nullptr);
    ASSERT_NE(session_.pRace, nullptr);
    match_->leaves = 0;
    world_.combinerLog.clear();
    seqBattleCondSelect* s = network ? static_cast<seqBattleCondSelect*>(new seqNetCondSelect(0, 0))
                                     : static_cast<seqBattleCondSelect*>(new seqVSCondSelect(0));
    const int32_t slot = seqs_->regist(s, -1, true);
    step();
    s->ulCourseCode = 1;  // the table's second course
    s->setPhase(seqBattleCondSelect::kPHASE_LOAD);
    ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_COURSE_REFUSED, 10));
    const auto* course = dynamic_cast<const cCourse*>(session_.pRace->pCourse);
    ASSERT_NE(course, nullptr);
    EXPECT_FALSE(course->isRaceable());
    EXPECT_EQ(match_->leaves, 1) << "the match is left as the refusal begins";
    ASSERT_NE(s->pRefusal, nullptr);
    EXPECT_EQ(s->pRefusal->text(0), "コースデータエラー ");
    EXPECT_EQ(s->pRefusal->text(1), "course1は走行できません。 ");
    const int32_t shown = cTimer::_nPauseTime;
    EXPECT_EQ(finish(slot, s), seqBattleCondSelect::kRESULT_COURSE_REFUSED);
    EXPECT_GE(cTimer::_nPauseTime - shown, cCourseRefusal::kShownMs) << "the dialog stands its time";
    EXPECT_TRUE(world_.combinerLog.empty()) << "the race's textures were combined";
    session_.destroyRace();
  }
  unsetenv("VANTOR_FLOW_LOG");
  std::ifstream in(flowLog);
  int named = 0;
  for (std::string line; std::getline(in, line);) named += line == "refused Course: course1 VSCondSelect" ||
                                                                  line == "refused Course: course1 NetCondSelect";
  EXPECT_EQ(named, 2);
}

TEST_F(BattleCondSelectOnLayer, TheChoosersPreviewFollowsTheCursorAndGoesAsTheChoiceProceeds) {
  session_.slLocalSide = 1;
  auto* s = new seqNetCondSelect(0, 0);
  const int32_t slot = seqs_->regist(s, -1, true);
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_COURSE)) << "phase " << s->slPhase;
  step();
  ASSERT_NE(s->pPreview, nullptr);
  ASSERT_NE(s->pPreviewPlace, nullptr);
  EXPECT_TRUE(s->isPreviewDrawn()) << "a course under the cursor";
  s->onDraw(nullptr);
  input_.ulTrg = seqBattleCondSelect::kBTN_PREV;  // onto "Random"
  step();
  ASSERT_TRUE(s->pCourses->isRandom());
  EXPECT_FALSE(s->isPreviewDrawn()) << "no preview for the random item";
  EXPECT_EQ(s->pPreviewPlace->pEffect->ulSwapSecond, static_cast<unsigned long>(vostword::kRandomPicture));
  input_.ulTrg = seqBattleCondSelect::kBTN_NEXT;
  step();
  EXPECT_TRUE(s->isPreviewDrawn());
  EXPECT_EQ(s->pPreviewPlace->pEffect->ulSwapSecond,
            static_cast<unsigned long>(cVostObject::CourseNameToVelostraID(s->pCourses->getCurrentData()->szIdentifier)));
  step(60);  // past the decision guard
  input_.ulTrg = 0x1;
  step();
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_DIRECTION, 5));
  EXPECT_EQ(s->pPreviewPlace->pEffect->ulSwapSecond, 10u) << "the placement fixed";
  EXPECT_TRUE(s->isPreviewDrawn());
  input_.ulTrg = 0x1;
  step();
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_WEATHER, 10));
  EXPECT_EQ(s->pPreview, nullptr) << "the model goes with the direction";
  EXPECT_NE(s->pPreviewPlace, nullptr);
  EXPECT_FALSE(s->isPreviewDrawn());
  for (int32_t phase : {seqBattleCondSelect::kPHASE_WEATHER, seqBattleCondSelect::kPHASE_TIME}) {
    ASSERT_TRUE(until(slot, phase, 200));
    step(2);
    input_.ulTrg = 0x1;
    step();
  }
  ASSERT_TRUE(until(slot, seqBattleCondSelect::kPHASE_BOOST_CHOOSER, 300));
  EXPECT_EQ(s->pPreviewPlace, nullptr) << "the placement goes once the course is fixed";
  seqs_->killSequence(slot);
  step();
}

TEST_F(BattleCondSelectOnLayer, AnEventBattleShowsTheEventsCourseUntilTheBoostSelect) {
  cEventManager events;
  cEventManager::_pInstance = &events;
  events.current.ulGraphBase = 0xF1F00002u;  // course 2 backward, weather and time open
  for (const int32_t side : {1, 0}) {
    session_.slLocalSide = side;
    match_->progress = cMatchInterface::kPROGRESS_SYNC;
    auto* s = new seqNetCondSelect(seqNetCondSelect::kFLAG_EVENT, 0);
    const int32_t slot = seqs_->regist(s, -1, true);
    g_draws = {99, 99};
    ASSERT_TRUE(until(slot, seqNetCondSelect::kPHASE_EVENT_INFO)) << side;
    step();
    ASSERT_NE(s->pCourseInfo, nullptr) << side;
    EXPECT_EQ(s->pCourseInfo->ulWord, 0xF1F00002u) << side << ": the event's word as it stands";
    ASSERT_NE(s->pCourseInfo->pEffect, nullptr);
    EXPECT_TRUE(s->pCourseInfo->pEffect->bInitialized);
    const int32_t boost = side == 1 ? seqBattleCondSelect::kPHASE_BOOST_CHOOSER : seqBattleCondSelect::kPHASE_BOOST_WAITING;
    ASSERT_TRUE(until(slot, boost, 700)) << side;
    EXPECT_EQ(s->pCourseInfo, nullptr) << side;
    seqs_->killSequence(slot);
    step();
  }
  cEventManager::_pInstance = nullptr;
}

TEST(BattleCondSelectNames, Names) {
  seqVSCondSelect a(0);
  a.makeName();
  EXPECT_STREQ(a.strName, "VSCondSelect");
  seqNetCondSelect b(8, -1);
  b.makeName();
  EXPECT_STREQ(b.strName, "NetCondSelect");
  EXPECT_EQ(b.ulModeFlags, 8u);
  EXPECT_EQ(b.slMode, -1);
}

}  // namespace
