#include "game/sequence/VostProgressBar.h"

#include "game/screens2d/VostPath.h"

cVostProgressBar::cVostProgressBar() : cVostEffect(VOST_GAMEPATH(kResource)) {}

cVostProgressBar::~cVostProgressBar() { destroy(); }

void cVostProgressBar::open() {
  initialize(0L);
  swapMomlist(0, 0, 0, 1);
  setLayerDraw2_Enable(kBarControl, true);
}

void cVostProgressBar::close() { swapMomlist(0, 0, 9, 1); }

float cVostProgressBar::barValue(float rate) {
  if (!(rate == rate)) return 0.01f;
  const float percent = rate * 100.0f;
  if (percent > 100.0f) return 1.0f;
  int32_t p = percent < 1.0f ? 1 : static_cast<int32_t>(percent);
  return static_cast<float>(p) * 0.01f;
}

bool cVostProgressBar::setRate(float rate) {
  fValue = barValue(rate);
  return setScaleNormal2_ScaleX(kBarControl, fValue);
}
