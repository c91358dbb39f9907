// seqUserEntry: the renewal offer of a card with no plays left (phases 15 to 21, 30, 32, 33):
// the player's record fetched (an offline card registered on the way), the stocker checked,
// the offer with its price, the coins taken, the empty-stocker notice, the refusal and the
// offline case. The renewal never gives credit back.
#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/sequence/entry/SeqUserEntry_texts.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace {

constexpr int32_t kErrorUnexpected = 412;
constexpr int32_t kErrorRefused = 424;
constexpr int32_t kOfferSeconds = 10;
constexpr int32_t kDecisionMs = 500;
constexpr uint32_t kLampChoice = 0x83;
constexpr int32_t kGuideChoice = 0x10002;
constexpr int32_t kGuidePlain = 0x10000;
constexpr int32_t kServerAttempts = 4;

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

cVostTopBar* topBar() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getTopBar() : nullptr;
}

cVostGuide* guide() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getGuide() : nullptr;
}

cCredit* credit() {
  cSystem* system = cSystem::_pInstance;
  return system != nullptr ? system->pCredit : nullptr;
}

bool isStockerEmpty() {
  cCardIF* card = Card();
  return card != nullptr && card->isOutOfStock();
}

void systemWait() {
  if (cVostTopBar* bar = topBar()) bar->setTopBar_DispSystemWait();
}

void setOnlineAndMaster() {
  if (cGameSession* s = session()) {
    s->ucOnlineRecord = 1;
    s->ucCardMaster = 1;
  }
}

}  // namespace

void seqUserEntry::tickRenewCardCheckDB() {
  if (slStep == 0) {
    if (!seqcommon::isNetworkUsable()) {
      setEntryPhase(33);
      return;
    }
    slStep = 1;
    slTimeLimit = seqcommon::deadlineIn(kFetchLimitMs);  // kept, not applied
    startRecordFetch();
    return;
  }
  if (!isServerJobDone()) return;
  switch (jobServer.slResult) {
    case 0:
      openDialog(rscDialogMessagesUTF8::waitit);
      setEntryPhase(16);
      return;
    case 6:
      closeDialog();
      showCardError(kErrorRefused, 1);
      return;
    default:
      closeDialog();
      showCardError(kErrorUnexpected, 1);
      return;
  }
}

void seqUserEntry::tickRenewCardEntry() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    slStep = 1;
    setSessionCard(cGameSession::kCARD_READ);
    resetCardJob();
    if (pdm != nullptr) pdm->readProgressExtraCardData(pCardJob);
    return;
  }
  if (slStep == 1) {
    if (!isCardJobDone()) return;
    const cNetStatMonitor* monitor = cNetStatMonitor::_pInstance;
    if (monitor != nullptr && monitor->abCheckRunning[iNetStatHost::kSERVER_DB]) return;
    seqcommon::playCue("complete");
    slStep = 2;
    if (seqcommon::isNetworkUsable() && pdm != nullptr) {
      const cCardIF* card = Card();
      if (pdm->isOfflineCard()) {
        setEntryPhase(17);
        return;
      }
      if (card != nullptr && (card->_flag & kCARD_FLAG_UNSENT) != 0) {
        pdm->applyCardData(nullptr);
        pdm->applyCardDataEx(nullptr);
        pdm->mergePlayerData(1, false, false);
        setOnlineAndMaster();
        setEntryPhase(18);
        return;
      }
    }
    closeDialog();
    return;
  }
  if (!isDialogClosed()) return;
  if (pdm != nullptr) pdm->applyCardDataEx(nullptr);
  setEntryPhase(seqcommon::isNetworkUsable() ? 19 : 33);
}

