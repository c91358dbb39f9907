// The rival's spoken lines over a scripted race: a fake course and lead distance, scripted lap,
// checkpoint and race states, the game clock paused at each frame's time, and the sound kit's
// channel stream as the voice player (the test plays each started part as a stream of known
// length and records the starts). One race has the player's own car on a night course, whose
// story event word takes the lead changes the lines mark and gives back the techniques.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalSceneHelper.h"
#include "game/app/Timer.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/seam/RivalLights.h"
#include "game/character/Monologue.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostPack.h"
#include "game/sound/Manager.h"
#include "game/tests/fakes/RaceFakes.h"
#include "platform/media/ADXM.h"
#include "platform/media/SoundKit.h"
#include "platform/tests/TempDir.h"
#include "tools/demowriter/DemoWriter.h"

namespace {

using race_fakes::FakeCourse;
using race_fakes::FakeProgram;

constexpr uint32_t kEverywhere = 0x7u | 0x78u | 0x3E00u | 0x10000u | 0x4000u | 0x20000u;
constexpr int32_t kFrameMs = 16;
constexpr int32_t kPartMs = 1600;  // 100 frames

struct Start {
  int32_t time;
  int32_t row;
  std::string cue;
};

class Monologue : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    media::resetPartitions();
    media::setAdxStep(kFrameMs);
    archive_ = dir_.file("voice.afs");
    ASSERT_TRUE(demowriter::writeFile(archive_, media::makeArchive({kPartMs})));
    ASSERT_EQ(ADXF_LoadPartitionNw(9, archive_.c_str(), nullptr, nullptr), 0);
    ADXM_ExecMain();
    ASSERT_TRUE(voice_.create());
    app_.setDefAllVol();
    app_.pAHX[0] = &voice_;
    session_.aucPlayerOptions[1] = 0x01;  // the rival's voice on
    race_ = new cRace(0);
    session_.pRace = race_;
    auto* course = new FakeCourse();
    course->key = 0x00000002u;  // course 2, dry, day
    race_->pCourse = course;
    race_->apActor[0] = new cActor(nullptr, player_ = new FakeProgram());
    race_->apActor[1] = new cActor(nullptr, rival_ = new FakeProgram());
    player_->slKind = iCarProgram::kKIND_PLAYER_CAR;
    race_->slLocalSlot = 0;
    race_->slState = cRace::kRACE_STATE_RACING;
    race_->slStartBase = 0;
    race_->slClockOffset = 0;
    race_->aProgress[0].fDistanceToGo = race_->aProgress[1].fDistanceToGo = 5000.0f;
    cTimer::_bIsPaused = true;
    cTimer::_nPauseTime = 0;
    _sRandom::initRandMT(1234);
  }
  void TearDown() override {
    m_.terminate();
    app_.pAHX[0] = nullptr;
    voice_.destroy();
    session_.pRace = nullptr;
    delete race_;
    cTimer::_bIsPaused = false;
    cTimer::_nPauseTime = 0;
    media::resetPartitions();
  }
  // A line file of the lines at dir/<name>_set.mlg (base name <name>).
  std::string lines(const std::string& name, const std::vector<demowriter::Line>& l) {
    const std::string path = dir_.path() + "/" + name + "_set" + std::to_string(files_++) + ".mlg";
    EXPECT_TRUE(demowriter::writeFile(path, demowriter::lineFile(l)));
    return path;
  }
  static demowriter::Line line(uint32_t flags, const std::string& cue, int32_t face = 1) {
    return {flags, {}, {{cue, face}}};
  }
  // initialize, then the sets of the rows given.
  void start(const std::vector<std::pair<int, std::string>>& sets) {
    m_.initialize();
    for (const auto& [row, path] : sets) m_.sets[row].initialize(path.c_str(), true);
  }
  // One frame at time t: the monologue's frame, then the kit plays a part just started.
  void frame(int32_t t) {
    cTimer::_nPauseTime = t;
    const MONOLOGUE::VOICEHEADER* before = m_.pPlaying;
    const int32_t part = m_.partIndex;
    m_.execute();
    if (m_.pPlaying != nullptr && (m_.pPlaying != before || m_.partIndex != part)) {
      starts_.push_back({t, m_.playingRow, m_.pPlaying->parts[static_cast<size_t>(m_.partIndex)].cue});
      duckAtStart_.push_back(m_.duckLevel);
      ADXCS_StartAfs(voice_.adxcs, 9, 0);
    }
    if (m_.requestedRow != lastRequest_ && m_.requestedRow >= 0) requests_.push_back({t, m_.requestedRow, ""});
    lastRequest_ = m_.requestedRow;
    ADXM_ExecMain();
  }
  void runUntil(int32_t end) {
    for (; now_ <= end; now_ += kFrameMs) frame(now_);
  }

  vantortest::TempDir dir_{"vantor-monologue-"};
  std::string archive_;
  cApplication app_;
  cGameSession session_;
  cRace* race_ = nullptr;
  FakeProgram* player_ = nullptr;
  FakeProgram* rival_ = nullptr;
  caPlayAHX voice_{};
  cMonologue m_;
  std::vector<Start> starts_, requests_;
  std::vector<int32_t> duckAtStart_;
  int32_t lastRequest_ = -1;
  int32_t now_ = 0;
  int files_ = 0;
};

