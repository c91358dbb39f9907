// seqGarage: a card player's garage. The owned cars (at most three) stand on a 3D floor; a car
// list and the details panel of the car under the cursor are shown on the garage screen
// ("C010_garage_m_R8": branch 0 the menu, 1 the panel, 2 the floor locators). Against a
// countdown the player picks the current car (and may be offered the tuning shop), picks the
// purchase entry (paying the car-purchase credit unless on free play), or with a full garage on
// the first visit scraps the car under the cursor (a yes/no question, then paid like a
// purchase). Result 0 a car chosen, 1 buy a car (a scrapped car removed when the garage ends),
// 2 the tuning shop accepted.
//
// Card data is outside bytes: a car, colour or part the car database does not know gives a
// blank panel, a disabled chip or a skipped part line; a missing parameter record gives zero
// wheel offsets and height.
//
// Inputs, the pressed word of the input driver: 0x1 start, 0x2 view change, 0x10 gas, 0x80 /
// 0x100 yes / no, 0x200 and 0x2000 previous, 0x400 and 0x4000 next. Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/app/Sequence.h"
#include "game/app/seam/CarModel.h"
#include "game/attract/GarageLists.h"
#include "game/carmodel/CarState.h"
#include "game/playerdata/CarSpec.h"
#include "game/screens2d/VostUtility.h"

class cCourseModel;
class cGarage;
class cJobDesc;
class cRawVostEffect;
class cResourceStorage;
class cStandaloneModelObj;
class cVostCoinDialog;
class cVostEffect;
namespace _sSerial {
class _sTexture;
}

class seqGarage : public cSequence {
public:
  enum SUB_MODE : int32_t {
    kLOAD = 0,
    kINIT = 1,
    kENTRY = 10,
    kENTRY_WAIT = 11,
    kSELECT = 20,
    kCOIN_SETUP = 30,
    kCOIN = 31,
    kCOIN_CLOSE = 32,
    kSCRAP_COIN_SETUP = 40,
    kSCRAP_COIN = 41,
    kSCRAP_COIN_CLOSE = 42,
    kSCRAP_NOTICE_WAIT = 43,
    kSCRAP_NOTICE = 44,
    kSCRAP_NOTICE_CLOSE = 45,
    kSWITCH = 50,
    kQUERY_SETUP = 60,
    kQUERY_WAIT = 61,
    kQUERY = 62,
    kQUERY_CLOSE = 63,
    kSCRAPPED = 70,
    kSCRAPPED_WAIT = 71,
    kDISPOSE = 72,
    kCANCELLED = 90,
    kCANCELLED_WAIT = 91,
    kSHOP = 100,
    kLEAVE = 110,
    kLEAVE_WAIT = 111,
  };
  // The pressed bits.
  static constexpr uint32_t kKeyStart = 0x1;
  static constexpr uint32_t kKeyView = 0x2;
  static constexpr uint32_t kKeyGas = 0x10;
  static constexpr uint32_t kKeyYes = 0x80;
  static constexpr uint32_t kKeyNo = 0x100;
  static constexpr uint32_t kKeyPrevious = 0x200 | 0x2000;
  static constexpr uint32_t kKeyNext = 0x400 | 0x4000;
  static constexpr uint32_t kKeyDecide = kKeyGas | kKeyStart;
  static constexpr int32_t kSelectMs = 30999;
  static constexpr int32_t kQueryMs = 9999;
  static constexpr int32_t kPauseMs = 500;
  static constexpr int32_t kWarnings = 6;
  static constexpr int32_t kBuyCarMode = 3;
  static constexpr const char* kScreen = "C010_garage_m_R8";
  static constexpr const char* kLoadingModel = "C010_Md_garage_loding_msg_m_R8.zfo";
  static constexpr const char* kDummyCarModel = "C010_Md_garage_dummycar_m_R8.zfo";
  static constexpr long kFloorScene = 10;
  static constexpr int32_t kSlots = 3;
  static constexpr int32_t kPartLines = 8;
  static constexpr size_t kLineSize = 128;

  // The cars standing on the floor.
  class c3DObj {
  public:
    struct sCar {
      iCarModel* pModel = nullptr;  // made by the race modules' car creator
      cCarState* pState = nullptr;
      cCarSpec spec;
      float fHeightOffset = 0.0f;
    };
    static constexpr const char* kFloorName = "Selector";
    static constexpr uint32_t kFloorCodeBit = 1u << 28;

    c3DObj();
    ~c3DObj();
    c3DObj(const c3DObj&) = delete;
    c3DObj& operator=(const c3DObj&) = delete;

    void initialize(const std::vector<const cCarSpec*>& specs, _sSerial::_sTexture* texture, unsigned long current);
    void reinitialize(const std::vector<const cCarSpec*>& specs, _sSerial::_sTexture* texture, unsigned long current);
    void destroy();
    void update();
    void draw();
    void setCarMatrix(unsigned long index, const _sSerial::_sMatrix34& m);
    void setRefPosition(const _sSerial::_sVector3d& p) { refPosition = p; }
    unsigned long getCarNumber() const { return static_cast<unsigned long>(cars.size()); }
    iCarModel* getCarModel(int index) const;
    bool isCompletedLoading(long index) const;
    // The car of the list whose spec equals the given one in every stored field, else the end.
    static std::list<sCar*>::iterator findBySpec(std::list<sCar*>& list, const cCarSpec* spec);
    // The front car by the viewing position and direction: the loaded car nearest along the
    // direction (the earlier on ties); 0 when none is loaded.
    int32_t frontCar(const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& direction) const;

