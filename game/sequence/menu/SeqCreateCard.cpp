// seqCreateCard's life cycle, the offer, the coin wait, the card unit's steps (take out, draw
// out, check) and the error screens.
#include "game/sequence/menu/SeqCreateCard.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/app/seam/OnlineService.h"
#include "game/input/Ui.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/RendererTexture.h"
#include "game/screens2d/VostCardEntry.h"
#include "game/screens2d/VostCardInput.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/util/BookKeeping.h"
#include "game/util/Credit.h"
#include "game/util/JobDesc.h"
#include "game/util/System.h"

using namespace menucommon;

// The new card's notice to take it out.
namespace rscDialogMessagesUTF8 {

// Sells and issues a new card as a phase machine: onTick runs the method of the current phase once
// per frame, and that method counts its own progress in slStep, relying on finding it at 0 on
// entry. The way leads from the offer through payment, or past it when the issue is free, to
// drawing, checking and loading the input screen, then to the player's own choices. Card requests
// share one job descriptor, which is reset before a request and then polled. slReturnPhase tells
// the error phases where to resume, with -1 for no way back.
const sDialogMsg create_card_take_out = {
    0, false, {"Vantor免許証を取り出してください ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"请取出驾照 ", nullptr, nullptr, nullptr, nullptr, nullptr}};

}  // namespace rscDialogMessagesUTF8

namespace {

constexpr int32_t kIssueCardMode = kCREDIT_MODE_BUY_CARD;
constexpr int32_t kOfferQuietMs = 600;
constexpr int32_t kCoinQuietMs = 1000;
constexpr int32_t kCoinShortenAfterMs = 2000;
constexpr int32_t kDrawOutNoticeMs = 500;
constexpr int32_t kErrorCloseMs = 500;
constexpr int32_t kForeignAreaBase = 47;
constexpr int32_t kCoinPattern = 2;

bool networkReady() { return seqcommon::isNetworkUsable(); }

bool stockEmpty() {
  cCardIF* card = Card();
  // Without a card interface the stock does not count as empty, so the stock notice is not shown.
  return card != nullptr && card->isOutOfStock();
}

}  // namespace

const int32_t seqCreateCard::kMaleParts[kAvatarParts] = {24, 141, 179, 225, 368, 0, 0};
const int32_t seqCreateCard::kFemaleParts[kAvatarParts] = {21, 143, 182, 216, 370, 0, 0};

seqCreateCard::cAvatarSelect::cAvatarSelect() {
  addItem("男性", nullptr, true);
  addItem("女性", nullptr, true);
  setCursor(0);
}

seqCreateCard::seqCreateCard(cJobDesc* cardJob) : pCardJob(cardJob) {
  if (networkReady()) {
    const iOnlineValues* values = iOnlineValues::get();
    // Region number 47 gives 0 and 48 gives 1. Without a usable network or online values it stays
    // 0.
    slForeignArea = values != nullptr ? values->getRegionNumber() - kForeignAreaBase : 0;
  }
}

seqCreateCard::~seqCreateCard() {
  releaseScreens();
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
  // The coin dialog is deleted only here; releaseScreens just hides it.
  delete pCoinDialog;
  pCoinDialog = nullptr;
  releaseRendererTexture(pMaleAvatar);
  releaseRendererTexture(pFemaleAvatar);
}

void seqCreateCard::makeName() {
  setName("CreateCard");
}

void seqCreateCard::onCreate(void*) {
  if (cVostManager* m = cVostManager::g_pVostManager) m->createMessageDialog();
  pCardEntry = new cVostCardEntry();
  pCardEntry->initialize(1);
  pErrorDialog = cVostErrorDialog::createErrorDialog();
  pMaleAvatar = createAvatar(0, kMaleParts, 0);
  pFemaleAvatar = createAvatar(1, kFemaleParts, 0);
  pCoinDialog = new cVostCoinDialog();
  pCoinDialog->initialize();
  // The starting count, against which tickCoinWait recognises a newly inserted coin.
  slLastCoins = coins();
  setPhase(kPHASE_INITIALIZE);
}

void seqCreateCard::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_BUY: tickBuyCard(); break;
    case kPHASE_COIN_WAIT: tickCoinWait(); break;
    case kPHASE_TAKE_OUT: tickTakeOut(); break;
    case kPHASE_DRAW_OUT: tickDrawOut(); break;
    case kPHASE_CHECK: tickCheckCard(); break;
    case kPHASE_LOAD: tickLoad(); break;
    case kPHASE_NAME: tickNameEntry(); break;
    case kPHASE_AVATAR: tickAvatar(); break;
    case kPHASE_HOME_AREA: tickHomeArea(); break;
    case kPHASE_HOME_SELECT: tickHomeSelect(); break;
    case kPHASE_CONFIRM: tickConfirm(); break;
    case kPHASE_FEED_ERROR: tickFeedError(); break;
    case kPHASE_CHECK_ERROR: tickCheckError(); break;
    case kPHASE_STOCK_EMPTY: tickStockEmpty(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
  // This compares phase numbers, so a new phase's value decides whether the input screen is
  // updated in it. The error phases lie above kPHASE_LOAD too, but before the card check has
  // passed there is no input screen yet.
  if (pCardInput != nullptr && slPhase > kPHASE_LOAD) pCardInput->update();
}

void seqCreateCard::onDraw(void*) {
  if (slPhase == kPHASE_BUY || slPhase == kPHASE_COIN_WAIT) {
    if (cCredit* c = credit()) c->displayCreditInfo(static_cast<uint32_t>(seqcommon::now()), true);
  }
  if (cVostTopBar* bar = topBar()) bar->updateTimer();
}

void seqCreateCard::onExit(void*) {
  systemWait();
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
  releaseRendererTexture(pMaleAvatar);
  releaseRendererTexture(pFemaleAvatar);
  releaseScreens();
  if (cVostManager* m = cVostManager::g_pVostManager) m->clearFontCacheAll();
}

// Runs from onExit and again from the destructor, so each deleted pointer must be set to null,
// above all the static avatar selector, which outlives this object.
void seqCreateCard::releaseScreens() {
  if (pCardEntry != nullptr) {
    pCardEntry->destroy();
    delete pCardEntry;
    pCardEntry = nullptr;
  }
  delete s_pAvatarSelect;
  s_pAvatarSelect = nullptr;
  delete pHomeAreaSelect;
  pHomeAreaSelect = nullptr;
  if (pCardInput != nullptr) {
    pCardInput->destroy();
    delete pCardInput;
    pCardInput = nullptr;
  }
  hideCoinDialog(pCoinDialog);
}

// ---- What the steps share ----

void seqCreateCard::goOfflineIfDown() {
  // One way only: once bOffline is set, a network that comes back does not put this play online
  // again.
  if (networkReady() || bOffline) return;
  if (cGameSession* s = session()) {
    s->ucOnlineRecord = 0;
    s->statusWord() |= cGameSession::kSTATUS_OFFLINE;
  }
  if (cNetStatMonitor* monitor = cNetStatMonitor::_pInstance) monitor->abServerAlive[iNetStatHost::kSERVER_DB] = false;
  bOffline = true;
}

void seqCreateCard::endWithoutCard() {
  if (cGameSession* s = session()) {
    s->slCardKind = cGameSession::kCARD_NONE;
    s->statusWord() &= ~cGameSession::kSTATUS_CARD;
  }
  // The result must stand before the end phase, whose tick kills the sequence.
  slResult = kRESULT_NO_CARD;
  setPhase(kPHASE_END);
}

// Counts when the purchase is settled, before the card is drawn. A retry after a feed error
// returns to the draw-out phase and so does not count the same sale twice.
void seqCreateCard::countIssue() {
  if (cBookKeeping* book = bookKeeping()) book->incCardIssued();
  writeBackup();
}

void seqCreateCard::showIssueError(int32_t code) {
  if (pErrorDialog != nullptr) {
    pErrorDialog->set(code, rscCardErrorUTF8::fail_newcard);
    pErrorDialog->start();
  }
  seqcommon::playCue("miss", seqcommon::kSE_ERROR);
}

// ---- Offer and payment ----

void seqCreateCard::tickInitialize() {
  if (stockEmpty()) {
    // Returning to this same phase repeats the stock test before the offer can begin.
    slReturnPhase = kPHASE_INITIALIZE;
    setPhase(kPHASE_STOCK_EMPTY);
    return;
  }
  setPhase(kPHASE_BUY);
  seqcommon::lampsOff();
  goOfflineIfDown();
}

void seqCreateCard::tickBuyCard() {
  if (slStep == 0) {
    slStep = 1;
    setGuide(0x10002);
    seqcommon::setLamps(0x83);
    startCountdown(kOfferSeconds, kWarnSeconds);
    // The cost is -1 for a free issue and also when there is no credit manager.
    const int32_t cost = isFreeIssue(kIssueCardMode) ? -1 : (credit() != nullptr ? credit()->getCoinCost(false, kIssueCardMode) : -1);
    if (pCardEntry != nullptr) pCardEntry->startPurchase(cost);
    // The offer starts on not buying, so a countdown that runs out untouched ends without a card.
    if (pCardEntry != nullptr) pCardEntry->cancelPurchase();
    slPhaseStart = seqcommon::now();
    return;
  }
  // Input is ignored for the first 600 ms. The sum is made unsigned so that a clock value near the
  // int32_t limit does not overflow in signed arithmetic.
  if (!seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slPhaseStart) + kOfferQuietMs))) return;
  // The stock is tested in each frame of the offer. Coming back from the notice runs step 0 again,
  // with a fresh 15 s countdown.
  if (stockEmpty()) {
    setCreditMode(kCREDIT_MODE_NONE);
    systemWait();
    slReturnPhase = kPHASE_BUY;
    setPhase(kPHASE_STOCK_EMPTY);
    seqcommon::lampsOff();
    return;
  }
  const uint32_t trg = pressed();
  const bool buy = pCardEntry != nullptr && pCardEntry->isBuy();
  // Up counts only while the choice is on not buying, and down only while it is on buying, so a
  // repeated press gives no cue.
  if ((trg & cUi::kBTN_UP2) != 0 && !buy) {
    seqcommon::playCue("cursol_move");
    if (pCardEntry != nullptr) pCardEntry->buyPurchase();
  } else if ((trg & cUi::kBTN_DOWN2) != 0 && buy) {
    seqcommon::playCue("cursol_move");
    if (pCardEntry != nullptr) pCardEntry->cancelPurchase();
  }
  if ((trg & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0 || isCountdownExpired()) {
    // The choice is read again because up or down may have changed it earlier in this same frame.
    // An expired countdown decides with whatever choice stands.
    const bool bought = pCardEntry != nullptr && pCardEntry->isBuy();
    if (pCardEntry != nullptr) pCardEntry->decidePurchase();
    setGuide(0x10000);
    seqcommon::lampsOff();
    if (!bought) {
      seqcommon::playCue("cancel");
      endWithoutCard();
      return;
    }
    seqcommon::playCue("kettei_norm");
    if (isFreeIssue(kIssueCardMode)) {
      cCardIF* card = Card();
      // A card still in the unit has to come out before the new one is drawn.
      setPhase(card != nullptr && card->isInserted() ? kPHASE_TAKE_OUT : kPHASE_DRAW_OUT);
      countIssue();
    } else {
      // The mode is set before the coin wait, which reads it back to show the coins still needed.
      // Both ways out of that wait set it to none again.
      setCreditMode(kIssueCardMode);
      setPhase(kPHASE_COIN_WAIT);
    }
    return;
  }
  ringCountdown();
}

