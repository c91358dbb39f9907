// seqUserEntry: the card entry, the first step of a play with cards. It asks for the player's
// licence card (a 30-second countdown on the top bar), loads, reads and checks it, fetches the
// player's record from the player database when the network is usable (or goes on offline with
// the card's data), registers a card issued offline, shows the account notices, refreshes the
// event information, asks for the previous event result and shows every card error with its
// code. It ends with a result for its parent (the game entry dispatcher):
//   1 play without card (closing time), 2 no card inserted, 3 play without card after a
//   refused renewal or version-up, 4 card accepted, 5 card accepted with a previous event
//   result to report, 6 card accepted after a version-up.
//
// One state machine of numbered phases, one tick operation each (SeqUserEntry_*.cpp by the
// screens the player sees); the sub-step counter of a phase starts at 0 whenever a phase is
// set, also when the same phase is set again. Card operations run on the play's card job
// descriptor, server requests on the sequence's own; both are polled once per frame.
// Beside the plain entry it renews a used-up card onto a card from the stocker, restores a
// damaged card from the server's copy, upgrades a card of the previous version, and holds the
// carry-over of a predecessor-edition card, the interim-card reissue and a second set of
// version-up operations, which no phase of the table enters.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/PlayerData.h"
#include "game/util/JobDesc.h"
#include "game/util/Selector.h"

class cEventInfoUpdater;
class cRawVostEffect;
class cResourceStorage;
class cVostCardDialog;
class cVostCardEject;
class cVostCardEntry;
class cVostCoinDialog;
class cVostEffect;
class cVostErrorDialog;
class cVostHomeMenu;
class cVostHomeSelect;
class cVostURLQR;
struct sDialogMsg;
struct sErrorMsg;
struct sMsgLangSet;
struct sMsgOne;

class seqUserEntry : public cSequence {
public:
  enum RESULT : int32_t {
    kRESULT_CLOSING = 1,
    kRESULT_NO_CARD = 2,
    kRESULT_NO_CARD_AFTER_OFFER = 3,
    kRESULT_CARD = 4,
    kRESULT_CARD_EVENT_RESULT = 5,
    kRESULT_CARD_VERSION_UP = 6,
  };
  static constexpr int32_t kLastPhase = 137;
  static constexpr int32_t kInsertSeconds = 30;
  static constexpr int32_t kWarningSeconds = 6;
  static constexpr int32_t kCloseTimeMinutes = 20;
  static constexpr int32_t kStartIgnoreMs = 500;
  // The settling time of the card screens, and how long the operator's resume notice stands
  // before START is taken.
  static constexpr int32_t kSettleMs = 500;
  static constexpr int32_t kResumeNoticeMs = 5000;
  static constexpr int32_t kFetchLimitMs = 10000;
  static constexpr int32_t kGarageAttempts = 4;
  static constexpr uint32_t kDamagedMark = 0x8000;
  static constexpr int32_t kNetworkError = 6010;
  // The result the entry gives its own job when the cabinet is offline.
  static constexpr int32_t kOfflineResult = 14;
  // The card flags word.
  static constexpr uint32_t kCARD_FLAG_UNSENT = 1u << 0;
  static constexpr uint32_t kCARD_FLAG_REPRINT = 1u << 1;
  // The player's flags word.
  static constexpr uint32_t kPLAYER_WARNING = 1u << 22;
  static constexpr uint32_t kPLAYER_BANNED = 1u << 23;

  // The base, the own descriptor idle, both player data records and every member cleared
  // (the error code, its follow-up and kind -1); the card interface's print-error flag cleared.
  explicit seqUserEntry(cJobDesc* cardJob);
  ~seqUserEntry() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  // Minutes until the closing time; when null, the cabinet system's (31, no closing, without
  // one). Tests may put their own in its place.
  static inline int32_t (*_pMinutesTillCloseTime)() = nullptr;

  // The phase setter of this sequence: the framework's, and the sub-step restarts at the next
  // tick even when the phase is set again.
  void setEntryPhase(int32_t phase);

