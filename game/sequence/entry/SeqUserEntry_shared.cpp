// seqUserEntry: what the renewal, recovery, version-up, carry-over and interim-card phases
// share: the step timer, the card and error dialogs, the eject screen, the payment and the
// operator's eject on a screen that is never left.
#include <cstdio>

#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMsg.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace {

constexpr int32_t kCreditModeCard = 2;
constexpr int32_t kCreditModeNone = -1;
constexpr int32_t kPaySeconds = 15;
constexpr int32_t kPaidMs = 1000;
constexpr int32_t kCoinCounter = 1;
constexpr int32_t kCoinPattern = 2;
constexpr int32_t kOperatorEjectMs = 1000;

cCredit* credit() {
  cSystem* system = cSystem::_pInstance;
  return system != nullptr ? system->pCredit : nullptr;
}

cVostTopBar* topBar() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getTopBar() : nullptr;
}

cPlayerDataManager* manager() {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

void show(cVostEffect* e) {
  e->bVisible = true;
  e->bUpdating = true;
}

}  // namespace

void seqUserEntry::markTime() { ulTimeMark = static_cast<uint32_t>(seqcommon::now()); }

bool seqUserEntry::isTimeSince(int32_t ms) const {
  return seqcommon::isTimeReached(seqcommon::now(), static_cast<int32_t>(ulTimeMark + static_cast<uint32_t>(ms)));
}

void seqUserEntry::openCardDialog(const sMsgLangSet& msg, int32_t kind, int32_t value) {
  if (pCardDialog == nullptr) return;
  pCardDialog->set(msg);
  pCardDialog->start(true, kind, value);
}

void seqUserEntry::closeCardDialog() {
  if (pCardDialog != nullptr && pCardDialog->slKind >= 0) pCardDialog->stop();
}

bool seqUserEntry::isCardDialogClosed() const {
  return pCardDialog == nullptr || seqcommon::isTimeReached(pCardDialog->slReadyTime);
}

void seqUserEntry::showErrorDialog(int32_t code, const sErrorMsg& msg) {
  if (pErrorDialog == nullptr) return;
  pErrorDialog->set(code, msg);
  pErrorDialog->start();
}

void seqUserEntry::hideErrorDialog() {
  if (pErrorDialog != nullptr) pErrorDialog->stop();
}

void seqUserEntry::ejectCard() {
  resetCardJob();
  if (cCardIF* card = Card()) card->reqEject(pCardJob);
}

void seqUserEntry::markWholeFace() {
  if (cPlayerDataManager* pdm = manager()) pdm->printFlags |= cPlayerDataManager::kPRINT_WHOLE_FACE;
}

void seqUserEntry::makeCardEject() {
  // With a count of 100 no count is shown; the picture is texture 0.
  cVostCardEject::replace(pCardEject)->startEject(cVostCardEject::kNoCountShown);
}

void seqUserEntry::setSessionCard(int32_t kind) {
  cGameSession* s = cGameSession::_pInstance;
  if (s == nullptr) return;
  s->slCardKind = kind;
  if (kind == cGameSession::kCARD_NONE) {
    s->statusWord() &= ~cGameSession::kSTATUS_CARD;
  } else {
    s->statusWord() |= cGameSession::kSTATUS_CARD;
  }
}

void seqUserEntry::deleteCoinDialog() {
  delete pCoinDialog;
  pCoinDialog = nullptr;
}

void seqUserEntry::putPriceText(cVostEffect* panel, const sMsgOne& format, const sMsgOne& free) {
  if (panel == nullptr) return;
  cCredit* c = credit();
  const int32_t coins = c != nullptr && !c->isFreePlay() ? c->getCoinCost(false, kCreditModeCard) : 0;
  char text[256];
  if (coins != 0) {
    std::snprintf(text, sizeof text, format.pick(), static_cast<long>(coins));
  } else {
    std::snprintf(text, sizeof text, "%s", free.pick());
  }
  panel->setFitText2(1, text, true);
}

