// seqTimeAttackMode: the parent of one time-attack play. It creates the time-attack race in the
// game session and runs the condition select (or, in an event time attack, the event
// preparation), the race, the result and the continue step, looping into a new race or a rerun
// of the same race while the player continues.
//
// The flags word (written by the creator before registering): bit 0 entered from the in-store
// battle root, 1 from the network battle root, 2 from an event's network battle, 3 event, 7
// after a broken in-store battle. An event time attack is (flags & 0xC) == 8; a time attack
// entered from a battle, (flags & 7) != 0, ends after its first result. The flags go unchanged
// to cGameSession::createRace.
//
// Result: -1 when a challenger came in during the condition select or the race, or the course
// it loaded could not be raced (the condition select or the event preparation refused it),
// else 0.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cRace;

class seqTimeAttackMode : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_COND_SELECT = 1,
    kPHASE_EVENT_PREPARE = 2,
    kPHASE_RACE = 3,
    kPHASE_RESULT = 4,
    kPHASE_EVENT_RESULT = 5,
    kPHASE_CONTINUE = 6,
  };
  static constexpr uint32_t kPLAY_STATE = 0x2040000;
  static constexpr float kFadeInFrames = 15.0f;

  // The children this mode makes; tests put scripted sequences in their place.
  struct sChildMakers {
    cSequence* (*condSelect)(bool reEntry) = nullptr;
    cSequence* (*eventPrepare)() = nullptr;
    cSequence* (*race)() = nullptr;
    cSequence* (*result)() = nullptr;
    cSequence* (*eventResult)() = nullptr;
    cSequence* (*continueStep)() = nullptr;
  };
  // Null restores the real children.
  static void setChildMakers(const sChildMakers* makers);

  seqTimeAttackMode() = default;
  explicit seqTimeAttackMode(uint32_t flags) : ulFlags(flags) {}

  void makeName() override;
  void onCreate(void* arg) override;
  void onExit(void* arg) override;
  void childTerminationHandler(long child, long result) override;

  bool isEventTimeAttack() const { return (ulFlags & 0xCu) == 8u; }
  bool isFromBattle() const { return (ulFlags & 7u) != 0; }

  // The same race again: reset, every car model built in one loop without yielding, the
  // textures and objects combined, the effects set up; in an event time attack a new random
  // race music.
  void rerun();
  // The race music drawn at random, as the race's music index.
  static void drawRandomMusic(cRace* race);
  // Every actor's car model built to completion, one build step per unfinished model a pass.
  static void buildCarModels(cRace* race);

  uint32_t ulFlags = 0;

private:
  void createRace();
  void start(cSequence* child, int32_t phase);
};
