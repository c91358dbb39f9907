// cDemoController: plays one cut scene of the story mode. Its owner (the story talk) hands it the
// rival, the scenario that chose the boxes of the rival's pack and the course; the controller
// loads every cut of those boxes in the background, one step per frame on a black screen
// (beginInitialization, then doInitialization and drawInitialization each frame until loading
// ends, then endInitialization), and plays them one after the other at frmRate frames per
// second of game time (tick, update and draw each frame): a letterboxed picture with a fade from
// black at the start and, when the scenario asks for it, a fade to black at the end. The skip
// button (the start button) ends a cut at once; on the last cut it is passed on to the owner as
// a press of the view button in the same frame. requestClose ends the scene early; flags bit 3
// tells the owner that the scene has finished. terminate restores the screen.
//
// The clock: the start of the current cut is held in integer milliseconds of game time and the
// frame is (game time - start) x 30 / 1000 of that integer difference, so that frames stay one
// per 33.3 ms however long the cabinet runs. While the clock stands (paused game, end of the
// last cut) the start moves on with each frame's time, and the frame stays.
//
// The streaming entries (initialize with a scene sequence of loose-file cuts, or with a rival
// and a scenario) load only the first cut before playing and each later cut in the background
// while the one before it plays; nothing in the game starts a scene that way yet.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/character/DemoCharacter.h"
#include "game/character/DemoCutArray.h"
#include "game/character/DemoPack.h"

class cDemoScenario;
class cRival;
class cRivalScene;

class cDemoController {
public:
  static constexpr float frmRate = 30.0f;
  static constexpr uint32_t kFLAG_CUT_END = 1u << 0;
  static constexpr uint32_t kFLAG_LAST_CUT_END = 1u << 1;
  static constexpr uint32_t kFLAG_FADED = 1u << 2;
  static constexpr uint32_t kFLAG_FINISHED = 1u << 3;
  static constexpr uint32_t kFLAG_CLOSE_REQUEST = 1u << 8;
  static constexpr uint32_t kFLAG_CLOSING = 1u << 9;
  static constexpr uint32_t kFLAG_SNAPSHOT = 1u << 10;
  static constexpr uint32_t kFLAG_CUTS = 1u << 29;
  static constexpr uint32_t kFLAG_PLAYING = 1u << 30;
  static constexpr uint32_t kFLAG_PACK = 1u << 31;
  static constexpr int32_t kMaxPreloadNames = 18;
  static constexpr int32_t kInvalidCutFrames = 60;
  static constexpr int32_t kBlackFrames = 10;
  static constexpr int32_t kFadeFrames = 20;
  // Drawn frames the loading spends at most waiting for the character models.
  static constexpr int32_t kModelWaitCap = 120;
  static constexpr int32_t kCutListSize = 16;
  // The skip button, and the button the owner sees pressed on the last cut.
  static constexpr uint32_t kSkipButton = 1u << 0;
  static constexpr uint32_t kCloseButton = 1u << 1;

  // The loading record: step 0 to 5, K (the box index, or frames drawn in steps 3 and 4), P
  // (the cut position in the box), N (the cut index over all boxes) and the ground height.
  struct LOADING {
    int32_t step = 0;
    int32_t K = 0;
    int32_t P = 0;
    int32_t N = 0;
    float groundHeight = 0.0f;
  };
  // A cut of the streaming pack entry: the scenario's box index and the cut's position in it.
  struct CUTENTRY {
    int32_t box = -1;
    int32_t cut = -1;
  };
  using StepFn = void (cDemoController::*)();

  cDemoController() = default;
  ~cDemoController();
  cDemoController(const cDemoController&) = delete;
  cDemoController& operator=(const cDemoController&) = delete;

  void beginInitialization(cRival* rival, cDemoScenario* scenario, const char* course);
  // One loading step; true when loading has finished.
  bool doInitialization();
  void drawInitialization();
  void endInitialization();
  void tick();
  void update();
  void draw();
  bool isBeforeScene() const;
  void requestClose();
  void terminate();

