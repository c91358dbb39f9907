// seqStoryContinue: preview or advice, the three-way choice, the coin wait and the closing-time
// notice after a story race.
#include "game/story/SeqStoryContinue.h"

#include <cstring>

#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/RivalSceneHelper.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/RivalDB.h"
#include "game/race_screens/VostContinueDialog.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/story/StoryProgress.h"
#include "game/util/BookKeeping.h"
#include "game/renderer/Renderer.h"
#include "game/util/Credit.h"
#include "game/util/Primitive.h"
#include "game/util/System.h"

namespace {

// The choices' indices; the selector's items point into these.
long s_choices[3] = {0, 1, 2};
// The index of "end" in both result tables of resultOf. It is the choice that asks for no coins
// and the one taken when the countdown runs out.
constexpr int32_t kThirdChoice = 2;
constexpr int32_t kCoinCounter = 1;
constexpr int32_t kCoinPattern = 4;
constexpr int32_t kGuidePlain = 0x10000;
constexpr int32_t kGuideChoice = 0x1000E;
constexpr uint32_t kChoiceLamps = 0xC080;
constexpr int32_t kDecideWaitMs = 333;
constexpr int32_t kPaidWaitMs = 500;
constexpr int32_t kBgmVolumeByte = 0;

cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }
cVostGuide* guide() { return vost() != nullptr ? vost()->getGuide() : nullptr; }
cVostMessageDialog* dialog() { return vost() != nullptr ? vost()->getMessageDialog() : nullptr; }
cCredit* credit() { return cSystem::_pInstance != nullptr ? cSystem::_pInstance->pCredit : nullptr; }
cGameSession* session() { return cGameSession::_pInstance; }
uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}
// The guide opens its points band on 0: it shows the player's points (none for a guest) from
// the start.
void startGuide(int32_t pattern) {
  cVostGuide* g = guide();
  if (g == nullptr) return;
  g->startGuide(0, pattern);
  const cGameSession* s = session();
  g->setPoint(s != nullptr && s->pPlayer != nullptr ? s->pPlayer->playerData.drvPoint : 0);
}
void systemWait() {
  if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
}
// Starts the countdown over from 10 seconds with the warning at 6. Besides the start of the
// sequence, the choice and the payment each call it again, so time spent on an earlier screen is
// not charged to the next one.
void restartCountdown() {
  if (cVostTopBar* b = topBar()) {
    b->startTimer(seqStoryContinue::kCountdownSeconds, seqStoryContinue::kWarningSeconds);
    b->setTopBar_DispTimeLeft();
    b->setHeadLineString(0);
    b->setHeadLineColorNone();
  }
}
// A missing top bar counts as expired. The choice and the payment then settle on "end" at once
// instead of waiting for a countdown that nobody runs.
bool countdownExpired() {
  const cVostTopBar* b = topBar();
  return b == nullptr || b->isExpired();
}
bool warningRings() {
  cVostTopBar* b = topBar();
  return b != nullptr && b->isSoundRinging();
}
// Decides whether the coin step is skipped: no credit object, free play, or a continue cost of 0
// each make the continue free.
bool isFree() {
  const cCredit* c = credit();
  return c == nullptr || c->isFreePlay() || c->getCoinCost(false, kCREDIT_MODE_CONTINUE) == 0;
}
void setCreditMode(int32_t mode) {
  if (cCredit* c = credit()) c->nCreditMode = mode;
}
// Without a configuration the continue is allowed; only a loaded one can forbid it.
bool continueAllowed() {
  const cConfig* config = cSystem::getConfig();
  return config == nullptr || config->bUseContinue;
}
// The hook wins over the system clock. The fallback of 31 lies above kClosingMinutes (20), so
// without a system the closing time is never taken as near.
int32_t minutesTillClose() {
  if (seqStoryContinue::_pMinutesTillCloseTime != nullptr) return seqStoryContinue::_pMinutesTillCloseTime();
  return cSystem::_pInstance != nullptr ? cSystem::_pInstance->getMinutesTillCloseTime() : 31;
}
int32_t bgmVolume() {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[kBgmVolumeByte] : 0;
}
void startEntryPack() {
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ENTRY);
  if (cVostPack* pack = cVostPackManager::getCurrent()) pack->initialize();
}

}  // namespace

