// The engine's X11 window and its event handling.
#include "engine/window/WinProc.h"

#include <X11/XKBlib.h>
#include <X11/extensions/xf86vmode.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/window/EventLoop.h"
#include "engine/window/XErrorTrap.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"

// Opens the X display, picks a GL visual, creates the window and turns its events into _sInterface
// calls and _sSystem flags. sWinProc_MakeWindow works in a fixed order: driver threads, Xlib
// threading, display, visual, optional mode switch, window, mapping, grabs. The display, window,
// colormap, atoms and mode record are shared state, and sWinProc_DestroyWindow undoes and resets
// it so that a window can be made again. The main loop asks sWinProc_PendingEvents before
// sWinProc_ProcessEvent, which hands one event to sWinProc_HandleEvent.
Display* g_pDisplay = nullptr;
Window g_hWin = 0;
GLXContext g_hGLContext = nullptr;

namespace {

Colormap g_colormap = 0;
Atom g_atomProtocols = 0;
Atom g_atomDeleteWindow = 0;
// Not reset with the window, so XInitThreads is called at most once from here.
bool g_bThreadsInitialized = false;

// While this is true, g_modeScreen and g_originalMode say what sWinProc_ChangeNormalScreen must
// restore.
bool g_bModeSwitched = false;
int g_modeScreen = 0;
XF86VidModeModeInfo g_originalMode;

// How long to wait for the server to map the window before drawing into it.
constexpr long kMapWaitMs = 2000;

long elapsedMs(const timespec& since) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond part may be negative and still adds up: from 5.9 s to 6.1 s gives 1000 - 800 =
  // 200 ms.
  return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000;
}

// Switches to the mode of exactly width x height; false when the server has no XF86VidMode
// or no such mode.
bool switchVideoMode(Display* display, int screen, unsigned width, unsigned height) {
  int eventBase = 0;
  int errorBase = 0;
  if (!XF86VidModeQueryExtension(display, &eventBase, &errorBase)) return false;
  sXErrorTrap trap(display);
  int count = 0;
  XF86VidModeModeInfo** modes = nullptr;
  if (!XF86VidModeGetAllModeLines(display, screen, &count, &modes) || modes == nullptr || count <= 0) {
    if (modes != nullptr) XFree(modes);
    return false;
  }
  bool switched = false;
  for (int i = 0; i < count; ++i) {
    if (modes[i]->hdisplay != width || modes[i]->vdisplay != height) continue;
    // Copied by value, because the mode list is freed below while the mode is needed until the
    // screen is restored.
    g_originalMode = *modes[0];  // the first mode line is the current one
    if (XF86VidModeSwitchToMode(display, screen, modes[i])) {
      // Moves the visible area to the corner where the window is placed, in case the desktop is
      // larger than the mode.
      XF86VidModeSetViewPort(display, screen, 0, 0);
      switched = true;
    }
    // The first mode of the right size decides; others of the same size are not tried when it
    // fails.
    break;
  }
  XFree(modes);
  // A successful return means little more than that the request was sent; the server's refusal
  // comes as an X error, which the trap reports.
  if (trap.failed()) switched = false;
  if (switched) {
    g_bModeSwitched = true;
    g_modeScreen = screen;
  }
  return switched;
}

// Looks for the MapNotify about once a millisecond and gives up after kMapWaitMs, so a server that
// never maps the window cannot hang the start. Other events stay queued for the main loop.
void waitForMap(Display* display, Window window) {
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  XEvent event;
  while (elapsedMs(start) < kMapWaitMs) {
    if (XCheckTypedWindowEvent(display, window, MapNotify, &event)) return;
    timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
}

void setTitleAndHints(Display* display, Window window, unsigned width, unsigned height) {
  char title[_sSystem::kTitleSize + 1];
  std::memcpy(title, _sSystem::strTitleName, _sSystem::kTitleSize);
  // The title field is copied at its full fixed size, so the extra byte ends the string even when
  // the field is full.
  title[_sSystem::kTitleSize] = '\0';
  XStoreName(display, window, title);

  // The window keeps the engine's size: the frame buffer and the game's layout depend on it.
  XSizeHints* hints = XAllocSizeHints();
  if (hints != nullptr) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = static_cast<int>(width);
    hints->min_height = hints->max_height = static_cast<int>(height);
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
  }
}

}  // namespace

XVisualInfo* fgChooseVisual() {
  if (g_pDisplay == nullptr) return nullptr;
  const int stencil = (_sSystem::ulFlags & _sSystem::kFLAG_NO_STENCIL) != 0 ? 0 : 8;
  // Preferred first; a server without destination alpha still gives a usable window.
  const int alphaSizes[] = {8, 0};
  for (const int alpha : alphaSizes) {
    // GLX_RGBA and GLX_DOUBLEBUFFER stand alone, the other names take the value after them, and
    // None ends the list. The sizes are minimums, so a visual may offer more.
    int attributes[] = {GLX_RGBA,       GLX_DOUBLEBUFFER, GLX_RED_SIZE,   8,     GLX_GREEN_SIZE,   8,
                        GLX_BLUE_SIZE,  8,                GLX_ALPHA_SIZE, alpha, GLX_DEPTH_SIZE,   24,
                        GLX_STENCIL_SIZE, stencil,        None};
    if (XVisualInfo* visual = glXChooseVisual(g_pDisplay, DefaultScreen(g_pDisplay), attributes)) return visual;
  }
  return nullptr;
}