  // ---- Streaming ----
  void initialize(const char* sequence, const char* course);
  void initialize(cRival* rival, cDemoScenario* scenario, const char* course);
  void initResourcePackage(cRival* rival, cDemoScenario* scenario);

  // ---- Steps (the one pending runs at the start of every tick) ----
  void fnPreplay_loadAtOnce_fadeIn();
  void fnPreplay_loadAtOnce_firstFrame();
  void fnPreplay_loadAtOnce_toggleCut();
  void fnPreplay_loadAtOnce_fadeOut();
  void fnPreplay_loadAtOnce_blackOut();
  void fnPreplay_fadeIn();
  void fnPreplay_firstFrame();
  void fnPreplay_toggleCut();
  void fnPreplay_fadeOut();
  void fnPreplay_blackOut();
  void fnPostplay_load();

  uint32_t getFlags() const { return flags; }
  bool isFinished() const { return (flags & kFLAG_FINISHED) != 0; }
  bool isPreplayPending() const { return pfnPreplay != nullptr; }
  StepFn getPreplay() const { return pfnPreplay; }
  StepFn getPostplay() const { return pfnPostplay; }
  cDemoCut* getCurrentCut() const { return cuts.getCurrent(); }
  const cDemoCutArray& getCuts() const { return cuts; }
  const LOADING* getLoading() const { return pLoading; }
  int32_t getCutCount() const { return slCutCount; }
  long getFrame() const { return slFrame; }
  long getPreviousFrame() const { return slPrevFrame; }
  bool isClockRunning() const { return slClockRunning != 0; }
  int32_t getStartTime() const { return slStartTime; }
  cRivalScene* getRivalScene() const { return pRivalScene; }
  const cDemoCharacterPreloader& getPreloader(int32_t i) const { return preloaders[i & 1]; }
  const CUTENTRY* getCutList() const { return aCutList; }
  int32_t getSequence() const { return slSequence; }
  int32_t getNextScene() const { return slNextScene; }
  cDemoPack& getPack() { return pack; }

private:
  // The screen, the light and the camera channel for the cut scene (steps 2 to 5 of
  // beginInitialization), and back (terminate).
  void setUpScreen();
  void restoreScreen();
  void createRivalScene();
  // Selects box k of the scenario (none past its boxes).
  void selectBox(int32_t k);
  int32_t boxCount() const;
  // Steps P, N and the box after a cut; false after the last box.
  bool nextCut();
  bool isLastCut() const;
  bool fadesOut() const;
  bool isFadingOut() const;
  void startClock();
  void endCut();
  void handleCloseRequest();
  void loadStep0(bool& done);
  void loadStep2();
  void loadStep4();
  void beginNextStreamLoad();
  cDemoCut* loadingCut() const;

  cRivalScene* pRivalScene = nullptr;  // owned
  int32_t slSequence = -1;
  int32_t slCutCount = 0;
  int32_t slNextScene = 0;
  cDemoPack pack;
  cDemoScenario* pScenario = nullptr;
  CUTENTRY aCutList[kCutListSize];
  CUTENTRY* pCutCursor = nullptr;
  cDemoCharacterPreloader preloaders[2];
  long slFrame = 0;
  long slPrevFrame = 0;
  int32_t slClockRunning = 0;
  int32_t slStartTime = 0;  // game-time milliseconds at frame 0 of the cut
  bool bClockStarted = false;
  bool bStreaming = false;  // a streaming entry started the scene
  StepFn pfnPreplay = nullptr;
  StepFn pfnPostplay = nullptr;
  int32_t slStepCounter = 0;
  int32_t slSkipReported = -1;  // the last cut said to be passed over for want of data
  uint32_t flags = 0;
  cDemoCutArray cuts;
  LOADING* pLoading = nullptr;
  float groundHeight = 0.0f;  // of the course, for the streaming entries' cuts
};
