/*
 * Shows a one-line warning: setNextClass builds the text, and open and close switch the list.
 */
#include "game/race_screens/VostClassPreDemote.h"

#include "game/race_screens/VostClassPanel.h"
#include "game/race_screens/VostClassEvents.h"
#include "game/race_screens/VostClassLevel.h"

cVostClassPreDemote::cVostClassPreDemote() {
  bVisible = false;
  bUpdating = false;
}

cVostClassPreDemote::~cVostClassPreDemote() = default;

void cVostClassPreDemote::open() { classpanel::open(*this, 0); }

void cVostClassPreDemote::close() { classpanel::swap(*this, 9); }

// Takes the class the player would fall to, unlike cVostClassDemote::setClass, which takes the one
// being left. Level 3 names D1.
void cVostClassPreDemote::setNextClass(long level) {
  const vostclass::sLevel l = vostclass::levelOf(level < 1 || level > 15 ? 0 : static_cast<int32_t>(level));
  // Level 16 is excluded too, as no demotion ends in SS.
  const int32_t letter = level < 1 ? vostclass::kLETTER_NONE : level > 15 ? vostclass::kLETTER_NONE : l.letter;
  // The Japanese text alone takes about 75 bytes in UTF-8.
  char text[kTextSize];
  vostclass::formatMessage(vostclass::nextDownMessage(letter), l.subLevel, text, sizeof text);
  setFitText2(0, text, true);
}