void seqUserEntry::tickRenewCardCreateDB() {
  cPlayerDataManager* pdm = manager();
  switch (slStep) {
    case 0: {
      cCardIF* card = Card();
      if (pdm != nullptr && pdm->player != nullptr && card != nullptr) pdm->player->cardID = card->getCardID();
      if (pdm != nullptr) {
        pdm->applyCardData(nullptr);
        pdm->applyCardDataEx(nullptr);
      }
      resetServerJob();
      if (pdm != nullptr) pdm->createServerData(&jobServer);
      slStep = 1;
      return;
    }
    case 1:
      if (!isServerJobDone()) return;
      if (jobServer.slResult != 0) {
        setEntryPhase(33);
        return;
      }
      if (pdm != nullptr) {
        pdm->convertOfflineToOnlineCard();
        pdm->printFlags |= cPlayerDataManager::kPRINT_WHOLE_FACE;
      }
      resetCardJob();
      if (pdm != nullptr) pdm->writeCardData(pCardJob, 2);
      slStep = 2;
      return;
    default:
      if (!isCardJobDone()) return;
      if (isCardFailed()) {
        countCardError(2);
        closeDialog();
        showCardError(cardErrorCode(), -1);
        return;
      }
      if (pdm != nullptr) pdm->mergePlayerData(1, false, false);
      setOnlineAndMaster();
      setEntryPhase(18);
      return;
  }
}

void seqUserEntry::tickRenewCardUpdateDB() {
  cPlayerDataManager* pdm = manager();
  if (slStep == 0) {
    resetServerJob();
    if (pdm != nullptr) pdm->garageUpdate(&jobServer, nullptr);
    slRetryCount = 0;
    slStep = 1;
    return;
  }
  if (!isServerJobDone()) return;
  const bool record = slStep == 2;
  if (jobServer.slResult == 0) {
    if (!record) {
      resetServerJob();
      if (pdm != nullptr) pdm->updateServerData(&jobServer, true);
      slRetryCount = 0;
      slStep = 2;
      return;
    }
    closeDialog();
    if (pdm != nullptr && pdm->player != nullptr) pdm->player->garage.init();
    setEntryPhase(19);
    return;
  }
  countNetError(5);
  if (slRetryCount++ < kServerAttempts - 1) {
    resetServerJob();
    if (pdm != nullptr) {
      if (record) {
        pdm->updateServerData(&jobServer, true);
      } else {
        pdm->garageUpdate(&jobServer, nullptr);
      }
    }
    return;
  }
  closeDialog();
  if (cGameSession* s = session()) s->ucOnlineRecord = 0;
  setEntryPhase(33);
}

void seqUserEntry::tickRenewCardExplain() { setEntryPhase(isStockerEmpty() ? 30 : 20); }

