// The engine's built-in graphics, used through the scene seam until the scene graph is linked
// in: the window, one GL context made current on it, the frame wait and the buffer swap.
// Vertical sync: with __GL_SYNC_TO_VBLANK set, the driver's swap interval where the screen
// offers swap control; without it, the screen's video sync where offered; otherwise (as under
// Xvfb) a monotonic-clock timer at the frame interval.
#pragma once

enum class sPacingMode {
  kNone,         // graphics not up
  kSwapControl,  // the driver holds each swap to the interval
  kVideoSync,    // the engine waits for the video sync
  kTimer,        // the engine sleeps to a 60 Hz schedule
};

sPacingMode sBuiltinGraph_getPacingMode();
