// seqUserEntry: the settling wait, the insert screen with its countdown, the closing-time
// notice, the skip to a play without card, and the reading and check of the card (phases 0,
// 1, 2, 4, 5, 6).
#include <cstring>

#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostCardEntry.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/util/System.h"

namespace {

// The tick methods here are polled: they look at a frame count, slStep, a clock or a job, and go
// on through setEntryPhase instead of blocking. Phase 0 leads to 1, which picks 2 near closing
// time or 4 when the card unit is alive; 4 leads to 5 with a loaded card and to 6 on a skip.
// pCardJob ties them together: the load queued in phase 1 is polled in 4, and the read queued in 4
// is polled in 5. Phase 5 then sorts the card and sends an accepted one to registration, to the
// record fetch or to another follow-up phase.
constexpr int32_t kSettleFrames = 5;
constexpr int32_t kClosingNoticeMs = 5000;
constexpr int32_t kHeadlineInsert = 1;
constexpr int32_t kGuideType = 0;
constexpr int32_t kGuidePattern = 0x10000;
constexpr int32_t kErrorNoUnit = 417;
constexpr int32_t kErrorWrongSide = 409;
constexpr int32_t kErrorNotOurs = 406;
constexpr int32_t kErrorOtherCard = 413;
constexpr int32_t kErrorBlank = 414;
constexpr int32_t kErrorUsedUp = 408;
constexpr int32_t kErrorDamagedOld = 425;
constexpr int32_t kErrorRegion = 429;
// A read that failed this way still reads a damaged card of the current version.
constexpr int32_t kErrorInterruptedWrite = 422;

cVostTopBar* topBar() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getTopBar() : nullptr;
}

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

void pauseCountdown() {
  if (cVostTopBar* bar = topBar()) bar->pauseTimer();
}

// The bit is or-ed in, so the other status bits of the session survive. Without a session nothing
// is recorded.
void acceptCardInSession() {
  if (cGameSession* s = session()) {
    s->slCardKind = cGameSession::kCARD_READ;
    s->statusWord() |= cGameSession::kSTATUS_CARD;
  }
}

}  // namespace

void seqUserEntry::tickSettle() {
  // The count is raised before the comparison: counts 1 to 5 return, and count 6 requests the
  // database check and leaves the phase.
  if (++slFrameCount <= kSettleFrames) return;
  if (seqcommon::isNetworkUsable()) {
    if (cNetStatMonitor* monitor = cNetStatMonitor::_pInstance) monitor->requestCheckDBServer(1);
  }
  setEntryPhase(1);
}

// Runs its body once, on the first tick after the database check has ended. The phase is also
// entered again after a banned card is ejected, so it must bring the screen and the data of the
// previous card back to a clean start.
void seqUserEntry::tickInitialize() {
  if (seqcommon::isNetworkUsable()) {
    const cNetStatMonitor* monitor = cNetStatMonitor::_pInstance;
    // Returning before the screen is touched keeps the countdown from running while the check
    // requested in phase 0 is still going on.
    if (monitor != nullptr && monitor->abCheckRunning[iNetStatHost::kSERVER_DB]) return;
  }
  cVostManager* m = cVostManager::g_pVostManager;
  cVostTopBar* bar = topBar();
  if (bar != nullptr) bar->start();
  if (m != nullptr && m->getBackGround() != nullptr) m->getBackGround()->setColorRed();
  if (bar != nullptr) bar->setHeadLineColorRed();
  if (pCardEntry != nullptr) pCardEntry->startInsert();
  if (bar != nullptr) {
    bar->setHeadLineString(kHeadlineInsert);
    bar->startTimer(kInsertSeconds, kWarningSeconds);
    bar->setTopBar_DispTimeLeft();
  }
  // What an earlier card left behind is dropped here, before a new one is read: damage marks,
  // error code, ban warning, player data, and the new and interim card marks that later choose the
  // path of a ban notice.
  ulDamagedBlocks = 0;
  bCardDamaged = false;
  slErrorCode = 0;
  slCardReadState = 0;
  bServerDone = false;
  bBanWarning = false;
  if (cGameSession* s = session()) {
    if (s->pPlayer != nullptr) s->pPlayer->playerData.init();
    if (s->pPlayerDataManager != nullptr) s->pPlayerDataManager->initialize();
    s->ucNewCardIssued = 0;
    s->ucInterimCard = 0;
  }
  // The flag outlives a return to this phase, so the song is not started again over itself.
  if (!bMusicStarted) {
    bMusicStarted = true;
    const cApplication* app = cApplication::pInst;
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:SELECT01", app != nullptr ? app->ucVolumeExtra[0] : 0, false);
  }
  const cSystem* system = cSystem::_pInstance;
  // The hook, when set, takes precedence over the system's value; with neither of them the count
  // is taken as 31 minutes.
  const int32_t minutes = _pMinutesTillCloseTime != nullptr ? _pMinutesTillCloseTime()
                          : system != nullptr                ? system->getMinutesTillCloseTime()
                                                             : 31;
  if (minutes <= kCloseTimeMinutes) {
    setEntryPhase(2);
    return;
  }
  cCardIF* card = Card();
  if (card != nullptr && card->isCardIFAlive()) {
    setEntryPhase(4);
    // A load is queued only while the unit holds no card state. In the other states pCardJob stays
    // as it is, and phase 4 polls that job.
    if (card->_card_state.load() == cCardIF::kCARD_NONE) {
      resetCardJob();
      card->reqLoad(pCardJob);
    }
    return;
  }
  showCardError(kErrorNoUnit, 1);
  pauseCountdown();
}

