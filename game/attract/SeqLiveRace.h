// seqLiveRace: on a cabinet idle in the attract loop, the race its linked partner plays right
// now. The caster sent the race set-up through the store monitor and sends one live-cast packet
// a frame over UDP (port 19999, only the paired host's datagrams are taken); the view builds the
// same course and cars, feeds the cars from the packets, films them with the live camera under
// the replay overlay, and ends when a car reaches its goal (2 s, then a 1 s fade), when the cast
// stops or when packets stop for 10 s.
//
// Phases: 0 initialise (the set-up checked: a refused one, or one on a course that cannot be
// raced here (DemoCourseRefusal.h), ends the view with control 3 to the caster), 1 cars and cameras, 2 wait for loading, 3 get in step with the caster (3 s), 5 the
// race, 6 the goal wait, 7 the final fade. A parent's signal ends it with its code (a second
// live-cast offer, 5, is ignored); every other end returns 0.
//
// Main thread only; the watcher's receive side runs on the UDP client's job.
#pragma once

#include <cstdint>

#include "game/app/NetLiveRaceInfo.h"
#include "game/attract/SeqReplayBase.h"

class cLiveCharacter;
class cUDPVLWatcher;
class cUDPClient;

class seqLiveRace : public seqReplayBase {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_LOAD_RESOURCE = 1,
    kPHASE_WAIT_ASYNC_LOAD = 2,
    kPHASE_SYNC_WAIT = 3,
    kPHASE_SYNC_ERROR = 4,
    kPHASE_RACE = 5,
    kPHASE_ABORT_WAIT = 6,
    kPHASE_ABORT = 7,
  };
  static constexpr uint16_t kPort = 19999;
  static constexpr int32_t kSyncWindowMs = 3000;
  static constexpr int32_t kLinkLossMs = 10000;
  static constexpr int32_t kOverlayDelayMs = 2000;
  static constexpr int32_t kGoalWaitMs = 2000;
  static constexpr int32_t kFadeMs = 1000;
  static constexpr uint32_t kLampView = 0x40;
  static constexpr const char* kCameraSetName = "replay_cam";

  seqLiveRace() = default;
  ~seqLiveRace() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;
  bool parentSignalHandler(long sender, long signal, void* data) override;
  void makeName() override;

  void tickInitialize();
  void tickLoadResource();
  void tickWaitAsyncLoad();
  void tickSyncWait();
  void tickRace();
  void tickAbortWait();
  void tickAbort();
  void tickSyncError() {}
  void drawSyncWait() {}
  void drawSyncError() {}
  void drawRace();

  const cUDPVLWatcher* getWatcher() const { return pWatcher; }
  const cNetLiveRaceInfo& getSetup() const { return setup; }
  int32_t getDisplayTime() const { return slDisplayTime; }
  bool isSetupDone() const { return bSetup; }

private:
  // Live-cast control to the caster through the store monitor (1 ready, 3 stop).
  static void tellCaster(uint32_t code);
  static void stopLoadingScreen();
  void endView();

  int32_t slDisplayTime = -1;
  int32_t slSyncDeadline = 0;
  int32_t slOrbitCamera = -1;
  int32_t slChaseCamera = -1;
  int32_t slLiveCamera = -1;
  cLiveCharacter* apChara[2] = {nullptr, nullptr};
  cNetLiveRaceInfo setup;
  cUDPVLWatcher* pWatcher = nullptr;
  cUDPClient* pClient = nullptr;
  bool bSetup = false;
  int32_t slEndTime = 0;
};
