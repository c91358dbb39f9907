/*
 * Runs the sale of an interim card as a state machine: onTick() calls one handler per phase, and
 * the handlers use slStep for their own stages and setPhase() to move on. The normal path goes
 * from the enabled check through information, payment, drawing and registration to the ejection,
 * with a detour at the start if a card is still in the unit. Card and database work runs in
 * cardJob and dbJob, which are reset before each request and polled on later ticks. Card failures
 * leave their code and a resume phase in slErrorCode and slResumePhase, which the error and
 * recovery phases read.
 */
#include "game/sequence/menu/SeqIssueInterimCard.h"

#include <unistd.h>

#include <cstring>

#include "game/input/Ui.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/CardError.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/PlayerDB.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/VostURLQR.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/util/BookKeeping.h"
#include "game/util/Config.h"
#include "game/util/Credit.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"

using namespace menucommon;

namespace {

constexpr int32_t kInformQuietMs = 3000;
constexpr int32_t kServerCheckMs = 5000;
constexpr int32_t kCancelledMs = 2000;
constexpr int32_t kNoticeMs = 5000;
constexpr int32_t kShortenAfterMs = 2000;
constexpr int32_t kInterimCoinPattern = 3;
constexpr int32_t kCardDialogKind = 2;
constexpr int32_t kCardDialogValue = 1;
// Card error 406 is also counted in the book-keeping, under class kNotOursClass.
constexpr int32_t kErrorNotOurs = 406;
constexpr int32_t kNotOursClass = 5;
constexpr uint32_t kCancelSleepUs = 5000;
constexpr uint32_t kExitSleepUs = 100000;
// Being neither 0 nor 1, it makes a handler skip its first two stages and reach the closing check
// at its end.
constexpr int32_t kWaiting = -1;  // the step while a dialog closes

bool recoveryPressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr && seqcommon::isStartAndView(*ui);
}

// Either sign is enough: a card state other than none, or the unit reporting an inserted card.
bool cardHeld() {
  cCardIF* card = Card();
  return card != nullptr && (card->_card_state.load() != cCardIF::kCARD_NONE || card->isInserted());
}

// Resets the descriptor before the request, so a poll cannot take the end of the previous job for
// the end of this one. The job must not be running when this is called.
void eject(cJobDesc& job) {
  seqcommon::resetJob(job);
  if (cCardIF* card = Card()) card->reqEject(&job);
}

}  // namespace

seqIssueInterimCard::seqIssueInterimCard() = default;

seqIssueInterimCard::~seqIssueInterimCard() {
  // Jobs are stopped before the members go, since a worker may still hold a pointer to these
  // descriptors. This also covers a sequence destroyed without onExit().
  seqcommon::stopJob(cardJob);
  seqcommon::stopJob(dbJob);
  releaseScreens();
}

void seqIssueInterimCard::makeName() {
  setName("IssueInterimCard");
}

// Called from both onExit() and the destructor. The pointers are cleared after release, so the
// second call finds nothing left to free.
void seqIssueInterimCard::releaseScreens() {
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
  if (pCardDialog != nullptr) cVostCardDialog::disposeCardDialog(pCardDialog);
  pCardDialog = nullptr;
  delete pCoinDialog;
  pCoinDialog = nullptr;
  cVostCardEject::release(pCardEject);
  if (pURLQR != nullptr) {
    pURLQR->destroy();
    delete pURLQR;
    pURLQR = nullptr;
  }
}

void seqIssueInterimCard::onCreate(void*) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr) m->createMessageDialog();
  systemWait();
  seqcommon::resetJob(cardJob);
  seqcommon::resetJob(dbJob);
  pURLQR = new cVostURLQR();
  pURLQR->create();
  cVostCardEject::replace(pCardEject);
  pCoinDialog = new cVostCoinDialog();
  pCoinDialog->initialize();
  pCardDialog = cVostCardDialog::createCardDialog();
  pErrorDialog = cVostErrorDialog::createErrorDialog();
  if (m != nullptr && m->getBackGround() != nullptr) m->getBackGround()->setColorGray();
  if (cVostTopBar* bar = topBar()) {
    bar->setHeadLineString(1);
    bar->setHeadLineColorGray();
  }
  slCoins = 0;
  // A card left in the unit has to come out before a new one can be sold. cardJob was reset above,
  // so the eject can be requested directly; tickTakeOut() then waits for it.
  if (cardHeld()) {
    if (cCardIF* card = Card()) card->reqEject(&cardJob);
    setPhase(kPHASE_TAKE_OUT);
  } else {
    setPhase(kPHASE_ENABLED);
  }
}

