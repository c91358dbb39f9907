// The fixture of the race-core tests: a game clock and a system clock set by hand, the
// application with dummy sound players and the recording sound kit, the cabinet system for its
// configuration, the game session, the game settings read from a small settings text, the
// input driver, and the race's creators filled with the recording fakes of RaceFakes.h. Every
// global the race reaches is put back in TearDown.
//
// A race is built as a race-mode sequence builds it (makeRace) and driven one frame at a time
// (frame): tick, tickVost2D, update, draw, drawVost2D, with the game clock moved on before.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/TempDirectory.h"
#include "game/app/Timer.h"
#include "game/app/seam/CourseTable.h"
#include "game/input/Ui.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/util/SettingFile.h"
#include "game/util/System.h"
#include "platform/tests/TempDir.h"

namespace race_test {

using namespace race_fakes;

class InputStub : public cUi {
public:
  void execute() override {}
  void postExecute() override {}

protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

// What the creators made; the race owns them once made.
struct RaceWorld {
  static inline RaceWorld* current = nullptr;

  std::unique_ptr<FakeCourse> nextCourse;
  FakeCourse* course = nullptr;
  std::vector<FakeCarModel*> models;
  std::vector<std::string> combinerLog;
  FakeCombiner* combiner = nullptr;
  FakeEffects* effects = nullptr;
  FakeLighter* lighter = nullptr;
  std::vector<FakeVostEffect*> screens;
  std::vector<FakeSocket::Sent> sent;
  FakeSocket* socket = nullptr;
  int rivals = 0;
  int players = 0;
  int32_t rivalId = static_cast<int32_t>(0xFF000002u);
  int32_t aura = 7;

  // The screen object of a name made last (those of earlier races are gone with them).
  FakeVostEffect* screen(const std::string& name) const {
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
      if ((*it)->path == "VOST/" + name) return *it;
    }
    return nullptr;
  }
};

inline void fillCreators(cRaceModules& m) {
  m.newCourse = []() -> iRaceCourse* {
    RaceWorld* w = RaceWorld::current;
    w->course = w->nextCourse != nullptr ? w->nextCourse.release() : new FakeCourse();
    return w->course;
  };
  m.newCarModel = [](const cCarSpec*) -> iCarModel* {
    auto* model = new FakeCarModel();
    RaceWorld::current->models.push_back(model);
    return model;
  };
  m.newTextureCombiner = []() -> iTextureCombiner* {
    RaceWorld* w = RaceWorld::current;
    w->combiner = new FakeCombiner(&w->combinerLog);
    return w->combiner;
  };
  m.newEffectManager = []() -> iEffectManager* { return RaceWorld::current->effects = new FakeEffects(); };
  m.newRaceLighter = []() -> iRaceLighter* { return RaceWorld::current->lighter = new FakeLighter(); };
  m.newVostEffect = [](const char* path) -> iVostEffect* {
    auto* effect = new FakeVostEffect(path);
    RaceWorld::current->screens.push_back(effect);
    return effect;
  };
  m.newLiveCastSocket = []() -> iLiveCastSocket* {
    RaceWorld* w = RaceWorld::current;
    w->socket = new FakeSocket(&w->sent);
    return w->socket;
  };
  m.newRival = []() -> cCharacter* {
    ++RaceWorld::current->rivals;
    return new FakeCharacter(RaceWorld::current->rivalId, "Rival", "Rivals");
  };
  m.newPlayer = []() -> cCharacter* {
    ++RaceWorld::current->players;
    return new FakeCharacter(0x200, "Opponent", "Others");
  };
  m.getCarAuraID = [](const cCharacter*) -> int32_t { return RaceWorld::current->aura; };
}

// The straight of the race tests: 60 points 2 m apart along +z, checkpoints at points 10, 20,
// 30 and 40 (the cars start one point before 10, the goal at 40).
inline std::unique_ptr<FakeCourse> straightCourse(uint32_t key = 0) {
  auto c = std::make_unique<FakeCourse>();
  c->loadPoints(FakeCourse::straightPoints(60));
  c->checkpoints = {10, 20, 30, 40};
  c->key = key;
  return c;
}

// A loop of 40 points, the line at point 0, two laps.
inline std::unique_ptr<FakeCourse> loopCourse(int laps = 2, uint32_t key = 0) {
  auto c = std::make_unique<FakeCourse>();
  c->loadPoints(FakeCourse::loopPoints(40));
  c->type = iRaceCourse::kCOURSE_TYPE_LAP;
  c->laps = laps;
  c->checkpoints = {0, 0};
  c->key = key;
  return c;
}

class RaceFixture : public ::testing::Test {
protected:
  static constexpr int32_t kFrame = 20;  // ms per frame in these tests
  static inline uint32_t systemClock = 0;

  void SetUp() override {
    savedModules_ = cAppModules::get();
    world_.combinerLog.clear();
    RaceWorld::current = &world_;
    fillCreators(cAppModules::get().race);
    cAppModules::get().renderer.pSeam = &renderer_;

    cTimer::_bIsPaused = true;
    cTimer::_nPauseTime = 100000;
    systemClock = 5000000;
    _sSystem::setClock(&kClock);

    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&dummy_[0]);
    app_.pAmbientSE = reinterpret_cast<caPlayAudio*>(&dummy_[1]);
    app_.pMusicADX = reinterpret_cast<caPlayADX*>(&dummy_[2]);
    app_.pCueSheetADX = reinterpret_cast<caCueSheetADX*>(&dummy_[3]);
    app_.ghost = &ghost_;
    iAppSound::install(&sound_);

