// seqRivalChallengeRace: the race of a rival challenge, the player against the rival's car on
// its recorded path, in the story layout of the race screens, with the rival's monologue. A
// win raises the straight-win counter and counts a win against a rival; a time-up plays the
// time-up song and ends without the win or lose jingle. Phases: 0 initialise, 1 the start
// banner, 2 standing, 3 racing, then 4 (time up) or 5 and 6 (goal), 7 finalise. Result 0.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/sequence/race/SeqRace.h"

class cMonologue;
class cVostGamePack;
struct caPlayAudio;

class seqRivalChallengeRace : public seqRace {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_START_BANNER = 1,
    kPHASE_STANDING = 2,
    kPHASE_RACING = 3,
    kPHASE_TIME_UP = 4,
    kPHASE_GOAL_WAIT = 5,
    kPHASE_RESULT = 6,
    kPHASE_FINALIZE = 7,
  };
  static constexpr int32_t kStartLeadMs = 3000;
  static constexpr int32_t kStartOffsetMs = 200000;
  static constexpr int32_t kMaxShownStraightWins = 9999;
  static constexpr uint8_t kCONFIG_SHOW_MAP = 1;        // bits 0-1 of the option byte
  static constexpr uint8_t kCONFIG_QUIT_COMBINATION = 1u << 4;

  seqRivalChallengeRace() = default;
  ~seqRivalChallengeRace() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;

  void tickInitialize() override;

  // ---- Fields ----
  cMonologue* pMonologue = nullptr;
  int32_t slDeadline = 0;  // race time
  caPlayAudio* pAuraSound = nullptr;
  int32_t slAuraVolume = -1;
  bool bLampsArmed = false;
  bool bStartPanelFilled = false;

  // The start banner's panel: the rival's portrait (which starts the banner), the player's
  // side (network record) and the rival's name, team and sticker; once.
  void fillStartPanel();

private:
  void tickStartBanner();
  void tickStanding();
  void tickRacing();
  void tickTimeUp();
  void tickGoalWait();
  void tickResult();
  bool won() const;
  static cVostGamePack* gamePack();
};