void seqUserEntry::tickRenewCardSelect() {
  cVostTopBar* bar = topBar();
  if (isStockerEmpty()) {
    systemWait();
    if (pRenewPanel != nullptr) {
      pRenewPanel->destroy();
      delete pRenewPanel;
      pRenewPanel = nullptr;
    }
    setEntryPhase(30);
    return;
  }
  bool decided = false;
  if (slStep == 0) {
    slStep = 1;
    if (cVostGuide* g = guide()) g->startGuide(0, kGuideChoice);
    seqcommon::setLamps(kLampChoice);
    if (bar != nullptr) {
      bar->startTimer(kOfferSeconds, kWarningSeconds);
      bar->setTopBar_DispTimeLeft();
    }
    bRenewChosen = true;
    if (pRenewPanel == nullptr) pRenewPanel = new cVostEffect(VOST_GAMEPATH("L000_issue_license_m_R8A"));
    pRenewPanel->initialize(1L);
    pRenewPanel->bVisible = true;
    pRenewPanel->bUpdating = true;
    pRenewPanel->swapMomlist(0, 0, 0, 1);
  } else if (slStep == 1) {
    const cUi* ui = seqcommon::ui();
    const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
    if ((pressed & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0) {
      seqcommon::lampsOff();
      pRenewPanel->swapMomlist(0, 0, bRenewChosen ? 3 : 4, 1);
      seqcommon::playCue(bRenewChosen ? "kettei_norm" : "cancel");
      decided = true;
    } else if (bar != nullptr && bar->isExpired()) {
      seqcommon::lampsOff();
      bRenewChosen = false;
      pRenewPanel->swapMomlist(0, 0, 4, 1);
      seqcommon::playCue("cancel");
      decided = true;
    } else {
      if ((pressed & (cUi::kBTN_UP2 | cUi::kBTN_DOWN2)) != 0) {
        seqcommon::playCue("cursol_move");
        bRenewChosen = !bRenewChosen;
        pRenewPanel->swapMomlist(0, 0, bRenewChosen ? 1 : 2, 1);
      }
      if (bar != nullptr && bar->isSoundRinging()) seqcommon::playCue("time_aleat_light");
    }
    if (decided) {
      markTime();
      systemWait();
      slStep = 2;
    }
  } else if (isTimeSince(kDecisionMs)) {
    if (!bRenewChosen) {
      setEntryPhase(32);
    } else {
      const cCredit* c = credit();
      setEntryPhase(c == nullptr || c->isFreePlay() ? 22 : 21);
    }
    if (cVostGuide* g = guide()) g->startGuide(0, kGuidePlain);
    pRenewPanel->destroy();
    delete pRenewPanel;
    pRenewPanel = nullptr;
    return;
  }
  if (pRenewPanel != nullptr && !decided) {
    putPriceText(pRenewPanel, rscMessagesUTF8::nsseqUserEntry::renew, rscMessagesUTF8::nsseqUserEntry::free);
  }
}

void seqUserEntry::tickRenewCardPayment() {
  if (isStockerEmpty()) {
    // The credit already taken stays taken: the renewal gives nothing back.
    systemWait();
    deleteCoinDialog();
    setEntryPhase(30);
    return;
  }
  const int32_t paid = tickPayment();
  if (paid < 0) {
    deleteCoinDialog();
    setEntryPhase(32);
  } else if (paid > 0) {
    deleteCoinDialog();
    setEntryPhase(22);
  }
}

void seqUserEntry::tickRenewCardEmpty() {
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::cannotupgrade);
    seqcommon::setLamps(seqcommon::kLAMP_VIEW);
    return;
  }
  if (slStep == 1) {
    const cUi* ui = seqcommon::ui();
    if (!isStockerEmpty()) {
      closeDialog();
      seqcommon::lampsOff();
      slStep = 2;
    } else if (ui != nullptr && (ui->ulTrg & cUi::kBTN_VIEW) != 0) {
      seqcommon::lampsOff();
      setEntryPhase(32);
    }
    return;
  }
  if (isDialogClosed()) setEntryPhase(19);
}

namespace {

// Phases 32 and 33: the card given back under a notice, then a play without card.
template <class Entry>
void tickGiveBack(Entry& e, const sDialogMsg& msg) {
  if (e.slStep == 0) {
    e.slStep = 1;
    if (cGameSession* s = session()) s->clear();
    e.ejectCard();
    Entry::openDialog(msg);
    return;
  }
  if (e.slStep == 1) {
    if (!e.isCardJobDone()) return;
    Entry::closeDialog();
    e.slStep = 2;
    return;
  }
  if (Entry::isDialogClosed()) e.endWith(Entry::kRESULT_NO_CARD_AFTER_OFFER);
}

}  // namespace

void seqUserEntry::tickRenewCancel() { tickGiveBack(*this, rscDialogMessagesUTF8::quitupgrade); }

void seqUserEntry::tickRenewOffline() { tickGiveBack(*this, rscDialogMessagesUTF8::offlineupgrade); }

void seqUserEntry::drawRenewCardCreditInfo() {
  if (cCredit* c = credit()) c->displayCreditInfo(static_cast<uint32_t>(seqcommon::now()), true);
}
