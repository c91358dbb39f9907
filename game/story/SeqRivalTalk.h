// seqRivalTalk: the cut scene with the story rival around a race: the rival's challenge before
// it, the scene after it (won or lost) and the parting. The scene follows from the rival's
// history (versusCnt, noted at the last before-race talk) and the situation; it is loaded and
// played by the cut-scene controller on the race's course with both cars, with the rival's
// music and, before a race, the versus banner. Button 1 closes it; an incoming challenger
// closes it too and ends it with -1 no earlier than 1.5 s later.
//
// Result: 0, or -1 after an incoming challenger.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/character/DemoController.h"
#include "game/character/DemoScenario.h"

namespace SerialShaderConfig {
class cShaderConfigBlender;
}
class cDemoVsRival;
class cRace;

class seqRivalTalk : public cSequence {
public:
  enum TALK_SITUATION : int32_t {
    kTALK_BEFORE = 0,
    kTALK_BEFORE_1 = 1,
    kTALK_AFTER = 2,
    kTALK_BEFORE_3 = 3,
    kTALK_PARTING = 4,
  };
  // The cut-scene states: choose the scene and start loading, loading, playing.
  enum DEMO_STATE : int32_t { kDEMO_CHOOSE = 2, kDEMO_LOADING = 3, kDEMO_PLAYING = 4 };
  // The rival's history at the last before-race talk.
  enum VERSUS : int32_t { kVERSUS_NEW = 0, kVERSUS_BATTLED = 1, kVERSUS_BEATEN = 2 };

  static constexpr int32_t kSceneColumns = 6;
  static constexpr int32_t kScenes = 18;
  static constexpr int32_t kBgmRows = 30;
  static constexpr int32_t kChallengerMs = 1500;
  static constexpr int32_t kMusicFadeTicks = 30;
  static constexpr uint32_t kDemoLamps = 0xC0;
  static constexpr long k2DSceneManager = 3;
  // The course's draw group of race-only scenery, hidden while the scene plays.
  static constexpr uint32_t kHiddenDrawGroup = 3;
  // Volume bytes of the application's volume block: the talk's music and its background level.
  static constexpr int32_t kTalkMusicVolume = 36;
  static constexpr int32_t kTalkBackgroundVolume = 37;

  struct sBgmRow {
    const char* key;
    const char* cue[kScenes];
  };

  static const char* const sceneNameTbl[kScenes];
  static const sBgmRow bgmNameTbl[kBgmRows];
  static inline int32_t versusCnt = kVERSUS_NEW;

  seqRivalTalk(long rivalKey, TALK_SITUATION situation) : slRivalKey(static_cast<int32_t>(rivalKey)), eSituation(situation) {}
  ~seqRivalTalk() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;

  // 6 x versusCnt + the situation's column (after a race: 2 won, 3 lost).
  static int32_t sceneIndex(int32_t versus, TALK_SITUATION situation, bool won);
  static constexpr const char* kSceneShaderConfig = "rivalscene";
  // The course's configuration for the scene: "rivalscene", else configuration 0.
  static uint32_t sceneShaderConfig(const SerialShaderConfig::cShaderConfigBlender* blender);
  // The race's configuration the talk gives back: the value of the course's path event 0.
  static uint32_t raceShaderConfig(const SerialShaderConfig::cShaderConfigBlender* blender);
  // The music row of a rival name key; null for none.
  static const sBgmRow* findBgmRow(const char* key);
  // The talk's music for the scene (the opponent's row): sets the starting volume and, when the
  // row has a cue for the scene, plays it on the music player.
  void playBgm(int32_t scene);

  // ---- Fields, in order ----
  int32_t slRivalKey;
  TALK_SITUATION eSituation;
  int32_t slTimerSlot = -1;
  int32_t slSceneStart = 0;
  int32_t slKillDeadline = -1;
  bool bWon = false;
  bool bSkipCounted = false;
  bool bChallengerHandled = false;
  cDemoController demoController;
  cDemoScenario demoScenario;
  int32_t slDemoState = kDEMO_CHOOSE;
  int32_t slNextDemoState = kDEMO_CHOOSE;
  int32_t slScene = 0;
  cRace* pRace = nullptr;
  uint32_t ul2DBackground = 0;
  bool b2DClear = false;
  uint32_t ulCourseDrawMode = 0;
  // Whether the course drew its draw group 3 before the talk hid it.
  bool bCourseDrawGroup3 = true;
  uint32_t ulIntervalCount = 1;
  // The first two cars' shadow and wet flags, as the talk found them.
  bool abCarShadow[2] = {true, true};
  bool abCarWet[2] = {false, false};
  uint8_t ucMusicVolume = 0;
  bool bMusicStarted = false;
  cDemoVsRival* pVsRival = nullptr;
  bool bPrepared = false;

private:
  void prepare();
  void restore();
  void stepDemo();
  void tickInputs();
};