bool sWinProc_ChooseDriverThreads() {
  const char* set = std::getenv("LP_NUM_THREADS");
  // The final 1 lets setenv replace a variable that is set but empty. On a later call the value is
  // already "0", so nothing is changed or warned about.
  if (set == nullptr || *set == '\0') return setenv("LP_NUM_THREADS", "0", 1) == 0;
  static bool warned = false;
  if (std::strcmp(set, "0") != 0 && !warned) {
    warned = true;
    std::fprintf(stderr,
                 "[_sSystem] warning: LP_NUM_THREADS=%s gives the software renderer drawing threads of its own, "
                 "which can break the heap now and then; unset it (or set 0) to draw in the GL thread\n",
                 set);
  }
  return false;
}

bool sWinProc_MakeWindow() {
  // A second call keeps the existing window.
  if (g_pDisplay != nullptr && g_hWin != 0) return true;
  // Before the first GLX call, which loads the driver.
  sWinProc_ChooseDriverThreads();
  if ((_sSystem::ulFlags & _sSystem::kFLAG_THREAD_SAFE_X) != 0 && !g_bThreadsInitialized) {
    // Xlib needs this before its other calls, so it comes ahead of XOpenDisplay.
    XInitThreads();
    g_bThreadsInitialized = true;
  }
  if (g_pDisplay == nullptr) g_pDisplay = XOpenDisplay(nullptr);
  if (g_pDisplay == nullptr) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
      std::fprintf(stderr,
                   "[_sSystem] err: no X display (DISPLAY is not set): set DISPLAY to a running X server, or start "
                   "the game with ./run.sh, which starts a private Xvfb without one\n");
    } else {
      std::fprintf(stderr,
                   "[_sSystem] err: can not open the X display \"%s\": start that X server or set DISPLAY to one "
                   "that runs (unset, ./run.sh starts a private Xvfb)\n",
                   name);
    }
    return false;
  }
  // Installed before the requests below, because Xlib's default handler ends the process on an X
  // error.
  sXError_installHandler();

  XVisualInfo* visual = fgChooseVisual();
  if (visual == nullptr) {
    std::fprintf(stderr,
                 "[_sSystem] err: the X display offers no OpenGL visual (RGB, 24-bit depth, double buffer): use an X "
                 "server with GLX and Mesa, such as Xvfb, which ./run.sh starts when DISPLAY is unset\n");
    // Only the display has been opened so far; closing it and clearing the pointer lets a later
    // call start afresh.
    XCloseDisplay(g_pDisplay);
    g_pDisplay = nullptr;
    return false;
  }
  // X refuses a window with a zero width or height, so 0 becomes 1.
  const unsigned width = _sSystem::ulWindowSizeX != 0 ? _sSystem::ulWindowSizeX : 1;
  const unsigned height = _sSystem::ulWindowSizeY != 0 ? _sSystem::ulWindowSizeY : 1;
  const Window root = RootWindow(g_pDisplay, visual->screen);
  // True only when full screen was asked for and the mode was really switched; the window's
  // override_redirect and the grabs below depend on it.
  const bool fullScreen = (_sSystem::ulFlags & _sSystem::kFLAG_FULL_SCREEN) != 0 &&
                          switchVideoMode(g_pDisplay, visual->screen, width, height);

  // The GL visual may differ from the root window's, and then the window needs a colormap of its
  // own visual. The border pixel is set for the same reason: the inherited defaults would make
  // XCreateWindow fail with BadMatch.
  g_colormap = XCreateColormap(g_pDisplay, root, visual->visual, AllocNone);
  XSetWindowAttributes attributes;
  std::memset(&attributes, 0, sizeof attributes);
  attributes.colormap = g_colormap;
  attributes.background_pixel = 0;
  attributes.border_pixel = 0;
  // In full screen the window manager is bypassed, so it neither decorates nor moves the window.
  attributes.override_redirect = fullScreen ? True : False;
  // StructureNotifyMask is what delivers the MapNotify that waitForMap looks for.
  attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          StructureNotifyMask | FocusChangeMask | ExposureMask;
  const unsigned long mask = CWColormap | CWBackPixel | CWBorderPixel | CWEventMask | CWOverrideRedirect;
  g_hWin = XCreateWindow(g_pDisplay, root, 0, 0, width, height, 0, visual->depth, InputOutput, visual->visual, mask,
                         &attributes);
  XFree(visual);
  if (g_hWin == 0) {
    // Also restores the video mode if it was switched above.
    sWinProc_DestroyWindow();
    return false;
  }
  setTitleAndHints(g_pDisplay, g_hWin, width, height);
  g_atomProtocols = XInternAtom(g_pDisplay, "WM_PROTOCOLS", False);
  g_atomDeleteWindow = XInternAtom(g_pDisplay, "WM_DELETE_WINDOW", False);
  // With this protocol registered, the close button sends a ClientMessage instead of the window
  // manager cutting the connection.
  XSetWMProtocols(g_pDisplay, g_hWin, &g_atomDeleteWindow, 1);
  // Held keys send repeated presses without releases in between, so no false edges.
  XkbSetDetectableAutoRepeat(g_pDisplay, True, nullptr);

  XMapRaised(g_pDisplay, g_hWin);
  waitForMap(g_pDisplay, g_hWin);
  if (fullScreen) {
    // A grab fails on a window that is not viewable, so it follows the wait for mapping. Without a
    // window manager handling the window, the grab is what brings it the keyboard.
    XGrabKeyboard(g_pDisplay, g_hWin, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    XGrabPointer(g_pDisplay, g_hWin, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, g_hWin, None, CurrentTime);
  }
  XFlush(g_pDisplay);
  return true;
}

