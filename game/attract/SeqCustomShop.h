// seqCustomShop: the tuning and parts shop of a play. The catalogue of the player's tuning-shop
// index (functional, accessory or aero, ShopCatalogue.h) is sold for points within 46 seconds
// from the moment the shop screen opens ("TUN000_tune_shop_m_R8"): category and entry
// selection, a yes/no purchase question, the purchase with its report, and the closing message.
// A member of the web service may buy several items and keeps displaced parts in the parts
// stock; any other player leaves after one purchase. The shop sets no result (its parent sees
// 0). A current car that the car table does not hold (card data) ends the visit through the
// closing message with nothing sold.
//
// Inputs, the pressed word: 0x80 left, 0x100 right, 0x2000 up, 0x4000 down, 0x10 accelerator,
// 0x1 start. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"
#include "game/attract/ShopCatalogue.h"
#include "game/attract/ShopPreview.h"
#include "game/playerdata/CarPartsChangeManager.h"

class cPartsStocker;
class cResourceStorage;
class cVostTuneShop;
struct cCarSpec;

class seqCustomShop : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_NONE = 0,
    kPHASE_LOAD = 1,
    kPHASE_SELECT = 2,
    kPHASE_QUESTION = 3,
    kPHASE_BUY = 4,
    kPHASE_EXIT = 5,
    kPHASE_WAIT = 6,
    kPHASE_END = 7,
  };
  static constexpr uint32_t kKeyLeft = 0x80;
  static constexpr uint32_t kKeyRight = 0x100;
  static constexpr uint32_t kKeyUp = 0x2000;
  static constexpr uint32_t kKeyDown = 0x4000;
  static constexpr uint32_t kKeyStart = 0x1;
  static constexpr uint32_t kKeyDecide = 0x10 | 0x1;
  static constexpr int32_t kShopMs = 46000;
  static constexpr int32_t kOpenWaitMs = 500;
  static constexpr const char* kScreen = "TUN000_tune_shop_m_R8";
  // The screen's page of the exit entry.
  static constexpr int32_t kExitPage = 7;

  seqCustomShop();
  ~seqCustomShop() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  void requestLoad();
  // One step of the screen's and the car's storages, 10 ms each, while they load.
  void updateLoad();
  void tickWaitForLoad();
  void tickSelect();
  void tickQuestionYesNo();
  void tickBuy();
  void tickExitShop();
  void tickWait();

  shop_catalogue::SHOP_KIND slShopKind = shop_catalogue::kFUNCTIONAL;
  bool bMember = false;
  cCarSpec* pCar = nullptr;
  const cCarData* pCarRecord = nullptr;
  int32_t slCategoryType = shop_catalogue::kCategoryExit;
  int32_t slWaitDeadline = 0;
  int32_t slShopDeadline = 0;
  int32_t slWaitMs = kOpenWaitMs;
  int32_t slAfterWait = kPHASE_SELECT;
  bool bReloadPreview = true;
  int32_t slOutcome = 0;
  int32_t slColour = 0;
  cCarPartsChangeManager parts;
  std::unique_ptr<cPartsStocker> pStock;
  shop_catalogue::cCatalogue catalogue;
  std::unique_ptr<cVostTuneShop> pScreen;
  std::unique_ptr<cResourceStorage> pStorage;
  shop_preview::cShopPreview preview;

private:
  shop_catalogue::sShop shop() const;
  uint32_t pressed() const;
  bool timeUp() const;
  bool waitOver() const;
  void showTimeLeft();
  void tryEntryOnCar();
  bool paintCategory() const { return slCategoryType == shop_catalogue::kCategoryPaint; }
  int32_t tuningCategory() const;
  void release();
};
