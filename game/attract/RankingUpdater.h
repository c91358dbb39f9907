// cRankingUpdater: refreshes the cabinet's stored time-attack rankings (the network's and the
// store server's ten-best and car-best tables) in the background. Its owner gives it a set of
// ranking kinds; it downloads one kind after another as jobs on the game's job pool, each
// against a deadline of the game clock, and reports when it is idle again. A late download is
// counted as a network error, its kind dropped and the job stopped.
//
// The job descriptor is the updater's: its owner calls terminate before the updater goes (the
// destructor does too), which waits until the worker has let go of the job. Main thread only,
// ticked once per frame.
#pragma once

#include <cstdint>

#include "game/util/JobDesc.h"

class cRankingUpdater {
public:
  enum KIND : uint32_t {
    kKIND_NET_TEN_BEST = 0x01,
    kKIND_NET_CAR_BEST = 0x02,
    kKIND_STORE_TEN_BEST = 0x04,
    kKIND_STORE_CAR_BEST = 0x08,
    kKIND_CURRENT_EVENT = 0x10,  // with 0x01: the ten-best of the current event
    kKIND_ALL = 0x0F,
  };
  enum STATE : int32_t {
    kSTATE_CLEARED = 0,
    kSTATE_RUNNING = 1,
    kSTATE_STOP_REQUESTED = 2,
    kSTATE_WAITING = 3,
    kSTATE_IDLE = 4,
  };
  // The bookkeeping's network error class of a late ranking download.
  static constexpr int32_t kNetErrorLate = 4;
  static constexpr uint32_t kSessionOffline = 0x80000000u;

  cRankingUpdater() = default;
  ~cRankingUpdater() { terminate(); }
  cRankingUpdater(const cRankingUpdater&) = delete;
  cRankingUpdater& operator=(const cRankingUpdater&) = delete;

  // Cleared state, kinds and deadlines; the job idle.
  void initialize();
  // Starts the kinds whose links are up now (0x10 only with 0x01); false while busy or when
  // none remains (the updater then stays idle).
  bool startJob(uint32_t kinds, int32_t timeoutMs);
  void tick();
  // Drops every kind; the running job is stopped by the next ticks.
  void stopJob();
  bool isJobIdling() const { return slState == kSTATE_CLEARED || slState == kSTATE_IDLE; }
  // Cancels or stops a queued or running job and waits (1 ms steps) until it is not running.
  void terminate();

  int32_t getState() const { return slState; }
  uint32_t getKinds() const { return ulKinds; }
  uint32_t getCurrent() const { return ulCurrent; }
  int32_t getDeadline() const { return slDeadline; }
  const cJobDesc& getJob() const { return job; }

  // The links the kinds need: the store link (Ethernet, start-up wait over, the store monitor
  // running) and the network service (the store link, the service authorised, the player
  // database server reachable).
  static bool isStoreLinkReady();
  static bool isNetworkServiceReady();

private:
  void startNextJob();
  // A failed or late network download: the play marked offline and the database server
  // unreachable.
  static void markNetworkFailure();
  bool isJobStopped() const;
  void cancelJob();

  int32_t slState = kSTATE_CLEARED;
  uint32_t ulKinds = 0;
  uint32_t ulCurrent = 0;
  int32_t slTimeout = 0;
  int32_t slDeadline = 0;
  cJobDesc job;
};