// The order of the items must match the columns of resultOf: 0 is rematch or next rival, 1 leaves
// for another course, 2 ends. Only the first label depends on the race's outcome.
Continue3Selector::Continue3Selector(bool afterLoss) {
  addItem(afterLoss ? "再戦" : "次ライバル", &s_choices[0], true);
  addItem("遠征", &s_choices[1], true);
  addItem("終了", &s_choices[2], true);
}

// After a normal onExit these pointers are already null and the deletes do nothing; they matter
// when the sequence is destroyed without it.
seqStoryContinue::~seqStoryContinue() {
  delete pChoiceDialog;
  delete pCoinDialog;
  delete pPreview;
  delete pAdvice;
}

void seqStoryContinue::makeName() {
  setName("StoryContinue");
}

// Every mode other than kQUERY_LOST reads the won table. Choice 1, for example, gives 2 after a
// loss and 5 otherwise, while choice 2 gives 6 in both. An index outside 0 to 2 also means "end".
int32_t seqStoryContinue::resultOf(QUERY_MODE mode, int32_t choice) {
  static constexpr int32_t kLost[3] = {kRESULT_REMATCH, kRESULT_LEAVE, kRESULT_END};
  static constexpr int32_t kWon[3] = {kRESULT_NEXT_RIVAL, kRESULT_OTHER_COURSE, kRESULT_END};
  if (choice < 0 || choice > 2) return kRESULT_END;
  return mode == kQUERY_LOST ? kLost[choice] : kWon[choice];
}

// tickNextRival picks between the same two lengths itself, since there a completed round also
// rules out the boss length. A change to the rule has to be made in both places.
int32_t seqStoryContinue::previewMs(uint32_t kindFlags) {
  return (kindFlags & story::kKIND_STAGE_BOSS) != 0 ? kBossPreviewMs : kPreviewMs;
}

void seqStoryContinue::onCreate(void*) {
  // Only a loss is refused here. The other modes still show the next rival first and are ended by
  // tickNextRival.
  if (!continueAllowed() && eMode == kQUERY_LOST) {
    slResult = kRESULT_REFUSED;
    setPhase(kPHASE_KILL);
    return;
  }
  // Read once and kept, so all later phases act on the same answer even if the limit is crossed
  // meanwhile. The limit is inclusive: 20 minutes left counts as soon, 21 does not.
  bClosingSoon = minutesTillClose() <= kClosingMinutes;
  if (eMode == kQUERY_CONQUERED || eMode == kQUERY_ROUND_COMPLETE) {
    startEntryPack();
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:RESULT01", bgmVolume());
  }
  // A loss near closing time skips advice and choice. The deadline is set before the phase change
  // because tickClosing only reads it.
  if (eMode == kQUERY_LOST && bClosingSoon) {
    slDeadline = seqcommon::deadlineIn(kNoticeMs);
    setPhase(kPHASE_CLOSING);
    return;
  }
  if (!isFree()) pCoinDialog = new cVostCoinDialog();
  restartCountdown();
  slCoinsSeen = 0;
  if (cVostManager* m = vost()) m->createMessageDialog();
  if (cVostMessageDialog* d = dialog()) d->startGrayout();
  systemWait();
  // A loss leads to the advice; the three other modes lead to the preview.
  setPhase(eMode == kQUERY_LOST ? kPHASE_ADVICE : kPHASE_NEXT_RIVAL);
}

