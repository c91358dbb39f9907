/*
 * Forwards point values and animation steps to the waiting-bonus effect. It stores neither the
 * points nor the current step, so the owner passes both the old and the new total when the target
 * is set.
 */
#include "game/race_screens/VostVSAvatarPoint.h"

#include "game/screens2d/VostPath.h"

cVostVSAvatarPoint::cVostVSAvatarPoint() : cVostEffect(VOST_GAMEPATH("CNT_V010_rival_wait_bonus_m_R8A")) {}

cVostVSAvatarPoint::~cVostVSAvatarPoint() { cVostEffect::destroy(); }

void cVostVSAvatarPoint::initialize() { cVostEffect::initialize(0L); }

void cVostVSAvatarPoint::destroy() { cVostEffect::destroy(); }

void cVostVSAvatarPoint::start() { swapMomlist(0, 0, 0, 1); }

void cVostVSAvatarPoint::setNowMyCharPoint(long points) { setPatternListDraw2(0, 0, static_cast<int32_t>(points), true); }

void cVostVSAvatarPoint::getMyCharaPoint() { swapMomlist(0, 0, 1, 1); }

// All ten lamps are cleared first so that none stays lit from an earlier gain. From 3 to 6, lamps
// 0 to 2 show 4, 5 and 6; a target not above now lights none.
void cVostVSAvatarPoint::setTgtMyCharPoint(long now, long target) {
  setPatternListDraw2(14, 0, static_cast<int32_t>(target), true);
  for (int32_t i = 0; i < kLamps; ++i) setLayerDraw2(1, i, 0, true);
  // The layer has ten lamps; a gain beyond them lights no more.
  for (long i = 0; i < target - now && i < kLamps; ++i) setLayerDraw2(1, static_cast<int32_t>(i), static_cast<int32_t>(now + 1 + i), true);
}

void cVostVSAvatarPoint::end() {
  swapMomlist(0, 0, 9, 1);
  swapMomlist(0, 1, 9, 1);
}

// Advances the animation within one call, so the owner need not wait for it to play.
void cVostVSAvatarPoint::skip() {
  for (int32_t i = 0; i < 120; ++i) onUpdate(1.0f);
}
