// seqBattleContinue: the continue steps both battle modes share.
#include "game/battle/SeqBattleContinue.h"

#include <cstdio>

#include "game/app/Actor.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/battle/ContinueYNSelector.h"
#include "game/battle/SeqBattleResult.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostMsg.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/util/BookKeeping.h"
#include "game/util/Config.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace {

// Guide patterns handed to startGuide. The plain one replaces the question's guide as soon as the
// question is answered.
constexpr int32_t kGuidePlain = 0x10000;
constexpr int32_t kGuideQuestion = 0x1000E;
constexpr int32_t kGuideEventQuestion = 0x1000C;
constexpr int32_t kGuideEventCredit = 0x1000D;
// Lamp mask lit while the yes/no question is open; it goes out with the answer.
constexpr uint32_t kQuestionLamps = 0xC080;
constexpr int32_t kCoinCounter = 1;
constexpr int32_t kCoinPattern = 4;
constexpr int32_t kLimitBranch = 5;
constexpr char kLimitEffect[] = "RSL_010_result_m_R8";
// The two number formats of writeLimitTexts: the total uses kTotalText until the count starts and
// kCountText from then on, while the bonus uses kCountText throughout.
constexpr char kCountText[] = "%ld$c[00000000]0$c";
constexpr char kTotalText[] = "$t[0:1024]0123456789$t[0:0]%ld$c[00000000]0$c";
constexpr sMsgOne kThreeWins = {"３連勝ボーナス ", "3连胜奖励 "};
constexpr sMsgOne kFiveWins = {"５連勝ボーナス ", "5连胜奖励 "};

cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }
cVostGuide* guide() { return vost() != nullptr ? vost()->getGuide() : nullptr; }
cVostMessageDialog* dialog() { return vost() != nullptr ? vost()->getMessageDialog() : nullptr; }
cCredit* credit() { return cSystem::_pInstance != nullptr ? cSystem::_pInstance->pCredit : nullptr; }
cPlayerData* playerData() {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}
// Reads 0 when there is no session or player, so the screens still have a number to show.
int32_t points() {
  const cPlayerData* p = playerData();
  return p != nullptr ? p->drvPoint : 0;
}
uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}
void startGuide(int32_t pattern) {
  if (cVostGuide* g = guide()) g->startGuide(0, pattern);
}
void systemWait() {
  if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
}
// A missing top bar counts as an expired countdown. Without it no timer could run out, and the
// question and the credit wait could stay open; this way both end as a "no".
bool countdownExpired() {
  const cVostTopBar* b = topBar();
  return b == nullptr || b->isExpired();
}
bool warningRings() {
  cVostTopBar* b = topBar();
  return b != nullptr && b->isSoundRinging();
}
void setCreditMode(int32_t mode) {
  if (cCredit* c = credit()) c->nCreditMode = mode;
}
// The shared message dialog opened with the message; the dialog, or null.
cVostMessageDialog* openDialog(const sDialogMsg& msg) {
  menucommon::openDialog(msg);
  return menucommon::dialog();
}
// Changes the texts of a dialog that is already open, without opening it again. Entry 0 of the
// language's table is the title, entries 1 to 5 are the message lines.
void showMessage(cVostMessageDialog& d, const sDialogMsg& msg) {
  const char* const* t = vostIsChinese() ? msg.chinese : msg.japanese;
  d.setKind(msg.kind);
  d.setTitle(t[0]);
  d.setMessage(t[1], t[2], t[3], t[4], t[5]);
}

}  // namespace

// The phase numbers come from the variant, so the shared steps can jump to its close-time, credit
// and exit phases without knowing its numbering.
seqBattleContinue::seqBattleContinue(long kind, bool winLimit, bool network, const sPhases& phases)
    : slKind(kind), bWinLimit(winLimit), bNet(network), phase_(phases) {}

seqBattleContinue::~seqBattleContinue() {
  // A job still queued or running must not outlive its descriptor.
  seqcommon::stopJob(job);
  // The selector must stay out of this call: selector() is pure virtual here and the derived part
  // is already destroyed when this destructor runs.
  releaseShared(false);
}

int32_t seqBattleContinue::minutesTillClose() {
  // The scripted function wins over the system clock. With neither, 31 is returned, which lies
  // above kClosingMinutes, so the shop counts as open.
  if (_pMinutesTillCloseTime != nullptr) return _pMinutesTillCloseTime();
  return cSystem::_pInstance != nullptr ? cSystem::_pInstance->getMinutesTillCloseTime() : 31;
}