TEST_F(Monologue, TrailingFromTheStartGivesPeriodicLinesAt16000And28000) {
  race_->fGap = -20.0f;
  start({{0, lines("R", {line(kEverywhere, "R_001")})},
         {1, lines("R", {line(kEverywhere | (1u << 8), "R_002")})}});
  runUntil(30000);
  ASSERT_GE(requests_.size(), 3u);
  EXPECT_EQ(requests_[0].row, 0);
  EXPECT_EQ(requests_[0].time / 100, 2000 / 100);
  EXPECT_EQ(requests_[1].row, 1);
  EXPECT_EQ(requests_[1].time / 100, 16000 / 100);
  EXPECT_EQ(requests_[2].row, 1);
  EXPECT_EQ(requests_[2].time / 100, 28000 / 100);
  ASSERT_GE(starts_.size(), 2u);
  for (int32_t duck : duckAtStart_) EXPECT_LE(duck, 15);
  EXPECT_EQ(m_.distanceClass, 4);  // behind, within the middle distance
}

TEST_F(Monologue, ALeadChangeStopsThePlayingLineAndStartsItsOwnWithin250Frames) {
  race_->fGap = -20.0f;
  start({{1, lines("R", {line(kEverywhere, "R_002")})}, {4, lines("R", {line(kEverywhere, "R_004", 3)})}});
  runUntil(16400);  // the periodic line plays
  ASSERT_EQ(starts_.size(), 1u);
  ASSERT_NE(m_.pPlaying, nullptr);
  race_->fGap = 10.0f;
  const int32_t changed = now_;
  frame(now_);
  now_ += kFrameMs;
  EXPECT_NE(player_->ulStoryEvents & iCarProgram::kNOTICE_AHEAD, 0u);
  // The playing line was stopped at once and the music is still lowered: the lead-change line
  // starts in the same frame.
  ASSERT_EQ(starts_.size(), 2u);
  EXPECT_EQ(starts_[1].row, 4);
  EXPECT_EQ(starts_[1].cue, "R_004");
  EXPECT_EQ(starts_[1].time, changed);
  EXPECT_LE(duckAtStart_[1], 15);
  EXPECT_EQ(m_.coolDown, 0);
  // With the music up again, the next lead change waits for the lowering, at most 250 frames.
  runUntil(changed + 400 * kFrameMs);
  ASSERT_EQ(m_.pPlaying, nullptr);
  EXPECT_EQ(m_.duckLevel, 255);
  m_.sets[3].initialize(lines("R", {line(kEverywhere, "R_003", 2)}).c_str(), false);
  race_->fGap = -10.0f;
  const int32_t again = now_;
  runUntil(again + 300 * kFrameMs);
  ASSERT_EQ(starts_.size(), 3u);
  EXPECT_EQ(starts_[2].row, 3);
  EXPECT_LE(duckAtStart_[2], 15);
  EXPECT_LE(starts_[2].time - again, 250 * kFrameMs);
  EXPECT_GE(starts_[2].time - again, 16 * kFrameMs);  // 255 down to 15 at 15 a frame
}

