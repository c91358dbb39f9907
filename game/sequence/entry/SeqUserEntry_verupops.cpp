// seqUserEntry: the second set of version-up operations (the offer on "KAI010_update_m", the
// record's version update on the server, the registration of an offline card, the rewrite of
// the card, their error and cancel screens). No phase of the table runs them; each sets the
// phases its flow names.
#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/util/System.h"

namespace {

constexpr int32_t kErrorUnexpected = 412;
constexpr int32_t kErrorRefused = 424;
constexpr int32_t kOfferSeconds = 30;
constexpr int32_t kStepMs = 1000;
constexpr int32_t kErrorMs = 500;
constexpr int32_t kDoneMs = 3000;
// The first try counts as well: callers test slRetryCount++ < 3, so failures one to three (old
// counts 0, 1, 2) send the job again and the fourth gives up.
constexpr int32_t kServerAttempts = 4;
constexpr int32_t kErrorScreens = 3;

cGameSession* session() { return cGameSession::_pInstance; }

// Null while there is no session, so callers test the result before using it.
cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

cVostTopBar* topBar() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getTopBar() : nullptr;
}

void emptyGarage(cPlayerDataManager* pdm) {
  if (pdm != nullptr && pdm->player != nullptr) pdm->player->garage.init();
}

void rebuildAvatar() {
  cGameSession* s = session();
  if (s != nullptr && s->pPlayer != nullptr) s->pPlayer->playerData.avatar.setup();
}

// The increment comes before Backup.update(), so the update covers the new count.
void countNet(int32_t type) {
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incNetError(type);
    system->Backup.update();
  }
}

}  // namespace

// Step 0 starts the record fetch and returns; later ticks poll the server job until it ends. The
// operations below follow the same pattern, so slStep has to be 0 when their phase is entered: a
// leftover step would poll a job that was not started.
void seqUserEntry::tickCardVersionUpCheckDB() {
  if (slStep == 0) {
    // Tested before slStep moves, so an unusable network leaves through phase 65 with no fetch
    // started.
    if (!seqcommon::isNetworkUsable()) {
      setEntryPhase(65);
      return;
    }
    slStep = 1;
    slTimeLimit = seqcommon::deadlineIn(kFetchLimitMs);  // kept, not applied
    startRecordFetch();
    return;
  }
  if (!isServerJobDone()) return;
  // The garage is emptied before the result is looked at, so success and failure both go on
  // without the old cars.
  emptyGarage(manager());
  if (jobServer.slResult == 0) {
    openDialog(rscDialogMessagesUTF8::waitit);
    setEntryPhase(55);
    return;
  }
  closeDialog();
  // Result 6 shows code 424, any other failure 412.
  showCardError(jobServer.slResult == 6 ? kErrorRefused : kErrorUnexpected, 1);
}

// Reads the extra card data through pCardJob and sets ucVersionUp, which tickCardVersionUpDone
// puts back to 0 after its card write. The job is reset before it is handed to the read, not
// after, or the request would be lost.
void seqUserEntry::tickCardVersionUpEntry() {
  if (slStep == 0) {
    slStep = 1;
    ulDamagedBlocks = 0;
    resetCardJob();
    if (cPlayerDataManager* pdm = manager()) pdm->readProgressExtraCardData(pCardJob);
    if (cGameSession* s = session()) s->ucVersionUp = 1;
    return;
  }
  if (!isCardJobDone()) return;
  if (isCardFailed()) {
    closeDialog();
    showCardError(cardErrorCode(), -1);
    return;
  }
  setEntryPhase(56);
}

