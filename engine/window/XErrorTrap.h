// X protocol errors. Xlib's own handler ends the process on any error, and some optional
// requests (swap control on a server that only pretends to offer it) raise one. The engine's
// handler reports stray errors and carries on; sXErrorTrap collects the errors of a few
// requests so that their caller can fall back.
#pragma once

#include <X11/Xlib.h>

// Installs the engine's handler (once per process).
void sXError_installHandler();

class sXErrorTrap {
public:
  explicit sXErrorTrap(Display* display);
  ~sXErrorTrap();
  sXErrorTrap(const sXErrorTrap&) = delete;
  sXErrorTrap& operator=(const sXErrorTrap&) = delete;

  // Waits for the server to have handled the requests so far; true when any of them failed.
  bool failed();
  int errorCode() const { return _errorCode; }

private:
  Display* _display;
  sXErrorTrap* _previous;
  int _errorCode = 0;

  friend int sXError_handler(Display*, XErrorEvent*);
};
