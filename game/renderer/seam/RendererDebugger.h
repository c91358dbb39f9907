// iRendererDebugger: what the renderer's parts call of the renderer debugger, a developer
// screen that the cabinet build never constructs: a coloured line of text. The renderer's
// pointer to it (cRenderer::pRendererDebugger) stays null in the cabinet, and every caller
// tests it.
#pragma once

#include "engine/math/zirn_math.h"

namespace _sSerial {
class _sState;
class _sTexture;
}
class iUIControl;

class iRendererDebugger {
public:
  virtual ~iRendererDebugger() = default;
  virtual void printf(const _sSerial::_sColor8& colour, const char* format, ...)
      __attribute__((format(printf, 3, 4))) = 0;
  // The debugger's material list, where a developer edits materials live: a material shown
  // under a group name, and taken off the list again (the caller keeps the material).
  virtual void addMaterial(const char* groupName, _sSerial::_sState* material) = 0;
  virtual void removeMaterial(_sSerial::_sState* material) = 0;
  // The debugger's texture list (the caller keeps the texture).
  virtual void addTexture(_sSerial::_sTexture* /*texture*/) {}
  virtual void removeTexture(_sSerial::_sTexture* /*texture*/) {}
  // The debugger's own controls: the top control, to which tools add their windows, and the
  // tab panel, into which tools add their pages (the debugger keeps both; callers add and remove
  // only their own children). Null when the debugger shows no such control, so callers test
  // them like the debugger itself; whether the debugger's user interface is shown.
  virtual iUIControl* getTopUI() { return nullptr; }
  virtual iUIControl* getTabUI() { return nullptr; }
  virtual bool isEnableVisible() const { return false; }
};
