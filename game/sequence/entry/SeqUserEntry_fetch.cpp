// seqUserEntry: the upload of unsent card data, the fetch and merge of the player's record,
// and the offline notices (phases 10 to 13, 133, 134).
#include "game/app/GameSession.h"
#include "game/app/seam/OnlineService.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/NetworkError.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/util/JobThread.h"

namespace {

constexpr int32_t kErrorUnexpected = 412;
constexpr int32_t kErrorRefused = 424;
constexpr int32_t kDBErrorMs = 3000;
constexpr int32_t kOfflineNoticeMs = 8000;
constexpr int32_t kOfflineNoticeMinMs = 700;

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

void setOnlineRecord(bool on) {
  if (cGameSession* s = session()) s->ucOnlineRecord = on ? 1 : 0;
}

// Removes just the unsent bit and leaves the rest of _flag as it was.
void clearUnsentFlag() {
  if (cCardIF* card = Card()) card->_flag &= ~seqUserEntry::kCARD_FLAG_UNSENT;
}

// Without a session or player the flags read 0, so neither the ban nor the warning test succeeds.
uint32_t playerFlags() {
  const cGameSession* s = session();
  return s != nullptr && s->pPlayer != nullptr ? s->pPlayer->playerData.drvFlags : 0u;
}

}  // namespace

// Step 0 waits for a card read that an earlier phase started, then either skips the upload or
// sends it; step 1 polls the server. Apart from a failed card read, each path starts the record
// fetch and goes to phase 11.
void seqUserEntry::tickUpdateDB4Supplement() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    if (!isCardJobDone()) return;
    ulDamagedBlocks = damagedBlocks();
    if (isCardFailed()) {
      slErrorCode = cardErrorCode();
      setEntryPhase(12);
      return;
    }
    // A damaged card's supplement is not uploaded: the unsent mark is dropped and the record fetch
    // starts at once.
    if (bCardDamaged) {
      clearUnsentFlag();
      startRecordFetch();
      slCardReadState = 1;
      setOnlineRecord(true);
      setEntryPhase(11);
      return;
    }
    slRetryCount = 0;
    if (pdm != nullptr) {
      pdm->applyCardData(&dataSupplement);
      pdm->applyCardDataEx(&dataSupplement);
    }
    resetServerJob();
    if (pdm != nullptr) pdm->garageUpdate(&jobServer, &dataSupplement);
    slStep = 1;
    return;
  }
  if (!isServerJobDone()) return;
  if (jobServer.slResult != 0) {
    countNetError(5);
    resetServerJob();
    // kGarageAttempts counts the first try too: with a value of 3, failures at counts 0 and 1 are
    // sent again and the third gives up. The retries reuse dataSupplement without applying it
    // again.
    if (slRetryCount < kGarageAttempts - 1) {
      ++slRetryCount;
      if (pdm != nullptr) pdm->garageUpdate(&jobServer, &dataSupplement);
      return;
    }
    // The card keeps its unsent mark; the record fetch goes on regardless.
    startRecordFetch();
    slCardReadState = 1;
    setEntryPhase(11);
    return;
  }
  // The mark is cleared only after the server has answered with success, so a failed upload leaves
  // it on the card.
  clearUnsentFlag();
  startRecordFetch();
  slCardReadState = 1;
  setOnlineRecord(true);
  setEntryPhase(11);
}

// Waits for two jobs at once, the card read and the server fetch, and looks at the fetched result
// only when both are over. slCardReadState is 0 while the card is being read, 1 when it is read or
// need not be, and -1 when the read failed.
void seqUserEntry::tickGetUserInfo() {
  cGameSession* s = session();
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    slErrorCode = 0;
    slCardReadState = s != nullptr && (s->ucNewCardIssued != 0 || s->ucInterimCard != 0) ? 1 : 0;
    bServerDone = isServerJobDone();
    // The dialog is left out when both jobs are already finished on the first tick.
    if (!(bServerDone && slCardReadState == 1)) openDialog(rscDialogMessagesUTF8::accessing_checking);
    slTimeLimit = seqcommon::deadlineIn(kFetchLimitMs);
  } else {
    bServerDone = isServerJobDone();
    if (slCardReadState == 0 && isCardJobDone()) {
      slCardReadState = 1;
      ulDamagedBlocks = damagedBlocks();
      if (isCardFailed()) slCardReadState = -1;
    }
  }
  if (slCardReadState == -1) {
    // The card error comes first; a fetch still running is stopped before the descriptor can
    // be used again (resetServerJob waits for it).
    slErrorCode = cardErrorCode();
    setEntryPhase(12);
    return;
  }
  if (bServerDone && slCardReadState == 1) {
    switch (jobServer.slResult) {
      case 0:
        if (pdm != nullptr) {
          pdm->applyCardData(nullptr);
          pdm->applyCardDataEx(nullptr);
          pdm->mergePlayerData(0, jobServer.pArg2 != nullptr, false);
          if (s != nullptr && s->ucInterimCard != 0) {
            pdm->copyUserNameFromDB();
            pdm->initUserTeamSticker();
          }
        }
        seqcommon::playCue("complete");
        if (s != nullptr) {
          s->ucOnlineRecord = 1;
          s->ucCardMaster = 0;
        }
        slErrorCode = 0;
        setEntryPhase(12);
        return;
      case 3:
        slErrorCode = kErrorUnexpected;
        setEntryPhase(12);
        return;
      case 6:
      case 7:
        // tickGetUserInfoDone sends a nonzero ulDamagedBlocks to phase 38 before it looks at
        // slErrorCode. Clearing it here lets the refusal be shown for a damaged card as well.
        if (bCardDamaged) ulDamagedBlocks = 0;
        slErrorCode = kErrorRefused;
        setEntryPhase(12);
        return;
      case kOfflineResult:
        closeDialog();
        // This case does not pass through phase 12, so the branch to phase 38 for damaged blocks
        // is repeated here.
        if (ulDamagedBlocks != 0) {
          setEntryPhase(38);
        } else {
          slErrorCode = kNetworkError;
          setEntryPhase(134);
        }
        return;
      default:  // 4, 13 and anything else the fetch could answer
        slErrorCode = kNetworkError;
        setEntryPhase(12);
        return;
    }
  }
  // Tested after the results, so jobs that finish in the very tick of the deadline still count. A
  // job that cannot be cancelled is terminated, and phase 13 waits until it has let go of
  // jobServer.
  if (seqcommon::isTimeReached(slTimeLimit)) {
    countNetError(4);
    if (cJobThread* pool = cJobThread::_pInstance) {
      if (!pool->cancelJob(&jobServer)) pool->terminateJob(&jobServer);
    }
    setEntryPhase(13);
  }
}

