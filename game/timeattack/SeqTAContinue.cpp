// seqTAContinue: the continue choice, the event retry and the coin wait after a time attack.
#include "game/timeattack/SeqTAContinue.h"

#include <cstdio>

#include <cstring>

#include "game/app/Application.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostContinueDialog.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/BookKeeping.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace {

// The choices' results, in item order; the selectors' items point into these.
long s_continueResults[3] = {seqTAContinue::kRESULT_RETRY, seqTAContinue::kRESULT_NEW_COURSE, seqTAContinue::kRESULT_END};
// Both result tables need static storage, because the items keep addresses into them and
// tickChoice() reads the result back through that pointer.
long s_retryResults[2] = {seqTAContinue::kRESULT_RETRY, seqTAContinue::kRESULT_END};
// List positions, not results: they must match the order of the addItem() calls below. When the
// countdown runs out, the cursor is put here, so a reordered list would make a timeout choose
// something else.
constexpr int32_t kEndItem = 2;
constexpr int32_t kNoItem = 1;

constexpr uint32_t kEventBit = 8;  // the race flags' event bit in the session's mode word
// Both bits must be set for the refusal in onCreate(): flags 0xB match, while 0x8 or 0x1 alone do
// not.
constexpr uint16_t kOneChance = 0x9;
constexpr int32_t kCoinCounter = 1;
constexpr int32_t kCoinPattern = 4;
constexpr int32_t kGuidePlain = 0x10000;
constexpr int32_t kGuideChoice = 0x1000E;
constexpr int32_t kGuideRetry = 0x1000C;
constexpr int32_t kGuideEventCoins = 0x1000D;
constexpr uint32_t kChoiceLamps = 0xC080;

// The screen manager may be null. The getters below pass that on as a null pointer, so their
// results are tested before use and the sequence still runs to its end without screens.
cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }
cVostGuide* guide() { return vost() != nullptr ? vost()->getGuide() : nullptr; }
cVostMessageDialog* dialog() { return vost() != nullptr ? vost()->getMessageDialog() : nullptr; }
cCredit* credit() { return cSystem::_pInstance != nullptr ? cSystem::_pInstance->pCredit : nullptr; }
cGameSession* session() { return cGameSession::_pInstance; }
cEventInfo* currentEvent() {
  return cEventManager::_pInstance != nullptr ? cEventManager::_pInstance->getCurrentEventInfo() : nullptr;
}
cPlayerData* playerData() {
  cGameSession* s = session();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}
// Without a session or player this gives 0, so an event with a positive entry price is then
// refused for lack of points.
int32_t points() {
  const cPlayerData* p = playerData();
  return p != nullptr ? p->drvPoint : 0;
}
uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}
void lampsBoth(uint32_t first, uint32_t second) {
  cUi::lightPatternMask[0] = first;
  cUi::lightPatternMask[1] = second;
  cUi::restartLightPattern();
}
// The guide opens its points band on 0: it shows the player's points from the start.
void startGuide(int32_t pattern) {
  cVostGuide* g = guide();
  if (g == nullptr) return;
  g->startGuide(0, pattern);
  g->setPoint(points());
}
void systemWait() {
  if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
}
void headlineNone() {
  if (cVostTopBar* b = topBar()) {
    b->setHeadLineString(0);
    b->setHeadLineColorNone();
  }
}
// A missing top bar counts as expired. The choices then end at once instead of waiting for a
// countdown that nobody runs.
bool countdownExpired() {
  const cVostTopBar* b = topBar();
  return b == nullptr || b->isExpired();
}
bool warningRings() {
  cVostTopBar* b = topBar();
  return b != nullptr && b->isSoundRinging();
}
// No credit object counts as free play. A continue cost of 0 also lets the player through without
// the coin wait.
bool freeOrCovered() {
  const cCredit* c = credit();
  return c == nullptr || c->isFreePlay() || c->getCoinCost(false, kCREDIT_MODE_CONTINUE) == 0;
}
void setCreditMode(int32_t mode) {
  if (cCredit* c = credit()) c->nCreditMode = mode;
}
// A new message on the open dialog, its texts put on the screen at once.
void showMessage(cVostMessageDialog& d, const sDialogMsg& msg) {
  // Entry 0 is the title and entries 1 to 5 are the message lines, so both language tables need at
  // least six entries.
  const char* const* t = vostIsChinese() ? msg.chinese : msg.japanese;
  d.setKind(msg.kind);
  d.setTitle(t[0]);
  d.setMessage(t[1], t[2], t[3], t[4], t[5]);
}
// A function set in _pMinutesTillCloseTime takes precedence over the system's value. With neither
// of them the result is 31.
int32_t minutesTillClose() {
  if (seqTAContinue::_pMinutesTillCloseTime != nullptr) return seqTAContinue::_pMinutesTillCloseTime();
  return cSystem::_pInstance != nullptr ? cSystem::_pInstance->getMinutesTillCloseTime() : 31;
}

}  // namespace

