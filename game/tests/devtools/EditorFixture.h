// The developer editors' test fixture: the object framework running (for shader
// configurations), a renderer without graphics installed with the car, course and (when asked)
// character shader drivers, a recording renderer debugger whose top control the editors hang
// their tabs on (or none), and synthetic mouse input one frame at a time: the input sampled,
// the control tree updated, then the editor's frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ZorletaShader.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "game/tests/util/ui/UiFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "kormelin/System.h"

namespace editor_test {

// A control's place on the screen.
inline _sSerial::_sVector2d placeOf(const iUIControl* c) {
  _sSerial::_sVector2d p{0.0f, 0.0f};
  for (; c != nullptr; c = c->getParent()) p = uiAdd(p, c->getPosition());
  return p;
}
// The page of a tab holding the control shown alone, the tab unfolded.
inline void show(const iUIControl* inside) {
  const iUIControl* page = inside;
  while (page->getParent() != nullptr && page->getParent()->getType() != "TabUI") page = page->getParent();
  auto* tab = static_cast<cTabUI*>(page->getParent());
  tab->minimize(false);
  for (uint32_t i = 0; i < tab->getChildNumber(); ++i) tab->getChild(i)->setEnableVisible(tab->getChild(i) == page);
}
// The mouse's press and release at a point, each in one host frame.
inline void click(const std::function<void()>& frame, const _sSerial::_sVector2d& at) {
  ui_test::SyntheticInput::move(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
  ui_test::SyntheticInput::button(true);
  frame();
  ui_test::SyntheticInput::button(false);
  frame();
}
// A click in the middle of a button or check box.
inline void clickOn(const std::function<void()>& frame, const iUIControl* c) {
  show(c);
  const _sSerial::_sVector2d p = placeOf(c);
  click(frame, {p.x + c->getSize().x / 2.0f, p.y + std::max(c->getSize().y, 2.0f) / 2.0f});
}
// A slider dragged by the mouse to the value (snapped as the slider snaps).
inline void slide(const std::function<void()>& frame, cSliderUI* s, float value) {
  show(s);
  float min = 0.0f, max = 0.0f;
  s->getRange(min, max);
  const _sSerial::_sVector2d p = placeOf(s);
  const float track = s->getSize().x - 4.0f;
  // The pixel at or just past the value, so that a snapping slider truncates onto it.
  click(frame, {std::ceil(p.x + (value - min) / (max - min) * track), p.y + s->getSize().y / 2.0f});
}

class EditorFrames : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    input_.start();
    previous_ = cRenderer::_pInstance;
    cRenderer::_pInstance = &renderer_;
    renderer_.pRendererDebugger = &debugger_;
  }
  void TearDown() override {
    // The editors go first (their tabs hang on the debugger and read the drivers).
    release();
    renderer_.pRendererDebugger = nullptr;
    renderer_.pShaderDriverManager = nullptr;
    delete drivers_;
    drivers_ = nullptr;
    cRenderer::_pInstance = previous_;
    input_.stop();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  // The derived fixture's editors destroyed.
  virtual void release() {}

  // The shader drivers the renderer has; a null name leaves that one out.
  void installDrivers(bool car, bool course, bool character) {
    drivers_ = new cShaderDriverManager();
    if (car) drivers_->addShaderDriver(car_ = new cCarShader());
    if (course) drivers_->addShaderDriver(course_ = new cCourseShader());
    if (character) drivers_->addShaderDriver(zorleta_ = new cZorletaShader());
    renderer_.pShaderDriverManager = drivers_;
  }
  void withoutDebugger() { renderer_.pRendererDebugger = nullptr; }
  iUIControl& top() { return debugger_.top; }

  static _sSerial::_sVector2d placeOf(const iUIControl* c) { return editor_test::placeOf(c); }
  static void show(const iUIControl* inside) { editor_test::show(inside); }
  // One host frame: input, the control tree, then the editor's frame.
  void frame() {
    input_.step();
    (root != nullptr ? root : &top())->update();
    if (editorFrame) editorFrame();
  }
  void click(const _sSerial::_sVector2d& at) { editor_test::click(hostFrame(), at); }
  void clickOn(const iUIControl* c) { editor_test::clickOn(hostFrame(), c); }
  void slide(cSliderUI* s, float value) { editor_test::slide(hostFrame(), s, value); }
  std::function<void()> hostFrame() {
    return [this] { frame(); };
  }

  std::function<void()> editorFrame;
  // The control tree updated each frame: the debugger's top control unless set.
  iUIControl* root = nullptr;
  cRenderer renderer_;
  debugger_fake::UiDebugger debugger_;
  cShaderDriverManager* drivers_ = nullptr;
  cCarShader* car_ = nullptr;
  cCourseShader* course_ = nullptr;
  cZorletaShader* zorleta_ = nullptr;

private:
  ui_test::SyntheticInput input_;
  cRenderer* previous_ = nullptr;
};

}  // namespace editor_test
