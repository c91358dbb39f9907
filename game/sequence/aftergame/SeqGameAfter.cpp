// The after-game queue.
#include "game/sequence/aftergame/SeqGameAfter.h"

#include "game/app/EventInfo.h"
#include "game/app/GameSession.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/Player.h"
#include "game/sequence/FlowSteps.h"
#include "game/sequence/boot/BootCommon.h"

void seqGameAfter::makeName() { setName("GameAfter"); }

// Every condition has to hold; a missing session, monitor or wrapper counts as not ready, and each
// pointer is tested before it is used.
bool seqGameAfter::isOnlineReady() {
  cGameSession* session = cGameSession::_pInstance;
  if (session == nullptr || (session->statusWord() & kSTATUS_OFFLINE) != 0) return false;
  const cNetStatMonitor* m = cNetStatMonitor::_pInstance;
  const cOstravWrapper* w = cOstravWrapper::_pInstance;
  return m != nullptr && m->bEth0Carrier && !m->bStoreUnconfirmed && w != nullptr && w->_bServiceStarted.load() &&
         m->isOstravAuthorized() && m->isDBServerAlive();
}

// Photo and event entry without a sticker give 1, 3, 5, 6; a play that is not online-ready gives
// just 5, 6.
std::vector<int32_t> seqGameAfter::buildQueue() {
  std::vector<int32_t> steps;
  cGameSession* session = cGameSession::_pInstance;
  if (session != nullptr && isOnlineReady()) {
    const uint32_t flags = session->flagsWord();
    if ((flags & kFLAG_PHOTO) != 0) steps.push_back(kSTEP_PHOTO);
    const cPlayerData* data = session->pPlayer != nullptr ? &session->pPlayer->playerData : nullptr;
    if (data != nullptr) {
      const sPlayerLastEvent& last = data->lastEvent;
      // A personal result is there when the first byte of its event number is not 0.
      const bool present = last.ulEventID != cEventInfoBase::kNoEvent && (last.ulEventID & 0xFFu) != 0;
      if (present && (last.usFlags & kAWARD_STICKER) != 0) steps.push_back(kSTEP_STICKER);
    }
    // Without player data the stamp step still follows an event entry; with it, a card already
    // marked done is skipped.
    if ((flags & kFLAG_EVENT_ENTRY) != 0 && (data == nullptr || (data->eventProgress.usFlags & kSTAMP_DONE) == 0)) {
      steps.push_back(kSTEP_STAMP);
    }
  }
  steps.push_back(kSTEP_USER_EXIT);
  steps.push_back(kSTEP_END);
  return steps;
}

void seqGameAfter::onCreate(void*) { setPhase(kSTEP_NONE); }

void seqGameAfter::onTick(void*) {
  // Lets the queue be built once: after startNext has set a phase, later ticks return here.
  if (slPhase != kSTEP_NONE || slNextPhase != kSTEP_NONE) return;
  queue = buildQueue();
  cursor = 0;
  startNext();
}

void seqGameAfter::startNext() {
  for (;;) {
    if (cursor >= queue.size()) return;
    // The cursor moves on before the child starts, so while a step runs it points at the step
    // after it. childTerminationHandler relies on this when it inserts.
    const int32_t kind = queue[cursor++];
    setPhase(kind);
    cSequence* child = nullptr;
    switch (kind) {
      case kSTEP_PHOTO:
        child = flow_steps::makeScreenShot();
        break;
      case kSTEP_STICKER:
        child = flow_steps::makeEventSticker();
        break;
      case kSTEP_STAMP:
        child = flow_steps::makeEventStamp();
        break;
      case kSTEP_FRAME:
        child = flow_steps::makeMyFrame();
        break;
      case kSTEP_USER_EXIT:
        child = flow_steps::makeUserExit(pCardJob);
        break;
      case kSTEP_END:
        kill();
        return;
      default:
        return;
    }
    if (child != nullptr) {
      // The loop stops while a child runs; childTerminationHandler resumes it.
      boot::startChild(*this, child);
      return;
    }
    // A step whose maker gave no sequence ends at once: the next follows.
  }
}

void seqGameAfter::childTerminationHandler(long, long) {
  const cGameSession* session = cGameSession::_pInstance;
  // slNextPhase still holds the kind of the step that just ended. With the queue 3, 5, 6 and the
  // cursor at 1, the insert gives 3, 4, 5, 6 and startNext runs the frame step next. Testing for
  // the stamp step keeps the frame from being inserted again after other steps, although the
  // session bit is not cleared here.
  if (slNextPhase == kSTEP_STAMP && session != nullptr && (session->ulFlags & kSTATUS_FRAME_AWARDED) != 0) {
    queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(cursor), kSTEP_FRAME);
  }
  // The child's result is not looked at, so the queue goes on however a step ended.
  startNext();
}