// The n-th item must carry the n-th entry of s_continueResults, with the end last, where kEndItem
// expects it.
ContinueModeSelector::ContinueModeSelector() {
  addItem("\x83\x8A\x83\x67\x83\x89\x83\x43", &s_continueResults[0], true);          // retry
  addItem("\x83\x52\x81\x5B\x83\x58\x91\x49\x91\xF0", &s_continueResults[1], true);  // course select
  addItem("\x8F\x49\x97\xB9", &s_continueResults[2], true);                          // end
}

// Yes is item 0 and no is item 1; kNoItem and the left and right handling in tickEventRetry() rely
// on this order.
EventRetrySelector::EventRetrySelector() {
  addItem("\x82\xCD\x82\xA2", &s_retryResults[0], true);          // yes
  addItem("\x82\xA2\x82\xA2\x82\xA6", &s_retryResults[1], true);  // no
}

// onExit() sets both pointers to null after deleting, so nothing is deleted twice here. This
// covers a sequence destroyed without its onExit() having run.
seqTAContinue::~seqTAContinue() {
  delete pCoinDialog;
  delete pChoiceDialog;
}

void seqTAContinue::makeName() {
  setName("TAContinue");
}

bool seqTAContinue::isEventPlay() {
  const cGameSession* s = session();
  return s != nullptr && (s->getModeFlags() & kEventBit) != 0;
}

// The top bar owns the countdown the player sees, and countdownExpired() and warningRings() ask
// that same bar. Called on entry, when a choice or coin wait starts, and again whenever the number
// of coins rises.
void seqTAContinue::restartCountdown() {
  if (cVostTopBar* b = topBar()) {
    b->startTimer(kCountdownSeconds, kWarningSeconds);
    b->setTopBar_DispTimeLeft();
  }
  headlineNone();
  slDeadline = seqcommon::deadlineIn(10);
}

void seqTAContinue::onCreate(void*) {
  const cConfig* config = cSystem::getConfig();
  // Only a configuration that switches continues off skips the choice; a missing configuration
  // leaves them on.
  if (config != nullptr && !config->bUseContinue) {
    setPhase(kPHASE_EXIT);
    return;
  }
  headlineNone();
  if (cVostManager* m = vost()) {
    if (m->getBackGround() != nullptr) m->getBackGround()->setColorBlue();
    if (m->getBackGroundBlend() != nullptr) m->getBackGroundBlend()->setColorBlue();
  }
  // An event retry must pass these checks before anything is offered. The first match decides the
  // message, so a player who is offline and also short of points sees the network error.
  if (isEventPlay()) {
    const cGameSession* s = session();
    const cEventInfo* info = currentEvent();
    // Without an event manager the value is 2, which the test below treats as a closed event.
    const int32_t entriable = cEventManager::_pInstance != nullptr ? cEventManager::_pInstance->checkEventEntriable() : 2;
    if (s != nullptr && (s->ulFlags & cGameSession::kSTATUS_OFFLINE) != 0) {
      pRefusal = &rscDialogMessagesUTF8::event_cnt_networkerr;
    } else if (info != nullptr && (info->usFlags & kOneChance) == kOneChance) {
      pRefusal = &rscDialogMessagesUTF8::event_cnt_one_chance;
    } else if (entriable == 1 || entriable == 2) {
      pRefusal = &rscDialogMessagesUTF8::event_cnt_event_close;
    } else if (info != nullptr && points() < info->slEntryPoints) {
      pRefusal = &rscDialogMessagesUTF8::event_cnt_point_shortage;
    }
    if (pRefusal != nullptr) {
      setPhase(kPHASE_EVENT_REFUSED);
      return;
    }
  }
  // Tested after the event refusals, so a refused event shows its own message even near closing
  // time. The limit itself already counts as closing.
  if (minutesTillClose() <= kClosingMinutes) {
    bClosingSoon = true;
    slDeadline = seqcommon::deadlineIn(3000);
    setPhase(kPHASE_CLOSING);
    return;
  }
  restartCountdown();
  slCoinsSeen = 0;
  setPhase(isEventPlay() ? kPHASE_EVENT_RETRY : kPHASE_CHOICE);
}

