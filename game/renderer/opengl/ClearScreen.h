// The game's one direct draw until its renderer lands: the frame cleared to a colour. The
// game's GL calls stay in this folder, so that the rest of the game needs no GL header.
#pragma once

// Clears the colour and depth buffers of the current context; the colour is opaque, each
// component in [0, 1].
void gameClearScreen(float red, float green, float blue);
