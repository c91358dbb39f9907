// seqUserEntry: the carry-over of a predecessor-edition card, its checks and offer (phases 92
// to 102): the stocker and the server's version-up check, the notices of a card that cannot be
// carried over, the offer with its price and the payment. Every refusal sets the phase that
// gives the card back (120) and how the entry goes on after it (slUpgradeEnd).
#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/util/Credit.h"
#include "game/util/Selector.h"
#include "game/util/System.h"

namespace {

constexpr int32_t kOfferSeconds = 30;
// Buttons and the timer's expiry are ignored until the panel has been open this long.
constexpr int32_t kOfferOpenMs = 1000;
constexpr int32_t kDecisionMs = 1000;
constexpr int32_t kReissueMs = 3000;
// The choice texts (Shift-JIS): "引き継ぐ" and "引き継がない".
constexpr const char kCarryText[] = "\x88\xf8\x82\xab\x8c\x70\x82\xae";
constexpr const char kNoCarryText[] = "\x88\xf8\x82\xab\x8c\x70\x82\xaa\x82\xc8\x82\xa2";

cPlayerDataManager* manager() {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

cVostTopBar* topBar() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getTopBar() : nullptr;
}

// A missing card reader counts as not empty, so it never leads to the wait for a refill.
bool isStockerEmpty() {
  cCardIF* card = Card();
  return card != nullptr && card->isOutOfStock();
}

void countNet(int32_t type) {
  if (cSystem* system = cSystem::_pInstance) {
    system->Backup.getBookKeeping().incNetError(type);
    system->Backup.update();
  }
}

// closeMs is the exact time on screen when startCloses is false, and the longest time when it is
// true. The lamps stay as they are on closing unless lampsOffOnClose is set.
struct sNotice {
  const sDialogMsg* msg;
  bool startLamp;
  int32_t closeMs;
  bool startCloses;
  bool lampsOffOnClose;
};

// The notices of phases 94 and 97 to 100: opened, closed after their time or on START, then
// the phase slErrorNextPhase names.
void tickNotice(seqUserEntry& e, const sNotice& n) {
  if (e.slStep == 0) {
    e.slStep = 1;
    seqUserEntry::openDialog(*n.msg);
    if (n.startLamp) seqcommon::setLamps(seqcommon::kLAMP_START);
    e.markTime();
    return;
  }
  if (e.slStep == 1) {
    if (!e.isTimeSince(n.closeMs) && !(n.startCloses && seqcommon::isStartPressed())) return;
    seqUserEntry::closeDialog();
    if (n.lampsOffOnClose) seqcommon::lampsOff();
    e.slStep = 2;
    return;
  }
  // The phase changes only once the dialog has finished closing. slErrorNextPhase must be set
  // before a notice phase is entered, as refuse does in tickCardSucceedCheck.
  if (seqUserEntry::isDialogClosed()) e.setEntryPhase(e.slErrorNextPhase);
}

}  // namespace

void seqUserEntry::tickCardSucceedEntry() {
  // The dialog can still exist from an earlier pass through the entry, so it is created only when
  // absent but initialized on each pass.
  if (pCoinDialog == nullptr) pCoinDialog = new cVostCoinDialog();
  pCoinDialog->initialize();
  if (pCardJob != nullptr) resetCardJob();
  closeDialog();
  slUpgradeEnd = 0;
  setEntryPhase(93);
}

