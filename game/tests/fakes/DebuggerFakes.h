// A renderer debugger for tests of the tools that hang their controls on it: a real top control
// and a real tab panel (with a first page of its own, as the debugger keeps), text lines and
// materials recorded. Installed with a renderer without graphics as the running one for the
// test's life.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UIControl.h"

namespace debugger_fake {

// A renderer debugger that answers every call with nothing: no controls, no output, nothing
// checked. Tests derive their recording debuggers from it.
class QuietDebugger : public iRendererDebugger {
public:
  void initialize() override {}
  void update(_sSceneManager*) override {}
  void draw(_sSceneManager*) override {}
  void printf(const _sSerial::_sColor8&, const char*, ...) override {}
  void addMaterial(const std::string&, _sSerial::_sState*) override {}
  void removeMaterial(_sSerial::_sState*) override {}
  void addTexture(_sSerial::_sTexture*) override {}
  void removeTexture(_sSerial::_sTexture*) override {}
  iUIControl* getTopUI() override { return nullptr; }
  iUIControl* getTabUI() override { return nullptr; }
  bool isEnableVisible() const override { return false; }
  bool isChecked(COMPOSITE_CHECK_BOX) const override { return false; }
  float getSliderValue(COMPOSITE_SLIDER) const override { return 0.0f; }
};

class UiDebugger : public QuietDebugger {
public:
  UiDebugger() {
    top.addChild(&tabs, iUIControl::kAPPEND);
    own->setName("renderer");
    tabs.addChild(own, iUIControl::kAPPEND);
  }
  ~UiDebugger() override {
    // The panels are members: off the tree before the tree deletes its children.
    top.removeChild(&tabs);
  }
  void printf(const _sSerial::_sColor8&, const char* format, ...) override {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    lines.emplace_back(line);
  }
  iUIControl* getTopUI() override { return &top; }
  iUIControl* getTabUI() override { return &tabs; }
  bool isEnableVisible() const override { return visible; }

  cNullUI top;
  cTabUI tabs;
  cNullUI* own = new cNullUI();  // the debugger's own first page, owned by the tab panel
  bool visible = true;
  std::vector<std::string> lines;
};

// A renderer without graphics published as the installed one, with the debugger set.
struct DebuggedRenderer {
  DebuggedRenderer() {
    previous = cRenderer::_pInstance;
    cRenderer::_pInstance = &renderer;
    renderer.pRendererDebugger = &debugger;
  }
  ~DebuggedRenderer() {
    renderer.pRendererDebugger = nullptr;
    cRenderer::_pInstance = previous;
  }
  UiDebugger debugger;
  cRenderer renderer;
  cRenderer* previous = nullptr;
};

}  // namespace debugger_fake
