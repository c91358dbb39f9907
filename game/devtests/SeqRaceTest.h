// seqRaceTest: a free developer race on a course of the developer's choice: one driven car (or a
// path-following car with the view button held at the start), optionally a second car (Ctrl
// held: a car placed on the path beside the own one; Tab held: a parked test car), four
// cameras, the race display and a player-card stub that loads cars from a card and stores them
// back. No goal and no time limit: it ends with Escape, once no card is in the unit, no camera
// blend runs and the card stub is idle.
#pragma once

#include <cstdint>
#include <string>

#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/course/CourseLight.h"
#include "game/app/Sequence.h"
#include "game/carsim/KelmCar.h"
#include "game/devtests/RaceTestCard.h"

#include <memory>

class cActor;
class _sCamera;
class _sSceneManager;
class cButtonUI;
class cCourseModel;
class cListBoxUI;
class cRenderer;
class cShaderConfigBlenderEditor;
namespace SerialShaderConfig {
class cShaderConfigBlender;
}
class cCharacter;
class cCheckBoxUI;
class cNullUI;
class cSimpleCarSelector;
class cSliderUI;
class cTextBoxUI;
class cToneEditor;
struct cCrsColliResult;
class cRace;
class cRadioButtonUI;
class cSimpleCharacter;
class cTextUI;
struct cCarSpec;

class seqRaceTest : public cSequence {
public:
  using cCard = cRaceTestCard;

  // The test car: the driving model, ticked only while it is the driven car.
  class cTestCarProg : public cKelmCar {
  public:
    static constexpr int32_t kKIND_TEST_CAR = 14;
    cTestCarProg(CAR_DRIVE_MODE mode, cCharacter* character);
    ~cTestCarProg() override;
    void tick(unsigned long time) override;
    bool bDriving;
  };

  enum PHASE : int32_t {
    kPHASE_COURSE_SELECT = 1,
    kPHASE_BUILD = 2,
    kPHASE_RUN = 3,
  };
  static constexpr uint16_t kCarCode = 0x0301;
  static constexpr int32_t kBlendMs = 200;
  static constexpr long kGamePackMode = 4;
  static constexpr size_t kColliTextSize = 64;
  static constexpr uint32_t kNoSlot = 255;
  static constexpr float kYawTurn = 3.1415927f;

  seqRaceTest();
  ~seqRaceTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void childTerminationHandler(long slot, long code) override;

  void createResource(unsigned long course);
  void switchCamera(long handle);
  void setViewerCamera();
  // Rebuilds one car after its car record changed; false for a car the car table does
  // not hold (nothing is rebuilt then).
  bool reloadActor(cActor* actor) const;
  // The text form of one road-collision result, in one static buffer the next call overwrites.
  static const char* makeColliAttrString(const cCrsColliResult* result, bool groundOnly);

  // The panel: the car selector with its "card" and "effect" pages; read every frame.
  void initializeUI();
  void setParamToUI();
  void updateUI();
  void destroyUI();

  // The twelve edges of a light camera's frustum as blue lines queued on the manager.
  static void drawLightField(const _sCamera& camera, _sSceneManager* manager);
  // Rebuilds the light list from the course lights (nothing on a course without them).
  void registCourseLightToUI();
  // The course and car fields and the effect shadow colour of configuration `selected` into
  // "rivalscene" (its name and character fields kept); false without "rivalscene" or when it is
  // the selected one.
  static bool copyToRivalScene(SerialShaderConfig::cShaderConfigBlender& blender, uint32_t selected);
  // A new light record at the path point; true when no light was there (a list item is due).
  static bool addCourseLight(cCourseLight& lights, uint32_t point);
  // The light at `from` moved to the first free point stepping by `step` over `points` path
  // points (at most points - 1 tries); false when none is free, points <= 1 or no light is there.
  static bool moveCourseLight(cCourseLight& lights, uint32_t from, int32_t step, uint32_t points, uint32_t& to);

  // The card page: the car-slot choices and the two status lines from the stub's state.
  void updateCarSlot();
  void updateCardIFInfo();
  // The car-slot choices of a stub: one per slot of a readable card with cars, else the one
  // disabled "no car available".
  static void fillCarSlots(cRadioButtonUI& slots, const cCard& card);
  struct sStatusLines {
    const char* pszFirst;
    uint32_t ulColor;  // 0: the colour is left as it was
    const char* pszSecond;
  };
  static sStatusLines statusLines(uint32_t state);

  // A simple character driving car 0x0301 with its default parts and flags.
  static cSimpleCharacter* makeCharacter();

