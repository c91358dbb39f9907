/*
 * Waits for one button press after start, then plays the accepted animation and times its end.
 * start arms the request, tick takes the press and disarms it, and isAnimationEnd compares the
 * game clock with the end time that tick stored.
 */
#include "game/race_screens/VostScreenShotRequest.h"

#include "game/app/Timer.h"
#include "game/input/Ui.h"
#include "game/screens2d/VostPath.h"

cVostScreenShotRequest::cVostScreenShotRequest() : cVostEffect(VOST_GAMEPATH("RSL000_sss_notice_m_R8")) {
  cVostEffect::initialize(0L);
}

cVostScreenShotRequest::~cVostScreenShotRequest() = default;

void cVostScreenShotRequest::start() {
  bArmed = true;
  bRequested = false;
  bVisible = true;
  bUpdating = true;
}

void cVostScreenShotRequest::tick() {
  // A second press is ignored until start clears bRequested and arms again.
  if (!bArmed || bRequested) return;
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (ui == nullptr || (ui->ulTrg & cUi::kBTN_VIEW) == 0) return;
  // 1. to 4.
  swapMomlist(0, 1, 1, 1);
  bRequested = true;
  bArmed = false;
  // The sum is made unsigned because a signed overflow would be undefined behaviour.
  slAnimationEnd = static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) + kAnimationMs);
  cUi::lightPatternMask[0] = kAcceptedLamps;
  cUi::restartLightPattern();
}

// Meaningful once tick has taken a request, since only tick sets the end time.
bool cVostScreenShotRequest::isAnimationEnd() const {
  // The game clock wraps: the sign of the difference decides.
  return static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(slAnimationEnd)) >= 0;
}