// The network and the store keep separate limits in the configuration; without a configuration the
// limit is 3.
int32_t seqBattleContinue::winLimitInForce() const {
  const cConfig* c = cSystem::getConfig();
  if (c == nullptr) return 3;
  return bNet ? c->nOstravWinLimit : c->nInShopWinLimit;
}

void seqBattleContinue::countContinue() {
  if (cSystem* sys = cSystem::_pInstance) {
    sys->Backup.getBookKeeping().inGameModeContinue();
    sys->Backup.update();
  }
}

void seqBattleContinue::startBackgrounds() {
  if (cVostManager* m = vost()) {
    if (m->getBackGround() != nullptr) m->getBackGround()->setColorBlue();
    if (m->getBackGroundBlend() != nullptr) m->getBackGroundBlend()->setColorBlue();
  }
}

// Makes the dialog once and leaves its effect hidden and not updating. tickQuestion turns both on
// when a continue has to be paid for.
void seqBattleContinue::createCoinDialog() {
  if (pCoinDialog == nullptr) pCoinDialog = new cVostCoinDialog();
  if (cVostEffect* e = pCoinDialog->initialize()) {
    e->bVisible = false;
    e->bUpdating = false;
  }
}

// The limit itself already closes: 20 minutes left refuses the continue, 21 lets it go on. On true
// the phase has changed and slDeadline holds the 3 seconds that tickCloseTime shows the notice.
bool seqBattleContinue::closeTimeTest() {
  if (minutesTillClose() > kClosingMinutes) return false;
  ucCloseTime = 1;
  slDeadline = seqcommon::deadlineIn(3000);
  setPhase(phase_.closeTime);
  return true;
}

// The result is stored before kill(), and callers return straight afterwards so that nothing more
// runs on the ended sequence's step.
void seqBattleContinue::endWith(int32_t result) {
  slResult = result;
  kill();
}

// 2. Close time.
void seqBattleContinue::tickCloseTime() {
  cVostMessageDialog* d = dialog();
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::closing_continue);
    return;
  }
  // The result is given once the dialog has finished closing, or at once when there is no dialog
  // to wait for.
  if (d == nullptr || d->isEnd()) {
    endWith(kRESULT_CLOSING);
    return;
  }
  // After the deadline the dialog is asked to close; bClosing keeps end() from being repeated on
  // the following ticks while it does.
  if (seqcommon::isTimeReached(slDeadline) && !d->bClosing) d->end();
}

void seqBattleContinue::writeLimitTexts() {
  if (pWinEffect == nullptr) return;
  char text[96];
  std::snprintf(text, sizeof text, kCountText, static_cast<long>(slShownBonus));
  pWinEffect->setFitText2(1, text, true);
  // A limit of 3 shows the three-win label; every other value shows the five-win one.
  pWinEffect->setFitText2Bilingual(0, winLimitInForce() == 3 ? kThreeWins : kFiveWins, true);
  std::snprintf(text, sizeof text, slStep < 2 ? kTotalText : kCountText, static_cast<long>(slShownPoints));
  pWinEffect->setFitText2(2, text, true);
}