  // ---- Members, in order ----
  int32_t slTimeLimit = 0;
  int32_t slRetryCount = 0;
  cJobDesc* pCardJob = nullptr;
  cJobDesc jobServer;
  int32_t slFrameCount = 0;
  cVostCardEntry* pCardEntry = nullptr;
  int32_t slErrorCode = -1;
  int32_t slErrorNextPhase = -1;
  int32_t slErrorKind = -1;
  bool bMusicStarted = false;
  cVostEffect* pUpgradePanel = nullptr;
  int32_t slCoins = 0;
  bool bRenewChosen = false;
  uint32_t ulOldCardID = 0;
  bool bCardDamaged = false;
  uint32_t ulDamagedBlocks = 0;
  int32_t slBackupSlot = 0;
  uint32_t ulOldUpdateStamp = 0;
  uint32_t ulOldGeneration = 0;
  uint32_t ulOldCardFlags = 0;
  int32_t slUpgradeEnd = 0;
  int32_t slCardReadState = 0;
  bool bServerDone = false;
  bool bBanWarning = false;
  bool bServerUpdated = false;
  cVostCardDialog* pCardDialog = nullptr;
  cVostErrorDialog* pErrorDialog = nullptr;
  cVostURLQR* pURLQR = nullptr;
  cEventInfoUpdater* pEventInfoUpdater = nullptr;
  uint8_t aOldCardImage[cCardIF::kRecordSize] = {};
  cPlayerData dataFromServer;
  cPlayerData dataSupplement;
  uint8_t* pNewCardImage = nullptr;
  int32_t slCardWriteState = 0;
  int32_t slServerWriteState = 0;
  int32_t slRenewErrorCount = 0;
  int32_t slVersionUpErrorCount = 0;
  int32_t slVersionUpServerState = 0;
  int32_t slVersionUpCardState = 0;
  int32_t slSucceedRetryCount = 0;
  int32_t slUpgradeWriteCount = 0;
  int32_t slVersionUpChoice = 0;
  tSelector<char*>* pSelector = nullptr;
  cVostCardEject* pCardEject = nullptr;
  cVostCoinDialog* pCoinDialog = nullptr;
  cVostEffect* pRenewPanel = nullptr;
  cVostHomeSelect* pHomeSelect = nullptr;
  cVostHomeMenu* pHomeMenu = nullptr;
  cRawVostEffect* pPolicyText = nullptr;
  cResourceStorage* pResource = nullptr;
  cVostEffect* pHomeArea = nullptr;
  cVostEffect* pHomeAreaFrame = nullptr;

  // The sub-step restarts at the next tick (set by setEntryPhase).
  bool bStepRestart = false;
  // The user id the renewal's server transfer reads while its request runs.
  uint32_t ulTransferUserID = 0;
  // The home-area cursor of the carry-over (a position in the prefecture display order).
  static inline int32_t area = 0;

  // ---- Phases ----
  // Insertion and reading (SeqUserEntry_insert.cpp).
  void tickSettle();  // phase 0, inside onTick
  void tickInitialize();
  void tickOnCloseTime();
  void tickInsertWait();
  void tickReadCheck();
  void tickWaitCancelCard();
  // What phase 0 does; the table runs phase 0 inside onTick.
  void tickClearFontCache() { tickSettle(); }
  // Record fetch and offline play (SeqUserEntry_fetch.cpp).
  void tickUpdateDB4Supplement();
  void tickGetUserInfo();
  void tickGetUserInfoDone();
  void tickGetUserInfoRetry();
  void tickDBAccessError();
  void tickDBAccessError2();
  // Notices (SeqUserEntry_notice.cpp).
  void tickAccountBanCheck();
  void tickCheckEventInfoUpdated();
  void tickCheckPrevEventResult();
  // Offline card registration (SeqUserEntry_offline.cpp).
  void tickCreateDB4OfflineCard();
  void tickCreateDB4OfflineCard_2();
  void tickCreateDB4OfflineCard_HomeArea();
  // Card errors (SeqUserEntry_error.cpp).
  void tickCardErrorEntry();
  void tickCardErrorReEject();
  void tickCardErrorResume();
  void tickCardErrorEject();  // phase 131, inside onTick
  void tickCardErrorStop();   // what phases 131 and 132 do with the eject refused (phase 132)

