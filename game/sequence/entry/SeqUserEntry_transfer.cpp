// seqUserEntry: the renewal transfer (phases 22 to 29, 31, 34 to 37): the old card voided,
// stamped and given back, a blank card drawn from the stocker, the old image written onto it
// under the old card's stamp values while the player database is told which card the player
// now holds. The old image stays in the cabinet's card backup from the voiding until the new
// card has been written. The operator's screens (a jammed card, a failed feed) go through the
// resume process; the screens that cannot be left send the operator to the test mode.
#include <cstring>

#include "game/app/GameSession.h"
#include "game/app/seam/OnlineService.h"
#include "game/input/Ui.h"
#include "game/playerdata/CardRecord.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDB.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/util/System.h"

namespace {

constexpr int32_t kErrorVoid = 400;
constexpr int32_t kErrorJam = 403;
constexpr int32_t kErrorShutter = 404;
constexpr int32_t kErrorIssued = 407;
constexpr int32_t kErrorBlank = 414;
constexpr int32_t kErrorServerRefused = 6011;
constexpr int32_t kErrorServer = 6010;
constexpr int32_t kResumeWaitMs = 15000;
constexpr int32_t kResumePauseMs = 1500;
constexpr int32_t kRetryMs = 1000;
constexpr int32_t kNotifySeconds = 10;
// The fourth failure is final: counts 1 to 3 lead to another try, and 4 brings up the screen that
// cannot be left.
constexpr int32_t kFailedAttempts = 4;
constexpr uint32_t kCardFlagCleared = 0x40;
constexpr uint32_t kStoreNameChars = 63;

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

cVostTopBar* topBar() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getTopBar() : nullptr;
}

// Returns null when there is no system or the backup is not attached; the callers then carry on
// without a backup.
cCardBackup* cardBackup() {
  cSystem* system = cSystem::_pInstance;
  return system != nullptr && system->Backup.getCardBackup().isAttached() ? &system->Backup.getCardBackup() : nullptr;
}

void writeBackup() {
  if (cSystem* system = cSystem::_pInstance) system->Backup.update();
}

int32_t cardState() {
  const cCardIF* card = Card();
  return card != nullptr ? card->_card_state.load() : cCardIF::kCARD_NONE;
}

}  // namespace

// Phase 22 keeps everything later phases need from the old card, then voids and stamps it. The ID,
// stamp, generation, flags and image are copied to members first, because the card leaves the
// cabinet in phase 23 while phases 27 and 28 still use them.
void seqUserEntry::tickRenewCardSetup() {
  cCardIF* card = Card();
  switch (slStep) {
    case 0: {
      openCardDialog(rscCardDialogUTF8::renew_setup);
      if (card != nullptr) {
        ulOldCardID = static_cast<uint32_t>(card->getCardID());
        ulOldUpdateStamp = card->_update_stamp;
        ulOldGeneration = card->_generation;
        ulOldCardFlags = card->_flag;
        // The image is taken before the void request, so it holds the contents the card had while
        // it was still valid.
        card->dumpCardData(aOldCardImage, cCardIF::kRecordSize);
      }
      resetCardJob();
      if (card != nullptr) card->reqVoidCard(pCardJob);
      const uint32_t userId = cCardRecord(aOldCardImage, cCardIF::kRecordSize).get(kCF_BASIC_USER_ID);
      slBackupSlot = -1;
      if (cCardBackup* backup = cardBackup()) {
        // The slot is kept because phase 27 updates this same entry and pollCardWrite erases it.
        slBackupSlot = backup->checkInAsSaveFailure(ulOldCardID, userId, true, ulOldCardFlags, ulOldUpdateStamp,
                                                    ulOldGeneration, aOldCardImage, cCardIF::kRecordSize);
        // The backup is saved in the same tick as the void request, without waiting for the job to
        // end.
        writeBackup();
      }
      slRenewErrorCount = 0;
      slStep = 1;
      return;
    }
    case 1:
      if (!isCardJobDone()) return;
      if (pCardJob->slResult != 0 || isCardFailed()) {
        closeCardDialog();
        showCardError(kErrorVoid, -1);
        return;
      }
      if (card != nullptr) card->setVoidStamp();
      resetCardJob();
      if (card != nullptr) card->reqVoidStamp(pCardJob);
      slStep = 2;
      return;
    case 2:
      // Only the end of the stamp job is awaited; its result does not change the course of the
      // transfer.
      if (!isCardJobDone()) return;
      closeCardDialog();
      markTime();
      slStep = 3;
      return;
    default:
      if (!isTimeSince(kSettleMs)) return;
      slRenewErrorCount = 0;
      setEntryPhase(23);
      return;
  }
}