void seqIssueInterimCard::onTick(void*) {
  switch (slPhase) {
    case kPHASE_TAKE_OUT: tickTakeOut(); break;
    case kPHASE_ENABLED: tickEnabled(); break;
    case kPHASE_INFORMATION: tickInformation(); break;
    case kPHASE_PAYMENT: tickPayment(); break;
    case kPHASE_DRAW_OUT: tickDrawOut(); break;
    case kPHASE_REGISTER: tickRegister(); break;
    case kPHASE_EJECT: tickEject(); break;
    case kPHASE_CANCELLED: tickNotice(rscDialogMessagesUTF8::cancel, kCancelledMs, false); break;
    case kPHASE_OFFLINE: tickNotice(rscDialogMessagesUTF8::offline_interim, kNoticeMs, true); break;
    case kPHASE_NETWORK_ERROR: tickNetworkError(); break;
    case kPHASE_STOPPED: tickNotice(rscDialogMessagesUTF8::disable_interim, kNoticeMs, true); break;
    case kPHASE_CARD_ERROR: tickCardError(); break;
    // Both recovery phases share one handler; the flag says whether a failed ejection is tried
    // again.
    case kPHASE_RE_EJECT: tickRecovery(true); break;
    case kPHASE_RESUME: tickRecovery(false); break;
    // No handler runs here, so the sequence stays in this phase until something outside ends it.
    case kPHASE_HELD: break;
    case kPHASE_NO_STOCK: tickNoStock(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
}

void seqIssueInterimCard::onUpdate(void*) {}

void seqIssueInterimCard::onDraw(void*) {
  // The credit display belongs to the payment phase alone, while the timer is refreshed on each
  // draw.
  if (slPhase == kPHASE_PAYMENT) {
    if (cCredit* c = credit()) c->displayCreditInfo(static_cast<uint32_t>(seqcommon::now()), true);
  }
  if (cVostTopBar* bar = topBar()) bar->updateTimer();
}

void seqIssueInterimCard::onExit(void*) {
  // Blocks the caller for up to 99 rounds of 100 ms, about 9.9 seconds, and repeats the cancel
  // request in each round. The loop ends as soon as the card job is no longer busy.
  for (int32_t i = 0; i < kExitRounds && seqcommon::isJobBusy(cardJob); ++i) {
    usleep(kExitSleepUs);
    if (cCardIF* card = Card()) card->reqCancel();
  }
  // The database job (settings or registration) may still run when the start-up sequence
  // ends this one: both descriptors are free before they go.
  seqcommon::stopJob(cardJob);
  seqcommon::stopJob(dbJob);
  releaseScreens();
  if (cVostManager* m = cVostManager::g_pVostManager) m->disposeMessageDialog();
}

// ---- What the phases share ----

void seqIssueInterimCard::closeCardDialog() {
  if (pCardDialog != nullptr) pCardDialog->stop();
}

void seqIssueInterimCard::cardError(int32_t resumePhase) {
  // The code is read now and kept, because tickCardError() may start an ejection that reuses the
  // card job.
  slErrorCode = cardErrorCode();
  slResumePhase = resumePhase;
  setPhase(kPHASE_CARD_ERROR);
}

// ---- Phases ----

void seqIssueInterimCard::tickTakeOut() {
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::removeit);
    return;
  }
  if (slStep == 1) {
    if (!isCardJobOver(&cardJob)) return;
    closeDialog();
    slStep = kWaiting;
    return;
  }
  if (isDialogClosed()) setPhase(kPHASE_ENABLED);
}

