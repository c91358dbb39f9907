// The GL back end of _sScene: where frame pacing and the buffer swap go. The system driver
// calls the driver record's swap-interval and video-sync entry points under an X error trap on
// the window's display, swaps the window's buffers and keeps its schedule on the monotonic
// clock; the tests install a fake to watch the pacing step without a display.
#pragma once

#include "engine/window/FramePacer.h"

struct _sScenePacingDriver {
  // Each is true when the call was carried out; a refused call makes the pacing fall back to
  // the timer.
  bool (*setSwapInterval)(int interval);
  bool (*waitVideoSync)(int divisor, int remainder);
  void (*swapBuffers)();
  const sFramePacer::Clock* clock;  // null: the monotonic clock
};
