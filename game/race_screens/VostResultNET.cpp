/*
 * Writes avatar points and the steps gained straight into the effect's pattern and layer entries,
 * and starts the gain animation.
 */
#include "game/race_screens/VostResultNET.h"

void cVostResultNET::setNowMyCharPoint(long points) {
  effect().setPatternListDraw2(resultscreen::kKEY_AVATAR_POINT, 0, static_cast<int32_t>(points), true);
}

void cVostResultNET::setTgtMyCharPoint(long now, long target) {
  ::cVostEffect& e = effect();
  e.setPatternListDraw2(resultscreen::kKEY_AVATAR_POINT, 0, static_cast<int32_t>(target), true);
  for (int32_t i = 0; i < resultscreen::kAvatarSteps; ++i) e.setLayerDraw2(resultscreen::kKEY_AVATAR_STEPS, i, 0, true);
  // The layer holds ten steps: a gain of more lights those ten only.
  const int64_t gained = static_cast<int64_t>(target) - static_cast<int64_t>(now);
  // Going from 7 to 10 sets entries 0, 1 and 2 to 8, 9 and 10; a target not above now leaves all
  // of them at 0.
  for (int64_t i = 0; i < gained && i < resultscreen::kAvatarSteps; ++i) {
    e.setLayerDraw2(resultscreen::kKEY_AVATAR_STEPS, static_cast<int32_t>(i), static_cast<int32_t>(now + 1 + i), true);
  }
}

void cVostResultNET::getMyCharaPoint() { effect().swapMomlist(0, 0, 1, 1); }
