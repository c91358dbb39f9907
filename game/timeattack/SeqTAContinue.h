// seqTAContinue: the step after every time-attack result. In an ordinary time attack it offers
// retry, a new course or the end and collects the continue price in coins; in an event time
// attack it asks whether to pay the event's entry fee again, and refuses when the event cannot
// be continued. Shortly before the closing time it refuses every continue.
//
// Result: 1 retry (or event retry paid), 2 new race with a new course, 0 end, 3 the event
// cannot be continued, -1 the closing time is near.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class cVost3SelectContinueDialog;
class cVostCoinDialog;
struct sDialogMsg;

class ContinueModeSelector : public tSelector<long> {
public:
  ContinueModeSelector();
};

class EventRetrySelector : public tSelector<long> {
public:
  EventRetrySelector();
};

class seqTAContinue : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_EVENT_REFUSED = 1,
    kPHASE_CLOSING = 2,
    kPHASE_EVENT_RETRY = 3,
    kPHASE_EVENT_COINS = 4,
    kPHASE_CHOICE = 5,
    kPHASE_COINS = 6,
    kPHASE_SHORT_WAIT = 7,
    kPHASE_EXIT = 8,
  };
  enum RESULT : int32_t {
    kRESULT_END = 0,
    kRESULT_RETRY = 1,
    kRESULT_NEW_COURSE = 2,
    kRESULT_EVENT_REFUSED = 3,
    kRESULT_CLOSING = -1,
  };
  static constexpr int32_t kCountdownSeconds = 10;
  static constexpr int32_t kWarningSeconds = 6;
  static constexpr int32_t kClosingMinutes = 20;
  static constexpr int32_t kMaxPoints = 999999999;

  seqTAContinue() = default;
  ~seqTAContinue() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;

  static inline ContinueModeSelector* s_pContinueModeSelector = nullptr;
  static inline EventRetrySelector* s_pEventRetrySelector = nullptr;

  // The minutes until the closing time (cSystem's when null); tests put a scripted one here.
  static inline int32_t (*_pMinutesTillCloseTime)() = nullptr;

  // ---- Fields, in order ----
  uint32_t ulCreditTime = 0;
  int32_t slDeadline = 0;
  int32_t slCoinsSeen = 0;
  // The coin wait's count-down as last written to the flow log (-1: not yet).
  int32_t slLoggedCount = -1;
  bool bClosingSoon = false;
  bool bPaid = false;
  cVostCoinDialog* pCoinDialog = nullptr;
  cVost3SelectContinueDialog* pChoiceDialog = nullptr;
  int32_t slPrepared = kRESULT_END;
  int32_t slNextPhaseAfterWait = -1;

private:
  const sDialogMsg* pRefusal = nullptr;
  int32_t slGrayoutEnd = 0;

  void tickRefused();
  void tickClosing();
  void tickChoice();
  void tickEventRetry();
  void tickCoins(bool event);
  void tickExit();
  void restartCountdown();
  void showCoinsNeeded();
  static bool isEventPlay();
};