  // Renewal offer and payment (SeqUserEntry_renew.cpp).
  void tickRenewCardCheckDB();
  void tickRenewCardEntry();
  void tickRenewCardCreateDB();
  void tickRenewCardUpdateDB();
  void tickRenewCardExplain();  // what phase 19 does, inside onTick
  void tickRenewCardSelect();
  void tickRenewCardPayment();
  void tickRenewCardEmpty();
  void tickRenewCancel();
  void tickRenewOffline();
  void drawRenewCardCreditInfo();
  // Renewal transfer (SeqUserEntry_transfer.cpp).
  void tickRenewCardSetup();
  void tickRenewCardSetupEject();
  void tickRenewCardCopyEntry();
  void tickRenewCardCopyEntryResume();
  void tickRenewCardCopyEntryRetry();  // what phase 26 does, inside onTick
  void tickRenewCardCopyRead();
  void tickRenewCardCopyWrite();
  void tickRenewCardNotify();
  void tickRenewCardFailed();
  void tickRenewCardShutterError();
  void tickRenewCardFeedError();
  void tickRenewCardReadError();
  void tickRenewCardWriteError();
  // The new card's write polled once: 1 written (the backup slot erased), 0 running, -1 failed
  // (the card's error code kept).
  int32_t pollCardWrite();
  // Damaged card recovery (SeqUserEntry_recover.cpp).
  void tickDisparityCardEntry();
  void tickDisparityCardOffline();  // phase 39, inside onTick
  void tickDisparityCardStart();
  void tickDisparityCardExec();
  void tickDisparityCardSuccess();  // phase 42, inside onTick
  void tickDisparityCardFailed();
  void tickDisparityCardEject();  // phase 44, inside onTick
  // Interim card reissue (SeqUserEntry_interim.cpp).
  void tickInterimCardEntry();
  void tickInterimCardOffline();
  void tickInterimCardExplain();
  void tickInterimCardInProgress();
  void tickInterimCardExpired();
  void tickInterimCardCancelled();
  void tickInterimCardExec();
  void tickInterimCardDone();
  void tickNoCardPlay();  // phase 135, inside onTick
  // Previous-version upgrade (SeqUserEntry_verup.cpp).
  void tickVerUp5Exp_Entry();  // phase 70, inside onTick
  void tickVerUp5Exp_ErrCanNot();
  void tickVerUp5Exp_Select();
  void tickVerUp5Exp_ReadCard();
  void tickVerUp5Exp_ReadCardError();
  void tickVerUp5Exp_CreateDB();
  void tickVerUp5Exp_CreateDBError();
  void tickVerUp5Exp_WriteCard();
  void tickVerUp5Exp_WriteCardError();
  void tickVerUp5Exp_UpdateDB();
  void tickVerUp5Exp_UpdateDBError();
  void tickVerUp5Exp_PrintCard();
  void tickVerUp5Exp_PrintCardError();  // phase 86, inside onTick
  void tickVerUp5Exp_Comfirm();         // phase 87, inside onTick
  void tickVerUp5Exp_CancelEject();
  void tickVerUp5Exp_CancelEjectError();
  void tickVerUp5Exp_CancelFinish();  // phase 90, inside onTick
  void tickVerUp5Exp_Finish();        // phase 91, inside onTick
  void tickCardSucceedConfirm();
  void tickCardSucceedFinish();  // phase 123, inside onTick
  // Carry-over check and offer (SeqUserEntry_succeed.cpp).
  void tickCardSucceedEntry();
  void tickCardSucceedCheck();
  void tickCardSucceedErrOffline();
  void tickCardSucceedErrOutOfStock();
  void tickCardSucceedErrReissue();  // phase 96, inside onTick
  void tickCardSucceedErrCannot();
  void tickCardSucceedErrOffCard();
  void tickCardSucceedErr5Min();
  void tickCardSucceedErrAlready();
  void tickCardSucceedSelect();
  void tickCardSucceedPayment();
  // Carry-over card exchange (SeqUserEntry_exchange.cpp).
  void tickCardSucceedRead4Card();
  void tickCardSucceedRead4CardError();
  void tickCardSucceedCardEject();
  void tickCardSucceedCardEjectError();
  void tickCardSucceedDrawOut();
  void tickCardSucceedDrawOutStock();
  void tickCardSucceedCheckNewCard();
  void tickCardSucceedExplainHomeArea();
  void tickCardSucceedSelectHomeArea();
  void tickCardSucceedErrCheckNewCard();
  void tickCardSucceedErrFeedCard();
  void tickCardSucceedErrFeedCardResume();
  void tickCardSucceedErrFeedCardResumeErr();
  // Carry-over write and return (SeqUserEntry_return.cpp).
  void tickCardSucceedPrintCard();
  void tickCardSucceedPrintCardError();
  void tickCardSucceedWriteCard();
  void tickCardSucceedWriteCardError();
  void tickCardSucceedWriteBeforeCreateDB();
  void tickCardSucceedCreateDB();
  void tickCardSucceedCreateDBError();
  void tickCardSucceedCancelEject();
  void tickCardSucceedCancelEjectError();
  void tickCardSucceedCancelFinish();  // phase 122, inside onTick
  void drawCardSucceed();
  // Version-up operations that no phase runs (SeqUserEntry_verupops.cpp).
  void tickCardVersionUpCheckDB();
  void tickCardVersionUpEntry();
  void tickCardVersionUpSelect();
  void tickCardVersionUpNormal();
  void tickCardVersionUpNormal_2();
  void tickCardVersionUpCreateDB();
  void tickCardVersionUpCreateDB_2();
  void tickCardVersionUpUpdateDBSuppl();
  void tickCardVersionUpUpdateDB_2();
  void tickCardVersionUpUpdateDB_3();
  void tickCardVersionUpDone();
  void tickCardVersionUpCardError();
  void tickCardVersionUpCardErrorEject();
  void tickCardVersionUpFailed();
  void tickCardVersionUpOffline();
  void tickCardVersionUpCancel();