// Shows the offer in timed steps: close the old dialog, open the panel, take the answer, let the
// panel leave, act. The answer waits in slVersionUpChoice (-1 none, 0 accept, 1 decline) because
// it is acted on only after the panel has gone.
void seqUserEntry::tickCardVersionUpSelect() {
  cVostTopBar* bar = topBar();
  switch (slStep) {
    case 0:
      closeDialog();
      slStep = 1;
      return;
    case 1:
      if (!isDialogClosed()) return;
      seqcommon::playCue("complete");
      if (pUpgradePanel == nullptr) pUpgradePanel = new cVostEffect(VOST_GAMEPATH("KAI010_update_m"));
      pUpgradePanel->initialize(0L);
      pUpgradePanel->swapMomlist(0, 1, 0, 1);
      pUpgradePanel->bVisible = true;
      pUpgradePanel->bUpdating = true;
      if (bar != nullptr) {
        bar->startTimer(kOfferSeconds, kWarningSeconds);
        bar->setTopBar_DispTimeLeft();
      }
      slVersionUpChoice = -1;
      markTime();
      slStep = 2;
      return;
    case 2:
      // Buttons are not read during the panel's first 1000 ms, so a press in that time neither
      // accepts nor declines.
      if (!isTimeSince(kStepMs)) return;
      pUpgradePanel->swapMomlist(0, 0, 1, 1);
      slStep = 3;
      return;
    case 3: {
      const cUi* ui = seqcommon::ui();
      const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
      // Start is tested first: pressed together with View, or on the tick the 30 second timer runs
      // out, it still accepts. Without a top bar there is no time-out and the step waits for a
      // button.
      if ((pressed & cUi::kBTN_START) != 0) {
        slVersionUpChoice = 0;
        seqcommon::playCue("kettei_norm");
      } else if ((pressed & cUi::kBTN_VIEW) != 0 || (bar != nullptr && bar->isExpired())) {
        slVersionUpChoice = 1;
        seqcommon::playCue("cancel");
      } else {
        if (bar != nullptr && bar->isSoundRinging()) seqcommon::playCue("time_aleat_light");
        return;
      }
      pUpgradePanel->swapMomlist(0, 0, 3, 1);
      markTime();
      if (bar != nullptr) {
        if (!bar->isStarted()) bar->start();
        bar->setHeadLineString(1);
      }
      slStep = 4;
      return;
    }
    default:
      if (!isTimeSince(kStepMs)) return;
      pUpgradePanel->bVisible = false;
      pUpgradePanel->destroy();
      delete pUpgradePanel;
      // Step 1 builds a panel only when this pointer is null, so it must be cleared after the
      // delete; a later offer would otherwise use freed memory.
      pUpgradePanel = nullptr;
      if (slVersionUpChoice == 0) {
        setSessionCard(cGameSession::kCARD_READ);
        openDialog(rscDialogMessagesUTF8::upgrading);
        slRetryCount = 0;
        setEntryPhase(62);
      } else {
        // The eject starts here, and tickCardVersionUpCancel only waits for it to end.
        ejectCard();
        slVersionUpChoice = -1;
        setEntryPhase(66);
      }
      return;
  }
}

// Applies the new version to the local data, sends the version update, then fetches the record
// back. The update and the fetch both report through jobServer, so the fetch may start only once
// the update's result has been read.
void seqUserEntry::tickCardVersionUpNormal() {
  cPlayerDataManager* pdm = manager();
  switch (slStep) {
    case 0:
      if (pdm != nullptr) {
        // The version and the card data are put in place before the server request is made from
        // this manager.
        pdm->updateCardVersion();
        pdm->applyCardData(nullptr);
        pdm->applyCardDataEx(nullptr);
      }
      resetServerJob();
      if (pdm != nullptr) pdm->updateUserVersion(&jobServer);
      slStep = 1;
      return;
    case 1:
      if (!isServerJobDone()) return;
      if (jobServer.slResult == 0) {
        markWholeFace();
        startRecordFetch();
        slStep = 2;
      } else if (jobServer.slResult == 5) {
        // Result 5 has its own code and goes to phase 68 with no phase to return to (-1); other
        // failures go to 65 as network errors.
        slErrorCode = kErrorRefused;
        slErrorNextPhase = -1;
        setEntryPhase(68);
      } else {
        slErrorCode = kNetworkError;
        setEntryPhase(65);
      }
      return;
    default:
      if (!isServerJobDone()) return;
      // A failed fetch skips only the merge and the two session marks. The version update has
      // already succeeded by now, so the flow still goes on to phase 63.
      if (jobServer.slResult == 0 && pdm != nullptr) {
        pdm->mergePlayerData(0, true, true);
        if (cGameSession* s = session()) {
          s->ucOnlineRecord = 1;
          s->ucCardMaster = 1;
        }
      }
      rebuildAvatar();
      slVersionUpErrorCount = 0;
      setEntryPhase(63);
      return;
  }
}

