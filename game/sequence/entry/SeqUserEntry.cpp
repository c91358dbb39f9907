// seqUserEntry's life cycle, the phase table and what the phases share.
#include "game/sequence/entry/SeqUserEntry.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "game/app/EventDB.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/app/GameSession.h"
#include "game/race_screens/VostEventResult_Graph.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostCardEntry.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostHomeMenu.h"
#include "game/screens2d/VostHomeSelect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/VostURLQR.h"
#include "game/util/System.h"

namespace {

// End and delete a screen object the sequence owns.
template <class T>
void endAndDelete(T*& effect) {
  // The pointer is taken by reference and cleared at the end, so a second call on the same member
  // does nothing. The destructor relies on this when it repeats what onExit has already released.
  if (effect == nullptr) return;
  effect->destroy();
  delete effect;
  effect = nullptr;
}

// Null without a session, so the callers here test the result before each use.
cPlayerDataManager* manager() {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

}  // namespace

// The card job belongs to the play and is only borrowed: this class resets and polls it but never
// deletes it.
seqUserEntry::seqUserEntry(cJobDesc* cardJob) : pCardJob(cardJob) {
  if (cCardIF* card = Card()) card->_print_error = false;
}

seqUserEntry::~seqUserEntry() {
  // A request that onExit could not see (the sequence deleted before it ran) is stopped here:
  // its descriptor is about to go.
  seqcommon::stopJob(jobServer);
  endAndDelete(pUpgradePanel);
  endAndDelete(pURLQR);
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
  releaseScreens();
  // The two home-area effects and the event updater are released only here, not in onExit, so they
  // last until the sequence object itself goes.
  endAndDelete(pHomeArea);
  endAndDelete(pHomeAreaFrame);
  delete pEventInfoUpdater;
  pEventInfoUpdater = nullptr;
}

void seqUserEntry::makeName() {
  setName("UserEntry");
}

// slStep isn't cleared here but at the start of the next onTick, through the flag. A phase that
// sets itself again therefore starts over, and a step written after this call in the same tick is
// lost.
void seqUserEntry::setEntryPhase(int32_t phase) {
  setPhase(phase);
  bStepRestart = true;
}

void seqUserEntry::onCreate(void*) {
  // The descriptor is made idle before any phase can poll it, and phase 0 is set last, once the
  // dialogs and the card entry screen exist.
  jobServer.reset();
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr) {
    m->clearFontCacheAll();
    m->createMessageDialog();
    m->makeVostTopBar();
  }
  pCardDialog = cVostCardDialog::createCardDialog();
  pErrorDialog = cVostErrorDialog::createErrorDialog();
  pURLQR = new cVostURLQR();
  pURLQR->create();
  pCardEntry = new cVostCardEntry();
  pCardEntry->initialize(0);
  if (cPlayerDataManager* pdm = manager()) pdm->printFlags = 0;
  cVostEventResult_Graph::_snMessageNum = 0;
  setEntryPhase(0);
}