TEST_F(Monologue, OtherRequestsWaitForTheCoolDown) {
  race_->fGap = -20.0f;
  start({{0, lines("R", {line(kEverywhere, "R_001")})}, {1, lines("R", {line(kEverywhere, "R_002")})}});
  runUntil(2000 + 120 * kFrameMs);
  ASSERT_EQ(starts_.size(), 1u);  // row 0 at the start
  // The part plays 100 frames; ask for another line right after it ended.
  m_.state = cMonologue::kSTATE_WAIT;
  ASSERT_EQ(m_.pPlaying, nullptr);
  ASSERT_GT(m_.coolDown, 0);
  const int32_t asked = now_;
  m_.requestVoice(1);
  runUntil(asked + 400 * kFrameMs);
  ASSERT_EQ(starts_.size(), 2u);
  EXPECT_GE((starts_[1].time - asked) / kFrameMs, m_.kCoolDown - 110);
}

TEST_F(Monologue, UsedLinesWithTheRepeatBitAreFreed) {
  start({{1, lines("R", {line(kEverywhere | (1u << 8), "R_002")})}, {2, lines("R", {line(kEverywhere, "R_003")})}});
  m_.execInit();
  m_.courseNumber = 2;
  EXPECT_NE(m_.getVoice(1), nullptr);
  EXPECT_NE(m_.getVoice(1), nullptr);  // freed and picked again
  EXPECT_NE(m_.getVoice(2), nullptr);
  EXPECT_EQ(m_.getVoice(2), nullptr);  // without the bit the set stays silent
}

TEST_F(Monologue, TheApproachToTheGoalFitsOnlyGoalLinesAndStagesAboveThreeFitNothing) {
  start({{3, lines("R", {line(kEverywhere, "R_010"), line(0x7u | 0x3E00u | 0x30000u | 0x4000u | (1u << 7), "R_011")})}});
  m_.execInit();
  m_.courseNumber = 2;
  m_.state = cMonologue::kSTATE_ALMOST_GOAL;
  MONOLOGUE::VOICEHEADER* goal = m_.getVoice(3);
  ASSERT_NE(goal, nullptr);
  EXPECT_STREQ(goal->parts[0].cue, "R_011");
  EXPECT_EQ(m_.getVoice(3), nullptr);
  m_.state = cMonologue::kSTATE_RACE;
  m_.lapCount = 4;
  EXPECT_EQ(m_.getVoice(3), nullptr);
  m_.lapCount = 3;
  EXPECT_NE(m_.getVoice(3), nullptr);
  // The speaker rule: another speaker's cue needs bit 19.
  start({{5, lines("R", {line(kEverywhere, "NAVI_001"), line(kEverywhere | (1u << 19), "NAVI_002")})}});
  m_.execInit();
  m_.courseNumber = 2;
  MONOLOGUE::VOICEHEADER* other = m_.getVoice(5);
  ASSERT_NE(other, nullptr);
  EXPECT_STREQ(other->parts[0].cue, "NAVI_002");
}

TEST_F(Monologue, WithTheVoiceSwitchOffNothingStarts) {
  session_.aucPlayerOptions[1] = 0x10;  // difficulty only
  race_->fGap = -20.0f;
  start({{0, lines("R", {line(kEverywhere, "R_001")})}, {1, lines("R", {line(kEverywhere | (1u << 8), "R_002")})}});
  runUntil(20000);
  EXPECT_TRUE(starts_.empty());
  EXPECT_EQ(m_.duckLevel, 255);
}

