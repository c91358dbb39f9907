// seqNetRace: the network battle race's own steps.
#include "game/battle/SeqNetRace.h"

#include <cstring>

#include "game/app/Actor.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/RaceCourse.h"
#include "game/battle/BattleRules.h"
#include "game/carsim/VehicleSenders.h"
#include "game/input/Feedback.h"
#include "game/network/MatchInterface.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/util/BookKeeping.h"

void seqNetRace::makeName() {
  setName("NetRace");
}

void seqNetRace::onCreate(void* arg) {
  // The base goes first because the lines below already use pRace.
  seqBattleRace::onCreate(arg);
  if (pRace != nullptr) pRace->bLinkLost = false;
  bPenaltyLowered = false;
  slIconEnd = 0;
  bIconVisible = false;
  if (cVostManager::g_pVostManager != nullptr) {
    // The effects are only constructed here; showScreen initializes each one when it is first
    // shown. Without a manager the slots stay null and showScreen ignores them.
    for (int32_t i = 0; i < 4; ++i) apScreen[i] = new cVostEffect(VOST_GAMEPATH(kScreenNames[i]));
  }
  // The disconnect count is raised in advance and taken back by onOrderlyEnd. A race that never
  // reaches its orderly end therefore keeps the penalty.
  if (cGameSession* s = cGameSession::_pInstance) s->reqIncrementWanDisconnectCheatCounter(&cardJob);
}

void seqNetRace::showScreen(int32_t which, bool on) {
  cVostEffect* e = apScreen[which];
  // abShown keeps initialize and destroy strictly paired, so asking for the state a screen already
  // has does nothing.
  if (e == nullptr || abShown[which] == on) return;
  abShown[which] = on;
  if (on) {
    e->initialize(0L);
  } else {
    e->destroy();
  }
}

bool seqNetRace::isCardJobDone() const { return !seqcommon::isJobBusy(cardJob); }

void seqNetRace::onOrderlyEnd() {
  // The guard limits the decrement to one per race, matching the single increment in onCreate,
  // however often the end is reported.
  if (bPenaltyLowered) return;
  bPenaltyLowered = true;
  if (cGameSession* s = cGameSession::_pInstance) s->reqDecrementWanDisconnectCheatCounter(&cardJob);
}

const sDialogMsg& seqNetRace::syncErrorDialog() const { return rscDialogMessagesUTF8::disconnect; }

const sDialogMsg* seqNetRace::abortDialog(int32_t reason) const {
  switch (reason) {
    case 2:
    case 4: return &rscDialogMessagesUTF8::disconnect_server;
    case 5: return &rscDialogMessagesUTF8::disconnect_opponent;
    case 6: return &rscDialogMessagesUTF8::disconnect_first_reconnect;
    // Null means that the reason has no dialog of its own here.
    default: return nullptr;
  }
}

void seqNetRace::initializeVariant() {
  const cGameSession* s = cGameSession::_pInstance;
  if (cVostPackManager::g_pVostPackManager != nullptr) {
    cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
    if (cVostGamePack* pack = cVostPackManager::getGamePack()) {
      pack->initialize(kGAME_MODE, s != nullptr && s->bEventBattle);
      pack->initRace(timedSectionCount());
    }
  }
  if (const cPlayerData* own = ownData()) showStraightWins(own->netBattle.curStreak);
  // These screens stay up until the sync either starts or fails; both handlers take down the same
  // range.
  for (int32_t i = kREADY; i <= kREADY_BG_ANIME; ++i) showScreen(i, true);
}

void seqNetRace::rivalArea(char* out, size_t size) const {
  // Cleared first, so the text is empty and terminated when there is no match interface.
  if (size > 0) out[0] = '\0';
  const cMatchInterface* m = match();
  if (m == nullptr) return;
  const cMatchInterface::sOpponent& o = m->getOpponent();
  battle::areaLine(out, size, battle::prefectureText(o.ucAreaCode), o.acShopName, sizeof o.acShopName,
                   static_cast<uint16_t>(o.ssPlaceId));
}