// Step 0 opens the notice, step 1 holds it until START or 5000 ms, and step 2 waits for the dialog
// to finish closing before the sequence ends with the closing result.
void seqUserEntry::tickOnCloseTime() {
  cVostManager* m = cVostManager::g_pVostManager;
  if (slStep == 0) {
    slStep = 1;
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    slTimeLimit = seqcommon::deadlineIn(kClosingNoticeMs);
    openDialog(rscDialogMessagesUTF8::closing_nocardplay);
    if (cVostTopBar* bar = topBar()) bar->setTopBar_DispSystemWait();
    if (m != nullptr && m->getGuide() != nullptr) m->getGuide()->startGuide(kGuideType, kGuidePattern);
    return;
  }
  if (slStep == 1) {
    if (seqcommon::isStartPressed() || seqcommon::isTimeReached(slTimeLimit)) {
      closeDialog();
      slStep = 2;
    }
    return;
  }
  if (isDialogClosed()) endWith(kRESULT_CLOSING);
}

// The finished card job is looked at before START and the countdown, so a card that loads in the
// same tick as a button press or the timeout is still taken.
void seqUserEntry::tickInsertWait() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    // START counts only from this mark plus kStartIgnoreMs, so a press carried over from the
    // screen before does not skip the card.
    ulTimeMark = static_cast<uint32_t>(seqcommon::now());
    seqcommon::setLamps(seqcommon::kLAMP_START);
    if (bar != nullptr) {
      bar->setTopBar_DriverName("", 0);
      bar->setTopBar_HomeArea("", 0);
      bar->setTopBar_RacerClass(0, 0);
    }
  }
  cCardIF* card = Card();
  if (isCardJobDone()) {
    seqcommon::lampsOff();
    // A missing card unit is handled like a failed load. A status of done means there is no card
    // to read and leads to the skip; a status that is neither failed nor done leads to the read.
    const int status = card != nullptr ? card->_status.load() : cCardIF::kSTATUS_FAILED;
    if (status == cCardIF::kSTATUS_FAILED) {
      pauseCountdown();
      closeDialog();
      showCardError(cardErrorCode(), 1);
    } else if (status == cCardIF::kSTATUS_DONE) {
      closeDialog();
      setEntryPhase(6);
    } else {
      seqcommon::playCue("kettei_norm");
      if (bar != nullptr) bar->setTopBar_DispSystemWait();
      if (pCardEntry != nullptr) pCardEntry->cardInsert();
      // The load and the read share pCardJob, so it is reset before the read is queued; otherwise
      // phase 5 could take the finished load for a finished read.
      resetCardJob();
      if (cPlayerDataManager* pdm = manager()) pdm->readBasicCardData(pCardJob, true);
      setEntryPhase(5);
    }
    return;
  }
  const bool inserted = card != nullptr && card->isInserted();
  if (seqcommon::isStartPressed() &&
      seqcommon::isTimeReached(seqcommon::now(), static_cast<int32_t>(ulTimeMark + kStartIgnoreMs))) {
    seqcommon::lampsOff();
    // A card already in the slot rules out the skip: START only gives the error sound, and the
    // load is left to finish.
    if (inserted) {
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    } else {
      if (card != nullptr) card->reqCancel();
      setEntryPhase(6);
    }
    return;
  }
  if (bar != nullptr && bar->isExpired()) {
    seqcommon::lampsOff();
    // With a card in the slot the expired countdown is held and the load goes on being polled;
    // with an empty slot the request is cancelled and the play goes on without a card.
    if (inserted) {
      bar->pauseTimer();
    } else {
      bar->resumeTimer();
      if (card != nullptr) card->reqCancel();
      setEntryPhase(6);
    }
    return;
  }
  if (bar != nullptr && bar->isSoundRinging()) seqcommon::playCue("time_aleat_light");
}

// Does not wait: it sets the result, plays the skip on screen and ends the sequence in a single
// tick.
void seqUserEntry::tickWaitCancelCard() {
  slResult = kRESULT_NO_CARD;
  if (pCardEntry != nullptr) pCardEntry->skipInsert();
  if (cVostTopBar* bar = topBar()) bar->setHeadLineString(kHeadlineInsert);
  seqcommon::playCue("kettei_norm");
  kill();
}

