// seqNetCondSelect: the condition select of a network battle. Beside the shared select: the
// event battle (mode flag 0x8), whose course comes from the event with its open fields drawn
// by the chooser; the five-tab driver profile; a network error counted when the rival's
// information is missing; the "disconnect" dialog when the rival left; messages sent on every
// 4th call and on a phase change; the rival's car predicted from the opponent's messages.
//
// Phases 2 wait for the screen, 3 rival info, 4 info error, 5 player info, 6 event info; the
// rest as seqBattleCondSelect.
//
// Main thread only.
#pragma once

#include "game/battle/SeqBattleCondSelect.h"

class cVostCourseInfo;

class seqNetCondSelect : public seqBattleCondSelect {
public:
  enum NET_PHASE : int32_t {
    kPHASE_WAIT_SCREEN = 2,
    kPHASE_RIVAL_INFO = 3,
    kPHASE_INFO_ERROR = 4,
    kPHASE_PLAYER_INFO = 5,
    kPHASE_EVENT_INFO = 6,
  };
  static constexpr uint32_t kFLAG_EVENT = 0x8;
  static constexpr int32_t kEventInfoMs = 10000;

  seqNetCondSelect(uint32_t modeFlags, int32_t mode) : seqBattleCondSelect(mode), ulModeFlags(modeFlags) {}
  ~seqNetCondSelect() override;

  void makeName() override;
  void onExit(void* arg) override;

  uint32_t ulModeFlags;
  // The event battle's course conditions, shown through the event info phase (owned).
  cVostCourseInfo* pCourseInfo = nullptr;

protected:
  bool isNetwork() const override { return true; }
  bool isEvent() const override { return (ulModeFlags & kFLAG_EVENT) != 0; }
  int32_t phaseWaitScreen() const override { return kPHASE_WAIT_SCREEN; }
  int32_t phaseRivalInfo() const override { return kPHASE_RIVAL_INFO; }
  int32_t phaseInfoError() const override { return kPHASE_INFO_ERROR; }
  int32_t phasePlayerInfo() const override { return kPHASE_PLAYER_INFO; }
  bool tickOwnPhase() override;
  const sDialogMsg& rivalLeftDialog() const override;
  void onInfoError() override;
  int32_t boostHeadline() const override { return isEvent() ? 23 : 20; }
  int32_t boostDecidedMs() const override { return 4000; }
  int32_t driverProfileType() const override { return 0; }
  uint32_t profileTabs() const override { return 5; }
  iCarProgram* makeRivalCar() override;
  int32_t loadingScreenType() const override;

private:
  void tickEventInfo();
  void deleteCourseInfo();
};
