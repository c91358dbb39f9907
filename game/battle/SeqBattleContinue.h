// seqBattleContinue: what the in-store and the network battle continue share: the close-time
// refusal, the straight-win-limit bonus screen, the yes/no question under a 10-second
// countdown (ContinueYNSelector) and the wait for the continue price. seqVSContinue and
// seqNetContinue number the phases, make the first decision and add their own steps.
//
// Result: 1 another battle, 2 the winner stays on without the question, 0 no continue, -1 the
// shop closes within 20 minutes, -2 continue switched off (in-store also: the store network is
// not ready), 3 the network continue is impossible, 4 the event play cannot go on.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/JobDesc.h"

class ContinueYNSelector;
class cVostCoinDialog;
class cVostEffect;
class cVostErrorDialog;
struct sDialogMsg;

class seqBattleContinue : public cSequence {
public:
  enum RESULT : int32_t {
    kRESULT_NO = 0,
    kRESULT_CONTINUE = 1,
    kRESULT_WINNER_STAYS = 2,
    kRESULT_NET_IMPOSSIBLE = 3,
    kRESULT_EVENT_CANNOT = 4,
    kRESULT_CLOSING = -1,
    kRESULT_SWITCHED_OFF = -2,
  };
  static constexpr int32_t kCountdownSeconds = 10;
  static constexpr int32_t kWarningSeconds = 6;
  static constexpr int32_t kClosingMinutes = 20;

  // The minutes until the closing time (cSystem's when null); tests put a scripted one here.
  static inline int32_t (*_pMinutesTillCloseTime)() = nullptr;

  ~seqBattleContinue() override;

  void onDraw(void* arg) override;

  // ---- Fields ----
  long slKind = 0;
  bool bWinLimit = false;
  uint8_t ucCloseTime = 0;
  uint8_t ucDecided = 0;
  uint8_t ucEventPlay = 0;
  int32_t slDeadline = 0;
  int32_t slStart = 0;
  int32_t slEnd = 0;
  int32_t slCoinsSeen = 0;
  uint32_t ulCreditTime = 0;
  cVostCoinDialog* pCoinDialog = nullptr;
  cVostErrorDialog* pErrorDialog = nullptr;
  cVostEffect* pWinEffect = nullptr;
  int32_t slShownBonus = 0;
  int32_t slShownPoints = 0;
  int32_t slBonus = 0;
  int32_t slPointsBefore = 0;
  int32_t slPointsAfter = 0;
  int32_t slTickCounter = 0;
  uint8_t ucSkipped = 0;
  int32_t slExitCode = 0;
  cJobDesc job;
  int32_t slRetry = 0;

protected:
  struct sPhases {
    int32_t closeTime, winLimit, question, waitCredit, exit;
  };
  seqBattleContinue(long kind, bool winLimit, bool network, const sPhases& phases);

  // The source file's selector pointer.
  virtual ContinueYNSelector*& selector() = 0;

  void createCoinDialog();
  void startBackgrounds();
  // The close-time test: true when it sent the sequence to the close-time phase.
  bool closeTimeTest();
  void tickCloseTime();
  void tickWinLimit();
  void tickQuestion();
  void tickWaitCredit();
  void endWith(int32_t result);
  // The coin dialog, the limit screen, the error dialog and (when asked: not from the
  // destructor) the selector.
  void releaseShared(bool withSelector);
  // A continued play in the bookkeeping and the backup written.
  static void countContinue();
  static int32_t minutesTillClose();
  int32_t winLimitInForce() const;

  const bool bNet;
  const sPhases phase_;
  bool bClosedLimit = false;

private:
  void restartCountdown(bool headline);
  void continuePaid();
  void showCoinsNeeded(int32_t n);
  void questionMessage(bool yes);
  void writeLimitTexts();
  int32_t slIgnoreUntil = 0;
  int32_t slHoldUntil = 0;
};
