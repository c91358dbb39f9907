/*
 * Turns a race log into two lines of driving advice. A rival key gives a row of thresholds, the
 * row and the log pick one message pair, and the pair is copied into the object and set on an
 * effect that the object owns and keeps hidden until then.
 */
#include <cstdio>
#include <cstring>

#include "engine/math/zirn_random_core.h"
#include "game/app/RaceLogger.h"
#include "game/race_screens/VostContinueDialog.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"

cVostContinue_Advice::cVostContinue_Advice() : pEffect(new cVostEffect(VOST_GAMEPATH("CNT_K010_select3_dialog_m_R8"))) {
  pEffect->initialize(3L);
  pEffect->bVisible = false;
  pEffect->bUpdating = false;
}

cVostContinue_Advice::~cVostContinue_Advice() {
  pEffect->destroy();
  delete pEffect;
}

long cVostContinue_Advice::isRivalFound(const char* rivalKey) {
  if (rivalKey == nullptr) return -1;
  for (long row = 0; row < kRows; ++row) {
    if (std::strcmp(rival_advice_param[row].rivalKey, rivalKey) == 0) return row;
  }
  return -1;
}

void cVostContinue_Advice::startDisp(long row, const cRaceLogger* log) {
  if (row < 0 || row >= kRows || log == nullptr) return;
  const sRivalAdviceParam& p = rival_advice_param[row];
  // The first test that hits wins, so later ones are not looked at. Shares are scaled to percent:
  // with fullThrottle 70, a share of 0.65 gives 65 and picks tip 0.
  bCommon = true;
  if (p.fullThrottle > 100.0f * log->afShare[cRaceLogger::kSHARE_FULL_ACCEL]) {
    slAdvice = 0;
  } else if (p.hardBraking > 100.0f * log->afShare[cRaceLogger::kSHARE_HARD_BRAKE]) {
    slAdvice = 1;
  } else if (p.cornering > log->afEvaluation[cRaceLogger::kEVAL_CORNERING]) {
    slAdvice = 2;
  } else if (100.0f * log->afShare[cRaceLogger::kSHARE_TOGETHER] > p.bothPedals) {
    slAdvice = 3;
  } else if (p.steering > log->afEvaluation[cRaceLogger::kEVAL_STEERING]) {
    slAdvice = 4;
  } else {
    // Without a hit, one of the row's three course tips is drawn at random.
    slAdvice = p.advice[_sRandom::getRandMT_U32() % 3u];
    bCommon = false;
  }
  const sAdviceMessage& m = bCommon ? common_advice_message_j[slAdvice] : rival_advice_message_j[slAdvice];
  startDisp(m.first, m.second);
}

void cVostContinue_Advice::startDisp(const sMsgOne& first, const sMsgOne& second) {
  // Kept in the object because endDisp sets both lines again after its list switch.
  std::snprintf(szFirst, sizeof szFirst, "%s", first.pick());
  std::snprintf(szSecond, sizeof szSecond, "%s", second.pick());
  pEffect->bVisible = true;
  pEffect->bUpdating = true;
  pEffect->setFitText2(0, szFirst, true);
  pEffect->setFitText2(1, szSecond, true);
}

void cVostContinue_Advice::endDisp() {
  pEffect->swapMomlist(0, 0, 1, 1);
  pEffect->setFitText2(0, szFirst, true);
  pEffect->setFitText2(1, szSecond, true);
}