void seqCreateCard::tickCoinWait() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    startCountdown(kCoinSeconds, kWarnSeconds);
    slCoinDeadline = seqcommon::deadlineIn(kCoinQuietMs);
    slPhaseStart = seqcommon::now();
    showCoinDialog(pCoinDialog, coinsNeeded(kIssueCardMode), kCoinPattern);
    return;
  }
  // For the first second neither the countdown nor the credit is looked at, so the dialog is seen
  // even when enough coins are already in.
  if (!seqcommon::isTimeReached(slCoinDeadline)) return;
  if (isCountdownExpired()) {
    setCreditMode(kCREDIT_MODE_NONE);
    hideCoinDialog(pCoinDialog);
    seqcommon::playCue("cancel");
    endWithoutCard();
    return;
  }
  cCredit* c = credit();
  if (c == nullptr || c->isEnough()) {
    setCreditMode(kCREDIT_MODE_NONE);
    setPhase(kPHASE_DRAW_OUT);
    if (pCardEntry != nullptr) pCardEntry->execPurchase();
    // Brought to 0 before hiding, so the last count shown agrees with the paid price.
    showCoinDialog(pCoinDialog, 0, kCoinPattern);
    hideCoinDialog(pCoinDialog);
    seqcommon::playCue("kettei_norm");
    systemWait();
    countIssue();
    return;
  }
  const int32_t now = coins();
  // A new coin gives the full 25 s again: with 10 s left, the timer goes back to 25. Moving
  // slPhaseStart also makes the player wait another 2 s before the countdown can be shortened.
  if (now > slLastCoins && bar != nullptr) {
    bar->restartTimer(kCoinSeconds);
    slPhaseStart = seqcommon::now();
  }
  showCoinDialog(pCoinDialog, coinsNeeded(c->nCreditMode), kCoinPattern);
  // Stored in each polled frame, also when the count falls, so the next coin is compared with the
  // current count and not with an older peak.
  slLastCoins = now;
  ringCountdown();
  const int32_t ran = seqcommon::now() - slPhaseStart;
  // View or start shortens the countdown one press at a time, since pressed() reports edges and
  // not held buttons.
  if (bar != nullptr && ran > kCoinShortenAfterMs && (pressed() & (cUi::kBTN_VIEW | cUi::kBTN_START)) != 0) {
    bar->decTimer();
  }
}

