/*
 * Shows how far a long job has come: open starts the screen and its text, setRate turns a rate
 * into a bar width, and close plays the final list.
 */
#include "game/sequence/VostProgressBar.h"

#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostMsg.h"

const sMsgOne cVostProgressBar::kPrintLine = {"免許証に印刷しています　免許証を抜かないでください", "正在打印驾照　请不要拔出驾照"};
const sMsgOne cVostProgressBar::kModelLine = {"車のデータを準備しています", "正在准备车辆数据"};

cVostProgressBar::cVostProgressBar() : cVostEffect(VOST_GAMEPATH(kResource)) {}

cVostProgressBar::~cVostProgressBar() { destroy(); }

void cVostProgressBar::open(const sMsgOne* line) {
  initialize(0L);
  swapMomlist(0, 0, 0, 1);
  setLayerDraw2_Enable(kBarControl, true);
  static const sMsgOne kBlank = {" ", " "};
  setFitText2Bilingual(kLineControl, line != nullptr ? *line : kBlank, true);
}

void cVostProgressBar::close() { swapMomlist(0, 0, 9, 1); }

float cVostProgressBar::barValue(float rate) {
  // Only NaN differs from itself, and converting it to an integer below would be undefined.
  if (!(rate == rate)) return 0.01f;
  const float percent = rate * 100.0f;
  if (percent > 100.0f) return 1.0f;
  // A rate of 0.256 is cut to 25 and gives 0.25; 0.004 or a negative rate gives 0.01.
  int32_t p = percent < 1.0f ? 1 : static_cast<int32_t>(percent);
  return static_cast<float>(p) * 0.01f;
}

bool cVostProgressBar::setRate(float rate) {
  fValue = barValue(rate);
  return setScaleNormal2_ScaleX(kBarControl, fValue);
}
