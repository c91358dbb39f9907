// seqStoryRace: one story race against the computer rival the loading built: the start
// presentation, the standing start, the race with the rival's monologue, the goal or the
// time-up, and the battle recorded in the story progress (a win is first place at the goal;
// second at the goal, time-up and give-up are losses; an incoming challenger records nothing).
//
// Result: 0, or -1 after an incoming challenger.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/character/Monologue.h"
#include "game/sequence/race/SeqRace.h"

struct caPlayAudio;

class seqStoryRace : public seqRace {
public:
  enum PHASE : int32_t {
    kPHASE_INIT = 0,
    kPHASE_BEFORE_START = 1,
    kPHASE_STANDING = 2,
    kPHASE_RACING = 3,
    kPHASE_ENDED = 4,
    kPHASE_GOAL_WAIT = 5,
    kPHASE_GOAL = 6,
    kPHASE_CLOSING = 7,
  };
  static constexpr int32_t kHeldStartMs = 200000;
  static constexpr int32_t kStandingMs = 3000;
  static constexpr int32_t kGoalWaitMs = 3000;
  static constexpr int32_t kOutcomeMs = 6000;
  static constexpr int32_t kChallengerMs = 5000;
  static constexpr int32_t kAuraFadeStep = 8;
  static constexpr float kGiveUpProgressMax = 0.99f;
  // The game configuration's third byte: the player's view (bit 3), give-up allowed (bit 4).
  static constexpr uint8_t kCONFIG_GIVE_UP = 1u << 4;
  static constexpr uint32_t kStandingLamps = 64;

  seqStoryRace() = default;
  ~seqStoryRace() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;
  void tickInitialize() override;

  // START and VIEW CHANGE together (one held, the other pressed) give up the race when the
  // configuration allows it, less than 99 % is covered, no time extension is being added and
  // the race is running.
  static bool mayGiveUp(uint8_t configByte, float progress, bool extending, int32_t raceState);
  // Race time: game time less the race's base time.
  int32_t raceTime() const;

  // ---- Fields, in order ----
  cMonologue monologue;
  int32_t slDeadline = 0;
  caPlayAudio* pAuraCue = nullptr;
  int32_t slAuraVolume = -1;
  bool bStartFilled = false;

private:
  // The HUD's right block: both drivers' names, the player's class, car, team and area line.
  void fillRightBlock();
  // The start presentation: the rival's portrait (which starts its effects), then both
  // drivers' texts and pictures; false until the presentation has started.
  bool fillStart();
  void tickBeforeStart();
  void tickStanding();
  void tickRacing();
  void tickEnded();
  void fadeAura();
  void recordBattle(bool won);
  bool playerFirst() const;
};