// Asks the database whether interim cards may be issued and stores the answer in the
// configuration. With no usable answer, the value already in the configuration decides.
void seqIssueInterimCard::tickEnabled() {
  if (slStep == 0) {
    slStep = 1;
    std::memset(aslValues, 0, sizeof aslValues);
    std::memset(aslValues2, 0, sizeof aslValues2);
    seqcommon::resetJob(dbJob);
    if (cPlayerDB* db = cPlayerDB::_pInstance) db->getConfig(&dbJob, aslValues, aslValues2);
    slDeadline = seqcommon::deadlineIn(kConfigLimitMs);
    return;
  }
  const uint32_t state = dbJob.getState();
  // An idle descriptor counts as over too, so a job that was never queued does not hold up the
  // phase.
  const bool over = state == cJobDesc::kSTATE_DONE || state == cJobDesc::kSTATE_CANCELLED || state == cJobDesc::kSTATE_IDLE;
  if (!over) {
    if (!seqcommon::isTimeReached(slDeadline)) return;
    cJobThread* pool = cJobThread::_pInstance;
    // Termination is the fallback when the cancel is refused. The phase is not left here: the
    // state is read again on the next tick, because the job could still write to aslValues.
    if (pool != nullptr && !pool->cancelJob(&dbJob)) pool->terminateJob(&dbJob);
    usleep(kCancelSleepUs);
    return;
  }
  cConfig* config = cSystem::getConfig();
  // The answer counts only if the job finished with result 0 and aslValues[4] is -1. Then
  // aslValues[3] = 1 enables the sale and leads to the information screen, while 0 turns it off
  // and leads to the stopped notice. A cancelled job changes nothing.
  if (state == cJobDesc::kSTATE_DONE && dbJob.slResult == 0 && aslValues[4] == -1 && config != nullptr) {
    config->ucInterimIssue = aslValues[3] == 1 ? 1 : 0;
  }
  setPhase(config != nullptr && config->ucInterimIssue != 0 ? kPHASE_INFORMATION : kPHASE_STOPPED);
}

// Keeps the information up while the database server is checked, then picks the next phase. With
// no button pressed it lasts about eight seconds: three quiet ones, then up to five for the check.
void seqIssueInterimCard::tickInformation() {
  cCardIF* card = Card();
  cNetStatMonitor* monitor = cNetStatMonitor::_pInstance;
  if (slStep == 0) {
    // Tested before anything is shown or paid, so an empty stocker ends the sale without taking
    // coins.
    if (card != nullptr && card->isOutOfStock()) {
      setPhase(kPHASE_NO_STOCK);
      return;
    }
    slStep = 1;
    if (pCardDialog != nullptr) {
      pCardDialog->set(rscCardDialogUTF8::interim_inform);
      pCardDialog->start(true, kCardDialogKind, kCardDialogValue);
    }
    if (pURLQR != nullptr) pURLQR->show();
    ulTimeMark = static_cast<uint32_t>(seqcommon::now());
    return;
  }
  if (slStep == 1) {
    // START is not looked at during these first three seconds. The sum is unsigned, so a clock
    // near its limit wraps instead of overflowing a signed value.
    if (!seqcommon::isTimeReached(static_cast<int32_t>(ulTimeMark + kInformQuietMs))) return;
    if (monitor != nullptr) monitor->requestCheckDBServer(1);
    slDeadline = seqcommon::deadlineIn(kServerCheckMs);
    slStep = 2;
    return;
  }
  if (!seqcommon::isTimeReached(slDeadline) && !seqcommon::isStartPressed()) return;
  // Even after the deadline or START, a running check is waited for, because the network test
  // below should see its outcome.
  if (monitor != nullptr && monitor->abCheckRunning[iNetStatHost::kSERVER_DB]) return;
  closeCardDialog();
  if (!seqcommon::isNetworkUsable()) {
    setPhase(kPHASE_OFFLINE);
    return;
  }
  if (isFreeIssue(kCardMode)) {
    setPhase(kPHASE_DRAW_OUT);
    return;
  }
  // The mode has to be set before tickPayment(), which asks the credit object whether enough has
  // been paid.
  setCreditMode(kCardMode);
  setPhase(kPHASE_PAYMENT);
}

void seqIssueInterimCard::tickPayment() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    startCountdown(kPaymentSeconds, kWarnSeconds);
    showCoinDialog(pCoinDialog, coinsNeeded(kCardMode), kInterimCoinPattern);
    slCoins = coins();
    slPaymentStart = seqcommon::now();
    return;
  }
  // Expiry is tested before the credit, so it wins when both fall in the same tick.
  if (isCountdownExpired()) {
    seqcommon::playCue("cancel");
    closeDialog();
    delete pCoinDialog;
    pCoinDialog = nullptr;
    setCreditMode(kCREDIT_MODE_NONE);
    setPhase(kPHASE_CANCELLED);
    return;
  }
  cCredit* c = credit();
  // A missing credit object counts as paid. The credit mode is put back to none on this path as on
  // the expired one.
  if (c == nullptr || c->isEnough()) {
    setCreditMode(kCREDIT_MODE_NONE);
    showCoinDialog(pCoinDialog, 0, kInterimCoinPattern);
    hideCoinDialog(pCoinDialog);
    setPhase(kPHASE_DRAW_OUT);
    seqcommon::playCue("kettei_norm");
    return;
  }
  const int32_t now = coins();
  // A new coin gives the full time again: going from 1 to 2 coins updates the amount still needed,
  // sets the timer back to 15 and restarts the two-second button lock below.
  if (now > slCoins) {
    showCoinDialog(pCoinDialog, coinsNeeded(c->nCreditMode), kInterimCoinPattern);
    if (bar != nullptr) bar->restartTimer(kPaymentSeconds);
    slPaymentStart = seqcommon::now();
  }
  slCoins = now;
  // START or VIEW shortens the countdown, but not in the first two seconds after the phase began
  // or a coin went in, so a press meant for something else does not eat up the time.
  if (seqcommon::now() - slPaymentStart > kShortenAfterMs && (pressed() & (cUi::kBTN_START | cUi::kBTN_VIEW)) != 0 &&
      bar != nullptr) {
    bar->decTimer();
  }
  ringCountdown();
}

