// Reading the program's window back from the X server: the window found by its title below
// a window, the pixels of a rectangle of it, and how many of them are near white (the ink of
// the credit line's sprites; the clear colour and the sheet's paper stay below it), and key taps
// sent to it.
// Xlib after gtest, whose names its macros collide with.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace gametest {

inline Window findWindow(Display* display, Window window, const char* title) {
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

// Calls each(x, y, 0xRRGGBB) for every pixel of [x0, x1) x [y0, y1) of the window; false when
// the rectangle cannot be read.
template <class Each>
bool eachPixel(Display* display, Window window, int x0, int y0, int x1, int y1, Each each) {
  XImage* image = XGetImage(display, window, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) each(x0 + x, y0 + y, static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
  }
  XDestroyImage(image);
  return true;
}

// The near-white pixels of the rectangle; -1 when it cannot be read.
inline int inkIn(Display* display, Window window, int x0, int y0, int x1, int y1) {
  int ink = 0;
  const bool read = eachPixel(display, window, x0, y0, x1, y1, [&](int, int, uint32_t p) {
    if (((p >> 16) & 0xFF) >= 200 && ((p >> 8) & 0xFF) >= 200 && (p & 0xFF) >= 200) ++ink;
  });
  return read ? ink : -1;
}

// One pixel as 0xRRGGBB; 0xFF000000 when it cannot be read.
inline uint32_t pixelAt(Display* display, Window window, int x, int y) {
  uint32_t out = 0xFF000000u;
  eachPixel(display, window, x, y, x + 1, y + 1, [&](int, int, uint32_t p) { out = p; });
  return out;
}

// The key pressed (or released) on the window from this client, as the keyboard's server sends
// it, and left so.
inline void sendKey(Display* display, Window window, KeySym key, bool down) {
  XEvent event{};
  event.xkey.type = down ? KeyPress : KeyRelease;
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.keycode = XKeysymToKeycode(display, key);
  event.xkey.same_screen = True;
  XSendEvent(display, window, True, down ? KeyPressMask : KeyReleaseMask, &event);
  XFlush(display);
}

// The key on the window: pressed, held for `ms` milliseconds, released.
inline void holdKey(Display* display, Window window, KeySym key, int ms) {
  sendKey(display, window, key, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  sendKey(display, window, key, false);
}

// One tap of the key: pressed, held a moment, released.
inline void tapKey(Display* display, Window window, KeySym key) { holdKey(display, window, key, 200); }

}  // namespace gametest
