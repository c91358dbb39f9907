// seqUserExit's phases: the server record, the card write, its penalty counters, the print,
// the eject and the game over.
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/seam/AppSound.h"
#include "game/input/Ui.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/CardError.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTips.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/VostProgressBar.h"
#include "game/sequence/aftergame/SeqUserExit.h"
#include "game/util/System.h"

namespace {

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

cPlayerData* playerData() {
  cGameSession* s = session();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

// The backup is updated right after the count, so each error is passed on before the sequence
// continues.
void countNetError(int32_t type) {
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incNetError(type);
    system->Backup.update();
  }
}

void countCardError(int32_t type) {
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incCardError(type);
    system->Backup.update();
  }
}

// The output volume of a volume byte scaled by a factor (0 when negative, at most 255).
int32_t songVolume(int32_t byte) {
  iAppSound* sound = iAppSound::get();
  // The clamp comes before the narrowing to a byte; without it 300 would wrap to 44 and sound
  // quieter than 255.
  const int32_t v = byte < 0 ? 0 : (byte > 255 ? 255 : byte);
  return sound != nullptr ? sound->adxvolumetbl(static_cast<uint8_t>(v)) : 0;
}

int32_t volumeByte(int32_t index) {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[index] : 0;
}

void setMusicVolume(int32_t outVolume) {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app != nullptr && sound != nullptr && app->pMusicADX != nullptr) sound->setOutVolume(app->pMusicADX, outVolume);
}

// Without a card the caller gets a scratch word, so the phases can set and clear bits without a
// null test. The bits put there have no effect, as this file only writes through the reference.
uint32_t& cardFlags() {
  static uint32_t none = 0;
  cCardIF* card = Card();
  return card != nullptr ? card->_flag : none;
}

}  // namespace

// Phase 0.
void seqUserExit::tickInitialize() {
  cGameSession* s = session();
  // Unless the session is already offline, the first tick asks the monitor to check the database
  // server and the later ticks wait for that check to end. Its outcome is thus in before phase 1
  // decides between online and offline.
  if (s != nullptr && (s->statusWord() & kSTATUS_OFFLINE) == 0) {
    cNetStatMonitor* monitor = cNetStatMonitor::_pInstance;
    if (slStep == 0) {
      slStep = 1;
      if (monitor != nullptr) {
        monitor->requestCheckDBServer(1);
        return;
      }
    }
    if (monitor != nullptr && monitor->abCheckRunning[iNetStatHost::kSERVER_DB]) return;
  }
  pCardEject = cVostCardEject::replace(pCardEject);
  if (pErrorDialog == nullptr) pErrorDialog = cVostErrorDialog::createErrorDialog();
  // Without a card the award bits, the player data and all card phases are skipped. The eject
  // display and the error dialog have been made by now, and releaseScreens() clears them in either
  // case.
  if (s == nullptr || s->slCardKind == cGameSession::kCARD_NONE) {
    startGameOver();
    return;
  }
  if (cVostManager* m = cVostManager::g_pVostManager) {
    if (cVostTopBar* bar = m->getTopBar()) {
      if (!bar->isStarted()) bar->start();
      bar->setTopBar_DispSystemWait();
    }
  }
  // The bits are added to the session's award word; bits already set there stay.
  if (const cPlayerData* p = playerData()) s->ulAwardWord |= awardBits(p->driverClass.classIndex, p->teamFlag, p->teamID);
  s->incShopExecDisparity();
  // Applied before the phases that send the record to the server and write the card.
  if (cPlayerDataManager* pdm = manager()) pdm->applyGameTermination();
  setPhase(kPHASE_WAIT_CARD);
}

// Phase 1.
void seqUserExit::tickWaitCard() {
  // Card work started before this sequence may still be running on the same descriptor, which the
  // later phases reset and use again.
  if (!isCardJobDone()) return;
  // The flag is cleared first and set again on the offline path, so either way it is settled
  // before phase 6 writes the card.
  cardFlags() &= ~kCARD_FLAG_UNSENT;
  if (isOnline(true)) {
    setPhase(kPHASE_SERVER_UPDATE);
    return;
  }
  cardFlags() |= kCARD_FLAG_UNSENT;
  setPhase(kPHASE_OFFLINE);
}

