/*
 * Runs the update as a phase machine that advances by polling once per tick. Online, it waits for
 * the entry's card job, makes the server request and then writes the card; offline, it goes
 * straight to the card write. Card failures branch into error and eject phases that can return to
 * the write, while repeated server failures end the sequence with their own result. Card
 * operations share one borrowed job descriptor, so a handler must see the previous job over before
 * it reuses it.
 */
#include "game/sequence/menu/SeqUserUpdate.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/CardError.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/util/BookKeeping.h"
#include "game/util/System.h"

using namespace menucommon;

namespace {

constexpr int32_t kCardErrorClass = 6;
constexpr int32_t kNetErrorClass = 5;

bool networkReady() { return seqcommon::isNetworkUsable(); }

// A session marked offline overrules a working network; without a session, the network test alone
// decides.
bool onlineReady() {
  const cGameSession* s = session();
  if (s != nullptr && (s->ulFlags & cGameSession::kSTATUS_OFFLINE) != 0) return false;
  return networkReady();
}

void markDatabaseServer(bool alive) {
  if (cNetStatMonitor* monitor = cNetStatMonitor::_pInstance) monitor->abServerAlive[iNetStatHost::kSERVER_DB] = alive;
}

void countCardError() {
  if (cBookKeeping* book = bookKeeping()) book->incCardError(kCardErrorClass);
  writeBackup();
}

// Clears both the card kind and the card status bit, so the session no longer counts a card as
// present. startRequest can then no longer take its new-card branch.
void takeCardOutOfPlay() {
  if (cGameSession* s = session()) {
    s->slCardKind = cGameSession::kCARD_NONE;
    s->statusWord() &= ~cGameSession::kSTATUS_CARD;
  }
}

void eject(cJobDesc* job) {
  // The descriptor is reset first, so that a later poll can't mistake the last job's outcome for
  // that of the eject.
  if (job != nullptr) seqcommon::resetJob(*job);
  if (cCardIF* card = Card()) card->reqEject(job);
}

}  // namespace

seqUserUpdate::seqUserUpdate(cJobDesc* job) : cardJob(job) {}

seqUserUpdate::~seqUserUpdate() {
  // The own descriptors are members: no worker may still hold them when they go.
  seqcommon::stopJob(serverJob);
  seqcommon::stopJob(penaltyJob);
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  // Both this destructor and onExit dispose of the dialog; clearing the pointer keeps the second
  // one from doing it again.
  pErrorDialog = nullptr;
}

void seqUserUpdate::makeName() {
  setName("UserUpdate");
}

void seqUserUpdate::onCreate(void*) {
  setPhase(kPHASE_INITIALIZE);
  if (cVostTopBar* bar = topBar()) {
    bar->setHeadLineString(0);
    bar->setHeadLineColorNone();
  }
}

// Handlers use slStep as their progress within a phase and expect it to be 0 whenever a phase is
// entered.
void seqUserUpdate::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_WAIT_ENTRY_CARD: tickWaitEntryCard(); break;
    case kPHASE_CARD_FAILED: tickCardFailed(); break;
    case kPHASE_SERVER: tickServer(); break;
    case kPHASE_CARD_WRITE: tickCardWrite(); break;
    case kPHASE_PENALTY: tickPenalty(); break;
    case kPHASE_DONE: tickDone(); break;
    case kPHASE_SERVER_FAILED: tickServerFailed(); break;
    case kPHASE_CARD_ERROR: tickCardError(); break;
    case kPHASE_EJECT_RETRY: tickEject(true); break;
    case kPHASE_EJECT_RESUME: tickEject(false); break;
    default: break;
  }
}

void seqUserUpdate::onUpdate(void*) {}
void seqUserUpdate::onDraw(void*) {}

void seqUserUpdate::onExit(void*) {
  seqcommon::releaseJob(serverJob);
  seqcommon::releaseJob(penaltyJob);
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
  closeDialog();
}

