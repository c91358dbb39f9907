// The attract's race views: the replay base's fades on the game clock moved by hand; the live
// view's watcher and set-up check; and, through the sequence manager on the race core's fixture
// (recording course, car models and screens), the super-play replay of a writer ghost of the
// circuit (its phase timeline, the race clock's fixed step, the window of a stock replay, a
// signal ending it, the ghost without a car, the main light kept from the race's lighter on a
// night course, the renderer left without depth of field or camera cut, a golden trace of both
// cars over the first 600 race ticks) and the live view fed with the caster's packets (goal, lost packets, a stopped
// cast, signals, one car, refused set-ups).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/app/Actor.h"
#include "kormelin/System.h"
#include "game/app/Race.h"
#include "game/app/Sequence.h"
#include "game/app/Timer.h"
#include "game/attract/DemoCourseRefusal.h"
#include "game/attract/SeqReplayBase.h"
#include "game/attract/SeqLiveRace.h"
#include "game/attract/SeqSuperPlay.h"
#include "game/attract/UDPVLWatcher.h"
#include "game/camera/CameraInterface.h"
#include "game/course/Course.h"
#include "game/renderer/Renderer.h"
#include "game/carsim/StreamCar.h"
#include "game/network/StoreMonitor.h"
#include "game/network/UDPClient.h"
#include "game/util/RingQueueBuffer.h"
#include "game/app/seam/CarProgram.h"
#include "game/carsim/GhostResource.h"
#include "game/network/LiveRaceInfo.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/network/StoreNetFixture.h"
#include "game/util/JobThread.h"
#include "game/tests/particles/GoldenTrace.h"
#include "game/util/PetitTaskManager.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/ghostwriter/GhostWriter.h"

