// The game renderer's entry of the application's modules (installed at start-up): its create
// step makes and initialises cRenderer, its destroy step terminates and deletes it; the seam is
// set while the renderer exists.
#pragma once

#include "game/app/AppModules.h"

// Fills the entry with the renderer's steps (the seam stays empty until create).
void sRendererAppModule_fill(tAppModule<iAppRenderer>& entry);
// The seam create puts in the entry.
iAppRenderer* sRendererAppModule_seam();
