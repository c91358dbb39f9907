// The race sequence base over the race core's fixture: a straight course whose goal camera set
// the replay-camera writer puts where the course table says, the camera interface with its main
// channel, and a small race sequence that runs the base's steps as a race mode would.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/tests/sequence/SeqRaceFixture.h"

namespace {

using seqrace_test::SeqRaceTest;
using seqrace_test::scriptedDraw;

TEST_F(SeqRaceTest, ThreeCamerasArePlacedTheBackViewActiveAndAFullChannelGivesNone) {
  seqRace seq;
  startRace(seq);
  cCameraChannel* c = channel();
  ASSERT_GE(seq.slBackViewCamera, 0);
  ASSERT_GE(seq.slOnboardCamera, 0);
  ASSERT_GE(seq.slGoalCamera, 0);
  EXPECT_NE(seq.slBackViewCamera, seq.slOnboardCamera);
  EXPECT_NE(seq.slOnboardCamera, seq.slGoalCamera);
  EXPECT_NE(dynamic_cast<cBackViewCamera*>(c->getCamera(seq.slBackViewCamera)), nullptr);
  EXPECT_NE(dynamic_cast<cOnboardCamera*>(c->getCamera(seq.slOnboardCamera)), nullptr);
  EXPECT_EQ(c->slActive, seq.slBackViewCamera);
  EXPECT_FALSE(seq.isOnboardCamera());
  EXPECT_EQ(seq.pGoalCameraSet, nullptr) << "no goal camera file";
  seq.onExit(nullptr);
  EXPECT_EQ(c->getCamera(seq.slBackViewCamera), nullptr);
  EXPECT_EQ(seq.slGoalCamera, -1);
  session_.destroyRace();

  // Every slot taken: each camera gets -1 and the race runs without it.
  while (c->addCamera(new cCamera) >= 0) {
  }
  seqRace full;
  startRace(full);
  EXPECT_EQ(full.slBackViewCamera, -1);
  EXPECT_EQ(full.slOnboardCamera, -1);
  EXPECT_EQ(full.slGoalCamera, -1);
  for (int i = 0; i < 5; ++i) step(full, cUi::kBTN_VIEW);
  EXPECT_FALSE(full.isOnboardCamera());
  full.onExit(nullptr);
}

TEST_F(SeqRaceTest, ViewChangeBlendsOver200MsAndASecondPressWithinItIsIgnored) {
  seqRace seq;
  startRace(seq);
  step(seq, cUi::kBTN_VIEW);
  seq.checkViewChange();  // the press is read by the subclass's check during the race
  input_.ulTrg = cUi::kBTN_VIEW;
  seq.checkViewChange();
  input_.ulTrg = 0;
  EXPECT_EQ(seq.slViewMode, seqRace::kVIEW_ONBOARD);
  ASSERT_TRUE(channel()->bInterpolating);
  EXPECT_EQ(channel()->slInterpolateTarget, seq.slOnboardCamera);
  // 100 ms later, still blending: the press is ignored.
  for (int i = 0; i < 5; ++i) step(seq);
  input_.ulTrg = cUi::kBTN_VIEW;
  seq.checkViewChange();
  input_.ulTrg = 0;
  EXPECT_EQ(seq.slViewMode, seqRace::kVIEW_ONBOARD);
  // The blend over: onboard active, the car drawn for an inside view.
  for (int i = 0; i < 6; ++i) step(seq);
  EXPECT_FALSE(channel()->bInterpolating);
  EXPECT_TRUE(seq.isOnboardCamera());
  step(seq);
  EXPECT_EQ(actors_[0]->slDrawMode, seqRace::kDRAW_MODE_INSIDE);
  // And back.
  input_.ulTrg = cUi::kBTN_VIEW;
  seq.checkViewChange();
  input_.ulTrg = 0;
  EXPECT_EQ(seq.slViewMode, seqRace::kVIEW_BACK);
  EXPECT_EQ(channel()->slInterpolateTarget, seq.slBackViewCamera);
  for (int i = 0; i < 12; ++i) step(seq);
  EXPECT_EQ(channel()->slActive, seq.slBackViewCamera);
  EXPECT_EQ(actors_[0]->slDrawMode, cActor::kDRAW_MODE_ACTOR);
  seq.onExit(nullptr);
}

TEST_F(SeqRaceTest, AWinCutsToTheCameraOfTheSetTheRandomValueChoosesOtherwiseNone) {
  writeGoalSet(3);
  struct Case {
    bool battle;
    int32_t winner;  // the slot that reaches the goal
    int draw;
    bool goalScene;
    uint32_t index;
  };
  const Case cases[] = {{false, 0, 7, true, 1}, {false, 0, 9, true, 0}, {true, 0, 5, true, 2}, {true, 1, 7, false, 0}};
  for (const Case& c : cases) {
    scriptedDraw = c.draw;
    seqRace seq;
    cRace& race = startRace(seq, c.battle);
    ASSERT_NE(seq.pGoalCameraSet, nullptr);
    EXPECT_EQ(seq.pGoalCameraSet->getCameraCount(), 3u);
    if (c.battle) {
      race.slState = cRace::kRACE_STATE_RACING;
      for (cActor* a : actors_) a->setCondition(cActor::kCONDITION_RACING, 0);
      race.aProgress[c.winner].fRaceRate = 1.0f;
      race.aProgress[1 - c.winner].fRaceRate = 0.5f;
    }
    reachGoal(seq, race, c.winner);
    ASSERT_EQ(race.slState, cRace::kRACE_STATE_GOAL) << c.winner;
    EXPECT_EQ(actors_[0]->slRank, c.winner);
    EXPECT_EQ(channel()->slActive == seq.slGoalCamera, c.goalScene) << c.winner << "/" << c.draw;
    if (c.goalScene) {
      EXPECT_EQ(seq.ulGoalCameraIndex, c.index);
      // The goal camera follows the chosen track: its eye at that track's height.
      const cCamera* goal = channel()->getCamera(seq.slGoalCamera);
      EXPECT_NEAR(goal->v3Position.y, 10.0f + 5.0f * static_cast<float>(c.index), 0.01f);
    }
    seq.onExit(nullptr);
    session_.destroyRace();
  }
}

TEST_F(SeqRaceTest, AGoalSetOfAnotherClassOrAnUnreadableFileIsAbsent) {
  // Another root class: a lone track.
  {
    auto* track = repcamwriter::makeTrack("x", 0.0f, 10.0f, 0, {});
    writeFile(goalFile(), repcamwriter::setBytes(reinterpret_cast<LibRepCam::cExecutor*>(track)));
    track->unlink();
  }
  seqRace wrong;
  startRace(wrong);
  EXPECT_EQ(wrong.pGoalCameraSet, nullptr);
  wrong.onExit(nullptr);
  session_.destroyRace();
  writeFile(goalFile(), {1, 2, 3, 4, 5, 6, 7, 8});
  seqRace broken;
  startRace(broken);
  EXPECT_EQ(broken.pGoalCameraSet, nullptr);
  broken.onExit(nullptr);
}

TEST_F(SeqRaceTest, TheSessionFlagsDecideThePhotosAndAFailedSetUpEndsWithoutThePhotoBit) {
  struct Case {
    uint32_t flags;
    bool takePhoto;
    bool captor;
    uint32_t after;
  };
  const Case cases[] = {
      {0x1, true, true, 0x1},  // the set-up fails on this course: no photo bit
      {0x9, false, false, 0x1},
      {0xB, false, false, 0xB},
      {0xB, true, false, 0xB},
      {0x8, true, false, 0x8},
  };
  for (const Case& c : cases) {
    seqRace seq;
    startRace(seq);
    session_.flagsWord() = c.flags;
    seq.beginFinalize(c.takePhoto);
    EXPECT_EQ(seq.pSSCaptor != nullptr, c.captor) << std::hex << c.flags;
    seq.tickFinalize();
    EXPECT_TRUE(seq.bPending) << "the sequence ends";
    EXPECT_EQ(seq.pSSCaptor, nullptr);
    EXPECT_EQ(session_.flagsWord(), c.after) << std::hex << c.flags << " " << c.takePhoto;
    seq.onExit(nullptr);
    session_.destroyRace();
  }
}

TEST_F(SeqRaceTest, OnboardAtTheEndMakesTheNextRaceStartOnboardWithoutABlend) {
  ASSERT_NE(session_.pGameConfig, nullptr);
  session_.pGameConfig->ucData[2] = 0x21;
  {
    seqRace seq;
    startRace(seq);
    input_.ulTrg = cUi::kBTN_VIEW;
    seq.checkViewChange();
    input_.ulTrg = 0;
    seq.onExit(nullptr);
    EXPECT_EQ(session_.pGameConfig->ucData[2], 0x29) << "bit 3 set, the others kept";
    session_.destroyRace();
  }
  seqRace next;
  startRace(next);
  next.setViewMode((session_.pGameConfig->ucData[2] >> 3) & 1, 0);
  EXPECT_FALSE(channel()->bInterpolating);
  EXPECT_TRUE(next.isOnboardCamera());
  EXPECT_EQ(next.slViewMode, seqRace::kVIEW_ONBOARD);
  next.setViewMode(0, 0);
  next.onExit(nullptr);
  EXPECT_EQ(session_.pGameConfig->ucData[2], 0x21);
}

TEST_F(SeqRaceTest, TheCourseVolumeReplacesTheDataFolderOfTheGoalFile) {
  struct Case {
    const char* center;
    const char* volume;
    const char* out;
  };
  const Case cases[] = {
      {"./data/COURSE/S/path/center.dat", "", "./data/COURSE/S/camera/s_goal_cam_f.kbo"},
      {"./data/COURSE/S/path/center.dat", "COURSE", "COURSE:COURSE/S/camera/s_goal_cam_f.kbo"},
      {"./data/COURSE/S/path/center.dat", "V", "V:COURSE/S/camera/s_goal_cam_f.kbo"},
      {"p", "COURSE", "COURSE:cam_f.kbo"},  // a bare name loses its first seven characters too
  };
  for (const Case& c : cases) {
    std::snprintf(db_.pCourses[0].szCenterPath, sizeof db_.pCourses[0].szCenterPath, "%s", c.center);
    db_.strVolumeName = c.volume;
    char out[LibRepCam::cExecutor::kPathSize];
    seqRace::goalCameraFile(0, out, sizeof out);
    EXPECT_STREQ(out, c.out) << c.volume;
  }
  // A buffer that holds the plain name but not the prefixed one gives no name.
  std::snprintf(db_.pCourses[0].szCenterPath, sizeof db_.pCourses[0].szCenterPath, "./data/COURSE/S/path/c.dat");
  db_.strVolumeName = "LONGVOLUME";
  char small[41];
  seqRace::goalCameraFile(0, small, sizeof small);
  EXPECT_STREQ(small, "");
}

}  // namespace
