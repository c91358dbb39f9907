// seqEventStamp: today's stamp on the player's event stamp card (six stamps a card). The third
// and sixth stamp of a card win a card frame, the first two stamps ever explain the frame prize,
// and a full card is replaced by a new one (the next number and colour) that takes today's
// stamp. The count (15 bits in the player data) goes back to the player data in onExit.
//
// Result: 0 normally, 2 when a frame was won, 3 when a new card was started. Phases: 1 load the
// stamp card, 2 load the new-card screens, 3 today's stamp, 4 the prize explanation, 6 frame
// won, 7 full card shown, 8 new card, 9 close the card, 10 final wait. Most waits end early with
// START, which then ends the sequence with that step's result.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/Sequence.h"

class cResourceStorage;
class cVostChangeEventStamp;
class cVostEventStamp;
class cVostStampDialog;
class cVostStampPrizeInfo;

class seqEventStamp : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_LOAD_STAMP = 1,
    kPHASE_LOAD_NEW_CARD = 2,
    kPHASE_STAMP = 3,
    kPHASE_PRIZE = 4,
    kPHASE_FRAME_WON = 6,
    kPHASE_FULL_CARD = 7,
    kPHASE_NEW_CARD = 8,
    kPHASE_CLOSE = 9,
    kPHASE_FINAL = 10,
  };
  enum RESULT : int32_t { kRESULT_NONE = 0, kRESULT_FRAME = 2, kRESULT_NEW_CARD = 3 };
  static constexpr int32_t kStampsPerCard = 6;
  static constexpr uint32_t kCountMask = 0x7FFF;
  static constexpr int32_t kHeadline = 24;
  static constexpr int32_t kLoadBudgetMs = 10;
  static constexpr uint32_t kFLAG_STAMPED = 1u << 8;
  static constexpr uint32_t kFLAG_SCREENSHOT_RIGHT = 1u << 2;
  static constexpr uint32_t kSTATUS_FRAME_WON = 1u << 17;
  static constexpr uint32_t kPLAYER_SCREENSHOT_RIGHT = 1u << 31;
  static constexpr const char* kCallbackName = "StampSE";

  seqEventStamp() = default;
  ~seqEventStamp() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  // The number of typewriter cues for a driver name of that many bytes.
  static int32_t typewriterCues(size_t nameBytes) { return static_cast<int32_t>(nameBytes / 2 + 3); }
  // Today as year x 10000 + month x 100 + day on the cabinet's local clock.
  static int32_t today();

  // ---- Members ----
  cVostEventStamp* pStampCard = nullptr;
  cVostChangeEventStamp* pNewCard = nullptr;
  cVostStampDialog* pStampDialog = nullptr;
  cVostStampPrizeInfo* pPrizePanel = nullptr;
  cResourceStorage* pResource = nullptr;
  int32_t slDeadline = 0;
  int32_t slStampCount = 0;
  int32_t slCardNumber = 0;
  int32_t slDate = 0;
  uint8_t ucFirstStamp = 0;
  uint8_t ucScreenshotRight = 0;

private:
  void tickLoadStamp();
  void tickLoadNewCard();
  void tickStamp();
  void tickPrize();
  void tickFrameWon();
  void tickFullCard();
  void tickNewCard();
  void tickClose();
  void tickFinal();
  bool loaded();
  void addStamp();
  // The sequence ends at once with the result (lamps off).
  void endNow(int32_t result);
  const char* driverName() const;
};