// The checks run from cheap to slow, one step per tick: network and stocker first, then what the
// player data manager already knows of the card, then the server's answer. The first one that
// fails picks the notice, so the server is not asked about a card that was refused before.
void seqUserEntry::tickCardSucceedCheck() {
  cPlayerDataManager* pdm = manager();
  const auto refuse = [this](int32_t phase, int32_t end) {
    slErrorNextPhase = 120;
    slUpgradeEnd = end;
    setEntryPhase(phase);
  };
  switch (slStep) {
    case 0:
      if (!seqcommon::isNetworkUsable()) {
        refuse(94, 0);
      } else if (isStockerEmpty()) {
        // An empty stocker is not a refusal: phase 95 waits for a refill and comes back to 93,
        // which runs the checks from the start.
        slErrorNextPhase = 93;
        setEntryPhase(95);
      } else {
        slStep = 1;
      }
      return;
    case 1:
      if (pdm != nullptr && pdm->checkSucceedError()) {
        refuse(97, 0);
      } else if (pdm != nullptr && pdm->isOfflineCard()) {
        refuse(98, 0);
      } else {
        resetServerJob();
        if (pdm != nullptr) {
          pdm->applyCardDataBasicOnly(nullptr);
          pdm->checkUserVersionUpStart(&jobServer);
        } else {
          // Without a manager nothing would ever finish the job, so it is marked done here with
          // -1. The next step then takes its default case: a counted network error and notice 94.
          jobServer.slResult = -1;
          jobServer.setState(cJobDesc::kSTATE_DONE);
        }
        slStep = 2;
      }
      return;
    default:
      if (!isServerJobDone()) return;
      switch (jobServer.slResult) {
        case 0: setEntryPhase(101); return;
        case 2: refuse(100, 0); return;
        // This refusal passes 2 as its end value, where the others in this function pass 0.
        case 5: refuse(99, 2); return;
        default:
          countNet(6);
          refuse(94, 0);
          return;
      }
  }
}

void seqUserEntry::tickCardSucceedErrOffline() {
  // START does not shorten this notice; it stays for its full 8 seconds.
  tickNotice(*this, {&rscDialogMessagesUTF8::succeed_offline1, false, 8000, false, false});
}
void seqUserEntry::tickCardSucceedErrCannot() {
  tickNotice(*this, {&rscDialogMessagesUTF8::succeed_4card_err1, true, 10000, true, false});
}
void seqUserEntry::tickCardSucceedErrOffCard() {
  tickNotice(*this, {&rscDialogMessagesUTF8::succeed_4card_offline, true, 10000, true, false});
}
void seqUserEntry::tickCardSucceedErr5Min() {
  tickNotice(*this, {&rscDialogMessagesUTF8::succeed_5min_err, true, 20000, true, true});
}
void seqUserEntry::tickCardSucceedErrAlready() {
  tickNotice(*this, {&rscDialogMessagesUTF8::succeed_again_err, true, 20000, true, true});
}

// Waits for the stocker to be refilled. The sign of slErrorNextPhase selects the mode: from 0 up
// it is the phase to return to and VIEW gives up; below 0 there is nothing to return to and START
// dismisses the dialog.
void seqUserEntry::tickCardSucceedErrOutOfStock() {
  if (slStep == 0) {
    slStep = 1;
    const bool canGiveUp = slErrorNextPhase >= 0;
    openDialog(canGiveUp ? rscDialogMessagesUTF8::cardmsg_empty0 : rscDialogMessagesUTF8::cardmsg_empty1);
    seqcommon::setLamps(canGiveUp ? seqcommon::kLAMP_VIEW : seqcommon::kLAMP_START);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    return;
  }
  if (slStep == 1) {
    const cUi* ui = seqcommon::ui();
    const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
    // VIEW counts only while the stocker is still empty. If the refill is seen in the same tick as
    // the press, the refill wins and the entry goes on.
    if (isStockerEmpty() && (pressed & cUi::kBTN_VIEW) != 0) {
      closeDialog();
      slErrorNextPhase = -1;  // the player gives up
      slStep = 2;
    } else if (!isStockerEmpty() || (slErrorNextPhase < 0 && (pressed & cUi::kBTN_START) != 0)) {
      closeDialog();
      slStep = 2;
    }
    return;
  }
  if (!isDialogClosed()) return;
  seqcommon::lampsOff();
  // Coming from phase 93, a refill leads back to 93, while giving up has set -1 and so leads to
  // 120.
  setEntryPhase(slErrorNextPhase >= 0 ? slErrorNextPhase : 120);
}

// A plain pause of three seconds without a dialog; the caller must have set slErrorNextPhase.
void seqUserEntry::tickCardSucceedErrReissue() {
  if (slStep == 0) {
    slStep = 1;
    markTime();
    return;
  }
  if (isTimeSince(kReissueMs)) setEntryPhase(slErrorNextPhase);
}

