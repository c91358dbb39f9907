/*
 * Picks the overlay's resource from a level and fills its pictures and message; opening and
 * closing go through the shared classpanel helpers.
 */
#include "game/race_screens/VostClassPromote.h"

#include <string>

#include "game/race_screens/VostClassPanel.h"
#include "game/race_screens/VostClassEvents.h"
#include "game/race_screens/VostClassLevel.h"
#include "game/screens2d/VostPath.h"

cVostClassPromote::cVostClassPromote() {
  bVisible = false;
  bUpdating = false;
}

cVostClassPromote::~cVostClassPromote() = default;

void cVostClassPromote::open() { classpanel::open(*this, 0); }

void cVostClassPromote::close() { classpanel::swap(*this, 9); }

void cVostClassPromote::setClass(long newLevel) {
  if (newLevel <= 0) return;
  char text[kTextSize];
  // Above 15 only text key 0 is written and no layer is touched; for 1 to 15, keys 0 and 1 are
  // pictures and the message sits at key 2.
  if (newLevel > 15) {
    vostclass::formatMessage(&rscMessagesUTF8::nscVostClassEvents::up_ss, 0, text, sizeof text);
    setFitText2(0, text, true);
    return;
  }
  const vostclass::sLevel l = vostclass::levelOf(static_cast<int32_t>(newLevel));
  // Pictures count from 0, so sub-level 1 draws picture 0.
  setLayerDraw2(0, 0, l.subLevel - 1, true);
  setLayerDraw2(1, 0, l.subLevel - 1, true);
  vostclass::formatMessage(vostclass::upMessage(l.letter), l.subLevel, text, sizeof text);
  setFitText2(2, text, true);
}

const char* cVostClassPromote::getResourceFileName(long level) {
  const vostclass::sLevel l = vostclass::levelOf(level >= 1 && level <= 16 ? static_cast<int32_t>(level) : 0);
  const std::string name = std::string("Zcla410_class_promote_") + l.promoteLetter + "_n_R8";
  return VOST_GAMEPATH(name.c_str());
}
