// seqNetRace: the race of a network battle. Beside the shared battle race: the network-cut
// penalty counter on the card (raised at creation, lowered once on entering phase 3, 7 or 9,
// which leave only after that card job), a 50 s sync deadline renewed when the start is
// requested, the race HUD set up at once, the link supervision with the match-server check
// (cNetLinkWatch: abort with reason 6 or race on alone with the error icon), and the network,
// event and per-course battle records with the cut counts.
//
// Main thread only.
#pragma once

#include "game/battle/BattleLinkWatch.h"
#include "game/battle/SeqBattleRace.h"
#include "game/util/JobDesc.h"

class cVostEffect;

class seqNetRace : public seqBattleRace {
public:
  static constexpr int32_t kSyncWaitMs = 50000;
  static constexpr int32_t kSyncErrorMs = 8000;
  static constexpr int32_t kAbortWaitMs = 5000;
  static constexpr int32_t kGAME_MODE = 5;
  static constexpr int32_t kIconMs = 5000;
  static constexpr int32_t kIconBlinkMs = 2000;
  static constexpr uint32_t kSTATUS_LINK_LOST = 1u << 30;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;

  // The error icon is shown at game time now: until its end, blinking off in its last 2 s
  // while bits 6-7 of the game time are both 0.
  static bool isIconVisible(int32_t now, int32_t iconEnd);

  battle::cNetLinkWatch linkWatch;
  cJobDesc cardJob;
  bool bPenaltyLowered = false;
  int32_t slIconEnd = 0;
  bool bIconVisible = false;
  // The ready banner, its two backgrounds and the network error icon (owned).
  cVostEffect* apScreen[4] = {nullptr, nullptr, nullptr, nullptr};
  enum SCREEN : int32_t { kREADY = 0, kREADY_BG = 1, kREADY_BG_ANIME = 2, kERROR_ICON = 3 };
  static constexpr const char* kScreenNames[4] = {"RAC008_battle_ready_n_R8", "RAC008_battle_ready_BG_gray_m_R8",
                                                  "RAC008_battle_ready_BG_anime_gray_m_R8", "RAC000_networkError_l"};

protected:
  bool isNetwork() const override { return true; }
  int32_t syncWaitMs() const override { return kSyncWaitMs; }
  int32_t syncErrorMs() const override { return kSyncErrorMs; }
  int32_t abortWaitMs() const override { return kAbortWaitMs; }
  const sDialogMsg& syncErrorDialog() const override;
  const sDialogMsg* abortDialog(int32_t reason) const override;
  void initializeVariant() override;
  bool isCardJobDone() const override;
  void onOrderlyEnd() override;
  bool superviseLink() override;
  void onSyncStart() override;
  void onSyncFailed() override;
  void countBattle(bool ownWon) override;
  // The opponent's prefecture and shop as the match interface holds them.
  void rivalArea(char* out, size_t size) const override;
  // The network record, or the event's name, icons and counters in an event battle.
  battle::sStartPanel startPanel() const override;

private:
  void showScreen(int32_t which, bool on);
  bool abShown[4] = {false, false, false, false};
};
