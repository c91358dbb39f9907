// cBookKeeping: the operator's statistics of the cabinet in the bookkeeping region of the
// battery-backed memory: plays and play times per game mode, length histograms, course and car
// choices, card and network errors, card issues and cleaning countdowns, rival-challenge
// events, penalty counters, a monthly snapshot and a billing history. It works directly on
// the region's working image (1184 bytes used, little-endian, at fixed and partly unaligned
// offsets); callers write the region back with cBackup::update after counting. Every call does
// nothing while no image is attached; readers then answer 0 (the error readers -1).
//
// Three clocks: play and mode lengths, the power-on time and the monthly snapshot use the wall
// clock (cWallClock); the billing history uses the system time (cSystem); the game-over
// interval uses game time (cTimer).
#pragma once

#include <cstdint>
#include <cstring>

enum VYNT_LOGGING_GAME_MODE : int32_t { kLOG_GAME_MODE_MAX = 5, kLOG_GAME_MODE_NONE = 5 };
enum VYNT_LOGGING_NET_ERROR_TYPE : int32_t { kLOG_NET_ERROR_MAX = 8 };
enum VYNT_LOGGING_CARD_ERROR_TYPE : int32_t { kLOG_CARD_ERROR_MAX = 8 };
enum VYNT_LOGGING_START_MENU : int32_t { kLOG_START_MENU_MAX = 3 };

class cBookKeeping {
public:
  static constexpr uint32_t kRecordSize = 1184;

  cBookKeeping();

  // Attaches an image larger than 1184 bytes.
  void initialize(uint8_t* image, uint32_t size);
  bool isAttached() const { return m_pRecord != nullptr; }
  // The attached record's first kRecordSize bytes into out (zeroes when none is attached).
  void copyRecord(uint8_t* out) const {
    if (m_pRecord != nullptr) std::memcpy(out, m_pRecord, kRecordSize);
    else std::memset(out, 0, kRecordSize);
  }
  // Lets go of the image (the backup memory frees it).
  void detach() {
    m_pRecord = nullptr;
    m_ulSize = 0;
  }
  void setDefaultData();
  void log() const {}

  // Counting.
  void incChooseCarType(int32_t kind, uint32_t carKey);
  void incChooseCourseST(int32_t course);
  void incChooseCourseTA(int32_t course, int32_t night, int32_t wet, int32_t reverse);
  void incChooseCourseNT(int32_t course, int32_t night, int32_t wet, int32_t reverse);
  void incChooseCourseNTRandom();
  void incRivalSceneSkip(int32_t milliseconds);
  void incShopEnableCount();
  void incShopSelectCount();
  void incComeFromRival();
  void incTakeFromRival();
  void incGetWinFromRival();
  void resetComeFromRival();
  void setStartMenuSelect(int32_t choice);
  void incSucceedCount();
  void incCardSucceedFromPlevo();
  void incNetError(int32_t type);
  void incCardError(int32_t type);
  void incCheatCounter0() { incCheat(0); }
  void incCheatCounter1() { incCheat(1); }
  void incCheatCounter2() { incCheat(2); }
  void incCheatCounter3() { incCheat(3); }
  void decCheatCounter0() { decCheat(0); }
  void decCheatCounter1() { decCheat(1); }
  void clearCheatCounterAll();
  void incCardUsePena();
  void incCardUseRoller();
  void incCardIssued();
  void incCardReIssued();
  void incCardPlayed();
  void resetRollerCleaned();
  void resetStockerCleaned();
  void setTotalCoinsFromArcade();
  void setTotalCreditFromArcade();
  void setServiceCreditFromArcade();
  void incBillingCount();
  void updateMonthlyStatistics();

  // Timing of one play.
  void incPlayStartInterval();
  void inGame();
  void inGameModePlay(int32_t mode);
  void inGameModeContinue();
  void inGameModeNext();
  void outGameMode();
  void outGame();
  void setGameOverIntervalTime();
  void syncTimeTotal();

