// seqUserExit's life cycle, the rules it decides by and what its phases share.
#include "game/sequence/aftergame/SeqUserExit.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/app/seam/OnlineService.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/DriverClass.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTips.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/VostProgressBar.h"

namespace {

// The pointer comes in by reference and is left null, so a second call for the same member returns
// at once. That lets onExit() and the destructor both go through releaseScreens().
template <class T>
void endAndDelete(T*& effect) {
  if (effect == nullptr) return;
  effect->destroy();
  delete effect;
  effect = nullptr;
}

}  // namespace

const sMsgOne seqUserExit::kCardWritingLine = {"免許証に今回のプレイを記録しています。終わるまで免許証を抜かないでください。",
                                              "正在将本次游戏记录写入驾照。完成前请勿取出驾照。"};

seqUserExit::seqUserExit(cJobDesc* cardJob) : pCardJob(cardJob) {}

seqUserExit::~seqUserExit() {
  // Descriptors a worker may still hold go only once it has let them go.
  seqcommon::stopJob(serverJob);
  seqcommon::stopJob(penaltyJob);
  releaseScreens();
  // The tips and the network message are not part of releaseScreens(), so onExit() leaves them
  // standing and they go here at the latest. The tips are usually gone since the eject.
  if (pTips != nullptr) {
    pTips->stop();
    delete pTips;
    pTips = nullptr;
  }
  endAndDelete(pNetMessage);
}

void seqUserExit::makeName() {
  setName("UserExit");
}

// The limit itself does not count as above it: online, 0 plays left give mode 0 and 1 gives mode
// 4; offline, 11 give 0 and 12 give 4.
uint32_t seqUserExit::writeMode(int32_t leftCount, bool online) {
  return leftCount > (online ? kFullWriteLeftOnline : kFullWriteLeftOffline) ? kWriteModeFull : 0u;
}

bool seqUserExit::needsPrint(bool requested, uint32_t playerFlags, uint32_t held, uint32_t changedAreas,
                             int32_t leftCount) {
  if (requested) return true;
  if ((playerFlags & (1u << 16)) != 0) return true;
  if ((held & kBTN_UP) != 0 && (held & kBTN_DOWN) != 0) return true;
  // Bit 0 alone (value 1) asks for no print; 2 or 3 does, since a higher bit is set.
  if (changedAreas > 1) return true;
  // The cast turns -1 into the largest unsigned value, so an unknown count fails this test while 0
  // to 3 pass.
  return static_cast<uint32_t>(leftCount) <= kPrintLeftCount;
}

// The low six bits of the status are compared as one number, so 1 counts and 3 does not. Status
// 0x8001 with team 5 sets the status, flag and team bits, together 0x38000000.
uint32_t seqUserExit::awardBits(int32_t driverClass, uint16_t teamStatus, int32_t teamId) {
  uint32_t bits = 0;
  if (driverClass == cDriverClass::kClassMax) bits |= kAWARD_TOP_CLASS;
  if ((teamStatus & 0x3Fu) == 1) bits |= kAWARD_TEAM_STATUS;
  if ((teamStatus & 0x8000u) != 0) bits |= kAWARD_TEAM_FLAG;
  if (teamId != -1) bits |= kAWARD_TEAM;
  return bits;
}

void seqUserExit::onCreate(void*) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr) {
    m->createMessageDialog();
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->setHeadLineString(0);
      bar->setHeadLineColorNone();
    }
    if (cVostBackGround* back = m->getBackGround()) back->setColorBlue();
    if (cVostGuide* guide = m->getGuide()) guide->stopGuide();
  }
  // Only the sequence's own jobs are reset. The card job comes from the caller: its result is read
  // below, and phase 1 waits for it if it still runs.
  serverJob.reset();
  penaltyJob.reset();
  pGameOver = new cVostEffect(VOST_GAMEPATH(kGameOverResource));
  pGameOver->initialize(0L);
  pGameOver->bVisible = false;
  pNetMessage = new cVostEffect(VOST_GAMEPATH_JP(kNetMessageResource));
  pNetMessage->initialize(0L);
  pNetMessage->bVisible = false;
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ENTRY);
  if (cVostPack* pack = cVostPackManager::getCurrent()) pack->initialize();
  cGameSession* s = cGameSession::_pInstance;
  if (s != nullptr) {
    s->statusWord() |= kSTATUS_USER_EXIT;
    // A card job that ended in error leaves the card face to be printed again in full.
    if (pCardJob != nullptr && pCardJob->getState() == cJobDesc::kSTATE_DONE && isCardFailed() &&
        s->pPlayerDataManager != nullptr) {
      uint32_t& mask = s->pPlayerDataManager->printFlags;
      // Clears bit 0 and sets bits 1 to 9, leaving higher bits alone: 0x001 becomes 0x3FE, which
      // is above 1 and so makes needsPrint() true.
      mask = (mask & ~1u) | 0x3FEu;
    }
  }
  setPhase(kPHASE_INITIALIZE);
}

