// iRendererDebugger: what the renderer and its parts call of the renderer debugger, the
// developer screen over the game picture (game/devtools/RendererDebugger.h). The cabinet build
// never constructs it: the renderer's pointer to it (cRenderer::pRendererDebugger) stays null
// unless the developer switch asks for it, and every caller tests that pointer.
//
// The renderer never names the debugger's class: the developer tools install a creator here,
// and the renderer makes the debugger through it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/zirn_math.h"

namespace _sSerial {
class _sState;
class _sTexture;
}
class _sSceneManager;
class iUIControl;

class iRendererDebugger {
public:
  // The composite page's controls that the renderer's 2D step reads, by the debugger's
  // CHECK_BOX_ID and SLIDER_ID values.
  enum COMPOSITE_CHECK_BOX : int32_t {
    kCOMPOSITE_FORCED_TONE = 3,   // the tone from the three tone sliders
    kCOMPOSITE_ENABLE_DOF = 5,    // depth of field on, from the three depth-of-field sliders
    kCOMPOSITE_SEPIA_FILTER = 6,  // the combine's sepia flag
    kCOMPOSITE_BLUR = 7,          // the combine's blur flag
  };
  enum COMPOSITE_SLIDER : int32_t {
    kCOMPOSITE_CONTRAST = 1,
    kCOMPOSITE_BRIGHTNESS = 2,
    kCOMPOSITE_SATURATION = 3,
    kCOMPOSITE_DOF_DEPTH_SCALE = 4,
    kCOMPOSITE_DOF_DEPTH_BIAS = 5,
    kCOMPOSITE_DOF_BLUR_OFFSET = 6,
  };

  using Creator = iRendererDebugger* (*)();

  virtual ~iRendererDebugger() = default;

  // Builds the control tree; the owner calls it once after making the debugger.
  virtual void initialize() = 0;
  // Once a frame: the hot keys and controls on the scene manager whose viewport the tabs stay
  // in; then the tree's drawing registered on it.
  virtual void update(_sSceneManager* manager) = 0;
  virtual void draw(_sSceneManager* manager) = 0;

  // A coloured line of the output box.
  virtual void printf(const _sSerial::_sColor8& colour, const char* format, ...)
      __attribute__((format(printf, 3, 4))) = 0;
  // The material list, where a developer edits materials live: a material shown under a group
  // name, and taken off the list again (the caller keeps the material).
  virtual void addMaterial(const std::string& name, _sSerial::_sState* state) = 0;
  virtual void removeMaterial(_sSerial::_sState* state) = 0;
  // The texture list (the caller keeps the texture).
  virtual void addTexture(_sSerial::_sTexture* texture) = 0;
  virtual void removeTexture(_sSerial::_sTexture* texture) = 0;
  // The debugger's top control, to which tools add their windows, and its tab panel, into
  // which tools add their pages (the debugger keeps both; callers add and remove only their own
  // children); whether the debugger's user interface is shown.
  virtual iUIControl* getTopUI() = 0;
  virtual iUIControl* getTabUI() = 0;
  virtual bool isEnableVisible() const = 0;
  // The composite page's check boxes and sliders as the 2D step reads them.
  virtual bool isChecked(COMPOSITE_CHECK_BOX box) const = 0;
  virtual float getSliderValue(COMPOSITE_SLIDER slider) const = 0;

  // The creator the developer tools install (null: none is linked in), and a new debugger
  // made through it, not yet initialised (null without a creator).
  static void installCreator(Creator creator) { s_creator = creator; }
  static Creator getCreator() { return s_creator; }
  static iRendererDebugger* create() { return s_creator != nullptr ? s_creator() : nullptr; }

private:
  static inline Creator s_creator = nullptr;
};
