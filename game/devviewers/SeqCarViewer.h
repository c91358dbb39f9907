// seqCarViewer: one car of the car table on a course of the simple course viewer (or its test
// scene), for the developer to fit parts through the parts selectors, pose and move it, set
// suspension, lamps, colour, steering and stickers through the car viewer controller, tune the
// shading with the shader configuration editor, switch among six cameras, store camera
// placements in small files and take screenshots against black and white. The car viewer
// manager makes it with a car id (maker index x 256 + car number) as its child; Escape ends it.
//
// Keys act in every frame in which they are held (the letter keys' table is the held-key
// table), so V, B, F, W, S and c repeat while down; a capital keysym is down only with Shift or
// Caps Lock.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/carmodel/CarState.h"
#include "game/devviewers/CarPartsEquip.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/TeamSticker.h"
#include "engine/math/zirn_color.h"

class cBackViewCamera;
class cCamera;
class cButtonUI;
class cCarData;
class cCarModel;
class cCarViewerController;
class cCheckBoxUI;
class cCommandQueue;
class cListBoxUI;
class cNumberPlateTexture;
class cRadioButtonUI;
class cShaderConfigEditor;
class cSimpleCourseViewer;
class cTextBoxUI;
class cTextUI;
class cTextureCombiner;
class cViewerCamera;

// The suspension capture: the body height and the four wheel heights (wheel order front left,
// front right, rear left, rear right).
class cCarSusSetting {
public:
  virtual ~cCarSusSetting() = default;
  float fBodyHeight = 0.0f;
  float afWheelHeight[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class seqCarViewer : public cSequence {
public:
  enum CAMERA_ID : int32_t {
    kCAMERA_BACK_VIEW = 0,
    kCAMERA_VIEWER = 1,       // with the back view camera's field of view
    kCAMERA_VIEWER_50 = 2,    // the onboard camera's
    kCAMERA_VIEWER_30 = 3,    // narrow angle
    kCAMERA_VIEWER_45 = 4,    // the car selector's
    kCAMERA_ORBIT = 5,
    kCAMERA_NUMBER = 6,
  };
  // The snapshot sequence's commands: (type, value).
  enum COMMAND_TYPE : uint32_t {
    kCOMMAND_BG_COLOR = 0,
    kCOMMAND_SNAPSHOT = 1,
    kCOMMAND_CLEAR_BG = 2,
  };
  static constexpr uint32_t kCommandRoom = 64;
  static constexpr int32_t kPartsPerSelector = 20;
  static constexpr uint32_t kViewerBackground = 0xE6585858u;
  static constexpr uint32_t kBlack = 0xE6000000u;
  static constexpr uint32_t kWhite = 0xE6FFFFFFu;
  static constexpr float kFocusRadius = 5.0f;
  static const char kStickerFile[];  // "./sticker.txt"

  explicit seqCarViewer(unsigned short carId);
  ~seqCarViewer() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;

  void initializeUI(cSimpleCourseViewer* courseViewer);
  void updateUI();
  void onChangeCourseState(bool repaint, bool reposition);
  void processCommand();
  void onSnapShot(unsigned char suffix);
  bool isModelExist(unsigned short partId) const;
  bool serializeCamera(const char* path, cViewerCamera* camera);
  bool deserializeCamera(const char* path, cViewerCamera* camera);
  static void focusCar(cCarState* state, cViewerCamera* camera);
  void createUserTeamSticker();
  void destroyUserTeamSticker();
  static void onSetEnableClearBGColor(bool on);
  static void onSetBGColor(unsigned long colour);

  // Posts the snapshot sequence's seven commands (the "snapshot" button's action).
  void postSnapshotSequence();
  // The "save" and "load" buttons' actions on the selected camera file.
  void saveCamera();
  void loadCamera();
  // The camera of a field-order index in the current channel; null when absent.
  cCamera* getCamera(int32_t index) const;
  int32_t getCameraHandle(int32_t index) const { return index >= 0 && index < kCAMERA_NUMBER ? aslCamera[index] : -1; }
  const cCarData* getCarData() const;

  // ---- Fields, in order ----
  cCarModel* pCarModel = nullptr;  // owned
  cCarState carState;
  cCarSpec carSpec;
  cCarPartsEquip partsEquip;
  int32_t aslCamera[kCAMERA_NUMBER] = {-1, -1, -1, -1, -1, -1};
  cCarState* pCarState = &carState;  // the back view camera follows the car through it
  bool bAutoRotation = true;
  bool bMoveCar = false;  // off: parts selection
  uint16_t usCarId = 0;
  int32_t slColorIndex = 0;
  bool bSavedClear = false;
  _sSerial::_sColor8 savedBackground{0u};
  cShaderConfigEditor* pEditor = nullptr;           // owned
  cCarViewerController* pController = nullptr;      // owned
  cSimpleCourseViewer* pCourseViewer = nullptr;     // owned
  cCarSusSetting* pSusSetting = nullptr;            // owned
  cUserTeamStickerData* pStickerData = nullptr;     // owned
  cUserTeamSticker userTeamSticker;
  cTextureCombiner* pTextureCombiner = nullptr;     // owned
  cNumberPlateTexture* pDummyPlate = nullptr;       // owned
  cCommandQueue* pCommandQueue = nullptr;           // owned
  cRadioButtonUI* pCameraRadio = nullptr;
  cCheckBoxUI* pShowStaticShadow = nullptr;
  cCheckBoxUI* pShowDriver = nullptr;
  cCheckBoxUI* pDummyPlateBox = nullptr;
  cCheckBoxUI* pHighResolution = nullptr;
  cListBoxUI* pCameraFileList = nullptr;
  cButtonUI* pSnapshotButton = nullptr;
  cButtonUI* pSaveButton = nullptr;
  cButtonUI* pLoadButton = nullptr;
  cTextBoxUI* pMessages = nullptr;
  cTextUI* pLightVector = nullptr;

private:
  void buildParts();
  void rebuildCar();
  void createCarModel();
  void applyNumberPlate();
  void tickSuspensionFit();
  void tickStickers();
  void tickPartsSelection(uint32_t pressed);
  void focusAllViewers();
  void releaseAll();
  const char* cameraFileName(char* out, size_t size) const;
};
