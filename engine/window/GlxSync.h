// Vertical sync through GLX: which sync extensions the screen offers (read from the screen's
// extension string, since the client library names extensions the server lacks), setting the
// swap interval, and waiting for the video sync. Every optional call is made under an X error
// trap, so a server that refuses it leaves the caller to fall back to timed pacing.
#pragma once

#include <GL/glx.h>

struct sGlxSyncSupport {
  bool swapControlEXT = false;
  bool swapControlSGI = false;
  bool swapControlMESA = false;
  bool videoSyncSGI = false;

  bool hasSwapControl() const { return swapControlEXT || swapControlSGI || swapControlMESA; }
};

// True when `name` is one of the blank-separated words of `list`.
bool sGlx_hasExtension(const char* list, const char* name);
sGlxSyncSupport sGlx_parseSyncSupport(const char* extensions);
sGlxSyncSupport sGlx_querySyncSupport(Display* display, int screen);

// Sets the swap interval with the first offered extension; false when none is offered, none
// could be found or the server refused it.
bool sGlx_setSwapInterval(Display* display, GLXDrawable drawable, int interval, const sGlxSyncSupport& support);
// Waits until the video-sync counter modulo divisor reaches 0; false when it failed.
bool sGlx_waitVideoSync(Display* display, int divisor);
