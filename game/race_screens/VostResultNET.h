// cVostResultNET: the network-battle result, and the in-store battle result with avatar points: a screen on branch 2 of "RSL_010_result_m_R8" (the language's copy)
// that shows the outcome, the section or lap times, the total time, the advantage and the
// points as the result facade hands them over as finished Shift-JIS texts.
// It also shows the avatar points and the steps gained (pattern-list key 14, layer key 15).
//
// Main thread only.
#pragma once

#include "game/screens2d/VostEffect.h"

class cVostResultNET : private cVostEffect {
public:
  static constexpr long kBranch = 2;

  cVostResultNET();
  ~cVostResultNET() override;

  void initialize();
  void start() override;
  void end();
  void skip();
  void setResult(long result);
  void setTimeMode(long mode);
  void setTime(long n, const char* text);
  void setTotalTime(const char* text);
  void setBlank4Section();
  void setAdvantage(const char* text);
  void setBattlePoint(const char* text);
  void setWinPoint(const char* text);
  void setAdvantageBonus(const char* text);
  void setPointSum(const char* text);
  void setNowMyCharPoint(long points);
  // Key 14 to the target, the ten steps cleared, then steps 0 .. target - now - 1 to now + 1 ...;
  // only the ten entries of the layer are lit.
  void setTgtMyCharPoint(long now, long target);
  // The avatar-point gain animation: list (0, 0, 1) at once.
  void getMyCharaPoint();
  void destroy() override;

  // The screen object, for the layer's lookups.
  cVostEffect& effect() { return *this; }
  const cVostEffect& effect() const { return *this; }
  using cVostEffect::bUpdating;
  using cVostEffect::bVisible;
};
