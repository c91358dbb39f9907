// seqNetContinue: the network battle continue's first decision, the player-database update,
// the record error, the event fee and the session marks.
#include "game/battle/SeqNetContinue.h"

#include <cstring>

#include "game/app/Actor.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/OnlineService.h"
#include "game/battle/ContinueYNSelector.h"
#include "game/battle/SeqBattleResult.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/NetworkError.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/CardError.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/util/BookKeeping.h"
#include "game/util/Config.h"
#include "game/util/System.h"

namespace {

// Static to this file rather than a member: selector() hands out a reference to the pointer
// itself, and the destructor deletes the object and sets the pointer back to null so that a later
// sequence starts without a stale one.
ContinueYNSelector* s_pYNSelector = nullptr;

constexpr uint32_t kEventPlayBit = 1u << 5;
constexpr int32_t kNetErrorClass = 5;

cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostMessageDialog* dialog() { return vost() != nullptr ? vost()->getMessageDialog() : nullptr; }
cGameSession* session() { return cGameSession::_pInstance; }
// Points into the session's player and is not owned by the caller. It is null when either the
// session or its player is missing, so each use tests it first.
cPlayerData* playerData() {
  cGameSession* s = session();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}
cEventInfo* currentEvent() {
  return cEventManager::_pInstance != nullptr ? cEventManager::_pInstance->getCurrentEventInfo() : nullptr;
}
// The shared message dialog opened with the message; the dialog, or null.
cVostMessageDialog* openDialog(const sDialogMsg& msg) {
  menucommon::openDialog(msg);
  return menucommon::dialog();
}
// Link up, no error pending, the store network linked, authorised, the player-database and
// match servers alive.
bool networkUsable() {
  const iNetworkStatus* s = iNetworkStatus::get();
  return s != nullptr && s->isEthernetLinkUp() && !s->isNetworkErrorPending() && s->isStoreNetworkLinked() &&
         s->isOstravAuthorized() && s->isDBServerAlive() && s->isMatchServerAlive();
}

}  // namespace

// The phase numbers handed to the base are this class's own. The inherited steps, such as the
// close time and the question, have to move between phases without knowing this numbering.
seqNetContinue::seqNetContinue(long kind, bool winLimit)
    : seqBattleContinue(kind, winLimit, true, {kPHASE_CLOSE_TIME, kPHASE_WIN_LIMIT, kPHASE_QUESTION, kPHASE_WAIT_CREDIT, kPHASE_EXIT}) {}

seqNetContinue::~seqNetContinue() {
  delete s_pYNSelector;
  s_pYNSelector = nullptr;
}

ContinueYNSelector*& seqNetContinue::selector() { return s_pYNSelector; }

void seqNetContinue::makeName() {
  setName("NetContinue");
}

void seqNetContinue::onCreate(void*) {
  startBackgrounds();
  createCoinDialog();
  if (cVostManager* m = vost()) {
    if (cVostTopBar* bar = m->getTopBar()) bar->end();
  }
  const cGameSession* s = session();
  // A copy taken once at creation. The refusal tests, the winner rule and the entry fee all read
  // this copy and not the session word.
  ucEventPlay = s != nullptr && (s->ulEventPlayWord & kEventPlayBit) != 0 ? 1 : 0;
  setPhase(kPHASE_FIRST);
}

void seqNetContinue::onTick(void*) {
  // The handlers that work in steps count on slStep being 0 at the first tick of their phase, and
  // do their one-time work there.
  switch (slPhase) {
    case kPHASE_FIRST: tickFirst(); break;
    case kPHASE_EVENT_CANNOT: tickEventCannot(); break;
    case kPHASE_CLOSE_TIME: tickCloseTime(); break;
    case kPHASE_WIN_LIMIT: tickWinLimit(); break;
    case kPHASE_UPDATE_DB: tickUpdateDB(); break;
    case kPHASE_QUESTION: tickQuestion(); break;
    case kPHASE_WAIT_CREDIT: tickWaitCredit(); break;
    case kPHASE_RECORD_ERROR: tickRecordError(); break;
    case kPHASE_EXIT: tickExit(); break;
    default: break;
  }
}

