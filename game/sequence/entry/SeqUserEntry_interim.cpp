// seqUserEntry: an inserted interim card (phases 45 to 53, 135): the player database asked
// about the reissue application; the reason the card cannot be used told and the card given
// back, or, when the reissue is granted, the interim card rewritten with the player's restored
// data and the record fetched.
#include "game/app/GameSession.h"
#include "game/playerdata/PlayerDB.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostURLQR.h"
#include "game/sequence/entry/SeqUserEntry.h"

namespace {

constexpr int32_t kNoticeSeconds = 10;
constexpr int32_t kDoneMs = 3000;
constexpr uint32_t kWriteInterim = 9;

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

cVostTopBar* topBar() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getTopBar() : nullptr;
}

}  // namespace

void seqUserEntry::tickInterimCardEntry() {
  if (slStep == 0) {
    slStep = 1;
    dataFromServer.init();
    if (cPlayerDataManager* pdm = manager()) pdm->checkInterimCard();
    resetServerJob();
    cCardIF* card = Card();
    const uint32_t id = card != nullptr ? static_cast<uint32_t>(card->getCardID()) : 0u;
    if (cPlayerDB* db = cPlayerDB::_pInstance) {
      db->reissueCheck(&jobServer, id, &dataFromServer);
    } else {
      jobServer.slResult = cPlayerDB::kRESULT_REFUSED;
      jobServer.setState(cJobDesc::kSTATE_DONE);
    }
    return;
  }
  if (!isServerJobDone()) return;
  switch (jobServer.slResult) {
    case 0: setEntryPhase(52); return;
    case 8: setEntryPhase(50); return;
    case 9: setEntryPhase(48); return;
    case 10: setEntryPhase(51); return;
    case 11: setEntryPhase(49); return;
    default: setEntryPhase(46); return;
  }
}

namespace {

// The notices of phases 46 and 48 to 51: the card given back under the card dialog (with the
// web address panel for the two that send the player to the web service), closed once the card
// is out and START is pressed or the countdown ends; then a play without card.
void tickInterimNotice(seqUserEntry& e, const sMsgLangSet& msg, bool withURL) {
  cVostTopBar* bar = topBar();
  if (e.slStep == 0) {
    e.slStep = 1;
    e.openCardDialog(msg, 2, 1);
    if (withURL && e.pURLQR != nullptr) e.pURLQR->show();
    if (bar != nullptr) {
      bar->setTopBar_DispSystemWait();
      bar->startTimer(kNoticeSeconds, seqUserEntry::kWarningSeconds);
    }
    seqUserEntry::setSessionCard(cGameSession::kCARD_NONE);
    e.ejectCard();
    return;
  }
  if (e.slStep == 1) {
    if (!e.isCardJobDone()) return;
    if (!seqcommon::isStartPressed() && (bar == nullptr || !bar->isExpired())) return;
    e.closeCardDialog();
    if (withURL && e.pURLQR != nullptr) e.pURLQR->hide();
    if (bar != nullptr) bar->setTopBar_DispSystemWait();
    e.slStep = 2;
    return;
  }
  if (e.isCardDialogClosed()) e.setEntryPhase(135);
}

}  // namespace

void seqUserEntry::tickInterimCardOffline() { tickInterimNotice(*this, rscCardDialogUTF8::interim_offline, false); }
void seqUserEntry::tickInterimCardExplain() { tickInterimNotice(*this, rscCardDialogUTF8::interim_needappli, true); }
void seqUserEntry::tickInterimCardInProgress() { tickInterimNotice(*this, rscCardDialogUTF8::interim_inprog, true); }
void seqUserEntry::tickInterimCardExpired() { tickInterimNotice(*this, rscCardDialogUTF8::interim_expire, false); }
void seqUserEntry::tickInterimCardCancelled() { tickInterimNotice(*this, rscCardDialogUTF8::interim_cancel, false); }

void seqUserEntry::tickNoCardPlay() {
  if (!isCardJobDone()) return;
  if (cGameSession* s = session()) s->clear();
  endWith(kRESULT_CLOSING);
}

void seqUserEntry::tickInterimCardExec() {
  // The rewrite's outcome is not examined: the play goes on to the record fetch.
  writeServerCopy(kWriteInterim, false);
  openCardDialog(rscCardDialogUTF8::interim_reissue, 2, 1);
  setEntryPhase(53);
}

void seqUserEntry::tickInterimCardDone() {
  if (slStep == 0) {
    if (!isCardJobDone()) return;
    slStep = 1;
    openCardDialog(rscCardDialogUTF8::interim_done, 2, 0);
    setSessionCard(cGameSession::kCARD_READ);
    markWholeFace();
    markTime();
    return;
  }
  if (!isTimeSince(kDoneMs)) return;
  // The fetch takes the player's name from the server's record for an interim card.
  if (cGameSession* s = session()) s->ucInterimCard = 1;
  startRecordFetch();
  closeCardDialog();
  setEntryPhase(11);
}
