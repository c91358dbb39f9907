/*
 * Shows the versus result by handing nearly every call to the same resultscreen functions as
 * cVostResultVODI, on the same effect resource but with its own kBranch. The two classes differ in
 * the branch, the flag passed to setResult and the text of the blank section, so a change in a
 * shared function reaches both screens. The class stores no values itself.
 */
#include "game/race_screens/VostResultVS.h"

#include "game/race_screens/ResultScreen.h"
#include "game/screens2d/VostPath.h"

cVostResultVS::cVostResultVS() : cVostEffect(VOST_GAMEPATH("RSL_010_result_m_R8")) {}

cVostResultVS::~cVostResultVS() = default;

void cVostResultVS::initialize() { cVostEffect::initialize(kBranch); }

void cVostResultVS::start() { resultscreen::start(*this, true); }

void cVostResultVS::end() { resultscreen::end(*this); }

void cVostResultVS::skip() { resultscreen::skip(*this); }

// The true lets the versus outcome 3 be shown; cVostResultVODI passes false.
void cVostResultVS::setResult(long result) { resultscreen::setResult(*this, result, true); }

void cVostResultVS::setTimeMode(long mode) { resultscreen::setTimeMode(*this, mode); }

void cVostResultVS::setTime(long n, const char* text) { resultscreen::setTime(*this, n, text); }

void cVostResultVS::setTotalTime(const char* text) { resultscreen::setTotalTime(*this, text); }

void cVostResultVS::setBlank4Section() { resultscreen::setBlank4Section(*this, ""); }

// The text setters differ only in the key constant, which selects the field that
// resultscreen::setText writes.
void cVostResultVS::setAdvantage(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_ADVANTAGE, text); }

void cVostResultVS::setBattlePoint(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_BATTLE_POINT, text); }

void cVostResultVS::setWinPoint(const char* text) { resultscreen::setText(*this, resultscreen::kKEY_WIN_POINT, text); }

void cVostResultVS::setAdvantageBonus(const char* text) {
  resultscreen::setText(*this, resultscreen::kKEY_ADVANTAGE_BONUS, text);
}

void cVostResultVS::setPointSum(const char* text) { resultscreen::setPointSum(*this, text); }

void cVostResultVS::destroy() { cVostEffect::destroy(); }

void cVostResultVS::tick(float) {}
