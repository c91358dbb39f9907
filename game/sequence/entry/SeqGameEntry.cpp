// The entry dispatcher's transitions.
#include "game/sequence/entry/SeqGameEntry.h"

#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/FlowSteps.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/sequence/seam/FlowSequences.h"
#include "game/util/BookKeeping.h"
#include "game/util/Config.h"
#include "game/util/JobDesc.h"

// Runs the opening of a play as a chain of child sequences: onCreate() starts the first one
// through go(), and childTerminationHandler() uses the phase and the child's result to start the
// next one the same way. The chain stops when the handler sets kPHASE_END, which onTick() turns
// into kill(). onExit() then hands the card over, but only if the data update step reported
// success through bDataUpdated. The card job passed in here is shared with the card-related
// children and must outlive them. The player, session and managers are reached through global
// instances and checked for null before use.
seqGameEntry::seqGameEntry(cJobDesc* cardJob) : pCardJob(cardJob) {}

void seqGameEntry::makeName() { setName("GameEntry"); }

// The phase is set before the child starts because the handler picks its case by phase. With a
// null child the handler is called directly, so several steps can pass inside one call: a null
// previous-event step takes its default result 0, and the handler goes straight on to the start
// menu.
void seqGameEntry::go(int32_t phase, cSequence* child, int32_t pendingResult) {
  setPhase(phase);
  if (child != nullptr) {
    boot::startChild(*this, child);
    return;
  }
  // A step not in the tree: its neutral result at once.
  childTerminationHandler(kNoHandle, pendingResult);
}

// Without a card reader the card entry is left out, and the play goes directly to the guest car
// select with the selection music.
void seqGameEntry::onCreate(void*) {
  if (cBookKeeping* book = boot::bookKeeping()) book->incPlayStartInterval();
  if (cNetStatMonitor* m = cNetStatMonitor::_pInstance) {
    // Asks for new checks of the three servers when the monitor is not fully online or the store
    // state is still unconfirmed.
    if (!m->isFullyOnline() || m->bStoreUnconfirmed) {
      m->requestCheckDBServer(1);
      m->requestCheckMatchServer(1);
      m->requestCheckEventServer(1);
    }
  }
  cApplication* app = cApplication::pInst;
  if (app != nullptr) app->ulGameMode = kPlayState;
  const cConfig* config = boot::config();
  if (config != nullptr && config->bUseCardRW) {
    go(kPHASE_USER_ENTRY, new seqUserEntry(pCardJob));
    return;
  }
  seqcommon::playSong(seqcommon::kSONG_MUSIC, kSelectSong, app != nullptr ? app->ucVolumeExtra[0] : 0, false);
  go(kPHASE_CAR_SELECT, flow_sequences::makeCarSelect(flow_sequences::kCAR_SELECT_GUEST));
}

// Called before the next child is made, so that step starts from blank player data. The three
// targets are guarded separately: a missing manager or top bar does not stop the others from being
// reset.
void seqGameEntry::resetPlayer() {
  cGameSession* session = cGameSession::_pInstance;
  if (session != nullptr && session->pPlayer != nullptr) session->pPlayer->playerData.init();
  if (session != nullptr && session->pPlayerDataManager != nullptr) session->pPlayerDataManager->initialize();
  const cVostManager* m = cVostManager::g_pVostManager;
  if (cVostTopBar* bar = m != nullptr ? m->getTopBar() : nullptr) {
    bar->setTopBar_DriverName("", 0);
    bar->setTopBar_HomeArea("", 0);
    bar->setTopBar_RacerClass(0, 0);
  }
}

void seqGameEntry::onTick(void*) {
  // The end is taken from the tick, so setting kPHASE_END in the handler does not kill the
  // sequence in the middle of a child's termination.
  if (slPhase == kPHASE_END) kill();
}

