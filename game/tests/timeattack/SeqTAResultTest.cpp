// The time-attack result after a finished run of the run's fixture, with a course table whose
// course is the comment table's circuit and a scripted system clock for the pacing; and the
// comment tables themselves: their file names against the naming rule, the rank borders, the
// alternation of the rivals and the balloons.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/playerdata/CourseDB.h"
#include "game/tests/FlowLogCapture.h"
#include "game/tests/timeattack/TARunFixture.h"
#include "game/timeattack/SeqTAResult.h"
#include "game/timeattack/TARivalFiles.h"

namespace {

using namespace ta_test;

uint32_t g_systemTime = 0;
std::vector<uint32_t> g_pacedTicks;
// Every read of the clock moves it on by a millisecond, so that the pacing's wait ends.
uint32_t scriptedTime() { return ++g_systemTime; }

class TAResult : public TARace {
protected:
  void SetUp() override {
    TARace::SetUp();
    if (HasFatalFailure()) return;
    courseDB_.pCourses.reset(new cCourseData[1]);
    courseDB_.slCourseCount = 1;
    cCourseData& c = courseDB_.pCourses[0];
    std::snprintf(c.szIdentifier, sizeof c.szIdentifier, "Ringwood");
    c.slCheckpointCount = 4;
    // S and A borders of the forward dry run: 2 s and 3 s.
    c.slTAResult[0] = 2;
    c.slTAResult[4] = 3;
    courseDB_.publish();
    seqTAResult::_pSystemTime = scriptedTime;
    seqTAResult::_rivalSelectIndex = 0;
    readSettings("[PointAssignment]\nRaceBonus = 100\nTAFinishBonus = 20\nTARecordBonus = 3\n");
  }
  void TearDown() override {
    result_.reset();
    seqTAResult::_pSystemTime = nullptr;
    courseDB_.unpublish();
    TARace::TearDown();
  }
  // A finished run on the course, its sequence gone; the result made.
  void finishRun() {
    startRun();
    runToEnd();
    ASSERT_TRUE(killed());
    seq_->onExit(nullptr);
    result_ = std::make_unique<seqTAResult>();
    result_->onCreate(nullptr);
  }
  void resultFrame(uint32_t pressed = 0, uint32_t held = 0) {
    input_.ulTrg = pressed;
    input_.ulSts = held;
    cTimer::_nPauseTime += kFrame;
    const uint32_t before = result_->ulLastTick;
    result_->onTick(nullptr);
    if (result_->ulLastTick != before) g_pacedTicks.push_back(result_->ulLastTick - before);
    result_->onUpdate(nullptr);
    result_->onDraw(nullptr);
    input_.ulTrg = input_.ulSts = 0;
  }
  bool resultKilled() const { return result_->bPending && result_->slPendingState == cSequence::kSTATE_EXITING; }