// The phase ticks do their setup while slStep is 0 and then raise it to 1. A phase must therefore
// begin with slStep at 0, or its dialog and selector are never made.
void seqTAContinue::onTick(void*) {
  switch (slPhase) {
    case kPHASE_EVENT_REFUSED: tickRefused(); break;
    case kPHASE_CLOSING: tickClosing(); break;
    case kPHASE_EVENT_RETRY: tickEventRetry(); break;
    case kPHASE_EVENT_COINS: tickCoins(true); break;
    case kPHASE_CHOICE: tickChoice(); break;
    case kPHASE_COINS: tickCoins(false); break;
    // Set both slDeadline and slNextPhaseAfterWait before entering this phase; tickChoice() does
    // so on its way to the coin wait.
    case kPHASE_SHORT_WAIT:
      if (seqcommon::isTimeReached(slDeadline)) setPhase(slNextPhaseAfterWait);
      break;
    case kPHASE_EXIT: tickExit(); break;
    default: break;
  }
}

// Opens the refusal dialog on the first tick, asks it to close once 2000 ms have passed, and ends
// the sequence when the dialog reports its end. With no dialog to wait for, it ends on the second
// tick.
void seqTAContinue::tickRefused() {
  cVostMessageDialog* d = dialog();
  if (slStep == 0) {
    slStep = 1;
    if (cVostManager* m = vost()) m->createMessageDialog();
    d = dialog();
    if (d != nullptr && pRefusal != nullptr) {
      d->set(*pRefusal);
      d->start();
    }
    slDeadline = seqcommon::deadlineIn(2000);
    return;
  }
  if (d == nullptr || d->isEnd()) {
    slResult = kRESULT_EVENT_REFUSED;
    kill();
    return;
  }
  // The bClosing test keeps end() from being called again on each tick while the dialog is
  // closing.
  if (seqcommon::isTimeReached(slDeadline) && !d->bClosing) d->end();
}

// Works like tickRefused(), but the 3000 ms deadline was already set in onCreate(), so it must not
// be set again here.
void seqTAContinue::tickClosing() {
  cVostMessageDialog* d = dialog();
  if (slStep == 0) {
    slStep = 1;
    if (cVostManager* m = vost()) m->createMessageDialog();
    d = dialog();
    if (d != nullptr) {
      d->set(rscDialogMessagesUTF8::closing_continue);
      d->start();
    }
    return;
  }
  if (d == nullptr || d->isEnd()) {
    slResult = kRESULT_CLOSING;
    kill();
    return;
  }
  if (seqcommon::isTimeReached(slDeadline) && !d->bClosing) d->end();
}

