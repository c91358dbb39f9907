// cVostTARanking: the attract loop's time-attack record board for one course condition at a
// time: the ten best times (type 0) or the best time per car over three pages (types 1 to 3).
// Raw effects on one loaded resource ("A300_ranking_n_R8"): the title (trunk 2), four boards
// (trunks 3 to 6), two cross-fading course backgrounds (trunk 0), background parts (trunk 1)
// and a frame layer (trunk 7). Its driver feeds it records and turns its pages with sweep,
// shrink or autoChangeRanking, waits for canUpdate, sets the new data and resumes. The board
// keeps no records: the ranker pointers must stay valid while their page may be written.
// "Now" is the game clock. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostMsg.h"
#include "game/screens2d/messages/VostMessages.h"

class VelkDataInst;
class cRanker;
class cResourceList;
class cResourceStorage;

namespace rscMessagesUTF8::nscVostTARanking {
extern const sMsgOne dayData;
extern const sMsgOne dayDataBlank;
}  // namespace rscMessagesUTF8::nscVostTARanking

class cVostTARankingTitle;
class cVostTARankingBoard;
class cVostTARankingBG;
class cVostTARankingBGParts;

class cVostTARanking {
public:
  enum SWEEPID : int32_t { kSWEEP_0 = 0, kSWEEP_1 = 1, kSWEEP_2 = 2, kSWEEP_3 = 3 };
  enum RANK_SCOPE : int32_t { kSCOPE_NATIONWIDE = 0, kSCOPE_STORE = 1 };
  enum RANK_TYPE : int32_t { kTYPE_TOTAL = 0, kTYPE_CAR1 = 1, kTYPE_CAR2 = 2, kTYPE_CAR3 = 3 };
  enum STAGE_ID : int32_t { kSTAGE_NONE = 8 };
  static constexpr int32_t kStages = 8;
  static constexpr int32_t kRankers = 41;
  static constexpr int32_t kTotalRows = 10;
  static constexpr int32_t kCarRows = 31;
  static constexpr uint32_t kRecentSeconds = 172800;

  static const char* const bgTexNameTbl[kStages];
  static const int32_t mainSoftIdTbl[kTotalRows][3];
  static const int32_t carSoftIdTbl[kCarRows][3];
  static const int32_t carRankOrderTbl[kCarRows];

  // The condition's fields.
  static uint32_t stageOf(uint32_t condition) { return condition & 0xFFu; }
  static uint32_t weatherOf(uint32_t condition) { return (condition >> 24) & 0xFu; }
  static uint32_t directionOf(uint32_t condition) { return (condition >> 28) & 0xFu; }
  // A record date moved back one day when its local hour + the store's time-zone offset - 9
  // is negative.
  static uint32_t shiftedDate(uint32_t date);

  cVostTARanking();
  virtual ~cVostTARanking();
  cVostTARanking(const cVostTARanking&) = delete;
  cVostTARanking& operator=(const cVostTARanking&) = delete;
  virtual void tick();

  void initialize(VelkDataInst* data);
  void setStorage(cResourceStorage* storage);
  void addResourceList(cResourceList& list);
  void setRankScope(RANK_SCOPE scope) { eScope = scope; }
  void setRankType(RANK_TYPE type);
  void setTotalRanker(cRanker* ranker, long i);
  void setCarRanker(cRanker* ranker, long i);
  // The car whose best record car ranker i is (0xFFFF none): a page of the best per car names
  // each row's car, whatever car the record itself names.
  void setCarRanker(cRanker* ranker, long i, uint16_t carId);
  void setUpdateDate(long date) { ulUpdateDate = static_cast<uint32_t>(date); }
  void setInvalidUpdateDate() { ulUpdateDate = 0; }
  void setNextMode(long mode) { slNextMode = static_cast<int32_t>(mode); }
  void setCourseCondition(unsigned long condition);

  void start();
  void stop() { bActive = false; }
  void end() { bActive = false; }
  bool isActive() const { return bActive; }
  long getMode() const { return slMode; }
  bool canUpdate() const { return slMode == 3 || slMode == 6; }

  // The direction, or -1 outside mode 1.
  long sweep(long direction);
  long sweep(long direction, unsigned long nextCondition);
  // True when done, false outside mode 1.
  bool shrink();
  void autoChangeRanking();
  void resume();
  void destroy();

  void sweepOut(long direction);
  void sweepOut(long direction, unsigned long nextCondition);
  void sweepIn();
  void expandTable();
  void shrinkTable();
  void setData();

  int32_t slMode = 0;
  int32_t slNextMode = 0;
  SWEEPID eSweep = kSWEEP_0;
  int32_t slTimer = 0;
  bool bActive = false;
  uint32_t ulCondition = kSTAGE_NONE;
  uint32_t ulUpdateDate = 0;
  RANK_SCOPE eScope = kSCOPE_NATIONWIDE;
  RANK_TYPE eType = kTYPE_TOTAL;
  cVostTARankingTitle* pTitle = nullptr;
  cVostTARankingBoard* apBoard[4] = {};
  cVostTARankingBG* apBG[2] = {};
  cVostTARankingBGParts* pParts = nullptr;
  cRawVostEffect* pFrame = nullptr;
  int32_t slFront = 0;
  cVostTARankingBoard* pCurrent = nullptr;
  cRanker* apRanker[kRankers] = {};
  // The car of each car slot (slots 10 to 40; 0xFFFF none).
  uint16_t ausCarOfSlot[kRankers] = {};

private:
  static int32_t now();
  bool passed() const;
};

class cVostTARankingTitle : public cRawVostEffect {
public:
  // Course, direction and weather groups swept out.
  bool abSwept[3] = {};
  void changeScope(long list);
  void setRankType(long type);
  void setCourseCondition(uint32_t condition);
  // The group out or in along the direction (directions 0 and 1 move branch 1's group 0).
  void sweepOut(long direction, int32_t group);
  void sweepIn(long direction);
};

class cVostTARankingBoard : public cRawVostEffect {
public:
  explicit cVostTARankingBoard(int32_t type) : slType(type) {}
  int32_t getType() const { return slType; }
  void setRankType(int32_t type) { slType = type; }
  void sweepOut(long direction);
  void sweepIn(long direction);
  void expandTable();
  void shrinkTable();
  void show(bool on);
  // Row writing by the board's key tables (board 0: mainSoftIdTbl; car boards: carSoftIdTbl).
  // On a car board the row names carId, the car of its record, when one is given (0xFFFF: the
  // record's own car).
  void setRanker(const cRanker* ranker, long row, uint16_t carId = kNoCar);
  void setInvalidRanker(long row);
  // The page's notice (key kNoDataKey): "NO DATA" when none of its rows holds a record, else
  // nothing.
  void setNoData(bool none);
  static constexpr uint16_t kNoCar = 0xFFFF;
  static constexpr int32_t kNoDataKey = 40;
  const int32_t* keys(long row) const;
  // The layer patterns of a record: its two flags, then the recent or older pair.
  static void layerPatterns(const cRanker& ranker, uint32_t now, int32_t out[4]);

  int32_t slType;
};

class cVostTARankingBG : public cRawVostEffect {
public:
  int32_t slStage = cVostTARanking::kSTAGE_NONE;
  cResourceStorage* pStorage = nullptr;
  void setStageID(int32_t stage) { slStage = stage; }
  // The stage's picture into the primitive key 0 (nothing for no stage).
  void changeTexture();
  void fadeIn();
  void fadeOut();
};

class cVostTARankingBGParts : public cRawVostEffect {
public:
  void changeScope(long list);
};
