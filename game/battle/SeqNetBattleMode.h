// seqNetBattleMode: the root of one network battle play against an opponent the online
// matching found. Mode flags 0 for a normal battle, 8 for an event battle. It makes the online
// match interface and runs matching select, condition select, race (or a pending rival
// challenge), driver-class result, result (event result in an event battle), avatar slot and
// continue; a failed selection or race goes back to a new matching, and a single-player mode
// a challenger interrupts starts a battle at once.
//
// Result: always 0; the root ends when the matching select ends with -1 or the continue step
// with neither 1 nor 2.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class seqNetBattleMode : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_MATCHING = 1,
    kPHASE_COND_SELECT = 2,
    kPHASE_TIME_ATTACK = 3,
    kPHASE_STORY = 4,
    kPHASE_MODE_SELECT = 5,
    kPHASE_RACE = 6,
    kPHASE_RIVAL_INFO = 7,
    kPHASE_RIVAL_RACE = 8,
    kPHASE_DRIVER_CLASS = 9,
    kPHASE_RESULT = 10,
    kPHASE_AVATAR_SLOT = 11,
    kPHASE_EVENT_RESULT = 12,
    kPHASE_CONTINUE = 13,
  };
  static constexpr uint32_t kPLAY_STATE = 0x2050000;
  static constexpr uint32_t kFLAG_EVENT = 0x8;
  // The single-player modes' flag: entered from a network battle, or from an event battle.
  static constexpr uint32_t kFLAG_FROM_NET = 0x2;
  static constexpr uint32_t kFLAG_FROM_EVENT = 0x4;
  // The session's race flag of a pending rival challenge.
  static constexpr uint32_t kRACE_FLAG_RIVAL = 0x10;
  static constexpr float kFadeInFrames = 15.0f;

  explicit seqNetBattleMode(uint32_t flags) : ulModeFlags(flags) {}

  void makeName() override;
  void onCreate(void* arg) override;
  void onExit(void* arg) override;
  void childTerminationHandler(long childSlot, long result) override;

  int32_t checkPlayerActorID();
  bool isEvent() const { return (ulModeFlags & kFLAG_EVENT) != 0; }

  uint32_t ulModeFlags;
  bool bWinLimit = false;

private:
  void startBattle(int32_t mode);
  void startMatching();
  void leaveMatch();
  uint32_t singlePlayerFlags() const { return ulModeFlags | (isEvent() ? kFLAG_FROM_EVENT : kFLAG_FROM_NET); }
};