    std::list<sCar*> cars;
    cCourseModel* pFloor = nullptr;
    _sSerial::_sVector3d refPosition{0.0f, 0.0f, 0.0f};
    _sSerial::_sTexture* pStickerTexture = nullptr;
    std::list<unsigned long> loadOrder;

  private:
    sCar* makeCar(const cCarSpec& spec) const;
    static void deleteCar(sCar* car);
    bool floorBuilt() const;
    sCar* at(unsigned long index) const;
  };

  explicit seqGarage(cJobDesc* job);
  ~seqGarage() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void* arg) override;
  void makeName() override;

  SUB_MODE tickWairForLoadResource(SUB_MODE mode);
  SUB_MODE tickInitialize(SUB_MODE mode);
  SUB_MODE tickCarSelect(SUB_MODE mode);
  SUB_MODE tickWaitForCoin(SUB_MODE mode);
  SUB_MODE tickQueryDisposal(SUB_MODE mode);
  SUB_MODE tickDisposeCar(SUB_MODE mode);
  SUB_MODE tickSwitchCar(SUB_MODE mode);
  SUB_MODE tickQueryExecShop(SUB_MODE mode);
  SUB_MODE tickForCancel(SUB_MODE mode);
  void drawInitialize() {}
  void drawCarSelect() {}
  void drawWaitForCoin() {}
  void drawQueryDisposal() {}
  void drawDisposeCar() {}
  void drawSwitchCar() {}
  void drawQueryExecShop() {}

  // The list, menu and panel (SeqGarage_menu.cpp).
  void createCarList();
  void makeVelostraGarageMenu();
  void setCarSpec(const cCarSpec* spec);
  void setTuningStep(long row, long step, bool blank);
  void setBattleRecord(unsigned short first, unsigned short wins, bool blank);
  bool setPartsDetail(long row, unsigned short carId, unsigned short partId, long icon);
  void setPartsDetailClear(long row);
  static void setRowParam(const VelqMomSet& set, long value);
  static void setTexIDParam(const VelqMomSet& set, long value);
  static void setTexIDParam(const VelqMomSet& set, long index, long value);
  void makeVelostraGarageCarName(GarageSelector*) {}
  void setCarModel(cCarSpec*) {}
  static void drawCarSpec(long, long, cCarSpec*) {}
  static void screenDummyPut() {}

  // The car list's count and cursor.
  int32_t carCount() const;
  int32_t cursor() const;

  static char s_szResourceFileName_LoadingModel[128];
  static char s_szResourceFileName_CarShadowModel[128];

  cGarage* pGarage = nullptr;
  int32_t slDeadline = 0;
  int32_t slWarnings = kWarnings;
  int32_t slLastCoins = 0;
  int32_t slSelectLimit = kSelectMs;
  bool bFirstVisit = true;
  bool bRebuildList = false;
  // The car select has taken buttons (its cursor moves from this frame on): "input Garage" went
  // to the flow log, once.
  bool bTakingButtons = false;
  cRawVostEffect* pMenu = nullptr;
  cRawVostEffect* pPanel = nullptr;
  cRawVostEffect* pFloorLocator = nullptr;
  cVostCoinDialog* pCoinDialog = nullptr;
  bool abDummy[kSlots] = {};
  cStandaloneModelObj* apDummyCar[kSlots] = {};
  cStandaloneModelObj* apLoadingMessage[kSlots] = {};
  int32_t slShortDeadline = 0;
  int32_t slResultCode = -1;
  int32_t slScrapCar = -1;
  cJobDesc* pJob = nullptr;
  cResourceStorage* pStorage = nullptr;
  GarageSelector* pList = nullptr;
  QuerySelector* pQuery = nullptr;
  int32_t slAfterNotice = -1;
  char szLine1[kLineSize] = {};
  char szLine2[kLineSize] = {};
  c3DObj* pFloor = nullptr;

private:
  int32_t now() const;
  uint32_t pressed() const;
  bool pauseOver(bool strict) const;
  void pause();
  void warn();
  void showCountdown();
  void guide(int32_t pattern);
  void lampsOff();
  void coinSetup();
  void closeCoinDialog();
  void initCarSelect();
  void screenEntry();
  void buildModels();
  void placeFloorCars();
  void showShopAnswer();
  // The floor locator's slide to the cursor: the lists of the count and the cursor, and c
  // finished slides.
  void floorToCursor(int32_t count, int32_t c);
  void release();
};

// The four shop names, by the player's tuning-shop index: functional, accessory, functional,
// aero (in the cabinet's language when used).
struct sMsgOne;
extern const sMsgOne* const aszTuningMenu[4];
