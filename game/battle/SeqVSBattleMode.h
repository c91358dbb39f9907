// seqVSBattleMode: the root of one in-store battle play, between two linked cabinets of one
// store (the store match server pairs them). It makes the store match interface when the
// store monitor is paired, names a guest player by seat, and runs its steps one after the
// other: matching select, condition select, race, driver-class result (card player), result,
// avatar slot or points, continue. A matching or selection that fails goes back to the
// single-player mode the player chose second in the session (or to the mode select); a
// single-player mode a challenger interrupts starts a battle at once.
//
// Result: always 0; the root ends when the continue step ends with neither 1 nor 2.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class seqVSBattleMode : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_MATCHING = 1,
    kPHASE_COND_SELECT = 2,
    kPHASE_TIME_ATTACK = 3,
    kPHASE_STORY = 4,
    kPHASE_MODE_SELECT_MATCHING = 5,
    kPHASE_MODE_SELECT_BROKEN = 6,
    kPHASE_RACE = 7,
    kPHASE_DRIVER_CLASS = 8,
    kPHASE_RESULT = 9,
    kPHASE_AVATAR_SLOT = 10,
    kPHASE_AVATAR_POINT = 11,
    kPHASE_AVATAR_POINT_SLOT = 12,
    kPHASE_CONTINUE = 13,
  };
  static constexpr uint32_t kPLAY_STATE = 0x2060000;
  // The single-player modes' flags: entered from the in-store battle, and after a broken one.
  static constexpr uint32_t kFLAGS_FROM_MATCHING = 0x1;
  static constexpr uint32_t kFLAGS_FROM_BROKEN = 0x81;
  // The session's race flag a single-player mode started from a broken battle carries.
  static constexpr uint32_t kRACE_FLAG_BROKEN = 0x80;
  static constexpr float kFadeInFrames = 15.0f;

  seqVSBattleMode() = default;

  void makeName() override;
  void onCreate(void* arg) override;
  void onExit(void* arg) override;
  void childTerminationHandler(long childSlot, long result) override;

  // The session's own actor id from the match interface's entry id (1 when it is 1, else 0).
  int32_t checkPlayerActorID();
  // Back to a single-player mode: the session's second chosen mode (time attack or story) or
  // the mode select, with flags 1 after a matching, 0x81 after a broken battle.
  void branchModeSelect(bool fromMatching);

  bool bWinLimit = false;

private:
  void startBattle(int32_t mode);
  void startTimeAttack(uint32_t flags);
  void startStory(uint32_t flags);
  void leaveMatch();
  void afterSinglePlayer();
};
