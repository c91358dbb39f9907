// seqNetMatchingSelect: the first step of a network battle: it checks the servers, enters the
// online match interface with the battle's mode flags, shows the matching effects (the
// 16-second search starts once they are loaded), and ends with a result for the battle root:
// 0 an opponent was found, 2 nobody came, 3 the search ran out with the give-up setting on.
// A driver with a pending promotion or demotion sees its notice before the matched effects.
//
// Phases: 1 wait for the effects, 2 matching search, 3 wait mode select, 4 rival found,
// 5 show battle mode, 7 end (fade in over 30 frames, kill). Phase 6 is not used.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/Sequence.h"

class cPlayerData;
class cVostEffect;

namespace rscMessagesUTF8::nsseqNetMatchingSelect {
// "%s" takes the class letter; [0] Japanese, [1] Chinese.
extern const char* const winUp[2];
extern const char* const loseDown[2];
}  // namespace rscMessagesUTF8::nsseqNetMatchingSelect

class seqNetMatchingSelect : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_WAIT_FOR_LOAD = 1,
    kPHASE_MATCHING_SEARCH = 2,
    kPHASE_WAIT_MODE_SELECT = 3,
    kPHASE_RIVAL_FOUND = 4,
    kPHASE_SHOW_BATTLE_MODE = 5,
    kPHASE_END = 7,
  };
  static constexpr uint32_t kFLAG_EVENT = 0x8;
  static constexpr int32_t kSearchMs = 15999;
  static constexpr int32_t kNotFoundMs = 5000;
  static constexpr int32_t kFoundPendingMs = 1500;
  static constexpr int32_t kFoundMs = 4000;
  static constexpr int32_t kNoticeMs = 1000;
  static constexpr int32_t kMatchedMs = 1750;
  static constexpr int32_t kWarnSeconds = 6;
  static constexpr uint32_t kSTATUS_MATCHING = 1u << 29;
  static constexpr const char* kPromoteEffect = "Z030_promote_n_R8";
  static constexpr const char* kDemoteEffect = "Z030_demote_n_R8";

  explicit seqNetMatchingSelect(uint32_t flags) : ulModeFlags(flags) {}

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  ~seqNetMatchingSelect() override;  // the notice, when the table is torn down without the exit
  void onExit(void* arg) override;

  void tickWaitForLoadResource();
  void tickMatchingSearch();
  void tickWaitModeSelect();
  void tickRivalFound();
  void tickShowBatteMode();

  bool isEvent() const { return (ulModeFlags & kFLAG_EVENT) != 0; }
  // The notice text for a promotion state (1 win up, 2 lose down) and class level, in the
  // language's column; "" for state 0.
  static void noticeText(int32_t state, int32_t level, bool chinese, char* out, size_t size);
  // The event battle's matching value (the event record's matching class) held to the game
  // settings' class table at the player's driver class.
  static void clampEventMatchingValue(cPlayerData& player);

  uint32_t ulModeFlags;
  int32_t slDeadline = 0;
  int32_t slPromotion = 0;  // the driver class state: 0 none, 1 a win promotes, 2 a loss demotes
  int32_t slClassLevel = 0;
  int32_t slNoticeStep = 0;
  bool bChallenger = false;
  cVostEffect* pNotice = nullptr;
  void releaseNotice();
};
