// seqUserEntry: the account warning and ban notices, the refresh of the event information and
// the previous event result (phases 14, 136, 137).
#include <unistd.h>

#include "game/app/EventDB.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"

namespace {

// These phases close the entry of an accepted card, and they share the dialog, slTimeLimit and the
// card and server jobs. A warned player goes from 14 through 136 to 137, which ends the sequence;
// a banned one has the card ejected and is sent back to the insert screen in phase 1. Notices are
// held for a minimum time even when the job behind them ends sooner.
constexpr int32_t kNoticeMs = 10000;
constexpr int32_t kPrintDelayMs = 1000;
constexpr int32_t kEjectDelayMs = 500;
constexpr uint32_t kEjectRetrySleepUs = 50 * 1000;
constexpr uint32_t kCancelSleepUs = 100 * 1000;
constexpr int32_t kEventNoticeMs = 1000;
constexpr int32_t kResultNoticeMs = 2000;

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerData* player() {
  cGameSession* s = session();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

}  // namespace

// A warning uses steps 0 and 1. A ban uses 0, 4 and 5, with 2 and 3 put in between for a card
// issued or reissued in this session, which is printed before it is given back.
void seqUserEntry::tickAccountBanCheck() {
  cGameSession* s = session();
  cPlayerDataManager* pdm = manager();
  const int32_t now = seqcommon::now();
  switch (slStep) {
    case 0: {
      const cPlayerData* p = player();
      // Without player data the account counts as not banned, so the warning is shown and the
      // entry goes on.
      const bool banned = p != nullptr && (p->drvFlags & kPLAYER_BANNED) != 0;
      openDialog(banned ? rscDialogMessagesUTF8::cheat_account_ban_applied : rscDialogMessagesUTF8::cheat_account_ban_warning);
      slTimeLimit = seqcommon::deadlineIn(kNoticeMs);
      bBanWarning = false;
      if (!banned) {
        slStep = 1;
        return;
      }
      ulTimeMark = static_cast<uint32_t>(now);
      slStep = s != nullptr && (s->ucNewCardIssued != 0 || s->ucInterimCard != 0) ? 2 : 4;
      return;
    }
    case 1:
      if (seqcommon::isTimeReached(now, slTimeLimit)) {
        closeDialog();
        setEntryPhase(136);
      }
      return;
    case 2:
      if (!seqcommon::isTimeReached(now, static_cast<int32_t>(ulTimeMark + kPrintDelayMs))) return;
      // Print requests gathered earlier, such as the whole face, are dropped before this print is
      // queued.
      if (pdm != nullptr) pdm->printFlags = 0;
      resetCardJob();
      if (pdm != nullptr) pdm->printCard(pCardJob);
      slStep = 3;
      return;
    case 3:
      if (!isCardJobDone()) return;
      ulTimeMark = static_cast<uint32_t>(now);
      slStep = 4;
      return;
    // Both times must have passed. A card that needs no print waits the full 10000 ms of the
    // notice; if a print ends 11000 ms after the notice opened, the eject follows at about 11500
    // ms.
    case 4:
      if (!seqcommon::isTimeReached(now, static_cast<int32_t>(ulTimeMark + kEjectDelayMs)) ||
          !seqcommon::isTimeReached(now, slTimeLimit)) {
        return;
      }
      if (pdm != nullptr) pdm->printFlags = 0;
      // The session is emptied before the card leaves, so nothing of the banned player is left in
      // it when phase 1 starts again.
      if (s != nullptr) s->clear();
      resetCardJob();
      if (cCardIF* card = Card()) card->reqEject(pCardJob);
      slStep = 5;
      return;
    case 5:
      if (!isCardJobDone()) return;
      // A failed eject is queued again after 50 ms, without a limit on the number of tries, and
      // the notice stays open meanwhile. The sleep blocks the calling thread.
      if (isCardFailed()) {
        usleep(kEjectRetrySleepUs);
        resetCardJob();
        if (cCardIF* card = Card()) card->reqEject(pCardJob);
        return;
      }
      closeDialog();
      usleep(kCancelSleepUs);
      if (cCardIF* card = Card()) card->reqCancel();
      setEntryPhase(1);
      return;
    default:
      return;
  }
}

// Asks for new event information only when the player's stored event differs from the current one;
// a match goes straight to phase 137.
void seqUserEntry::tickCheckEventInfoUpdated() {
  if (slStep == 0) {
    slStep = 1;
    cEventManager* events = cEventManager::_pInstance;
    const cEventInfo* current = events != nullptr ? events->getCurrentEventInfo() : nullptr;
    const cPlayerData* p = player();
    // With no current event the pair is kNoEvent and 0, so a player whose progress holds the same
    // pair needs no update.
    const uint32_t id = current != nullptr ? current->ulEventID : cEventInfoBase::kNoEvent;
    const uint16_t sub = current != nullptr ? current->usSubID : 0;
    // The stored sub ID is cut to 16 bits to match the event's width: 0x10002 compares as 2.
    if (p != nullptr && p->eventProgress.ulEventID == id && static_cast<uint16_t>(p->eventProgress.ulSubID) == sub) {
      setEntryPhase(137);
      return;
    }
    delete pEventInfoUpdater;
    pEventInfoUpdater = new cEventInfoUpdater(false);
    resetServerJob();
    pEventInfoUpdater->requestUpdater(&jobServer);
    slTimeLimit = seqcommon::deadlineIn(kEventNoticeMs);
    return;
  }
  // The updater is owned here and deleted only once its job is done, since the request may use it
  // until then. The time limit keeps the phase going for at least 1000 ms.
  if (isServerJobDone() && seqcommon::isTimeReached(slTimeLimit)) {
    delete pEventInfoUpdater;
    pEventInfoUpdater = nullptr;
    setEntryPhase(137);
  }
}

void seqUserEntry::tickCheckPrevEventResult() {
  if (slStep == 0) {
    const cPlayerDataManager* pdm = manager();
    if (pdm == nullptr || pdm->ucEventEntry == 0) {
      endWith(kRESULT_CARD);
      return;
    }
    slStep = 1;
    resetServerJob();
    cEventManager* events = cEventManager::_pInstance;
    // Only a job still idle is marked done, so one that has already been started is not
    // overwritten.
    if (events == nullptr || !events->requestPersonalEventResult(&jobServer, player())) {
      // No event client: the request ends at once, as a failed one does.
      if (jobServer.getState() == cJobDesc::kSTATE_IDLE) jobServer.setState(cJobDesc::kSTATE_DONE);
    }
    openDialog(rscDialogMessagesUTF8::waiting_for_event_result);
    slTimeLimit = seqcommon::deadlineIn(kResultNoticeMs);
    return;
  }
  if (slStep == 1) {
    if (isServerJobDone() && seqcommon::isTimeReached(slTimeLimit)) {
      closeDialog();
      slStep = 2;
    }
    return;
  }
  if (!isDialogClosed()) return;
  cEventManager* events = cEventManager::_pInstance;
  const cEventInfo* result = events != nullptr ? events->getPersonalEventResultInfo() : nullptr;
  // The job's own result is not looked at: the event ID in the result information alone decides
  // whether a previous result is reported.
  endWith(result != nullptr && result->ulEventID != cEventInfoBase::kNoEvent ? kRESULT_CARD_EVENT_RESULT : kRESULT_CARD);
}
