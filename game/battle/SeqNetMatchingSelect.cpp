// seqNetMatchingSelect: the online search for an opponent.
#include "game/battle/SeqNetMatchingSelect.h"

#include <cstdio>
#include <cstring>

#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/battle/BattleRules.h"
#include "game/battle/BattleRoot.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/MatchingSteps.h"
#include "game/network/MatchInterface.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/Player.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostEntryPack.h"
#include "game/screens2d/VostMatchingSubPack.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"

namespace rscMessagesUTF8::nsseqNetMatchingSelect {
const char* const winUp[2] = {"今回のバトルに勝利すると %s クラスに昇格します。 ", "这场比赛胜利的话，就将升至 %s 级。 "};
const char* const loseDown[2] = {"今回のバトルに敗北すると %s クラスに降格します。 ", "这场比赛失败的话，就将降至 %s 级。 "};
}  // namespace rscMessagesUTF8::nsseqNetMatchingSelect

namespace {

int32_t now() { return seqcommon::now(); }

}  // namespace

void seqNetMatchingSelect::makeName() {
  setName("NetMatchingSelect");
}

void seqNetMatchingSelect::noticeText(int32_t state, int32_t level, bool chinese, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  // Emptied before the state test, so the caller gets a terminated string for states without a
  // notice too.
  out[0] = '\0';
  if (state != 1 && state != 2) return;
  const char* format = (state == 1 ? rscMessagesUTF8::nsseqNetMatchingSelect::winUp
                                   : rscMessagesUTF8::nsseqNetMatchingSelect::loseDown)[chinese ? 1 : 0];
  // The letter is that of the class the driver would move to: at level 5, state 1 names level 6
  // and state 2 names level 4. Text longer than the buffer is cut and stays terminated.
  std::snprintf(out, size, format, cDriverClass::static_getClassLetter(state == 1 ? level + 1 : level - 1));
}

void seqNetMatchingSelect::clampEventMatchingValue(cPlayerData& player) {
  const cGameDB* db = cGameDB::_pInstance;
  if (db == nullptr || db->pSetting == nullptr) return;
  const cEventModePointTable& t = db->pSetting->EventMode;
  uint32_t& value = player.eventProgress.ulResult[4];
  // The record stores the value unsigned while the clamp works on signed numbers, hence the casts
  // both ways. Without game settings the method returns earlier and the value stays as it was.
  const int32_t held = battle::clampEventMatching(static_cast<int32_t>(value), player.driverClass.classIndex,
                                                  t.VSEventMatchingClassTbl, cEventModePointTable::kRow);
  value = static_cast<uint32_t>(held);
}

void seqNetMatchingSelect::onCreate(void*) {
  // 1.
  if (cNetStatMonitor* monitor = cNetStatMonitor::_pInstance) {
    monitor->requestCheckDBServer(1);
    monitor->requestCheckMatchServer(1);
  }
  // 2.
  if (cVostPackManager::g_pVostPackManager != nullptr && cVostPackManager::getCurrent() == nullptr) {
    battle::makeEntryPackCurrent();
    battle::playModeSelectSong(isEvent());
  }
  // 3.
  battle::headline(isEvent() ? 23 : 20);
  battle::headlineRed();
  battle::startGuide(0x10000);
  if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->startMatching();
  battle::topBarSystemWait();
  // 4.
  cGameSession* s = cGameSession::_pInstance;
  cMatchInterface* m = battle::matchInterface();
  if (m != nullptr) m->initialize();
  if (s != nullptr) {
    s->incMatchingLostCounterForeground();
    s->statusWord() |= kSTATUS_MATCHING;
    if (s->pPlayer != nullptr) {
      // Copied once for the whole sequence. Without a player both stay 0, which means no notice
      // and the longer banner time.
      slPromotion = s->pPlayer->playerData.driverClass.state;
      slClassLevel = s->pPlayer->playerData.driverClass.classIndex;
    }
  }
  // 5.
  if (isEvent() && s != nullptr && s->pPlayer != nullptr) clampEventMatchingValue(s->pPlayer->playerData);
  // 6.
  if (m != nullptr) {
    // The interface is initialized, then given the mode flags, then entered. The flags have to be
    // in place before entry() starts the matching.
    m->setModeOptions(ulModeFlags);
    m->entry();
    if (s != nullptr && !s->isEnableRematching()) m->leave();
  }
  // 7.
  slDeadline = now() + kSearchMs;
  if (cVostMatchingSubPack* sub = battle::matchingSubPack()) sub->requestLoadMatchingWait();
  setPhase(kPHASE_WAIT_FOR_LOAD);
}

void seqNetMatchingSelect::tickWaitForLoadResource() {
  cVostMatchingSubPack* sub = battle::matchingSubPack();
  // Only a pack that exists and is still loading holds the phase; without a pack the search starts
  // straight away.
  if (sub != nullptr && !sub->isMatchingWaitAvaiable()) return;
  if (sub != nullptr) sub->startMatchingWait();
  battle::showDialog(rscDialogMessagesUTF8::search_opponent);
  setPhase(kPHASE_MATCHING_SEARCH);
}