TEST_F(Monologue, TheFaceChangeRule) {
  m_.execInit();
  m_.pRace = race_;
  cTimer::_nPauseTime = 5000;
  m_.shownFace = 2;
  m_.faceTime = 4500;
  m_.wantedFace = 3;
  m_.faceAtOnce = false;
  m_.manageFace();
  EXPECT_EQ(m_.shownFace, 2);  // within 1000 ms of the last change
  cTimer::_nPauseTime = 5600;
  m_.manageFace();
  EXPECT_EQ(m_.shownFace, 3);
  EXPECT_EQ(m_.faceTime, 5600);
  m_.wantedFace = 4;
  m_.faceAtOnce = true;  // between parts of one line
  m_.manageFace();
  EXPECT_EQ(m_.shownFace, 4);
  m_.shownFace = 0;
  m_.wantedFace = 1;
  m_.manageFace();
  EXPECT_EQ(m_.shownFace, 1);  // nothing shown: at once
}

TEST_F(Monologue, TheShownFaceGoesToTheRaceDisplaysRightBlock) {
  cVostPackManager packs;
  cVostGamePack pack;
  cVost2DRightBlock block;
  pack.pRightBlock = &block;
  packs.pCurrent = &pack;
  packs.slCurrentType = cVostPackManager::kAP_TYPE_GAME;
  cVostPackManager* saved = cVostPackManager::g_pVostPackManager;
  cVostPackManager::g_pVostPackManager = &packs;
  race_->fGap = -20.0f;
  start({{0, lines("R", {{kEverywhere, {}, {{"R_001", 3}, {"R_002", 5}}}})}});
  block.bFacePatternSet = true;
  runUntil(2000);
  EXPECT_EQ(block.slFacePattern, 0);
  EXPECT_TRUE(block.bFacePatternSet);  // unchanged: nothing to apply
  runUntil(2400);
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(block.slFacePattern, 2);  // face number 3: pattern 2
  EXPECT_FALSE(block.bFacePatternSet);
  block.bFacePatternSet = true;
  runUntil(2400 + 100 * kFrameMs);
  EXPECT_EQ(block.slFacePattern, 4);  // the second part's face at once
  EXPECT_FALSE(block.bFacePatternSet);
  cVostPackManager::g_pVostPackManager = saved;
  packs.pCurrent = nullptr;
}

TEST_F(Monologue, AtTheRaceEndTheVoiceFadesByFiveAFrame) {
  race_->fGap = -20.0f;
  start({{0, lines("R", {{kEverywhere, {}, {{"R_001", 1}, {"R_002", 2}}}})}});
  runUntil(2400);
  ASSERT_NE(m_.pVoicePlayer, nullptr);
  race_->slState = cRace::kRACE_STATE_END;
  const int32_t v = ADXCS_GetOutVol(voice_.adxcs);
  frame(now_);
  EXPECT_EQ(m_.state, cMonologue::kSTATE_ABORT);
  EXPECT_EQ(ADXCS_GetOutVol(voice_.adxcs), v - 5);
  frame(now_ + kFrameMs);
  EXPECT_EQ(ADXCS_GetOutVol(voice_.adxcs), v - 10);
  m_.terminate();
  EXPECT_EQ(app_.fDuckGain, 1.0f);
  EXPECT_EQ(ADXCS_GetStat(voice_.adxcs), ADXCS_STAT_STOP);
}

