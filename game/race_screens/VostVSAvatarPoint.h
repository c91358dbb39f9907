// cVostVSAvatarPoint: the waiting bonus of the in-store battle mode on
// "CNT_V010_rival_wait_bonus_m_R8A": the current avatar points (pattern list 0), the target
// points (pattern list 14) and the lamps of the points gained (layer 1, entries 0 to 9). Its
// owner decides the values and times the steps; the screen only forwards them.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostVSAvatarPoint : private cVostEffect {
public:
  static constexpr int32_t kLamps = 10;

  cVostVSAvatarPoint();
  ~cVostVSAvatarPoint() override;

  // Starts the effect on branch 0.
  void initialize();
  void destroy() override;
  // The opening list (0, 0, 0).
  void start() override;
  void setNowMyCharPoint(long points);
  // The point-gain list (0, 0, 1).
  void getMyCharaPoint();
  // The target on pattern list 14; lamps all 0, then lamp i shows now + 1 + i for each point
  // gained (at most the ten lamps).
  void setTgtMyCharPoint(long now, long target);
  // Groups 0 and then 1 to list 9.
  void end();
  // 120 frames at once.
  void skip();

  cVostEffect& effect() { return *this; }
  const cVostEffect& effect() const { return *this; }

private:
  using cVostEffect::initialize;
};
