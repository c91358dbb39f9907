/*
 * Replays a 2D effect on a frame timer while a flag is set.
 */
#include "game/race_screens/VostWrongWay.h"

#include "game/screens2d/VostPath.h"

cVostWrongWay::cVostWrongWay() : cVostEffect(VOST_GAMEPATH(kResource)) {}

void cVostWrongWay::initialize() {
  cVostEffect::initialize(0L);
  bVisible = false;
}

void cVostWrongWay::tick(float step) {
  fBlinkFrames += step;
  if (fBlinkFrames >= kBlinkFrames) {
    if (bWrongWayNow) {
      Restart();
    } else {
      bVisible = false;
    }
    fBlinkFrames = 0.0f;
  }
  // When the request begins, the notice appears at once; tick only reads both flags.
  if (bWrongWayNow && !bWasWrongWay) {
    fBlinkFrames = 0.0f;
    Restart();
    bVisible = true;
  }
}
