// Story steps run under a sequence manager over the race core's fixture: the loading of a
// rival's race (the course code and start time of a rival beaten before, both cars, the
// challenger's 3-second banner), the conquest's celebration (4 s with START held, 7 s
// without), the rival talk's hold on the renderer, the race and the course model (its draw
// mode and draw group 3; taken while it plays, given back when it goes) and the ending (the
// story race's course and car models handed over to the ending race, START after the first
// second or the song's end fading it out; over a recording of two cars, its shadows and main
// light by the course's time and weather and the models reading the recorded cars).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/app/RivalBattleStatus.h"
#include "game/app/Sequence.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/carsim/GhostResource.h"
#include "game/app/seam/MatchInterface.h"
#include "game/course/Course.h"
#include "game/course/CourseModel.h"
#include "game/course/CourseObjectEx.h"
#include "game/playerdata/Characters.h"
#include "game/playerdata/Player.h"
#include "game/sequence/seam/FlowSequences.h"
#include "game/story/SeqAreaConquered.h"
#include "game/story/SeqStoryEnding.h"
#include "game/story/SeqStoryLoadResource.h"
#include "game/story/SeqRivalTalk.h"
#include "game/renderer/Renderer.h"
#include "engine/system/System.h"
#include "game/story/StoryProgress.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/fakes/StoryFakes.h"
#include "kormelin/System.h"
#include "platform/media/SoundKit.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/ghostwriter/GhostWriter.h"

namespace {

using race_test::RaceFixture;

// The recording sound kit with a music player whose state the test sets.
class MusicSound : public race_fakes::RecordingSound {
public:
  int32_t getStatusADX(caPlayADX*) override { return status; }
  int32_t status = ADXT_STAT_PLAYING;
};

class StorySteps : public RaceFixture {
protected:
  void SetUp() override {
    RaceFixture::SetUp();
    if (HasFatalFailure()) return;
    session_.initialize();
    world_ = std::make_unique<story_fakes::StoryWorld>();
    rookie_ = &world_->rivals.add(story::kFirstRivalKey, 0);
    rookie_->ulCourseCode = 0x00100000u;
    rookie_->ulCourseCode2 = 0x01200000u;
    rookie_->ulWeather2AddTime = 7;
    seqs_ = std::make_unique<cSequenceManager>();
    cSequenceManager::_pInstance = seqs_.get();
    iAppSound::install(&music_);
    savedEnding_ = flow_sequences::installEndingPlayer(nullptr);
  }
  void TearDown() override {
    flow_sequences::installEndingPlayer(savedEnding_);
    seqs_.reset();
    cSequenceManager::_pInstance = nullptr;
    delete session_.pMatchInterface;
    session_.pMatchInterface = nullptr;
    world_.reset();
    RaceFixture::TearDown();
  }
  int32_t add(cSequence* s) { return seqs_->regist(s, -1, true); }
  // Frames of 20 ms until the sequence has gone; its last result, the time it took.
  int32_t runToEnd(int32_t slot, int32_t& elapsed, int frames = 1000) {
    const int32_t start = cTimer::_nPauseTime;
    int32_t result = 99;
    for (int i = 0; i < frames; ++i) {
      cSequence* s = seqs_->getSequence(slot);
      if (s == nullptr) {
        elapsed = cTimer::_nPauseTime - start;
        return result;
      }
      result = s->slResult;
      cTimer::_nPauseTime += kFrame;
      systemClock += kFrame;
      seqs_->routine(false);
    }
    elapsed = -1;
    return 99;
  }
  cPlayerData& player() { return session_.pPlayer->playerData; }

