// seqCarShopDataCheck: checks the shop data of every car. The developer picks a car of the car
// table, puts any of its shop parts on it, picks its body colour and sees the result on the
// car at once, with the car's drive-train data and the parts lists the parts-change rules
// produce; the model of any functional tuning item stands in the parts sub window, where its
// rotation, scale and offset are tried with sliders. All choices are made on the
// "ShopDataChecker" panel (cCarPartsShopDataCheckController). Escape (the game input) ends it.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/carmodel/CarState.h"
#include "game/playerdata/CarSpec.h"

class _sCamera;
class cCamera;
class cCarData;
class cCarModel;
class cCarPartsChangeManager;
class cCarPartsShopDataCheckController;
class cCourseModel;
class cModelObject;
class cResourceList;
class cResourceStorage;
class cViewerCamera;

class seqCarShopDataCheck : public cSequence {
public:
  // The viewer camera's placement for a parts category (index = category id).
  struct sCameraEntry {
    float afInterest[3];
    float afEye[3];
    float fFirst;
    float fSecond;
    float fUnused;
  };
  static constexpr int32_t kCategories = 18;
  static const sCameraEntry vCam[kCategories];
  static const char* const kMessages[5];  // by message code; 0 none

  seqCarShopDataCheck();
  ~seqCarShopDataCheck() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  void onCreateCourse();
  void onDrawCourse();
  void onUpdateCourse() {}
  void createResourceList(unsigned short carId);
  void reloadCar();

  // The car's stock car record (cCarSpec) through its stored form (96 bytes); false without the car.
  static bool baseSpec(unsigned short carId, cCarSpec& out);
  // The drive-train lines of the stock car record's words 0 and 8.
  static void driveLines(uint32_t w0, uint32_t w8, char (*lines)[96]);
  // The tuning model's matrix from the six sliders.
  static _sSerial::_sMatrix34 tuningMatrix(float rotX, float rotY, float rotZ, float scale, float x, float y);

  // ---- Fields, in order ----
  int32_t slTimer = -1;
  uint16_t usCarId = 0;
  cCarSpec spec;
  cCarState carState;
  cCarModel* pCarModel = nullptr;                 // owned
  cModelObject* pTuningModel = nullptr;           // owned
  cResourceList* pResourceList = nullptr;         // owned
  cResourceStorage* pCarStorage = nullptr;        // owned
  cCarPartsShopDataCheckController* pPanel = nullptr;  // owned
  cCarPartsChangeManager* pParts = nullptr;       // owned
  cViewerCamera* pViewerCamera = nullptr;         // owned by its channel
  cCamera* pSubCamera = nullptr;                  // owned by its channel
  int32_t slViewerCamera = -1;
  int32_t slSubChannel = -1;
  int32_t slSubCamera = -1;
  _sCamera* pSubWindowCamera = nullptr;           // owned
  int32_t slSelectedTab = 2;
  int32_t slMessage = 0;
  cCourseModel* pCourseModel = nullptr;           // owned

private:
  void setWheels(unsigned short carId);
  void resetCamera(int32_t tab);
};
