// seqSuperPlay: the attract's replay of a recorded race (a ghost) with the automatic replay
// camera, the replay overlay and the race's music, fading to black at its end. Ghost type 0
// replays the last race recorded on this cabinet (or the next stock ghost), type 2 a random
// 90-second stretch of the next stock ghost; the race picks the ghost when the session makes it.
//
// Phases: 2 initialise (three ticks, the loading screen up), 3 ghost analysis (type 2), 4 load
// the course and the cars, 5 wait for them, 6 hold the loading screen at least 10 s and start,
// 7 the race, 8 the final fade. The race clock moves by the game time each frame took (16 ms at
// least, a second at most: cReplayPacer), so that a slow machine plays the replay in its time.
// Any signal of the parent ends the replay at once with its code; a replay that runs to
// its end returns 0. A ghost without a car (a stock file that did not load), and a ghost on a
// course that cannot be raced (DemoCourseRefusal.h), end the replay in its load step with 0,
// without a camera director or an overlay.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/ReplayPacer.h"
#include "game/attract/SeqReplayBase.h"
#include "game/carsim/GhostSelector.h"
#include "game/playerdata/Characters.h"

class cActor;
class cGhostResource;
class cSuperPlayCamera;

class seqSuperPlay : public seqReplayBase {
public:
  enum GHOSTTYPE : int32_t { kGHOSTTYPE_LAST_RACE = 0, kGHOSTTYPE_LIVE = 1, kGHOSTTYPE_STOCK = 2 };
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 2,
    kPHASE_ANALYZE_GHOST = 3,
    kPHASE_LOAD_RESOURCE = 4,
    kPHASE_WAIT_LOAD = 5,
    kPHASE_RACE_WAIT = 6,
    kPHASE_RACE = 7,
    kPHASE_WAIT_GOAL = 8,
    kPHASE_ABORT = 9,
  };
  static constexpr int32_t kTickMs = 16;
  static constexpr int32_t kWindowMs = 90000;
  static constexpr int32_t kLoadingHoldMs = 10000;
  static constexpr int32_t kOverlayDelayMs = 2000;
  static constexpr int32_t kFadeInMs = 1000;
  static constexpr int32_t kFadeOutMs = 1500;
  static constexpr int32_t kAnalyzeBudgetMs = 10;
  static constexpr uint32_t kLampView = 0x40;
  static constexpr const char* kCameraSetName = "replay_cam";

  static const int32_t sessionModeTbl[3];
  static GHOSTTYPE _ghostType;

  explicit seqSuperPlay(GHOSTTYPE type);
  ~seqSuperPlay() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;
  bool parentSignalHandler(long sender, long signal, void* data) override;
  void makeName() override;

  // The replay window of a recording from start to end: the whole race, or for type 2 a
  // 90-second stretch at (r mod 100) hundredths of the part before the last 90 s.
  static void replayWindow(GHOSTTYPE type, int32_t start, int32_t end, int32_t r, int32_t* first, int32_t* last);

  void tickInitialize();
  void tickEnumerateGhostFile();
  void tickSelectGhostFile();
  void tickAnalyzeGhost();
  void tickLoadResource();
  void tickWaitLoadRecource();
  void tickRaceWait();
  void tickRace();
  void tickWaitGoal();
  void tickAbort();
  void drawSelectGhostFile() {}
  void drawLoadResource() {}
  void drawRace() {}
  void drawWaitGoal() {}
  void drawAbort() {}

  int32_t getDisplayTime() const { return slDisplayTime; }
  int32_t getReplayStart() const { return slReplayStart; }
  int32_t getReplayEnd() const { return slReplayEnd; }
  cActor* getActor(int32_t i) const { return apActor[i & 1]; }
  const cSuperPlayCamera* getCamera() const { return pCamera; }
  int32_t getCameraSlot() const { return slCameraSlot; }

private:
  void setRaceTime(int32_t raceTime);
  void aimNightLight() const;

  int32_t slDisplayTime = -1;
  cGhostResource* pGhost = nullptr;
  cGhostSelector selector;
  int32_t slReplayStart = 0;
  int32_t slReplayEnd = 0;
  cGhostCharacter aChara[2];
  cActor* apActor[2] = {nullptr, nullptr};
  cSuperPlayCamera* pCamera = nullptr;
  int32_t slCameraSlot = -1;
  int32_t slCounter = 0;
  cReplayPacer pacer{kTickMs};
};