void seqUserEntry::onTick(void*) {
  // The restart is handled before the dispatch, so the first tick of a phase sees step 0. A phase
  // set during this tick runs from the next one, as only one phase runs per tick.
  if (bStepRestart) {
    bStepRestart = false;
    slStep = 0;
  }
  // Phases 3, 47, 54 to 69 and 75 to 78 have no entry and fall to the default, which does nothing.
  // A sequence set to one of them would stay there until something else changes the phase.
  switch (slPhase) {
    case 0: tickSettle(); break;
    case 1: tickInitialize(); break;
    case 2: tickOnCloseTime(); break;
    case 4: tickInsertWait(); break;
    case 5: tickReadCheck(); break;
    case 6: tickWaitCancelCard(); break;
    case 7: tickCreateDB4OfflineCard(); break;
    case 8: tickCreateDB4OfflineCard_2(); break;
    case 9: tickCreateDB4OfflineCard_HomeArea(); break;
    case 10: tickUpdateDB4Supplement(); break;
    case 11: tickGetUserInfo(); break;
    case 12: tickGetUserInfoDone(); break;
    case 13: tickGetUserInfoRetry(); break;
    case 14: tickAccountBanCheck(); break;
    case 15: tickRenewCardCheckDB(); break;
    case 16: tickRenewCardEntry(); break;
    case 17: tickRenewCardCreateDB(); break;
    case 18: tickRenewCardUpdateDB(); break;
    case 19: tickRenewCardExplain(); break;
    case 20: tickRenewCardSelect(); break;
    case 21: tickRenewCardPayment(); break;
    case 22: tickRenewCardSetup(); break;
    case 23: tickRenewCardSetupEject(); break;
    case 24: tickRenewCardCopyEntry(); break;
    case 25: tickRenewCardCopyEntryResume(); break;
    case 26: tickRenewCardCopyEntryRetry(); break;
    case 27: tickRenewCardCopyRead(); break;
    case 28: tickRenewCardCopyWrite(); break;
    case 29: tickRenewCardNotify(); break;
    case 30: tickRenewCardEmpty(); break;
    case 31: tickRenewCardFailed(); break;
    case 32: tickRenewCancel(); break;
    case 33: tickRenewOffline(); break;
    case 34: tickRenewCardShutterError(); break;
    case 35: tickRenewCardFeedError(); break;
    case 36: tickRenewCardReadError(); break;
    case 37: tickRenewCardWriteError(); break;
    case 38: tickDisparityCardEntry(); break;
    case 39: tickDisparityCardOffline(); break;
    case 40: tickDisparityCardStart(); break;
    case 41: tickDisparityCardExec(); break;
    case 42: tickDisparityCardSuccess(); break;
    case 43: tickDisparityCardFailed(); break;
    case 44: tickDisparityCardEject(); break;
    case 45: tickInterimCardEntry(); break;
    case 46: tickInterimCardOffline(); break;
    case 48: tickInterimCardExplain(); break;
    case 49: tickInterimCardInProgress(); break;
    case 50: tickInterimCardExpired(); break;
    case 51: tickInterimCardCancelled(); break;
    case 52: tickInterimCardExec(); break;
    case 53: tickInterimCardDone(); break;
    case 70: tickVerUp5Exp_Entry(); break;
    case 71: tickVerUp5Exp_ErrCanNot(); break;
    case 72: tickVerUp5Exp_Select(); break;
    case 73: tickVerUp5Exp_ReadCard(); break;
    case 74: tickVerUp5Exp_ReadCardError(); break;
    case 79: tickVerUp5Exp_CreateDB(); break;
    case 80: tickVerUp5Exp_CreateDBError(); break;
    case 81: tickVerUp5Exp_WriteCard(); break;
    case 82: tickVerUp5Exp_WriteCardError(); break;
    case 83: tickVerUp5Exp_UpdateDB(); break;
    case 84: tickVerUp5Exp_UpdateDBError(); break;
    case 85: tickVerUp5Exp_PrintCard(); break;
    case 86: tickVerUp5Exp_PrintCardError(); break;
    case 87: tickVerUp5Exp_Comfirm(); break;
    case 88: tickVerUp5Exp_CancelEject(); break;
    case 89: tickVerUp5Exp_CancelEjectError(); break;
    case 90: tickVerUp5Exp_CancelFinish(); break;
    case 91: tickVerUp5Exp_Finish(); break;
    case 92: tickCardSucceedEntry(); break;
    case 93: tickCardSucceedCheck(); break;
    case 94: tickCardSucceedErrOffline(); break;
    case 95: tickCardSucceedErrOutOfStock(); break;
    case 96: tickCardSucceedErrReissue(); break;
    case 97: tickCardSucceedErrCannot(); break;
    case 98: tickCardSucceedErrOffCard(); break;
    case 99: tickCardSucceedErr5Min(); break;
    case 100: tickCardSucceedErrAlready(); break;
    case 101: tickCardSucceedSelect(); break;
    case 102: tickCardSucceedPayment(); break;
    case 103: tickCardSucceedRead4Card(); break;
    case 104: tickCardSucceedRead4CardError(); break;
    case 105: tickCardSucceedCardEject(); break;
    case 106: tickCardSucceedCardEjectError(); break;
    case 107: tickCardSucceedDrawOut(); break;
    case 108: tickCardSucceedDrawOutStock(); break;
    case 109: tickCardSucceedCheckNewCard(); break;
    case 110: tickCardSucceedExplainHomeArea(); break;
    case 111: tickCardSucceedSelectHomeArea(); break;
    case 112: tickCardSucceedPrintCard(); break;
    case 113: tickCardSucceedPrintCardError(); break;
    case 114: tickCardSucceedWriteCard(); break;
    case 115: tickCardSucceedWriteCardError(); break;
    case 116: tickCardSucceedWriteBeforeCreateDB(); break;
    case 117: tickCardSucceedCreateDB(); break;
    case 118: tickCardSucceedCreateDBError(); break;
    case 119: tickCardSucceedConfirm(); break;
    case 120: tickCardSucceedCancelEject(); break;
    case 121: tickCardSucceedCancelEjectError(); break;
    case 122: tickCardSucceedCancelFinish(); break;
    case 123: tickCardSucceedFinish(); break;
    case 124: tickCardSucceedErrCheckNewCard(); break;
    case 125: tickCardSucceedErrFeedCard(); break;
    case 126: tickCardSucceedErrFeedCardResume(); break;
    case 127: tickCardSucceedErrFeedCardResumeErr(); break;
    case 128: tickCardErrorEntry(); break;
    case 129: tickCardErrorReEject(); break;
    case 130: tickCardErrorResume(); break;
    case 131: tickCardErrorEject(); break;
    case 132: tickCardErrorStop(); break;
    case 133: tickDBAccessError(); break;
    case 134: tickDBAccessError2(); break;
    case 135: tickNoCardPlay(); break;
    case 136: tickCheckEventInfoUpdated(); break;
    case 137: tickCheckPrevEventResult(); break;
    default: break;
  }
}

