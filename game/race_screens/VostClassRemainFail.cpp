/*
 * Starts hidden and not updating; opening and closing are left to the shared classpanel helpers.
 */
#include "game/race_screens/VostClassRemainFail.h"

#include "game/race_screens/VostClassPanel.h"

cVostClassRemainFail::cVostClassRemainFail() {
  bVisible = false;
  bUpdating = false;
}

cVostClassRemainFail::~cVostClassRemainFail() = default;

void cVostClassRemainFail::open() { classpanel::open(*this, 0); }

void cVostClassRemainFail::close() { classpanel::swap(*this, 9); }
