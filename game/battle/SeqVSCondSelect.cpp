// seqVSCondSelect: the in-store condition select's own steps.
#include "game/battle/SeqVSCondSelect.h"

#include <cstdio>
#include <cstring>

#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/SeqNetMatchingSelect.h"
#include "game/carsim/StreamCar.h"
#include "game/network/MatchInterface.h"
#include "game/network/StoreMonitor.h"
#include "game/playerdata/Player.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"

// Adds the in-store steps to the shared condition select by overriding its hooks. Creation runs
// the shared setup and then enters the promotion phase, where tickOwnPhase shows a notice or moves
// straight on to waiting for the screen. Ticks of other phases return false from tickOwnPhase. The
// notice belongs to this object, so leaving early still frees it here. The remaining hooks judge
// how long the rival may stay silent, drop the link when it is gone, and choose the course code,
// rival car and loading screen.
seqVSCondSelect::~seqVSCondSelect() { delete pNotice; }

void seqVSCondSelect::makeName() {
  setName("VSCondSelect");
}

void seqVSCondSelect::onCreate(void* arg) {
  seqBattleCondSelect::onCreate(arg);
  enter(kPHASE_PROMOTION);
}

bool seqVSCondSelect::tickOwnPhase() {
  if (slPhase == kPHASE_RIVAL_INFO && !bPhaseEntered) {
    battle::headline(21);
    // bPhaseEntered is read but not set in this branch. While it stays false, each tick pushes the
    // limit another 30 s ahead, so the countdown runs only once the flag is raised.
    slRivalInfoLimit = seqcommon::now() + kRivalInfoLimitMs;
    return false;
  }
  if (slPhase != kPHASE_PROMOTION) return false;
  const cGameSession* s = cGameSession::_pInstance;
  const cPlayer* player = s != nullptr ? s->pPlayer : nullptr;
  // A non-null player implies a non-null session, so s is not tested again. Without a player or a
  // card the state is 0, which shows no notice.
  const int32_t state = player != nullptr && s->hasPlayerWithCard() ? player->playerData.driverClass.state : 0;
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    if (state == 1 || state == 2) {
      pNotice = new cVostEffect(VOST_GAMEPATH(state == 1 ? seqNetMatchingSelect::kPromoteEffect
                                                         : seqNetMatchingSelect::kDemoteEffect));
      pNotice->initialize(0L);
      char text[256];
      seqNetMatchingSelect::noticeText(state, player->playerData.driverClass.classIndex, boot::isChinese(), text, sizeof text);
      pNotice->setFitTextArray2SJIS(0, 0, text);
      slDeadline = seqcommon::now() + kNoticeMs;
      // Returning here keeps the notice up. With any other state the code falls through and leaves
      // the phase in this same tick.
      return true;
    }
  } else if (pNotice != nullptr && !seqcommon::isTimeReached(slDeadline)) {
    return true;
  }
  delete pNotice;
  // Clearing the pointer keeps the destructor from deleting the notice a second time.
  pNotice = nullptr;
  enter(kPHASE_WAIT_SCREEN);
  return true;
}

bool seqVSCondSelect::isRivalLost() const {
  const int32_t now = seqcommon::now();
  // A limit of 0 means the rival-info phase has not set one yet.
  if (slPhase == kPHASE_RIVAL_INFO && slRivalInfoLimit != 0 && seqcommon::isTimeReached(now, slRivalInfoLimit)) return true;
  const int32_t silent = now - slLastHeard;
  if (slPhase == kPHASE_WAIT_CHOICE) return silent > kWaitSilenceMs;
  // The comparison is strict: in a boost phase 1000 ms of silence still passes and 1001 ms counts
  // as lost.
  if (slPhase == kPHASE_BOOST_WAITING || slPhase == kPHASE_BOOST_CHOOSER) return silent > kBoostSilenceMs;
  return false;
}

const sDialogMsg& seqVSCondSelect::rivalLeftDialog() const { return rscDialogMessagesUTF8::opponent_vs_rival_gone; }

void seqVSCondSelect::onRivalLeft() {
  if (cMatchInterface* m = match()) m->leave();
  if (cStoreMonitor* monitor = cStoreMonitor::_pInstance) monitor->setEnableStoreMatchMode(false);
}

void seqVSCondSelect::afterSendCourseNumber() {
  // Without a match interface ulCourseCode keeps its earlier value.
  if (cMatchInterface* m = match()) ulCourseCode = static_cast<uint32_t>(m->getCourseNumber());
}

iCarProgram* seqVSCondSelect::makeRivalCar() {
  const cGameSession* s = cGameSession::_pInstance;
  // The two sides are actors 0 and 1, so own id 0 gives rival 1 and own id 1 gives (1 + 1) & 1 =
  // 0. Without an opponent the number is 255.
  const unsigned long rival = s != nullptr && s->pOpponent != nullptr ? static_cast<unsigned long>((ownActorId() + 1) & 1) : 255UL;
  return new cNetworkCar(rival);
}

int32_t seqVSCondSelect::loadingScreenType() const {
  const cEventManager* events = cEventManager::_pInstance;
  const cGameSession* s = cGameSession::_pInstance;
  const bool next = events != nullptr && events->next.ulEventID != 0xFFFF;
  // The whole chain of conditions decides between 2 and 0. With a next event and a card player,
  // race counts 0 and 2 give 2, while count 1 gives 0.
  return next && s != nullptr && s->hasPlayerWithCard() && s->slRaceCount % 2 == 0 ? 2 : 0;
}
