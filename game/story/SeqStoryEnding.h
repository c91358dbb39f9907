// seqStoryEnding: the story's finale after a race against the final rival that ended at the
// goal: the ending player's title and staff roll over a replay of that race. The race's
// recording drives two ghost cars on the story race's own course (the course, both car models
// and the texture combiner taken over from the story race), filmed by the replay director in
// a reduced window with black bars around it, with the ending song. START after the first
// second of the replay, or the song's end, fades it out.
//
// Result: 0.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/zirn_vector3d.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/app/Race.h"
#include "game/app/ReplayPacer.h"
#include "game/app/Sequence.h"
#include "game/carsim/GhostSelector.h"
#include "game/sequence/seam/FlowSequences.h"

class _sSceneManager;
class cActor;
class cGhostCharacter;
class cGhostResource;
class cSuperPlayCamera;

class seqStoryEnding : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_ANALYZE = 0,
    kPHASE_BUILD = 1,
    kPHASE_TITLE = 4,
    kPHASE_REPLAY = 5,
    kPHASE_FADE_OUT = 6,
    kPHASE_END = 7,
  };
  static constexpr int32_t kLongRaceMs = 90000;
  static constexpr int32_t kTickMs = 16;
  static constexpr int32_t kAnalyzeBudgetMs = 10;
  static constexpr int32_t kStartLockMs = 1000;
  static constexpr int32_t kFadeWaitMs = 1000;
  static constexpr float kFadeInFrames = 30.0f;
  static constexpr float kFadeOutFrames = 60.0f;
  static constexpr float kBarDepth = 0.9998f;
  static constexpr unsigned long k2DSceneManager = 3;
  static constexpr long kMainSceneManager = 10;
  static constexpr uint32_t kMainClearColor = 0xE6000000u;
  static constexpr uint32_t kStretchFlag = 2;
  static constexpr int32_t kEndingSongVolume = 40;
  static constexpr const char* kEndingSong = "SONG:ZOBU_16_HOMEWARD";
  static constexpr const char* kCameraSet = "ending_cam";

  seqStoryEnding() = default;
  ~seqStoryEnding() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;

  // The replay periods of a recording that ends at endTime: its first 10 s and its last 75 s
  // (and 5 s beyond) for a recording over 90 s, none (the whole race) otherwise.
  static std::vector<cGhostPeriodSelector::sPeriod> replayPeriods(int32_t endTime);
  // The reduced window: half the screen's size, 40 % of its width (truncated) from the left
  // and a quarter of its height from the top.
  static _sScreenCoord stretchViewport(int32_t width, int32_t height);
  // The four bars covering the screen outside the window: x0, y0, x1, y1 each.
  static void barRects(const _sScreenCoord& window, int32_t width, int32_t height, float out[4][4]);
  // The four bars drawn black on the 2D manager at depth 0.9998, for a screen of that size.
  static void drawBars(_sSceneManager* manager, int32_t width, int32_t height);
  // The night light's direction from the camera position: (-x, -0.2 - y, -z) normalised; a zero
  // vector is left as it is.
  static _sSerial::_sVector3d nightLight(const _sSerial::_sVector3d& camera);
  // The music has ended for the ending: no player, stopped, played to its end or an error.
  static bool isMusicOver();

  // ---- Fields, in order ----
  int32_t slDeadline = 0;
  cRace::sHandOver kept;
  cGhostResource* pGhost = nullptr;
  cGhostCharacter* apChara[cRace::kSlots] = {nullptr, nullptr};
  cRace* pEndingRace = nullptr;
  cActor* apActor[cRace::kSlots] = {nullptr, nullptr};
  cSuperPlayCamera* pCamera = nullptr;
  int32_t slCameraSlot = -1;
  cGhostPeriodSelector selector;
  std::unique_ptr<flow_sequences::iEndingPlayer> pEndingPlayer;
  uint32_t ulMainBackground = 0;
  bool bMainClear = false;
  _sScreenCoord fullViewport;
  // The replay's race clock: by the game time each frame took, 16 ms at least.
  cReplayPacer pacer{kTickMs};

private:
  void buildEndingRace();
  void setRaceTime(int32_t raceTime);
};