  cCourseDB courseDB_;
  std::unique_ptr<seqTAResult> result_;
};

TEST_F(TAResult, HoldingStartBeforeTheCountStartsCompletesItWithOneCue) {
  finishRun();
  EXPECT_EQ(result_->slRunPoint, 100);
  EXPECT_EQ(result_->slFinishBonus, 20);
  EXPECT_EQ(result_->slRecordBonus, 3);
  const int64_t target = result_->sllPointsTarget;
  EXPECT_EQ(target, player().drvPoint + 123);
  const int before = sound_.count("time_extend_counter");
  resultFrame(0, cUi::kBTN_START);
  EXPECT_TRUE(result_->bCountingDone);
  EXPECT_EQ(result_->sllPointsShown, target);
  EXPECT_EQ(sound_.count("time_extend_counter"), before + 1);
}

TEST_F(TAResult, TheCountAddsFiftyPointsAGameMillisecondFromFourSecondsOn) {
  player().drvPoint = 0;
  finishRun();
  // No counting in the first four seconds.
  for (int i = 0; i < seqTAResult::kCountingDelayMs / kFrame - 1; ++i) resultFrame();
  EXPECT_EQ(result_->sllPointsShown, 0);
  EXPECT_FALSE(result_->bCountingDone);
  resultFrame();
  resultFrame();
  // 123 points take less than one frame of 20 ms: done at the first counting tick.
  EXPECT_TRUE(result_->bCountingDone);
  EXPECT_EQ(result_->sllPointsShown, 123);
}

TEST_F(TAResult, ThePlayersPointsStopAtTheCap) {
  player().drvPoint = seqTAResult::kPointsMax - 10;
  finishRun();
  for (int i = 0; i < 400 && result_->slPhase == seqTAResult::kPHASE_RESULT; ++i) resultFrame();
  EXPECT_EQ(player().drvPoint, seqTAResult::kPointsMax);
  EXPECT_EQ(seqTAResult::clampPoints(-5), 0);
  EXPECT_EQ(seqTAResult::clampPoints(int64_t{3000000000}), seqTAResult::kPointsMax);
}

TEST_F(TAResult, PacedTicksAreNeverCloserThanTheInterval) {
  g_pacedTicks.clear();
  finishRun();
  for (int i = 0; i < 50; ++i) resultFrame();
  ASSERT_FALSE(g_pacedTicks.empty());
  for (const uint32_t gap : g_pacedTicks) EXPECT_GT(gap, static_cast<uint32_t>(seqTAResult::kPacingMs));
}

// The banner's opening is logged to the flow log ("rank-in TAResult"), once a result, and the
// ranks it shows after it: a play driven from outside waits for it and reads the ranks there.
TEST_F(TAResult, TheRankInShowsTheNationwideRankOnlyWhileTheServiceIsUsable) {
  const vantortest::FlowLogCapture flow("ta-result-flow-");
  ASSERT_TRUE(flow.made());
  int shown = 0;
  for (const bool usable : {true, false}) {
    SCOPED_TRACE(usable);
    network_.authorized = usable;
    finishRun();
    for (int i = 0; i < 600 && result_->slPhase < seqTAResult::kPHASE_RANKIN; ++i) resultFrame();
    ASSERT_EQ(result_->slPhase, seqTAResult::kPHASE_RANKIN);
    ASSERT_NE(result_->pRankIn, nullptr);
    EXPECT_EQ(flow.count("rank-in TAResult"), ++shown);
    EXPECT_EQ(result_->slRankInKind, usable ? 0 : 1);
    EXPECT_EQ(result_->usStoreRank, 2);
    // Unusable now: the run itself had no nationwide query either.
    EXPECT_EQ(result_->usOnlineRank, usable ? server_.onlineRank : seqTAResult::kNoRank);
    // The ranks as the banner writes them (rank r as r + 1), the nationwide one only with the
    // service.
    const std::string store = " store " + std::to_string(result_->usStoreRank + 1);
    const std::string ranks = usable ? "ranks online " + std::to_string(server_.onlineRank + 1) + store : "ranks" + store;
    EXPECT_EQ(flow.count(ranks + " TAResult"), 1) << ranks;
    // START closes the banner; the photo step and the end follow.
    resultFrame(cUi::kBTN_START);
    EXPECT_EQ(result_->slPhase, seqTAResult::kPHASE_RANKIN_CLOSE);
    for (int i = 0; i < 100 && !resultKilled(); ++i) resultFrame();
    EXPECT_TRUE(resultKilled());
    result_->onExit(nullptr);
    session_.destroyRace();
    player().taRecords[0].reset();
    player().garage.records[0][0].reset();
    seq_ = std::make_unique<seqTARace>();
  }
}

// The total the result shows goes to the flow log once ("time <ms> TAResult"): a play driven
// from outside compares it with its own race and with the card's record.
TEST_F(TAResult, TheShownTotalGoesToTheFlowLogOnce) {
  const vantortest::FlowLogCapture flow("ta-result-time-");
  ASSERT_TRUE(flow.made());
  finishRun();
  const uint32_t total = session_.pRace->record.ulTotalTime;
  ASSERT_GT(total, 0u);
  for (int i = 0; i < 200; ++i) resultFrame();
  EXPECT_EQ(flow.count("time " + std::to_string(total) + " TAResult"), 1);
  EXPECT_EQ(result_->slTotalShown, static_cast<int32_t>(total));
}

TEST_F(TAResult, TheNewBestIsStoredOnExitAfterTheDifferencesWereShown) {
  finishRun();
  EXPECT_EQ(player().taRecords[0].carID, 0xFFFF) << "the result compares with the old best first";
  result_->onExit(nullptr);
  EXPECT_EQ(player().taRecords[0].carID, kCar);
  EXPECT_EQ(player().taRecords[0].time, session_.pRace->record.ulTotalTime);
}

TEST_F(TAResult, TheRankOfTheRunFollowsTheCourseBorders) {
  finishRun();
  EXPECT_EQ(result_->evaluateRank(2000), 0);
  EXPECT_EQ(result_->evaluateRank(2001), 1);
  EXPECT_EQ(result_->evaluateRank(3000), 1);
  EXPECT_EQ(result_->evaluateRank(3001), 2);
  EXPECT_EQ(result_->evaluateRank(0), 2);
  EXPECT_EQ(result_->evaluateRank(-1), 2);
}

TEST_F(TAResult, TwoResultsInARowShowTheTwoRivalsOfTheCourse) {
  finishRun();
  const seqTAResult::sSceneDef* first = result_->pScene;
  ASSERT_NE(first, nullptr);
  result_->onExit(nullptr);
  EXPECT_EQ(seqTAResult::_rivalSelectIndex, 1);
  result_ = std::make_unique<seqTAResult>();
  result_->onCreate(nullptr);
  ASSERT_NE(result_->pScene, nullptr);
  EXPECT_NE(result_->pScene, first);
  EXPECT_EQ(result_->pScene, seqTAResult::findScene("Ringwood", result_->slRank, 1));
  EXPECT_EQ(first, seqTAResult::findScene("Ringwood", result_->slRank, 0));
  result_->onExit(nullptr);
  EXPECT_EQ(seqTAResult::_rivalSelectIndex, 0);
}

TEST_F(TAResult, TheSubWindowsCameraViewportAndClearFlagsComeBackAsTheyWere) {
  _sSceneManager manager;
  _sSceneManager* saved = _sScene::pSceneManagerList[seqTAResult::kSubWindow];
  _sScene::pSceneManagerList[seqTAResult::kSubWindow] = &manager;
  _sCamera camera;
  camera.fNear = 0.5f;
  camera.fFar = 500.0f;
  camera.fAspect = 2.0f;
  manager.attachCamera(&camera);
  _sScreenCoord viewport;
  viewport.slX = 20;
  viewport.slY = 100;
  viewport.slWidth = 170;
  viewport.slHeight = 170;
  manager.setViewport(&viewport);
  manager.setEnableClearColor(true);
  manager.setEnableClearDepth(false);
  manager.setEnableClearStencil(false);
  finishRun();
  // While the result runs: its own camera (with the sub window's projection values), colour not
  // cleared, depth and stencil cleared.
  EXPECT_EQ(manager.getAttachedCamera(), &result_->ownCamera);
  EXPECT_FLOAT_EQ(result_->ownCamera.fFar, 500.0f);
  EXPECT_FALSE(manager.isEnableClearColor());
  EXPECT_TRUE(manager.isEnableClearDepth());
  EXPECT_TRUE(manager.isEnableClearStencil());
  resultFrame();
  result_->onExit(nullptr);
  _sScreenCoord after;
  manager.getViewport(&after);
  EXPECT_EQ(manager.getAttachedCamera(), &camera);
  EXPECT_EQ(after.slX, 20);
  EXPECT_EQ(after.slY, 100);
  EXPECT_EQ(after.slWidth, 170);
  EXPECT_EQ(after.slHeight, 170);
  EXPECT_TRUE(manager.isEnableClearColor());
  EXPECT_FALSE(manager.isEnableClearDepth());
  EXPECT_FALSE(manager.isEnableClearStencil());
  result_.reset();
  manager.attachCamera(nullptr);
  _sScene::pSceneManagerList[seqTAResult::kSubWindow] = saved;
}

// ---- the tables ----------------------------------------------------------------------------------

TEST(TAResultTables, EverySceneFollowsTheNamingRule) {
  char name[160];
  for (int32_t r = 0; r < ta_rivals::kCourseRows; ++r) {
    const ta_rivals::Course& course = ta_rivals::kCourse[r];
    const seqTAResult::sCourseRow& row = seqTAResult::_defTbl[r];
    EXPECT_STREQ(row.name, course.name);
    for (int32_t rank = 0; rank < 3; ++rank) {
      for (int32_t t = 0; t < 2; ++t) {
        SCOPED_TRACE(std::string(course.name) + " rank " + std::to_string(rank) + " rival " + std::to_string(t));
        const seqTAResult::sSceneDef* scene = row.scene[rank * 2 + t];
        ASSERT_NE(scene, nullptr);
        const int32_t s = ta_rivals::sceneOfRank(rank);
        ta_rivals::voiceFile(course, t, s, name, sizeof name);
        EXPECT_STREQ(scene->voice, name);
        const seqTAResult::sCharaRow* rows[2] = {scene->a, scene->b};
        for (int32_t c = 0; c < 2; ++c) {
          const char* key = course.key[t][c];
          ASSERT_EQ(rows[c] == nullptr, key == nullptr);
          if (key == nullptr) continue;
          EXPECT_STREQ(rows[c]->key, key);
          ta_rivals::animFile(course, t, s, 1, key, name, sizeof name);
          EXPECT_STREQ(rows[c]->anim1, name);
          ta_rivals::faceFile(course, t, s, 1, key, name, sizeof name);
          EXPECT_STREQ(rows[c]->face1, name);
          ta_rivals::animFile(course, t, s, 2, key, name, sizeof name);
          EXPECT_STREQ(rows[c]->anim2, name);
          ta_rivals::faceFile(course, t, s, 2, key, name, sizeof name);
          EXPECT_STREQ(rows[c]->face2, name);
        }
        // The voice lines the scene uses hold text, the others are empty.
        const int32_t number = ta_rivals::sceneNumber(r, t, s);
        const int32_t lines = scene->b != nullptr ? 2 : 1;
        for (int32_t v = 0; v < 3; ++v) {
          const bool used = v >= ta_rivals::firstVoiceLine(number) && v < ta_rivals::firstVoiceLine(number) + lines;
          EXPECT_EQ(seqTAResult::isEmptyLine(scene->jp[v][0]), !used) << "voice line " << v;
          EXPECT_EQ(seqTAResult::isEmptyLine(scene->cn[v][0]), !used) << "voice line " << v;
        }
      }
    }
  }
}

TEST(TAResultTables, AnEmptyLineIsRecognisedByItsContent) {
  const std::string copy = seqTAResult::emptyString;
  EXPECT_TRUE(seqTAResult::isEmptyLine(copy.c_str()));
  EXPECT_EQ(copy, "\xE3\x80\x80 ");
  EXPECT_FALSE(seqTAResult::isEmptyLine("\xE3\x80\x80"));
  EXPECT_FALSE(seqTAResult::isEmptyLine(seqTAResult::TA001.jp[0][0]));
  EXPECT_EQ(seqTAResult::findScene("Nowhere", 0, 0), nullptr) << "a course the table lacks has no scene";
}

TEST(TAResultTables, TheBalloonsOfOneTwoCharacterAndSceneThirtyThree) {
  struct Case {
    const seqTAResult::sSceneDef* scene;
    int32_t playing;
    int32_t balloon;
  } cases[] = {
      {&seqTAResult::TA001, 0, 0},   // one character: no balloon number
      {&seqTAResult::TA037, 0, 2},   // two characters: the first speaker in balloon 2
      {&seqTAResult::TA037, 1, 1},   // the answer in balloon 1
      {&seqTAResult::TA033, 1, 2},   // scene 33: its first line (voice line 1) in balloon 2
      {&seqTAResult::TA033, 2, 1},   // and its second in balloon 1
  };
  for (const Case& c : cases) {
    const char* lines[2] = {seqTAResult::emptyString, seqTAResult::emptyString};
    int32_t balloon = 0;
    seqTAResult::chooseBalloon(*c.scene, c.playing, false, lines, balloon);
    EXPECT_EQ(balloon, c.balloon) << c.scene->voice << " line " << c.playing;
    EXPECT_EQ(lines[0], c.scene->jp[c.playing][0]);
  }
  // Nothing playing keeps the lines.
  const char* lines[2] = {"a", "b"};
  int32_t balloon = 1;
  seqTAResult::chooseBalloon(seqTAResult::TA037, -1, true, lines, balloon);
  EXPECT_STREQ(lines[0], "a");
  EXPECT_EQ(balloon, 1);
  // The empty first line of scene 33's voice line 0 opens no balloon (the result's test).
  EXPECT_TRUE(seqTAResult::isEmptyLine(seqTAResult::TA033.jp[0][0]));
}

TEST(TAResultTables, RankTextsInBothLanguages) {
  char text[64];
  seqTAResult::rankText(0, false, text, sizeof text);
  EXPECT_STREQ(text, "1位 ");
  seqTAResult::rankText(98, false, text, sizeof text);
  EXPECT_STREQ(text, "99位 ");
  seqTAResult::rankText(seqTAResult::kNoRank, false, text, sizeof text);
  EXPECT_STREQ(text, "----位 ");
  seqTAResult::rankText(0, true, text, sizeof text);
  EXPECT_STREQ(text, "$f[0]1$f名 ");
  seqTAResult::rankText(seqTAResult::kNoRank, true, text, sizeof text);
  EXPECT_STREQ(text, "$f[0]----$f名 ");
}

}  // namespace
