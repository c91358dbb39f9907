// GLX swap control and video sync.
#include "engine/window/GlxSync.h"

#include <cstring>

#include "engine/window/XErrorTrap.h"

namespace {
using PFNSWAPINTERVALEXT = void (*)(Display*, GLXDrawable, int);
using PFNSWAPINTERVALSGI = int (*)(int);
using PFNSWAPINTERVALMESA = int (*)(unsigned int);
using PFNWAITVIDEOSYNCSGI = int (*)(int, int, unsigned int*);

// A pointer found here does not prove that the server carries the call out, since the client
// library can return stubs; the extension flags and the error trap settle that.
template <typename F>
F lookup(const char* name) {
  return reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}
}  // namespace

// Searches for substrings and accepts a hit only when it is a whole word: "GLX_EXT_swap_control"
// is found inside "GLX_EXT_swap_control_tear", but the character at offset 20 is '_', so the
// search goes on behind it.
bool sGlx_hasExtension(const char* list, const char* name) {
  // An empty name would match everywhere with length 0, and the loop's step would then never
  // advance.
  if (list == nullptr || name == nullptr || name[0] == '\0') return false;
  const size_t length = std::strlen(name);
  for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
    // The comparison with list comes first, so at[-1] is not read before the start of the string.
    const bool startsWord = at == list || at[-1] == ' ';
    const bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// A null string gives a record with every flag false, which hasSwapControl reports as no support.
sGlxSyncSupport sGlx_parseSyncSupport(const char* extensions) {
  sGlxSyncSupport support;
  support.swapControlEXT = sGlx_hasExtension(extensions, "GLX_EXT_swap_control");
  support.swapControlSGI = sGlx_hasExtension(extensions, "GLX_SGI_swap_control");
  support.swapControlMESA = sGlx_hasExtension(extensions, "GLX_MESA_swap_control");
  support.videoSyncSGI = sGlx_hasExtension(extensions, "GLX_SGI_video_sync");
  return support;
}

sGlxSyncSupport sGlx_querySyncSupport(Display* display, int screen) {
  if (display == nullptr) return sGlxSyncSupport();
  return sGlx_parseSyncSupport(glXQueryExtensionsString(display, screen));
}

// Offered extensions are tried in the order EXT, SGI, MESA. The choice follows the flags, so an
// offered extension whose entry point is not found gives false rather than moving on to the next.
bool sGlx_setSwapInterval(Display* display, GLXDrawable drawable, int interval, const sGlxSyncSupport& support) {
  if (display == nullptr) return false;
  sXErrorTrap trap(display);
  bool done = false;
  if (support.swapControlEXT) {
    if (auto fn = lookup<PFNSWAPINTERVALEXT>("glXSwapIntervalEXT")) {
      // The EXT call returns nothing, so a refusal shows up only through the trap; the SGI and
      // MESA calls also return 0 for success.
      fn(display, drawable, interval);
      done = true;
    }
  } else if (support.swapControlSGI) {
    if (auto fn = lookup<PFNSWAPINTERVALSGI>("glXSwapIntervalSGI")) done = fn(interval) == 0;
  } else if (support.swapControlMESA) {
    if (auto fn = lookup<PFNSWAPINTERVALMESA>("glXSwapIntervalMESA")) done = fn(static_cast<unsigned>(interval)) == 0;
  }
  return done && !trap.failed();
}

bool sGlx_waitVideoSync(Display* display, int divisor) {
  if (display == nullptr || divisor <= 0) return false;
  auto fn = lookup<PFNWAITVIDEOSYNCSGI>("glXWaitVideoSyncSGI");
  if (fn == nullptr) return false;
  sXErrorTrap trap(display);
  unsigned int count = 0;
  // With remainder 0 and divisor 2, a wait begun at counter 7 ends at 8. The call needs a place to
  // store the counter, though its value is not used here.
  const bool done = fn(divisor, 0, &count) == 0;
  return done && !trap.failed();
}

const char* sGlx_screenExtensions(Display* display) {
  if (display == nullptr) return nullptr;
  return glXQueryExtensionsString(display, DefaultScreen(display));
}

// Looks at no extension flags: choosing an entry point the screen supports is left to the caller.
bool sGlx_callSwapIntervalSGI(Display* display, int (*swapInterval)(int), int interval) {
  if (display == nullptr || swapInterval == nullptr) return false;
  sXErrorTrap trap(display);
  const bool done = swapInterval(interval) == 0;
  return done && !trap.failed();
}

bool sGlx_callWaitVideoSyncSGI(Display* display, int (*waitVideoSync)(int, int, unsigned int*), int divisor,
                               int remainder) {
  // The divisor is checked before the call because the counter is taken modulo it; the remainder
  // is passed on as given.
  if (display == nullptr || waitVideoSync == nullptr || divisor <= 0) return false;
  sXErrorTrap trap(display);
  unsigned int count = 0;
  const bool done = waitVideoSync(divisor, remainder, &count) == 0;
  return done && !trap.failed();
}
