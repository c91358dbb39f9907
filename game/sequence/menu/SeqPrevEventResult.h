// seqPrevEventResult: reports to a carded player the outcome of the last event the player
// entered, once it is over: the title, the prize or qualifier result, the rank in the event's
// scope (nationwide, regional or prefectural), the distribution of scores or times, and for
// prize winners the event sticker (a choice of three, or a single one), which the play's end
// puts on the car. It times the prize jingle against the report: the select music is paused
// for it and faded back in over the last second of the graph while the jingle fades out over
// the last two. Every wait is bounded by a deadline. Result 0.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class cResourceStorage;
class cVostEffect;
class cVostEventResult_Graph;
class cVostSelectSticker;
class cEventInfo;

class seqPrevEventResult : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_ABORTED = 1,
    kPHASE_RESULT = 2,
    kPHASE_SCORE = 3,
    kPHASE_GRAPH = 4,
    kPHASE_LOAD_STICKER = 5,
    kPHASE_CHOOSE_STICKER = 6,
    kPHASE_DECIDED = 7,
    kPHASE_SINGLE_STICKER = 8,
    kPHASE_END = 9,
  };
  enum SCOPE : int32_t { kSCOPE_NATION = 0, kSCOPE_REGION = 1, kSCOPE_PREF = 2 };
  static constexpr int32_t kMusicClasses = 6;
  // The jingle's delay by music class: award levels 0 to 2, no award, qualifier passed, failed.
  static const int32_t BGM_DELAY_TIME_TBL[kMusicClasses];
  static constexpr uint8_t kNoThirdSticker = 0xFF;

  // The three stickers offered, all enabled.
  class cStickerSelector : public tSelector<long> {
  public:
    cStickerSelector();
  };

  seqPrevEventResult() = default;
  ~seqPrevEventResult() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  void requestLoadSticker();
  void setBGMDelay();
  void setVostParam_RankSetAllJapan();
  void setVostParam_RankSetRegionRace();
  void setVostParam_RankSetPrefectualRace();

  void tickEventAborted();
  void tickShowResult();
  void tickShowEventScore();
  void tickShowDistGraph();
  void tickWaitForLoadSticker();
  void tickChooseEventSticker();
  void tickDecideSticker();
  void tickSingleSticker();

  // ---- Members (set in onCreate) ----
  uint16_t usFlags = 0;
  int32_t slRank = -1;
  int32_t slAwardLevel = 3;
  bool bQualifying = false;
  bool bPassed = false;
  int32_t slScope = kSCOPE_PREF;
  int32_t slAreaIndex = 0;
  int32_t slEventKind = 1;
  bool bAwardMusic = false;
  cVostEffect* pTitle = nullptr;
  cVostEffect* pResultPanel = nullptr;
  cVostEffect* pRankPanel = nullptr;
  cVostEventResult_Graph* pGraph = nullptr;
  cVostSelectSticker* pSelectSticker = nullptr;
  cResourceStorage* pStickerStorage = nullptr;
  cVostEffect* pSingleSticker = nullptr;
  cStickerSelector* pSelector = nullptr;
  int32_t slDeadline = 0;
  int32_t slSecond = 0;  // the phase's second timestamp (entry or fade start)
  int32_t slMusicStep = 0;
  int32_t slMusicDeadline = 0;
  int32_t slWarning = 0;

private:
  const cEventInfo* eventInfo() const;
  uint8_t stickerId(int32_t slot) const;
  void applySticker(uint8_t id);
  void release();
};