  // The empty draw operations of the phases; nothing calls them.
  void drawInitialize() {}
  void drawOnCloseTime() {}
  void drawInsertWait() {}
  void drawWaitCancelCard() {}
  void drawReadCheck() {}
  void drawOfflineCard() {}
  void drawUpdateDB4Supplement() {}
  void drawGetUserInfo() {}
  void drawGetUserInfoDone() {}
  void drawGetUserInfoRetry() {}
  void drawCardError() {}
  void drawInterimCard() {}
  void drawDBAccessError() {}
  void drawCheckEventInfoUpdated() {}
  void drawCheckPrevEventResult() {}
  void drawCardVersionUp() {}
  void drawRenewCard() {}
  void drawDisparityCard() {}
  void drawNoCardPlay() {}

  // ---- What the phases share (SeqUserEntry.cpp) ----
  // The card job descriptor reset for a new request (a busy one stopped first).
  // The dialogs, panels, selector and resource that both onExit and the destructor let go.
  void releaseScreens();
  void resetCardJob();
  // The own descriptor reset; a request still running is stopped first.
  void resetServerJob();
  bool isCardJobDone() const;
  bool isServerJobDone() const;
  // The card interface's request status after a job: 2 failed.
  static bool isCardFailed();
  static int32_t cardErrorCode();
  // The message dialog opened with a record / closed; whether it has closed.
  static void openDialog(const sDialogMsg& msg);
  static void closeDialog();
  static bool isDialogClosed();
  // Error screen: code and follow-up, then phase 128.
  void showCardError(int32_t code, int32_t nextPhase);
  // The record fetch on the own descriptor.
  void startRecordFetch();
  // Network error class n / card error class n counted, the backup written.
  static void countNetError(int32_t type);
  static void countCardError(int32_t type);
  // The damaged-block mask: the CRC mask with the mark, or 0 for a card read undamaged.
  uint32_t damagedBlocks() const;
  // The offline conclusion of phases 133 and 134: result 4, offline play, the sequence ends.
  void concludeOffline();
  void endWith(int32_t result);

  // ---- What the later phases share (SeqUserEntry_shared.cpp) ----
  // The step timer T0 taken now / whether ms have passed since it.
  void markTime();
  bool isTimeSince(int32_t ms) const;
  // The card dialog filled and opened (kind 2 unless said) / closed; whether it has finished
  // closing (or is not open).
  void openCardDialog(const sMsgLangSet& msg, int32_t kind = 2, int32_t value = 0);
  void closeCardDialog();
  bool isCardDialogClosed() const;
  // The error dialog filled with the code and the record and opened / hidden.
  void showErrorDialog(int32_t code, const sErrorMsg& msg);
  void hideErrorDialog();
  // Card requests on the card job, the job reset first.
  void ejectCard();
  // The card job ended with the request status failed.
  bool isCardJobFailed() const { return isCardJobDone() && isCardFailed(); }
  // The whole card face printed at the end of the play.
  static void markWholeFace();
  // The card eject screen made anew (count 100, picture 0) and started.
  void makeCardEject();
  // Session card kind and its play flag (bit 0) together.
  static void setSessionCard(int32_t kind);
  // The coin dialog deleted.
  void deleteCoinDialog();
  // The price text of an offer panel: the format with the coins of credit mode 2, or the free
  // text in free play or at no cost.
  static void putPriceText(cVostEffect* panel, const sMsgOne& format, const sMsgOne& free);
  // The payment shared by the renewal and the carry-over: one tick; 1 paid (after the second
  // of the full counter), -1 the countdown ran out, 0 still paying.
  int32_t tickPayment();
  // The clearing of the points, story counter, conquered courses and rival status before the
  // server copy is written onto a card, then its load into the manager and the card write.
  void writeServerCopy(uint32_t mode, bool teamStickers);
  // The operator eject of a screen that is never left: START and TEST eject, a failed eject is
  // retried with START or VIEW CHANGE after retryMs, and a finished one leaves the screen.
  void tickOperatorEject(int32_t retryMs);
  // The end of a player's eject: the eject screen told, then donePhase when the card came out,
  // else errorPhase with the card's error code kept.
  void endEject(int32_t donePhase, int32_t errorPhase);
  // A shutter that would not let the card out: START and VIEW CHANGE go back to viewPhase;
  // START and TEST call the operator, who closes the shutter with START (the notice again on a
  // failed close), and a closed shutter goes on to closedPhase.
  void tickShutterError(const sErrorMsg& message, int32_t viewPhase, int32_t closedPhase);
};
