// seqVSResult: the in-store battle's result. Phases: 0 initialise, 1 count the points, 2 the
// avatar-part notice, 3 wait for the screenshot request, 4 kill.
//
// Result: bit 0 the straight-win limit was reached, bit 1 the player won, bit 2 an avatar part
// is due (the player's pending avatar item is then -1).
//
// Main thread only.
#pragma once

#include "game/battle/SeqBattleResult.h"

class seqVSResult : public seqBattleResult {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_POINT_RESULT = 1,
    kPHASE_MYCHARA_PARTS = 2,
    kPHASE_WAIT_AND_KILL = 3,
    kPHASE_KILL = 4,
  };

  seqVSResult() : seqBattleResult(false) {}

  void makeName() override;
  void onTick(void* arg) override;

  void tickInitialize() { seqBattleResult::tickInitialize(); }
  void tickPointResult();
  void tickMyCharaParts();
  void tickWaitAndKill();
};
