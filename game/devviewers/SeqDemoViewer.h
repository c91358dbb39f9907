// seqDemoViewer: a developer viewer that plays single cuts of the story cut scenes frame by
// frame. A cut chosen in the cut list ("demo" tab, cDemoViewerController) loads with its
// characters, its course and the course's lighting; a time bar at the top of the screen plays,
// pauses, scrubs and steps it; a "common" page on the shader configuration editor stores and
// reloads the course's character lighting and tone. A small state machine of modes runs one
// mode function per tick. Menu mode 12.
//
// Units: SeqDemoViewer.cpp (life, modes, the cut load), SeqDemoViewer_bar.cpp (the time bar
// and pacing), SeqDemoViewer_gui.cpp (the panels and the course's character lighting).
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/character/DemoCharacter.h"
#include "game/character/DemoCut.h"
#include "game/character/DemoPack.h"
#include "game/character/DemoRain.h"
#include "game/util/ui/SimpleButton.h"

class cButtonUI;
class cCourseModel;
class cDemoViewerController;
class cDemoVsRival;
class cPathUtil;
class cRivalScene;
class cShaderConfigEditor;
class cSliderUI;
class cTextBoxUI;
class cTextUI;
class cCourseData;

class seqDemoViewer : public cSequence {
public:
  static constexpr int32_t kModes = 7;
  static constexpr int32_t kRainDrops = 64;
  static constexpr int32_t kTextSize = 256;
  static constexpr uint32_t kTickMs = 33;  // more than this between ticks
  static constexpr uint32_t kCourseBudget = 15;
  static constexpr const char* voicePathRival = "VC:RIVAL:";
  static constexpr const char* voicePathTimeAttack = "VC:TIMEATTACK:";
  static constexpr const char* kRivalSceneConfig = "rivalscene";

  enum MODE : int32_t {
    kMODE_INITIALIZE = 0,
    kMODE_LOAD_RESOURCE = 1,
    kMODE_PLAY = 2,
    kMODE_STAND_BY = 3,
    kMODE_ERROR = 4,
    kMODE_SCENE_TEST_BROWSE_FOLDER = 5,
    kMODE_SCENE_TEST_LOAD_RESOURCE = 6,
  };

  using ModeFn = void (seqDemoViewer::*)();
  static const ModeFn fnModeTbl[kModes];

  // One tick's input of the time bar.
  struct sBarInput {
    uint32_t ulDragFlags = 0;  // cMouseDrag flags
    float fDragStartX = 0.0f, fDragStartY = 0.0f;
    float fDragX = 0.0f;
    float fMouseX = 0.0f, fMouseY = 0.0f;
    bool bPlayClicked = false;
    bool bSkipStartClicked = false;
    bool bSkipEndClicked = false;
    bool bLeftRepeat = false;
    bool bRightRepeat = false;
  };

  seqDemoViewer();
  ~seqDemoViewer() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  // Modes.
  void fnModeInitialize();
  void fnModeLoadResource();
  void fnModePlay();
  void fnModeStandBy();
  void fnModeError();
  void fnModeSceneTestBrowseFolder();
  void fnModeSceneTestLoadResource();
  void requestErrorMode(const char* text);
  // Runs the current mode's function, then mode = next mode.
  void runMode();

  // The time bar.
  void initializeTimeBar();
  void executeTimeBar();
  void stepTimeBar(const sBarInput& in);
  void drawTimeBar();
  void getTimeBarThumbX(float& left, float& right) const;
  void setCurrentFrame(long frame);
  uint32_t waitFrame(uint32_t framesPerSecond);

  // The panels.
  void initGui();
  void updateGui();
  void termGui();
  void drawGui();
  void onLoadShaderConfig();

  // The parts of a cut name: pack (to the first '_'), box (to the third '_'), cut number (the
  // last three characters); false for a name too short or with fewer than three '_'.
  static bool parseCutName(const char* name, char* pack, size_t packSize, char* box, size_t boxSize, long& cut);
  // Each at sign of the name (its whole buffer) becomes '_'.
  static void replaceAtSigns(char* name, size_t size);
  // The course label of a record, time and weather.
  static void courseLabel(const cCourseData* record, int32_t time, int32_t weather, char* out, size_t size);