    cSystem::_pInstance = &system_;
    system_.Config.bStoreLiveCastEnable = false;
    tInterfaceSupport<cUi>::pInstance = &input_;
    iRaceScreens::install(&screens_);
    iStoreMonitor::install(&monitor_);
    iNetStatMonitor::install(&netStatus_);
    savedRivals_ = iRivalTable::get();
    iRivalTable::install(&rivals_);
    savedCars_ = iCarTable::get();
    iCarTable::install(&wheels_);
    readSettings("");
    cGameDB::_pInstance = &db_;
    cRace::_idxGhostFile = -1;
    std::srand(1);
    ASSERT_TRUE(temp_.made());
    cTempDirectory::set(temp_.path().c_str());
  }

  void TearDown() override {
    cTempDirectory::set(nullptr);
    session_.destroyRace();
    session_.destroy();
    cGameDB::_pInstance = nullptr;
    iCarTable::install(savedCars_);
    iRivalTable::install(savedRivals_);
    iNetStatMonitor::install(nullptr);
    iStoreMonitor::install(nullptr);
    iRaceScreens::install(nullptr);
    tInterfaceSupport<cUi>::pInstance = nullptr;
    cSystem::_pInstance = nullptr;
    iAppSound::install(nullptr);
    _sSystem::setClock(nullptr);
    cTimer::_bIsPaused = false;
    cAppModules::get() = savedModules_;
    RaceWorld::current = nullptr;
    g_pCarStateRef[0] = g_pCarStateRef[1] = nullptr;
  }

  // The game settings from a settings text, over a course table of one course with four
  // checkpoints; "" gives the defaults.
  void readSettings(const std::string& text) {
    cSettingFile file;
    file.loadFromMemory(text.data(), text.size());
    db_.prepare(file, &courses_);
  }

  // A race for a mode on a course, with one actor per character given (slots 0, 1), built as
  // a race-mode sequence builds it: course, actors, texture atlas, car programs, effects,
  // start-ready. The objects the creators noted for an earlier race are forgotten.
  cRace& makeRace(cGameSession::SESSION_MODE mode, std::unique_ptr<FakeCourse> course, std::vector<cCharacter*> drivers,
                  float step = 0.0f, unsigned long flags = 0) {
    world_.screens.clear();
    world_.models.clear();
    world_.nextCourse = std::move(course);
    session_.createRace(1, mode, flags, nullptr);
    cRace& race = *session_.pRace;
    race.createCourse(world_.nextCourse != nullptr ? world_.nextCourse->key : 0u, false);
    for (size_t i = 0; i < drivers.size(); ++i) {
      programs_[i] = new FakeProgram(&programLog_[i], step, step > 0.0f ? 80.0f : 0.0f);
      actors_[i] = new cActor(drivers[i], programs_[i]);
      race.addActor(static_cast<long>(i), actors_[i]);
    }
    race.combineTexture();
    race.combineCarObject();
    race.initCarProgram();
    race.initEffect(false);
    race.raceReady();
    return race;
  }

  // Arms the clock so that the race time is -lead now, and sets the start-ready state.
  void arm(cRace& race, int32_t lead) {
    race.slStartBase = cTimer::_nPauseTime;
    race.slClockOffset = lead;
    race.slState = cRace::kRACE_STATE_START_READY;
  }

  // One frame: the game clock moves on by ms, then the race's five calls.
  void frame(cRace& race, int32_t ms = kFrame) {
    cTimer::_nPauseTime += ms;
    systemClock += static_cast<uint32_t>(ms);
    race.tick();
    race.tickVost2D();
    race.update();
    race.draw();
    race.drawVost2D();
  }

  // Frames until the race leaves a state (at most n); the frames run.
  int runWhile(cRace& race, cRace::RACE_STATE state, int n) {
    int i = 0;
    while (i < n && race.slState == state) {
      frame(race);
      ++i;
    }
    return i;
  }

  const vantortest::TempDir temp_{"race-"};
  FakeCharacter player_{0x101, "Player", "Home"};
  FakeCharacter second_{0x102, "Second", "Away"};
  FakeCharacter rival_{static_cast<int32_t>(0xFF000001u), "Rival", "Rivals"};

  RaceWorld world_;
  RecordingRenderer renderer_;
  RecordingSound sound_;
  FakeGhost ghost_;
  FakeScreens screens_;
  FakeStoreMonitor monitor_;
  FakeNetStat netStatus_;
  FakeRivals rivals_;
  FakeWheels wheels_;
  InputStub input_;
  cSystem system_;
  cApplication app_;
  cGameSession session_;
  cGameDB_Dynamic db_;
  ProgramLog programLog_[2];
  FakeProgram* programs_[2] = {nullptr, nullptr};
  cActor* actors_[2] = {nullptr, nullptr};

private:
  class OneCourse : public iCourseTable {
  public:
    int32_t getCourseCount() const override { return 1; }
    const char* getCourseName(int32_t course) const override { return course == 0 ? "Harrow" : nullptr; }
    int32_t getCourseType(int32_t) const override { return 1; }
    int32_t getCheckpointCount(int32_t) const override { return 4; }
    int32_t getLapCount(int32_t) const override { return 0; }
  };
  static uint32_t now() { return systemClock; }
  static uint32_t nowMicro() { return systemClock * 1000u; }
  static constexpr _sSystem::Clock kClock = {&RaceFixture::now, &RaceFixture::nowMicro};

  OneCourse courses_;
  cAppModules savedModules_;
  iRivalTable* savedRivals_ = nullptr;
  iCarTable* savedCars_ = nullptr;
  long dummy_[4] = {};
};

}  // namespace race_test
