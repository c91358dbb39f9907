// seqGame: the root of one play. The root sequence makes it on a game start and takes the
// attract loop up again when it ends (result 1). It makes the play's game session and the 2D
// screen objects the entry and menu screens share, runs the entry, the mode select, one mode
// root, the after-game steps and, in the USA region, the rating logo, and owns the play's card
// job descriptor, which the entry and the after-game steps use.
//
// At exit the card job is waited for before the session goes (the job's work lives in the
// session's player data): a busy job is asked to cancel, looked at every 100 ms at most 99
// times, and then stopped for good, so the descriptor is never left to a running worker.
//
// Phases: 0 entry, 1 mode select, 2 story, 3 time attack, 4 network battle, 5 in-store battle,
// 6 event, 7 after-game steps, 8 rating logo. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/JobDesc.h"

class seqGame : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_ENTRY = 0,
    kPHASE_MODE_SELECT = 1,
    kPHASE_STORY = 2,
    kPHASE_TIME_ATTACK = 3,
    kPHASE_NET_BATTLE = 4,
    kPHASE_VS_BATTLE = 5,
    kPHASE_EVENT = 6,
    kPHASE_AFTER = 7,
    kPHASE_RATING = 8,
  };
  // The mode select's results.
  enum MODE_RESULT : int32_t {
    kMODE_TIME_ATTACK = 2,
    kMODE_STORY = 3,
    kMODE_VS_BATTLE = 4,
    kMODE_NET_BATTLE = 5,
    kMODE_EVENT = 6,
  };
  static constexpr const char* kRatingLogo = "A012_rating_l";
  static constexpr uint32_t kRatingMask = 3;
  static constexpr uint32_t kRatingMs = 5000;
  static constexpr int32_t kCardWaitRounds = 99;
  static constexpr uint32_t kCardWaitMs = 100;

  seqGame();
  ~seqGame() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void childTerminationHandler(long childSlot, long result) override;
  void makeName() override;

  // The card job's wait at exit: reqCancel when busy, at most 99 looks 100 ms apart, then the
  // job stopped. Afterwards the descriptor is free.
  static void waitCardJob(cJobDesc& job, int32_t rounds = kCardWaitRounds, uint32_t roundMs = kCardWaitMs);

  int32_t slTimer = -1;
  int32_t slCoins = 0;
  cJobDesc cardJob;

private:
  void next(int32_t phase, cSequence* child);
  void end();
};