int32_t seqUserUpdate::penaltyLevel() const {
  const cPlayerData* p = player();
  // Only the level bits of the stored penalty count, and a missing player means no penalty.
  return p != nullptr ? (p->cheatPenalty & cPlayerData::kCheatLevelMask) : 0;
}

// Counts the failure and keeps the error code for the dialog. The caller chooses the next phase;
// resumePhase is where play continues after an eject, with -1 for nowhere.
void seqUserUpdate::cardFailure(int32_t resumePhase) {
  countCardError();
  closeDialog();
  slErrorCode = cardErrorCode();
  slResumePhase = resumePhase;
}

bool seqUserUpdate::startRequest() {
  cGameSession* s = session();
  cPlayerDataManager* pdm = dataManager();
  if (s == nullptr || pdm == nullptr) return false;
  // A newly issued card always asks for creation, without looking at the network. An update needs
  // both the session's flag and a usable network.
  if (s->slCardKind == cGameSession::kCARD_ISSUED) {
    seqcommon::resetJob(serverJob);
    pdm->createServerData(&serverJob);
    return true;
  }
  if (s->ucServerUpdateNeeded != 0 && networkReady()) {
    seqcommon::resetJob(serverJob);
    // The second argument tells the update whether a penalty is pending.
    pdm->updateServerData(&serverJob, penaltyLevel() != 0);
    return true;
  }
  return false;
}

// ---- Phases ----

void seqUserUpdate::tickInitialize() {
  cGameSession* s = session();
  const int32_t level = penaltyLevel();
  // A pending penalty is applied before any server or card work, so that both see the reduced
  // record. It also keeps the sequence running when nothing else needs an update.
  if (level != 0) {
    if (cPlayerDataManager* pdm = dataManager()) pdm->applyCheatPenalty(level);
    if (cBookKeeping* book = bookKeeping()) book->incCardUsePena();
    writeBackup();
  } else if (s == nullptr || (s->slCardKind != cGameSession::kCARD_ISSUED && s->ucServerUpdateNeeded == 0)) {
    // With no penalty, no new card and no update due, the sequence ends before any dialog is
    // opened.
    slResult = kRESULT_DONE;
    kill();
    return;
  }
  serverJob.reset();
  penaltyJob.reset();
  if (s != nullptr) s->ulUpdateTime = cSystem::getSystemTimeNow();
  openDialog(rscDialogMessagesUTF8::accessing_nograyout);
  if (pErrorDialog == nullptr) pErrorDialog = cVostErrorDialog::createErrorDialog();
  setPhase(onlineReady() ? kPHASE_WAIT_ENTRY_CARD : kPHASE_CARD_WRITE);
}

void seqUserUpdate::tickWaitEntryCard() {
  // The card job may still be running from the entry, and its outcome must be known before the
  // server is asked.
  if (!isCardJobOver(cardJob)) return;
  if (isCardFailed()) {
    cardFailure(-1);
    setPhase(kPHASE_CARD_FAILED);
    return;
  }
  slAttempts = 0;
  bRequestStarted = startRequest();
  setPhase(kPHASE_SERVER);
}

void seqUserUpdate::tickCardFailed() {
  // The dialog and sound are started once. The phase then holds, as nothing in this handler leads
  // out of it.
  if (slStep != 0) return;
  slStep = 1;
  if (pErrorDialog != nullptr) {
    pErrorDialog->set(slErrorCode, rscCardErrorUTF8::fail_newcard);
    pErrorDialog->start();
  }
  seqcommon::playCue("miss", seqcommon::kSE_ERROR);
}

