/*
 * Sends the stored cursor to four keyed controls every tick.
 */
#include "game/screens2d/VostHomeSelect.h"

void cVostHomeSelect::tick(float) {
  setTranslateGoalSoft(0, slCursor);
  setTranslateGoalSoft(1, slCursor);
  setUvControl(2, slCursor, true);
  setFitText2(3, slCursor, true);
}
