// cVostWrongWay: the wrong-way notice. It runs invisible from its start; while the race pack
// requests it, it plays from its beginning every 30 frames, and once the request ends it is
// hidden at the next 30-frame boundary.
#pragma once

#include "game/screens2d/VostEffect.h"

class cVostWrongWay : public cVostEffect {
public:
  static constexpr const char* kResource = "RAC030_notice_wrongway_m_R8";
  static constexpr float kBlinkFrames = 30.0f;

  cVostWrongWay();
  void tick(float step) override;
  using cVostEffect::initialize;
  // Starts branch 0, not drawn.
  virtual void initialize();

  bool bWasWrongWay = false;
  bool bWrongWayNow = false;
  float fBlinkFrames = 0.0f;
};
