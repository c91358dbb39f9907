// cVostScreenShotRequest: the notice "RSL000_sss_notice_m_R8" on the result screens that
// invites the player to ask for a screenshot. Once armed, a press of the view-change button
// takes the request: the accepted animation plays for 2000 ms and the cabinet lamps flash.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostScreenShotRequest : public cVostEffect {
public:
  static constexpr int32_t kAnimationMs = 2000;
  static constexpr uint32_t kAcceptedLamps = 0x80;

  // Started at once on branch 0, not armed.
  cVostScreenShotRequest();
  ~cVostScreenShotRequest() override;

  void start() override;
  using cVostEffect::tick;
  // Every tick: takes the request on a press while armed.
  void tick();
  bool isRequested() const { return bRequested; }
  bool isAnimationEnd() const;

  bool bArmed = false;
  bool bRequested = false;
  int32_t slAnimationEnd = 0;
};
