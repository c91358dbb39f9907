#include "game/race_screens/VostResultNET.h"

#include "game/race_screens/ResultScreen.h"
#include "game/screens2d/VostPath.h"

cVostResultNET::cVostResultNET() : cVostEffect(VOST_GAMEPATH("RSL_010_result_m_R8")) {}

cVostResultNET::~cVostResultNET() = default;

void cVostResultNET::initialize() { cVostEffect::initialize(kBranch); }

void cVostResultNET::start() { resultscreen::start(*this, false); }

void cVostResultNET::end() { resultscreen::end(*this); }

void cVostResultNET::skip() { resultscreen::skip(*this); }

void cVostResultNET::setResult(long result) { resultscreen::setResult(*this, result, false); }

void cVostResultNET::setTimeMode(long mode) { resultscreen::setTimeMode(*this, mode); }

void cVostResultNET::setTime(long n, const char* text) { resultscreen::setTime(*this, n, text); }

void cVostResultNET::setTotalTime(const char* text) { resultscreen::setTotalTime(*this, text); }

void cVostResultNET::setBlank4Section() { resultscreen::setBlank4Section(*this, " "); }

void cVostResultNET::setAdvantage(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_ADVANTAGE, text); }

void cVostResultNET::setBattlePoint(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_BATTLE_POINT, text); }

void cVostResultNET::setWinPoint(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_WIN_POINT, text); }

void cVostResultNET::setAdvantageBonus(const char* text) {
  resultscreen::setText(*this, resultscreen::kKEY_ADVANTAGE_BONUS, text);
}

void cVostResultNET::setPointSum(const char* text) { resultscreen::setPointSum(*this, text); }

void cVostResultNET::destroy() { cVostEffect::destroy(); }

void cVostResultNET::setNowMyCharPoint(long points) {
  setPatternListDraw2(resultscreen::kKEY_AVATAR_POINT, 0, static_cast<int32_t>(points), true);
}

void cVostResultNET::setTgtMyCharPoint(long now, long target) {
  setPatternListDraw2(resultscreen::kKEY_AVATAR_POINT, 0, static_cast<int32_t>(target), true);
  for (int32_t i = 0; i < resultscreen::kAvatarSteps; ++i) setLayerDraw2(resultscreen::kKEY_AVATAR_STEPS, i, 0, true);
  // The layer holds ten steps: a gain of more lights those ten only.
  const int64_t gained = static_cast<int64_t>(target) - static_cast<int64_t>(now);
  for (int64_t i = 0; i < gained && i < resultscreen::kAvatarSteps; ++i) {
    setLayerDraw2(resultscreen::kKEY_AVATAR_STEPS, static_cast<int32_t>(i), static_cast<int32_t>(now + 1 + i), true);
  }
}

void cVostResultNET::getMyCharaPoint() { swapMomlist(0, 0, 1, 1); }
