// seqNetContinue: the continue question after a network battle. Kind 0 follows a finished
// battle (the win-limit flag: the player reached the network straight-win limit), kind 1 a
// lost matching, kind 2 a lost matching in an event play. After a finished battle the
// player's record goes to the player database first (three tries); the winner then stays on
// without the question unless, outside events, the network limit is 1. In an event play a yes
// pays the event's entry fee in the exit step. Phases: 0 first decision, 1 the event cannot go
// on, 2 close time, 3 the limit screen, 4 the player-database update, 5 the question, 6
// waiting for the credit, 7 the record error, 8 exit. Results as seqBattleContinue.
//
// The player-database update is a job on the game's job pool; onExit stops it before the
// descriptor goes, whatever ended the sequence.
//
// Main thread only.
#pragma once

#include "game/battle/SeqBattleContinue.h"

class seqNetContinue : public seqBattleContinue {
public:
  enum PHASE : int32_t {
    kPHASE_FIRST = 0,
    kPHASE_EVENT_CANNOT = 1,
    kPHASE_CLOSE_TIME = 2,
    kPHASE_WIN_LIMIT = 3,
    kPHASE_UPDATE_DB = 4,
    kPHASE_QUESTION = 5,
    kPHASE_WAIT_CREDIT = 6,
    kPHASE_RECORD_ERROR = 7,
    kPHASE_EXIT = 8,
  };
  static constexpr int32_t kRetries = 2;
  static constexpr uint32_t kSTATUS_LINK_LOST = 1u << 30;
  static constexpr uint32_t kSTATUS_NOT_WRITTEN = 1u << 31;

  seqNetContinue(long kind, bool winLimit);
  ~seqNetContinue() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;

protected:
  ContinueYNSelector*& selector() override;

private:
  void tickFirst();
  void tickEventCannot();
  void tickUpdateDB();
  void tickRecordError();
  void tickExit();
  bool startJob();
  const sDialogMsg* pRefusal = nullptr;
};