void seqUserUpdate::tickServer() {
  // Nothing was asked of the server (no new card, nothing to update or the network went):
  // the card work goes on as on the offline path instead of waiting for a request never made.
  if (!bRequestStarted) {
    setPhase(kPHASE_CARD_WRITE);
    return;
  }
  if (!isJobDone(&serverJob)) return;
  cGameSession* s = session();
  if (serverJob.slResult != 0) {
    if (cBookKeeping* book = bookKeeping()) book->incNetError(kNetErrorClass);
    writeBackup();
    // The count goes up before the test, so the first two failures start another request and the
    // third gives up. Every failure is booked, including the last.
    if (++slAttempts >= kServerAttempts) {
      closeDialog();
      setPhase(kPHASE_SERVER_FAILED);
      return;
    }
    // If the retry finds nothing to ask for, for instance because the network has gone, the next
    // tick moves on to the card write.
    bRequestStarted = startRequest();
    return;
  }
  if (s != nullptr && s->slCardKind == cGameSession::kCARD_ISSUED) {
    // A created server record is synchronised into the card data here, ahead of the card write
    // that follows.
    if (cPlayerDataManager* pdm = dataManager()) pdm->syncCardData(0);
    markDatabaseServer(true);
  }
  setPhase(kPHASE_CARD_WRITE);
}

void seqUserUpdate::tickCardWrite() {
  cPlayerDataManager* pdm = dataManager();
  const cCardIF* card = Card();
  // Step 0 picks the write: a new card gets the special mode, a penalised one is synchronised and
  // written in mode 0, and otherwise nothing is written and the phase ends.
  if (slStep == 0) {
    if (card != nullptr && card->_card_state.load() == cCardIF::kCARD_NEW) {
      // Returning with slStep still 0 repeats the whole choice on the next tick, until the
      // descriptor is free.
      if (!isCardJobOver(cardJob)) return;
      if (cardJob != nullptr) seqcommon::resetJob(*cardJob);
      if (pdm != nullptr) pdm->writeCardData(cardJob, kNewCardWriteMode);
    } else if (penaltyLevel() != 0) {
      if (cardJob != nullptr) seqcommon::resetJob(*cardJob);
      if (pdm != nullptr) {
        pdm->syncCardData(0);
        pdm->writeCardData(cardJob, 0);
      }
    } else {
      setPhase(kPHASE_DONE);
      return;
    }
    slStep = 1;
    return;
  }
  if (!isCardJobOver(cardJob)) return;
  if (isCardFailed()) {
    // Naming this phase as the resume point makes the write start over from step 0 after the card
    // was ejected.
    cardFailure(kPHASE_CARD_WRITE);
    setPhase(kPHASE_CARD_ERROR);
    return;
  }
  // With a penalty the print is left to tickPenalty, which does it after the penalty has been
  // cleared.
  if (penaltyLevel() != 0) {
    setPhase(kPHASE_PENALTY);
    return;
  }
  if (pdm != nullptr) {
    pdm->printFlags = 0;
    if (cardJob != nullptr) seqcommon::resetJob(*cardJob);
    // The print is only requested here; the phase moves on without waiting for it to finish.
    pdm->printCard(cardJob);
    pdm->printFlags |= 1u;
  }
  setPhase(kPHASE_DONE);
}

void seqUserUpdate::tickPenalty() {
  cGameSession* s = session();
  // The two counter requests share penaltyJob, so each step waits for the previous request before
  // the descriptor is used again. The player's penalty is zeroed only after both have ended.
  switch (slStep) {
    case 0:
      if (s != nullptr) s->reqAllClearCardCheatCounter(&penaltyJob);
      slStep = 1;
      return;
    case 1:
      if (seqcommon::isJobBusy(penaltyJob)) return;
      penaltyJob.reset();
      if (s != nullptr) s->reqIncrementPowerOffCheatCounter(&penaltyJob);
      slStep = 2;
      return;
    case 2: {
      if (seqcommon::isJobBusy(penaltyJob)) return;
      // The penalty is spent; the notice shows it now.
      if (cPlayerData* p = player()) p->cheatPenalty = 0;
      if (cPlayerDataManager* pdm = dataManager()) {
        pdm->printFlags = 0;
        if (cardJob != nullptr) seqcommon::resetJob(*cardJob);
        pdm->printCard(cardJob);
        pdm->printFlags |= 1u;
      }
      openDialog(rscDialogMessagesUTF8::cheat_penalty_applied);
      slDeadline = seqcommon::deadlineIn(kNoticeMs);
      slStep = 3;
      return;
    }
    default:
      // The notice stays up for five seconds, then the top bar is given the player's current
      // class.
      if (!seqcommon::isTimeReached(slDeadline)) return;
      closeDialog();
      if (cVostTopBar* bar = topBar()) {
        const cPlayerData* p = player();
        bar->setTopBar_RacerClass(p != nullptr ? p->getRacerClass() : 0, 0);
      }
      setPhase(kPHASE_DONE);
      return;
  }
}

