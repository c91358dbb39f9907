// seqVSAvatarPoint: one avatar point for waiting, its animation and the part notice.
#include "game/battle/SeqVSAvatarPoint.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/battle/SeqBattleResult.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostVSAvatarPoint.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"

namespace {

// Awards one avatar point, shows the gain on its own panel and, when the point makes a part due,
// opens a notice before it ends. The first tick fixes the old value, the new value and the
// part-due flag; later phases read them and do no counting of their own. The two display phases
// are split by slStep, which has to be 0 when each begins, and slStart times the waits in both.
cVostManager* vost() { return cVostManager::g_pVostManager; }

cPlayerData* player() {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

// Takes the pointer by reference and clears it, so onExit and then the destructor can both call it
// and the panel is released once.
void freePanel(cVostVSAvatarPoint*& panel) {
  if (panel == nullptr) return;
  panel->end();
  panel->destroy();
  delete panel;
  panel = nullptr;
}

}  // namespace

seqVSAvatarPoint::~seqVSAvatarPoint() { freePanel(pPanel); }

void seqVSAvatarPoint::makeName() {
  setName("VSAvatarPoint");
}

void seqVSAvatarPoint::onCreate(void*) {
  pPanel = new cVostVSAvatarPoint();
  pPanel->initialize();
  if (cVostManager* m = vost()) {
    if (cVostBackGround* b = m->getBackGround()) b->setColorBlue();
    if (cVostBackGround* b = m->getBackGroundBlend()) b->end();
    if (cVostBackGround* b = m->getBackGroundWipe()) b->end();
  }
  setPhase(kPHASE_INITIALIZE);
}

void seqVSAvatarPoint::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_POINT_RESULT: tickPointResult(); break;
    case kPHASE_MYCHARA_PARTS: tickMyCharaParts(); break;
    case kPHASE_WAIT_AND_KILL: tickWaitAndKill(); break;
    case kPHASE_KILL: kill(); break;
    default: break;
  }
}

void seqVSAvatarPoint::tickInitialize() {
  cPlayerData* p = player();
  usOld = p != nullptr ? p->avatarPoint : 0;
  const battleresult::sAvatarGain g = battleresult::addAvatarPoints(usOld, 1);
  usNew = g.points;
  bOverflow = g.partDue;
  // Stored before the animation starts, so the point does not depend on the display running to its
  // end. Without a player the panel still counts from 0 to the new value and nothing is stored.
  if (p != nullptr) p->avatarPoint = usNew;
  pPanel->setNowMyCharPoint(usOld);
  seqcommon::setLamps(seqcommon::kLAMP_START);
  setPhase(kPHASE_POINT_RESULT);
}

void seqVSAvatarPoint::tickPointResult() {
  // A wrapped value is counted up to 10 on the panel.
  const long shown = bOverflow && usNew == 0 ? 10 : usNew;
  switch (slStep) {
    case 0:
      slStart = seqcommon::now();
      slStep = 1;
      return;
    case 1:
      if (!seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slStart) + 3000u))) return;
      seqcommon::playCue("rankup_se");
      pPanel->getMyCharaPoint();
      pPanel->setTgtMyCharPoint(usOld, shown);
      pPanel->setNowMyCharPoint(shown);
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slStep = 2;
      return;
    default:
      // Counted from the same slStart as step 1, so it leaves 5000 after the count-up began at
      // 3000. The start button ends it sooner, but has no effect in the steps before.
      if (!seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slStart) + 8000u)) &&
          !seqcommon::isStartPressed()) {
        return;
      }
      seqcommon::playCue("kettei_norm");
      pPanel->end();
      pPanel->setNowMyCharPoint(shown);
      seqcommon::lampsOff();
      setPhase(bOverflow ? kPHASE_MYCHARA_PARTS : kPHASE_WAIT_AND_KILL);
      return;
  }
}

void seqVSAvatarPoint::tickMyCharaParts() {
  cVostManager* m = vost();
  cVostMessageDialog* d = m != nullptr ? m->getMessageDialog() : nullptr;
  switch (slStep) {
    case 0:
      menucommon::openDialog(rscDialogMessagesUTF8::mychara);
      d = menucommon::dialog();
      slStart = seqcommon::now();
      slStep = 1;
      return;
    case 1:
      // Without a dialog the wait falls through, and step 2 then leaves the phase on the next
      // tick.
      if (d != nullptr && !seqcommon::isStartPressed() &&
          !seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slStart) + 3000u))) {
        return;
      }
      if (d != nullptr && d->isStart()) d->end();
      slStep = 2;
      return;
    default:
      if (d == nullptr || d->isEnd()) setPhase(kPHASE_WAIT_AND_KILL);
      return;
  }
}

void seqVSAvatarPoint::tickWaitAndKill() { setPhase(kPHASE_KILL); }

void seqVSAvatarPoint::onExit(void*) {
  battleresult::leaveResultScreens();
  // seqVSBattleMode tests this value as bit 4 to run the avatar slot step.
  slResult = bOverflow ? kRESULT_PART_DUE : 0;
  if (bOverflow) {
    if (cPlayerData* p = player()) p->avatar.wonItem = -1;
  }
  freePanel(pPanel);
}