// 1. The first decision.
void seqNetContinue::tickFirst() {
  const cConfig* config = cSystem::getConfig();
  if (config != nullptr && !config->bUseContinue) {
    // ucDecided is set before the end because onExit reads it: left at 0, the exit would mark the
    // player's record as not written.
    ucDecided = 1;
    endWith(kRESULT_SWITCHED_OFF);
    return;
  }
  cGameSession* s = session();
  if (ucEventPlay != 0) {
    // With no event manager the value is 2, one of the two refused below, so the play is turned
    // away as a closed event.
    const int32_t entriable = cEventManager::_pInstance != nullptr ? cEventManager::_pInstance->checkEventEntriable() : 2;
    const cEventInfo* info = currentEvent();
    // The first matching reason wins: an unwritten record, then a closed event, then too few
    // points. Points equal to the fee are enough: with a fee of 50, a driver holding 49 is refused
    // and one holding 50 goes on.
    if (s != nullptr && (s->statusWord() & kSTATUS_NOT_WRITTEN) != 0) {
      pRefusal = &rscDialogMessagesUTF8::event_cnt_networkerr;
    } else if (entriable == 1 || entriable == 2) {
      pRefusal = &rscDialogMessagesUTF8::event_cnt_event_close;
    } else if (info != nullptr && playerData() != nullptr && playerData()->drvPoint < info->slEntryPoints) {
      pRefusal = &rscDialogMessagesUTF8::event_cnt_point_shortage;
    }
    if (pRefusal != nullptr) {
      setPhase(kPHASE_EVENT_CANNOT);
      return;
    }
  }
  if (pErrorDialog == nullptr) pErrorDialog = cVostErrorDialog::createErrorDialog();
  // A reached win limit is handled before the close-time test and the database update. In an event
  // play it ends the sequence at once with a no; otherwise the limit screen comes first.
  if (slKind == 0 && bWinLimit) {
    if (ucEventPlay != 0) {
      ucDecided = 1;
      endWith(kRESULT_NO);
    } else {
      setPhase(kPHASE_WIN_LIMIT);
    }
    return;
  }
  // No phase is set here on true, so closeTimeTest must already have arranged what comes next.
  if (closeTimeTest()) {
    ucDecided = 1;
    return;
  }
  // ucDecided is left alone on this path, because tickUpdateDB sets it from the outcome of the
  // write.
  if (slKind == 0) {
    setPhase(kPHASE_UPDATE_DB);
    return;
  }
  // Kinds 1 and 2 send no battle record, so nothing can be left unwritten. ucDecided is therefore
  // set even when the network is unusable and the error phase follows.
  ucDecided = 1;
  setPhase(networkUsable() ? kPHASE_QUESTION : kPHASE_RECORD_ERROR);
}

// 3. The event cannot go on.
void seqNetContinue::tickEventCannot() {
  cVostMessageDialog* d = dialog();
  if (slStep == 0) {
    slStep = 1;
    if (pRefusal != nullptr) openDialog(*pRefusal);
    slDeadline = seqcommon::deadlineIn(2000);
    return;
  }
  // Tested from the second tick on. A missing dialog counts as ended, so the phase cannot hang
  // without one.
  if (d == nullptr || d->isEnd()) {
    ucDecided = 1;
    endWith(kRESULT_EVENT_CANNOT);
    return;
  }
  // The bClosing test keeps end() from being called again on the ticks while the dialog is still
  // closing.
  if (seqcommon::isTimeReached(slDeadline) && !d->bClosing) d->end();
}

bool seqNetContinue::startJob() {
  // Clears the outcome of the previous try, which tickUpdateDB would otherwise read as that of the
  // new one.
  seqcommon::resetJob(job);
  cGameSession* s = session();
  cPlayerDataManager* pdm = s != nullptr ? s->pPlayerDataManager : nullptr;
  if (pdm == nullptr) {
    // Nobody to write the record: the try fails.
    job.slResult = -1;
    return false;
  }
  pdm->updateServerData(&job, false);
  return true;
}

// 5. The player-database update.
void seqNetContinue::tickUpdateDB() {
  // Step 0 opens the dialog and starts the job, step 1 waits and retries, step 2 lets the dialog
  // close and then chooses the next phase.
  cVostMessageDialog* d = dialog();
  if (slStep == 0) {
    slStep = 1;
    openDialog(rscDialogMessagesUTF8::updatedb);
    slRetry = 0;
    startJob();
    slDeadline = seqcommon::deadlineIn(2000);
    return;
  }
  if (slStep == 1) {
    if (d != nullptr && d->bClosing) {
      slStep = 2;
      return;
    }
    // The deadline is a minimum, not a time limit. A job done after 300 ms is still held until
    // 2000 ms, and one that takes 3500 ms is waited for.
    if (seqcommon::isJobBusy(job) || !seqcommon::isTimeReached(slDeadline)) return;
    if (job.slResult != 0) {
      // Booked and saved for every failed try, so three failures in a row add three to the count.
      if (cSystem* sys = cSystem::_pInstance) {
        sys->Backup.getBookKeeping().incNetError(kNetErrorClass);
        sys->Backup.update();
      }
      // slRetry goes 0, 1, 2, which makes three tries in all; the third failure falls through to
      // closing the dialog.
      if (slRetry < kRetries) {
        ++slRetry;
        startJob();
        slDeadline = seqcommon::deadlineIn(2000);
        return;
      }
    }
    if (d != nullptr) d->end();
    slStep = 2;
    return;
  }
  if (d != nullptr && !d->isEnd()) return;
  // 0 here sends the player to the record error and later makes onExit set the not-written mark.
  ucDecided = job.slResult == 0 ? 1 : 0;
  if (ucDecided == 0) {
    setPhase(kPHASE_RECORD_ERROR);
    return;
  }
  const cGameSession* s = session();
  const cRace* r = s != nullptr ? s->pRace : nullptr;
  const cActor* own = r != nullptr ? r->getLocalActor() : nullptr;
  const bool winner = r != nullptr && own != nullptr && r->slAbortReason == cRace::kABORT_REASON_GOAL && own->slRank == 0;
  // In an event play the winner skips the question whatever the limit. Outside events a limit of 1
  // still asks the winner, while a limit of 3 lets the winner stay on.
  if (!winner || (ucEventPlay == 0 && winLimitInForce() == 1)) {
    setPhase(kPHASE_QUESTION);
    return;
  }
  // The code is not a continue, so tickExit takes no fee, counts no continue and waits 500 ms.
  slExitCode = kRESULT_WINNER_STAYS;
  setPhase(kPHASE_EXIT);
}

