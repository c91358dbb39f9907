// seqIssueInterimCard: sells an interim licence card when the attract loop asks for one: a
// blank card drawn from the card unit's stocker, registered with the online service for the
// re-issue of a lost card, printed as an interim card and ejected. It checks with the player
// database whether issuing is enabled, shows the information screen, takes the coins (none in
// free play), and shows card errors with the operator's recovery buttons (START and VIEW
// CHANGE together). It always ends with result 0.
//
// Both job descriptors are its own: onExit waits for the card job (cancelling it) and stops
// the database job, so neither is freed while a worker holds it. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/JobDesc.h"

class cVostCardDialog;
class cVostCardEject;
class cVostCoinDialog;
class cVostErrorDialog;
class cVostURLQR;

class seqIssueInterimCard : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_TAKE_OUT = 0,
    kPHASE_ENABLED = 1,
    kPHASE_INFORMATION = 2,
    kPHASE_PAYMENT = 3,
    kPHASE_DRAW_OUT = 4,
    kPHASE_REGISTER = 5,
    kPHASE_EJECT = 6,
    kPHASE_CANCELLED = 7,
    kPHASE_OFFLINE = 8,
    kPHASE_NETWORK_ERROR = 9,
    kPHASE_STOPPED = 10,
    kPHASE_CARD_ERROR = 11,
    kPHASE_RE_EJECT = 12,
    kPHASE_RESUME = 13,
    kPHASE_HELD = 14,
    kPHASE_NO_STOCK = 15,
    kPHASE_END = 16,
  };
  static constexpr int32_t kConfigValues = 16;
  static constexpr int32_t kConfigLimitMs = 5000;
  static constexpr int32_t kPaymentSeconds = 15;
  static constexpr int32_t kWarnSeconds = 6;
  static constexpr int32_t kCardMode = 2;  // the credit mode of a card sale
  static constexpr int32_t kExitRounds = 99;

  seqIssueInterimCard();
  ~seqIssueInterimCard() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  // ---- Members ----
  int32_t slDeadline = 0;
  int32_t aslValues[kConfigValues] = {};
  int32_t aslValues2[kConfigValues] = {};
  cJobDesc cardJob;
  cJobDesc dbJob;
  cVostURLQR* pURLQR = nullptr;
  cVostCardEject* pCardEject = nullptr;
  cVostCoinDialog* pCoinDialog = nullptr;
  cVostCardDialog* pCardDialog = nullptr;
  cVostErrorDialog* pErrorDialog = nullptr;
  int32_t slCoins = 0;
  int32_t slErrorCode = 0;
  int32_t slResumePhase = -1;
  int32_t slErrorKind = -1;
  int32_t slPaymentStart = 0;

private:
  void tickTakeOut();
  void tickEnabled();
  void tickInformation();
  void tickPayment();
  void tickDrawOut();
  void tickRegister();
  void tickEject();
  void tickNotice(const struct sDialogMsg& msg, int32_t ms, bool startCloses);
  void tickNetworkError();
  void tickCardError();
  void tickRecovery(bool retryWhileFailed);
  void tickNoStock();
  // The card error taken with the phase to resume (-1 none), then the error screen.
  void cardError(int32_t resumePhase);
  void closeCardDialog();
  void releaseScreens();
};