void seqUserExit::startServerUpdate() {
  seqcommon::resetJob(serverJob);
  if (cPlayerDataManager* pdm = manager()) {
    pdm->updateServerData(&serverJob, true);
  } else {
    // Without a manager the job is made to look finished with a failure, so the polling in phase 3
    // retries and ends offline by its usual route.
    serverJob.slResult = 13;
    serverJob.setState(cJobDesc::kSTATE_DONE);
  }
  // This is a minimum time, not a limit: a finished job is looked at only after 2 s. Quick
  // failures are thereby spaced out, and three of them take about 6 s.
  slDeadline = seqcommon::deadlineIn(kServerPaceMs);
}

// Phase 3.
void seqUserExit::tickServerUpdate() {
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::accessing_nograyout);
    startServerUpdate();
    cardFlags() &= ~kCARD_FLAG_UNSENT;
    makeTips();
    showNetMessage();
    return;
  }
  if (slStep == 1) {
    if (serverJob.getState() != cJobDesc::kSTATE_DONE || !seqcommon::isTimeReached(slDeadline)) return;
    // slServerAttempts counts failures. The first and second make it 1 and 2, which pass the test,
    // and are counted as network errors and retried; the third makes it 3 and falls through. A
    // success stops at the first condition and leaves the counter alone.
    if (serverJob.slResult != 0 && ++slServerAttempts <= kServerAttempts - 1) {
      countNetError(kNetErrorClass);
      startServerUpdate();
      return;
    }
    // The outcome is kept while the dialog closes over the next ticks, then picks the phase.
    bServerFailed = serverJob.slResult != 0;
    closeDialog();
    slStep = 2;
    return;
  }
  // Phases 4 and 6 open their text in the same message dialog, so this one must have closed first.
  if (!isDialogClosed()) return;
  if (bServerFailed) {
    cardFlags() |= kCARD_FLAG_UNSENT;
    setPhase(kPHASE_OFFLINE);
    return;
  }
  setServerAlive(true);
  setPhase(kPHASE_WRITE);
}

// Phase 4.
void seqUserExit::tickOffline() {
  // Reached from phase 1 with no usable network or from phase 3 after its last failure; both have
  // set the unsent flag.
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::offline_write);
    slPhaseStart = seqcommon::now();
    return;
  }
  if (slStep == 1) {
    if (!seqcommon::isTimeReached(slPhaseStart + kOfflineNoticeMs)) return;
    closeDialog();
    slStep = 2;
  }
  if (!isDialogClosed()) return;
  // The server is marked as down only after the notice has gone; phase 3 marks it as up after a
  // successful update.
  setServerAlive(false);
  showNetMessage();
  setPhase(kPHASE_WRITE);
}

// Phase 6.
void seqUserExit::tickWrite() {
  if (slStep == 0) {
    slStep = 1;
    makeTips();
    openDialog(rscDialogMessagesUTF8::accessing_nograyout);
    const bool online = isOnline(false);
    cGameSession* s = session();
    // A sticker placed in this play is taken back when the play cannot reach the server.
    if (!online && s != nullptr) s->restoreEventAwardStickerInfo();
    resetCardJob();
    cCardIF* card = Card();
    const int32_t left = card != nullptr ? card->getLeftCount() : 0;
    if (cPlayerDataManager* pdm = manager(); pdm != nullptr && pCardJob != nullptr) {
      // The mode depends on both values: with 5 plays left it is 4 online and 0 offline.
      pdm->writeCardData(pCardJob, writeMode(left, online));
    }
    return;
  }
  if (!isCardJobDone()) return;
  if (isCardFailed()) {
    countCardError(kCardErrorClass);
    // The code is copied because phases 7 and 8 come later, and phase 7 looks up its message by
    // this copy.
    slCardError = cardErrorCode();
    setPhase(kPHASE_WRITE_ERROR);
    return;
  }
  setPhase(kPHASE_PENALTY);
}

