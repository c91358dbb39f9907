// seqTuneShopTest: the game's tuning shop outside the game flow, on a car of an inserted card or
// any car of the car table. F1, F2 or F3 held when the test starts opens the functional,
// accessory or aero shop (the last held wins; none: functional). Items are browsed on the shop
// screen while the 3D car wears the highlighted item (and, in the functional shop, the tuning
// item's model stands in the parts window); a purchase is applied to the car at no charge and
// the car goes back to its card when it came from one. The catalogue, the purchase screen and
// the 3D preview are the game shop's own (ShopCatalogue.h, ShopPreview.h).
//
// Phases: 1 choose the car, 2 wait for the loads, 7 opening wait, 3 select, 4 purchase question,
// 5 buy, 6 leave the shop, 8 end. Escape (the game input) ends it from any phase without
// writing the card. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"
#include "game/attract/ShopCatalogue.h"
#include "game/attract/ShopPreview.h"
#include "game/carmodel/CarState.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/CarSpec.h"

class cCarData;
struct cCarParts;
class cPartsStocker;
class cResourceStorage;
class cVostTuneShop;

class seqTuneShopTest : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_CARD_READ = 1,
    kPHASE_WAIT_FOR_LOAD = 2,
    kPHASE_SELECT = 3,
    kPHASE_QUESTION = 4,
    kPHASE_BUY = 5,
    kPHASE_EXIT_SHOP = 6,
    kPHASE_WAIT = 7,
    kPHASE_END = 8,
  };
  // The shop types.
  enum SHOP_TYPE : int32_t { kSHOP_FUNCTIONAL = 0, kSHOP_ACCESSORY = 1, kSHOP_ACCESSORY_NO_PAINT = 2, kSHOP_AERO = 3 };
  static constexpr uint32_t kKeyStart = 0x1;
  static constexpr uint32_t kKeyDecide = 0x1 | 0x10;
  static constexpr uint32_t kKeyLeft = 0x80;
  static constexpr uint32_t kKeyRight = 0x100;
  static constexpr uint32_t kKeyUp = 0x2000;
  static constexpr uint32_t kKeyDown = 0x4000;
  static constexpr uint32_t kDatabaseCar = 4;  // garage index of a car of the car table
  static constexpr int32_t kOpenWaitMs = 500;
  static constexpr int32_t kTransmissionPrice = 70000;
  static constexpr float kTurnStep = 0.5f;
  static constexpr const char* kScreen = "TUN000_tune_shop_m_R8";
  // The car's yaw target (degrees, -1 turning on) by tuning group and by parts category.
  static const int32_t rotY_pos_func[6];
  static const int32_t rotY_pos[19];

  seqTuneShopTest();
  ~seqTuneShopTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  void createCourse();
  void updateCourseModel();
  void drawCourseModel();
  bool requestLoad();
  void createResource(unsigned short carId);
  void addResourceList(unsigned short carId, const cCarParts* part);
  bool isLoadAvaiable() const;
  void updateLoad();
  void initFunctionalShopData();
  void initPartsShopData();
  void moveListCursorPos();
  void reloadTuningModel(const char* name);
  void reloadCar(bool force);
  void checkHaveParts();
  int32_t evalOwnParts(unsigned short partId) const;
  void buyTurning();
  void buyParts();
  void updateCarModel();
  void updateTuningModel();
  void drawCarModel();
  void drawTuningModel();
  void updateCardIFInfo();

  void tickCardRead();
  void tickWaitForLoad();
  void tickSelect();
  void tickQuestionYesNo();
  void tickBuy();
  void tickExitShop();
  void tickWait();

  // The shop type of the function keys held on the game input (the last held wins).
  static int32_t shopTypeOfKeys(bool f1, bool f2, bool f3);
  // The next offered maker / car number of a car-table browse step; the car numbers the maker
  // lacks are skipped.
  static int32_t browseMaker(int32_t maker, int32_t step, int32_t makers);
  static int32_t browseCar(int32_t maker, int32_t car, int32_t step);
  // The tuning group of the category under the category cursor (-1 for the exit entry or a
  // group without levels).
  int32_t currentGroup() const;
  bool paintCategory() const { return slCurrentCategory == shop_catalogue::kCategoryPaint; }
  shop_catalogue::sShop shop() const;

  // ---- Fields ----
  std::unique_ptr<cVostTuneShop> pShop;
  std::unique_ptr<cResourceStorage> pShopData;
  seqRaceTest::cCard card;
  uint32_t ulGarageIndex = 0;
  int32_t slBrowseMaker = 0;
  int32_t slBrowseCar = 0;
  cCarSpec spec;
  int32_t slTimer = 0;
  int32_t slShopStart = 0;
  int32_t slWaitMs = 0;
  cCarSpec* pCurrentSpec = nullptr;
  const cCarData* pCarData = nullptr;
  uint8_t ucResourceShopType = 0;
  int32_t slShopType = kSHOP_FUNCTIONAL;
  int32_t slCurrentCategory = shop_catalogue::kCategoryExit;
  // The preview: both car selectors and their request counters, the pump pause, the course,
  // the backdrop and tuning models with their kind and spin counter, the car yaw, the sub
  // camera with the one it replaced, and the car data storage.
  shop_preview::cShopPreview preview;
  cCarPartsChangeManager parts;
  cCarState carState;
  bool bFirstSelection = true;
  bool bNetMember = false;
  uint8_t ucStockResult = 0;
  uint16_t usSavedColour = 0;
  cPartsStocker* pPartsStock = nullptr;
  int32_t slPhaseAfterWait = 0;
  // The categories with their item lists; the items are the catalogue's.
  shop_catalogue::cCatalogue catalogue;
  bool bTicked = false;
  bool bStarted = false;  // onCreate ran (the screens were made)
  mutable int32_t slPoints = shop_catalogue::kMaxPoints;  // the catalogue's balance: every price fits

private:
  void showTimeLeft();
  void release();
};
