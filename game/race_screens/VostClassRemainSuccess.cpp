/*
 * Opens and closes the whole panel through classpanel, while the second message switches its own
 * branch: list 1 to open, list 9 to close.
 */
#include "game/race_screens/VostClassRemainSuccess.h"

#include "game/race_screens/VostClassPanel.h"

cVostClassRemainSuccess::cVostClassRemainSuccess() {
  bVisible = false;
  bUpdating = false;
}

cVostClassRemainSuccess::~cVostClassRemainSuccess() = default;

void cVostClassRemainSuccess::open() { classpanel::open(*this, 0); }

void cVostClassRemainSuccess::close() { classpanel::swap(*this, 9); }

void cVostClassRemainSuccess::openRemainMessage() { swapMomlist(1, 0, 1, 1); }

void cVostClassRemainSuccess::closeRemainMessage() { swapMomlist(1, 0, 9, 1); }