// Joins two verdicts: the outcome of the read job and the kind of card found by checkCardData. A
// read error alone does not always refuse the card, because the data that was read may still tell
// what it is.
void seqUserEntry::tickReadCheck() {
  slErrorCode = 0;
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::accessing_checking);
  }
  if (!isCardJobDone()) return;
  cCardIF* card = Card();
  cPlayerDataManager* pdm = manager();
  // Copied before the failure test, so the stamp is also kept for a card whose read failed.
  if (card != nullptr && pdm != nullptr) pdm->cardUpdateStamp = card->_update_stamp;
  if (isCardFailed()) {
    countCardError(0);
    const int32_t code = cardErrorCode();
    if (code == kErrorWrongSide) {
      pauseCountdown();
      closeDialog();
      showCardError(kErrorWrongSide, 1);
      return;
    }
    // Code 406 is shown to the player as 413, the same message that a foreign or interim card gets
    // further down.
    if (code == kErrorNotOurs) {
      closeDialog();
      showCardError(kErrorOtherCard, 1);
      return;
    }
    // Held back until the card's kind is known. The cases below that return go before it; only an
    // online or unfinished card reaches the test of this code.
    slErrorCode = code;
  }
  const int32_t answer = pdm != nullptr ? pdm->checkCardData() : cPlayerDataManager::kCHECK_NOT_OURS;
  switch (answer) {
    case cPlayerDataManager::kCHECK_NEW:
      closeDialog();
      showCardError(kErrorBlank, 1);
      return;
    case cPlayerDataManager::kCHECK_ONLINE_NO_PRINTS:
    case cPlayerDataManager::kCHECK_OFFLINE_NO_PRINTS:
      closeDialog();
      setEntryPhase(15);
      return;
    case cPlayerDataManager::kCHECK_OFFLINE:
      // The checking dialog stays open on this path; registration runs under it, and phase 9
      // closes it.
      acceptCardInSession();
      setEntryPhase(7);
      return;
    case cPlayerDataManager::kCHECK_INTERIM:
    case cPlayerDataManager::kCHECK_NOT_OURS:
      closeDialog();
      showCardError(kErrorOtherCard, 1);
      return;
    case cPlayerDataManager::kCHECK_USED_UP:
      closeDialog();
      showCardError(kErrorUsedUp, 1);
      return;
    case cPlayerDataManager::kCHECK_PREVIOUS_VERSION:
      // An old card goes on to phase 70 unless its state is unfinished, which is refused with 425.
      if (card == nullptr || card->_card_state.load() != cCardIF::kCARD_UNFINISHED) {
        setEntryPhase(70);
      } else {
        closeDialog();
        showCardError(kErrorDamagedOld, -1);
      }
      return;
    case cPlayerDataManager::kCHECK_REGION:
      closeDialog();
      showCardError(kErrorRegion, 1);
      return;
    case cPlayerDataManager::kCHECK_ONLINE:
    case cPlayerDataManager::kCHECK_UNFINISHED:
      break;
    default:
      closeDialog();
      showCardError(kErrorOtherCard, 1);
      return;
  }
  // Code 422 with an unfinished card passes and sets bCardDamaged below, while code 417 with an
  // online card is shown as an error here.
  if (slErrorCode > 0 && slErrorCode != kErrorInterruptedWrite) {
    closeDialog();
    showCardError(slErrorCode, 1);
    return;
  }
  bCardDamaged = answer == cPlayerDataManager::kCHECK_UNFINISHED;
  slErrorCode = 0;
  acceptCardInSession();
  slRetryCount = 0;
  // The reprint request moves from the card's flag to printFlags. Clearing it on the card keeps a
  // later check from taking it a second time.
  if (card != nullptr && (card->_flag & kCARD_FLAG_REPRINT) != 0) {
    if (pdm != nullptr) pdm->printFlags |= cPlayerDataManager::kPRINT_WHOLE_FACE;
    card->_flag &= ~kCARD_FLAG_REPRINT;
  }
  const bool online = seqcommon::isNetworkUsable();
  // Data not yet sent is dealt with first, in phase 10. Without a network this branch is skipped
  // and the flag stays set on the card.
  if (online && card != nullptr && (card->_flag & kCARD_FLAG_UNSENT) != 0) {
    resetCardJob();
    if (pdm != nullptr) pdm->readProgressExtraCardData(pCardJob);
    setEntryPhase(10);
    return;
  }
  closeDialog();
  slTimeLimit = seqcommon::deadlineIn(kFetchLimitMs);
  if (online) {
    startRecordFetch();
  } else {
    // Marked done only once idle: a request of an earlier card still held by a worker is
    // stopped first, never overwritten under it.
    resetServerJob();
    // The result is stored before the state turns to done, so whoever sees the finished job also
    // finds the offline result in it.
    jobServer.slResult = kOfflineResult;
    jobServer.setState(cJobDesc::kSTATE_DONE);
  }
  // The card read is queued beside the server job, not after it, so both are under way when phase
  // 11 begins.
  resetCardJob();
  if (pdm != nullptr) pdm->readProgressExtraCardData(pCardJob);
  slCardReadState = 0;
  setEntryPhase(11);
}