void seqStoryContinue::onTick(void*) {
  // Kept for onDraw, which passes this tick's time on to the credit display.
  ulTickTime = static_cast<uint32_t>(seqcommon::now());
  switch (slPhase) {
    case kPHASE_KILL: kill(); break;
    case kPHASE_CLOSING: tickClosing(); break;
    case kPHASE_NEXT_RIVAL: tickNextRival(); break;
    case kPHASE_ADVICE: tickAdvice(); break;
    case kPHASE_CHOICE: tickChoice(); break;
    case kPHASE_PAYMENT: tickPayment(); break;
    // The pause between the decision and the payment screen. slPhaseAfterWait has to be set before
    // this phase is entered.
    case kPHASE_WAIT_PAYMENT:
      if (seqcommon::isTimeReached(slDeadline)) setPhase(slPhaseAfterWait);
      break;
    case kPHASE_WAIT_END:
      if (!seqcommon::isTimeReached(slDeadline)) break;
      // The prepared result becomes the sequence's result only here, because a payment that runs
      // out of time may still replace it with "end".
      slResult = slPrepared;
      kill();
      break;
    default: break;
  }
}

// The first tick opens the notice and returns, so its end is tested from the second tick on. At
// the deadline the dialog is told to close, and the sequence ends once the dialog reports that it
// has done so.
void seqStoryContinue::tickClosing() {
  cVostMessageDialog* d = dialog();
  if (slStep == 0) {
    slStep = 1;
    delete pPreview;
    pPreview = nullptr;
    if (cVostManager* m = vost()) m->createMessageDialog();
    d = dialog();
    if (d != nullptr) {
      d->set(rscDialogMessagesUTF8::closing_continue);
      d->start();
    }
    return;
  }
  // A missing dialog counts as finished; otherwise this phase could never be left.
  if (d == nullptr || d->isEnd()) {
    slResult = eMode == kQUERY_LOST ? kRESULT_CLOSING : kRESULT_END;
    kill();
    return;
  }
  // bClosing keeps end() from being called again on each tick while the dialog is closing.
  if (seqcommon::isTimeReached(slDeadline) && !d->bClosing) d->end();
}

// The first tick picks the rival, builds the preview and sets the deadline; later ticks wait for
// it and then branch to the end, the closing notice or the choice.
void seqStoryContinue::tickNextRival() {
  if (slStep == 0) {
    slStep = 1;
    cGameSession* s = session();
    const cRivalData* next = nullptr;
    // A completed round starts over with the first rival, and the session's rival key is moved
    // there too. In the other modes the battle status is asked for the follower of the last stage
    // (-1 when no helper knows it), and the key stays as it is.
    if (eMode == kQUERY_ROUND_COMPLETE) {
      next = story::rivalByName(story::kFirstRivalKey);
      if (next != nullptr && s != nullptr) s->rivalKey() = static_cast<int32_t>(next->ulRivalID);
    } else if (cRivalBattleStatus* st = story::battleStatus()) {
      const int32_t last = s != nullptr && s->pRivalSceneHelper != nullptr ? s->pRivalSceneHelper->getLastStage() : -1;
      next = st->getNextRival(last);
    }
    const bool boss = eMode != kQUERY_ROUND_COMPLETE && next != nullptr && (next->ulFlags & story::kKIND_STAGE_BOSS) != 0;
    if (next != nullptr) {
      delete pPreview;
      pPreview = new cVostContinue_NextRival();
      pPreview->initialize(next->getCourseIndex(), static_cast<long>(next->ulVostIndex), boss);
    }
    int32_t ms = boss ? kBossPreviewMs : kPreviewMs;
    // When no choice will follow, the preview stays 3000 ms longer: a boss takes 2416 + 3000 =
    // 5416 ms, another rival 1416 + 3000 = 4416 ms.
    if (bClosingSoon || !continueAllowed()) ms += kNoticeMs;
    slDeadline = seqcommon::deadlineIn(ms);
    seqcommon::playSong(seqcommon::kSONG_SECOND, boss ? "SE:NEXT_RIVAL_STAGEBOSS" : "SE:NEXT_RIVAL_STANDARD", bgmVolume());
    return;
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  // Tested before the closing time, so when both apply the sequence ends without the notice. The
  // result is set first because the kill phase leaves it untouched.
  if (!continueAllowed()) {
    slResult = kRESULT_END;
    setPhase(kPHASE_KILL);
  } else if (bClosingSoon) {
    slDeadline = seqcommon::deadlineIn(kNoticeMs);
    slResult = kRESULT_END;
    setPhase(kPHASE_CLOSING);
  } else {
    offerChoice(false);
  }
}

// Advice appears only while the round count is 0 and only for a rival that isRivalFound knows (0
// or more). In every other case pAdvice stays null.
void seqStoryContinue::tickAdvice() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kAdviceMs);
    if (story::clampRounds() == 0) {
      cGameSession* s = session();
      const int32_t last = s != nullptr && s->pRivalSceneHelper != nullptr ? s->pRivalSceneHelper->getLastStage() : -1;
      const cRivalData* rival = last != -1 ? story::rivalOfKey(last) : nullptr;
      const long kind = rival != nullptr ? cVostContinue_Advice::isRivalFound(rival->szRivalName) : -1;
      if (kind >= 0) {
        pAdvice = new cVostContinue_Advice();
        const cRace* r = s != nullptr ? s->pRace : nullptr;
        pAdvice->startDisp(kind, r != nullptr ? &r->logger : nullptr);
      }
    }
  }
  // With advice on the screen the choice waits 2000 ms; without it the choice is offered within
  // the same first tick.
  if (pAdvice != nullptr && !seqcommon::isTimeReached(slDeadline)) return;
  offerChoice(true);
}