// Rewrites the card once. On failure it leaves 63 in slErrorNextPhase, which
// tickCardVersionUpCardError uses to send the flow back for another write.
void seqUserEntry::tickCardVersionUpNormal_2() {
  if (slStep == 0) {
    slStep = 1;
    resetCardJob();
    if (cPlayerDataManager* pdm = manager()) pdm->writeCardData(pCardJob, 0);
    return;
  }
  if (!isCardJobDone()) return;
  if (isCardFailed()) {
    countCardError(7);
    slErrorCode = cardErrorCode();
    slErrorNextPhase = 63;
    setEntryPhase(67);
    return;
  }
  slErrorCode = 0;
  setEntryPhase(64);
}

void seqUserEntry::tickCardVersionUpCreateDB() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    cCardIF* card = Card();
    if (pdm != nullptr) {
      // The ID is copied from the card before createServerData, so the player already carries it
      // when the registration is requested.
      if (pdm->player != nullptr && card != nullptr) pdm->player->cardID = card->getCardID();
      pdm->updateCardVersion();
      pdm->applyCardData(nullptr);
      pdm->applyCardDataEx(nullptr);
    }
    resetServerJob();
    if (pdm != nullptr) pdm->createServerData(&jobServer);
    return;
  }
  if (!isServerJobDone()) return;
  if (jobServer.slResult == 0) {
    if (pdm != nullptr) {
      pdm->convertOfflineToOnlineCard();
      pdm->printFlags |= cPlayerDataManager::kPRINT_WHOLE_FACE;
      pdm->mergePlayerData(1, false, false);
    }
    if (cGameSession* s = session()) {
      s->ucOnlineRecord = 1;
      s->ucCardMaster = 1;
    }
    // Prepares tickCardVersionUpCreateDB_2: state 0 means still to do, and a 1 left from an
    // earlier run would make it skip that part. The cleared error count allows three error screens
    // again.
    slVersionUpErrorCount = 0;
    slVersionUpServerState = 0;
    slVersionUpCardState = 0;
    slErrorCode = 0;
    setEntryPhase(58);
    return;
  }
  // There is no second try here: the first failure is counted, empties the garage and leaves
  // through phase 65.
  slCardReadState = 0;
  countNet(5);
  emptyGarage(pdm);
  slErrorCode = kNetworkError;
  setEntryPhase(65);
}

// Runs the card write and the server part side by side, each on its own job and with its own
// state: 0 pending, 1 done, -1 failed. The phase changes only when neither is 0.
void seqUserEntry::tickCardVersionUpCreateDB_2() {
  // Sub-steps of the server part: 1 the garage store, 2 the record update.
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    if (slVersionUpCardState == 0) {
      resetCardJob();
      if (pdm != nullptr) pdm->writeCardData(pCardJob, 0);
    }
    if (slVersionUpServerState == 0) {
      resetServerJob();
      if (pdm != nullptr) pdm->garageUpdate(&jobServer, nullptr);
      slRetryCount = 0;
    }
    return;
  }
  if (slVersionUpCardState == 0 && isCardJobDone()) {
    if (isCardFailed()) {
      countCardError(7);
      slErrorCode = cardErrorCode();
      slVersionUpCardState = -1;
    } else {
      slVersionUpCardState = 1;
    }
  }
  if (slVersionUpServerState == 0 && isServerJobDone()) {
    // Read before slStep changes below, this tells which of the two server calls has just ended.
    const bool record = slStep == 2;
    if (jobServer.slResult == 0) {
      if (record) {
        slVersionUpServerState = 1;
      } else {
        resetServerJob();
        if (pdm != nullptr) pdm->updateServerData(&jobServer, true);
        // The record update gets its own four attempts, whatever the garage store used up.
        slRetryCount = 0;
        slStep = 2;
      }
    } else {
      countNet(5);
      if (slRetryCount++ < kServerAttempts - 1) {
        resetServerJob();
        if (pdm != nullptr) {
          if (record) {
            pdm->updateServerData(&jobServer, true);
          } else {
            pdm->garageUpdate(&jobServer, nullptr);
          }
        }
      } else {
        slErrorCode = kNetworkError;
        slVersionUpServerState = -1;
      }
    }
  }
  // Waits for both parts even when one has failed, so neither job is still running when the phase
  // changes.
  if (slVersionUpCardState == 0 || slVersionUpServerState == 0) return;
  if (slVersionUpCardState == 1 && slVersionUpServerState == 1) {
    setEntryPhase(64);
    return;
  }
  // Only the part that failed runs again when the error screen sends the flow back here.
  if (slVersionUpCardState < 0) slVersionUpCardState = 0;
  // With the card failed and the server done, the states go from -1 and 1 to 0 and 1, and the next
  // pass writes only the card. A server part that failed in the record update starts over with the
  // garage store, since the sub-step is not kept.
  if (slVersionUpServerState < 0) slVersionUpServerState = 0;
  slErrorNextPhase = 58;
  setEntryPhase(67);
}

