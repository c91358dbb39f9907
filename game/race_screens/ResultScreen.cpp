/*
 * Turns an outcome, a mode or a time into text writes and list swaps on the effect passed in, and
 * keeps no state of its own between calls.
 */
#include "game/race_screens/ResultScreen.h"

#include "game/race_screens/ResultTexts.h"
#include "game/screens2d/VostEffect.h"

namespace resultscreen {

void start(cVostEffect& e, bool show) {
  if (show) {
    e.bVisible = true;
    e.bUpdating = true;
  }
  e.swapMomlist(0, 0, 0, 1);
}

void end(cVostEffect& e) { e.swapMomlist(0, 0, 9, 1); }

void skip(cVostEffect& e) {
  // Steps the effect 120 times by 1.0 within one call, so the animation lands where 120 ordinary
  // updates would have taken it.
  for (int32_t i = 0; i < kSkipFrames; ++i) e.onUpdate(1.0f);
}

void setResult(cVostEffect& e, long result, bool versus) {
  int32_t text = -1;
  switch (result) {
    case 0: text = kTextLose; break;
    case 1: text = kTextWin; break;
    case 2: text = kTextAborted; break;
    // Without versus, result 3 leaves text at -1 like an unknown result, and the outcome module is
    // not written.
    case 3: text = versus ? kTextVersus3 : -1; break;
    default: break;
  }
  if (text >= 0) e.setFitText2(kKEY_OUTCOME, text, true);
}

void setTimeMode(cVostEffect& e, long mode) {
  if (mode == 0) e.setFitText2(kKEY_COLUMN_LABEL, kTextSectionTimes, true);
  if (mode == 1) e.setFitText2(kKEY_COLUMN_LABEL, kTextLapTimes, true);
}

void setTime(cVostEffect& e, long n, const char* text) {
  // The keys are 3, 4, 5 and 7: key 6 belongs to the fourth label, so n = 3 must go through this
  // table and not be added to the first key.
  static constexpr int32_t kKeys[] = {kKEY_SECTION_0, kKEY_SECTION_1, kKEY_SECTION_2, kKEY_SECTION_3};
  if (n < 0 || n > 3) return;
  char buffer[resulttext::kBufferSize];
  e.setFitText2SJIS(kKeys[n], resulttext::withTimeSuffix(buffer, text));
}

void setTotalTime(cVostEffect& e, const char* text) {
  char buffer[resulttext::kBufferSize];
  e.setFitText2SJIS(kKEY_TOTAL_TIME, resulttext::withTimeSuffix(buffer, text));
}

void setBlank4Section(cVostEffect& e, const char* blank) {
  e.setFitText2SJIS(kKEY_SECTION_3, blank);
  e.setFitText2_ColorA(kKEY_FOURTH_LABEL, 0.4f);
}

void setText(cVostEffect& e, int32_t key, const char* text) { e.setFitText2SJIS(key, text); }

void setPointSum(cVostEffect& e, const char* text) {
  char buffer[resulttext::kBufferSize];
  e.setFitText2SJIS(kKEY_POINT_SUM, resulttext::withDigitWidth(buffer, text));
}

}  // namespace resultscreen
