// seqSnapshotCar: takes pictures of cars. One car stands on the "Selector" backdrop under a
// free viewer camera; every action is a command of a queue executed one a frame: build a car
// (default parts, a rival's car, a parts variant), set the background, take a snapshot, save
// or load a camera state, change the render mode (body or glass only), write the parts list.
// Keys post whole batches over every car of the car table or every rival: R and D against
// black and white, 4 from four standard angles on grey; with "mask glass" each picture is
// split into a body and a glass picture. Nothing in the system creates it but the developer
// entry, by name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/zirn_color.h"
#include "game/app/Sequence.h"

class cButtonUI;
class cCamera;
class cCarModel;
class cCarState;
class cCheckBoxUI;
class cCommandQueue;
class cCourseModel;
class cListBoxUI;
class cNumberPlateTexture;
class cTabUI;
class cViewerCamera;
struct cCarParts;
struct cCarSpec;

class seqSnapshotCar : public cSequence {
public:
  enum COMMAND_KIND : uint32_t {
    kCOMMAND_BG_COLOR = 0,
    kCOMMAND_DEFAULT_CAR = 1,
    kCOMMAND_RIVAL_CAR = 2,
    kCOMMAND_PARTS_CAR = 3,
    kCOMMAND_PARTS_MAP = 4,
    kCOMMAND_SNAPSHOT = 5,
    kCOMMAND_DUMP_PARTS = 6,
    kCOMMAND_SAVE_CAMERA = 7,
    kCOMMAND_LOAD_CAMERA = 8,
    kCOMMAND_RENDER_MODE = 9,
  };
  struct sCameraState {
    float fPitch = 0.0f;
    float fYaw = 0.0f;
    float fDistance = 0.0f;
    float fFov = 0.0f;
    float afInterest[3] = {0.0f, 0.0f, 0.0f};
  };
  struct sCommand {
    uint32_t ulKind;
    uint32_t ulValue1;
    int32_t slValue2;
  };
  using PartsMap = std::map<unsigned char, std::vector<unsigned short>>;

  static constexpr uint32_t kCommandRoom = 1024;
  static constexpr int32_t kCameraStates = 5;
  static constexpr size_t kBaseNameSize = 260;
  static constexpr uint32_t kBlack = 0xE6000000u;
  static constexpr uint32_t kWhite = 0xE6FFFFFFu;
  static constexpr uint32_t kGrey = 0xE6C4C4C4u;
  static constexpr float kFocusRadius = 3.5f;
  // The bumper names of group 3's exception (as stored in the car tables).
  static const char kBumperName[];
  static const char kBumperNameShort[];
  // The two car codes whose snapshots use colour 3.
  static const char* const kZELCarCodes[2];

  seqSnapshotCar() = default;
  ~seqSnapshotCar() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;

  void processCommand();
  void onCreateDefaultCarModel(unsigned short carId, unsigned long colour);
  void onCreateRivalCarModel(long rival);
  void onCreatePartsEquipedCarModel(unsigned short carId, unsigned long value);
  void onCreatePartsMap(unsigned short carId, unsigned short group);
  static void getPartsMap(unsigned short carId, unsigned short group, PartsMap& map);
  uint32_t getMaxSameCategoryPartsNumber(unsigned short carId, unsigned short group) const;
  const cCarParts* getParts(unsigned short carId, unsigned short group, const char* name) const;
  void onSnapShot(unsigned long code);
  void onDumpPartsMap(unsigned char character);
  void onSaveCameraState(unsigned long slot);
  void onLoadCameraState(unsigned long slot);
  static void onSetBGColor(unsigned long colour);
  bool serializeCamera(const char* path) const;
  bool deserializeCamera(const char* path);
  static void focusCar(cCarState* state, cViewerCamera* camera);
  int32_t getColorIndex(unsigned short carId) const;
  int32_t getZELColorIndex(unsigned short carId) const;

  // The code's text: its bytes, lowest first, up to the first zero.
  static std::string codeText(unsigned long code);
  // Appends the batch when it fits whole in the queue's free room; false (nothing posted)
  // otherwise.
  bool postBatch(const std::vector<sCommand>& batch);
  // The batches of the keys R, D and 4 (without their key tests).
  std::vector<sCommand> rivalBatch() const;
  std::vector<sCommand> carBatch() const;
  std::vector<sCommand> fourAngleBatch();
  // The name of a parts group.
  static std::string groupName(unsigned short group);
  cViewerCamera* getViewerCamera() const;
  static std::vector<unsigned short> carIds();

  // ---- Fields, in order ----
  cCourseModel* pCourseModel = nullptr;  // owned backdrop
  cCarSpec* pCarSpec = nullptr;          // owned
  cCarState* pCarState = nullptr;        // owned
  cCarModel* pCarModel = nullptr;        // owned
  cNumberPlateTexture* pPlate = nullptr;  // owned
  int32_t slViewerCamera = -1;
  int32_t slPlainCamera = -1;
  int32_t slTimer = -1;
  _sSerial::_sColor8 savedBackground{0xFF000000u};
  bool bSavedClear = false;
  char szBaseName[kBaseNameSize] = {};
  sCameraState aCameraState[kCameraStates];
  uint16_t usPartsGroup = 0;
  PartsMap mapParts;
  cTabUI* pTab = nullptr;  // owned
  cCheckBoxUI* pShowStaticShadow = nullptr;
  cCheckBoxUI* pShowDriver = nullptr;
  cCheckBoxUI* pDummyPlate = nullptr;
  cCheckBoxUI* pHighResolution = nullptr;
  cCheckBoxUI* pMaskGlass = nullptr;
  cListBoxUI* pCameraFileList = nullptr;
  cButtonUI* pSaveButton = nullptr;
  cButtonUI* pLoadButton = nullptr;
  cCommandQueue* pCommandQueue = nullptr;  // owned

private:
  void resetSpec();
  void finishCar();
  void setWheels(unsigned short carId);
  void buildPanel();
  bool checked(const cCheckBoxUI* box) const;
  void maskedShots(std::vector<sCommand>& batch, const char* body, const char* glass) const;
  const char* selectedCameraFile(char* out, size_t size) const;
};
