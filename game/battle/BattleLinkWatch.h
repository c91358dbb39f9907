// The supervision of the peer link while a battle race runs. The lag is the race clock now
// less the stamp of the last car message of the opponent that was accepted.
//
// In the store a lag above 3000 ms aborts the race (reason 5). In the network, each tick and in
// this order: once a server check was requested and the lag is above 6000 ms, the fault is
// evaluated once (own side at fault while the match-server check still runs, or unless the
// monitor is healthy); while the link is not yet lost, a lag of 3000 ms or less clears the
// check, a lag above it requests one; a lag above 30000 ms loses the link: the race is aborted
// (reason 6) on the session's first lost match while the leading car is below a quarter of the
// course, else the own car races on alone. The thresholds are strict: exactly 3000 or 30000
// changes nothing.
#pragma once

#include <cstdint>

namespace battle {

inline constexpr int32_t kLAG_STORE_ABORT_MS = 3000;
inline constexpr int32_t kLAG_CHECK_MS = 3000;
inline constexpr int32_t kLAG_EVALUATE_MS = 6000;
inline constexpr int32_t kLAG_LOST_MS = 30000;
inline constexpr float kLEADER_ABORT_BELOW = 0.25f;

// In the store: true when the lag aborts the race.
inline bool storeLinkBroken(int32_t lag) { return lag > kLAG_STORE_ABORT_MS; }

// In the store, on the partner's abort packet (its race ended without the goal): true when it
// ends the own race too (reason 4). The partner's time-up sends that packet as well; within the
// link's 3000 ms of the own time-up (ms left, pending extension included) it is taken for that
// and the own race runs out its own time, so both cabinets end by time-up and agree.
inline bool storePartnerEndedEarly(int32_t ownTimeLeft) { return ownTimeLeft > kLAG_STORE_ABORT_MS; }

class cNetLinkWatch {
public:
  enum ACTION : int32_t {
    kNONE = 0,
    kREQUEST_CHECK = 1,  // start the match-server check (requestCheckMatchServer with 0)
    kLOST_ABORT = 2,     // count a lost match, abort with reason 6
    kLOST_ALONE = 3,     // count a lost match, race on alone
  };
  // What the network status monitor tells at evaluation time.
  struct sHealth {
    bool bMatchCheckRunning = false;
    bool bHealthy = false;  // active, not busy, store link and ready flags set, service authorised
  };

  // One tick. leaderProgress: the leading car's course progress; lostBefore: the session's
  // background lost-match count before this loss. kLOST_* come once: the link is lost then.
  ACTION tick(int32_t lag, const sHealth& health, float leaderProgress, int32_t lostBefore);

  bool isLinkLost() const { return bLinkLost; }
  bool isOwnSideAtFault() const { return bAtFault; }
  bool isCheckRequested() const { return bRequested; }
  bool isCheckEvaluated() const { return bEvaluated; }

private:
  bool bRequested = false;
  bool bEvaluated = false;
  bool bAtFault = false;
  bool bLinkLost = false;
};

}  // namespace battle
