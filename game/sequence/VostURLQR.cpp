/*
 * Starts the panel once in create; show and hide then only flip flags, without calling initialize
 * again.
 */
#include "game/sequence/VostURLQR.h"

#include "game/screens2d/VostPath.h"

cVostURLQR::cVostURLQR() : cVostEffect(VOST_GAMEPATH(kResource)) {}

cVostURLQR::~cVostURLQR() { destroy(); }

void cVostURLQR::create() {
  initialize(0L);
  hide();
}

void cVostURLQR::show() {
  bUpdating = true;
  bVisible = true;
}

void cVostURLQR::hide() {
  bUpdating = false;
  bVisible = false;
}
