// cVost2DCommunicate: the network status icon that the 2D layer manager keeps on every screen
// ("Common_icon_ostrav_status_m_R8A"). The network status monitor writes its four states
// through iCommIcon and calls swap, which applies the changed ones as module lists
// (branch 8, group 0 the link, 2 the service, 3 the event; the list is the state). The
// manager rebuilds it after a million frames, keeping its states and its display flag.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/seam/NetIconDisplay.h"
#include "game/network/seam/CommIcon.h"
#include "game/screens2d/VostEffect.h"

class cVost2DCommunicate : public cVostEffect, public iCommIcon, public iNetIconDisplay {
public:
  static constexpr unsigned long kBranch = 8;
  static constexpr float kRebuildFrames = 1000000.0f;

  cVost2DCommunicate();
  ~cVost2DCommunicate() override;

  using cVostEffect::initialize;
  void tick(float dt) override { fAliveFrames += dt; }
  virtual void initialize();

  // iCommIcon.
  void setStoreMatch(int32_t unavailable) override { slLinkState = unavailable; }
  void setOnlineMatch(int32_t unavailable) override { slServerState = unavailable; }
  void setService(int32_t state) override { slServiceState = state; }
  void setEvent(int32_t state) override { slEventState = state; }
  void swap() override;

  // iNetIconDisplay: hidden icons keep taking their states, so they are right when shown.
  void setDisplayFlag(bool display) override { bVisible = display; }

  float fAliveFrames = 0.0f;
  int32_t slLinkState = 0;
  int32_t slServerState = 0;
  int32_t slServiceState = 0;
  int32_t slEventState = 0;
  int32_t slShownLink = -1;
  int32_t slShownServer = -1;
  int32_t slShownService = -1;
  int32_t slShownEvent = -1;
};