  int32_t getOnboardCamera() const { return slOnboardCamera; }
  int32_t getBackViewCamera() const { return slBackViewCamera; }
  int32_t getViewerCamera() const { return slViewerCamera; }
  int32_t getOrbitCamera() const { return slOrbitCamera; }
  int32_t getViewToggle() const { return slViewToggle; }
  cRace* getRace() const { return pRace; }
  const cCard& getCard() const { return card; }
  cCard& getCard() { return card; }
  cRadioButtonUI* getCarSlotRadio() const { return pCarSlot; }
  const std::string& getStatusFirst() const { return strStatusFirst; }
  const std::string& getStatusSecond() const { return strStatusSecond; }
  uint32_t getStatusColor() const { return ulStatusColor; }
  bool isShowCollisionPolygon() const { return bShowCollisionPolygon; }
  // The own car's nine collision texts of the last draw.
  const char (&getColliTexts() const)[cCarState::kCollisions][kColliTextSize] { return aszColliText; }
  void setShowHeadLightField(bool on) { bShowHeadLightField = on; }
  cSimpleCarSelector* getCarSelector() const { return pSelector.get(); }
  cToneEditor* getToneEditor() const { return pTone.get(); }
  enum CARD_BUTTON : int32_t { kCARD_LOAD = 0, kCARD_SAVE = 1, kCARD_ADD = 2, kCARD_WRITE = 3, kCARD_BUTTONS = 4 };
  cButtonUI* getCardButton(CARD_BUTTON id) const { return apCardButton[id]; }
  cTextBoxUI* getCardTextBox() const { return pCardText; }
  cTextUI* getStatusText(int32_t line) const { return apStatus[line]; }
  cCheckBoxUI* getBrakeRotorCheck() const { return pBrakeRotor; }
  cSliderUI* getBrakeSlider(int32_t wheel) const { return apBrake[wheel]; }
  cCheckBoxUI* getAuraCheck() const { return pAura; }
  cRadioButtonUI* getClassRadio() const { return pClass; }
  enum LIGHT_BUTTON : int32_t { kLIGHT_ADD = 0, kLIGHT_SAVE = 1, kLIGHT_LOAD = 2, kLIGHT_REMOVE = 3, kLIGHT_BUTTONS = 4 };
  enum HEAD_LIGHT_SLIDER : int32_t {
    kHL_FOV = 0,
    kHL_ELEVATION = 1,
    kHL_OFFSET_Y = 2,
    kHL_OFFSET_Z = 3,
    kHL_NEAR = 4,
    kHL_ASPECT = 5,
    kHEAD_LIGHT_SLIDERS = 6,
  };
  enum DRAW_CHECK : int32_t {
    kDRAW_DETAIL_COURSE = 0,
    kDRAW_LOW_COURSE,
    kDRAW_DETAIL_TREE,
    kDRAW_MIDDLE_TREE,
    kDRAW_LOW_TREE,
    kDRAW_MOUNTAIN,
    kDRAW_GALLERY,
    kDRAW_CAR_SPECULAR,
    kDRAW_MIRRORED,
    kDRAW_SKY,
    kDRAW_LUMINANCE,
    kDRAW_CAR,
    kDRAW_CHECKS,
  };
  enum FOV_SLIDER : int32_t { kFOV_ONBOARD = 0, kFOV_BACK_VIEW = 1, kFOV_VIEWER = 2, kFOVS = 3 };
  cShaderConfigBlenderEditor* getShaderEditor() const { return pEditor.get(); }
  cButtonUI* getCopyToRivalButton() const { return pCopyToRival; }
  cListBoxUI* getLightList() const { return pLightList; }
  cButtonUI* getLightButton(LIGHT_BUTTON id) const { return apLightButton[id]; }
  cSliderUI* getIlluminanceSlider() const { return pIlluminance; }
  cSliderUI* getDirectionIntensitySlider() const { return pDirectionIntensity; }
  cCheckBoxUI* getHeadLightFieldCheck() const { return pHeadLightField; }
  cSliderUI* getHeadLightSlider(HEAD_LIGHT_SLIDER id) const { return apHeadLight[id]; }
  cRadioButtonUI* getDrawModeRadio() const { return pDrawMode; }
  cCheckBoxUI* getDrawCheck(DRAW_CHECK id) const { return apDraw[id]; }
  cRadioButtonUI* getCameraRadio() const { return pCameraRadio; }
  cCheckBoxUI* getTracePositionCheck() const { return pTracePosition; }
  cCheckBoxUI* getTraceRotationCheck() const { return pTraceRotation; }
  cTextUI* getPosText() const { return pPosText; }
  cTextUI* getDirText() const { return pDirText; }
  cSliderUI* getFovSlider(FOV_SLIDER id) const { return apFov[id]; }
  cCheckBoxUI* getShowCollisionCheck() const { return pShowCollision; }
  cCheckBoxUI* getShowNaviCheck() const { return pShowNavi; }
  // A text of the card page's box (white, at 0.75 by 1).
  void addCardMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
  void startRunning();
  void makeCameras();
  void makeGamePack();
  // True when the test ends.
  bool tickEscape();
  void updateCardPage();
  bool cameraBlending() const;
  bool ownIsTestCar() const;
  cActor* ownActor() const;
  void swapDrivenCar();
  void drawHeadLightFields() const;
  void buildShaderPages();
  cCourseModel* courseModel() const;
  void followPanelPath(cActor* own, cActor* other);
  cNullUI* buildLightPage();
  cNullUI* buildDrawPage();
  cNullUI* buildMiscPage();
  void updateShaderPages();
  void updateCourseLights();
  void updateDrawPage(cCourseModel* model, cActor* own);
  void updateMiscPage(cRenderer* renderer);
  void updateHeadLights();
  void drawShaderPages();
  void destroyShaderPages();
  cCourseLight* courseLights() const;
  bool isNightCourse() const;
  cCourseLight::sLight* selectedLight() const;
  void showSelectedLight();
  void moveSelectedLight(int32_t step);
  // The camera handle the "CAMERA_RADIO" group selects (the viewer camera without the panel).
  int32_t cameraChoice() const;
  cCarModel::sProjLight headLightFromSliders(const cCarModel::sProjLight& kept) const;
  void releaseCharacters();
  void makeToneEditor();
  void updateToneEditor();
  void buildCardPage();
  void buildEffectPage();
  void updateCardControls();
  void updateEffectControls();
  // The car name of the table for a car id; the id itself without a record.
  static std::string carName(uint16_t id);