void seqUserEntry::tickGetUserInfoDone() {
  bBanWarning = (playerFlags() & kPLAYER_WARNING) != 0;
  if (ulDamagedBlocks != 0) {
    setEntryPhase(38);
    return;
  }
  if (slStep == 0) {
    slStep = 1;
    closeDialog();
  }
  if (!isDialogClosed()) return;
  // The comparisons split one code into four ways: kNetworkError itself gives the offline notice,
  // a higher code the database error, 0 or less the normal path, and a positive code below it the
  // card error screen.
  if (slErrorCode == kNetworkError) {
    setEntryPhase(134);
  } else if (slErrorCode > kNetworkError) {
    setEntryPhase(133);
  } else if (slErrorCode <= 0) {
    setEntryPhase((playerFlags() & kPLAYER_BANNED) != 0 || bBanWarning ? 14 : 136);
  } else {
    showCardError(slErrorCode, 1);
  }
}

// Nothing goes on while jobServer is busy, since the descriptor still belongs to the stopped job.
// A damaged card then returns to phase 12 with its blocks worked out anew; otherwise the offline
// notice follows.
void seqUserEntry::tickGetUserInfoRetry() {
  if (seqcommon::isJobBusy(jobServer)) return;
  closeDialog();
  if (bCardDamaged) {
    ulDamagedBlocks = damagedBlocks();
    setEntryPhase(12);
    return;
  }
  slErrorCode = kNetworkError;
  setEntryPhase(134);
}

void seqUserEntry::tickDBAccessError() {
  if (slStep == 0) {
    slStep = 1;
    sErrorMsg message{};
    slErrorKind = searchNetworkErrorMsg(message, static_cast<sNetworkErrorCode::enumNetworkErrorCode>(slErrorCode));
    if (pErrorDialog != nullptr) {
      pErrorDialog->set(slErrorCode, message);
      pErrorDialog->start();
    }
    countNetError(4);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    slTimeLimit = seqcommon::deadlineIn(kDBErrorMs);
    return;
  }
  if (slStep == 1) {
    if (!seqcommon::isTimeReached(slTimeLimit)) return;
    if (pErrorDialog != nullptr) pErrorDialog->stop();
    slErrorCode = 0;
    slStep = 2;
    return;
  }
  // The offline state is concluded only after the dialog has finished closing, or at once when
  // there is no dialog.
  if (pErrorDialog == nullptr || pErrorDialog->isEnd()) concludeOffline();
}

void seqUserEntry::tickDBAccessError2() {
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::networkerr);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    slTimeLimit = seqcommon::deadlineIn(kOfflineNoticeMs);
    ulTimeMark = static_cast<uint32_t>(seqcommon::now());
    return;
  }
  if (slStep == 1) {
    // START at 500 ms is ignored, from 700 ms on it closes the notice, and without it the notice
    // closes at 8 seconds.
    if (!seqcommon::isTimeReached(seqcommon::now(), static_cast<int32_t>(ulTimeMark + kOfflineNoticeMinMs))) return;
    if (seqcommon::isTimeReached(slTimeLimit) || seqcommon::isStartPressed()) {
      closeDialog();
      slErrorCode = 0;
      slStep = 2;
    }
    return;
  }
  if (isDialogClosed()) concludeOffline();
}

// Common end of both error notices: the data read from the card is applied, the session is marked
// offline, the database server is recorded as not alive, and the sequence ends with slResult set
// to kRESULT_CARD.
void seqUserEntry::concludeOffline() {
  slResult = kRESULT_CARD;
  cGameSession* s = session();
  if (cPlayerDataManager* pdm = manager()) {
    pdm->applyCardData(nullptr);
    pdm->applyCardDataEx(nullptr);
  }
  if (s != nullptr) {
    s->ucOnlineRecord = 0;
    s->statusWord() |= cGameSession::kSTATUS_OFFLINE;
  }
  if (cNetStatMonitor* monitor = cNetStatMonitor::_pInstance) monitor->abServerAlive[iNetStatHost::kSERVER_DB] = false;
  kill();
}