void seqUserUpdate::tickDone() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kDoneMs);
  }
  // While the dialog is open, it is held for two seconds and then closed once; step 2 keeps the
  // sound and the close from repeating. If it is already closed, the sequence ends at once.
  if (!isDialogClosed()) {
    if (slStep == 1 && seqcommon::isTimeReached(slDeadline)) {
      seqcommon::playCue("complete");
      closeDialog();
      slStep = 2;
    }
    return;
  }
  slResult = kRESULT_DONE;
  kill();
}

void seqUserUpdate::tickServerFailed() {
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::offline_write);
    slDeadline = seqcommon::deadlineIn(kNoticeMs);
    return;
  }
  if (slStep == 1) {
    if (!seqcommon::isTimeReached(slDeadline)) return;
    closeDialog();
    slStep = 2;
    return;
  }
  // The result is set only after the dialog has finished closing, so the notice isn't cut off.
  if (!isDialogClosed()) return;
  markDatabaseServer(false);
  // With the server marked down and the online record cleared, the session goes on without a
  // server record.
  if (cGameSession* s = session()) s->ucOnlineRecord = 0;
  slResult = kRESULT_SERVER_FAILED;
  kill();
}

void seqUserUpdate::tickCardError() {
  if (slStep != 0) return;
  slStep = 1;
  sErrorMsg message{};
  // The saved code decides both the message and the kind, and the kind decides how the card
  // leaves: on the player's input, at once, or not from here.
  slErrorKind = searchCardErrorMsg(message, slErrorCode);
  if (pErrorDialog != nullptr) {
    pErrorDialog->set(slErrorCode, message);
    pErrorDialog->start();
  }
  seqcommon::playCue("miss", seqcommon::kSE_ERROR);
  switch (slErrorKind) {
    case kCARD_ERROR_JAM: setPhase(kPHASE_EJECT_RETRY); return;
    case kCARD_ERROR_SHUTTER: setPhase(kPHASE_EJECT_RESUME); return;
    case kCARD_ERROR_RETURN:
      takeCardOutOfPlay();
      eject(cardJob);
      return;
    default: return;
  }
}

void seqUserUpdate::tickEject(bool lookAtCard) {
  if (slStep == 2) return;
  if (slStep == 0) {
    const cUi* ui = seqcommon::ui();
    // The eject waits until START and view change are pressed together.
    if (ui == nullptr || !seqcommon::isStartAndView(*ui)) return;
    takeCardOutOfPlay();
    eject(cardJob);
    slStep = 1;
    return;
  }
  if (!isCardJobOver(cardJob)) return;
  // In the retry variant a failed eject is requested again, as often as needed, and the phase
  // continues only after one succeeds. The other variant accepts any finished eject.
  if (lookAtCard && isCardFailed()) {
    eject(cardJob);
    return;
  }
  if (lookAtCard && slResumePhase < 0) return;
  if (pErrorDialog != nullptr) pErrorDialog->stop();
  slErrorCode = 0;
  // Step 2 is set before the phase change, so without a resume phase the handler stays idle
  // instead of ejecting again.
  slStep = 2;
  if (slResumePhase >= 0) setPhase(slResumePhase);
}