namespace attract_test {
namespace {

using Fade = seqReplayBase;

// ---- Fades ------------------------------------------------------------------------------------

class ReplayFades : public race_test::RaceFixture {
protected:
  // The task ticked at each game time in turn; the level after each tick.
  std::vector<int32_t> levels(seqReplayBase::cFadeTask* task, const std::vector<int32_t>& times) {
    tasks_.addTail(task);
    std::vector<int32_t> out;
    for (int32_t t : times) {
      cTimer::_nPauseTime = t;
      tasks_.tick();
      out.push_back(task->slLevel);
    }
    return out;
  }
  cPetitTaskManager tasks_;
};

TEST_F(ReplayFades, LevelsRampFromTheSecondTickOverTheDuration) {
  auto* fade = new Fade::cFadeOutTask(1000);
  // Ticks at 0 and 16 report 0 (the ramp starts at 16), then (t - 16) x 255 / 1000.
  EXPECT_EQ(levels(fade, {0, 16, 516, 1015, 1016, 3000}), (std::vector<int32_t>{0, 0, 127, 254, 255, 255}));
  EXPECT_EQ(fade->slValue, 255) << "a fade-out stays black";
  EXPECT_EQ(tasks_.getHead(), fade) << "and stays on the list";
}

TEST_F(ReplayFades, AFadeInIsRemovedOnceClearAndAFadeOutStays) {
  struct Case {
    bool in;
    std::vector<int32_t> values;
    bool staysListed;
  };
  const Case cases[] = {{true, {255, 255, 128, 0}, false}, {false, {0, 0, 127, 255}, true}};
  for (const Case& c : cases) {
    seqReplayBase::cFadeTask* task = c.in ? static_cast<seqReplayBase::cFadeTask*>(new Fade::cFadeInTask(1000))
                                          : static_cast<seqReplayBase::cFadeTask*>(new Fade::cFadeOutTask(1000));
    tasks_.addTail(task);
    std::vector<int32_t> values;
    for (int32_t t : {0, 16, 516, 1016}) {
      cTimer::_nPauseTime = t;
      values.push_back(-1);
      cPetitTask* head = tasks_.getHead();
      const bool listed = head == task;
      if (listed) {
        task->onTick();
        values.back() = task->slValue;
        if (task->isFinished()) tasks_.tick();  // the list deletes it after this tick
      }
    }
    EXPECT_EQ(values, c.values) << (c.in ? "in" : "out");
    EXPECT_EQ(tasks_.getHead() != nullptr, c.staysListed) << (c.in ? "in" : "out");
    tasks_.removeAll();
  }
}

TEST_F(ReplayFades, TheMusicFadeScalesItsStartingVolumeAndStopsAtSilence) {
  struct Case {
    int32_t start;
    std::vector<int32_t> steps;
  };
  const Case cases[] = {{200, {200, 200, 100, 0}}, {0, {0, 0, 0, 0}}, {255, {255, 255, 128, 0}}};
  for (const Case& c : cases) {
    auto* fade = new Fade::cBgmFadeOutTask(1000, c.start);
    tasks_.addTail(fade);
    std::vector<int32_t> steps;
    for (int32_t t : {0, 16, 516, 1016}) {
      cTimer::_nPauseTime = t;
      tasks_.tick();
      steps.push_back(fade->slVolumeStep);
    }
    EXPECT_EQ(steps, c.steps) << "from " << c.start;
    tasks_.removeAll();
  }
}

TEST_F(ReplayFades, APausedGameFreezesTheFade) {
  auto* fade = new Fade::cFadeOutTask(1000);
  // The pause time stands still: the level holds however often the task ticks.
  EXPECT_EQ(levels(fade, {0, 16, 516, 516, 516}), (std::vector<int32_t>{0, 0, 127, 127, 127}));
}

// ---- The super-play replay --------------------------------------------------------------------

// A parent that keeps its child's result.
class Parent : public cSequence {
public:
  void childTerminationHandler(long, long result) override { results.push_back(static_cast<int32_t>(result)); }
  std::vector<int32_t> results;
};

class SuperPlay : public race_test::RaceFixture {
protected:
  void SetUp() override {
    RaceFixture::SetUp();
    // The director's hand-made camera set is an object of the framework.
    kormelin::System::initializeSystem(0, nullptr);
    loadGhost();
    if (HasFatalFailure()) return;
    app_.ghost = &ghost_;
    manager_ = std::make_unique<cSequenceManager>();
    parent_ = new Parent();
    parentSlot_ = manager_->regist(parent_, -1, false);
    manager_->routine(false);
  }
  void TearDown() override {
    manager_.reset();
    RaceFixture::TearDown();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  // The writer's first default ghost on the circuit, its first 3000 records.
  static ghostwriter::Bytes ghostFile() {
    ghostwriter::GhostSpec spec = ghostwriter::defaultGhosts(0)[0].spec;
    spec.maxFrames = 3000;
    return ghostwriter::ghostFile(coursewriter::makeCircuit(), spec);
  }
  // The recording of the circuit's race; a replayed race leaves the ghost spent.
  void loadGhost() {
    const ghostwriter::Bytes file = ghostFile();
    ASSERT_TRUE(ghost_.loadFromMemory(file.data(), file.size()));
  }
  seqSuperPlay* start(seqSuperPlay::GHOSTTYPE type) {
    auto* s = new seqSuperPlay(type);
    slot_ = manager_->regist(s, parentSlot_, false);
    return s;
  }
  // One frame `ms` after the last (the game clock is the pause time of the race fixture).
  void step(int32_t ms = 16) {
    cTimer::_nPauseTime += ms;
    systemClock += static_cast<uint32_t>(ms);
    manager_->routine(false);
  }
  bool alive() const {
    const cSequence* s = manager_->getSequence(slot_);
    return s != nullptr && (s->slState == cSequence::kSTATE_NEW || s->slState == cSequence::kSTATE_RUNNING);
  }
  // Frames until the replay's phase is reached (at most n); false when it was not.
  bool until(const cSequence* s, int32_t phase, int n = 100) {
    for (int i = 0; i < n && alive() && s->slPhase != phase; ++i) step();
    return alive() && s->slPhase == phase;
  }
  int32_t lastResult() {
    for (int i = 0; i < 3; ++i) step();
    return parent_->results.empty() ? -99 : parent_->results.back();
  }

  // Both cars' positions over the first 600 race ticks, one hash a tick.
  std::vector<uint64_t> traceOf(seqSuperPlay* s) {
    std::vector<uint64_t> hashes;
    for (int tick = 0; tick < 600; ++tick) {
      step(tick % 3 == 0 ? 33 : 16);
      uint64_t h = 1469598103934665603ull;
      for (int car = 0; car < 2; ++car) {
        const cActor* a = s->getActor(car);
        const cCarState* state = a != nullptr ? a->pCurrentCarState : nullptr;
        if (state == nullptr) continue;
        for (float v : {state->position.x, state->position.y, state->position.z}) {
          uint32_t bits;
          std::memcpy(&bits, &v, sizeof bits);
          h = (h ^ bits) * 1099511628211ull;
        }
      }
      hashes.push_back(h);
    }
    return hashes;
  }

  cGhostResource ghost_;
  std::unique_ptr<cSequenceManager> manager_;
  Parent* parent_ = nullptr;
  int32_t parentSlot_ = -1;
  int32_t slot_ = -1;
};

TEST_F(SuperPlay, ThePhasesRunInOrderAndTheRaceClockStepsByTheFramesTime) {
  seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
  std::vector<int32_t> phases;
  for (int i = 0; i < 8; ++i) {
    step();
    phases.push_back(s->slPhase);
  }
  // Three initialise ticks, load, wait, race wait, then the race.
  EXPECT_EQ(phases, (std::vector<int32_t>{2, 2, 2, 4, 5, 6, 7, 7}));
  EXPECT_STREQ(s->strName, "SuperPlay");
  ASSERT_NE(s->pRace, nullptr);
  EXPECT_EQ(s->pRace->slActorCount, 2);
  EXPECT_NE(s->getActor(0), nullptr);
  EXPECT_NE(s->pReplay2D, nullptr) << "the overlay";
  long first = 0, last = 0;
  ghost_.searchStartEndRaceTime(first, last);
  EXPECT_EQ(s->getReplayStart(), first) << "the last race is shown whole";
  EXPECT_EQ(s->getReplayEnd(), last);
  EXPECT_NE(s->pRace->pTaskManager->getHead(), nullptr) << "the fade-in";
  // Frames of 33 ms move the race by 33 ms a tick; a frame shorter than 16 ms moves it by 16,
  // and the next longer frame repays the lent time.
  const int32_t before = s->pRace->slRaceTime;
  for (int i = 0; i < 10; ++i) step(33);
  EXPECT_EQ(s->pRace->slRaceTime - before, 330);
  step(10);
  EXPECT_EQ(s->pRace->slRaceTime - before, 346);
  step(30);
  EXPECT_EQ(s->pRace->slRaceTime - before, 370) << "30 ms less the 6 lent";
  EXPECT_NE(cUi::lightPatternMask[1] & 0x40u, 0u);
}

TEST_F(SuperPlay, TheOverlayAppearsTwoSecondsAfterTheStart) {
  seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
  ASSERT_TRUE(until(s, seqSuperPlay::kPHASE_RACE));
  const int32_t due = s->getDisplayTime();
  EXPECT_GT(due, 0);
  while (alive() && cTimer::getGameTime() <= due) {
    EXPECT_EQ(s->getDisplayTime(), due);
    step();
  }
  step();
  EXPECT_EQ(s->getDisplayTime(), -1) << "shown";
}

TEST_F(SuperPlay, ASignalInTheRaceEndsItAtOnceWithItsCode) {
  seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
  ASSERT_TRUE(until(s, seqSuperPlay::kPHASE_RACE));
  manager_->relaySignal(parentSlot_, parentSlot_, 4, nullptr);
  EXPECT_EQ(s->pReplay2D, nullptr) << "the overlay goes at once";
  EXPECT_EQ(lastResult(), 4);
  EXPECT_EQ(cGameSession::_pInstance, nullptr) << "the replay's session went";
  EXPECT_EQ(cUi::lightPatternMask[1] & 0x40u, 0u);
}

TEST_F(SuperPlay, TheGhostsMusicOrTheCoursesOwn) {
  struct Case {
    int8_t music;
    int32_t race;
  };
  for (const Case& c : {Case{0, cRace::kMusicDefault}, Case{-1, cRace::kMusicDefault}, Case{3, 3}}) {
    ghost_.scBGMIndex = c.music;
    seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
    ASSERT_TRUE(until(s, seqSuperPlay::kPHASE_WAIT_LOAD));
    EXPECT_EQ(s->pRace->slBGMIndex, c.race) << int(c.music);
    manager_->relaySignal(parentSlot_, parentSlot_, 1, nullptr);
    EXPECT_EQ(lastResult(), 1);
  }
}

TEST_F(SuperPlay, ASignalAddsNoFade) {
  seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
  ASSERT_TRUE(until(s, seqSuperPlay::kPHASE_RACE));
  for (int i = 0; i < 80; ++i) step();  // the fade-in has run out and left the list
  ASSERT_EQ(s->pRace->pTaskManager->getHead(), nullptr);
  manager_->relaySignal(parentSlot_, parentSlot_, 4, nullptr);
  EXPECT_EQ(s->pRace->pTaskManager->getHead(), nullptr) << "no fade-out";
  EXPECT_EQ(s->slNextPhase, seqSuperPlay::kPHASE_RACE) << "not the final fade's phase";
  EXPECT_EQ(lastResult(), 4);
}

TEST_F(SuperPlay, AGhostWithoutACarEndsInItsLoadStep) {
  ghost_.slCarNum = 0;
  seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
  for (int i = 0; i < 8 && alive(); ++i) step();
  EXPECT_FALSE(alive());
  EXPECT_EQ(s->getCamera(), nullptr);
  EXPECT_EQ(lastResult(), 0);
}

// The demo races' courses as a run finds them: the game's own course, built here without a
// course table, cannot be raced. Counts the courses built; the run's refused courses are
// forgotten at the end.
class UnraceableCourses {
public:
  UnraceableCourses() {
    built = 0;
    attract::forgetRefusedDemoCourses();
    cAppModules::get().race.newCourse = []() -> iRaceCourse* {
      ++built;
      return new cCourse;
    };
  }
  ~UnraceableCourses() { attract::forgetRefusedDemoCourses(); }
  // The lines of `text` that say the demos skip a course.
  static int skipLines(const std::string& text) {
    int n = 0;
    for (size_t at = text.find("WARNING: attract loop: the demo races on "); at != std::string::npos;
         at = text.find("WARNING: attract loop: the demo races on ", at + 1)) {
      ++n;
    }
    return n;
  }
  static inline int built = 0;
};

// A ghost on a course that cannot be raced ends the replay in its load step with 0, without a
// director, and one line says that the demos on it are skipped; a later pass does not build the
// course again (whose ERROR line would come again) and says nothing more.
TEST_F(SuperPlay, AGhostOnACourseThatCannotBeRacedIsSkippedAndSaidOnce) {
  UnraceableCourses courses;
  std::string said[2];
  for (int pass = 0; pass < 2; ++pass) {
    ::testing::internal::CaptureStderr();
    seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
    for (int i = 0; i < 8 && alive(); ++i) step();
    EXPECT_FALSE(alive()) << "pass " << pass;
    EXPECT_EQ(s->getCamera(), nullptr) << "pass " << pass;
    EXPECT_EQ(lastResult(), 0) << "pass " << pass;
    said[pass] = ::testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(UnraceableCourses::built, 1) << "the course is built on the first pass only";
  EXPECT_EQ(UnraceableCourses::skipLines(said[0]), 1) << said[0];
  EXPECT_EQ(said[1], "") << "the second pass says nothing";
}

// The replay aims the main light itself: on a night course the race's lighter is never let aim
// it from the camera, from the loading to the final fade.
TEST_F(SuperPlay, ANightReplayNeverLetsTheLighterAimTheMainLightFromTheCamera) {
  ghost_.ulCourseID = (ghost_.ulCourseID & ~0x00F00000u) | 0x00100000u;
  seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
  int lit = 0, fromCamera = 0;
  bool night = false;
  for (int i = 0; i < 10000 && alive(); ++i) {
    step();
    // The race owns the lighter and the course: read them while it lives.
    if (!alive() || s->pRace == nullptr || world_.lighter == nullptr) continue;
    night = night || (world_.course != nullptr && ((world_.course->getCourseKey() >> 20) & 0xFu) == 1u);
    for (const std::string& call : world_.lighter->calls) {
      lit += call == "course-" ? 1 : 0;
      fromCamera += call == "course+" ? 1 : 0;
    }
    world_.lighter->calls.clear();
  }
  EXPECT_FALSE(alive()) << "the replay ran to its end";
  EXPECT_TRUE(night) << "on a night course";
  EXPECT_GT(lit, 1000) << "the course is lit every race frame";
  EXPECT_EQ(fromCamera, 0);
}

// The replay director turns depth of field on and raises the camera cut on the renderer while
// it films; a replay that ends, by itself or by a signal, leaves the renderer with neither, so
// the screen after it is drawn sharp.
TEST_F(SuperPlay, TheReplayLeavesNeitherDepthOfFieldNorACameraCutOnTheRenderer) {
  auto renderer = std::make_unique<cRenderer>();
  cCameraInterface cameras;
  cameras.slMainChannel = cameras.attach(cCameraInterface::kMainSceneManager);
  struct Back {
    cRenderer* renderer = cRenderer::_pInstance;
    ~Back() {
      cRenderer::_pInstance = renderer;
      cCameraInterface::_pInstance = nullptr;
      cAppModules::get().cameras.pSeam = nullptr;
    }
  } back;
  cRenderer::_pInstance = renderer.get();
  cCameraInterface::_pInstance = &cameras;
  cAppModules::get().cameras.pSeam = cameras.getAppSeam();
  for (const bool signalled : {false, true}) {
    SCOPED_TRACE(signalled ? "ended by a signal" : "ran to its end");
    renderer->bEnableDOF = renderer->bCameraCut = false;
    ASSERT_NO_FATAL_FAILURE(loadGhost());
    seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
    ASSERT_TRUE(until(s, seqSuperPlay::kPHASE_RACE));
    bool dof = false, cut = false;
    for (int i = 0; i < 600 && alive(); ++i) {
      step();
      dof = dof || renderer->bEnableDOF;
      cut = cut || renderer->bCameraCut;
    }
    ASSERT_TRUE(alive());
    EXPECT_TRUE(dof) << "the director films with depth of field";
    EXPECT_TRUE(cut) << "and has switched shots";
    if (signalled) manager_->relaySignal(parentSlot_, parentSlot_, 1, nullptr);
    for (int i = 0; i < 10000 && alive(); ++i) step();
    ASSERT_FALSE(alive());
    step();  // the next screen's frame
    EXPECT_FALSE(renderer->bEnableDOF) << "the next frame is drawn without depth of field";
    EXPECT_FALSE(renderer->bCameraCut);
  }
}

TEST_F(SuperPlay, TheStockWindowIsNinetySecondsAtTheDrawnShare) {
  struct Case {
    int32_t start, end, r, first, last;
  };
  const Case cases[] = {
      {1000, 200000, 250, 1000 + 55000, 1000 + 145000},
      // A race shorter than the window starts it before the recorded start.
      {0, 60000, 50, -15000, 75000},
      {500, 90500, 99, 500 + 495, 500 + 90495},
  };
  for (const Case& c : cases) {
    int32_t first = 0, last = 0;
    seqSuperPlay::replayWindow(seqSuperPlay::kGHOSTTYPE_STOCK, c.start, c.end, c.r, &first, &last);
    EXPECT_EQ(first, c.first) << c.r;
    EXPECT_EQ(last, c.last) << c.r;
    seqSuperPlay::replayWindow(seqSuperPlay::kGHOSTTYPE_LAST_RACE, c.start, c.end, c.r, &first, &last);
    EXPECT_EQ(first, c.start);
    EXPECT_EQ(last, c.end);
  }
}

TEST_F(SuperPlay, AThirdOfTheFrameRateReachesTheSamePointAtTheSameGameTime) {
  // The same replay under a frame pacer at 60 frames a second (frame k at k x 1000 / 60 ms of
  // game time from the race's start) and at 20, a machine three times slower: at every whole
  // second of game time both show the same race time and the cars at the same places.
  struct Sample {
    int32_t raceTime;
    float x0, z0, x1, z1;
  };
  const ghostwriter::Bytes file = ghostFile();
  auto play = [&](int rate) {
    std::vector<Sample> out;
    EXPECT_TRUE(ghost_.loadFromMemory(file.data(), file.size())) << "the same recording for each play";
    seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
    EXPECT_TRUE(until(s, seqSuperPlay::kPHASE_RACE));
    if (!alive() || s->getActor(1) == nullptr) return out;
    const int32_t begun = cTimer::getGameTime();
    for (int k = 1; k <= 20 * rate && alive(); ++k) {
      const int32_t due = begun + k * 1000 / rate;
      step(due - cTimer::getGameTime());
      if (k % rate != 0) continue;
      const _sSerial::_sVector3d a = s->getActor(0)->pCurrentCarState->position;
      const _sSerial::_sVector3d b = s->getActor(1)->pCurrentCarState->position;
      out.push_back({s->pRace->slRaceTime, a.x, a.z, b.x, b.z});
    }
    manager_->relaySignal(parentSlot_, parentSlot_, 1, nullptr);
    EXPECT_EQ(lastResult(), 1);
    return out;
  };
  const std::vector<Sample> full = play(60);
  const std::vector<Sample> third = play(20);
  ASSERT_EQ(full.size(), 20u);
  ASSERT_EQ(third.size(), full.size());
  for (size_t i = 0; i < full.size(); ++i) {
    SCOPED_TRACE("second " + std::to_string(i + 1));
    EXPECT_EQ(third[i].raceTime, full[i].raceTime);
    EXPECT_NEAR(third[i].x0, full[i].x0, 1e-3f);
    EXPECT_NEAR(third[i].z0, full[i].z0, 1e-3f);
    EXPECT_NEAR(third[i].x1, full[i].x1, 1e-3f);
    EXPECT_NEAR(third[i].z1, full[i].z1, 1e-3f);
  }
  // And that is the replay's own time: a second of game time is a second of the race.
  EXPECT_EQ(full.back().raceTime - full.front().raceTime, 19000);
  const float dx = full.back().x0 - full.front().x0, dz = full.back().z0 - full.front().z0;
  EXPECT_GT(dx * dx + dz * dz, 100.0f) << "the replayed car moves";
}

TEST_F(SuperPlay, TheReplayedCarsFollowTheGoldenTrace) {
  seqSuperPlay* s = start(seqSuperPlay::kGHOSTTYPE_LAST_RACE);
  ASSERT_TRUE(until(s, seqSuperPlay::kPHASE_RACE));
  const _sSerial::_sVector3d from = s->getActor(0)->pCurrentCarState->position;
  const std::vector<uint64_t> hashes = traceOf(s);
  const _sSerial::_sVector3d to = s->getActor(0)->pCurrentCarState->position;
  const float dx = to.x - from.x, dz = to.z - from.z;
  EXPECT_GT(dx * dx + dz * dz, 1.0f) << "the replayed car moves";
  EXPECT_GT(std::set<uint64_t>(hashes.begin(), hashes.end()).size(), 500u) << "the trace changes tick by tick";
  const std::string path = SUPER_PLAY_GOLDEN_FILE;
  if (particle_test::rewriteGolden()) particle_test::writeGolden(path.c_str(), "SuperPlay.TheReplayedCarsFollowTheGoldenTrace", hashes);
  const std::vector<uint64_t> golden = particle_test::readGolden(path.c_str());
  ASSERT_EQ(golden.size(), hashes.size()) << path;
  for (size_t i = 0; i < hashes.size(); ++i) ASSERT_EQ(hashes[i], golden[i]) << "race tick " << i;
}

}  // namespace
}  // namespace attract_test

namespace attract_test {
namespace {

// ---- The live race view -------------------------------------------------------------------

// A live-cast packet: the caster's clock and the two cars' conditions.
std::vector<uint8_t> packet(int32_t clock, int32_t condition0, int32_t condition1) {
  std::vector<uint8_t> p(cUDPVLWatcher::kPacketSize, 0);
  p[0] = 0x4C;
  p[1] = 0x56;
  auto put = [&](size_t at, int32_t v) {
    for (int b = 0; b < 4; ++b) p[at + b] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b));
  };
  put(cUDPVLWatcher::kClockOffset, clock);
  put(cUDPVLWatcher::kConditionOffset, condition0);
  put(cUDPVLWatcher::kConditionOffset + 4, condition1);
  return p;
}

TEST(LiveCastWatcher, KeepsTheClockAndTheConditionsOfItsCarsAndFeedsTheirRings) {
  struct Case {
    int32_t cars;
    bool receivers;
    int32_t condition0, condition1;  // kept afterwards
    int32_t queued0, queued1;        // packets in each car's ring
  };
  const Case cases[] = {{2, true, 4, 3, 1, 1}, {1, true, 4, 0, 1, 0}, {0, true, 0, 0, 0, 0}, {2, false, 4, 3, 0, 0}};
  for (const Case& c : cases) {
    cUDPVLWatcher w;
    w.init();
    cLiveNetCar car0(0), car1(1);
    w.setReceivers(c.receivers ? &car0 : nullptr, c.receivers ? &car1 : nullptr, c.cars);
    std::vector<uint8_t> p = packet(1234, 4, 3);
    EXPECT_TRUE(w.onReceive(p.data())) << "never queued by the watcher itself";
    EXPECT_EQ(w.getLastClock(), 1234);
    EXPECT_EQ(w.getCondition(0), c.condition0) << c.cars;
    EXPECT_EQ(w.getCondition(1), c.condition1) << c.cars;
    uint8_t slot[cUDPVLWatcher::kPacketSize];
    int32_t n0 = 0, n1 = 0;
    while (car0.getRing()->get(slot)) ++n0;
    while (car1.getRing()->get(slot)) ++n1;
    EXPECT_EQ(n0, c.queued0) << c.cars;
    EXPECT_EQ(n1, c.queued1) << c.cars;
  }
}

TEST(LiveCastWatcher, RefusesSetUpsNoViewCanBeBuiltOn) {
  struct Case {
    int32_t cars, player, mode, subMode;
    uint32_t course;
    bool ok;
    const char* what;
  };
  const Case cases[] = {
      {2, 0, 2, 0, 0, true, "two cars, a time attack"},
      {1, 0, 0, 1, 0x00120000u, true, "one car, a sub-mode only, a night code of course 0"},
      {0, 0, 2, 0, 0, false, "no car"},
      {3, 0, 2, 0, 0, false, "three cars"},
      {-1, 0, 2, 0, 0, false, "a negative count"},
      {2, 2, 2, 0, 0, false, "the player's car outside the count"},
      {1, 1, 2, 0, 0, false, "the player's car past a single car"},
      {2, -1, 2, 0, 0, false, "a negative player index"},
      {2, 0, 0x100, 0x200, 0, false, "mode and sub-mode bytes both 0"},
      {2, 0, 2, 0, 1, false, "a course the table does not have"},
      {2, 0, 2, 0, 0xFF, false, "course index 255"},
  };
  for (const Case& c : cases) {
    cNetLiveRaceInfo s;
    s.slActorCount = c.cars;
    s.slLocalSlot = c.player;
    s.slSessionMode = c.mode;
    s.slModeFlags = c.subMode;
    s.ulCourseKey = c.course;
    EXPECT_EQ(cUDPVLWatcher::checkSetup(s, 1), c.ok) << c.what;
  }
  for (int32_t condition : {-1, 1, 2, 8, 0x7FFFFFFF}) EXPECT_FALSE(cUDPVLWatcher::isActorCondition(condition)) << condition;
  for (int32_t condition : {0, 3, 4, 5, 6, 7}) EXPECT_TRUE(cUDPVLWatcher::isActorCondition(condition)) << condition;
}

class RecordingStoreMonitor : public cStoreMonitor {
public:
  RecordingStoreMonitor() : cStoreMonitor(nullptr) {
    _pInstance = this;
    pair.ulAddress = 0x7F000001u;
  }
  bool initialize() override { return true; }
  void terminate() override {}
  void destroy() override {}
  const sHostStatus* getOwnHost() const override { return &own; }
  const sHostStatus* getPairHost() const override { return &pair; }
  void processDatagram(const cHostEntry&, const uint8_t*, size_t) override {}
  void sendLiveCastingCtrl(CMD_LIVECAST_CTRL code) override { controls.push_back(static_cast<uint32_t>(code)); }
  std::vector<uint32_t> controls;

protected:
  bool runsServer() const override { return false; }
  bool pairDestination(uint32_t*, uint16_t*) const override { return false; }
};

class OneCourseTable : public iCourseTable {
public:
  int32_t getCourseCount() const override { return 1; }
  const char* getCourseName(int32_t course) const override { return course == 0 ? "Harrow" : nullptr; }
  int32_t getCourseType(int32_t) const override { return 1; }
  int32_t getCheckpointCount(int32_t) const override { return 4; }
  int32_t getLapCount(int32_t) const override { return 0; }
};

class LiveRace : public SuperPlay {
protected:
  void SetUp() override {
    SuperPlay::SetUp();
    savedCourses_ = iCourseTable::get();
    iCourseTable::install(&courses_);
    monitor_.liveRaceInfo.slSessionMode = 2;
    monitor_.liveRaceInfo.slActorCount = 2;
    monitor_.liveRaceInfo.ulCourseKey = 0;
    monitor_.slLiveCastState = cStoreMonitor::kLIVECAST_WATCHING;
  }
  void TearDown() override {
    SuperPlay::TearDown();
    iCourseTable::install(savedCourses_);
  }
  seqLiveRace* startLive() {
    auto* s = new seqLiveRace();
    slot_ = manager_->regist(s, parentSlot_, false);
    return s;
  }
  void feed(seqLiveRace* s, int32_t clock, int32_t c0, int32_t c1) {
    std::vector<uint8_t> p = packet(clock, c0, c1);
    const_cast<cUDPVLWatcher*>(s->getWatcher())->onReceive(p.data());
  }
  // Up to the race: loading, the watcher ready, a packet, the caster's acknowledgement.
  bool toRace(seqLiveRace* s) {
    if (!until(s, seqLiveRace::kPHASE_SYNC_WAIT)) return false;
    feed(s, 500, 4, 4);
    monitor_.bLiveCastRunning = true;
    return until(s, seqLiveRace::kPHASE_RACE, 5);
  }
  // Frames of the race past its own start (which sets every car racing), packets following.
  void pastStart(seqLiveRace* s, int32_t clock) {
    for (int i = 0; i < 3; ++i) {
      feed(s, clock + 16 * i, 4, 4);
      step();
    }
  }
  RecordingStoreMonitor monitor_;
  OneCourseTable courses_;
  iCourseTable* savedCourses_ = nullptr;
};

TEST_F(LiveRace, AGoalShowsTwoSecondsMoreThenFadesAndEnds) {
  seqLiveRace* s = startLive();
  ASSERT_TRUE(toRace(s));
  EXPECT_STREQ(s->strName, "LiveRace");
  EXPECT_EQ(monitor_.controls, (std::vector<uint32_t>{kLIVECAST_WATCHER_READY}));
  EXPECT_EQ(s->getWatcher()->getCarCount(), 2);
  ASSERT_NE(s->pRace, nullptr);
  // The local race clock follows the caster's.
  EXPECT_EQ(cTimer::getGameTime() - s->pRace->slStartBase - 500, 16 * 1) << "one tick since the packet";
  pastStart(s, 1900);
  feed(s, 2000, 4, 3);
  step();
  EXPECT_EQ(s->pRace->getActor(1)->slCondition, cActor::kCONDITION_STANDING);
  feed(s, 2016, 5, 4);
  step();
  ASSERT_EQ(s->slNextPhase, seqLiveRace::kPHASE_ABORT_WAIT) << "the goal";
  const int32_t goal = cTimer::getGameTime();
  while (alive() && s->slNextPhase == seqLiveRace::kPHASE_ABORT_WAIT) {
    feed(s, 2016 + cTimer::getGameTime() - goal, 5, 4);
    step();
  }
  EXPECT_GT(cTimer::getGameTime() - goal, 2000);
  EXPECT_LE(cTimer::getGameTime() - goal, 2000 + 48);
  EXPECT_EQ(s->slNextPhase, seqLiveRace::kPHASE_ABORT);
  EXPECT_NE(s->pRace->pTaskManager->getHead(), nullptr) << "the fades";
  for (int i = 0; i < 80 && alive(); ++i) {
    feed(s, 4100 + 16 * i, 5, 4);
    step();
  }
  EXPECT_FALSE(alive());
  EXPECT_EQ(lastResult(), 0);
  EXPECT_EQ(monitor_.controls.back(), static_cast<uint32_t>(kLIVECAST_WATCHER_CANCELS)) << "the caster told to stop";
  EXPECT_EQ(cUDPClient::_pInstance, nullptr);
}

TEST_F(LiveRace, ACasterClockOfZeroNeverStartsTheRace) {
  seqLiveRace* s = startLive();
  ASSERT_TRUE(until(s, seqLiveRace::kPHASE_SYNC_WAIT));
  monitor_.bLiveCastRunning = true;
  const int32_t begun = cTimer::getGameTime();
  for (int i = 0; i < 400 && alive(); ++i) {
    feed(s, 0, 4, 4);
    step();
    EXPECT_NE(s->slPhase, seqLiveRace::kPHASE_RACE);
  }
  EXPECT_FALSE(alive());
  EXPECT_GE(cTimer::getGameTime() - begun, seqLiveRace::kSyncWindowMs);
  EXPECT_EQ(lastResult(), 0);
}

TEST_F(LiveRace, LostPacketsOrAStoppedCastEndTheViewWithoutAFade) {
  for (bool stopped : {false, true}) {
    seqLiveRace* s = startLive();
    ASSERT_TRUE(toRace(s));
    if (stopped) monitor_.bLiveCastRunning = false;
    int frames = 0;
    while (alive() && frames < 800) {
      step();
      ++frames;
    }
    EXPECT_FALSE(alive()) << (stopped ? "stopped" : "silent");
    if (stopped) {
      EXPECT_LE(frames, 2) << "at once";
    } else {
      EXPECT_GE(frames * 16, seqLiveRace::kLinkLossMs - 600) << "after ten seconds without a packet";
    }
    EXPECT_EQ(lastResult(), 0);
    monitor_.bLiveCastRunning = false;
    monitor_.controls.clear();
  }
}

TEST_F(LiveRace, ASecondOfferIsIgnoredAndStartEndsTheViewWithOne) {
  seqLiveRace* s = startLive();
  ASSERT_TRUE(toRace(s));
  manager_->relaySignal(parentSlot_, parentSlot_, 5, nullptr);
  feed(s, 600, 4, 4);
  step();
  EXPECT_TRUE(alive()) << "a second offer";
  manager_->relaySignal(parentSlot_, parentSlot_, 1, nullptr);
  EXPECT_EQ(monitor_.controls.back(), static_cast<uint32_t>(kLIVECAST_WATCHER_CANCELS));
  EXPECT_EQ(lastResult(), 1);
}

TEST_F(LiveRace, OneCarIsAwaitedAndWatchedAlone) {
  monitor_.liveRaceInfo.slActorCount = 1;
  seqLiveRace* s = startLive();
  ASSERT_TRUE(toRace(s));
  EXPECT_EQ(s->pRace->slActorCount, 1);
  EXPECT_EQ(s->getWatcher()->getCarCount(), 1);
  pastStart(s, 600);
  feed(s, 700, 3, 99);
  step();
  EXPECT_EQ(s->pRace->getActor(0)->slCondition, cActor::kCONDITION_STANDING);
}

TEST_F(LiveRace, ARefusedSetUpOrNoPairEndsAtOnceTellingTheCaster) {
  struct Case {
    const char* what;
    int32_t cars;
    int32_t player;
    uint32_t course;
    uint32_t pairAddress;
  };
  const Case cases[] = {
      {"no car", 0, 0, 0, 0x7F000001u},
      {"three cars", 3, 0, 0, 0x7F000001u},
      {"the player's car outside", 2, 2, 0, 0x7F000001u},
      {"a course not in the table", 2, 0, 5, 0x7F000001u},
      {"no paired host", 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    monitor_.liveRaceInfo.slActorCount = c.cars;
    monitor_.liveRaceInfo.slLocalSlot = c.player;
    monitor_.liveRaceInfo.ulCourseKey = c.course;
    monitor_.pair.ulAddress = c.pairAddress;
    monitor_.controls.clear();
    seqLiveRace* s = startLive();
    for (int i = 0; i < 4 && alive(); ++i) step();
    EXPECT_FALSE(alive()) << c.what;
    EXPECT_FALSE(s->isSetupDone()) << c.what;
    EXPECT_EQ(monitor_.controls, (std::vector<uint32_t>{kLIVECAST_WATCHER_CANCELS})) << c.what;
    EXPECT_EQ(lastResult(), 0) << c.what;
  }
}

// A live view on a course that cannot be raced here ends at once telling the caster, with one
// line that the demos on it are skipped; the next offer on it is refused before anything is
// built, without another line.
TEST_F(LiveRace, ACourseThatCannotBeRacedHereEndsTheViewTellingTheCasterOnce) {
  UnraceableCourses courses;
  std::string said[2];
  for (int pass = 0; pass < 2; ++pass) {
    monitor_.controls.clear();
    ::testing::internal::CaptureStderr();
    startLive();
    for (int i = 0; i < 4 && alive(); ++i) step();
    EXPECT_FALSE(alive()) << "pass " << pass;
    EXPECT_EQ(monitor_.controls, (std::vector<uint32_t>{kLIVECAST_WATCHER_CANCELS})) << "pass " << pass;
    EXPECT_EQ(lastResult(), 0) << "pass " << pass;
    said[pass] = ::testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(UnraceableCourses::built, 1) << "the course is built on the first offer only";
  EXPECT_EQ(UnraceableCourses::skipLines(said[0]), 1) << said[0];
  EXPECT_EQ(said[1], "") << "the second offer says nothing";
}

}  // namespace
}  // namespace attract_test

namespace attract_test {
namespace {

// The live-cast fuzz target's seeds: a set-up record, then datagrams (16-bit length, bytes).
std::vector<uint8_t> castSeed(int32_t cars, const std::vector<std::vector<uint8_t>>& datagrams) {
  cNetLiveRaceInfo info;
  network::clearLiveRaceInfo(info);
  info.slSessionMode = 2;
  info.slActorCount = cars;
  info.slLocalSlot = 0;
  info.ulCourseKey = 3;
  std::vector<uint8_t> out(network::kLiveRaceInfoSize);
  network::writeLiveRaceInfo(info, out.data());
  for (const std::vector<uint8_t>& d : datagrams) {
    out.push_back(static_cast<uint8_t>(d.size()));
    out.push_back(static_cast<uint8_t>(d.size() >> 8));
    out.insert(out.end(), d.begin(), d.end());
  }
  return out;
}

TEST(LiveCastCorpus, SeedsAreTheWrittenCasts) {
  std::vector<uint8_t> truncated = packet(900, 4, 4);
  truncated.resize(100);
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
      {"two_car_cast", castSeed(2, {packet(500, 3, 3), packet(516, 4, 4), packet(2000, 5, 4)})},
      {"one_car_cast", castSeed(1, {packet(16, 4, 0), packet(32, 6, 0)})},
      {"truncated_packet", castSeed(2, {truncated, packet(48, 8, -1)})},
  };
  corpus_seeds::checkOrWrite("attract_livecast", seeds);
}

}  // namespace
}  // namespace attract_test

namespace attract_test {
namespace {

// The live view's client as the view opens it (the paired host on port 19999 as both ends) in
// the shop's private network, with the caster and a stranger as plain sockets: only the
// caster's datagrams of the live-cast tag reach the watcher.
TEST(LiveCastClient, TakesOnlyTheCastersLiveCastDatagrams) {
  std::string reason;
  if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
  kormelin::System::initializeSystem(0, nullptr);
  {
    cJobThread pool;
    cJobThread::_pInstance = &pool;
    pool.initialize(2);
    storenet_test::Peer caster("192.168.66.50", 13360);
    storenet_test::Peer stranger("192.168.66.77", 13360);
    ASSERT_TRUE(caster.ok());
    ASSERT_TRUE(stranger.ok());
    cUDPClient client;
    cUDPClient::_pInstance = &client;
    client.initialize();
    const cHostEntry pair = storenet_test::entry("192.168.66.50", seqLiveRace::kPort);
    ASSERT_TRUE(client.create(pair, pair));
    cUDPVLWatcher watcher;
    ASSERT_EQ(client.addWatcher(&watcher), &watcher);
    cLiveNetCar car0(0), car1(1);
    watcher.setReceivers(&car0, &car1, 2);
    const cHostEntry me = storenet_test::entry("192.168.66.49", seqLiveRace::kPort);
    std::vector<uint8_t> otherTag = packet(7777, 5, 5);
    otherTag[0] = 0x4D;  // 0x564D: another watcher's tag
    stranger.sendTo(packet(9999, 6, 6), me);
    caster.sendTo(otherTag, me);
    caster.sendTo(packet(500, 4, 3), me);
    caster.sendTo(packet(600, 4, 4), me);
    EXPECT_TRUE(storenet_test::eventually([&] { return watcher.getLastClock() == 600; }));
    // Both of the caster's packets, nothing else, in each car's ring.
    uint8_t slot[cUDPVLWatcher::kPacketSize];
    std::vector<int32_t> clocks;
    while (car0.getRing()->get(slot)) {
      clocks.push_back(static_cast<int32_t>(slot[0x10] | slot[0x11] << 8));
    }
    EXPECT_EQ(clocks, (std::vector<int32_t>{500, 600}));
    EXPECT_EQ(watcher.getCondition(1), 4);
    client.removeWatcher(&watcher);
    client.destroy();
    cUDPClient::_pInstance = nullptr;
    cJobThread::_pInstance = nullptr;
  }
  while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
}

}  // namespace
}  // namespace attract_test
