/*
 * Passes construction, start on branch 0 and teardown to the base effect, and ignores the frame
 * step.
 */
#include "game/race_screens/Vost2DBackMirror.h"

cVost2DBackMirror::cVost2DBackMirror(const char* resource) : cVostEffect(resource) {}

void cVost2DBackMirror::destroy() { cVostEffect::destroy(); }

void cVost2DBackMirror::tick(float step) { (void)step; }

void cVost2DBackMirror::initialize() { cVostEffect::initialize(0L); }
