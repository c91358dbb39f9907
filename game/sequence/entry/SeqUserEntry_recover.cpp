// seqUserEntry: the recovery of a damaged card (phases 38 to 44): the server's copy of the
// player's data fetched, and written onto the card when the operator holds START and presses
// the TEST switch. Without a copy, or when the write fails, the card is given back and the
// player plays without card.
#include "game/app/GameSession.h"
#include "game/app/seam/OnlineService.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDB.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"

namespace {

constexpr int32_t kOperatorMs = 100;
constexpr int32_t kSuccessMs = 3000;
constexpr int32_t kFailedMs = 2000;
constexpr int32_t kEjectedMs = 1000;
// The write of a server copy onto a damaged card.
constexpr uint32_t kWriteRecovered = 0x41;

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

}  // namespace

void seqUserEntry::tickDisparityCardEntry() {
  if (slStep == 0) {
    slStep = 1;
    const iNetworkStatus* status = iNetworkStatus::get();
    if (status == nullptr || !status->isOstravAuthorized()) {
      closeDialog();
      setEntryPhase(39);
      return;
    }
    openDialog(rscDialogMessagesUTF8::accessing_checking);
    dataFromServer.init();
    if (const cPlayerDataManager* pdm = manager()) pdm->copyPlayerData(&dataFromServer);
    resetServerJob();
    cCardIF* card = Card();
    const uint32_t id = card != nullptr ? static_cast<uint32_t>(card->getCardID()) : 0u;
    if (cPlayerDB* db = cPlayerDB::_pInstance) {
      db->getRecover(&jobServer, id, &dataFromServer);
    } else {
      jobServer.slResult = cPlayerDB::kRESULT_REFUSED;
      jobServer.setState(cJobDesc::kSTATE_DONE);
    }
    return;
  }
  if (!isServerJobDone()) return;
  closeDialog();
  setEntryPhase(jobServer.slResult == 0 ? 40 : 39);
}

void seqUserEntry::tickDisparityCardOffline() {
  openCardDialog(rscCardDialogUTF8::recover_offline);
  ejectCard();
  setEntryPhase(44);
}

void seqUserEntry::tickDisparityCardStart() {
  if (slStep == 0) {
    slStep = 1;
    openCardDialog(rscCardDialogUTF8::recover_start);
    markTime();
    return;
  }
  if (slStep == 1) {
    // No time limit: the screen waits for the operator.
    const cUi* ui = seqcommon::ui();
    if (!isTimeSince(kSettleMs) || ui == nullptr || !seqcommon::isStartAndTest(*ui)) return;
    closeCardDialog();
    markTime();
    slStep = 2;
    return;
  }
  if (isTimeSince(kOperatorMs)) setEntryPhase(41);
}

void seqUserEntry::tickDisparityCardExec() {
  if (slStep == 0) {
    slStep = 1;
    openCardDialog(rscCardDialogUTF8::recover_exec);
    writeServerCopy(kWriteRecovered, true);
    markTime();
    return;
  }
  if (!isTimeSince(kSettleMs) || !isCardJobDone()) return;
  closeCardDialog();
  if (isCardFailed()) {
    countCardError(7);
    setEntryPhase(43);
  } else {
    setEntryPhase(42);
  }
}

void seqUserEntry::tickDisparityCardSuccess() {
  if (slStep == 0) {
    slStep = 1;
    openCardDialog(rscCardDialogUTF8::recover_success);
    slTimeLimit = seqcommon::deadlineIn(kSuccessMs);
    return;
  }
  if (!seqcommon::isTimeReached(slTimeLimit)) return;
  closeCardDialog();
  const cGameSession* s = session();
  const uint32_t flags = s != nullptr && s->pPlayer != nullptr ? s->pPlayer->playerData.drvFlags : 0u;
  setEntryPhase((flags & kPLAYER_BANNED) != 0 || bBanWarning ? 14 : 136);
}

void seqUserEntry::tickDisparityCardFailed() {
  if (slStep == 0) {
    slStep = 1;
    openCardDialog(rscCardDialogUTF8::recover_failed, 0);
    markTime();
    return;
  }
  if (!isTimeSince(kFailedMs)) return;
  ejectCard();
  setEntryPhase(44);
}

void seqUserEntry::tickDisparityCardEject() {
  if (slStep == 0) {
    // The eject's outcome is not examined: the card is given back either way.
    if (!isCardJobDone()) return;
    closeCardDialog();
    markTime();
    slStep = 1;
    return;
  }
  if (!isTimeSince(kEjectedMs)) return;
  if (cGameSession* s = session()) s->clear();
  endWith(kRESULT_CLOSING);
}