// One handler runs per tick, so a phase set inside a handler begins on the next tick. The handlers
// take slStep 0 as their first tick.
void seqUserExit::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_WAIT_CARD: tickWaitCard(); break;
    case kPHASE_SERVER_UPDATE: tickServerUpdate(); break;
    case kPHASE_OFFLINE: tickOffline(); break;
    case kPHASE_WRITE: tickWrite(); break;
    case kPHASE_WRITE_ERROR: tickWriteError(); break;
    case kPHASE_WRITE_RESUME: tickWriteResume(); break;
    case kPHASE_PENALTY: tickPenalty(); break;
    case kPHASE_PRINT: tickPrint(); break;
    case kPHASE_PRINT_ERROR: tickPrintError(); break;
    case kPHASE_EJECT: tickEject(); break;
    case kPHASE_EJECT_ERROR: tickEjectError(); break;
    case kPHASE_GAME_OVER: tickGameOver(); break;
    case kPHASE_CLOSE: tickClose(); break;
    default: break;
  }
}

void seqUserExit::onExit(void*) {
  seqcommon::releaseJob(serverJob);
  seqcommon::releaseJob(penaltyJob);
  // The class keeps no pointer to the pack and reaches it through getCurrent(), so it is destroyed
  // before the current pack is reset.
  if (cVostPack* pack = cVostPackManager::getCurrent()) pack->destroy();
  cVostPackManager::resetCurrent();
  releaseScreens();
}

void seqUserExit::releaseScreens() {
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
  endAndDelete(pGameOver);
  cVostCardEject::release(pCardEject);
  endAndDelete(pProgressBar);
}

// ---- Shared ----

bool seqUserExit::isOnline(bool checkOffline) {
  const cGameSession* s = cGameSession::_pInstance;
  // Phase 1 asks with the session's offline bit included. Phase 6 passes false and judges by the
  // network alone, as it stands at the moment of the write.
  if (checkOffline && s != nullptr && (s->ulFlags & kSTATUS_OFFLINE) != 0) return false;
  return seqcommon::isNetworkUsable();
}

// Without a card job there is nothing to wait for, so the answer is yes and the phases that poll
// it move on.
bool seqUserExit::isCardJobDone() const {
  return pCardJob == nullptr || pCardJob->getState() == cJobDesc::kSTATE_DONE;
}

// Needed before each new card request: a descriptor still in its done state would make
// isCardJobDone() report the new work as finished at once.
void seqUserExit::resetCardJob() {
  if (pCardJob != nullptr) seqcommon::resetJob(*pCardJob);
}

// A missing card unit counts as a failure, though its error code then reads 0.
bool seqUserExit::isCardFailed() {
  const cCardIF* card = Card();
  return card == nullptr || card->_status.load() == cCardIF::kSTATUS_FAILED;
}

int32_t seqUserExit::cardErrorCode() {
  const cCardIF* card = Card();
  return card != nullptr ? card->_error_code : 0;
}

// The delay counts from slPhaseStart, so a phase must set that in its first step before it polls
// here. Buttons already held when the error appears do not dismiss it at once.
bool seqUserExit::isResumePressed() const {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr && seqcommon::isTimeReached(slPhaseStart + kErrorInputDelayMs) && seqcommon::isStartAndView(*ui);
}

void seqUserExit::openDialog(const sDialogMsg& msg) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m == nullptr) return;
  m->createMessageDialog();
  if (cVostMessageDialog* d = m->getMessageDialog()) {
    d->set(msg);
    d->start();
  }
}

// Only starts the closing, and not twice. Phases that need the dialog gone poll isDialogClosed()
// afterwards.
void seqUserExit::closeDialog() {
  cVostManager* m = cVostManager::g_pVostManager;
  cVostMessageDialog* d = m != nullptr ? m->getMessageDialog() : nullptr;
  if (d != nullptr && d->isStart() && !d->bClosing) d->end();
}

bool seqUserExit::isDialogClosed() {
  cVostManager* m = cVostManager::g_pVostManager;
  cVostMessageDialog* d = m != nullptr ? m->getMessageDialog() : nullptr;
  return d == nullptr || d->isEnd();
}

void seqUserExit::setServerAlive(bool alive) {
  if (cNetStatMonitor* monitor = cNetStatMonitor::_pInstance) monitor->abServerAlive[iNetStatHost::kSERVER_DB] = alive;
}

// Called from phase 3 and again from phase 4 when the update failed; the second call just repeats
// the same settings.
void seqUserExit::showNetMessage() {
  if (pNetMessage == nullptr) return;
  pNetMessage->bVisible = true;
  pNetMessage->swapMomlist(0, 1, vostIsChinese() ? 1 : 0, 1);
  pNetMessage->setFitText2Bilingual(kNetMessageLineKey, kCardWritingLine, true);
}

void seqUserExit::makeTips() {
  if (pTips != nullptr) return;
  const cGameSession* s = cGameSession::_pInstance;
  const cPlayerData* player = s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
  // A player with 149 races still gets the tips, one with 150 does not. Phases 3 and 6 both call
  // this, and the null test above keeps the first set.
  if (player == nullptr || player->totalRace >= static_cast<uint32_t>(kTipsPlayLimit)) return;
  pTips = new cVostTips();
  pTips->initialize(0);
}

// Called at several points of the eject and the game over; once the bar is no longer started,
// further calls do nothing.
void seqUserExit::closeTopBar() {
  cVostManager* m = cVostManager::g_pVostManager;
  cVostTopBar* bar = m != nullptr ? m->getTopBar() : nullptr;
  if (bar == nullptr || !bar->isStarted()) return;
  bar->setTopBar_DispSystemWait();
  bar->setTopBar_PlayerParam();
  bar->setHeadLineString(0);
  bar->setHeadLineColorNone();
  bar->end();
}