// Phase 7: all on its first tick; a call-the-staff kind never leaves it.
void seqUserExit::tickWriteError() {
  if (slStep != 0) return;
  slStep = 1;
  closeDialog();
  sErrorMsg message{};
  slErrorKind = searchCardErrorMsg(message, slCardError);
  if (pErrorDialog != nullptr) {
    // Kinds that let the play go on show the general write failure; a call-the-staff kind shows
    // the message found for its code.
    if (slErrorKind != kCARD_ERROR_CALL_STAFF) {
      pErrorDialog->set(slCardError, rscCardErrorUTF8::fail_write);
    } else {
      pErrorDialog->set(slCardError, message);
    }
    pErrorDialog->start();
  }
  if (slErrorKind != kCARD_ERROR_CALL_STAFF) setPhase(kPHASE_WRITE_RESUME);
  seqcommon::playCue("miss", seqcommon::kSE_ERROR);
}

// Phase 8.
void seqUserExit::tickWriteResume() {
  if (slStep == 0) {
    slStep = 1;
    slPhaseStart = seqcommon::now();
  }
  // Time alone ends this phase, with no button needed. The write is not repeated: the sequence
  // goes on to the penalty counters and the print.
  if (!seqcommon::isTimeReached(slPhaseStart + kWriteErrorMs)) return;
  if (pErrorDialog != nullptr) pErrorDialog->stop();
  // Phase 7 closed the access dialog, so it is opened again here to cover the penalty work, as it
  // does after a write that succeeded.
  openDialog(rscDialogMessagesUTF8::accessing_nograyout);
  setPhase(kPHASE_PENALTY);
}

// Phase 9.
void seqUserExit::tickPenalty() {
  cGameSession* s = session();
  // Idle and cancelled count as done too, so a request that never set the job going does not hold
  // up the phase.
  const auto done = [this] {
    const uint32_t state = penaltyJob.getState();
    return state == cJobDesc::kSTATE_DONE || state == cJobDesc::kSTATE_IDLE || state == cJobDesc::kSTATE_CANCELLED;
  };
  if (slStep == 0) {
    slStep = 1;
    seqcommon::resetJob(penaltyJob);
    if (s != nullptr) s->reqDecrementPowerOffCheatCounter(&penaltyJob);
    return;
  }
  if (!done()) return;
  if (slStep == 1) {
    const uint32_t status = s != nullptr ? s->statusWord() : 0u;
    const uint32_t blocking = kSTATUS_MERGED | kSTATUS_NET_CUT_RECOVERED | kSTATUS_PENALTY | kSTATUS_OFFLINE;
    // The second request needs the matching bit and none of the four blocking bits: bit 29 alone
    // passes, bits 29 and 31 together do not. Without a session the status is 0, so the pointer
    // used below is not null.
    if ((status & kSTATUS_MATCHING) != 0 && (status & blocking) == 0) {
      slStep = 2;
      seqcommon::resetJob(penaltyJob);
      s->reqRecoverCardCheatCounter(&penaltyJob);
      return;
    }
  }
  setPhase(kPHASE_PRINT);
}

// Phase 10.
void seqUserExit::tickPrint() {
  cCardIF* card = Card();
  if (slStep == 0) {
    // Read here once and kept, since phase 12 shows the same number during the eject. It is -1
    // without a card, which the count rule of needsPrint() turns down.
    slLeftCount = card != nullptr ? card->getLeftCount() : -1;
    const cPlayerData* p = playerData();
    const cPlayerDataManager* pdm = manager();
    const cUi* ui = seqcommon::ui();
    bPrinting = needsPrint(card != nullptr && card->_print_error, p != nullptr ? p->drvFlags : 0u,
                           ui != nullptr ? ui->ulSts : 0u, pdm != nullptr ? pdm->printFlags : 0u, slLeftCount);
    // With nothing to print, step 1 is skipped; only the dialog still open from the earlier phases
    // has to close before the eject.
    if (!bPrinting) {
      closeDialog();
      slStep = 2;
      return;
    }
    resetCardJob();
    if (cPlayerDataManager* m = manager(); m != nullptr && pCardJob != nullptr) m->printCard(pCardJob);
    openDialog(rscDialogMessagesUTF8::accessing_nograyout);
    // The bar is made at the first print and kept after close(); releaseScreens() deletes it.
    if (pProgressBar == nullptr) pProgressBar = new cVostProgressBar();
    pProgressBar->open(&cVostProgressBar::kPrintLine);
    slStep = 1;
    return;
  }
  if (slStep == 1) {
    // Tenths of a percent become whole percents: 455 gives 45 and a rate of 0.45. Values below 10
    // would give 0 and are raised to 1, so the bar shows a little from the start.
    int32_t progress = cCardIF::_printer_progress.load() / 10;
    if (progress <= 0) progress = 1;
    if (pProgressBar != nullptr) pProgressBar->setRate(static_cast<float>(progress) / 100.0f);
    if (!isCardJobDone()) return;
    if (pProgressBar != nullptr) pProgressBar->close();
    closeDialog();
    // A failed print leaves at once for the error phase; a good one falls through to step 2 and
    // waits for the dialog to close.
    if (isCardFailed()) {
      slCardError = cardErrorCode();
      setPhase(kPHASE_PRINT_ERROR);
      return;
    }
    slStep = 2;
  }
  if (isDialogClosed()) setPhase(kPHASE_EJECT);
}

