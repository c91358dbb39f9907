// The engine's X error handler and the error trap.
#include "engine/window/XErrorTrap.h"

#include <cstdio>

namespace {
// Innermost live trap. Traps chain through _previous, so they must end in reverse order of
// construction.
sXErrorTrap* g_pTrap = nullptr;
bool g_bInstalled = false;
}  // namespace

int sXError_handler(Display*, XErrorEvent* event) {
  if (g_pTrap != nullptr) {
    // The first error code is kept; later errors leave it unchanged.
    if (g_pTrap->_errorCode == 0) g_pTrap->_errorCode = event->error_code;
    return 0;
  }
  std::fprintf(stderr, "[_sSystem] X error %d (request %d.%d) ignored\n", event->error_code, event->request_code,
               event->minor_code);
  return 0;
}

void sXError_installHandler() {
  if (g_bInstalled) return;
  XSetErrorHandler(sXError_handler);
  g_bInstalled = true;
}

sXErrorTrap::sXErrorTrap(Display* display) : _display(display), _previous(g_pTrap) {
  sXError_installHandler();
  // Errors of earlier requests belong to their own callers.
  if (_display != nullptr) XSync(_display, False);
  g_pTrap = this;
}

sXErrorTrap::~sXErrorTrap() {
  // Errors arrive asynchronously, so the sync comes while this trap is still current; otherwise
  // late ones would reach the outer trap or stderr.
  if (_display != nullptr) XSync(_display, False);
  g_pTrap = _previous;
}

bool sXErrorTrap::failed() {
  if (_display != nullptr) XSync(_display, False);
  return _errorCode != 0;
}
