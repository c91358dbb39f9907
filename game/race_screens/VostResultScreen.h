// tVostResultScreen: what the three result screens of story and battles share: a screen on its
// branch of "RSL_010_result_m_R8" (the language's copy), privately a cVostEffect, that shows the
// outcome, the section or lap times, the total time, the advantage and the points as the
// result facade hands them over as finished Shift-JIS texts. The screens differ in branch, in
// whether they show the versus outcome 3, in the blank of the fourth column, in whether start
// turns drawing and updating on, and in whether they run the effect's per-frame logic.
//
// Main thread only.
#pragma once

#include "game/race_screens/ResultScreen.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"

struct sResultScreenKind {
  long branch;
  bool versus;
  const char* blank;
  bool showOnStart;
  bool ownTick;  // the effect's per-frame logic runs (else the screen has none)
};

template <const sResultScreenKind& Kind>
class tVostResultScreen : private cVostEffect {
public:
  static constexpr long kBranch = Kind.branch;

  tVostResultScreen() : cVostEffect(VOST_GAMEPATH("RSL_010_result_m_R8")) {}
  ~tVostResultScreen() override = default;

  void initialize() { cVostEffect::initialize(kBranch); }
  void start() override { resultscreen::start(*this, Kind.showOnStart); }
  void end() { resultscreen::end(*this); }
  void skip() { resultscreen::skip(*this); }
  void setResult(long result) { resultscreen::setResult(*this, result, Kind.versus); }
  void setTimeMode(long mode) { resultscreen::setTimeMode(*this, mode); }
  void setTime(long n, const char* text) { resultscreen::setTime(*this, n, text); }
  void setTotalTime(const char* text) { resultscreen::setTotalTime(*this, text); }
  void setBlank4Section() { resultscreen::setBlank4Section(*this, Kind.blank); }
  void setAdvantage(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_ADVANTAGE, text); }
  void setBattlePoint(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_BATTLE_POINT, text); }
  void setWinPoint(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_WIN_POINT, text); }
  void setAdvantageBonus(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_ADVANTAGE_BONUS, text); }
  void setPointSum(const char* text) { resultscreen::setPointSum(*this, text); }
  void destroy() override { cVostEffect::destroy(); }
  void tick(float step) override {
    if (Kind.ownTick) cVostEffect::tick(step);
  }

  // The screen object, for the layer's lookups.
  cVostEffect& effect() { return *this; }
  const cVostEffect& effect() const { return *this; }
  using cVostEffect::bUpdating;
  using cVostEffect::bVisible;

private:
  using cVostEffect::initialize;
};