// The only way into kPHASE_CHOICE. It creates the selector and the dialog that tickChoice uses
// without a null check, so they must exist before the phase is set.
void seqStoryContinue::offerChoice(bool afterLoss) {
  restartCountdown();
  // The selector is static, so one left from an earlier offer is freed before it is replaced.
  delete s_pSelector;
  s_pSelector = new Continue3Selector(afterLoss);
  s_pSelector->setCursor(0);
  if (pChoiceDialog == nullptr) pChoiceDialog = new cVost3SelectContinueDialog();
  pChoiceDialog->initialize(afterLoss ? cVost3SelectContinueDialog::kSTORY_LOSE : cVost3SelectContinueDialog::kSTORY_WIN);
  pChoiceDialog->startDialog();
  // Selector and dialog each hold a cursor of their own. Whatever moves one has to move the other,
  // or the highlighted choice and the decided one would differ.
  pChoiceDialog->setCursor(0);
  setPhase(kPHASE_CHOICE);
}

// Only ends the display; the object itself lives on until onExit.
void seqStoryContinue::closeAdvice() {
  if (pAdvice != nullptr) pAdvice->endDisp();
}

void seqStoryContinue::tickChoice() {
  if (slStep == 0) {
    slStep = 1;
    startGuide(kGuideChoice);
    seqcommon::setLamps(kChoiceLamps);
    // The choice takes the buttons from this frame on.
    logFlowStep("input");
  }
  Continue3Selector& sel = *s_pSelector;
  const uint32_t trg = pressed();
  const int32_t before = sel.getCursor();
  if ((trg & cUi::kBTN_STEP_LEFT) != 0) sel.move(-1, false);
  if ((trg & cUi::kBTN_STEP_RIGHT) != 0) sel.move(1, false);
  // Comparing positions rather than buttons keeps the cue silent when a press leaves the cursor
  // where it was.
  if (sel.getCursor() != before) {
    seqcommon::playCue("cursol_move");
    pChoiceDialog->setCursor(sel.getCursor());
  }
  const bool decided = (trg & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0;
  if (!decided && !countdownExpired()) {
    if (warningRings()) seqcommon::playCue("time_aleat_light");
    return;
  }
  // Time ran out without a decision: the cursor is moved to "end" whatever was highlighted, and
  // from here on it is handled like a pressed choice.
  if (!decided) {
    sel.setCursor(kThirdChoice);
    pChoiceDialog->setCursor(kThirdChoice);
  }
  seqcommon::playCue("kettei_norm");
  pChoiceDialog->decideDialog();
  startGuide(kGuidePlain);
  const int32_t choice = sel.getCursor();
  slPrepared = resultOf(eMode, choice);
  // With a price, choices 0 and 1 both go on to the payment, and bTaken is decided there. "End"
  // costs nothing and goes straight to the final wait.
  if (!isFree()) {
    if (choice == kThirdChoice) {
      bTaken = false;
      systemWait();
      closeAdvice();
      slDeadline = seqcommon::deadlineIn(kDecideWaitMs);
      setPhase(kPHASE_WAIT_END);
    } else {
      delete pPreview;
      pPreview = nullptr;
      closeAdvice();
      slDeadline = seqcommon::deadlineIn(kDecideWaitMs);
      slPhaseAfterWait = kPHASE_PAYMENT;
      setPhase(kPHASE_WAIT_PAYMENT);
    }
    return;
  }
  // A free continue counts as taken at once; onExit books it from this flag.
  bTaken = choice != kThirdChoice;
  systemWait();
  closeAdvice();
  slDeadline = seqcommon::deadlineIn(kDecideWaitMs);
  setPhase(kPHASE_WAIT_END);
}

// Writes the price to the dialog's value and to the effect's counter together, so the two agree; a
// negative cost is shown as 0.
void seqStoryContinue::showCoinsNeeded() {
  const cCredit* c = credit();
  int32_t n = c != nullptr ? c->getCoinCost(true, kCREDIT_MODE_CONTINUE) : 0;
  if (n < 0) n = 0;
  if (pCoinDialog != nullptr) {
    pCoinDialog->slValue = n;
    if (cVostEffect* e = pCoinDialog->getEffect()) e->setCounterDraw2(kCoinCounter, n);
  }
}

// The first tick sets up the coin screen; after that each tick checks the countdown, then the
// credits. There are two ways out, expired or paid, and both set the credit mode back to none and
// go through kPHASE_WAIT_END.
void seqStoryContinue::tickPayment() {
  cCredit* c = credit();
  if (slStep == 0) {
    slStep = 1;
    delete pPreview;
    pPreview = nullptr;
    setCreditMode(kCREDIT_MODE_CONTINUE);
    if (pCoinDialog == nullptr) pCoinDialog = new cVostCoinDialog();
    cVostEffect* e = pCoinDialog->initialize();
    pCoinDialog->slKind = kCoinPattern;
    showCoinsNeeded();
    if (e != nullptr) {
      e->setPatternListDraw2(0, 0, kCoinPattern, true);
      e->bPinned = true;
      // The dialog is made hidden and still: shown, it also runs its opening and counter.
      e->bVisible = true;
      e->bUpdating = true;
    }
    if (cVostGuide* g = guide()) g->stopGuide();
    seqcommon::lampsOff();
    restartCountdown();
    if (pChoiceDialog != nullptr) {
      if (cVostMessageDialog* d = dialog()) d->endGrayout(500);
      pChoiceDialog->endDialog();
    }
  }
  // Tested before the credits, so once the time is up the result is "end", replacing the choice
  // prepared in tickChoice.
  if (countdownExpired()) {
    setCreditMode(kCREDIT_MODE_NONE);
    slPrepared = kRESULT_END;
    bTaken = false;
    systemWait();
    slDeadline = seqcommon::deadlineIn(kPaidWaitMs);
    setPhase(kPHASE_WAIT_END);
    return;
  }
  // Without a credit object there is nothing to wait for, and the step passes as paid.
  if (c != nullptr && !c->isEnough()) {
    // A rise in the coin count gives the player a full countdown again. slCoinsSeen starts at 0,
    // so coins already present on the first check count as a rise too.
    if (c->getCoins() > slCoinsSeen) restartCountdown();
    slCoinsSeen = c->getCoins();
    showCoinsNeeded();
    cVostTopBar* b = topBar();
    // Start or view hurries the countdown along, but only from 7 down: at 8 a press changes
    // nothing.
    if (b != nullptr && b->getCount() <= 7 && (pressed() & (cUi::kBTN_START | cUi::kBTN_VIEW)) != 0) b->decTimer();
    if (warningRings()) seqcommon::playCue("time_aleat_light");
    return;
  }
  setCreditMode(kCREDIT_MODE_NONE);
  // Only choices 0 and 1 come here, and resultOf never gives "end" for them, so a paid continue is
  // booked in onExit.
  bTaken = slPrepared != kRESULT_END;
  if (pCoinDialog != nullptr) {
    pCoinDialog->slValue = 0;
    if (cVostEffect* e = pCoinDialog->getEffect()) {
      e->setCounterDraw2(kCoinCounter, 0);
      e->swapMomlist(0, 0, 1, 1);
    }
  }
  systemWait();
  slDeadline = seqcommon::deadlineIn(kPaidWaitMs);
  setPhase(kPHASE_WAIT_END);
}

void seqStoryContinue::drawSnapshot(_sSceneManager* manager, _sSerial::_sTexture* texture, int32_t width, int32_t height) {
  // The primitive calls below are static and work on the shared instance, so nothing is drawn
  // until it exists.
  if (manager == nullptr || texture == nullptr || cPrimitive::pInstance == nullptr) return;
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::setSortGroup(kSnapshotSortGroup);
  cPrimitive::setTexture(texture);
  // The strip's corners as setRectanglePT lays them, the texture turned over: drawn from its
  // first row down, the frame's copy stood upside down (the race's picture, and in the
  // window's margin the network icon's names turned over above the icon).
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  cPrimitive::setVertex(0.0f, 0.0f, kSnapshotDepth, 0.0f, 1.0f);
  cPrimitive::setVertex(w, 0.0f, kSnapshotDepth, 1.0f, 1.0f);
  cPrimitive::setVertex(0.0f, h, kSnapshotDepth, 0.0f, 0.0f);
  cPrimitive::setVertex(w, h, kSnapshotDepth, 1.0f, 0.0f);
  cPrimitive::end(manager);
}

void seqStoryContinue::onDraw(void*) {
  // Only these two modes have the race's picture behind them; the other two run the entry pack
  // started in onCreate.
  if (eMode == kQUERY_LOST || eMode == kQUERY_WON) {
    const cRenderer* renderer = cRenderer::getInstance();
    _sSceneManager* manager = _sSceneManager::get(k2DSceneManager);
    if (renderer != nullptr && manager != nullptr) {
      const _sScreenCoord& v = manager->viewportRef();
      drawSnapshot(manager, renderer->getSnapshotTexture(), v.slWidth, v.slHeight);
    }
  }
  if (slPhase == kPHASE_PAYMENT) {
    if (cCredit* c = credit()) c->displayCreditInfo(ulTickTime, true);
  }
  // The top bar's timer is updated here, in the draw step, while the tick handlers only read it
  // through countdownExpired and warningRings.
  if (cVostTopBar* b = topBar()) b->updateTimer();
}

void seqStoryContinue::onExit(void*) {
  if (cVostMessageDialog* d = dialog()) d->endGrayout(0);
  seqcommon::lampsOff();
  if (cVostGuide* g = guide()) g->stopGuide();
  // Set only for a continue that was free or paid. The books, the play counter and the shop
  // counter thus change once per continue and not for "end", a timeout or a notice.
  if (bTaken) {
    if (cSystem* sys = cSystem::_pInstance) {
      sys->Backup.getBookKeeping().inGameModeContinue();
      sys->Backup.update();
    }
    if (cGameSession* s = session()) {
      ++s->playCounter();
      s->incShopExecDisparity();
    }
  }
  systemWait();
  // The dialog is ended before it is deleted, and each pointer is cleared so that the destructor
  // finds nothing left to free.
  if (pChoiceDialog != nullptr) pChoiceDialog->endDialog();
  delete pChoiceDialog;
  pChoiceDialog = nullptr;
  delete pCoinDialog;
  pCoinDialog = nullptr;
  delete pPreview;
  pPreview = nullptr;
  delete pAdvice;
  pAdvice = nullptr;
  delete s_pSelector;
  s_pSelector = nullptr;
  // The entry pack is taken down only if it is still the current one; a pack made current since
  // then is left alone. destroy() comes before the reset, after which getCurrent() could no longer
  // be relied on to reach it.
  if ((eMode == kQUERY_CONQUERED || eMode == kQUERY_ROUND_COMPLETE) &&
      cVostPackManager::getCurrent() == cVostPackManager::getCurrent(cVostPackManager::kAP_TYPE_ENTRY)) {
    if (cVostPack* pack = cVostPackManager::getCurrent()) pack->destroy();
    cVostPackManager::resetCurrent();
  }
}