// Sends the version update like tickCardVersionUpNormal, but applies dataSupplement to the card
// data and tries up to four times.
void seqUserEntry::tickCardVersionUpUpdateDBSuppl() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    if (pdm != nullptr) {
      pdm->updateCardVersion();
      pdm->applyCardData(&dataSupplement);
      pdm->applyCardDataEx(&dataSupplement);
    }
    slRetryCount = 0;
    resetServerJob();
    if (pdm != nullptr) pdm->updateUserVersion(&jobServer);
    return;
  }
  if (!isServerJobDone()) return;
  if (jobServer.slResult == 0) {
    slVersionUpErrorCount = 0;
    setEntryPhase(60);
    return;
  }
  // The kind of failure is looked at only after the last attempt, so result 5 is retried like the
  // others before it leads to phase 68.
  if (slRetryCount++ < kServerAttempts - 1) {
    resetServerJob();
    if (pdm != nullptr) pdm->updateUserVersion(&jobServer);
    return;
  }
  emptyGarage(pdm);
  if (jobServer.slResult == 5) {
    slErrorCode = kErrorRefused;
    slErrorNextPhase = -1;
    setEntryPhase(68);
  } else {
    slErrorCode = kNetworkError;
    setEntryPhase(65);
  }
}

// Stores the garage with the supplement (step 1), then fetches the record and merges it (step 2).
// Both use jobServer, so the check for a finished job above the steps serves either one.
void seqUserEntry::tickCardVersionUpUpdateDB_2() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    resetServerJob();
    if (pdm != nullptr) pdm->garageUpdate(&jobServer, &dataSupplement);
    return;
  }
  if (!isServerJobDone()) return;
  if (slStep == 1) {
    if (jobServer.slResult != 0) {
      countNet(5);
      if (slRetryCount++ < kServerAttempts - 1) {
        resetServerJob();
        if (pdm != nullptr) pdm->garageUpdate(&jobServer, &dataSupplement);
        return;
      }
    } else if (cCardIF* card = Card()) {
      // The unsent bit is cleared only when the store succeeded. When the retries run out it stays
      // set, and the flow still goes on to the fetch.
      card->_flag &= ~kCARD_FLAG_UNSENT;
    }
    startRecordFetch();
    slStep = 2;
    return;
  }
  if (jobServer.slResult == 0) {
    if (pdm != nullptr) {
      // The card data is applied before the merge, so the merge works on top of it.
      pdm->applyCardData(nullptr);
      pdm->mergePlayerData(0, true, true);
      pdm->printFlags |= cPlayerDataManager::kPRINT_WHOLE_FACE;
    }
    if (cGameSession* s = session()) {
      s->ucOnlineRecord = 1;
      s->ucCardMaster = 0;
    }
    rebuildAvatar();
    slErrorCode = 0;
  } else {
    slErrorCode = kNetworkError;
  }
  // Both results lead to the card write: a failed fetch skips the merge but does not stop the
  // flow.
  setEntryPhase(61);
}

// Same card write as tickCardVersionUpNormal_2, with 61 as the phase to return to after an error
// screen.
void seqUserEntry::tickCardVersionUpUpdateDB_3() {
  if (slStep == 0) {
    slStep = 1;
    resetCardJob();
    if (cPlayerDataManager* pdm = manager()) pdm->writeCardData(pCardJob, 0);
    return;
  }
  if (!isCardJobDone()) return;
  if (isCardFailed()) {
    countCardError(7);
    slErrorCode = cardErrorCode();
    slErrorNextPhase = 61;
    setEntryPhase(67);
    return;
  }
  slErrorCode = 0;
  setEntryPhase(64);
}

