// seqEventSticker: a player who won an event award sticker puts it on the current car. The
// screen shows the car's four event-sticker slots (those up to and including the first empty
// one can be chosen, so stickers fill the slots from the front) and a fifth item that ends
// without a sticker; the player picks within 30 seconds. The choice goes into the car's sticker
// record at once (the user exit takes it back when the play cannot reach the server). Result 1
// when a sticker was placed, 0 otherwise.
//
// Phases: 1 loading, 2 slot choice, 3 no sticker, 4 sticker placed.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class cResourceStorage;
class cVostPutSticker;
struct cCarSpec;
struct sDialogMsg;

struct sEventStickerItem {
  static constexpr uint32_t kEndWithout = 0xFFFF;
  uint32_t ulStickerID = 0;
  const char* pszText = nullptr;
};

class cEventStickerSelector : public tSelector<sEventStickerItem> {};

class seqEventSticker : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_LOADING = 1,
    kPHASE_CHOICE = 2,
    kPHASE_NONE = 3,
    kPHASE_PLACED = 4,
  };
  static constexpr int32_t kSlots = 4;
  static constexpr int32_t kItems = 5;
  static constexpr uint8_t kEmpty = 255;
  static constexpr uint16_t kSLOT_BIT = 1u << 4;
  static constexpr uint32_t kSESSION_STICKER_PLACED = 1u << 10;
  static constexpr const char* kSideResource = "Gstc010_stickers_A_n_R8";
  static constexpr const char* kStandardResource = "Gstc010_stickers_B_n_R8";
  // The cars whose stickers sit on the side (their model codes in the car table).
  static const char* const kSideLayoutCars[3];
  static constexpr int32_t kOpenWaitMs = 1000;
  static constexpr int32_t kChoiceSeconds = 30;
  static constexpr int32_t kWarningSeconds = 4;
  static constexpr int32_t kHeadline = 26;
  static constexpr int32_t kLoadBudgetMs = 10;
  static constexpr uint32_t kBTN_UP = 0x2000;
  static constexpr uint32_t kBTN_DOWN = 0x4000;
  static constexpr uint32_t kBTN_LEFT = 0x200;
  static constexpr uint32_t kBTN_RIGHT = 0x400;
  static constexpr uint32_t kBTN_ACCEL = 0x10;
  static constexpr uint32_t kPLAYER_NET_MEMBER = 1u << 31;

  seqEventSticker() = default;
  ~seqEventSticker() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  // Whether a car (its model code) uses the side layout.
  static bool isSideLayout(const char* modelCode);
  // The cursor after the pressed keys, from the cursor at the start of the tick.
  int32_t moveCursor(uint32_t pressed) const;

  // ---- Members ----
  cVostPutSticker* pSticker = nullptr;
  cResourceStorage* pResource = nullptr;
  cEventStickerSelector* pSelector = nullptr;
  sEventStickerItem aItems[kItems];
  uint8_t ucAwardSticker = kEmpty;
  bool bSideLayout = false;
  int32_t slDeadline = 0;
  cCarSpec* pCar = nullptr;

private:
  void tickLoading();
  void tickChoice();
  void tickEnd(bool placed);
  const char* resourceName() const { return bSideLayout ? kSideResource : kStandardResource; }
};