void seqIssueInterimCard::tickDrawOut() {
  if (slStep == 0) {
    slStep = 1;
    if (pCardDialog != nullptr) {
      pCardDialog->set(rscCardDialogUTF8::interim_exec);
      pCardDialog->start(true, kCardDialogKind, kCardDialogValue);
    }
    systemWait();
    // The issue is counted and backed up before the card moves, so the count covers the attempt
    // and not its success.
    if (cBookKeeping* book = bookKeeping()) book->incCardIssued();
    writeBackup();
    seqcommon::resetJob(cardJob);
    if (cCardIF* card = Card()) card->reqDrawout(&cardJob);
    return;
  }
  if (!isCardJobOver(&cardJob)) return;
  if (isCardFailed()) {
    if (cardErrorCode() == kErrorNotOurs) {
      if (cBookKeeping* book = bookKeeping()) book->incCardError(kNotOursClass);
    }
    closeCardDialog();
    // With -1 there is no phase to resume: a failed draw is not repeated by the recovery.
    cardError(-1);
    return;
  }
  setPhase(kPHASE_REGISTER);
}

// Registers the card online first, then creates the interim data and prints it, so a card the
// server refuses is not turned into an interim card. Successful steps return; a card failure
// breaks out of the switch to the shared error code at the end.
void seqIssueInterimCard::tickRegister() {
  cCardIF* card = Card();
  switch (slStep) {
    case 0:
      slStep = 1;
      seqcommon::resetJob(dbJob);
      if (cPlayerDB* db = cPlayerDB::_pInstance) {
        db->reissue(&dbJob, static_cast<uint32_t>(card != nullptr ? card->getCardID() : -1));
      } else {
        // Without a database the job is marked as finished with an error, so step 1 takes the same
        // network error path as for a real failure.
        dbJob.slResult = -1;
        dbJob.setState(cJobDesc::kSTATE_DONE);
      }
      return;
    case 1:
      if (!isJobDone(&dbJob)) return;
      if (dbJob.slResult != 0) {
        closeCardDialog();
        setPhase(kPHASE_NETWORK_ERROR);
        return;
      }
      seqcommon::resetJob(cardJob);
      if (card != nullptr) card->reqCreateInterim(&cardJob);
      slStep = 2;
      return;
    case 2:
      if (!isCardJobOver(&cardJob)) return;
      if (isCardFailed()) break;
      // The card is marked as interim once its creation has succeeded and before the print is
      // requested.
      if (card != nullptr) card->setInterimCard();
      seqcommon::resetJob(cardJob);
      if (card != nullptr) card->reqPrintInterim(&cardJob);
      slStep = 3;
      return;
    default:
      if (!isCardJobOver(&cardJob)) return;
      if (isCardFailed()) break;
      setPhase(kPHASE_EJECT);
      return;
  }
  slErrorCode = cardErrorCode();
  slResumePhase = kPHASE_REGISTER;
  setPhase(kPHASE_CARD_ERROR);
  closeCardDialog();
}

void seqIssueInterimCard::tickEject() {
  if (slStep == 0) {
    slStep = 1;
    if (pURLQR != nullptr) pURLQR->hide();
    closeCardDialog();
    eject(cardJob);
    if (pCardEject != nullptr) pCardEject->startEject(-1);
    return;
  }
  if (slStep == 1) {
    if (!isCardJobOver(&cardJob)) return;
    // The eject screen is told the time whether or not the job failed; its deadline then decides
    // when the phase may end.
    if (pCardEject != nullptr) pCardEject->ejected(seqcommon::now());
    if (isCardFailed()) {
      cardError(kPHASE_EJECT);
      return;
    }
    slStep = kWaiting;
    return;
  }
  if (pCardEject == nullptr || pCardEject->isDeadlinePassed(seqcommon::now())) setPhase(kPHASE_END);
}