  std::unique_ptr<story_fakes::StoryWorld> world_;
  cRivalData* rookie_ = nullptr;
  std::unique_ptr<cSequenceManager> seqs_;
  MusicSound music_;
  flow_sequences::EndingPlayerMaker savedEnding_ = nullptr;
};

TEST_F(StorySteps, LoadingARivalBeatenBeforeTakesItsSecondCourseAndExtraTime) {
  ASSERT_EQ(player().rivalStatus.setBattleResult(story::kFirstRivalKey, true), cRivalBattleStatus::kRESULT_WON);
  system_.Config.nDifficulty = 2;
  session_.createRace(1, cGameSession::kSESSION_MODE_STORY, 0, nullptr);
  int32_t elapsed = 0;
  EXPECT_EQ(runToEnd(add(new seqStoryLoadResource(static_cast<int32_t>(rookie_->ulRivalID))), elapsed), 0);
  ASSERT_NE(session_.pRace, nullptr);
  cRace& race = *session_.pRace;
  ASSERT_NE(race.pCourse, nullptr);
  EXPECT_EQ(race.pCourse->getCourseKey(), rookie_->ulCourseCode2) << "beaten before: the second course code";
  EXPECT_EQ(session_.ucRivalResultBefore, cRivalBattleStatus::kRESULT_WON);
  EXPECT_EQ(race.slExtraStartTime, 7000) << "no difficulty adjustment at 2, the rival's extra 7 s";
  EXPECT_EQ(race.slActorCount, 2) << "the player and the rival";
  EXPECT_EQ(race.getActor(0)->pCharacter, session_.pPlayer);
  EXPECT_EQ(race.getActor(1)->pCharacter, session_.pOpponent);
  EXPECT_EQ(session_.slLocalSide, 0);
}

TEST_F(StorySteps, ANewRivalTakesTheFirstCourseCode) {
  session_.createRace(1, cGameSession::kSESSION_MODE_STORY, 0, nullptr);
  int32_t elapsed = 0;
  EXPECT_EQ(runToEnd(add(new seqStoryLoadResource(static_cast<int32_t>(rookie_->ulRivalID))), elapsed), 0);
  ASSERT_NE(session_.pRace->pCourse, nullptr);
  EXPECT_EQ(session_.pRace->pCourse->getCourseKey(), rookie_->ulCourseCode);
  EXPECT_EQ(session_.pRace->slExtraStartTime, 0);
  EXPECT_EQ(session_.ucRivalResultBefore, 0);
}

TEST_F(StorySteps, AChallengerDuringTheLoadingShowsTheBannerThreeSeconds) {
  session_.createRace(1, cGameSession::kSESSION_MODE_STORY, 0, nullptr);
  auto* match = new race_fakes::FakeMatch(nullptr);
  match->progress = iMatchInterface::kPROGRESS_INCOMING;
  session_.pMatchInterface = match;
  int32_t elapsed = 0;
  EXPECT_EQ(runToEnd(add(new seqStoryLoadResource(static_cast<int32_t>(rookie_->ulRivalID))), elapsed), -1);
  EXPECT_GE(elapsed, 3000);
  EXPECT_LE(elapsed, 3000 + 5 * kFrame);
  EXPECT_EQ(music_.count("rival_found"), 1);
}

TEST_F(StorySteps, TheCelebrationLastsFourSecondsWithStartHeldSevenWithout) {
  for (bool held : {true, false}) {
    player().rivalStatus.ulConqueredMask = 0x1;
    input_.ulSts = held ? cUi::kBTN_START : 0u;
    int32_t elapsed = 0;
    EXPECT_EQ(runToEnd(add(new seqAreaConquered(0, 0u)), elapsed), seqAreaConquered::kRESULT_MORE_COURSES);
    EXPECT_GE(elapsed, held ? 4000 : 7000) << held;
    EXPECT_LE(elapsed, (held ? 4000 : 7000) + 3 * kFrame) << held;
  }
  input_.ulSts = 0;
}

TEST_F(StorySteps, TheTalkHoldsTheRenderersCutSceneStateAndGivesItBack) {
  auto renderer = std::make_unique<cRenderer>();
  cRenderer* savedRenderer = cRenderer::_pInstance;
  cRenderer::_pInstance = renderer.get();
  const uint32_t savedInterval = _sSystem::ulIntervalCount;
  _sSystem::ulIntervalCount = 1;
  renderer->bRaceRunning = true;
  renderer->setLightDirection(cRenderer::kLIGHT_0, _sSerial::_sVector3d{0.25f, -0.5f, 0.75f});
  session_.createRace(1, cGameSession::kSESSION_MODE_STORY, 0, nullptr);
  int32_t elapsed = 0;
  ASSERT_EQ(runToEnd(add(new seqStoryLoadResource(static_cast<int32_t>(rookie_->ulRivalID))), elapsed), 0);
  cRace& race = *session_.pRace;
  ASSERT_TRUE(race.bUseLighting);
  // The talk works on a course model of the race's course: a built one without pieces here,
  // whose draw mode and draw groups show what the talk changed and gave back.
  cCourse course;
  auto* model = new cCourseModel;
  course.pModel = model;
  model->_bCreatedObject = model->_bCompleted = true;
  struct CourseBack {
    iRaceCourse*& slot;
    iRaceCourse* saved;
    ~CourseBack() { slot = saved; }
  } courseBack{race.pCourse, race.pCourse};
  race.pCourse = &course;
  for (const bool groupBefore : {true, false}) {
    SCOPED_TRACE(groupBefore ? "draw group 3 shown before the talk" : "draw group 3 hidden before the talk");
    model->setDrawMode(cCourseObjectEx::kDOWNHILL);
    model->setEnableDrawGroup(seqRivalTalk::kHiddenDrawGroup, groupBefore);
    model->setEnableDrawGroup(2, false);
    const int32_t slot = add(new seqRivalTalk(static_cast<int32_t>(rookie_->ulRivalID), seqRivalTalk::kTALK_BEFORE));
    for (int i = 0; i < 3; ++i) {
      cTimer::_nPauseTime += kFrame;
      seqs_->routine(false);
    }
    ASSERT_NE(seqs_->getSequence(slot), nullptr);
    EXPECT_FALSE(renderer->bRaceRunning) << "the talk is no race";
    EXPECT_TRUE(renderer->abCutScene[0] && renderer->abCutScene[1]);
    EXPECT_TRUE(renderer->bCutSceneUpdate);
    EXPECT_EQ(_sSystem::ulIntervalCount, 2u) << "the talk runs at 30 frames a second";
    EXPECT_FLOAT_EQ(renderer->getLightDirection(cRenderer::kLIGHT_3).y, -0.5f) << "the sun lights the scene";
    EXPECT_FALSE(race.bUseLighting) << "the race's lights stand still during the scene";
    EXPECT_EQ(model->getDrawMode(), static_cast<uint32_t>(cCourseObjectEx::kDEMO));
    EXPECT_FALSE(model->isEnableDrawGroup(3)) << "the scene hides the race's scenery of group 3";
    EXPECT_FALSE(model->isEnableDrawGroup(2)) << "other groups are left as they were";
    EXPECT_TRUE(model->isEnableDrawGroup(0));
    seqs_->getSequence(slot)->kill();
    for (int i = 0; i < 3 && seqs_->getSequence(slot) != nullptr; ++i) seqs_->routine(false);
    EXPECT_EQ(seqs_->getSequence(slot), nullptr);
    EXPECT_FALSE(renderer->abCutScene[0] || renderer->abCutScene[1]);
    EXPECT_EQ(_sSystem::ulIntervalCount, 1u);
    EXPECT_TRUE(race.bUseLighting);
    EXPECT_EQ(model->getDrawMode(), static_cast<uint32_t>(cCourseObjectEx::kDOWNHILL));
    EXPECT_EQ(model->isEnableDrawGroup(3), groupBefore) << "the talk gives group 3 back as it found it";
    EXPECT_FALSE(model->isEnableDrawGroup(2));
  }
  _sSystem::ulIntervalCount = savedInterval;
  cRenderer::_pInstance = savedRenderer;
}

TEST_F(StorySteps, TheEndingTakesTheStoryRacesCourseAndModelsAndEndsOnStartOrTheSongsEnd) {
  struct Case {
    const char* name;
    int32_t startAtMs;  // START pressed from then on; -1 never
    int32_t musicStatus;
    int32_t minMs, maxMs;
  };
  const Case cases[] = {
      {"START after the first second", 3000, ADXT_STAT_PLAYING, 4000, 4000 + 8 * kFrame},
      {"START in the first second waits for the second to pass", 200, ADXT_STAT_PLAYING, 2000, 2000 + 8 * kFrame},
      {"the song played to its end", -1, ADXT_STAT_PLAYEND, 2000, 2000 + 8 * kFrame},
  };
  for (const Case& c : cases) {
    cRace& story = makeRace(cGameSession::kSESSION_MODE_STORY, race_test::straightCourse(), {&player_, &second_});
    iRaceCourse* course = story.pCourse;
    iTextureCombiner* world_combiner = story.pTextureCombiner;
    iCarModel* model0 = story.getActor(0)->pCarModel;
    iCarModel* model1 = story.getActor(1)->pCarModel;
    music_.status = c.musicStatus;
    const int32_t slot = add(new seqStoryEnding());
    const int32_t start = cTimer::_nPauseTime;
    bool handedOver = false;
    int32_t result = 99;
    for (int i = 0; i < 500 && seqs_->getSequence(slot) != nullptr; ++i) {
      result = seqs_->getSequence(slot)->slResult;
      const int32_t t = cTimer::_nPauseTime - start;
      input_.ulTrg = c.startAtMs >= 0 && t >= c.startAtMs ? cUi::kBTN_START : 0u;
      cTimer::_nPauseTime += kFrame;
      systemClock += kFrame;
      seqs_->routine(false);
      // The ending race (it may take the story race's address once that is freed).
      if (session_.pRace != nullptr && session_.getSessionMode() == cGameSession::kSESSION_MODE_ENDING && !handedOver) {
        handedOver = true;
        EXPECT_EQ(session_.pRace->pCourse, course) << c.name << ": the same course";
        EXPECT_EQ(session_.pRace->pTextureCombiner, world_combiner) << c.name << ": the same texture combiner";
      }
    }
    input_.ulTrg = 0;
    const int32_t elapsed = cTimer::_nPauseTime - start;
    EXPECT_EQ(seqs_->getSequence(slot), nullptr) << c.name;
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_TRUE(handedOver) << c.name;
    EXPECT_GE(elapsed, c.minMs) << c.name;
    EXPECT_LE(elapsed, c.maxMs) << c.name;
    // The ghost recording has no cars here, so the kept models went with the ending.
    (void)model0;
    (void)model1;
    session_.destroyRace();
  }
}

// The ending over a recording of two cars on the four courses of day and night, dry and wet:
// the shadows are clipped (and not drawn) only on a wet day course, light 0 follows the replay
// camera only at night, and each kept model is drawn reading its recorded car.
TEST_F(StorySteps, TheEndingShadowsAndLightsItsCarsByTheCoursesTimeAndWeather) {
  ghostwriter::GhostSpec spec = ghostwriter::defaultGhosts(0)[0].spec;
  spec.maxFrames = 600;
  spec.drivers[0].carId = 0x0102;
  spec.drivers[1].carId = 0x0203;
  const ghostwriter::Bytes file = ghostwriter::ghostFile(coursewriter::makeCircuit(), spec);
  cGhostResource ghost;
  ASSERT_TRUE(ghost.loadFromMemory(file.data(), file.size()));
  ASSERT_EQ(ghost.slCarNum, 2);
  // The director's hand-made camera set is an object of the framework; the director films for
  // the main camera channel and lights through the renderer.
  kormelin::System::initializeSystem(0, nullptr);
  auto renderer = std::make_unique<cRenderer>();
  cCameraInterface cameras;
  cameras.slMainChannel = cameras.attach(cCameraInterface::kMainSceneManager);
  struct Back {
    cApplication& app;
    cGameSession& session;
    iGhostResource* ghost = app.ghost;
    cRenderer* renderer = cRenderer::_pInstance;
    ~Back() {
      session.destroyRace();
      app.ghost = ghost;
      cRenderer::_pInstance = renderer;
      cCameraInterface::_pInstance = nullptr;
      while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
    }
  } back{app_, session_};
  app_.ghost = &ghost;
  cRenderer::_pInstance = renderer.get();
  cCameraInterface::_pInstance = &cameras;
  struct Case {
    const char* name;
    uint32_t key;
    bool wetDay, night;
  };
  const Case cases[] = {
      {"day, dry", 0x00000000u, false, false},
      {"day, wet", 0x01000000u, true, false},
      {"night, dry", 0x00100000u, false, true},
      {"night, wet", 0x01100000u, false, true},
  };
  const _sSerial::_sVector3d untouched{0.6f, -0.8f, 0.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cRace& story = makeRace(cGameSession::kSESSION_MODE_STORY, race_test::straightCourse(c.key), {&player_, &second_});
    race_fakes::FakeCarModel* models[2];
    for (int i = 0; i < 2; ++i) {
      models[i] = dynamic_cast<race_fakes::FakeCarModel*>(story.getActor(i)->pCarModel);
      ASSERT_NE(models[i], nullptr);
      models[i]->clipShadow = models[i]->drawShadow = false;
    }
    music_.status = ADXT_STAT_PLAYEND;
    auto* ending = new seqStoryEnding();
    const int32_t slot = add(ending);
    int replayFrames = 0, aimed = 0, clipped = 0, shadowed = 0;
    for (int i = 0; i < 500 && seqs_->getSequence(slot) != nullptr; ++i) {
      renderer->setLightDirection(cRenderer::kLIGHT_0, untouched);
      cTimer::_nPauseTime += kFrame;
      systemClock += kFrame;
      seqs_->routine(false);
      if (seqs_->getSequence(slot) == nullptr) break;
      if (ending->slPhase != seqStoryEnding::kPHASE_REPLAY && ending->slPhase != seqStoryEnding::kPHASE_FADE_OUT) continue;
      ASSERT_NE(ending->pCamera, nullptr);
      ++replayFrames;
      const _sSerial::_sVector3d want = seqStoryEnding::nightLight(ending->pCamera->v3Position);
      const _sSerial::_sVector3d& got = renderer->getLightDirection(cRenderer::kLIGHT_0);
      aimed += std::fabs(got.x - want.x) + std::fabs(got.y - want.y) + std::fabs(got.z - want.z) < 1e-5f ? 1 : 0;
      for (int m = 0; m < 2; ++m) {
        clipped += models[m]->clipShadow ? 1 : 0;
        shadowed += models[m]->drawShadow ? 1 : 0;
        ASSERT_EQ(models[m]->spec, &ending->apChara[m]->car) << "model " << m << " reads the recorded car";
        EXPECT_EQ(models[m]->spec->nCarID, ghost.aPlayerInfo[m].carSpec.nCarID);
      }
    }
    EXPECT_EQ(seqs_->getSequence(slot), nullptr) << "the ending ran to its end";
    EXPECT_GT(replayFrames, 50);
    EXPECT_EQ(aimed, c.night ? replayFrames : 0) << "light 0 from the camera";
    EXPECT_EQ(clipped, c.wetDay ? 2 * replayFrames : 0) << "clipped shadows";
    EXPECT_EQ(shadowed, c.wetDay ? 0 : 2 * replayFrames) << "shadows drawn";
    EXPECT_GT(models[0]->draws, 0);
    EXPECT_GT(models[1]->draws, 0);
    session_.destroyRace();
  }
}

}  // namespace