TEST_F(Monologue, LineFilesAreCheckedBeforeUse) {
  cMonologueResource r;
  r.initialize(dir_.file("missing_set.mlg").c_str(), false);
  EXPECT_EQ(r.getLineCount(), 0);
  r.initialize(std::string(64, 'a').c_str(), false);  // over 63 characters
  EXPECT_EQ(r.getLineCount(), 0);
  const demowriter::Bytes good = demowriter::lineFile({line(kEverywhere, "R_001"), line(kEverywhere, "R_002")});
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    int32_t lines;
    int32_t valid;
  } const cases[] = {
      {"size beyond the file", 0, 100000, 0, 0}, {"size below the header", 0, 4, 0, 0},
      {"line count", 4, 0x40000000u, 0, 0},      {"line offset", 8, 0xFFFFFF00u, 2, 1},
      {"no parts", 16, 0, 2, 1},                 {"condition count", 16 + 8, 0xFFFF0000u, 2, 1},
  };
  for (const Case& c : cases) {
    demowriter::Bytes bad = good;
    demowriter::set32(bad, c.at, c.value);
    const std::string path = dir_.file("bad_set.mlg");
    ASSERT_TRUE(demowriter::writeFile(path, bad));
    r.initialize(path.c_str(), false);
    EXPECT_EQ(r.getLineCount(), c.lines) << c.what;
    int32_t valid = 0;
    for (int32_t i = 0; i < r.getLineCount(); ++i) valid += r.getLine(i)->valid ? 1 : 0;
    EXPECT_EQ(valid, c.valid) << c.what;
  }
  // Base names and the shuffle through the shared generator.
  ASSERT_TRUE(demowriter::writeFile(dir_.file("abc_def_1"), good));
  r.initialize(dir_.file("abc_def_1").c_str(), true);
  EXPECT_STREQ(r.getBaseName(), "abc_def");
}

// A computer rival that drives without lights.
class LightsOffRival : public FakeProgram, public iRivalLights {
public:
  LightsOffRival() { slKind = cCarProgram::kKIND_RIVAL; }
  bool isLightsOff() const override { return true; }
};

// A story race on a night course with the player's own car, driven without lights, against a
// rival without lights: the lead changes the lines mark in the car's word become its
// techniques (getting ahead: bit 2, being overtaken: bit 3), the lines keyed on them (339 and
// 342) are the ones chosen after those changes, and the scene judging after the race sees
// ATTACK_PLAYER and ATTACK_RIVAL.
TEST_F(Monologue, TheOvertakesOfAStoryRaceAreThePlayersTechniquesForTheLinesAndTheScenes) {
  auto* course = static_cast<FakeCourse*>(race_->pCourse);
  course->key = 0x00100002u;  // course 2, dry, night
  session_.ulModeWord = (session_.ulModeWord & ~0xFFu) | cGameSession::kSESSION_MODE_STORY;
  delete race_->apActor[0];
  delete race_->apActor[1];
  auto* car = new cKelmCar(kCAR_DRIVE_MODE_PLAYER, nullptr);
  race_->apActor[0] = new cActor(nullptr, car);
  race_->apActor[1] = new cActor(nullptr, new LightsOffRival());
  cCarState state;
  state.init();
  cCarState* slot = &state;
  car->ppCarState = &slot;
  car->pCourse = course;
  car->slActorIndex = 0;
  car->init(0);
  ASSERT_EQ(car->slSessionMode, cGameSession::kSESSION_MODE_STORY);
  ASSERT_NE(car->ulStoryEvents & iCarProgram::kSTORY_NIGHT, 0u);
  state.flags = 0;  // lights down

  // Each periodic set: a line keyed on a technique of the player's and a plain one.
  const uint32_t periodic = kEverywhere | (1u << 8);
  auto keyed = [&](int row, int32_t key) {
    demowriter::Line technique = line(periodic, "R_" + std::to_string(row) + "t");
    technique.condition = {261, 0, key};
    return lines("R" + std::to_string(row) + "/R", {technique, line(periodic, "R_" + std::to_string(row) + "0")});
  };
  race_->fGap = -20.0f;
  start({{0, lines("R0/R", {line(kEverywhere, "R_00")})},
         {1, keyed(1, 342)},
         {2, keyed(2, 339)},
         {3, lines("R3/R", {line(kEverywhere, "R_30")})},
         {4, lines("R4/R", {line(kEverywhere, "R_40")})}});
  bool aheadSeen = false, behindSeen = false;
  for (; now_ <= 80000; now_ += kFrameMs) {
    if (now_ == 20000) race_->fGap = 15.0f;   // the player gets ahead
    if (now_ == 45008) race_->fGap = -60.0f;  // the rival overtakes
    frame(now_);
    car->tick(static_cast<unsigned long>(now_));
    if (now_ == 20000) aheadSeen = (car->ulStoryEvents & iCarProgram::kCONDITION_ATTACK_PLAYER) != 0;
    if (now_ == 45008) behindSeen = (car->ulStoryEvents & iCarProgram::kCONDITION_ATTACK_RIVAL) != 0;
    EXPECT_EQ(car->ulStoryEvents & iCarProgram::kNOTICE_MASK, 0u) << "the marks last until the car's tick";
  }
  EXPECT_TRUE(aheadSeen) << "getting ahead at night without lights";
  EXPECT_TRUE(behindSeen) << "overtaken by a rival without lights";
  std::string trace;
  for (const Start& st : starts_) trace += std::to_string(st.time) + " " + std::to_string(st.row) + " " + st.cue + "\n";
  // Behind from the start, the plain line; after each change its technique's line.
  bool keyedAhead = false, keyedBehind = false;
  for (const Start& st : starts_) {
    if (st.row == 1 && st.time < 20000) {
      EXPECT_EQ(st.cue, "R_10") << trace;
    }
    if (st.row == 2) keyedAhead = keyedAhead || st.cue == "R_2t";
    if (st.row == 1 && st.time > 45008) keyedBehind = keyedBehind || st.cue == "R_1t";
  }
  EXPECT_TRUE(keyedAhead) << trace;
  EXPECT_TRUE(keyedBehind) << trace;

  race_->slState = cRace::kRACE_STATE_GOAL;
  cRivalSceneHelper scenes;
  scenes.update(true, false);
  EXPECT_TRUE(scenes.isSucceeded("ATTACK_PLAYER"));
  EXPECT_TRUE(scenes.isSucceeded("ATTACK_RIVAL"));
  EXPECT_FALSE(scenes.isSucceeded("ATTACK_GUTTER"));
  car->ppCarState = nullptr;
}

