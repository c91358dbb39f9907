// cTARankingPlayer: drives the attract's time-attack ranking board (cVostTARanking). It picks
// the course condition (a fixed table of 32, each showing going on from the one after the
// last shown), the scope (the network's tables, then the store's) and the page type (ten-best,
// three car-best pages), fills the board from the backup memory's tables when the condition or
// scope changes, turns the pages when its owner asks and follows the held buttons: up and down
// sweep the page type, left and right (while the board is in mode 1) the course condition,
// view change the scope. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "game/util/JobDesc.h"

class VelkDataInst;
class cResourceStorage;
class cVostTARanking;

class cTARankingPlayer {
public:
  static constexpr int32_t kConditions = 32;
  static constexpr int32_t kCars = 31;
  static constexpr int32_t kTotalRanks = 10;
  static constexpr int32_t kGuide = 2;
  static constexpr int32_t kGuideNetwork = 0x10001;
  static constexpr int32_t kGuideStore = 0x10005;
  // Held buttons: up, down (or the shift lever), left, right; pressed: view change.
  static constexpr uint32_t kHeldUp = 0x2000;
  static constexpr uint32_t kHeldDown = 0x4000;
  static constexpr uint32_t kHeldLeft = 0x200;
  static constexpr uint32_t kHeldRight = 0x400;
  static constexpr uint32_t kPressedView = 0x2;
  enum STATE : int32_t {
    kSTATE_START = 0,
    kSTATE_PREPARE = 7,
    kSTATE_SHOWING = 8,
    kSTATE_APPLYING = 9,
    kSTATE_ENDING = 10,
    kSTATE_FINISHED = 11,
  };
  enum TURN : int32_t { kTURN_TURNED = 0, kTURN_NOT_READY = 1, kTURN_ALL_SHOWN = 2 };

  // Course in bits 0-7, weather in 24-27, direction in 28-31: the courses 0, 1, 2, 3, 4, 6, 5,
  // 7, each fine and rain going one way, then fine and rain the other.
  static const uint32_t _courseNumberTbl[kConditions];
  // The condition being shown (process-wide: the next showing starts after it).
  static int32_t _idxCourse;

  cTARankingPlayer();
  ~cTARankingPlayer();
  cTARankingPlayer(const cTARankingPlayer&) = delete;
  cTARankingPlayer& operator=(const cTARankingPlayer&) = delete;

  // The attract passes update flag 1: the board shows the stored tables and downloads nothing.
  void initialize(int32_t updateFlag, VelkDataInst* data, cResourceStorage* storage);
  void tick();
  int32_t turnOver();
  void end();
  void terminate();

  int32_t getState() const { return slState; }
  int32_t getScope() const { return slScope; }
  int32_t getType() const { return slType; }
  bool isChanged() const { return bChanged; }
  cVostTARanking* getBoard() const { return pBoard.get(); }
  const uint16_t* getCars() const { return ausCars; }
  int32_t getLatestNetworkDate() const { return slLatestNetDate; }
  int32_t getLatestStoreDate() const { return slLatestStoreDate; }

private:
  void updateList();
  void startGuide();

  std::unique_ptr<cVostTARanking> pBoard;
  int32_t slState = kSTATE_START;
  int32_t slNextState = kSTATE_START;
  bool bNetworkReady = false;
  bool bStoreReady = false;
  bool bGuideOn = false;
  int32_t slScope = 0;
  int32_t slScopeChange = 0;
  int32_t slType = 0;
  int32_t slTypeChange = 0;
  int32_t slCourseChange = 0;
  uint16_t ausCars[kCars] = {};
  int32_t slLatestNetDate = 0;
  int32_t slLatestStoreDate = 0;
  bool bChanged = false;
  int32_t slUpdateFlag = 1;
  cJobDesc job;
};
