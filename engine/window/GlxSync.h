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

// The extension string of the display's default screen (what the server carries out, unlike
// the client library's string); null without a display.
const char* sGlx_screenExtensions(Display* display);
// The same two calls through entry points the caller resolved (the renderer's driver record),
// each under an error trap: false when the entry point or the display is missing, the call
// returned an error or the server refused it. A divisor of 0 waits for nothing and fails.
bool sGlx_callSwapIntervalSGI(Display* display, int (*swapInterval)(int), int interval);
bool sGlx_callWaitVideoSyncSGI(Display* display, int (*waitVideoSync)(int, int, unsigned int*), int divisor,
                               int remainder);