// 6. The record error.
void seqNetContinue::tickRecordError() {
  if (slStep == 0) {
    slStep = 1;
    if (pErrorDialog == nullptr) pErrorDialog = cVostErrorDialog::createErrorDialog();
    sErrorMsg message{};
    searchNetworkErrorMsg(message, sNetworkErrorCode::kBATTLE);
    if (pErrorDialog != nullptr) {
      pErrorDialog->set(sNetworkErrorCode::kBATTLE, message);
      pErrorDialog->start();
    }
    // The flag lives in the shared monitor and outlasts this sequence;
    // seqNetMatchingSelect::onCreate requests a new database check when a search starts.
    if (cNetStatMonitor* m = cNetStatMonitor::_pInstance) m->abServerAlive[iNetStatHost::kSERVER_DB] = false;
    seqcommon::playCue("miss", seqcommon::kSE_ERROR);
    slDeadline = seqcommon::deadlineIn(3000);
    return;
  }
  if (slStep == 1) {
    if (seqcommon::isTimeReached(slDeadline) || seqcommon::isStartPressed()) {
      if (pErrorDialog != nullptr) pErrorDialog->stop();
      slStep = 2;
    }
    return;
  }
  if (pErrorDialog == nullptr || pErrorDialog->isEnd()) endWith(kRESULT_NET_IMPOSSIBLE);
}

// 9. The exit with the exit code.
void seqNetContinue::tickExit() {
  if (slStep == 0) {
    slStep = 1;
    if (ucEventPlay != 0 && slExitCode == kRESULT_CONTINUE) {
      const cEventInfo* info = currentEvent();
      const int32_t fee = info != nullptr ? info->slEntryPoints : 0;
      cPlayerData* p = playerData();
      // The subtraction is done in 64 bits so that it cannot overflow before clampPoints brings
      // the result into range. This sits in step 0, so the fee is taken once.
      if (p != nullptr) p->drvPoint = battleresult::clampPoints(static_cast<int64_t>(p->drvPoint) - fee);
      if (fee > 0) {
        if (cVostGuide* g = vost() != nullptr ? vost()->getGuide() : nullptr) {
          // The guide is given the balance after the fee, so drvPoint has to be lowered first.
          g->setPoint(p != nullptr ? p->drvPoint : 0);
          g->payPointAtModeSelect(fee);
        }
        seqcommon::playCue("time_extend_counter", seqcommon::kSE_FINISH);
      }
      slDeadline = seqcommon::deadlineIn(1000);
    } else {
      slDeadline = seqcommon::deadlineIn(500);
    }
    return;
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  if (slExitCode == kRESULT_CONTINUE) countContinue();
  endWith(slExitCode);
}

void seqNetContinue::onExit(void*) {
  // The update job may still run when a forced end (an error display, the test switch) takes
  // the sequence down: its descriptor must not go while a worker holds it.
  seqcommon::releaseJob(job);
  if (cGameSession* s = session()) {
    // Play count and billing depend on the final result, so a sequence taken down before a yes is
    // neither counted nor billed.
    if (slResult == kRESULT_CONTINUE) {
      ++s->playCounter();
      s->incShopExecDisparity();
      if (ucDecided != 0) {
        s->ucBilling = 0;
        // A battle whose link was lost leaves this bit set. The continue after it sends no billing
        // request and uses the bit up, so the following one is billed again.
        if ((s->statusWord() & kSTATUS_LINK_LOST) != 0) {
          s->statusWord() &= ~kSTATUS_LINK_LOST;
        } else if (cOstravWrapper* w = cOstravWrapper::_pInstance) {
          w->sendBillingRequest(OSTRAV_ID_BILLING_ITEM_1, 1);
        }
      }
    }
    // Also reached when the sequence is taken down during the update, as ucDecided is then still
    // 0. While the bit stands, tickFirst refuses to continue an event play.
    if (ucDecided == 0) s->statusWord() |= kSTATUS_NOT_WRITTEN;
  }
  if (cVostManager* m = vost()) {
    if (cVostGuide* g = m->getGuide()) g->startGuide(0, 0x10000);
    if (cVostTopBar* bar = m->getTopBar()) bar->setTopBar_DispSystemWait();
  }
  releaseShared(true);
}