// 4. The straight-win-limit screen.
void seqBattleContinue::tickWinLimit() {
  const int32_t t = seqcommon::now();
  const bool startKey = seqcommon::isStartPressed();
  switch (slStep) {
    case 0: {
      const cGameDB* db = cGameDB::_pInstance;
      // Without the database or its setting the bonus is 0 and the screen still runs through its
      // steps.
      slBonus = db != nullptr && db->pSetting != nullptr ? battleresult::clampPoints(db->pSetting->NetStrWinLimitBonus) : 0;
      slPointsBefore = points();
      // The sum is made in 64 bits and then clamped, so a large balance cannot overflow before the
      // limit applies.
      slPointsAfter = battleresult::clampPoints(static_cast<int64_t>(slPointsBefore) + slBonus);
      // The player receives the points here, before anything is counted on screen. The later steps
      // change only the shown values, so skipping the count does not change what is awarded.
      if (cPlayerData* p = playerData()) p->drvPoint = slPointsAfter;
      pWinEffect = new cVostEffect(VOST_GAMEPATH(kLimitEffect));
      pWinEffect->initialize(static_cast<long>(kLimitBranch));
      slShownBonus = slBonus;
      slShownPoints = slPointsAfter;
      writeLimitTexts();
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slHoldUntil = seqcommon::deadlineIn(3000);
      slStep = 1;
      return;
    }
    case 1:  // the first hold
      if (!seqcommon::isTimeReached(t, slHoldUntil)) return;
      slStart = t;
      slEnd = seqcommon::deadlineIn(10000);
      // The hold showed the final total; the count now starts again from the old one. With 1000
      // points and a bonus of 500 the display goes from 1500 back to 1000 and climbs to 1500.
      slShownPoints = slPointsBefore;
      slStep = 2;
      return;
    case 2: {  // counting
      // The times are subtracted as unsigned values, so the difference stays right when the
      // millisecond clock wraps and no signed overflow occurs.
      const int32_t span = static_cast<int32_t>(static_cast<uint32_t>(slEnd) - static_cast<uint32_t>(slStart));
      const int32_t run = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slStart));
      // An empty span counts as finished, which avoids a division by zero.
      const float f = span > 0 ? static_cast<float>(run) / static_cast<float>(span) : 1.0f;
      if (ucSkipped == 0) {
        // Points move from the bonus to the total by elapsed time. With 1000 points, a bonus of
        // 500 and 5 of 10 seconds gone, counted is 250: the bonus shows 250 and the total 1250.
        const int32_t counted = static_cast<int32_t>(static_cast<float>(slBonus) * (f < 1.0f ? f : 1.0f));
        slShownBonus = slBonus - counted > 0 ? slBonus - counted : 0;
        const int64_t shown = static_cast<int64_t>(slPointsBefore) + counted;
        // The cap matters when slPointsAfter was clamped below the plain sum; the display then
        // stops at the points really held.
        slShownPoints = shown < slPointsAfter ? static_cast<int32_t>(shown) : slPointsAfter;
        // The cue plays on every second tick of the count and stops when the full time is reached.
        if (f < 1.0f && (++slTickCounter & 1) == 0) {
          seqcommon::playCue("time_extend_counter", bNet ? seqcommon::kSE_MENU : seqcommon::kSE_FINISH);
        }
      }
      bool close = false;
      if (bNet) {
        // On the network the first Start jumps to the final numbers and moves slEnd to 2 seconds
        // from now; a second Start closes. Without one the screen closes 3 seconds after slEnd: 5
        // seconds after a skip, or 13 after the count began.
        if (startKey && ucSkipped == 0) {
          ucSkipped = 1;
          slShownBonus = 0;
          slShownPoints = slPointsAfter;
          slEnd = seqcommon::deadlineIn(2000);
        } else if (startKey || seqcommon::isTimeReached(t, static_cast<int32_t>(static_cast<uint32_t>(slEnd) + 3000u))) {
          close = true;
        }
      } else {
        // In the store there is no skip stage: Start closes the screen at once, otherwise it
        // closes when the 10 seconds are over.
        close = startKey || seqcommon::isTimeReached(t, slEnd);
      }
      if (close) {
        seqcommon::playCue("kettei_norm");
        pWinEffect->swapMomlist(0, 0, 9, 1);
        // Closing early must still leave the final numbers on screen for the last hold, so they
        // are set here before the texts are written.
        slShownBonus = 0;
        slShownPoints = slPointsAfter;
        bClosedLimit = true;
        seqcommon::lampsOff();
        slHoldUntil = seqcommon::deadlineIn(bNet ? 3000 : 500);
        slStep = 3;
      }
      writeLimitTexts();
      return;
    }
    default:
      // The closing hold, 3 seconds on the network and half a second in the store, runs out before
      // the effect is released and the sequence ends with no continue.
      if (!seqcommon::isTimeReached(t, slHoldUntil)) return;
      pWinEffect->destroy();
      delete pWinEffect;
      pWinEffect = nullptr;
      if (bNet) ucDecided = 1;
      endWith(kRESULT_NO);
      return;
  }
}

// Starts a fresh 10-second countdown with its warning from 6 seconds. With headline set, the top
// bar's headline is cleared as well.
void seqBattleContinue::restartCountdown(bool headline) {
  if (cVostTopBar* b = topBar()) {
    b->startTimer(kCountdownSeconds, kWarningSeconds);
    b->setTopBar_DispTimeLeft();
    if (headline) {
      b->setHeadLineString(0);
      b->setHeadLineColorNone();
    }
  }
}

void seqBattleContinue::questionMessage(bool yes) {
  cVostMessageDialog* d = dialog();
  if (d == nullptr) return;
  // The dialog's yes/no mark and its text change together, so the message matches the cursor.
  if (!yes) {
    d->setNo();
    showMessage(*d, rscDialogMessagesUTF8::continueNo);
    return;
  }
  d->setYes();
  if (!bNet) {
    showMessage(*d, rscDialogMessagesUTF8::vsContinueYes);
  } else {
    showMessage(*d, ucEventPlay != 0 ? rscDialogMessagesUTF8::eventContinueYes : rscDialogMessagesUTF8::netContinueYes);
  }
}