void seqUserEntry::tickRenewCardSetupEject() {
  if (slStep == 0) {
    slStep = 1;
    makeCardEject();
    ejectCard();
    markTime();
    return;
  }
  if (slStep != 1 || !isTimeSince(kSettleMs) || !isCardJobDone()) return;
  slStep = 2;
  // 24 goes on to draw the blank card, and 34 is the phase for an eject that went wrong. Step 2 is
  // set first, so this runs once.
  endEject(24, 34);
}

// Draws a blank card from the stocker. A failure goes to the operator's feed screen in phase 35,
// which resumes in 25 by loading a card and not by drawing again.
void seqUserEntry::tickRenewCardCopyEntry() {
  if (slStep == 0) {
    slStep = 1;
    openCardDialog(rscCardDialogUTF8::renew_write);
    resetCardJob();
    if (cCardIF* card = Card()) card->reqDrawout(pCardJob);
    if (cSystem* system = cSystem::_pInstance) {
      // The card is counted when the draw is requested, not when it succeeds. The retries go
      // through phase 25, so they do not count it a second time.
      system->Backup.getBookKeeping().incCardIssued();
      system->Backup.update();
    }
    return;
  }
  if (!isCardJobDone()) return;
  if (!isCardFailed() && pCardJob->slResult == 0) {
    slRenewErrorCount = 0;
    setEntryPhase(27);
    return;
  }
  closeCardDialog();
  // A card already in the reissued state gets its own code, 407; in other cases the reader's code
  // is shown.
  slErrorCode = cardState() == cCardIF::kCARD_REISSUED ? kErrorIssued : cardErrorCode();
  setEntryPhase(35);
}

// Takes a card fed in by the operator. Phases 25 and 26 form a loop: a load that sees no card for
// 15 seconds is cancelled in 26 and started again here.
void seqUserEntry::tickRenewCardCopyEntryResume() {
  switch (slStep) {
    case 0:
      slStep = 1;
      openCardDialog(rscCardDialogUTF8::renew_resume_load);
      resetCardJob();
      if (cCardIF* card = Card()) card->reqLoad(pCardJob);
      markTime();
      return;
    case 1:
      if (!isCardJobDone()) {
        // Running out of time is not an error: slRenewErrorCount stays as it is, so the wait for a
        // card can repeat without limit.
        if (isTimeSince(kResumeWaitMs)) setEntryPhase(26);
        return;
      }
      if (!isCardFailed() && pCardJob->slResult == 0) {
        openCardDialog(rscCardDialogUTF8::renew_write);
        // The error count is not cleared on this path, so failed loads here and failed reads in
        // phase 27 add up towards the same limit of four.
        setEntryPhase(27);
        return;
      }
      closeCardDialog();
      slErrorCode = cardState() == cCardIF::kCARD_REISSUED ? kErrorIssued : cardErrorCode();
      if (++slRenewErrorCount < kFailedAttempts) {
        setEntryPhase(36);
        return;
      }
      countCardError(5);
      showErrorDialog(slErrorCode, rscCardResumeUTF8::fail_renew_to_test);
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      slStep = 2;
      return;
    default:
      return;  // the operator's screen stays
  }
}

void seqUserEntry::tickRenewCardCopyEntryRetry() {
  if (slStep == 0) {
    slStep = 1;
    // Phase 25 resets and reuses pCardJob, so after the cancel this phase waits until the job is
    // no longer busy before its pause begins.
    if (cCardIF* card = Card()) card->reqCancel();
    closeCardDialog();
    markTime();
    return;
  }
  if (slStep == 1) {
    // The pause counts from the moment the cancelled load has ended.
    if (seqcommon::isJobBusy(*pCardJob)) return;
    markTime();
    slStep = 2;
    return;
  }
  if (isTimeSince(kResumePauseMs)) setEntryPhase(25);
}

