// seqVSAvatarPoint: the in-store battle's bonus for waiting for a rival: one avatar point on
// "CNT_V010_rival_wait_bonus_m_R8A", which can itself make an avatar part due. Phases: 0 give
// the point, 1 the gain animation, 2 the avatar-part notice, 3 leave, 4 kill.
//
// Result: 4 when a part became due (the player's pending avatar item is then -1), else 0.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cVostVSAvatarPoint;

class seqVSAvatarPoint : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_POINT_RESULT = 1,
    kPHASE_MYCHARA_PARTS = 2,
    kPHASE_WAIT_AND_KILL = 3,
    kPHASE_KILL = 4,
  };
  static constexpr int32_t kRESULT_PART_DUE = 4;

  seqVSAvatarPoint() = default;
  ~seqVSAvatarPoint() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;

  void tickInitialize();
  void tickPointResult();
  void tickMyCharaParts();
  void tickWaitAndKill();

  uint16_t usOld = 0;
  uint16_t usNew = 0;
  bool bOverflow = false;
  cVostVSAvatarPoint* pPanel = nullptr;
  int32_t slStart = 0;
};
