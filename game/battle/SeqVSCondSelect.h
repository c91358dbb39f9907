// seqVSCondSelect: the condition select of an in-store battle. Beside the shared select: a
// promotion or demotion notice for a card player first (3 s), the rival-info step entered once
// the screen is loaded (with its own 30 s limit), the two-tab driver profile, the silence
// limits (no selection message for 30 s while waiting for the choice, 1 s in either boost
// select), the "opponent_vs_rival_gone" dialog when the rival left, the chooser taking the
// match interface's word after sending its own, and the rival's car fed by the linked cabinet.
//
// Phases 2 promotion notice, 3 wait for the screen, 4 rival info, 5 info error, 6 player info;
// the rest as seqBattleCondSelect.
//
// Main thread only.
#pragma once

#include "game/battle/SeqBattleCondSelect.h"

class cVostEffect;

class seqVSCondSelect : public seqBattleCondSelect {
public:
  enum STORE_PHASE : int32_t {
    kPHASE_PROMOTION = 2,
    kPHASE_WAIT_SCREEN = 3,
    kPHASE_RIVAL_INFO = 4,
    kPHASE_INFO_ERROR = 5,
    kPHASE_PLAYER_INFO = 6,
  };
  static constexpr int32_t kNoticeMs = 3000;
  static constexpr int32_t kRivalInfoLimitMs = 30000;
  static constexpr int32_t kWaitSilenceMs = 30000;
  static constexpr int32_t kBoostSilenceMs = 1000;

  explicit seqVSCondSelect(int32_t mode) : seqBattleCondSelect(mode) {}
  ~seqVSCondSelect() override;

  void makeName() override;
  void onCreate(void* arg) override;

  int32_t slRivalInfoLimit = 0;
  cVostEffect* pNotice = nullptr;

protected:
  bool isNetwork() const override { return false; }
  int32_t phaseWaitScreen() const override { return kPHASE_WAIT_SCREEN; }
  int32_t phaseRivalInfo() const override { return kPHASE_RIVAL_INFO; }
  int32_t phaseInfoError() const override { return kPHASE_INFO_ERROR; }
  int32_t phasePlayerInfo() const override { return kPHASE_PLAYER_INFO; }
  bool tickOwnPhase() override;
  bool isRivalLost() const override;
  const sDialogMsg& rivalLeftDialog() const override;
  void onRivalLeft() override;
  int32_t boostHeadline() const override { return 21; }
  int32_t boostDecidedMs() const override { return 3000; }
  int32_t driverProfileType() const override { return 3; }
  uint32_t profileTabs() const override { return 2; }
  void afterSendCourseNumber() override;
  iCarProgram* makeRivalCar() override;
  int32_t loadingScreenType() const override;
};
