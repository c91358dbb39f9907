// seqVSResult: the in-store battle result's phase order.
#include "game/battle/SeqVSResult.h"

#include <cstring>

// Steps the in-store result from the points count, through an optional avatar notice, to the
// screenshot wait and the kill, moving on when a shared step reports true.
void seqVSResult::makeName() {
  setName("VsResult");
}

void seqVSResult::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_POINT_RESULT: tickPointResult(); break;
    case kPHASE_MYCHARA_PARTS: tickMyCharaParts(); break;
    case kPHASE_WAIT_AND_KILL: tickWaitAndKill(); break;
    case kPHASE_KILL: kill(); break;
    default: break;
  }
  // This follows the phase step in every tick, even the one that calls kill().
  tickAlways();
}

void seqVSResult::tickPointResult() {
  if (!tickCounting()) return;
  if (withAvatar() && bAvatarOverflow) {
    setPhase(kPHASE_MYCHARA_PARTS);
    return;
  }
  closePanel();
  setPhase(kPHASE_WAIT_AND_KILL);
}

void seqVSResult::tickMyCharaParts() {
  if (tickAvatarNotice()) setPhase(kPHASE_WAIT_AND_KILL);
}

void seqVSResult::tickWaitAndKill() {
  if (tickScreenShotWait()) setPhase(kPHASE_KILL);
}