// Phase 11.
void seqUserExit::tickPrintError() {
  if (slStep == 0) {
    slStep = 1;
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    if (pErrorDialog != nullptr) {
      // This one code has a text of its own; the others are looked up by number.
      if (slCardError == kPrinterError) {
        pErrorDialog->set(slCardError, rscCardErrorUTF8::printerr_exceptthermal);
      } else {
        sErrorMsg message{};
        searchCardErrorMsg(message, slCardError);
        pErrorDialog->set(slCardError, message);
      }
      pErrorDialog->start();
    }
    seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
    slPhaseStart = seqcommon::now();
    return;
  }
  // The print is not tried again. Once the player confirms, the card is ejected as it is.
  if (!isResumePressed()) return;
  seqcommon::lampsOff();
  if (pErrorDialog != nullptr) pErrorDialog->stop();
  setPhase(kPHASE_EJECT);
}

// Phase 12.
void seqUserExit::tickEject() {
  // A retry from phase 13 runs this step again: the card job is reset, a new eject is requested
  // and the bells start over. The tips are null by then, and closeTopBar() copes with a bar
  // already closed.
  if (slStep == 0) {
    slStep = 1;
    if (pNetMessage != nullptr) {
      pNetMessage->swapMomlist(0, 0, 9, 1);
      pNetMessage->swapMomlist(0, 1, vostIsChinese() ? 1 : 0, 1);
    }
    if (pTips != nullptr) {
      pTips->stop();
      delete pTips;
      pTips = nullptr;
    }
    closeTopBar();
    resetCardJob();
    if (cCardIF* card = Card(); card != nullptr && pCardJob != nullptr) card->reqEject(pCardJob);
    // Phase 0 normally made this; the test covers a null pointer, because the calls below use it
    // unchecked.
    if (pCardEject == nullptr) pCardEject = cVostCardEject::replace(pCardEject);
    pCardEject->startEject(slLeftCount);
    // The first bell goes with the eject's start, however quickly the unit hands the card out:
    // a card out before the next frame still had its bell.
    seqcommon::playCue(kBellCue, seqcommon::kSE_MENU);
    slBellCount = 1;
    slBellStart = seqcommon::now();
  }
  if (slStep == 1) {
    if (!isCardJobDone()) {
      // Each bell is timed from the first one, at 1130 ms, 2260 ms and so on, so a late frame does
      // not push back the bells after it.
      if (seqcommon::now() - slBellStart >= slBellCount * kBellMs) {
        seqcommon::playCue(kBellCue, seqcommon::kSE_MENU);
        ++slBellCount;
      }
      return;
    }
    // Told before the failure test, so the display leaves its ejecting state on an error as well.
    pCardEject->ejected(seqcommon::now());
    if (isCardFailed()) {
      slCardError = cardErrorCode();
      setPhase(kPHASE_EJECT_ERROR);
      return;
    }
    closeTopBar();
    slStep = 2;
    return;
  }
  // The display object decides how long the remaining plays stay on screen.
  if (!pCardEject->isDeadlinePassed(seqcommon::now())) return;
  // This changes the phase, so the billing request below is made once per play. It is left out
  // when the session has its net race bit set.
  startGameOver();
  const cGameSession* s = session();
  if (s != nullptr && (s->ulFlags & kSTATUS_NET_RACE) == 0) {
    if (cOstravWrapper* online = cOstravWrapper::_pInstance) online->sendBillingRequest(OSTRAV_ID_BILLING_ITEM_PLAY, 1);
  }
}