// 7. The yes/no question.
void seqBattleContinue::tickQuestion() {
  if (slStep == 0) {
    slStep = 1;
    if (!bNet) {
      const cGameSession* s = cGameSession::_pInstance;
      const cRace* r = s != nullptr ? s->pRace : nullptr;
      const cActor* own = r != nullptr ? r->getLocalActor() : nullptr;
      // In the store the winner skips the question: the race must have ended by a goal, with the
      // own car at rank 0. A win limit of 1 excludes this, so even the winner is asked then.
      // Testing own first also guarantees that r is not null.
      if (own != nullptr && r->slAbortReason == cRace::kABORT_REASON_GOAL && own->slRank == 0 && winLimitInForce() != 1) {
        endWith(kRESULT_WINNER_STAYS);
        return;
      }
    }
    if (bNet && ucEventPlay != 0) {
      startGuide(kGuideEventQuestion);
      if (cVostGuide* g = guide()) g->setPoint(points());
    } else {
      startGuide(kGuideQuestion);
    }
    seqcommon::setLamps(kQuestionLamps);
    restartCountdown(!bNet);
    // selector() returns a reference to the variant's pointer, so an earlier selector is freed and
    // the new one stored in the same place.
    delete selector();
    selector() = new ContinueYNSelector();
    const sDialogMsg& yes = !bNet ? rscDialogMessagesUTF8::vsContinueYes
                                  : (ucEventPlay != 0 ? rscDialogMessagesUTF8::eventContinueYes
                                                      : rscDialogMessagesUTF8::netContinueYes);
    if (cVostMessageDialog* d = openDialog(yes)) d->setYes();
    // In the store key presses are ignored for the first second, while the countdown already runs;
    // on the network they count at once.
    slIgnoreUntil = seqcommon::deadlineIn(bNet ? 0 : 1000);
    return;
  }
  ContinueYNSelector& sel = *selector();
  const bool listening = seqcommon::isTimeReached(slIgnoreUntil);
  const uint32_t trg = listening ? pressed() : 0u;
  const int32_t before = sel.getCursor();
  if ((trg & cUi::kBTN_STEP_LEFT) != 0) sel.move(-1, false);
  if ((trg & cUi::kBTN_STEP_RIGHT) != 0) sel.move(1, false);
  // The text and the cue follow a real change of the cursor, so a key press that leaves it where
  // it was stays silent.
  if (sel.getCursor() != before) {
    questionMessage(sel.getCursor() == ContinueYNSelector::kYES);
    seqcommon::playCue("cursol_move");
  }
  const bool decided = (trg & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0;
  // A decision made on the tick the countdown runs out takes precedence over the timeout.
  const bool expired = !decided && countdownExpired();
  if (!decided && !expired) {
    if (warningRings()) seqcommon::playCue("time_aleat_light");
    return;
  }
  startGuide(kGuidePlain);
  seqcommon::lampsOff();
  // A timeout means "no", even with the cursor on "yes".
  if (expired) {
    if (cVostMessageDialog* d = dialog()) d->setNo();
    sel.setCursor(ContinueYNSelector::kNO);
  }
  seqcommon::playCue(expired && bNet ? "cancel" : "kettei_norm");
  if (cVostMessageDialog* d = dialog()) d->end();
  if (sel.getCursor() == ContinueYNSelector::kNO) {
    // Exit code 0 tells the exit phase that the answer was no; continuePaid sets 1 on the network.
    // The deadline gives that phase half a second.
    slExitCode = 0;
    systemWait();
    slDeadline = seqcommon::deadlineIn(500);
    setPhase(phase_.exit);
    return;
  }
  const cCredit* c = credit();
  // No credit object, free play or a price of 0 all skip the credit wait and continue directly.
  const bool free = c == nullptr || c->isFreePlay() || c->getCoinCost(false, kCREDIT_MODE_CONTINUE) == 0;
  if (free) {
    continuePaid();
    return;
  }
  // From here the credit object is in continue mode; tickWaitCredit sets it back to none on both
  // of its ways out.
  setCreditMode(kCREDIT_MODE_CONTINUE);
  if (cVostEffect* e = pCoinDialog != nullptr ? pCoinDialog->getEffect() : nullptr) {
    e->bVisible = true;
    e->bUpdating = true;
    pCoinDialog->slKind = kCoinPattern;
    e->setPatternListDraw2(0, 0, kCoinPattern, true);
    e->swapMomlist(0, 0, 0, 1);
  }
  showCoinsNeeded(c->getCoinCost(true, kCREDIT_MODE_CONTINUE));
  // Paying gets its own full countdown, and the headline is left as it is.
  restartCountdown(false);
  setPhase(phase_.waitCredit);
}

// A continue paid for or free: the in-store one counts it and ends, the network one counts it
// in its exit step.
void seqBattleContinue::continuePaid() {
  if (bNet) {
    slExitCode = 1;
    setPhase(phase_.exit);
  } else {
    countContinue();
    endWith(kRESULT_CONTINUE);
  }
}

void seqBattleContinue::showCoinsNeeded(int32_t n) {
  // A negative number of coins is shown as 0. The value is kept in the dialog even when it has no
  // effect to draw it.
  if (n < 0) n = 0;
  if (pCoinDialog == nullptr) return;
  pCoinDialog->slValue = n;
  if (cVostEffect* e = pCoinDialog->getEffect()) e->setCounterDraw2(kCoinCounter, n);
}

// 8. Waiting for the credit.
void seqBattleContinue::tickWaitCredit() {
  cCredit* c = credit();
  if (slStep == 0) {
    slStep = 1;
    if (bNet && ucEventPlay != 0) {
      startGuide(kGuideEventCredit);
      if (cVostGuide* g = guide()) g->setPoint(points());
    } else if (cVostGuide* g = guide()) {
      g->stopGuide();
    }
    seqcommon::lampsOff();
    // The coins already inserted are the starting level, so they do not restart the countdown.
    // This first tick then goes on into the checks below.
    slCoinsSeen = c != nullptr ? c->getCoins() : 0;
  }
  // Kept for onDraw, which passes it to the credit display.
  ulCreditTime = static_cast<uint32_t>(seqcommon::now());
  // The timeout is tested before the payment, so if both fall on the same tick the continue is
  // refused.
  if (countdownExpired()) {
    showCoinsNeeded(c != nullptr ? c->getCoinCost(true, kCREDIT_MODE_CONTINUE) : 0);
    if (pCoinDialog != nullptr && pCoinDialog->getEffect() != nullptr) pCoinDialog->getEffect()->swapMomlist(0, 0, 1, 1);
    setCreditMode(kCREDIT_MODE_NONE);
    if (bNet) seqcommon::playCue("cancel");
    endWith(kRESULT_NO);
    return;
  }
  // Without a credit object there is nothing to wait for and the continue counts as paid.
  if (c == nullptr || c->isEnough()) {
    setCreditMode(kCREDIT_MODE_NONE);
    showCoinsNeeded(0);
    if (pCoinDialog != nullptr && pCoinDialog->getEffect() != nullptr) pCoinDialog->getEffect()->swapMomlist(0, 0, 1, 1);
    systemWait();
    continuePaid();
    return;
  }
  // Each further coin restarts the 10 seconds, giving the player time for the next one. The level
  // is stored again on every tick, so one coin restarts it once.
  if (c->getCoins() > slCoinsSeen) restartCountdown(true);
  slCoinsSeen = c->getCoins();
  showCoinsNeeded(c->getCoinCost(true, kCREDIT_MODE_CONTINUE));
  cVostTopBar* b = topBar();
  // Start or View shortens the wait, but not before the count is down to 7, so the first seconds
  // of a fresh countdown cannot be pressed away.
  if (b != nullptr && b->getCount() <= 7 && (pressed() & (cUi::kBTN_START | cUi::kBTN_VIEW)) != 0) b->decTimer();
  if (warningRings()) seqcommon::playCue("time_aleat_light");
}

// Every pointer is set to null after its release, so the destructor can call this again after an
// earlier call.
void seqBattleContinue::releaseShared(bool withSelector) {
  if (withSelector) {
    delete selector();
    selector() = nullptr;
  }
  // The coin dialog ends its effect itself when deleted.
  delete pCoinDialog;
  pCoinDialog = nullptr;
  if (pWinEffect != nullptr) {
    pWinEffect->destroy();
    delete pWinEffect;
    pWinEffect = nullptr;
  }
  if (pErrorDialog != nullptr) {
    cVostErrorDialog::disposeErrorDialog(pErrorDialog);
    pErrorDialog = nullptr;
  }
}

void seqBattleContinue::onDraw(void*) {
  // The credit display belongs to the credit wait alone. The top bar's timer is updated from the
  // draw in every phase, while the ticks just read it.
  if (slPhase == phase_.waitCredit) {
    if (cCredit* c = credit()) c->displayCreditInfo(ulCreditTime, true);
  }
  if (cVostTopBar* b = topBar()) b->updateTimer();
}