void seqTAContinue::tickChoice() {
  if (slStep == 0) {
    slStep = 1;
    startGuide(kGuideChoice);
    cUi::lightPatternMask[0] = kChoiceLamps;
    cUi::restartLightPattern();
    restartCountdown();
    // The selector is shared through a static pointer, so one left from an earlier run is deleted
    // before the new one replaces it.
    delete s_pContinueModeSelector;
    s_pContinueModeSelector = new ContinueModeSelector();
    if (pChoiceDialog == nullptr) pChoiceDialog = new cVost3SelectContinueDialog();
    pChoiceDialog->initialize(cVost3SelectContinueDialog::kTIME_ATTACK);
    pChoiceDialog->startDialog();
    pChoiceDialog->setCursor(0);
    if (cVostManager* m = vost()) m->createMessageDialog();
    if (cVostMessageDialog* d = dialog()) d->startGrayout();
    // The choice takes the buttons from this frame on.
    logFlowStep("input");
  }
  ContinueModeSelector& sel = *s_pContinueModeSelector;
  const uint32_t trg = pressed();
  // The position is compared after both moves, so a left and a right in the same tick that cancel
  // out play no cue and leave the dialog alone.
  const int32_t before = sel.getCursor();
  if ((trg & cUi::kBTN_STEP_LEFT) != 0) sel.move(-1, false);
  if ((trg & cUi::kBTN_STEP_RIGHT) != 0) sel.move(1, false);
  if (sel.getCursor() != before) {
    seqcommon::playCue("cursol_move");
    pChoiceDialog->setCursor(sel.getCursor());
  }
  const bool expired = countdownExpired();
  if ((trg & (cUi::kBTN_START | cUi::kBTN_ACCEL)) == 0 && !expired) {
    if (warningRings()) seqcommon::playCue("time_aleat_light");
    return;
  }
  // A button pressed in the very tick the countdown expires still wins: the highlighted item is
  // taken. Only a timeout without a press forces the end item.
  if (expired && (trg & (cUi::kBTN_START | cUi::kBTN_ACCEL)) == 0) {
    sel.setCursor(kEndItem);
    pChoiceDialog->setCursor(kEndItem);
  }
  pChoiceDialog->decideDialog();
  startGuide(kGuidePlain);
  lampsBoth(0, 0);
  // The result is read after the forced move above, so a timeout yields the end result. An empty
  // selection also counts as the end.
  const long* chosen = sel.getCurrentData();
  slPrepared = chosen != nullptr ? static_cast<int32_t>(*chosen) : kRESULT_END;
  seqcommon::playCue("kettei_norm");
  if (slPrepared == kRESULT_END) {
    bPaid = false;
    systemWait();
    slDeadline = seqcommon::deadlineIn(333);
    setPhase(kPHASE_EXIT);
  } else if (freeOrCovered()) {
    // bPaid means the continue is granted, not that coins went in; onExit() uses it to count the
    // play, free ones included.
    bPaid = true;
    setPhase(kPHASE_EXIT);
  } else {
    // The decided dialog stays up for 333 ms before the coin dialog replaces it. slPrepared keeps
    // the choice, retry or new course, through the coin wait.
    slNextPhaseAfterWait = kPHASE_COINS;
    slDeadline = seqcommon::deadlineIn(333);
    setPhase(kPHASE_SHORT_WAIT);
  }
}

// Yes or no for another try at the event. Each successful move changes both the highlighted answer
// and the message, so the dialog must be updated along with the selector.
void seqTAContinue::tickEventRetry() {
  cVostMessageDialog* d = dialog();
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(10);
    delete s_pEventRetrySelector;
    s_pEventRetrySelector = new EventRetrySelector();
    if (cVostManager* m = vost()) m->createMessageDialog();
    d = dialog();
    if (d != nullptr) {
      d->set(rscDialogMessagesUTF8::eventContinueYes);
      d->start();
      d->setYes();
    }
    startGuide(kGuideRetry);
    if (cVostGuide* g = guide()) g->setPoint(points());
    cUi::lightPatternMask[0] = kChoiceLamps;
    cUi::restartLightPattern();
  }
  EventRetrySelector& sel = *s_pEventRetrySelector;
  const uint32_t trg = pressed();
  if ((trg & cUi::kBTN_STEP_LEFT) != 0 && sel.move(-1, false)) {
    if (d != nullptr) {
      d->setYes();
      showMessage(*d, rscDialogMessagesUTF8::eventContinueYes);
    }
    seqcommon::playCue("cursol_move");
  }
  if ((trg & cUi::kBTN_STEP_RIGHT) != 0 && sel.move(1, false)) {
    if (d != nullptr) {
      d->setNo();
      showMessage(*d, rscDialogMessagesUTF8::continueNo);
    }
    seqcommon::playCue("cursol_move");
  }
  const bool decided = (trg & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0;
  // Expiry is only looked at when nothing was pressed, so a decision in the last tick stands.
  const bool expired = !decided && countdownExpired();
  if (!decided && !expired) {
    if (warningRings()) seqcommon::playCue("time_aleat_light");
    return;
  }
  startGuide(kGuidePlain);
  lampsBoth(0, 0);
  if (expired) {
    if (d != nullptr) d->setNo();
    sel.setCursor(kNoItem);
    seqcommon::playCue("cancel");
  } else {
    seqcommon::playCue("kettei_norm");
  }
  if (d != nullptr) d->end();
  // Covers both a chosen no and a timeout, which moved the cursor here. bPaid is not set, so
  // onExit() counts no continue.
  if (sel.getCursor() == kNoItem) {
    slPrepared = kRESULT_END;
    systemWait();
    setPhase(kPHASE_EXIT);
  } else if (!freeOrCovered()) {
    // The countdown is started here because tickCoins() restarts it on entry only for the ordinary
    // continue.
    setCreditMode(kCREDIT_MODE_CONTINUE);
    restartCountdown();
    setPhase(kPHASE_EVENT_COINS);
  } else {
    setCreditMode(kCREDIT_MODE_NONE);
    bPaid = true;
    slPrepared = kRESULT_RETRY;
    setPhase(kPHASE_EXIT);
  }
}