void seqNetMatchingSelect::tickMatchingSearch() {
  if (bPhaseChanged) return;
  const battle::SEARCH_STEP step = battle::searchStep();
  if (step == battle::kSEARCH_FOUND) setPhase(kPHASE_RIVAL_FOUND);
  // Leaving here on a found rival puts the find ahead of the time-out, even when both fall on the
  // same tick.
  if (step != battle::kSEARCH_GOING) return;
  if (!seqcommon::isTimeReached(slDeadline)) return;
  // Running out of time has two ends: result 3 at once, or five more seconds in the wait phase,
  // where a rival can still turn up.
  if (battle::searchRanOut()) {
    slResult = 3;
    setPhase(kPHASE_END);
    return;
  }
  slDeadline = now() + kNotFoundMs;
  setPhase(kPHASE_WAIT_MODE_SELECT);
}

void seqNetMatchingSelect::tickWaitModeSelect() {
  // The helper is given the sequence and the two phases it may move to. Result 2 is not set by any
  // method of this class, so it has to come from there.
  battle::notFoundStep(*this, bChallenger, slDeadline, kPHASE_RIVAL_FOUND, kPHASE_END);
}

void seqNetMatchingSelect::tickRivalFound() {
  if (bPhaseChanged) {
    battle::showChallengerBanner();
    // The banner is shorter when a notice follows. Without one the times are 4000 + 1750 = 5750
    // ms; with one they are 1500 + 1000 + 1750 = 4250 ms.
    slDeadline = now() + (slPromotion == 0 ? kFoundMs : kFoundPendingMs);
    return;
  }
  if (!battle::challengerBannerStep(slDeadline)) return;
  slNoticeStep = 0;
  setPhase(kPHASE_SHOW_BATTLE_MODE);
}

void seqNetMatchingSelect::tickShowBatteMode() {
  cVostMatchingSubPack* sub = battle::matchingSubPack();
  // The first tick shows either the notice or the matched effect. With a notice, the matched
  // effect follows when the notice's time is up.
  if (bPhaseChanged) {
    slNoticeStep = 1;
    if (slPromotion == 1 || slPromotion == 2) {
      slDeadline = now() + kNoticeMs;
      pNotice = new cVostEffect(VOST_GAMEPATH(slPromotion == 1 ? kPromoteEffect : kDemoteEffect));
      pNotice->initialize(0L);
      char text[256];
      noticeText(slPromotion, slClassLevel, boot::isChinese(), text, sizeof text);
      pNotice->setFitTextArray2SJIS(0, 0, text);
    } else {
      slDeadline = now() + kMatchedMs;
      if (sub != nullptr) sub->Matching();
    }
    return;
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  if (slNoticeStep == 1 && (slPromotion == 1 || slPromotion == 2)) {
    slDeadline = now() + kMatchedMs;
    if (sub != nullptr) sub->Matching();
    // Step 2 makes the next expiry fall through to the end instead of starting the matched effect
    // again.
    slNoticeStep = 2;
    return;
  }
  releaseNotice();
  slResult = 0;
  setPhase(kPHASE_END);
}

void seqNetMatchingSelect::onTick(void*) {
  switch (slPhase) {
    case kPHASE_WAIT_FOR_LOAD: tickWaitForLoadResource(); break;
    case kPHASE_MATCHING_SEARCH: tickMatchingSearch(); break;
    case kPHASE_WAIT_MODE_SELECT: tickWaitModeSelect(); break;
    case kPHASE_RIVAL_FOUND: tickRivalFound(); break;
    case kPHASE_SHOW_BATTLE_MODE: tickShowBatteMode(); break;
    case kPHASE_END:
      // The waiting effect is ended on the first tick of the phase only, while the fade and kill()
      // are repeated if the phase is ticked again.
      if (bPhaseChanged) {
        if (cVostMatchingSubPack* sub = battle::matchingSubPack()) sub->endMatchingWait();
      }
      battle::fadeIn(30.0f);
      kill();
      break;
    default: break;
  }
}

void seqNetMatchingSelect::onUpdate(void*) {
  if (slPhase <= kPHASE_WAIT_FOR_LOAD) {
    // Renewed on every update until loading is over, so the search begins with its full time.
    slDeadline = now() + kSearchMs;
  } else if (slPhase == kPHASE_MATCHING_SEARCH) {
    const int32_t left = slDeadline - now();
    // Whole seconds, rounded down: 15999 ms left shows 15, 999 ms shows 0, and a passed deadline
    // is held at 0.
    battle::topBarTimeLeft(left > 0 ? left / 1000 : 0);
  }
}

seqNetMatchingSelect::~seqNetMatchingSelect() { releaseNotice(); }

void seqNetMatchingSelect::releaseNotice() {
  if (pNotice == nullptr) return;
  pNotice->destroy();  // its trunk and data go with destroy, not with the destructor
  delete pNotice;
  // Cleared so that a second call does nothing; the phase step, onExit and the destructor may each
  // get here.
  pNotice = nullptr;
}

void seqNetMatchingSelect::onExit(void*) {
  releaseNotice();
  battle::topBarSystemWait();
  if (cVostEntryPack* pack = cVostPackManager::getEntryPack()) pack->endMatching();
  battle::closeDialog();
}