  // Reading.
  bool getChooseCarType(int32_t slot, uint32_t* sum, uint32_t* kind0, uint32_t* kind1, uint32_t* kind2) const;
  uint32_t getChooseCourseST(int32_t course) const;
  bool getChooseCourseTA(int32_t course, int32_t night, uint32_t out[4]) const;
  bool getChooseCourseNT(int32_t course, int32_t night, uint32_t out[4]) const;
  bool getChooseCourseTAVSNT(int32_t course, int32_t night, uint32_t out[4]) const;
  uint32_t getChooseCourseNTRandom() const;
  uint32_t getRivalSceneSkip(int32_t cell) const;
  uint32_t getShopEnableCount() const;
  uint32_t getShopSelectCount() const;
  uint32_t getComeFromRival() const;
  uint32_t getTakeFromRival() const;
  uint32_t getGetWinFromRival() const;
  uint32_t getStartMenuSelect(int32_t choice) const;
  uint32_t getSucceedCount() const;
  uint32_t getPlayStartInterval(int32_t cell) const;
  int32_t getNetError(int32_t type) const;
  int32_t getCardError(int32_t type) const;
  uint32_t getCheatCounter0() const { return getCheat(0); }
  uint32_t getCheatCounter1() const { return getCheat(1); }
  uint32_t getCheatCounter2() const { return getCheat(2); }
  uint32_t getCheatCounter3() const { return getCheat(3); }
  uint32_t getCardUsePena() const;
  uint32_t getCardReIssued() const;
  bool doesNeedRollerCleaning() const;
  bool doesNeedStockerCleaning() const;
  uint32_t getGameModePlayed(int32_t mode) const;
  uint32_t getGameModeContinued(int32_t mode) const;
  uint32_t getModeTimeHisto(int32_t mode, int32_t cell) const;
  uint32_t getPlayTimeTotal() const;
  uint32_t getPlayTotalCount() const;
  uint32_t getTimeShortest() const;
  uint32_t getTimeLongest() const;
  uint32_t getTimeHistoTotal(int32_t cell) const;
  uint32_t getCardIssued() const;
  uint32_t getCardPlayed() const;
  uint32_t getTimeTotal() const;
  uint32_t getClearDateTime() const;
  uint32_t getReportedDateTime() const;
  uint32_t getReportMonthlyMonth() const;
  uint32_t getPlayTotalCountMonthly() const;
  uint32_t getCarAdditionMonthly() const;
  uint32_t getCardPlayedMonthly() const;
  uint32_t getCardIssuedMonthly() const;
  uint32_t getGameModePlayedMonthly(int32_t mode) const;
  uint32_t getGameModeContinuedMonthly(int32_t mode) const;
  uint32_t getBillingCount() const;
  uint32_t getBillingHistroy(int32_t entry) const;
  uint32_t getBillingStoredMonth(int32_t entry) const;
  // The month word of billing history entry 0 to 4 (high byte years since 1970, low byte the
  // month 1 to 12); nothing for another entry.
  void setBillingStoredMonth(int32_t entry, uint32_t word);
  uint32_t getTotalCoins() const;
  uint32_t getTotalCredit() const;
  uint32_t getServiceCredit() const;

  // The running game mode (5 none) and whether the play was continued.
  int32_t getRunningMode() const { return m_nMode; }
  bool isContinued() const { return m_bContinued; }

private:
  void incCheat(int32_t i);
  uint32_t getCheat(int32_t i) const;
  void decCheat(int32_t i);
  void inc16(uint32_t offset);
  uint32_t get16(uint32_t offset) const;
  uint32_t get32(uint32_t offset) const;
  void set16(uint32_t offset, uint32_t v);
  void set32(uint32_t offset, uint32_t v);
  uint32_t carAdditions() const;
  void closeMode();
  uint32_t monthlyDiff16(uint32_t field) const;
  static uint32_t monthKey(uint32_t seconds);
  static uint32_t billingKey(uint32_t seconds);

  uint8_t* m_pRecord = nullptr;
  uint32_t m_ulSize = 0;
  uint32_t m_ulLastTimeSync;
  uint32_t m_ulModeStart = 0;
  uint32_t m_ulGameStart = 0;
  bool m_bContinued = false;
  int32_t m_nMode = kLOG_GAME_MODE_NONE;
  int32_t m_nLastGameEnd = 0;
};