// Phase 13.
void seqUserExit::tickEjectError() {
  if (slStep == 0) {
    slStep = 1;
    if (pErrorDialog != nullptr) {
      sErrorMsg message{};
      searchCardErrorMsg(message, slCardError);
      pErrorDialog->set(slCardError, message);
      pErrorDialog->start();
    }
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
    slPhaseStart = seqcommon::now();
    return;
  }
  if (!isResumePressed()) return;
  seqcommon::lampsOff();
  if (pErrorDialog != nullptr) pErrorDialog->stop();
  // Goes back for another eject, and a new failure leads here again. There is no limit on the
  // tries, and the game over comes only after an eject that worked.
  setPhase(kPHASE_EJECT);
}

// Entered from phase 0 for a play without a card and from phase 12 otherwise. Both times start
// now, so the music fades during the first of the four seconds.
void seqUserExit::startGameOver() {
  slDeadline = seqcommon::deadlineIn(kGameOverMs);
  slMusicFadeEnd = seqcommon::deadlineIn(kMusicFadeMs);
  setPhase(kPHASE_GAME_OVER);
  if (pGameOver != nullptr) pGameOver->bVisible = true;
  closeTopBar();
  if (cVostManager* m = cVostManager::g_pVostManager) {
    // The menu background's animated layer runs effects of its own, which the background's
    // visible flag does not reach: left running, the layer's panel would stand under the game
    // over with nothing on it. It goes with its background (a colour call restarts it).
    for (cVostBackGround* back : {m->getBackGround(), m->getBackGroundBlend(), m->getBackGroundWipe()}) {
      if (back == nullptr) continue;
      back->bVisible = false;
      back->stopBackAnim();
    }
    // The result backgrounds are released outright, while the three above are only hidden and can
    // be shown again.
    m->releaseVostBackGroundResult();
    m->releaseVostBackGroundResultBlend();
  }
  seqcommon::playSong(seqcommon::kSONG_SECOND, kGameOverSong, volumeByte(kGameOverVolumeByte));
}

// Phase 14.
void seqUserExit::tickGameOver() {
  const int32_t left = slMusicFadeEnd - seqcommon::now();
  if (left > 0) {
    // The fade is linear in the volume byte, before the volume table: a setting of 200 with 250 ms
    // left gives 50. Multiplying before dividing matters, as left / kMusicFadeMs alone would be 0
    // for nearly the whole fade.
    setMusicVolume(songVolume(volumeByte(kMusicVolumeByte) * left / kMusicFadeMs));
  } else {
    setMusicVolume(songVolume(0));
  }
  // START ends the screen early, even while the music is still fading.
  if (!seqcommon::isTimeReached(slDeadline) && !seqcommon::isStartPressed()) return;
  cApplication* app = cApplication::pInst;
  if (iAppSound* sound = iAppSound::get(); sound != nullptr && app != nullptr) {
    for (caPlayADX* player : {app->pMusicADX, app->pADXPair[0], app->pADXPair[1]}) {
      if (player != nullptr) sound->stop(player);
    }
  }
  if (cSystem* system = cSystem::_pInstance) {
    cBookKeeping& books = system->Backup.getBookKeeping();
    books.outGameMode();
    books.outGame();
    books.setServiceCreditFromArcade();
    books.setTotalCreditFromArcade();
    books.setTotalCoinsFromArcade();
    // Comes after the counters above have been brought up to date, so that one update takes them
    // all in.
    system->Backup.update();
    books.setGameOverIntervalTime();
  }
  if (cVostManager* m = cVostManager::g_pVostManager) m->clearFontCacheAll();
  slCloseFrames = 0;
  setPhase(kPHASE_CLOSE);
}

// Phase 15.
void seqUserExit::tickClose() {
  // The first five ticks return here and the sixth closes the sequence.
  if (++slCloseFrames < kCloseTicks) return;
  // The fade left the music player's output at volume 0; it is put back to the setting so that the
  // next sequence does not inherit the silence.
  setMusicVolume(songVolume(volumeByte(kMusicVolumeByte)));
  slResult = 0;
  kill();
}
