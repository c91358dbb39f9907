/*
 * Shows the rank-in banner by swapping motion lists chosen from the rank type: 0 to 2 to open, 9
 * to 11 to close. Set the type before open and keep it until close, or the closing list belongs to
 * another variant.
 */
#include "game/race_screens/VostTARankIn.h"

#include "game/screens2d/VostPath.h"

cVostTARankIn::cVostTARankIn() : cVostEffect(VOST_GAMEPATH("RSL_010_result_m_R8")) {}

cVostTARankIn::~cVostTARankIn() = default;

void cVostTARankIn::open() {
  bVisible = true;
  bUpdating = true;
  // An invalid type still makes the effect visible but leaves its list unchanged.
  if (validType()) swapMomlist(0, 0, static_cast<unsigned long>(eRankType), 1);
}

void cVostTARankIn::close() {
  if (validType()) swapMomlist(0, 0, 9 + static_cast<unsigned long>(eRankType), 1);
}

void cVostTARankIn::setTime(const char* sjis) { setFitText2SJIS(0, sjis); }

void cVostTARankIn::setOnlineRank(const char* utf8) { setFitText2(1, utf8, true); }

void cVostTARankIn::setInStoreRank(const char* utf8) { setFitText2(2, utf8, true); }