  int32_t slOnboardCamera = -1;
  int32_t slBackViewCamera = -1;
  int32_t slViewerCamera = -1;
  int32_t slOrbitCamera = -1;
  int32_t slViewToggle = 0;
  cRace* pRace = nullptr;
  bool bTexturesCombined = false;
  bool bShowCollisionPolygon = false;
  bool bShowHeadLightField = false;
  cRadioButtonUI* pCarSlot = nullptr;  // owned here until the card page takes it
  bool bCarSlotOwned = true;
  std::unique_ptr<cSimpleCarSelector> pSelector;
  std::unique_ptr<cToneEditor> pTone;
  cButtonUI* apCardButton[kCARD_BUTTONS] = {};
  cTextBoxUI* pCardText = nullptr;
  cCheckBoxUI* pBrakeRotor = nullptr;
  cSliderUI* apBrake[4] = {};
  cCheckBoxUI* pAura = nullptr;
  cRadioButtonUI* pClass = nullptr;
  cTextUI* apStatus[2] = {nullptr, nullptr};
  std::unique_ptr<cShaderConfigBlenderEditor> pEditor;
  cButtonUI* pCopyToRival = nullptr;
  cListBoxUI* pLightList = nullptr;
  cButtonUI* apLightButton[kLIGHT_BUTTONS] = {};
  cSliderUI* pIlluminance = nullptr;
  cSliderUI* pDirectionIntensity = nullptr;
  cCheckBoxUI* pHeadLightField = nullptr;
  cSliderUI* apHeadLight[kHEAD_LIGHT_SLIDERS] = {};
  cRadioButtonUI* pDrawMode = nullptr;
  cCheckBoxUI* apDraw[kDRAW_CHECKS] = {};
  cTextUI* pShadowText = nullptr;
  cTextUI* pScatterText = nullptr;
  cTextUI* pPosText = nullptr;
  cTextUI* pDirText = nullptr;
  cRadioButtonUI* pCameraRadio = nullptr;
  int32_t slLastCameraChoice = -1;
  cCheckBoxUI* pTracePosition = nullptr;
  cCheckBoxUI* pTraceRotation = nullptr;
  cSliderUI* apFov[kFOVS] = {};
  cSliderUI* pCarPathPoint = nullptr;
  cSliderUI* pOtherOffset = nullptr;
  cCheckBoxUI* pShowCollision = nullptr;
  cCheckBoxUI* pCulling = nullptr;
  cCheckBoxUI* pIgnoreWrongWay = nullptr;
  cCheckBoxUI* pShowNavi = nullptr;
  cSliderUI* pNaviLength = nullptr;
  cCard card;
  bool bCardReady = false;
  std::string strStatusFirst;
  std::string strStatusSecond;
  uint32_t ulStatusColor = 0xFFFFFFFFu;
  char aszColliText[cCarState::kCollisions][kColliTextSize] = {};
  bool bWet = false;
  bool bGoalLogged = false;  // the goal's time is in the flow log
};
