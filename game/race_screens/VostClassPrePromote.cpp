/*
 * Shows and hides the notice through the shared classpanel helpers and fills text key 0 with a
 * message chosen from a level number.
 */
#include "game/race_screens/VostClassPrePromote.h"

#include "game/race_screens/VostClassPanel.h"
#include "game/race_screens/VostClassEvents.h"
#include "game/race_screens/VostClassLevel.h"

cVostClassPrePromote::cVostClassPrePromote() {
  bVisible = false;
  bUpdating = false;
}

cVostClassPrePromote::~cVostClassPrePromote() = default;

void cVostClassPrePromote::open() { classpanel::open(*this, 0); }

void cVostClassPrePromote::close() { classpanel::swap(*this, 9); }

void cVostClassPrePromote::setNextClass(long level) {
  // levelOf is given 0 for a level outside 1 to 15, and letter then overrides its result: level 16
  // is looked up as 0 but still gets the SS message.
  const vostclass::sLevel l = vostclass::levelOf(level < 1 || level > 15 ? 0 : static_cast<int32_t>(level));
  const int32_t letter = level < 1 ? vostclass::kLETTER_NONE : level > 15 ? vostclass::kLETTER_SS : l.letter;
  char text[kTextSize];
  vostclass::formatMessage(vostclass::nextUpMessage(letter), l.subLevel, text, sizeof text);
  setFitText2(0, text, true);
}