// Checks that the card in the reader can be used, then builds the new card's image from the old
// one. Nothing is written to the card here; phase 28 does that.
void seqUserEntry::tickRenewCardCopyRead() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    resetCardJob();
    if (pdm != nullptr) pdm->readBasicCardData(pCardJob, false);
    return;
  }
  if (slStep != 1 || !isCardJobDone()) return;
  slErrorCode = 0;
  // A missing manager is handled as an issued card. Since that sets an error code and the error
  // block returns, the code after the block can use pdm without another test.
  if (pdm == nullptr || pdm->checkIssuedCard() == 0) {
    slErrorCode = kErrorIssued;
    countCardError(5);
  } else if (isCardFailed() && cardErrorCode() != kErrorBlank) {
    // A blank card answers the read with 414: that is the card wanted here.
    slErrorCode = cardErrorCode();
  }
  if (slErrorCode != 0) {
    closeCardDialog();
    if (++slRenewErrorCount > kFailedAttempts - 1) {
      showErrorDialog(slErrorCode, rscCardResumeUTF8::fail_renew_to_test);
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      slStep = 2;
      return;
    }
    setEntryPhase(36);
    return;
  }
  // pNewCardImage refers to the manager's own image and is not a separate copy. What the read put
  // there is overwritten with the old card's record, and the fields below are then changed in
  // place.
  pNewCardImage = pdm->cardImage;
  std::memcpy(pNewCardImage, aOldCardImage, cCardIF::kRecordSize);
  cCardRecord image(pNewCardImage, cCardIF::kRecordSize);
  image.set(kCF_BASIC_PREV_CARD_ID, ulOldCardID);
  const cGameSession* s = session();
  const uint32_t playerFlags = s != nullptr && s->pPlayer != nullptr ? s->pPlayer->playerData.drvFlags : 0u;
  // The cleared bit comes back only if the player's flags carry it. With 0x41 on the old card and
  // 0x02 in the player's flags, the result is 0x03.
  image.set(kCF_BASIC_DRV_FLAGS, (image.get(kCF_BASIC_DRV_FLAGS) & ~kCardFlagCleared) | playerFlags);
  const iOnlineValues* values = iOnlineValues::get();
  // Only the low 16 bits of the place ID are stored: 0x12345 becomes 0x2345.
  image.set(kCF_BASIC_ISSUED_STORE, values != nullptr ? values->getPlaceId() & 0xFFFFu : 0u);
  // The buffer is zeroed and one longer than the copy limit, so a name of 63 characters or more is
  // cut but still terminated.
  char store[kStoreNameChars + 1] = {};
  if (values != nullptr && values->getStoreName() != nullptr) std::strncpy(store, values->getStoreName(), kStoreNameChars);
  image.setText(kCF_BASIC_ISSUED_STORE_NAME, store);
  if (cCardBackup* backup = cardBackup()) {
    cCardIF* card = Card();
    // The same backup slot now describes the new card and its image, and it is saved before phase
    // 28 starts the write.
    backup->changeRenewToSaveFailure(slBackupSlot, card != nullptr ? static_cast<uint32_t>(card->getCardID()) : 0u,
                                     pNewCardImage, cCardIF::kRecordSize);
    writeBackup();
  }
  // Both states use 0 for not done, 1 for done and -1 for failed. They are set up here and not in
  // phase 28, because a retry from phase 37 must keep the part that succeeded.
  slServerWriteState = 0;
  slCardWriteState = 0;
  slRenewErrorCount = 0;
  setEntryPhase(28);
}

// Returns the reader's answer: above 0 written, below 0 failed, 0 still busy. A missing reader
// counts as a failure. Call it only while slCardWriteState is 0, so that the result is taken once.
int32_t seqUserEntry::pollCardWrite() {
  cCardIF* card = Card();
  const int polled = card != nullptr ? card->pollingCard() : -1;
  if (polled > 0) {
    // Written: the old image in the backup is no longer needed.
    if (cCardBackup* backup = cardBackup()) {
      backup->eraseAsSaveFailure(slBackupSlot);
      writeBackup();
    }
    slCardWriteState = 1;
  } else if (polled < 0) {
    slErrorCode = cardErrorCode();
    slCardWriteState = -1;
  }
  return polled;
}

