// The network battle's link supervision.
#include "game/battle/BattleLinkWatch.h"

namespace battle {

cNetLinkWatch::ACTION cNetLinkWatch::tick(int32_t lag, const sHealth& health, float leaderProgress, int32_t lostBefore) {
  if (bRequested && lag > kLAG_EVALUATE_MS && !bEvaluated) {
    bAtFault = health.bMatchCheckRunning || !health.bHealthy;
    bRequested = false;
    bEvaluated = true;
  }
  if (bLinkLost) return kNONE;
  ACTION action = kNONE;
  if (lag <= kLAG_CHECK_MS) {
    bRequested = false;
    bEvaluated = false;
  } else if (!bRequested && !bEvaluated) {
    bRequested = true;
    bEvaluated = false;
    bAtFault = false;
    action = kREQUEST_CHECK;
  }
  if (lag > kLAG_LOST_MS) {
    bLinkLost = true;
    // This loss makes the session's count lostBefore + 1: its first when it becomes 1.
    const bool first = lostBefore + 1 == 1;
    return leaderProgress < kLEADER_ABORT_BELOW && first ? kLOST_ABORT : kLOST_ALONE;
  }
  return action;
}

}  // namespace battle
