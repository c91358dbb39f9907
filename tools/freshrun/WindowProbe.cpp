// vantor_window_probe <title> <width> <height> <seconds> <pid> <name=x0,y0,x1,y1>...
// Waits on $DISPLAY for the window of that title, checks that it has that size and reads its
// pixels until every named rectangle has shown ink (pixels near white) at least once: the
// program's 2D sprites blink, so one grab need not show them all. Ends early when the process
// <pid> (the one that starts the program) is gone. Exit 0 when all is seen; 1 with what is
// missing.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Band {
  std::string name;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool seen = false;
  int best = 0;  // the most ink pixels one grab showed
};

// Ink: every channel at least this bright (the window's clear colour and the sprites' paper
// stay below it).
constexpr unsigned kInk = 200;
// A rectangle shows its sprite when at least this many of its pixels are ink.
constexpr int kInkPixels = 40;

bool parseBand(const char* text, Band& band) {
  const char* eq = std::strchr(text, '=');
  if (eq == nullptr) return false;
  band.name.assign(text, eq);
  return std::sscanf(eq + 1, "%d,%d,%d,%d", &band.x0, &band.y0, &band.x1, &band.y1) == 4 && band.x0 < band.x1 &&
         band.y0 < band.y1;
}

Window findWindow(Display* display, Window window, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    if (same) return window;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) found = findWindow(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

// The window may go away between two calls: X errors are not fatal here.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

int inkIn(Display* display, Window window, const Band& band) {
  XImage* image = XGetImage(display, window, band.x0, band.y0, static_cast<unsigned>(band.x1 - band.x0),
                            static_cast<unsigned>(band.y1 - band.y0), AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  int ink = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r >= kInk && g >= kInk && b >= kInk) ++ink;
    }
  }
  XDestroyImage(image);
  return ink;
}

bool alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// One tap of the key on the window, as the keyboard's server sends it: pressed, held a moment,
// released.
void tap(Display* display, Window window, KeySym key) {
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.keycode = XKeysymToKeycode(display, key);
  event.xkey.same_screen = True;
  XSendEvent(display, window, True, KeyPressMask, &event);
  XFlush(display);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  event.xkey.type = KeyRelease;
  XSendEvent(display, window, True, KeyReleaseMask, &event);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: vantor_window_probe <title> <width> <height> <seconds> <pid> <name=x0,y0,x1,y1>...\n");
    return 2;
  }
  const char* title = argv[1];
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  const int seconds = std::atoi(argv[4]);
  const pid_t pid = static_cast<pid_t>(std::atol(argv[5]));
  std::vector<Band> bands;
  for (int i = 6; i < argc; ++i) {
    Band band;
    if (!parseBand(argv[i], band)) {
      std::fprintf(stderr, "vantor_window_probe: %s is no name=x0,y0,x1,y1\n", argv[i]);
      return 2;
    }
    bands.push_back(band);
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "vantor_window_probe: no display\n");
    return 1;
  }
  XSetErrorHandler(ignoreErrors);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  Window window = 0;
  bool sized = false;
  int shownWidth = 0, shownHeight = 0;
  bool done = false;
  // With VANTOR_PROBE_ANSWER set the probe answers the start-up's operator prompts while it
  // waits, as an operator would: VIEW CHANGE (Shift) declines a cleaning reminder, START
  // (Return) takes the steering centre of a cabinet whose settings were reset. Neither starts a
  // play without a credit.
  const bool answer = std::getenv("VANTOR_PROBE_ANSWER") != nullptr;
  auto nextAnswer = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int answers = 0;
  while (!done && std::chrono::steady_clock::now() < deadline) {
    if (!alive(pid)) break;
    if (answer && window != 0 && std::chrono::steady_clock::now() >= nextAnswer) {
      tap(display, window, (answers++ % 2) == 0 ? XK_Shift_L : XK_Return);
      nextAnswer = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    }
    if (window == 0) window = findWindow(display, DefaultRootWindow(display), title);
    if (window != 0) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(display, window, &a) == 0) {
        window = 0;
        continue;
      }
      shownWidth = a.width;
      shownHeight = a.height;
      sized = a.width == width && a.height == height;
      if (sized && a.map_state == IsViewable) {
        done = true;
        for (Band& band : bands) {
          if (!band.seen) {
            const int ink = inkIn(display, window, band);
            band.best = ink > band.best ? ink : band.best;
            band.seen = ink >= kInkPixels;
          }
          done = done && band.seen;
        }
      }
    }
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  XCloseDisplay(display);
  if (done) {
    std::printf("vantor_window_probe: \"%s\" %d x %d shows", title, width, height);
    for (const Band& band : bands) std::printf(" %s", band.name.c_str());
    std::printf("\n");
    return 0;
  }
  if (window == 0) {
    std::fprintf(stderr, "vantor_window_probe: no window \"%s\" %s\n", title,
                 alive(pid) ? "within the time" : "before the program's starter ended");
    return 1;
  }
  if (!sized) {
    std::fprintf(stderr, "vantor_window_probe: \"%s\" is %d x %d, not %d x %d\n", title, shownWidth, shownHeight,
                 width, height);
    return 1;
  }
  for (const Band& band : bands) {
    if (!band.seen) {
      std::fprintf(stderr, "vantor_window_probe: %s (%d,%d)-(%d,%d) never showed ink (at most %d pixels)%s\n",
                   band.name.c_str(), band.x0, band.y0, band.x1, band.y1, band.best,
                   alive(pid) ? "" : "; the program's starter ended");
    }
  }
  return 1;
}