// ---- The card unit ----

void seqCreateCard::tickTakeOut() {
  cCardIF* card = Card();
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::create_card_take_out);
    // Reset before the request, or the poll in step 1 could take the end of an earlier job for
    // this one.
    if (pCardJob != nullptr) seqcommon::resetJob(*pCardJob);
    if (card != nullptr) card->reqEject(pCardJob);
    return;
  }
  if (slStep == 1) {
    // A refused eject also counts as over, so the sequence moves on instead of waiting for ever.
    if (!isCardJobOver(pCardJob)) return;
    closeDialog();
    slStep = 2;
    return;
  }
  // The draw out waits until the notice is gone, as that phase may open its own message in the
  // same dialog.
  if (isDialogClosed()) setPhase(kPHASE_DRAW_OUT);
}

void seqCreateCard::tickDrawOut() {
  cCardIF* card = Card();
  if (slStep == 0 && card != nullptr && card->_status.load() == cCardIF::kSTATUS_FAILED) {
    // After a failed draw out the unit refuses every request until it is initialised again:
    // the retry starts with that, else the player who paid could never get the card.
    if (pCardJob != nullptr) seqcommon::resetJob(*pCardJob);
    card->reqInitialize(pCardJob);
    // Step 3 is a detour taken from step 0, not a step after 2. On success it sets slStep back to
    // 0 and runs on into the draw request in the same frame.
    slStep = 3;
    return;
  }
  if (slStep == 3) {
    if (!isCardJobOver(pCardJob)) return;
    if (isCardFailed()) {
      // A failed initialise comes back to this phase after the error screen, so each start press
      // there leads to another try.
      slReturnPhase = kPHASE_DRAW_OUT;
      setPhase(kPHASE_FEED_ERROR);
      return;
    }
    slStep = 0;
  }
  if (slStep == 0) {
    slStep = 1;
    slStepDeadline = seqcommon::deadlineIn(kDrawOutNoticeMs);
    if (pCardJob != nullptr) seqcommon::resetJob(*pCardJob);
    if (card != nullptr) card->reqDrawout(pCardJob);
    return;
  }
  // The issuing message opens only if the job is still being waited for after 500 ms. Steps 1 and
  // 2 both go on to the poll below.
  if (slStep == 1 && seqcommon::isTimeReached(slStepDeadline)) {
    slStep = 2;
    openDialog(rscDialogMessagesUTF8::cardmsg_issueing);
  }
  if (!isCardJobOver(pCardJob)) return;
  // Tested before the job's result, because this card state must lead to the check error, which
  // has no retry, and not to the feed error, which would draw again.
  if (card != nullptr && card->_card_state.load() == cCardIF::kCARD_REISSUED) {
    slReturnPhase = -1;
    closeDialog();
    setPhase(kPHASE_CHECK_ERROR);
    return;
  }
  // A missing descriptor counts as a failure, like a nonzero result or a failed interface.
  if (pCardJob == nullptr || pCardJob->slResult != 0 || isCardFailed()) {
    slReturnPhase = kPHASE_DRAW_OUT;
    closeDialog();
    setPhase(kPHASE_FEED_ERROR);
    return;
  }
  systemWait();
  setPhase(kPHASE_CHECK);
}