battle::sStartPanel seqNetRace::startPanel() const {
  battle::sStartPanel how;
  how.networkHome = true;
  how.record = battle::kPANEL_NET;
  const cGameSession* s = cGameSession::_pInstance;
  if (s != nullptr && s->bEventBattle) {
    how.record = battle::kPANEL_EVENT;
    cEventManager* events = cEventManager::_pInstance;
    // Null when there is no event manager, although the event panel is still chosen.
    how.event = events != nullptr ? events->getCurrentEventInfo() : nullptr;
  }
  return how;
}

void seqNetRace::onSyncStart() {
  for (int32_t i = kREADY; i <= kREADY_BG_ANIME; ++i) showScreen(i, false);
}

void seqNetRace::onSyncFailed() {
  for (int32_t i = kREADY; i <= kREADY_BG_ANIME; ++i) showScreen(i, false);
  if (cVostGamePack* pack = cVostPackManager::getGamePack()) pack->clear2D(pRace);
  // Counted before the base handler runs, which may already move the sequence on.
  if (cGameSession* s = cGameSession::_pInstance) s->incMatchingLostCounterBackground();
  seqBattleRace::onSyncFailed();
}

bool seqNetRace::isIconVisible(int32_t now, int32_t iconEnd) {
  if (!seqcommon::isTimeReached(iconEnd, now)) return false;  // past its end
  // The mask is zero for the first 64 ms of each 256 ms, so the blinking icon is hidden for a
  // quarter of the time: a clock of 1087 hides it and 1088 shows it.
  if (seqcommon::isTimeReached(now, iconEnd - kIconBlinkMs) && (static_cast<uint32_t>(now) & 0xC0u) == 0) return false;
  return true;
}

bool seqNetRace::superviseLink() {
  if (pRace == nullptr) return false;
  cGameSession* s = cGameSession::_pInstance;
  cNetStatMonitor* monitor = cNetStatMonitor::_pInstance;
  battle::cNetLinkWatch::sHealth health;
  if (monitor != nullptr) {
    health.bMatchCheckRunning = monitor->abCheckRunning[iNetStatHost::kSERVER_MATCH];
    bool busy = false;
    // A check running on any host counts as busy, and a busy monitor is not reported healthy. The
    // link is judged on finished checks only.
    for (bool running : monitor->abCheckRunning) busy = busy || running;
    health.bHealthy = !busy && monitor->bStoreLinked.load() && monitor->isReady() && monitor->isOstravAuthorized();
  }
  const float progress = leaderProgress();
  // Read before the counter is raised below, so the link watch sees the losses that came before
  // this one.
  const int32_t lostBefore = s != nullptr ? s->slMatchingLostBackground : 0;
  // linkWatch makes the decision from lag, health, progress and earlier losses; the switch only
  // carries it out.
  const battle::cNetLinkWatch::ACTION action = linkWatch.tick(receptionLag(), health, progress, lostBefore);
  switch (action) {
    case battle::cNetLinkWatch::kREQUEST_CHECK:
      if (monitor != nullptr) monitor->requestCheckMatchServer(0);
      break;
    case battle::cNetLinkWatch::kLOST_ABORT:
    // Both kinds of loss share the counting and the session flags. They differ afterwards: one
    // aborts the race, the other lets the driver finish alone.
    case battle::cNetLinkWatch::kLOST_ALONE: {
      if (s != nullptr) {
        s->incMatchingLostCounterBackground();
        s->bOpponentDisconnected = linkWatch.isOwnSideAtFault();
        s->bRematchForbidden = linkWatch.isOwnSideAtFault();
      }
      if (action == battle::cNetLinkWatch::kLOST_ABORT) {
        pRace->abort(cRace::kABORT_REASON_BATTLE_6, cRace::kRACE_STATE_END);
      } else {
        // This flag drives the rest of the race: onTick shows the error icon by it, countBattle
        // adds a cut, and onExit books class 3 in place of 1.
        pRace->bLinkLost = true;
        slIconEnd = seqcommon::now() + kIconMs;
        if (s != nullptr) s->statusWord() |= kSTATUS_LINK_LOST;
        if (const cActor* own = pRace->getLocalActor()) {
          // The cast gives null for a missing car program or one of another type, and sending is
          // then left as it is.
          if (auto* sender = dynamic_cast<cNetKelmCarSender*>(own->pCarProgram)) sender->bSendStopped = true;
        }
      }
      break;
    }
    default:
      break;
  }
  return false;
}

