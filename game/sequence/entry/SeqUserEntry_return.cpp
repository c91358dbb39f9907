// seqUserEntry: the end of the carry-over (phases 112 to 118, 120 to 122): the new card's
// print checked, the card written once under the different-version mark, the player's record
// moved to the new version on the server, the card written for good; and the return of the
// old card when the carry-over is refused, with the end slUpgradeEnd selects.
#include <ctime>

#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/util/Selector.h"
#include "game/util/System.h"

namespace {

constexpr int32_t kOperatorMs = 1000;
constexpr int32_t kRetryMs = 1000;
constexpr int32_t kVersionWriteMs = 3000;
constexpr int32_t kCancelDoneMs = 1500;
constexpr int32_t kServerAttempts = 3;
constexpr int32_t kWriteAttempts = 4;
// The debug list of the offer's choice ("免許引継ぎ" in Shift-JIS).
constexpr const char kListTitle[] = "\x96\xc6\x8b\x96\x88\xf8\x8c\x70\x82\xac";

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

void countNet(int32_t type) {
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incNetError(type);
    system->Backup.update();
  }
}

}  // namespace

void seqUserEntry::tickCardSucceedPrintCard() {
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::cardmsg_issueing);
    return;
  }
  if (!isCardJobDone()) return;
  if (!isCardFailed() && pCardJob->slResult == 0) {
    setEntryPhase(116);
    return;
  }
  closeDialog();
  setEntryPhase(113);
}

void seqUserEntry::tickCardSucceedPrintCardError() {
  // Sub-steps: 1 waiting for the operator, 2 the operator's eject running, 3 the eject failed
  // (the notice shown), 4 the notice's retry eject running.
  switch (slStep) {
    case 0:
      slStep = 1;
      slErrorCode = cardErrorCode();
      showErrorDialog(slErrorCode, rscCardErrorUTF8::succeed_fail_newwrite);
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      markTime();
      return;
    case 1:
      if (!isTimeSince(kOperatorMs) || !seqcommon::isStartAndTest()) return;
      hideErrorDialog();
      markTime();
      ejectCard();
      slStep = 2;
      return;
    case 2:
      // The draw-out of the next card uses the card job too: it starts only once this eject
      // has ended, and only when the card came out.
      if (!isTimeSince(kOperatorMs) || !isCardJobDone()) return;
      if (!isCardFailed()) {
        setEntryPhase(107);
        return;
      }
      openDialog(rscDialogMessagesUTF8::succeed_fail_eject);
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      markTime();
      slStep = 3;
      return;
    case 3:
      if (!isTimeSince(kRetryMs) || !seqcommon::isStartAndView()) return;
      closeDialog();
      markTime();
      ejectCard();
      slStep = 2;
      return;
    default:
      return;
  }
}

void seqUserEntry::tickCardSucceedWriteBeforeCreateDB() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    resetCardJob();
    if (pdm != nullptr) {
      pdm->setDifferentVerCardData();
      pdm->writeCardData(pCardJob, 2);
    }
    return;
  }
  if (slStep == 1) {
    if (!isCardJobDone()) return;
    if (pdm != nullptr) pdm->setR8VerCardData();
    if (!isCardFailed()) {
      setEntryPhase(117);
      return;
    }
    markTime();
    slStep = 2;
    return;
  }
  // A failed first write does not stop the carry-over.
  if (isTimeSince(kVersionWriteMs)) setEntryPhase(117);
}

void seqUserEntry::tickCardSucceedCreateDB() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    if (cGameSession* s = session()) s->ulUpdateTime = static_cast<uint32_t>(std::time(nullptr));
    slSucceedRetryCount = 0;
    resetServerJob();
    if (pdm != nullptr) pdm->updateUserVersion(&jobServer);
    markTime();
    return;
  }
  if (!isServerJobDone()) return;
  if (jobServer.slResult == 0) {
    if (pdm != nullptr) pdm->syncCardData(0);
    slUpgradeWriteCount = 0;
    setEntryPhase(114);
    return;
  }
  countNet(7);
  if (++slSucceedRetryCount < kServerAttempts) {
    resetServerJob();
    if (pdm != nullptr) pdm->createServerData(&jobServer);
    return;
  }
  closeDialog();
  setEntryPhase(118);
}

void seqUserEntry::tickCardSucceedCreateDBError() {
  if (slStep == 0) {
    slStep = 1;
    const cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
    slErrorCode = wrapper != nullptr ? wrapper->_nNetError.load() : 0;
    showErrorDialog(slErrorCode, rscCardErrorUTF8::succeed_fail_createdb);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    markTime();
    return;
  }
  tickOperatorEject(kOperatorMs);
}

void seqUserEntry::tickCardSucceedWriteCard() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    if (cCardIF* card = Card()) {
      card->_flag = 0;
      card->_update_stamp = 0;
      card->_generation = 0;
    }
    resetCardJob();
    if (pdm != nullptr) pdm->writeCardData(pCardJob, 1);
    return;
  }
  if (!isCardJobDone()) return;
  if (isCardFailed()) {
    countCardError(4);
    slErrorCode = cardErrorCode();
    slErrorNextPhase = 114;
    setEntryPhase(115);
    return;
  }
  closeDialog();
  setEntryPhase(119);
}

void seqUserEntry::tickCardSucceedWriteCardError() {
  switch (slStep) {
    case 0:
      closeDialog();
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      markTime();
      if (++slUpgradeWriteCount < kWriteAttempts) {
        openDialog(rscDialogMessagesUTF8::succeed_fail_write);
        seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
        slStep = 10;
        return;
      }
      showErrorDialog(cardErrorCode(), rscCardErrorUTF8::succeed_fail_retrywrite);
      slStep = 1;  // the operator's eject
      return;
    case 10:
      if (!isTimeSince(kRetryMs) || !seqcommon::isStartAndView()) return;
      seqcommon::lampsOff();
      closeDialog();
      openDialog(rscDialogMessagesUTF8::cardmsg_issueing);
      setEntryPhase(slErrorNextPhase);
      return;
    default:
      tickOperatorEject(kSettleMs);
      return;
  }
}

void seqUserEntry::tickCardSucceedCancelEject() {
  switch (slStep) {
    case 0:
      markTime();
      slStep = 1;
      return;
    case 1:
      if (!isTimeSince(kSettleMs)) return;
      makeCardEject();
      ejectCard();
      markTime();
      slStep = 2;
      return;
    case 2:
      if (!isTimeSince(kSettleMs) || !isCardJobDone()) return;
      slStep = 3;
      endEject(122, 121);
      return;
    default:
      return;
  }
}

void seqUserEntry::tickCardSucceedCancelEjectError() { tickShutterError(rscCardResumeUTF8::succeed_fail_eject_shutter, 120, 120); }

void seqUserEntry::tickCardSucceedCancelFinish() {
  // T0 is still the moment phase 120 requested the eject.
  if (!isCardJobDone() || !isTimeSince(kCancelDoneMs)) return;
  if (cGameSession* s = session()) s->clear();
  switch (slUpgradeEnd) {
    case 1: endWith(kRESULT_NO_CARD_AFTER_OFFER); return;
    case 2: endWith(kRESULT_NO_CARD); return;
    default:
      deleteCoinDialog();
      setEntryPhase(1);
      return;
  }
}

void seqUserEntry::drawCardSucceed() {
  if (pSelector != nullptr) pSelector->putList(3, 5, kListTitle, true);
}