  // State.
  int32_t getMode() const { return slMode; }
  int32_t getNextMode() const { return slNextMode; }
  void setNextMode(int32_t mode) { slNextMode = mode; }
  const char* getCutName() const { return szCutName; }
  void setCutName(const char* name);
  const char* getErrorText() const { return szErrorText; }
  int32_t getCurrentFrame() const { return slCurrentFrame; }
  // The frames the bar spans (the loaded cut's count).
  int32_t getFrameCount() const { return slBarFrames; }
  void setBarFrameCount(int32_t frames) { slBarFrames = frames; }
  bool isDragging() const { return bDragging; }
  bool isCourseVisible() const { return bCourseVisible; }
  int32_t getLoadFlag() const { return slLoadFlag; }
  cSimpleButtonPlay& getPlayButton() { return playButton; }
  float getBarLeft() const { return fBarLeft; }
  float getBarTop() const { return fBarTop; }
  float getBarRight() const { return fBarRight; }
  float getBarBottom() const { return fBarBottom; }
  float getBarWidth() const { return fBarWidth; }
  cDemoViewerController* getController() const { return pController; }
  cCourseModel* getCourseModel() const { return pCourseModel; }
  // Takes a course model made elsewhere (owned) as the loaded course.
  void setCourseModel(cCourseModel* model);
  cShaderConfigEditor* getEditor() const { return pEditor; }
  cButtonUI* getSaveButton() const { return pSave; }
  cButtonUI* getLoadButton() const { return pLoad; }
  cTextUI* getCourseText() const { return pCourseText; }
  cSliderUI* getContrast() const { return pContrast; }
  cSliderUI* getBrightness() const { return pBrightness; }
  cSliderUI* getSaturation() const { return pSaturation; }
  cDemoCut& getDemoCut() { return demoCut; }

private:
  void destroyCourse();
  void printMessage(uint32_t colour, const char* format, const char* name);
  void applyViewport(bool timeAttack);
  bool isTimeAttackName() const;

  uint32_t ulSavedBackground = 0;
  bool bSavedClear = false;
  int32_t slMode = kMODE_INITIALIZE;
  int32_t slNextMode = kMODE_INITIALIZE;
  char szCutName[kTextSize] = {};
  char szErrorText[kTextSize] = {};
  bool bDragging = false;
  float fBarLeft = 0.0f, fBarTop = 0.0f, fBarRight = 0.0f, fBarBottom = 0.0f, fBarWidth = 0.0f;
  int32_t slCurrentFrame = 0;
  uint32_t ulLastTickTime = 0;
  cSimpleButtonPlay playButton;
  cSimpleButtonSkip skipStartButton;
  cSimpleButtonSkip skipEndButton;
  cDemoCut demoCut;
  cRivalScene* pRivalScene = nullptr;
  cDemoCharacterPreloader preloader;
  cDemoPack cutPack;
  cDemoRain aRain[kRainDrops];
  int32_t slLoadFlag = 2;
  cDemoViewerController* pController = nullptr;
  bool bCourseVisible = true;
  bool bCourseLoading = false;
  cShaderConfigEditor* pEditor = nullptr;
  cButtonUI* pSave = nullptr;
  cButtonUI* pLoad = nullptr;
  cTextBoxUI* pTextBox = nullptr;
  cTextUI* pCourseText = nullptr;
  cSliderUI* pContrast = nullptr;
  cSliderUI* pBrightness = nullptr;
  cSliderUI* pSaturation = nullptr;
  cMouseDrag mouseDrag;
  cDemoVsRival* pVsRival = nullptr;
  cCourseModel* pCourseModel = nullptr;
  cPathUtil* pPath = nullptr;
  float afSavedSliderRange[2] = {-300.0f, 300.0f};
  int32_t slBarFrames = 0;
  bool bCreated = false;
};