void seqNetRace::onTick(void* arg) {
  seqBattleRace::onTick(arg);
  // Worked out after the base tick, so a link-lost flag raised during that tick shows the icon
  // without a tick's delay.
  bIconVisible = pRace != nullptr && pRace->bLinkLost && isIconVisible(seqcommon::now(), slIconEnd);
  showScreen(kERROR_ICON, bIconVisible);
}

void seqNetRace::countBattle(bool ownWon) {
  if (pRace == nullptr) return;
  cGameSession* s = cGameSession::_pInstance;
  const bool event = s != nullptr && s->bEventBattle;
  // Every slot that holds a player is counted, not just the local one, so the rival's record in
  // memory is kept up as well.
  for (int32_t slot = 0; slot < cRace::kSlots; ++slot) {
    cActor* a = pRace->getActor(slot);
    auto* player = a != nullptr ? dynamic_cast<cPlayer*>(a->pCharacter) : nullptr;
    if (player == nullptr) continue;
    // Only a race that ended at the goal has a winner. An aborted one is passed on as not won for
    // every player, whatever the ranks say.
    const bool won = pRace->slAbortReason == cRace::kABORT_REASON_GOAL && a->slRank == 0;
    cPlayerData& d = player->playerData;
    battle::countBattle(d.netBattle, won);
    if (event) battle::countBattle(d.eventBattle, won);
    if (pRace->bLinkLost) {
      battle::countCut(d.netBattle);
      if (event) battle::countCut(d.eventBattle);
    }
  }
  if (ownWon && s != nullptr) ++s->slStraightWinCount;
  const cActor* own = pRace->getLocalActor();
  auto* player = own != nullptr ? dynamic_cast<cPlayer*>(own->pCharacter) : nullptr;
  const uint32_t code = pRace->pCourse != nullptr ? pRace->pCourse->getCourseKey() : 0;
  // Each course takes two neighbouring rows, one per direction: course 3 gives row 6 for direction
  // 0 and row 7 otherwise. A row beyond the table is skipped by the test below.
  const uint32_t index = battle::courseOf(code) * 2 + (battle::directionOf(code) != 0 ? 1 : 0);
  if (player != nullptr && index < static_cast<uint32_t>(cNetBattleWinRate::kPairs)) {
    uint16_t* pair = player->playerData.winRate.counters[index];
    // The first counter holds battles and the second wins. Each stops at 65535 instead of wrapping
    // round to 0.
    if (pair[0] < 0xFFFF) ++pair[0];
    if (ownWon && pair[1] < 0xFFFF) ++pair[1];
  }
}

void seqNetRace::onExit(void* arg) {
  bIconVisible = false;
  for (int32_t i = 0; i < 4; ++i) {
    // Hiding comes before the delete so that a screen still shown is destroyed first; the null
    // afterwards makes later showScreen calls harmless.
    showScreen(i, false);
    delete apScreen[i];
    apScreen[i] = nullptr;
  }
  cGameSession* s = cGameSession::_pInstance;
  if (s != nullptr) s->updateRaceResult();
  // A result of -1 means the sequence was taken down without finishing, and then no course choice
  // or error is booked and no backup is saved.
  if (slResult != -1 && pRace != nullptr) {
    if (s != nullptr && s->slLocalSide == 1) countCourseChoice();
    int32_t errorClass = 0;
    // A goal books class 1, or 3 when the link was lost on the way; the link abort books class 2.
    // Other endings leave 0, and nothing is booked.
    if (pRace->slAbortReason == cRace::kABORT_REASON_GOAL) errorClass = pRace->bLinkLost ? 3 : 1;
    if (pRace->slAbortReason == cRace::kABORT_REASON_BATTLE_6) errorClass = 2;
    if (errorClass != 0) {
      if (cBookKeeping* book = boot::bookKeeping()) book->incNetError(errorClass);
    }
    boot::backupUpdate();
  }
  // The counter job may still be running at this point, and its descriptor is a member of this
  // sequence, so it is released before the sequence goes.
  seqcommon::releaseJob(cardJob);
  seqBattleRace::onExit(arg);
}