// Shared by the cancelled, offline and stopped notices: show a message, close it after the given
// time, then end. With startCloses, START closes it earlier; the cancelled notice runs its full
// two seconds.
void seqIssueInterimCard::tickNotice(const sDialogMsg& msg, int32_t ms, bool startCloses) {
  if (slStep == 0) {
    slStep = 1;
    openDialog(msg);
    systemWait();
    slDeadline = seqcommon::deadlineIn(ms);
    if (slPhase == kPHASE_CANCELLED && pURLQR != nullptr) pURLQR->hide();
    return;
  }
  if (slStep == 1) {
    if (!seqcommon::isTimeReached(slDeadline) && !(startCloses && seqcommon::isStartPressed())) return;
    closeDialog();
    slStep = kWaiting;
    return;
  }
  if (isDialogClosed()) setPhase(kPHASE_END);
}

void seqIssueInterimCard::tickNetworkError() {
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::networkerr_interim);
    systemWait();
    // The card was already drawn when registration failed, so it is given back here.
    eject(cardJob);
    return;
  }
  if (slStep == 1) {
    // Time alone does not close this message: the ejection must be over and the operator must
    // press START and VIEW together.
    if (!isCardJobOver(&cardJob) || !recoveryPressed()) return;
    closeDialog();
    slStep = kWaiting;
    return;
  }
  if (isDialogClosed()) setPhase(kPHASE_END);
}

// Shows the error and branches on its kind. A jam or shutter error goes to a recovery phase with
// the error screen left up, a returnable card is ejected at once and handled by the later steps
// here, and any other kind holds the sequence.
void seqIssueInterimCard::tickCardError() {
  if (slStep == 0) {
    slStep = 1;
    sErrorMsg message{};
    slErrorKind = searchCardErrorMsg(message, slErrorCode);
    if (pErrorDialog != nullptr) {
      pErrorDialog->set(slErrorCode, message);
      pErrorDialog->start();
    }
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    systemWait();
    switch (slErrorKind) {
      case kCARD_ERROR_JAM: setPhase(kPHASE_RE_EJECT); return;
      case kCARD_ERROR_SHUTTER: setPhase(kPHASE_RESUME); return;
      case kCARD_ERROR_RETURN: eject(cardJob); return;
      default: setPhase(kPHASE_HELD); return;
    }
  }
  if (slStep == 1) {
    if (!isCardJobOver(&cardJob)) return;
    if (pErrorDialog != nullptr) pErrorDialog->stop();
    slErrorCode = 0;
    slStep = kWaiting;
    return;
  }
  if (pErrorDialog == nullptr || pErrorDialog->isEnd()) setPhase(kPHASE_END);
}

void seqIssueInterimCard::tickRecovery(bool retryWhileFailed) {
  if (slStep == 0) {
    if (!recoveryPressed()) return;
    eject(cardJob);
    slStep = 1;
    return;
  }
  if (slStep != 1 || !isCardJobOver(&cardJob)) return;
  if (retryWhileFailed) {
    // After a jam the ejection is requested again each time it fails, with no further button press
    // needed.
    if (isCardFailed()) {
      eject(cardJob);
      return;
    }
    if (slResumePhase >= 0) setPhase(slResumePhase);
    slStep = 2;
    return;
  }
  if (slResumePhase < 0) {
    slStep = 2;
    return;
  }
  // The error screen is stopped before the interrupted phase takes over the display again.
  if (pErrorDialog != nullptr) pErrorDialog->stop();
  setPhase(slResumePhase);
}

void seqIssueInterimCard::tickNoStock() {
  cCardIF* card = Card();
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::carderr_empty);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    systemWait();
    return;
  }
  if (slStep == 1) {
    // Buttons are ignored while the stocker is empty. After a refill, START or VIEW closes the
    // message and the sequence ends.
    if (card != nullptr && card->isOutOfStock()) return;
    if ((pressed() & (cUi::kBTN_START | cUi::kBTN_VIEW)) == 0) return;
    closeDialog();
    slStep = kWaiting;
    return;
  }
  if (isDialogClosed()) setPhase(kPHASE_END);
}