// Writes the card and tells the player database at the same time. slStep orders the work within
// one try, while the two write states carry over between tries and decide which part still has to
// run.
void seqUserEntry::tickRenewCardCopyWrite() {
  cCardIF* card = Card();
  switch (slStep) {
    case 0:
      if (slCardWriteState == 0) {
        bool started = false;
        if (card != nullptr && pNewCardImage != nullptr) {
          // The drawn card brings values of its own, so the old card's stamp, flags and generation
          // are put back before inheritCard on every try.
          card->_update_stamp = ulOldUpdateStamp;
          card->_flag = ulOldCardFlags;
          card->_generation = ulOldGeneration;
          started = card->inheritCard(pNewCardImage);
        }
        if (!started) {
          showErrorDialog(slErrorCode, rscCardResumeUTF8::fail_renew_to_test);
          seqcommon::playCue("miss", seqcommon::kSE_ERROR);
          slStep = 9;  // the operator's screen stays
          return;
        }
      }
      markTime();
      slStep = 1;
      return;
    case 1:
      if (isTimeSince(kSettleMs)) slStep = 2;
      return;
    case 2:
      if (slServerWriteState == 0) {
        // The card write is polled once a tick; a failure seen before the server part starts
        // stops both.
        if (slCardWriteState == 0 && pollCardWrite() < 0) {
          closeCardDialog();
          setEntryPhase(37);
          return;
        }
        resetServerJob();
        ulTransferUserID = pNewCardImage != nullptr ? cCardRecord(pNewCardImage, cCardIF::kRecordSize).get(kCF_BASIC_USER_ID) : 0u;
        if (cPlayerDB* db = cPlayerDB::_pInstance) {
          // Both IDs are passed by address. As members they stay valid after this tick, while the
          // job is still running.
          db->inherit(&jobServer, &ulTransferUserID, &ulOldCardID);
        } else {
          // Without a database no job would ever end, so it is finished here and step 3 does not
          // wait forever.
          jobServer.slResult = cPlayerDB::kRESULT_REFUSED;
          jobServer.setState(cJobDesc::kSTATE_DONE);
        }
      }
      slStep = 3;
      return;
    case 3: {
      if (slServerWriteState == 0 && isServerJobDone()) {
        if (jobServer.slResult == 0) {
          slServerWriteState = 1;
        } else {
          slErrorCode = jobServer.slResult == 5 ? kErrorServerRefused : kErrorServer;
          slServerWriteState = -1;
        }
      }
      if (slCardWriteState == 0) pollCardWrite();
      // Both parts must have ended before the phase is left, even if one has failed already. If
      // both fail, slErrorCode holds the later failure; within one tick that is the card's, since
      // it is polled second.
      if (slServerWriteState == 0 || slCardWriteState == 0) return;
      closeCardDialog();
      if (slServerWriteState == 1 && slCardWriteState == 1) {
        slStep = 4;
      } else {
        setEntryPhase(37);
      }
      return;
    }
    case 4:
      // The next dialog opens in phase 29, so this one has to finish closing first.
      if (!isCardDialogClosed()) return;
      markWholeFace();
      setEntryPhase(29);
      return;
    default:
      return;
  }
}

void seqUserEntry::tickRenewCardNotify() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    openCardDialog(rscCardDialogUTF8::renew_done);
    if (bar != nullptr) {
      bar->setTopBar_DispSystemWait();
      bar->startTimer(kNotifySeconds, kWarningSeconds);
    }
    if (cSystem* system = cSystem::_pInstance) {
      // Counted here, after both the card and the server part have succeeded, unlike the issued
      // count taken at the draw in phase 24.
      system->Backup.getBookKeeping().incCardReIssued();
      system->Backup.update();
    }
    seqcommon::setLamps(seqcommon::kLAMP_START);
    return;
  }
  if ((bar != nullptr && bar->isExpired()) || seqcommon::isStartPressed()) {
    seqcommon::lampsOff();
    closeCardDialog();
    if (bar != nullptr) bar->setTopBar_DispSystemWait();
    if (cGameSession* s = session()) s->ucNewCardIssued = 1;
    slRetryCount = 0;
    // The retry count and the ten-second limit are set before the fetch starts and phase 11 takes
    // over.
    slTimeLimit = seqcommon::deadlineIn(10000);
    startRecordFetch();
    setEntryPhase(11);
    return;
  }
  if (bar != nullptr && bar->isSoundRinging()) seqcommon::playCue("time_aleat_light");
}