void seqCreateCard::tickCheckCard() {
  cPlayerDataManager* pdm = dataManager();
  if (slStep == 0) {
    slStep = 1;
    if (pCardJob != nullptr) seqcommon::resetJob(*pCardJob);
    if (pdm != nullptr) pdm->readBasicCardData(pCardJob, false);
    return;
  }
  if (slStep == 1) {
    if (!isCardJobOver(pCardJob)) return;
    // A result of 0 means the card does not pass as newly issued. The session is marked as having
    // a card only after this test.
    if (pdm == nullptr || pdm->checkIssuedCard() == 0) {
      slReturnPhase = -1;
      closeDialog();
      setPhase(kPHASE_CHECK_ERROR);
      return;
    }
    if (cGameSession* s = session()) {
      s->slCardKind = cGameSession::kCARD_ISSUED;
      s->statusWord() |= cGameSession::kSTATUS_CARD;
      if (s->pPlayer != nullptr) s->pPlayer->initData(cPlayer::kINIT_MODE_FIRST_CLASS);
    }
    seqcommon::resetJob(*pCardJob);
    pdm->readProgressExtraCardData(pCardJob);
    closeDialog();
    seqcommon::playCue("complete");
    slStep = 2;
    return;
  }
  // The input screen is created only once the message has closed.
  if (!isDialogClosed()) return;
  // A play that already went offline keeps its online flag at 0: the offline home-area step
  // does not clear it a second time.
  if (cGameSession* s = session()) s->ucOnlineRecord = bOffline ? 0 : 1;
  pCardInput = new cVostCardInput();
  pCardInput->initialize();
  pCardInput->requestLoad();
  setPhase(kPHASE_LOAD);
}