TEST_F(Monologue, GoldenTraceOfAScriptedRace) {
  // Behind from the start, ahead at 20 s, a checkpoint at 30 s, behind again at 45 s, the
  // approach to the goal at 60 s, the goal at 64 s.
  std::vector<std::pair<int, std::string>> sets;
  for (int row = 0; row < cMonologue::kSets; ++row) {
    std::vector<demowriter::Line> l;
    for (int i = 0; i < 3; ++i) {
      const uint32_t extra = (i == 2 ? (1u << 8) : 0u) | ((row == 3 || row == 4) && i == 1 ? (1u << 7) : 0u);
      l.push_back(line(kEverywhere | extra, "R_" + std::to_string(row) + std::to_string(i), i + 1));
    }
    sets.emplace_back(row, lines("R" + std::to_string(row) + "/R", l));
  }
  race_->fGap = -20.0f;
  start(sets);
  for (; now_ <= 66000; now_ += kFrameMs) {
    if (now_ == 20000) race_->fGap = 15.0f;
    if (now_ == 30000) {
      race_->aProgress[0].slSection = 1;
      race_->aslLastCrossing[0] = now_;
    }
    if (now_ == 45008) race_->fGap = -60.0f;
    if (now_ == 60000) race_->aProgress[0].fDistanceToGo = 150.0f;
    if (now_ == 61008) race_->fGap = 5.0f;
    if (now_ == 64000) race_->slState = cRace::kRACE_STATE_GOAL;
    frame(now_);
  }
  std::string trace;
  for (const Start& s : starts_) trace += std::to_string(s.time) + " " + std::to_string(s.row) + " " + s.cue + "\n";
  const char* golden =
      "2256 0 R_02\n16256 1 R_10\n20256 4 R_41\n31264 6 R_60\n45264 3 R_30\n";
  EXPECT_EQ(trace, golden);
}

}  // namespace