void seqUserEntry::onUpdate(void*) {}

void seqUserEntry::onDraw(void*) {
  if (slPhase == 0) return;
  const int32_t p = slPhase;
  // The carry-over picture is drawn only in the listed ranges. The gaps are deliberate tests by
  // number: 95 to 99, 104, 108, 116 and 124 to 127 draw none, so a renumbered phase must be moved
  // here as well as in onTick.
  const bool carryOver = (p >= 92 && p <= 94) || (p >= 100 && p <= 103) || (p >= 105 && p <= 107) ||
                         (p >= 109 && p <= 115) || (p >= 117 && p <= 123);
  if (carryOver) drawCardSucceed();
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr && m->getTopBar() != nullptr) m->getTopBar()->updateTimer();
  // Drawn after the carry-over picture and the timer update, and only while the renewal is being
  // chosen or paid for.
  if (p == 20 || p == 21) drawRenewCardCreditInfo();
}

void seqUserEntry::onExit(void*) {
  // A worker may still hold the own descriptor: bounded rounds of cancel or terminate, then a
  // wait until it has let go, so that the destructor never frees it under the worker.
  seqcommon::releaseJob(jobServer);
  if (pUpgradePanel != nullptr) {
    pUpgradePanel->bVisible = false;
    pUpgradePanel->bUpdating = false;
  }
  endAndDelete(pUpgradePanel);
  // The guide and the top bar belong to the screen manager, so they are stopped or put back to
  // their waiting display here and not deleted.
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr && m->getGuide() != nullptr) m->getGuide()->stopGuide();
  endAndDelete(pURLQR);
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
  if (m != nullptr && m->getTopBar() != nullptr) m->getTopBar()->setTopBar_DispSystemWait();
  releaseScreens();
}

// ---- Shared ----

void seqUserEntry::releaseScreens() {
  // Runs from onExit and again from the destructor, or from the destructor alone when onExit never
  // ran. Each pointer must be null after its release, or the second run would free the same object
  // twice; a new screen added here has to follow that rule.
  if (pCardDialog != nullptr) cVostCardDialog::disposeCardDialog(pCardDialog);
  pCardDialog = nullptr;
  cVostCardEject::release(pCardEject);
  delete pCoinDialog;
  pCoinDialog = nullptr;
  endAndDelete(pRenewPanel);
  endAndDelete(pHomeSelect);
  endAndDelete(pHomeMenu);
  endAndDelete(pPolicyText);
  // Same order as endAndDelete: destroy first, while the object still exists, then delete, then
  // clear the pointer.
  if (pCardEntry != nullptr) {
    pCardEntry->destroy();
    delete pCardEntry;
    pCardEntry = nullptr;
  }
  delete pSelector;
  pSelector = nullptr;
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
    pResource = nullptr;
  }
}

