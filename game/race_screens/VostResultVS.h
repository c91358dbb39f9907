// cVostResultVS: the versus result (no sequence asks for it): a screen on branch 7 of "RSL_010_result_m_R8" (the language's copy)
// that shows the outcome, the section or lap times, the total time, the advantage and the
// points as the result facade hands them over as finished Shift-JIS texts.
//
// Main thread only.
#pragma once

#include "game/screens2d/VostEffect.h"

class cVostResultVS : private cVostEffect {
public:
  static constexpr long kBranch = 7;

  cVostResultVS();
  ~cVostResultVS() override;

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
  void destroy() override;
  // The screen has no per-frame logic of its own.
  void tick(float step) override;

  // The screen object, for the layer's lookups.
  cVostEffect& effect() { return *this; }
  const cVostEffect& effect() const { return *this; }
  using cVostEffect::bUpdating;
  using cVostEffect::bVisible;
};