void seqCreateCard::tickLoad() {
  if (pCardInput == nullptr) return;
  // One loading step is made per frame, and the effect is created only after the load is complete.
  if (!pCardInput->isCompletedLoad()) {
    pCardInput->updateLoadResource();
    return;
  }
  pCardInput->createEffect();
  // The avatar comes straight after the load although kPHASE_NAME has the lower number; phase
  // values do not give the order of play.
  setPhase(kPHASE_AVATAR);
}

// ---- Errors ----

void seqCreateCard::tickFeedError() {
  if (slStep == 0) {
    slStep = 1;
    showIssueError(cardErrorCode());
    slPhaseStart = seqcommon::now();
    return;
  }
  if (slStep == 1) {
    // Start is not accepted for the first 500 ms; after it, step 2 waits another 500 ms from
    // stopping the dialog before the retry.
    if (!seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slPhaseStart) + kErrorCloseMs))) return;
    if ((pressed() & cUi::kBTN_START) == 0) return;
    if (pErrorDialog != nullptr) pErrorDialog->stop();
    slPhaseStart = seqcommon::now();
    slStep = 2;
    return;
  }
  if (!seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slPhaseStart) + kErrorCloseMs))) return;
  // With no return phase set, the retry falls back to the draw out.
  setPhase(slReturnPhase >= 0 ? slReturnPhase : kPHASE_DRAW_OUT);
}

void seqCreateCard::tickCheckError() {
  // Shows the error once and then does nothing more: no phase change follows, so the sequence
  // stays on this screen.
  if (slStep != 0) return;
  slStep = 1;
  showIssueError(kCheckErrorCode);
}

void seqCreateCard::tickStockEmpty() {
  // A return phase selects the notice that view gives up or a refilled stock ends by itself.
  // Without one, only start closes it, and the play goes on without a card.
  const bool withReturn = slReturnPhase >= 0;
  if (slStep == 0) {
    slStep = 1;
    openDialog(withReturn ? rscDialogMessagesUTF8::cardmsg_empty0 : rscDialogMessagesUTF8::cardmsg_empty1);
    seqcommon::setLamps(withReturn ? seqcommon::kLAMP_VIEW : seqcommon::kLAMP_START);
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    return;
  }
  if (slStep == 1) {
    const uint32_t trg = pressed();
    if (!withReturn) {
      if ((trg & cUi::kBTN_START) == 0) return;
    } else if ((trg & cUi::kBTN_VIEW) != 0) {
      // Giving up clears the return phase, which the last step reads once the dialog has closed.
      // View is tested before the stock, so it wins if both happen in one frame.
      slReturnPhase = -1;
    } else if (stockEmpty()) {
      return;
    }
    closeDialog();
    slStep = 2;
    return;
  }
  if (!isDialogClosed()) return;
  seqcommon::lampsOff();
  if (slReturnPhase < 0) {
    endWithoutCard();
    return;
  }
  // Resumes the phase that found the stock empty: the start or the offer.
  setPhase(slReturnPhase);
}
