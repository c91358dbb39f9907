// cVostFade: the global fade, an effect on the fade resource "Common_global_fade_m" whose
// modules under key 1 cover (word 0 = 0) or uncover (word 0 = 1) the screen, authored over 60
// frames; the manager plays it in a given number of frames through the speed factor. A fade in
// ends itself (mode 0, hidden, the remake mark set so the manager rebuilds it); a fade out and
// the black-out stay until changed.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostUtility.h"

class cVostFade : public cVostEffect {
public:
  enum MODE : int32_t {
    kMODE_INITIAL = -1,
    kMODE_NONE = 0,
    kMODE_FADE_IN = 1,
    kMODE_FADE_OUT = 2,
    kMODE_BLACK = 3,
  };
  // The key of the fade resource's driven modules.
  static constexpr int32_t kFadeKey = 1;

  cVostFade();
  ~cVostFade() override;

  using cVostEffect::initialize;
  // Trunk 0 started; mode -1, time 0, no remake; the records of key 1 collected.
  virtual void initialize();
  void destroy() override;
  // Time left counted down; the records' word 0 written by mode; the remake mark on the
  // change to mode 0.
  void tick(float step) override;
  // As cVostEffect's update, without the queued swaps.
  void onUpdate(float step) override;
  bool isRemake() const { return bRemake; }

  int32_t slMode = kMODE_NONE;
  int32_t slLastMode = kMODE_NONE;
  float fTimeLeft = 0.0f;
  bool bRemake = false;
  VelqMomSet records;
};
