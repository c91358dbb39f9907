// seqVSMatchingSelect: the first step of an in-store battle: it enters the store match
// interface, shows the search (and the player's car turning on its stand), and ends with a
// result for the battle root: 0 an opponent was found, 1 or 2 the select waited in the
// background of a time attack or a story (the session's mode code 2 or 3), 2 nobody came,
// 3 the search ran out with the give-up setting on, -1 the entry was not accepted.
//
// Phases: 0 init matching, 1 matching search, 2 wait mode select, 3 rival found, 4 entry error,
// 5 end (fade in over 30 frames, kill).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cPlayerCarViewer;

class seqVSMatchingSelect : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INIT_MATCHING = 0,
    kPHASE_MATCHING_SEARCH = 1,
    kPHASE_WAIT_MODE_SELECT = 2,
    kPHASE_RIVAL_FOUND = 3,
    kPHASE_ENTRY_ERROR = 4,
    kPHASE_END = 5,
  };
  static constexpr int32_t kEntryMs = 5999;
  static constexpr int32_t kNotFoundMs = 5000;
  static constexpr int32_t kFoundMs = 2000;
  static constexpr int32_t kChallengerMs = 4000;
  static constexpr int32_t kEntryErrorMs = 5000;
  static constexpr int32_t kWarnings = 6;
  static constexpr int32_t kHeadline = 21;
  static constexpr float kFadeFrames = 30.0f;

  // repeat: made again after a finished battle (it starts the menu song itself).
  explicit seqVSMatchingSelect(bool repeat = false) : bRepeat(repeat) {}

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;

  void tickInitMatching();
  void tickMatchingSearch();
  void tickWaitModeSelect();
  void tickRivalFound();
  void tickEntryError();

  // Starts the entry: initialise, count a foreground loss, enter; leaves at once when the
  // session allows no rematch.
  static void startEntry();

  bool bRepeat;
  bool bBackground = false;
  int32_t slDeadline = 0;
  int32_t slWarnings = kWarnings;
  int32_t slPresetResult = 0;
  bool bChallenger = false;
  cPlayerCarViewer* pViewer = nullptr;
};
