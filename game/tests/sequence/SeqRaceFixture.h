// The race sequence base's fixture over the race core's: a straight course whose goal camera
// set the replay-camera writer puts where the course table says, the camera interface with its
// main channel, and the steps a race mode runs the base through.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/GameDB.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/CarCameras.h"
#include "game/camera/LibRepCam.h"
#include "game/playerdata/CourseDB.h"
#include "game/sequence/race/SeqRace.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/renderer/LoadingServices.h"
#include "kormelin/System.h"
#include "tools/repcamwriter/RepCamWriter.h"

namespace seqrace_test {

using race_test::RaceFixture;
using Vec = _sSerial::_sVector3d;

inline int scriptedDraw = 0;
inline int scriptedRandom() { return scriptedDraw; }

class SeqRaceTest : public RaceFixture {
protected:
  void SetUp() override {
    RaceFixture::SetUp();
    if (HasFatalFailure()) return;
    kormelin::System::initializeSystem(0, nullptr);
    ASSERT_TRUE(files_.start(false));
    const std::string base = temp_.path() + "/COURSE/S/path/";
    std::filesystem::create_directories(base);
    db_.pCourses.reset(new cCourseData[1]);
    db_.slCourseCount = 1;
    std::snprintf(db_.pCourses[0].szIdentifier, sizeof db_.pCourses[0].szIdentifier, "S");
    std::snprintf(db_.pCourses[0].szCenterPath, sizeof db_.pCourses[0].szCenterPath, "%scenter.path", base.c_str());
    db_.publish();
    cameras_.slMainChannel = cameras_.attach(cCameraInterface::kMainSceneManager);
    cCameraInterface::_pInstance = &cameras_;
    seqRace::_pRandom = scriptedRandom;
    session_.initialize();
    savedFrameTime_ = cTimer::_nFrameTime;
    savedBaseOffset_ = cTimer::_nBaseOffset;
    syncClock();
  }
  // The running clock kept at the frozen game time, so a camera blend started now measures
  // the game time that the frames move on.
  static void syncClock() { cTimer::_nFrameTime = cTimer::_nBaseOffset + cTimer::_nPauseTime; }
  void TearDown() override {
    seqRace::_pRandom = nullptr;
    cTimer::_nFrameTime = savedFrameTime_;
    cTimer::_nBaseOffset = savedBaseOffset_;
    cCameraInterface::_pInstance = nullptr;
    db_.unpublish();
    files_.stop();
    RaceFixture::TearDown();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

  // The goal camera set of the course with that many tracks (each over the whole path).
  void writeGoalSet(int tracks) {
    auto* set = static_cast<LibRepCam::cExecutor*>(LibRepCam::cExecutor::getClassObject()->_create());
    for (int t = 0; t < tracks; ++t) {
      std::vector<repcamwriter::KeySpec> keys;
      for (int k = 0; k < 2; ++k) {
        const float y = 10.0f + 5.0f * static_cast<float>(t);
        keys.push_back({static_cast<float>(k), Vec{0.0f, y, 2.0f * static_cast<float>(k)}, Vec{0.0f, 0.0f, 40.0f},
                        Vec{0.0f, y + 1.0f, 2.0f * static_cast<float>(k)}, 0.6f, 0.0f, 0.5f});
      }
      set->addCamera(repcamwriter::makeTrack("goal", 0.0f, 60.0f, 0, keys));
    }
    writeFile(goalFile(), repcamwriter::setBytes(set));
    set->unlink();
  }
  std::string goalFile() const {
    char name[LibRepCam::cExecutor::kPathSize];
    seqRace::goalCameraFile(0, name, sizeof name);
    return name;
  }
  static void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // A started race of one player and a race sequence bound to it with its cameras.
  cRace& startRace(seqRace& seq, bool battle = false) {
    cRace& race = battle ? makeRace(cGameSession::kSESSION_MODE_STORE_BATTLE, race_test::straightCourse(), {&player_, &second_})
                         : makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, race_test::straightCourse(), {&player_});
    arm(race, 4000);
    runWhile(race, cRace::kRACE_STATE_START_READY, 1);
    runWhile(race, cRace::kRACE_STATE_START_WAIT, 400);
    syncClock();
    seq.onCreate(nullptr);
    seq.tickInitialize();
    return race;
  }
  // One frame of the sequence.
  void step(seqRace& seq, uint32_t pressed = 0) {
    input_.ulTrg = pressed;
    cTimer::_nPauseTime += kFrame;
    systemClock += kFrame;
    syncClock();
    seq.onTick(nullptr);
    seq.onUpdate(nullptr);
    channel()->update(false);
    input_.ulTrg = 0;
  }
  // The race's goal in this frame, reached by the actor of that slot.
  void reachGoal(seqRace& seq, cRace& race, int32_t slot) {
    cCourseProgress& progress = race.aProgress[slot];
    progress.slSection = 2;
    progress.lapShot.bPassed = progress.lapShot.bGoal = true;
    race.slTimeLeft = 100000;
    step(seq);
  }
  cCameraChannel* channel() { return cameras_.getMainChannel(); }

  renderer_test::LoadingServices files_;
  cCameraInterface cameras_;
  cCourseDB db_;
  int32_t savedFrameTime_ = 0;
  int32_t savedBaseOffset_ = 0;
};

}  // namespace seqrace_test