// Step 0 builds the panel and the selector, step 1 takes the choice, and step 2 lets the decision
// animation run before everything is torn down and the next phase is picked.
void seqUserEntry::tickCardSucceedSelect() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    if (pUpgradePanel != nullptr) {
      pUpgradePanel->destroy();
      delete pUpgradePanel;
    }
    pUpgradePanel = new cVostEffect(VOST_GAMEPATH("L000_issue_license_m_R8"));
    pUpgradePanel->initialize(1L);
    pUpgradePanel->bVisible = true;
    pUpgradePanel->bUpdating = true;
    // The third argument follows the choice: 0 on opening, 1 or 2 for the cursor on the first or
    // second item, 3 for accepted and 4 for declined.
    pUpgradePanel->swapMomlist(0, 0, 0, 1);
    delete pSelector;
    pSelector = new tSelector<char*>();
    pSelector->addItem(kCarryText, nullptr, true);
    pSelector->addItem(kNoCarryText, nullptr, true);
    // Item 0 is the carry-over and item 1 the refusal. The code below tests the cursor index, so
    // the order of the two addItem calls matters.
    pSelector->setCursor(0);
    if (bar != nullptr) {
      bar->startTimer(kOfferSeconds, kWarningSeconds);
      bar->setTopBar_DispTimeLeft();
    }
    markTime();
  } else if (slStep == 1) {
    if (isTimeSince(kOfferOpenMs)) {
      const cUi* ui = seqcommon::ui();
      const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
      bool decided = false;
      if ((pressed & (cUi::kBTN_UP2 | cUi::kBTN_DOWN2)) != 0) {
        // If up and down arrive in the same tick, up wins. A move also takes precedence over
        // START, which is then not seen in that tick.
        pSelector->move((pressed & cUi::kBTN_UP2) != 0 ? -1 : 1);
        seqcommon::playCue("cursol_move");
        pUpgradePanel->swapMomlist(0, 0, pSelector->getCursor() == 0 ? 1 : 2, 1);
      } else if (bar != nullptr && bar->isExpired()) {
        // Running out of time is a refusal wherever the cursor stood: it is forced to 1, which
        // step 2 then reads.
        pSelector->setCursor(1);
        pUpgradePanel->swapMomlist(0, 0, 2, 1);
        seqcommon::playCue("cancel");
        pUpgradePanel->swapMomlist(0, 0, 4, 1);
        decided = true;
      } else if ((pressed & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0) {
        const bool carry = pSelector->getCursor() == 0;
        seqcommon::playCue(carry ? "kettei_norm" : "cancel");
        pUpgradePanel->swapMomlist(0, 0, carry ? 3 : 4, 1);
        decided = true;
      }
      if (decided) {
        if (bar != nullptr) bar->setTopBar_DispSystemWait();
        // The clock restarts so that step 2 measures its second from the decision and not from the
        // opening.
        markTime();
        slStep = 2;
      } else if (bar != nullptr && bar->isSoundRinging()) {
        seqcommon::playCue("time_aleat_light");
      }
    }
  } else if (isTimeSince(kDecisionMs)) {
    pUpgradePanel->bVisible = false;
    pUpgradePanel->destroy();
    delete pUpgradePanel;
    pUpgradePanel = nullptr;
    if (pSelector->getCursor() == 0) {
      const cSystem* system = cSystem::_pInstance;
      // A missing system or credit object is treated as free play, so payment in phase 102 is
      // skipped.
      const bool free = system == nullptr || system->pCredit == nullptr || system->pCredit->isFreePlay();
      setEntryPhase(free ? 103 : 102);
    } else {
      slUpgradeEnd = 2;
      setEntryPhase(120);
    }
    delete pSelector;
    pSelector = nullptr;
    // Returns early because the panel that the price text below is written to has just been
    // deleted.
    return;
  }
  putPriceText(pUpgradePanel, rscMessagesUTF8::nscVostCardEntry::issue, rscMessagesUTF8::nscVostCardEntry::free);
}

void seqUserEntry::tickCardSucceedPayment() {
  // Negative means the payment was given up, positive that it is complete, and 0 that it is still
  // going on, which leaves the phase unchanged.
  const int32_t paid = tickPayment();
  if (paid < 0) {
    deleteCoinDialog();
    slUpgradeEnd = 2;
    setEntryPhase(120);
  } else if (paid > 0) {
    // The coin dialog stays until the sequence ends or the entry starts again.
    setEntryPhase(103);
  }
}