// Needs the display still open, so sWinProc_DestroyWindow calls it first.
void sWinProc_ChangeNormalScreen() {
  if (!g_bModeSwitched || g_pDisplay == nullptr) return;
  XUngrabPointer(g_pDisplay, CurrentTime);
  XUngrabKeyboard(g_pDisplay, CurrentTime);
  XF86VidModeSwitchToMode(g_pDisplay, g_modeScreen, &g_originalMode);
  XF86VidModeSetViewPort(g_pDisplay, g_modeScreen, 0, 0);
  // Sends the requests now, as no later X call may follow to push them out.
  XFlush(g_pDisplay);
  g_bModeSwitched = false;
}

bool sWinProc_IsVideoModeSwitched() { return g_bModeSwitched; }

// Also serves a half-finished start: a window or colormap that is still 0 is skipped. The display
// is closed last because the other releases go through it.
void sWinProc_DestroyWindow() {
  if (g_pDisplay == nullptr) return;
  sWinProc_ChangeNormalScreen();
  if (g_hWin != 0) XDestroyWindow(g_pDisplay, g_hWin);
  if (g_colormap != 0) XFreeColormap(g_pDisplay, g_colormap);
  XCloseDisplay(g_pDisplay);
  g_pDisplay = nullptr;
  g_hWin = 0;
  g_colormap = 0;
  g_atomProtocols = 0;
  g_atomDeleteWindow = 0;
}

void sWinProc_HandleEvent(XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease: {
      char text[32];
      KeySym keysym = NoSymbol;
      // Used for the keysym; the text is dropped. Shift can change the keysym between press and
      // release of one key, while the keycode stays the same.
      XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
      if (event.type == KeyPress) {
        _sInterface::onKeyPress(event.xkey.keycode, keysym);
      } else {
        _sInterface::onKeyRelease(event.xkey.keycode, keysym);
      }
      break;
    }
    case ButtonPress:
    case ButtonRelease:
      // The position goes first, so the button is reported with the pointer already at the place
      // of the click.
      _sInterface::onMouseMove(event.xbutton.x, event.xbutton.y);
      _sInterface::onMouseButton(event.xbutton.button, event.type == ButtonPress);
      break;
    case MotionNotify: _sInterface::onMouseMove(event.xmotion.x, event.xmotion.y); break;
    // Keys released after this are reported to another window, so their releases may never arrive
    // here.
    case FocusOut: _sInterface::onFocusLost(); break;
    case MappingNotify:
      // Refreshes Xlib's cached key tables, which XLookupString reads; a change of the pointer
      // buttons does not touch them.
      if (event.xmapping.request == MappingKeyboard || event.xmapping.request == MappingModifier) {
        XRefreshKeyboardMapping(&event.xmapping);
      }
      break;
    case ClientMessage:
      // The window manager's close button: the frame in progress finishes, then the engine ends.
      if (g_atomDeleteWindow != 0 && event.xclient.message_type == g_atomProtocols && event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) == g_atomDeleteWindow) {
        _sSystem::ulFlags |= _sSystem::kFLAG_ABORT;
      }
      break;
    default: break;
  }
}

// XPending also flushes queued requests and does not block when there are no events.
bool sWinProc_PendingEvents() { return g_pDisplay != nullptr && XPending(g_pDisplay) > 0; }

void sWinProc_ProcessEvent() {
  if (g_pDisplay == nullptr) return;
  XEvent event;
  // Blocks while the queue is empty, so callers that must not wait ask sWinProc_PendingEvents
  // first.
  XNextEvent(g_pDisplay, &event);
  sWinProc_HandleEvent(event);
}