// The cost is asked for the credit mode in force, so the mode must be set before this call. A
// negative cost or a missing credit object shows as 0.
void seqTAContinue::showCoinsNeeded() {
  const cCredit* c = credit();
  int32_t n = c != nullptr ? c->getCoinCost(true, c->nCreditMode) : 0;
  if (n < 0) n = 0;
  if (pCoinDialog != nullptr) {
    pCoinDialog->slValue = n;
    if (cVostEffect* e = pCoinDialog->getEffect()) e->setCounterDraw2(kCoinCounter, n);
  }
}

// Shared by both coin waits. It ends in one of two ways: the countdown expires and the result
// becomes the end, or the credit suffices and the continue is granted. Without a credit object it
// does not wait for coins.
void seqTAContinue::tickCoins(bool event) {
  cCredit* c = credit();
  if (slStep == 0) {
    slStep = 1;
    setCreditMode(kCREDIT_MODE_CONTINUE);
    if (pCoinDialog == nullptr) pCoinDialog = new cVostCoinDialog();
    cVostEffect* e = pCoinDialog->initialize();
    pCoinDialog->slKind = kCoinPattern;
    showCoinsNeeded();
    if (e != nullptr) {
      e->setPatternListDraw2(0, 0, kCoinPattern, true);
      e->swapMomlist(0, 0, 0, 1);
      // The dialog is made hidden: the wait shows it, or the player would wait for coins
      // before a screen that asks for none.
      e->bVisible = true;
      e->bUpdating = true;
    }
    if (event) {
      startGuide(kGuideEventCoins);
      if (cVostGuide* g = guide()) g->setPoint(points());
    } else {
      restartCountdown();
      slCoinsSeen = 0;
      if (cVostGuide* g = guide()) g->stopGuide();
    }
    lampsBoth(0, 0);
    if (pChoiceDialog != nullptr) {
      if (cVostMessageDialog* d = dialog()) d->endGrayout(event ? 500 : 0);
      if (pChoiceDialog->pEffect != nullptr) {
        pChoiceDialog->pEffect->bVisible = false;
        pChoiceDialog->pEffect->bUpdating = false;
      }
    }
  }
  if (event) ulCreditTime = static_cast<uint32_t>(seqcommon::now());
  // Expiry is tested before the credit, so a coin that arrives in the tick the countdown has
  // already expired no longer buys the continue.
  if (countdownExpired()) {
    seqcommon::playCue("cancel");
    slPrepared = kRESULT_END;
    setCreditMode(kCREDIT_MODE_NONE);
    if (event) {
      showCoinsNeeded();
      if (pCoinDialog != nullptr && pCoinDialog->getEffect() != nullptr) pCoinDialog->getEffect()->swapMomlist(0, 0, 1, 1);
    } else {
      bPaid = false;
      systemWait();
      slDeadline = seqcommon::deadlineIn(500);
    }
    setPhase(kPHASE_EXIT);
    return;
  }
  if (c != nullptr && !c->isEnough()) {
    // Only a rise restarts the countdown: going from 1 coin seen to 2 gives the full time again,
    // while a steady 2 lets it run down.
    if (c->getCoins() > slCoinsSeen) {
      restartCountdown();
      slCoinsSeen = c->getCoins();
    }
    showCoinsNeeded();
    cVostTopBar* b = topBar();
    // Start or view hurries the countdown, but only in its last part: at 8 a press does nothing,
    // at 7 it takes effect.
    if (b != nullptr && b->getCount() <= 7 && (pressed() & (cUi::kBTN_START | cUi::kBTN_VIEW)) != 0) b->decTimer();
    // Each second the wait shows goes to the flow log ("count <seconds> TAContinue"), so that a
    // play follows the count-down by the game's time.
    if (b != nullptr && b->getCount() != slLoggedCount && flowLogOn()) {
      // Remembering the logged value gives one line per change of the count, however many ticks it
      // lasts.
      slLoggedCount = b->getCount();
      char line[32];
      std::snprintf(line, sizeof line, "count %d", static_cast<int>(slLoggedCount));
      logFlowStep(line);
    }
    if (warningRings()) seqcommon::playCue("time_aleat_light");
    return;
  }
  if (pCoinDialog != nullptr) {
    pCoinDialog->slValue = 0;
    if (cVostEffect* e = pCoinDialog->getEffect()) {
      e->setCounterDraw2(kCoinCounter, 0);
      e->swapMomlist(0, 0, 1, 1);
    }
  }
  systemWait();
  setCreditMode(kCREDIT_MODE_NONE);
  bPaid = true;
  // An ordinary continue already has its result from tickChoice(); the event path stores none
  // before its coin wait, so it is set here.
  if (event) slPrepared = kRESULT_RETRY;
  setPhase(kPHASE_EXIT);
}