// Makes the last card write, passing 1 where the earlier writes pass 0, then shows the finish
// notice and leaves for phase 12 once the dialog has closed.
void seqUserEntry::tickCardVersionUpDone() {
  switch (slStep) {
    case 0:
      slStep = 1;
      resetCardJob();
      if (cPlayerDataManager* pdm = manager()) pdm->writeCardData(pCardJob, 1);
      return;
    case 1:
      if (!isCardJobDone()) return;
      if (isCardFailed()) {
        countCardError(7);
        slErrorCode = cardErrorCode();
        slErrorNextPhase = 64;
        setEntryPhase(67);
        return;
      }
      slErrorCode = 0;
      // Dropped only after the write has succeeded, so a retry through phase 64 still runs with
      // the mark set.
      if (cGameSession* s = session()) s->ucVersionUp = 0;
      openDialog(rscDialogMessagesUTF8::upgradingfinish);
      seqcommon::playCue("complete");
      markTime();
      slStep = 2;
      return;
    case 2:
      if (!isTimeSince(kDoneMs) && !seqcommon::isStartPressed()) return;
      closeDialog();
      slStep = 3;
      return;
    default:
      if (isDialogClosed()) setEntryPhase(12);
      return;
  }
}

// Shows a card error and waits for Start. Whoever sets this flow going must have filled
// slErrorCode and slErrorNextPhase first, as both are used here unchecked.
void seqUserEntry::tickCardVersionUpCardError() {
  switch (slStep) {
    case 0:
      closeDialog();
      markTime();
      slStep = 1;
      return;
    case 1:
      if (!isTimeSince(kErrorMs)) return;
      // Old counts 0, 1 and 2 show the screen; the fourth error goes straight to phase 69. The
      // card writes do not clear the count, so errors of an earlier write and of the last one add
      // up.
      if (slVersionUpErrorCount++ >= kErrorScreens) {
        setEntryPhase(69);
        return;
      }
      showErrorDialog(slErrorCode, rscCardErrorUTF8::retry_verup);
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      seqcommon::setLamps(seqcommon::kLAMP_START);
      markTime();
      slStep = 2;
      return;
    default:
      // Start is ignored until the screen has been up for 500 ms.
      if (!isTimeSince(kErrorMs) || !seqcommon::isStartPressed()) return;
      hideErrorDialog();
      seqcommon::lampsOff();
      setEntryPhase(slErrorNextPhase);
      return;
  }
}

void seqUserEntry::tickCardVersionUpCardErrorEject() {
  switch (slStep) {
    case 0:
      closeDialog();
      markTime();
      slStep = 1;
      return;
    case 1:
      if (!isTimeSince(kErrorMs)) return;
      showErrorDialog(slErrorCode, rscCardErrorUTF8::error_verup);
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      setSessionCard(cGameSession::kCARD_NONE);
      ejectCard();
      slStep = 2;
      return;
    default:
      // The sequence ends only after the eject job is over; the cancel request and the result must
      // not overtake it.
      if (!isCardJobDone()) return;
      closeDialog();
      if (cCardIF* card = Card()) card->reqCancel();
      endWith(kRESULT_NO_CARD_AFTER_OFFER);
      return;
  }
}

// Needs no button: the failure screen stays for 500 ms, then phase 132 takes over.
void seqUserEntry::tickCardVersionUpFailed() {
  if (slStep == 0) {
    slStep = 1;
    showErrorDialog(slErrorCode, rscCardErrorUTF8::fail_verup);
    markTime();
    return;
  }
  if (isTimeSince(kErrorMs)) setEntryPhase(132);
}

namespace {

// The two give-backs without a version-up: the notice, the card out, then a play without card.
void tickEjectNoUpgrade(seqUserEntry& e, const sDialogMsg& msg, bool eject) {
  if (e.slStep == 0) {
    e.slStep = 1;
    seqUserEntry::openDialog(msg);
    // False means the eject is already under way; asking again would start a second one. Step 1
    // waits on the card job in both cases.
    if (eject) {
      seqUserEntry::setSessionCard(cGameSession::kCARD_NONE);
      e.ejectCard();
    }
    return;
  }
  if (e.slStep == 1) {
    if (!e.isCardJobDone()) return;
    seqUserEntry::closeDialog();
    e.slStep = 2;
    return;
  }
  if (!seqUserEntry::isDialogClosed()) return;
  if (cCardIF* card = Card()) card->reqCancel();
  e.endWith(seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER);
}

}  // namespace

void seqUserEntry::tickCardVersionUpOffline() {
  tickEjectNoUpgrade(*this, rscDialogMessagesUTF8::ejectnoupgradingoffline, true);
}

// The eject was requested by the offer.
void seqUserEntry::tickCardVersionUpCancel() { tickEjectNoUpgrade(*this, rscDialogMessagesUTF8::ejectnoupgrading, false); }
