// seqStoryMode: the root of one story play. It owns the game session's story race for its
// whole life and runs one child at a time: the rival select, the loading of the rival's race,
// the talk before the race, the race, the result, the talk after it, the celebration of a
// conquered course, the continue step, the parting talk and the ending. The next child follows
// from the root's phase and the child's result.
//
// The flags word (from the creator; 0 from the game root): bits 0-2 nonzero mean the story was
// entered from a battle (in-store, network, event network battle), bit 7 is passed on from the
// in-store battle. The flags go to every createRace of the mode.
//
// Result: -1 aborted (a child gave -1, chiefly for an incoming challenger, or the load refused
// a course that cannot be raced), 0 the story ended, 1 the ending was played.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class seqStoryMode : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_RIVAL_SELECT = 1,
    kPHASE_LOADING = 2,
    kPHASE_TALK_SELECTED = 3,
    kPHASE_TALK_NEXT = 4,
    kPHASE_RACE = 5,
    kPHASE_RESULT = 6,
    kPHASE_AREA_CONQUERED = 7,
    kPHASE_TALK_AFTER = 8,
    kPHASE_CONTINUE = 9,
    kPHASE_PARTING = 12,
    kPHASE_ENDING = 13,
  };
  // How the rival of the next race was chosen.
  enum ENTRY_KIND : int32_t { kENTRY_SELECT = 1, kENTRY_DIRECT = 2 };
  static constexpr uint32_t kPLAY_STATE = 0x2030000;
  static constexpr uint32_t kMainClearColor = 0xE6000000u;
  static constexpr long kMainSceneManager = 10;
  static constexpr float kFadeInFrames = 15.0f;

  // The children this mode makes; tests put scripted sequences in their place. talkState reads
  // the cut-scene state of the running talk (4: the scene plays).
  struct sChildMakers {
    cSequence* (*rivalSelect)(bool reEntry) = nullptr;
    cSequence* (*loadResource)(int32_t rivalKey) = nullptr;
    cSequence* (*rivalTalk)(int32_t rivalKey, int32_t situation) = nullptr;
    cSequence* (*race)() = nullptr;
    cSequence* (*result)() = nullptr;
    cSequence* (*areaConquered)(int32_t course, uint32_t flags) = nullptr;
    cSequence* (*continueStep)(int32_t queryMode) = nullptr;
    cSequence* (*ending)() = nullptr;
    int32_t (*talkState)(const cSequence* talk) = nullptr;
  };
  // Null restores the real children.
  static void setChildMakers(const sChildMakers* makers);

  seqStoryMode() = default;
  explicit seqStoryMode(uint32_t flags) : ulFlags(flags) {}

  void makeName() override;
  void onCreate(void* arg) override;
  void onExit(void* arg) override;
  void onTick(void* arg) override;
  void childTerminationHandler(long child, long result) override;

  bool isFromBattle() const { return (ulFlags & 7u) != 0; }

  // ---- Fields, in order ----
  uint32_t ulFlags = 0;
  int32_t slEntryKind = 0;
  int32_t slContinueResult = 0;
  int32_t slTalkSlot = -1;
  bool bLoadingShown = false;

private:
  void createRace();
  cSequence* start(cSequence* child, int32_t phase);
  void startTalk(int32_t situation, int32_t phase);
  void startLoading(int32_t rivalKey);
  void endLoading();
  void buildNewRace(int32_t rivalKey);
  void backToRivalSelect();
  void rematch();
  void afterTalk();
  void end(int32_t result);
  void setMainClear();
};