// The event's entry points are taken here, after the coins are settled, so a coin wait that timed
// out costs no points. The slStep guard makes sure they are taken once, not on each tick until the
// deadline.
void seqTAContinue::tickExit() {
  if (slStep == 0) {
    slStep = 1;
    const cEventInfo* info = currentEvent();
    if (slPrepared != kRESULT_END && isEventPlay()) {
      const int32_t fee = info != nullptr ? info->slEntryPoints : 0;
      if (cPlayerData* p = playerData()) {
        // Computed in 64 bits so the subtraction cannot overflow, then clamped: 300 points less a
        // fee of 500 gives -200, stored as 0.
        int64_t left = static_cast<int64_t>(p->drvPoint) - fee;
        left = left < 0 ? 0 : (left > kMaxPoints ? kMaxPoints : left);
        p->drvPoint = static_cast<int32_t>(left);
      }
      if (fee > 0) {
        if (cVostGuide* g = guide()) {
          // The points are already reduced, so the guide gets the new total before it is told the
          // fee.
          g->setPoint(points());
          g->payPointAtModeSelect(fee);
        }
        seqcommon::playCue("time_extend_counter");
      }
      // A paid event retry holds for 1000 ms, every other exit for 500 ms.
      slDeadline = seqcommon::deadlineIn(1000);
    } else {
      slDeadline = seqcommon::deadlineIn(500);
    }
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  slResult = slPrepared;
  kill();
}

void seqTAContinue::onExit(void*) {
  // Bookkeeping, the play counter and the shop count change only for a granted continue; an end, a
  // refusal or a timeout leaves them alone.
  if (bPaid) {
    if (cSystem* sys = cSystem::_pInstance) {
      sys->Backup.getBookKeeping().inGameModeContinue();
      sys->Backup.update();
    }
    if (cGameSession* s = session()) {
      ++s->playCounter();
      s->incShopExecDisparity();
    }
  }
  startGuide(kGuidePlain);
  systemWait();
  // Runs however the sequence ended, so each object may or may not exist. The pointers are cleared
  // so that neither the destructor nor a later run meets a deleted object.
  if (pChoiceDialog != nullptr) {
    if (cVostMessageDialog* d = dialog()) d->endGrayout(0);
    pChoiceDialog->endDialog();
    delete pChoiceDialog;
    pChoiceDialog = nullptr;
  }
  delete pCoinDialog;
  pCoinDialog = nullptr;
  delete s_pContinueModeSelector;
  s_pContinueModeSelector = nullptr;
  delete s_pEventRetrySelector;
  s_pEventRetrySelector = nullptr;
}

void seqTAContinue::onDraw(void*) {
  if (slPhase == kPHASE_EVENT_COINS || slPhase == kPHASE_COINS) {
    if (cCredit* c = credit()) c->displayCreditInfo(ulCreditTime, true);
  }
  if (cVostTopBar* b = topBar()) b->updateTimer();
}