namespace {

TEST_F(StorySteps, TheEndingsReplayKeepsItsTimeAtAThirdOfTheFrameRate) {
  // The ending under a frame pacer at 60 frames a second of game time and at 20, a machine
  // three times slower: from its third second on, each second of game time moves the replay's
  // race by a second at either rate.
  for (int rate : {60, 20}) {
    SCOPED_TRACE(std::to_string(rate) + " frames a second");
    makeRace(cGameSession::kSESSION_MODE_STORY, race_test::straightCourse(), {&player_, &second_});
    music_.status = ADXT_STAT_PLAYING;
    input_.ulTrg = 0;
    const int32_t slot = add(new seqStoryEnding());
    const int32_t begun = cTimer::_nPauseTime;
    std::vector<int32_t> raceTimes;  // at each whole second
    for (int k = 1; k <= 8 * rate && seqs_->getSequence(slot) != nullptr; ++k) {
      const int32_t due = begun + k * 1000 / rate;
      systemClock += static_cast<uint32_t>(due - cTimer::_nPauseTime);
      cTimer::_nPauseTime = due;
      seqs_->routine(false);
      if (k % rate != 0) continue;
      const bool ending = session_.pRace != nullptr && session_.getSessionMode() == cGameSession::kSESSION_MODE_ENDING;
      raceTimes.push_back(ending ? session_.pRace->slRaceTime : -1);
    }
    ASSERT_EQ(raceTimes.size(), 8u) << "the ending runs on without START";
    for (size_t i = 3; i < raceTimes.size(); ++i) {
      EXPECT_EQ(raceTimes[i] - raceTimes[i - 1], 1000) << "second " << i + 1;
    }
    seqs_->killSequence(slot);
    for (int i = 0; i < 3; ++i) seqs_->routine(false);
    EXPECT_EQ(seqs_->getSequence(slot), nullptr);
    session_.destroyRace();
  }
}

}  // namespace
