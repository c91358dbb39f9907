/*
 * Shows the result screen on branch kBranch of its effect resource by passing nearly every call to
 * the shared resultscreen functions, with this object as the effect to act on. What this class
 * adds is its fixed arguments: the resource, the flags given to start and setResult, and the text
 * of the blank section. It keeps no state of its own here, so the values shown are those last set
 * through the calls.
 */
#include "game/race_screens/VostResultVODI.h"

#include "game/race_screens/ResultScreen.h"
#include "game/screens2d/VostPath.h"

cVostResultVODI::cVostResultVODI() : cVostEffect(VOST_GAMEPATH("RSL_010_result_m_R8")) {}

cVostResultVODI::~cVostResultVODI() = default;

void cVostResultVODI::initialize() { cVostEffect::initialize(kBranch); }

void cVostResultVODI::start() { resultscreen::start(*this, true); }

void cVostResultVODI::end() { resultscreen::end(*this); }

void cVostResultVODI::skip() { resultscreen::skip(*this); }

// The false picks the non-versus reading of the result; cVostResultVS passes true.
void cVostResultVODI::setResult(long result) { resultscreen::setResult(*this, result, false); }

void cVostResultVODI::setTimeMode(long mode) { resultscreen::setTimeMode(*this, mode); }

void cVostResultVODI::setTime(long n, const char* text) { resultscreen::setTime(*this, n, text); }

void cVostResultVODI::setTotalTime(const char* text) { resultscreen::setTotalTime(*this, text); }

// The fourth section is written with a single space as its text.
void cVostResultVODI::setBlank4Section() { resultscreen::setBlank4Section(*this, " "); }

void cVostResultVODI::setAdvantage(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_ADVANTAGE, text); }

void cVostResultVODI::setBattlePoint(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_BATTLE_POINT, text); }

void cVostResultVODI::setWinPoint(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_WIN_POINT, text); }

void cVostResultVODI::setAdvantageBonus(const char* text) {
  resultscreen::setText(*this, resultscreen::kKEY_ADVANTAGE_BONUS, text);
}

void cVostResultVODI::setPointSum(const char* text) { resultscreen::setPointSum(*this, text); }

void cVostResultVODI::destroy() { cVostEffect::destroy(); }

// Empty because no value here changes with time.
void cVostResultVODI::tick(float) {}