int32_t seqUserEntry::tickPayment() {
  cCredit* c = credit();
  cVostTopBar* bar = topBar();
  const auto needed = [c] {
    const int32_t n = c != nullptr ? c->getCoinCost(true, c->nCreditMode) : 0;
    return n < 0 ? 0 : n;
  };
  if (slStep == 0) {
    slStep = 1;
    if (c != nullptr) c->nCreditMode = kCreditModeCard;
    if (bar != nullptr) {
      bar->startTimer(kPaySeconds, kWarningSeconds);
      bar->setTopBar_DispTimeLeft();
    }
    slCoins = c != nullptr ? c->getCoins() : 0;
    if (pCoinDialog == nullptr) pCoinDialog = new cVostCoinDialog();
    cVostEffect* e = pCoinDialog->initialize();
    e->setCounterDraw2(kCoinCounter, needed());
    e->setPatternListDraw2(0, 0, kCoinPattern, true);
    pCoinDialog->slKind = kCoinPattern;
    pCoinDialog->slValue = needed();
    show(e);
    e->swapMomlist(0, 0, 0, 1);
    return 0;
  }
  cVostEffect* e = pCoinDialog != nullptr ? pCoinDialog->getEffect() : nullptr;
  if (slStep == 1) {
    const int32_t coins = c != nullptr ? c->getCoins() : 0;
    if (coins > slCoins) {
      if (bar != nullptr) bar->restartTimer(kPaySeconds);
      if (e != nullptr) e->setCounterDraw2(kCoinCounter, needed());
      if (pCoinDialog != nullptr) pCoinDialog->slValue = needed();
      slCoins = coins;
    }
    if (c == nullptr || c->isEnough()) {
      markTime();
      if (e != nullptr) {
        e->setCounterDraw2(kCoinCounter, 0);
        e->swapMomlist(0, 0, 1, 1);
      }
      if (pCoinDialog != nullptr) pCoinDialog->slValue = 0;
      slStep = 2;
      return 0;
    }
    if (bar == nullptr || bar->isExpired()) {
      c->nCreditMode = kCreditModeNone;
      if (bar != nullptr) bar->setTopBar_DispSystemWait();
      return -1;
    }
    const cUi* ui = seqcommon::ui();
    const bool shorten = ui != nullptr && (ui->ulTrg & (cUi::kBTN_START | cUi::kBTN_VIEW)) != 0;
    if (shorten && bar->getStartCount() - bar->getCount() > 2) bar->decTimer();
    if (bar->isSoundRinging()) seqcommon::playCue("time_aleat_light");
    return 0;
  }
  if (!isTimeSince(kPaidMs)) return 0;
  if (bar != nullptr) bar->setTopBar_DispSystemWait();
  if (c != nullptr) c->nCreditMode = kCreditModeNone;
  return 1;
}

void seqUserEntry::writeServerCopy(uint32_t mode, bool teamStickers) {
  cPlayerDataManager* pdm = manager();
  dataFromServer.drvPoint = 0;
  dataFromServer.storyRounds = 0;
  dataFromServer.storyFlag = 0;
  dataFromServer.rivalStatus.init(true);
  if (pdm != nullptr) {
    pdm->reloadPlayerData(&dataFromServer);
    if (teamStickers) pdm->initUserTeamSticker();
    pdm->printFlags |= cPlayerDataManager::kPRINT_WHOLE_FACE;
    pdm->syncCardData(0x3E);
  }
  resetCardJob();
  if (pdm != nullptr) pdm->writeCardData(pCardJob, mode);
}

void seqUserEntry::tickOperatorEject(int32_t retryMs) {
  // Sub-steps: 1 waiting for START and TEST, 2 the eject running, 3 a failed eject waiting
  // for its retry, 4 the card is out and the screen stays.
  const cUi* ui = seqcommon::ui();
  switch (slStep) {
    case 1:
      if (!isTimeSince(kOperatorEjectMs) || ui == nullptr || !seqcommon::isStartAndTest(*ui)) return;
      markTime();
      ejectCard();
      slStep = 2;
      return;
    case 2:
      if (!isCardJobDone() || !isTimeSince(kOperatorEjectMs)) return;
      if (!isCardFailed()) {
        slStep = 4;
        return;
      }
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      markTime();
      slStep = 3;
      return;
    case 3:
      if (!isTimeSince(retryMs) || ui == nullptr || (ui->ulTrg & (cUi::kBTN_START | cUi::kBTN_VIEW)) == 0) return;
      markTime();
      ejectCard();
      slStep = 2;
      return;
    default:
      return;
  }
}

void seqUserEntry::endEject(int32_t donePhase, int32_t errorPhase) {
  if (pCardEject != nullptr) pCardEject->ejected(seqcommon::now());
  if (!isCardFailed() && pCardJob->slResult == 0) {
    setEntryPhase(donePhase);
  } else {
    slErrorCode = cardErrorCode();
    setEntryPhase(errorPhase);
  }
}

void seqUserEntry::tickShutterError(const sErrorMsg& message, int32_t viewPhase, int32_t closedPhase) {
  switch (slStep) {
    case 0:
      seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
      showErrorDialog(slErrorCode, message);
      seqcommon::playCue("miss", seqcommon::kSE_ERROR);
      markTime();
      slStep = 1;
      return;
    case 1:
      if (!isTimeSince(kSettleMs)) return;
      if (seqcommon::isStartAndView()) {
        seqcommon::lampsOff();
        hideErrorDialog();
        setEntryPhase(viewPhase);
      } else if (seqcommon::isStartAndTest()) {
        slStep = 2;
      }
      return;
    case 2:
      showErrorDialog(0, rscCardResumeUTF8::fail_renew_eject_resume);
      markTime();
      slStep = 3;
      return;
    case 3:
      if (!isTimeSince(kResumeNoticeMs) || !seqcommon::isStartPressed()) return;
      hideErrorDialog();
      resetCardJob();
      if (cCardIF* card = Card()) card->reqClose(pCardJob);
      slStep = 4;
      return;
    default:
      if (!isCardJobDone()) return;
      if (isCardFailed()) {
        slStep = 2;
      } else {
        setEntryPhase(closedPhase);
      }
      return;
  }
}