void seqUserEntry::resetCardJob() {
  // Without a card job nothing is reset, and isCardJobDone then stays false, so a phase that waits
  // for it would keep waiting.
  if (pCardJob != nullptr) seqcommon::resetJob(*pCardJob);
}

void seqUserEntry::resetServerJob() { seqcommon::resetJob(jobServer); }

bool seqUserEntry::isCardJobDone() const {
  return pCardJob != nullptr && pCardJob->getState() == cJobDesc::kSTATE_DONE;
}

bool seqUserEntry::isServerJobDone() const { return jobServer.getState() == cJobDesc::kSTATE_DONE; }

// A finished job only says that the request has ended; this tells whether it went wrong, so ask it
// after isCardJobDone. A missing card interface counts as failed.
bool seqUserEntry::isCardFailed() {
  const cCardIF* card = Card();
  return card == nullptr || card->_status.load() == cCardIF::kSTATUS_FAILED;
}

// Without a card interface the code is 0 although isCardFailed reports a failure, so 0 alone
// doesn't mean success.
int32_t seqUserEntry::cardErrorCode() {
  const cCardIF* card = Card();
  return card != nullptr ? card->_error_code : 0;
}

// The record is set before the start, so the dialog opens with its text in place. If there is no
// manager or dialog the call does nothing, and isDialogClosed reports true, so a phase waiting for
// the dialog to close isn't held up.
void seqUserEntry::openDialog(const sDialogMsg& msg) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m == nullptr) return;
  m->createMessageDialog();
  cVostMessageDialog* d = m->getMessageDialog();
  if (d == nullptr) return;
  d->set(msg);
  d->start();
}

void seqUserEntry::closeDialog() {
  cVostManager* m = cVostManager::g_pVostManager;
  cVostMessageDialog* d = m != nullptr ? m->getMessageDialog() : nullptr;
  // A dialog that isn't open or is already closing is left alone, so this may be called again on
  // later frames without ending it twice.
  if (d != nullptr && d->isStart() && !d->bClosing) d->end();
}

bool seqUserEntry::isDialogClosed() {
  cVostManager* m = cVostManager::g_pVostManager;
  cVostMessageDialog* d = m != nullptr ? m->getMessageDialog() : nullptr;
  return d == nullptr || d->isEnd();
}

// The code and the follow-up phase are stored before phase 128 is set, and the error screen starts
// on the next tick. slErrorKind is left as it was.
void seqUserEntry::showCardError(int32_t code, int32_t nextPhase) {
  slErrorCode = code;
  slErrorNextPhase = nextPhase;
  setEntryPhase(128);
}

// The sequence has one descriptor for its server requests, so an earlier one is stopped before it
// is reused. The request gets the descriptor's address, so the member must not go away while it
// runs. Without a manager no request starts.
void seqUserEntry::startRecordFetch() {
  resetServerJob();
  if (cPlayerDataManager* pdm = manager()) pdm->getServerData(&jobServer);
}

// The counter is raised first and update follows, so the stored backup includes this error.
// Without a system object nothing is counted.
void seqUserEntry::countNetError(int32_t type) {
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incNetError(type);
    system->Backup.update();
  }
}

void seqUserEntry::countCardError(int32_t type) {
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incCardError(type);
    system->Backup.update();
  }
}

// The mark keeps a damaged card apart from an undamaged one even when the CRC check finds no bad
// block. A mask of 0x5 gives 0x8005, a mask of 0 or a missing manager gives 0x8000, and an
// undamaged card gives 0.
uint32_t seqUserEntry::damagedBlocks() const {
  if (!bCardDamaged) return 0;
  const cPlayerDataManager* pdm = manager();
  return (pdm != nullptr ? static_cast<uint32_t>(pdm->checkCRC()) : 0u) | kDamagedMark;
}

// The result is stored before the kill, so it is in place when the parent learns that the sequence
// has ended.
void seqUserEntry::endWith(int32_t result) {
  slResult = result;
  kill();
}
