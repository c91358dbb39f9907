/*
 * Runs the panel as a whole through branch 0 and its lamps through branches 1 to 16. Opening or
 * closing the panel doesn't touch the lamps; their lists are set by separate calls.
 */
#include "game/race_screens/VostClassChangePanel.h"

#include "game/race_screens/VostClassPanel.h"

cVostClassChangePanel::cVostClassChangePanel() {
  bVisible = false;
  bUpdating = false;
}

cVostClassChangePanel::~cVostClassChangePanel() = default;

void cVostClassChangePanel::openPanel() { classpanel::open(*this, 0); }

void cVostClassChangePanel::closePanel() { classpanel::swap(*this, 9); }

void cVostClassChangePanel::setLamps(long level, unsigned long unlit, unsigned long lit) {
  // Clamped, so the two loops together give each of the 16 lamps exactly one list.
  const long lamps = level < 0 ? 0 : level > kLamps ? kLamps : level;
  // Level 5 gives ids 1 to 11 the unlit list (lamps 16 to 6) and ids 16 to 12 the lit one (lamps 1
  // to 5).
  for (long id = 1; id <= kLamps - lamps; ++id) swapMomlist(static_cast<unsigned long>(id), kLampGroup, unlit, 1);
  for (long id = kLamps; id >= kLamps + 1 - lamps; --id) swapMomlist(static_cast<unsigned long>(id), kLampGroup, lit, 1);
}

void cVostClassChangePanel::setPanelLightOpen(long level) { setLamps(level, 0, 1); }

void cVostClassChangePanel::setPanelLightClose(long level) { setLamps(level, 9, 10); }

void cVostClassChangePanel::lightOnPanel(long level) {
  // Ignored out of range instead of clamped: level 17 would map to id 0, the branch of the panel
  // itself.
  if (level >= 1 && level <= kLamps) swapMomlist(lampBranch(level), kLampGroup, 3, 1);
}

void cVostClassChangePanel::lightOffPanel(long level) {
  if (level >= 1 && level <= kLamps) swapMomlist(lampBranch(level), kLampGroup, 2, 1);
}

void cVostClassChangePanel::skip() { classpanel::skip(*this); }
