// iRendererDebugger: what the renderer's parts call of the renderer debugger, a developer
// screen that the cabinet build never constructs: a coloured line of text. The renderer's
// pointer to it (cRenderer::pRendererDebugger) stays null in the cabinet, and every caller
// tests it.
#pragma once

#include "engine/math/zirn_math.h"

class iRendererDebugger {
public:
  virtual ~iRendererDebugger() = default;
  virtual void printf(const _sSerial::_sColor8& colour, const char* format, ...)
      __attribute__((format(printf, 3, 4))) = 0;
};
