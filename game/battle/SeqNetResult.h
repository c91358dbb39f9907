// seqNetResult: the network battle's result. Phases: 0 initialise, 1 count the points, 2 the
// rival challenge's extra avatar points, 3 the avatar-part notice, 4 wait for the screenshot
// request, 5 the rival challenge's clear bonus, 6 kill. In an event battle no points are
// given here (the event's own result handles them).
//
// Result: bit 0 the straight-win limit was reached, bit 1 an avatar part is due.
//
// Main thread only.
#pragma once

#include "game/battle/SeqBattleResult.h"

class cVostEffect;

class seqNetResult : public seqBattleResult {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_POINT_RESULT = 1,
    kPHASE_EXTRA_AVATAR_POINT = 2,
    kPHASE_MYCHARA_PARTS = 3,
    kPHASE_WAIT_AND_KILL = 4,
    kPHASE_RIVAL_CHALLENGE_BONUS = 5,
    kPHASE_KILL = 6,
  };
  static constexpr int32_t kExtraHoldMs = 2000;
  static constexpr int32_t kBonusPauseMs = 2000;
  static constexpr int32_t kBonusCountMs = 3000;
  static constexpr int32_t kBonusBranch = 5;

  seqNetResult() : seqBattleResult(true) {}
  ~seqNetResult() override;

  void makeName() override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;

  void tickInitialize() { seqBattleResult::tickInitialize(); }
  void tickPointResult();
  void tickExtraAvatarPoint();
  void tickMyCharaParts();
  void tickWaitAndKill();
  void tickRivalChallengeBonus();

  cVostEffect* pDefeat = nullptr;
  cVostEffect* pBonus = nullptr;
  int32_t slBonus = 0;
  int32_t slBonusOld = 0;
  int32_t slBonusNew = 0;
  int32_t slBonusRemaining = 0;
  int32_t slBonusShown = 0;
  int32_t slBonusMark = 0;
  int32_t slBonusTicks = 0;
  int32_t slPhaseDeadline = 0;

private:
  void afterAvatar();
  void writeBonusTexts();
};