void seqUserEntry::tickRenewCardFailed() {
  if (slStep == 0) {
    slStep = 1;
    closeDialog();
    showErrorDialog(slErrorCode, rscCardResumeUTF8::fail_renew_to_test);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    ejectCard();
    markTime();
    return;
  }
  if (slStep == 1 && isTimeSince(kSettleMs) && isCardJobDone()) slStep = 2;  // stays for good
}

void seqUserEntry::tickRenewCardShutterError() { tickShutterError(rscCardResumeUTF8::fail_renew_eject, 23, 24); }

void seqUserEntry::tickRenewCardFeedError() {
  switch (slStep) {
    case 0:
      showErrorDialog(slErrorCode, rscCardResumeUTF8::fail_renew_feed);
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      markTime();
      slStep = 1;
      return;
    case 1:
      // START and TEST together confirm the first screen; the second one then needs START alone,
      // after its own minimum time.
      if (!isTimeSince(kSettleMs) || !seqcommon::isStartAndTest()) return;
      showErrorDialog(0, rscCardResumeUTF8::fail_renew_feed_resume_1);
      markTime();
      slStep = 2;
      return;
    default:
      if (!isTimeSince(kResumeNoticeMs) || !seqcommon::isStartPressed()) return;
      hideErrorDialog();
      // The operator's intervention gives the resume process a fresh set of four attempts.
      slRenewErrorCount = 0;
      setEntryPhase(25);
      return;
  }
}

// Shows why the card was rejected, ejects it and returns to phase 25 for another one. No button is
// needed: the phase ends when the eject job is done and the notice has been up long enough.
void seqUserEntry::tickRenewCardReadError() {
  if (slStep == 0) {
    slStep = 1;
    if (slErrorCode == kErrorJam) {
      showErrorDialog(kErrorJam, rscCardResumeUTF8::fail_renew_jam);
    } else if (slErrorCode == kErrorShutter) {
      showErrorDialog(kErrorShutter, rscCardResumeUTF8::fail_renew_shutter);
    } else {
      // A card that is still in the new state could not be read; one in another state is reported
      // as not being a new card.
      showErrorDialog(slErrorCode, cardState() == cCardIF::kCARD_NEW ? rscCardResumeUTF8::fail_renew_read
                                                                      : rscCardResumeUTF8::fail_renew_notnew);
    }
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    ejectCard();
    markTime();
    return;
  }
  if (!isCardJobDone() || !isTimeSince(kResumeNoticeMs)) return;
  hideErrorDialog();
  setEntryPhase(25);
}

void seqUserEntry::tickRenewCardWriteError() {
  if (slStep == 0) {
    if (++slRenewErrorCount > kFailedAttempts - 1) {
      countCardError(2);
      showErrorDialog(slErrorCode, rscCardResumeUTF8::fail_renew_to_test);
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      // Step 2 matches neither the first block nor the test for step 1 below, so each later tick
      // returns without doing anything.
      slStep = 2;  // the operator's screen stays
      return;
    }
    seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
    showErrorDialog(slErrorCode, rscCardResumeUTF8::fail_renew_write);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    markTime();
    slStep = 1;
    return;
  }
  if (slStep != 1 || !isTimeSince(kRetryMs) || !seqcommon::isStartAndView()) return;
  seqcommon::lampsOff();
  hideErrorDialog();
  // Only the part that failed runs again; the part that succeeded stays done.
  if (slCardWriteState < 0) slCardWriteState = 0;
  // With the card written (1) and the server failed (-1), the states become 1 and 0: phase 28 then
  // skips inheritCard and repeats only the database request.
  if (slServerWriteState < 0) slServerWriteState = 0;
  // Phase 28 closed this dialog when it failed and does not open it itself.
  openCardDialog(rscCardDialogUTF8::renew_write);
  setEntryPhase(28);
}
