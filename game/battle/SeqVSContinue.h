// seqVSContinue: the continue question after an in-store battle. Kind 0 follows a lost
// matching or selection, kind 1 a finished battle (then the win-limit flag says the player
// reached the straight-win limit: the bonus screen instead of the question). The winner of a
// finished battle stays on without the question unless the in-store limit is 1. Phases: 1
// close time, 2 the limit screen, 4 the question, 5 waiting for the credit, 6 end (continue
// switched off), 7 exit. Results as seqBattleContinue.
//
// Main thread only.
#pragma once

#include "game/battle/SeqBattleContinue.h"

class seqVSContinue : public seqBattleContinue {
public:
  enum PHASE : int32_t {
    kPHASE_CLOSE_TIME = 1,
    kPHASE_WIN_LIMIT = 2,
    kPHASE_QUESTION = 4,
    kPHASE_WAIT_CREDIT = 5,
    kPHASE_END = 6,
    kPHASE_EXIT = 7,
  };

  // Whether the store network is ready (link up, no error pending, the store network linked,
  // the store monitor paired); tests put a scripted one here.
  static inline bool (*_pStoreNetworkReady)() = nullptr;

  seqVSContinue(long kind, bool winLimit);
  ~seqVSContinue() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;

protected:
  ContinueYNSelector*& selector() override;

private:
  static bool storeNetworkReady();
};
