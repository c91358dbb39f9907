// seqVSRace: the race of an in-store battle between two linked cabinets. Beside the shared
// battle race: the course choice counted in the bookkeeping at the start, a 30 s wait for the
// opponent's first car message, the race HUD set up at the synchronised start, a lag above
// 3000 ms aborting the race (reason 5), the partner's abort packet ending it too (reason 4: the
// partner's race ended early; a packet of its time-up, within 3000 ms of the own, does not), and the in-store battle records (also on
// the start panel, with the panel's same-team branch).
//
// Main thread only.
#pragma once

#include "game/battle/SeqBattleRace.h"

class cUDPNotifier;

class seqVSRace : public seqBattleRace {
public:
  static constexpr int32_t kSyncWaitMs = 30000;
  static constexpr int32_t kSyncErrorMs = 3000;
  static constexpr int32_t kAbortWaitMs = 3000;
  static constexpr int32_t kGAME_MODE = 6;

  ~seqVSRace() override;
  void makeName() override;
  void onExit(void* arg) override;

  // The partner's abort packet (tag 0x4B4C), from the first phase to the exit; owned.
  cUDPNotifier* pAbortNotifier = nullptr;
  // An abort packet arrived that is not the partner's (refused, counted).
  uint32_t ulForeignAborts = 0;

protected:
  bool isNetwork() const override { return false; }
  int32_t syncWaitMs() const override { return kSyncWaitMs; }
  int32_t syncErrorMs() const override { return kSyncErrorMs; }
  int32_t abortWaitMs() const override { return kAbortWaitMs; }
  const sDialogMsg& syncErrorDialog() const override;
  const sDialogMsg* abortDialog(int32_t reason) const override;
  void initializeVariant() override;
  bool superviseLink() override;
  void onSyncStart() override;
  void onSyncFailed() override;
  void countBattle(bool ownWon) override;
  // The cabinet's own region and shop: both cabinets stand in this shop.
  void rivalArea(char* out, size_t size) const override;
  battle::sStartPanel startPanel() const override;

private:
  // Whether the partner's abort packet has arrived since the last look.
  bool partnerEnded();
  void releaseAbortNotifier();
};