// The child handle is ignored; only the phase and the result count. This can be re-entered through
// go() when a step has no child, so every case returns straight after its transition and touches
// nothing afterwards.
void seqGameEntry::childTerminationHandler(long, long result) {
  using flow_sequences::makeCarSelect;
  cGameSession* session = cGameSession::_pInstance;
  switch (slNextPhase) {
    case kPHASE_USER_ENTRY:
      switch (result) {
        case seqUserEntry::kRESULT_CLOSING:
        case seqUserEntry::kRESULT_NO_CARD_AFTER_OFFER:
          // Both outcomes go on as a guest, so data left from an earlier player is cleared first.
          resetPlayer();
          go(kPHASE_CAR_SELECT, makeCarSelect(flow_sequences::kCAR_SELECT_GUEST));
          return;
        case seqUserEntry::kRESULT_NO_CARD:
          // The reset comes before the new card step, which therefore does not begin with an
          // earlier player's data.
          resetPlayer();
          go(kPHASE_CREATE_CARD, flow_steps::makeCreateCard(pCardJob), flow_steps::kPendingCreateCardResult);
          return;
        case seqUserEntry::kRESULT_CARD:
        case seqUserEntry::kRESULT_CARD_VERSION_UP:
          go(kPHASE_START_MENU, flow_steps::makeStartMenu(pCardJob), flow_steps::kPendingStartMenuResult);
          return;
        case seqUserEntry::kRESULT_CARD_EVENT_RESULT:
          go(kPHASE_PREV_EVENT, flow_steps::makePrevEventResult());
          return;
        default:
          return;
      }
    case kPHASE_CREATE_CARD:
      // Result 1 goes on as a guest and result 2 with a card; the two differ only in the kind of
      // car select they open.
      if (result == 1) {
        go(kPHASE_CAR_SELECT, makeCarSelect(flow_sequences::kCAR_SELECT_GUEST));
      } else if (result == 2) {
        go(kPHASE_CAR_SELECT, makeCarSelect(flow_sequences::kCAR_SELECT_CARD));
      }
      return;
    case kPHASE_CAR_SELECT:
      // Result 0 ends the entry without a data update, so bDataUpdated stays false and onExit()
      // sends no card. Results 1 and 2 pass through the update first.
      if (result == 0) {
        if (session != nullptr && session->pPlayerDataManager != nullptr) session->pPlayerDataManager->setupNobodysAvatar();
        setPhase(kPHASE_END);
      } else if (result == 1 || result == 2) {
        go(kPHASE_USER_UPDATE, flow_steps::makeUserUpdate(pCardJob), flow_steps::kPendingUserUpdateResult);
      }
      return;
    case kPHASE_PREV_EVENT:
      go(kPHASE_START_MENU, flow_steps::makeStartMenu(pCardJob), flow_steps::kPendingStartMenuResult);
      return;
    case kPHASE_START_MENU:
      switch (result) {
        case 0:
          go(kPHASE_USER_UPDATE, flow_steps::makeUserUpdate(pCardJob), flow_steps::kPendingUserUpdateResult);
          return;
        case 1:
          go(kPHASE_GARAGE, flow_sequences::makeGarage(pCardJob));
          return;
        case 2:
          go(kPHASE_USER_CHECK, flow_steps::makeUserCheck(pCardJob));
          return;
        case 3:
          go(kPHASE_CAR_SELECT, makeCarSelect(flow_sequences::kCAR_SELECT_CARD));
          return;
        default:
          return;
      }
    case kPHASE_USER_CHECK: {
      // The child's result is not used here; the card kind in the session decides. Without a
      // session the kind is kCARD_NONE, which matches neither branch and leaves the phase as it
      // is.
      const int32_t kind = session != nullptr ? session->slCardKind : cGameSession::kCARD_NONE;
      if (kind == cGameSession::kCARD_ISSUED) {
        setPhase(kPHASE_END);
      } else if (kind == cGameSession::kCARD_READ) {
        go(kPHASE_USER_UPDATE, flow_steps::makeUserUpdate(pCardJob), flow_steps::kPendingUserUpdateResult);
      }
      return;
    }
    case kPHASE_GARAGE:
      // A bought car is billed as one item and marked in the play log before the car select opens.
      // The bit is ORed in, so award bits already set are kept. Any result other than 1 or 2,
      // including the 0 used when no garage child exists, goes to the data update.
      if (result == 1) {
        if (cOstravWrapper* w = cOstravWrapper::_pInstance) {
          w->sendBillingRequest(static_cast<OSTRAV_ID_BILLING_ITEM>(kBillingNewCar), 1);
        }
        if (session != nullptr) session->ulAwardWord |= kPlayLogNewCar;
        go(kPHASE_CAR_SELECT, makeCarSelect(flow_sequences::kCAR_SELECT_BOUGHT));
      } else if (result == 2) {
        if (cBookKeeping* book = boot::bookKeeping()) book->incShopSelectCount();
        go(kPHASE_CUSTOM_SHOP, flow_sequences::makeCustomShop());
      } else {
        go(kPHASE_USER_UPDATE, flow_steps::makeUserUpdate(pCardJob), flow_steps::kPendingUserUpdateResult);
      }
      return;
    case kPHASE_CUSTOM_SHOP:
      go(kPHASE_USER_UPDATE, flow_steps::makeUserUpdate(pCardJob), flow_steps::kPendingUserUpdateResult);
      return;
    case kPHASE_USER_UPDATE:
      // Results 0 to 3 all count as a finished update. The flag must be set here, since onExit()
      // has no other sign that the card may be sent.
      if (result >= 0 && result <= 3) {
        bDataUpdated = true;
        setPhase(kPHASE_END);
      }
      return;
    case kPHASE_END_AT_ONCE:
      kill();
      return;
    default:
      return;
  }
}

// The shop fields are settled before the card conditions are tested, so this also happens when no
// card is sent.
void seqGameEntry::onExit(void*) {
  cGameSession* session = cGameSession::_pInstance;
  if (session == nullptr || session->pPlayer == nullptr) return;
  cPlayerData& data = session->pPlayer->playerData;
  if (data.shopExecDisparity != 0) {
    data.shopExecDisparity = 0;
    // The mode cycles through 0 to 3: a stored 2 becomes 3, and a stored 3 becomes (3 + 1) % 4 =
    // 0. Clearing the disparity first means one disparity advances it once.
    data.prevShopExecMode = static_cast<uint8_t>((data.prevShopExecMode + 1) % 4);
  }
  cPlayerDataManager* manager = session->pPlayerDataManager;
  // The card is sent only when the update succeeded and the job has reached its done state.
  if (!bDataUpdated || pCardJob == nullptr || manager == nullptr || pCardJob->getState() != cJobDesc::kSTATE_DONE) return;
  manager->sendBufferCard(pCardJob);
  manager->printFlags |= 1u;
  // A player with no races yet also gets the whole-face print flag, added to the bit set just
  // above.
  if (data.totalRace == 0) manager->printFlags |= cPlayerDataManager::kPRINT_WHOLE_FACE;
}
